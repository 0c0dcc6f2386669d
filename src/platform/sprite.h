// The sprite base TSprite and the sprite engine TOmegaSprite. Every visible object of the
// game is a sprite owned by the one engine, which keeps them ordered by Z, moves them (each
// sprite's DoMove), draws them, and frees the ones marked dead when told to.
#pragma once

#include "platform/image_list.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TOmegaSprite;

struct TIntRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Rounds to the nearest integer, halves away from zero (the rule for every pixel position).
int RoundHalfAway(double value);

class TSprite {
  public:
    // Stores the engine and inserts the sprite into its list by Z (0). Create sprites through
    // TOmegaSprite::Spawn, which makes the engine their owner.
    explicit TSprite(TOmegaSprite* engine);
    // Removes the sprite from the engine's list and dead list, so freeing it directly is safe.
    virtual ~TSprite();
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;
    // How many sprites exist, in every engine: a long run checks it stays bounded.
    static long LiveCount() { return Live; }

    TOmegaSprite* Engine;
    std::string Name;
    float X = 0, Y = 0;
    int Z = 0;
    int Width = 10, Height = 10;
    TOmegaImageItem* Image = nullptr;
    int PatternIndex = 0;
    bool Visible = true;
    bool MirrorX = false, MirrorY = false;
    uint8_t Red = 255, Green = 255, Blue = 255, Alpha = 255;
    float CenterX = 0, CenterY = 0; // pivot, as fractions of the tile
    float Angle = 0;                // degrees, clockwise on screen
    float ScaleX = 1, ScaleY = 1;   // exactly 0 draws as 1
    float OffsetX = 0, OffsetY = 0;
    int BlendMode = 0; // 0: normal alpha blending, the only mode the game uses
    bool ScreenFixed = false;
    TIntRect BoundsRect;
    bool Collisioned = false, PixelCheck = false;

    bool IsDead() const { return DeadFlag; }

    // The source rectangle's top-left corner of the current frame in the image's picture.
    virtual void GetPatternRect(int& left, int& top) const;
    virtual void SetName(const std::string& name);
    virtual void SetRed(int value);
    virtual void SetGreen(int value);
    virtual void SetBlue(int value);
    virtual void SetAlpha(int value);
    // Stores n; with an image set, an n above the image's frame count stores the count.
    virtual void SetPatternIndex(int n);
    virtual void SetX(float x);
    virtual void SetY(float y);
    // A new Z moves the sprite to its place among the others (first among equals).
    virtual void SetZ(int z);
    // Takes the image's tile size as Width and Height.
    virtual void SetImage(TOmegaImageItem* item);
    virtual void SetWidth(int width);
    virtual void SetHeight(int height);
    virtual void Assign(const TSprite& other);
    // Rectangle collision of two sprites that both have Collisioned set; calls DoCollision
    // on this sprite and then on the other. Returns whether they touch.
    virtual bool Collision(TSprite* other);
    // Marks the sprite dead once and appends it to the engine's dead list; it is still
    // moved and drawn until the engine's DeadClear frees it.
    virtual void Dead();
    virtual void DoCollision(TSprite* other, int x, int y);
    // Per-frame behaviour; the base does nothing.
    virtual void DoMove(int moveCount);
    virtual void Draw();

  private:
    bool DeadFlag = false;
    void UpdateBounds();
    static inline long Live = 0;
};

class TOmegaSprite {
  public:
    TOmegaSprite() = default;
    // Frees every remaining sprite, the last in the list first.
    ~TOmegaSprite();
    TOmegaSprite(const TOmegaSprite&) = delete;
    TOmegaSprite& operator=(const TOmegaSprite&) = delete;

    // Creates a sprite of class T owned by the engine: T(engine, args...).
    template <class T, class... Args> T* Spawn(Args&&... args) {
        return new T(this, std::forward<Args>(args)...); // the base constructor hands it to the list
    }

    // Calls DoMove of every sprite in list order. Sprites created meanwhile are moved from the
    // next call on; sprites freed meanwhile are skipped.
    void Move(int moveCount);
    // Draws every sprite in list order (lower Z first, further back).
    void Draw();
    // Frees every sprite of the dead list, the last one first, until the list is empty.
    void DeadClear();
    // Frees a sprite now.
    void Free(TSprite* sprite);

    int Count() const { return int(List.size()); }
    // The sprite at a position of the list, or nullptr out of range.
    TSprite* Items(int index) const;
    int DeadCount() const { return int(DeadList.size()); }

    float WorldX = 0, WorldY = 0;
    int DrawAreaX1 = 0, DrawAreaY1 = 0, DrawAreaX2 = 0, DrawAreaY2 = 0;

  private:
    friend class TSprite;
    void Insert(TSprite* sprite);
    // Takes the sprite out of the list, handing its ownership back to the caller.
    TSprite* Remove(TSprite* sprite);
    void Detach(TSprite* sprite);
    void AddDead(TSprite* sprite);
    int IndexOf(const TSprite* sprite) const;

    std::vector<std::unique_ptr<TSprite>> List;
    std::vector<TSprite*> DeadList;
    std::vector<TSprite*> MoveSnapshot;
    bool Moving = false;
    bool Destroying = false;
};
