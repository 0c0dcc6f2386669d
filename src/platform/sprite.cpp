// Sprites and the sprite engine (see sprite.h). The list is sorted by Z; insertion finds
// the first sprite whose Z is not below the new one by bisection and goes before it.
#include "platform/sprite.h"

#include "platform/frame_record.h"

#include <algorithm>
#include <cmath>

int RoundHalfAway(double value) {
    // Every sprite rounds its position on each move and draw; std::round is a library call, this
    // is a few instructions with the same result. Within the int range the fraction left after
    // truncation is exact; outside it (and for NaN) std::round decides as before.
    if (!(std::fabs(value) < 2147483647.0)) return int(std::round(value));
    // int() truncates toward zero, so the fraction keeps the sign of value: 2.5 gives 2 and 0.5,
    // rounded up to 3; -2.5 gives -2 and -0.5, rounded down to -3; 2.4 stays 2.
    int whole = int(value);
    const double fraction = value - whole;
    if (fraction >= 0.5)
        ++whole;
    else if (fraction <= -0.5)
        --whole;
    return whole;
}

TSprite::TSprite(TOmegaSprite* engine) : Engine(engine) {
    // Bounds are set before the sprite enters the list, and the list's unique_ptr becomes its
    // owner; with a null engine nothing but the caller owns it.
    ++Live;
    UpdateBounds();
    if (Engine) Engine->Insert(this);
}

TSprite::~TSprite() {
    --Live;
    // Detach releases the list's pointer instead of deleting it, so deleting a sprite directly
    // does not free it twice; when the engine frees it, the sprite has already left the list.
    if (Engine) Engine->Detach(this);
}

void TSprite::UpdateBounds() {
    BoundsRect.Left = RoundHalfAway(X);
    BoundsRect.Top = RoundHalfAway(Y);
    // Right and Bottom are one past the last pixel: X 3.5 and Width 10 give Left 4 and Right 14.
    BoundsRect.Right = BoundsRect.Left + Width;
    BoundsRect.Bottom = BoundsRect.Top + Height;
}

void TSprite::GetPatternRect(int& left, int& top) const {
    left = top = 0;
    if (Image) Image->FrameOrigin(PatternIndex, left, top);
}

void TSprite::SetName(const std::string& name) {
    Name = name;
}
void TSprite::SetRed(int value) {
    Red = uint8_t(value);
}
void TSprite::SetGreen(int value) {
    Green = uint8_t(value);
}
void TSprite::SetBlue(int value) {
    Blue = uint8_t(value);
}
void TSprite::SetAlpha(int value) {
    Alpha = uint8_t(value);
}

void TSprite::SetPatternIndex(int n) {
    PatternIndex = n;
    if (Image && n > Image->PatternCount()) PatternIndex = Image->PatternCount();
}

void TSprite::SetX(float x) {
    X = x;
    UpdateBounds();
}

void TSprite::SetY(float y) {
    Y = y;
    UpdateBounds();
}

void TSprite::SetZ(int z) {
    if (z == Z) return;
    if (!Engine) {
        Z = z;
        return;
    }
    // The sprite leaves the list before Z changes, because Insert bisects by Z and would misplace
    // it in a list whose order no longer matches; a sprite not found in the list is not put back.
    TSprite* self = Engine->Remove(this);
    Z = z;
    if (self) Engine->Insert(self);
}

void TSprite::SetImage(TOmegaImageItem* item) {
    Image = item;
    if (item) {
        Width = item->PatternWidth();
        Height = item->PatternHeight();
    }
    UpdateBounds();
    SetX(X);
    SetY(Y);
}

void TSprite::SetWidth(int width) {
    Width = width;
    // Only the far edge moves; Left stays as last rounded from X.
    BoundsRect.Right = BoundsRect.Left + width;
}

void TSprite::SetHeight(int height) {
    Height = height;
    BoundsRect.Bottom = BoundsRect.Top + height;
}

void TSprite::Assign(const TSprite& o) {
    Name = o.Name;
    X = o.X;
    Y = o.Y;
    Width = o.Width;
    Height = o.Height;
    Image = o.Image;
    PatternIndex = o.PatternIndex;
    Visible = o.Visible;
    MirrorX = o.MirrorX;
    MirrorY = o.MirrorY;
    Red = o.Red;
    Green = o.Green;
    Blue = o.Blue;
    Alpha = o.Alpha;
    CenterX = o.CenterX;
    CenterY = o.CenterY;
    Angle = o.Angle;
    ScaleX = o.ScaleX;
    ScaleY = o.ScaleY;
    OffsetX = o.OffsetX;
    OffsetY = o.OffsetY;
    BlendMode = o.BlendMode;
    ScreenFixed = o.ScreenFixed;
    Collisioned = o.Collisioned;
    PixelCheck = o.PixelCheck;
    UpdateBounds();
    // Z goes last through SetZ so the sprite is re-sorted in its own engine; Engine and the dead
    // mark are not copied.
    SetZ(o.Z);
}

bool TSprite::Collision(TSprite* other) {
    if (!other || other == this || !Collisioned || !other->Collisioned || IsDead() || other->IsDead())
        return false;
    const TIntRect &a = BoundsRect, &b = other->BoundsRect;
    // Edges are half-open: a with Left 0 and Right 10 and b with Left 10 do not touch.
    if (a.Left >= b.Right || b.Left >= a.Right || a.Top >= b.Bottom || b.Top >= a.Bottom) return false;
    DoCollision(other, 0, 0);
    other->DoCollision(this, 0, 0);
    return true;
}

