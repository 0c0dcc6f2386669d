// Helpers shared by the world's sprites (see world_sprite.h).
#include "world/world_sprite.h"

#include "vehicles/player.h"
#include "world/race.h"

#include <cmath>

namespace world {

// This is nullptr both when no race exists and when the race has no player.
TPlayer* RacePlayer() {
    return Race ? Race->Player : nullptr;
}

void ScrollWithPlayer(TSprite& sprite) {
    const TPlayer* p = RacePlayer();
    if (!p) return;
    // Two steps, as the position is stored in single precision after each.
    sprite.SetX(float(sprite.X + p->ScrollX));
    sprite.SetY(float(sprite.Y + p->ScrollY));
    sprite.SetX(float(sprite.X + p->PushX));
    sprite.SetY(float(sprite.Y + p->PushY));
}

void CentreSprite(TSprite& sprite, double x, double y) {
    // The position is set from the current Width and Height, so it must be called after the image
    // and frame that fix the size.
    sprite.SetX(float(x - sprite.Width / 2.0));
    sprite.SetY(float(y - sprite.Height / 2.0));
}

TPointD SpriteCentre(const TSprite& sprite) {
    return {sprite.X + sprite.Width / 2.0, sprite.Y + sprite.Height / 2.0};
}

std::array<double, 4> RectCornerAngles(int width, int height) {
    // atan2 keeps a zero width finite.
    double t = std::atan2(double(height), double(width)) / DegToRad;
    return {180 - t, t - 180, -t, t};
}

namespace {

std::array<TPointD, 4> CornerOffsets(const TSprite& sprite, const std::array<double, 4>& cornerAngles) {
    double halfW = sprite.Width / 2.0, halfH = sprite.Height / 2.0;
    // Every corner lies at the half diagonal from the centre; for 100 x 100 that is about 70.7.
    double radius = std::sqrt(halfW * halfW + halfH * halfH);
    std::array<TPointD, 4> offsets;
    for (size_t k = 0; k < 4; ++k) {
        double a = (sprite.Angle + cornerAngles[k]) * DegToRad;
        // At angle 0, the first corner of a 100 x 100 sprite is at 135 degrees, giving the offset
        // (-50, 50).
        offsets[k] = {radius * std::cos(a), radius * std::sin(a)};
    }
    return offsets;
}

TQuad AroundCentre(const TSprite& sprite, const std::array<TPointD, 4>& offsets) {
    TPointD c = SpriteCentre(sprite);
    TQuad q;
    for (size_t k = 0; k < 4; ++k) q[k] = {c.X + offsets[k].X, c.Y + offsets[k].Y};
    return q;
}

} // namespace

TQuad TurnedRect(const TSprite& sprite, const std::array<double, 4>& cornerAngles) {
    return AroundCentre(sprite, CornerOffsets(sprite, cornerAngles));
}

TQuad TTurnedRect::Corners(const TSprite& sprite, const std::array<double, 4>& cornerAngles) {
    // The cache is filled on the first call and rebuilt whenever any input that the offsets depend
    // on differs from the stored values.
    if (!Known || Angle != sprite.Angle || Width != sprite.Width || Height != sprite.Height ||
        CornerAngles != cornerAngles) {
        Offsets = CornerOffsets(sprite, cornerAngles);
        Known = true;
        Angle = sprite.Angle;
        Width = sprite.Width;
        Height = sprite.Height;
        CornerAngles = cornerAngles;
    }
    return AroundCentre(sprite, Offsets);
}

TQuad SpriteRect(const TSprite& sprite) {
    double x = sprite.X, y = sprite.Y, w = sprite.Width, h = sprite.Height;
    // The corners run from the top-left, down, across, then up, the same outline order that
    // RectCornerAngles uses.
    return {{{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}}};
}

} // namespace world
