// TOmegaScreen: the game's window and its renderer. Everything is drawn on an 800 x 600
// virtual screen that the renderer scales and letterboxes into the window or the full
// screen. Headless, the same code draws with the software renderer into an offscreen window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct TScreenNative; // the SDL window and renderer, known to the platform's sources only
struct SDL_Rect;

class TOmegaScreen {
  public:
    static constexpr int VirtualWidth = 800;
    static constexpr int VirtualHeight = 600;

    TOmegaScreen();
    ~TOmegaScreen();
    TOmegaScreen(const TOmegaScreen&) = delete;
    TOmegaScreen& operator=(const TOmegaScreen&) = delete;

    // Opens the window (captioned `caption`, 800 x 600 client area, centred, minimisable but
    // not maximisable) with its renderer. Headless: an offscreen window and the software
    // renderer. Returns false when no window could be made; drawing is then a no-op.
    bool Initialize(const std::string& caption, bool headless);
    bool Initialized() const;
    // Gives the window the picture of a PNG file as its icon; false (and no icon) when the
    // file cannot be read.
    bool SetIcon(const std::string& pngFile);

    // The frame pattern: Clear, BeginScene, draw, EndScene, Present.
    void Clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    bool BeginScene();
    void EndScene();
    void Present();
    // Frames presented so far (caches use it to age their entries).
    uint64_t FrameCount() const { return Frames; }

    // Switches between the window and desktop full screen; leaving full screen restores the
    // window's size and place.
    void ToggleFullScreen();
    bool FullScreen() const { return IsFullScreen; }

    // Linear (smooth) or nearest-pixel sampling for scaled and rotated images.
    void SetTextureFilterLinear(bool linear) { LinearFilter = linear; }
    bool TextureFilterLinear() const { return LinearFilter; }

    // Benchmarks switch drawing off to measure the game logic alone.
    void SetDrawEnabled(bool enabled) { Drawing = enabled; }
    bool DrawEnabled() const { return Drawing; }

    // The system mouse cursor (hidden while the game draws its own).
    void ShowSystemCursor(bool visible);

    // Saves the next presented frame (800 x 600) as a PNG file.
    void RequestShot(const std::string& path) { PendingShot = path; }
    bool ShotPending() const { return !PendingShot.empty(); }
    // Saves what has been drawn so far in the current frame; false on failure.
    bool SaveFrame(const std::string& path);
    // The colour of one pixel of what has been drawn so far (for tests), as 0xRRGGBBAA.
    uint32_t ReadPixel(int x, int y);

    // A short note (one line) shown at the bottom left of the window for the next `frames`
    // presented frames, over the picture: saved frames and screenshots never hold it.
    void ShowNote(const std::string& text, int frames);

    // A position in the window (as the system reports the mouse) in virtual-screen pixels;
    // outside the picture in full screen it lies beyond 0..799 or 0..599.
    void WindowToVirtual(int x, int y, int& vx, int& vy) const;

    TScreenNative& Native() { return *NativeState; }

  private:
    // Where the 800 x 600 picture goes in the window's output.
    SDL_Rect PictureBox() const;
    void DrawNote(const SDL_Rect& box);
    std::unique_ptr<TScreenNative> NativeState;
    bool IsFullScreen = false;
    bool LinearFilter = false;
    bool Drawing = true;
    uint64_t Frames = 0;
    std::string PendingShot;
    std::string Note;
    int NoteFrames = 0;
};