void TSprite::Dead() {
    if (DeadFlag) return;
    DeadFlag = true;
    // AddDead ignores sprites while the engine is being destroyed, when the whole list is freed
    // anyway.
    if (Engine) Engine->AddDead(this);
}

void TSprite::DoCollision(TSprite*, int, int) {}

void TSprite::DoMove(int) {}

void TSprite::Draw() {
    if (!Visible || !Image || !Image->Drawable()) return;
    int x = RoundHalfAway(X + OffsetX), y = RoundHalfAway(Y + OffsetY);
    if (!ScreenFixed && Engine) {
        // x is already whole, so this rounds the float difference: x 100 and WorldX 30.5 give 69.5
        // and then 70.
        x = RoundHalfAway(x - Engine->WorldX);
        y = RoundHalfAway(y - Engine->WorldY);
    }
    // The OR is zero only when all four bounds are zero, which means no clipping; otherwise a
    // sprite is skipped only when wholly outside, so one that just touches an edge is still drawn.
    if (Engine && (Engine->DrawAreaX1 | Engine->DrawAreaY1 | Engine->DrawAreaX2 | Engine->DrawAreaY2) != 0) {
        if (x + Width < Engine->DrawAreaX1 || x > Engine->DrawAreaX2 || y + Height < Engine->DrawAreaY1 ||
            y > Engine->DrawAreaY2)
            return;
    }
    TDrawParams p;
    p.Frame = PatternIndex;
    p.X = x;
    p.Y = y;
    p.MirrorX = MirrorX;
    p.MirrorY = MirrorY;
    p.ScaleX = ScaleX;
    p.ScaleY = ScaleY;
    p.Angle = Angle;
    p.CenterX = CenterX;
    p.CenterY = CenterY;
    p.R = Red;
    p.G = Green;
    p.B = Blue;
    p.A = Alpha;
    Image->DrawTransformed(p);
}

TOmegaSprite::~TOmegaSprite() {
    Destroying = true;
    // The dead list is emptied and each sprite leaves the list before its destructor runs, so
    // Detach finds nothing to release; the loop re-checks emptiness until no sprite remains.
    DeadList.clear();
    while (!List.empty()) {
        std::unique_ptr<TSprite> last = std::move(List.back());
        List.pop_back();
        last.reset();
    }
}

int TOmegaSprite::IndexOf(const TSprite* sprite) const {
    for (size_t i = 0; i < List.size(); ++i)
        if (List[i].get() == sprite) return int(i);
    return -1;
}

void TOmegaSprite::Insert(TSprite* sprite) {
    // Bisection needs List sorted by Z; lower_bound finds the first Z not below the new one, so
    // with Zs 1, 3, 3, 5 a new 3 goes in at position 1.
    auto at = std::lower_bound(List.begin(), List.end(), sprite->Z,
                               [](const std::unique_ptr<TSprite>& s, int z) { return s->Z < z; });
    List.insert(at, std::unique_ptr<TSprite>(sprite));
}

TSprite* TOmegaSprite::Remove(TSprite* sprite) {
    int index = IndexOf(sprite);
    if (index < 0) return nullptr;
    TSprite* raw = List[size_t(index)].release();
    List.erase(List.begin() + index);
    return raw;
}

void TOmegaSprite::Detach(TSprite* sprite) {
    Remove(sprite); // ownership ends here: the sprite is being destroyed by whoever deletes it
    DeadList.erase(std::remove(DeadList.begin(), DeadList.end(), sprite), DeadList.end());
    if (Moving)
        std::replace(MoveSnapshot.begin(), MoveSnapshot.end(), sprite, static_cast<TSprite*>(nullptr));
}

void TOmegaSprite::AddDead(TSprite* sprite) {
    if (!Destroying) DeadList.push_back(sprite);
}

void TOmegaSprite::Move(int moveCount) {
    if (Moving) return; // a DoMove asking the engine to move again would visit sprites twice
    MoveSnapshot.clear();
    // The pass walks a copy of the pointers, so sprites inserted or erased by a DoMove do not
    // shift the positions still to visit.
    for (const auto& s : List) MoveSnapshot.push_back(s.get());
    Moving = true;
    // A DoMove that throws ends this pass, not every later one: the flag goes down either way.
    struct TMovingDone {
        TOmegaSprite& Engine;
        ~TMovingDone() {
            Engine.Moving = false;
            Engine.MoveSnapshot.clear();
        }
    } done{*this};
    for (size_t i = 0; i < MoveSnapshot.size(); ++i)
        if (TSprite* s = MoveSnapshot[i]) s->DoMove(moveCount);
}

void TOmegaSprite::Draw() {
    TDrawTimer timer;
    for (size_t i = 0; i < List.size(); ++i) List[i]->Draw();
}

void TOmegaSprite::DeadClear() {
    while (!DeadList.empty()) {
        TSprite* sprite = DeadList.back();
        // Popping before Free matters because the freed sprite's Detach also edits DeadList.
        DeadList.pop_back();
        Free(sprite);
    }
}

void TOmegaSprite::Free(TSprite* sprite) {
    int index = IndexOf(sprite);
    if (index < 0) return;
    std::unique_ptr<TSprite> owned = std::move(List[size_t(index)]);
    List.erase(List.begin() + index);
    owned.reset(); // the destructor's Detach finds it gone from the list and clears the rest
}

TSprite* TOmegaSprite::Items(int index) const {
    if (index < 0 || index >= int(List.size())) return nullptr;
    return List[size_t(index)].get();
}
