// TOmegaImageList: named images, each a picture cut into tiles ("frames") of a fixed size,
// loaded from an image archive (.oil, see docs/oil-format.md) or from single picture files,
// and drawn by frame through the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TOmegaScreen;
struct TImageNative; // the decoded picture and its texture, known to the platform's sources only

// How one frame is placed: top-left at (X, Y) in whole pixels, flipped, scaled and rotated
// (clockwise, degrees) about the pivot at CenterX, CenterY (fractions of the tile), and
// modulated by the colour R, G, B and the opacity A.
struct TDrawParams {
    int Frame = 0;
    int X = 0, Y = 0;
    bool MirrorX = false, MirrorY = false;
    float ScaleX = 1, ScaleY = 1; // 0 draws as 1
    float Angle = 0;
    float CenterX = 0, CenterY = 0;
    uint8_t R = 255, G = 255, B = 255, A = 255;
};

class TOmegaImageItem {
  public:
    TOmegaImageItem(std::string name, int width, int height, int tileWidth, int tileHeight);
    ~TOmegaImageItem();

    const std::string& Name() const { return ItemName; }
    // The whole picture's size.
    int Width() const { return PictureWidth; }
    int Height() const { return PictureHeight; }
    // The tile size. PatternWidth may be changed while running (the dashboard bars show a
    // shortened tile); it stays at least 1 and at most the picture's width.
    int PatternWidth() const { return TileWidth; }
    int PatternHeight() const { return TileHeight; }
    void SetPatternWidth(int width);
    // Frames for the current tile size: columns x rows.
    int PatternCount() const;
    // Top-left corner of a frame in the picture; the index is clamped into 0 .. count - 1.
    void FrameOrigin(int frame, int& left, int& top) const;

    // Draws a frame unscaled at full colour and opacity.
    void Draw(int frame, int x, int y);
    // Draws a frame stretched over a rectangle.
    void StretchDraw(int frame, int x, int y, int width, int height);
    // Draws the top-left width x height pixels of the picture at (x, y).
    void DrawRegion(int left, int top, int width, int height, int x, int y);
    void DrawTransformed(const TDrawParams& params);

    // True once the picture can be drawn (after TOmegaImageList::Prepare; a picture still
    // decoding in the background becomes drawable when first drawn).
    bool Prepared() const;
    // True when a draw would put pixels anywhere: prepared, with a screen that draws (the
    // benchmarks switch drawing off). Sprites skip their placement work otherwise.
    bool Drawable() const;

    TImageNative& Native() { return *NativeState; }
    void SetScreen(TOmegaScreen* screen) { Screen = screen; }

  private:
    std::string ItemName;
    int PictureWidth, PictureHeight, TileWidth, TileHeight;
    TOmegaScreen* Screen = nullptr;
    std::unique_ptr<TImageNative> NativeState;
};

// Starts reading and decoding an image archive in the background, so that the LoadFromFile (or
// BeginLoading) of the same path that follows finds the work done or under way rather than
// starting it: start-up overlaps the decoding with opening the window. Loading behaves exactly
// as without it; a prefetch nobody takes is finished and dropped at exit.
void PrefetchImageArchive(const std::string& path);

class TOmegaImageList {
  public:
    static constexpr const char* LoadError = "Cannot be loaded - file error or file crypted!";

    explicit TOmegaImageList(TOmegaScreen* screen) : Screen(screen) {}
    TOmegaImageList(const TOmegaImageList&) = delete;
    TOmegaImageList& operator=(const TOmegaImageList&) = delete;

    // Replaces the items with those of an archive. Any defect of the file (missing, truncated,
    // inconsistent, undecodable) shows LoadError and leaves the list empty; returns false then.
    bool LoadFromFile(const std::string& path);
    // The same in two steps, so that a screen can be drawn before every picture is decoded.
    // BeginLoading reads the index and makes the items at once; their pictures decode in the
    // background, and an item drawn before Prepare waits for its picture then and makes its
    // own texture. A missing file or a damaged index is reported here as by LoadFromFile.
    // FinishLoading waits for the rest: a picture that cannot be decoded shows LoadError, and
    // every item then draws nothing (they stay, as they may be in use); returns false then.
    bool BeginLoading(const std::string& path);
    bool FinishLoading();
    // Adds one picture file (BMP or PNG) as an item of one frame, named `name`. False on failure.
    bool AddFromFile(const std::string& path, const std::string& name);
    // Adds an item from RGBA pixels (row by row, 4 bytes a pixel). For tests and tools.
    TOmegaImageItem* AddPixels(const std::string& name, int width, int height, int tileWidth, int tileHeight,
                               const std::vector<uint32_t>& rgba);

    // Makes every item drawable (creates its texture on the screen's renderer).
    void Prepare();
    void Clear();

    int Count() const { return int(Items_.size()); }
    TOmegaImageItem* Items(int index) const;
    // The item of that exact (case-sensitive) name, or nullptr.
    TOmegaImageItem* Find(const std::string& name) const;
    int IndexOf(const std::string& name) const;

  private:
    // Reports a defect of the archive at `path`; returns false.
    bool Refuse(const std::string& path, const std::string& error);

    TOmegaScreen* Screen;
    std::vector<std::unique_ptr<TOmegaImageItem>> Items_;
    std::string LoadingPath;
};
