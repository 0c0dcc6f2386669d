// Helpers shared by the world's sprites: following the player (the bike keeps its place on the
// screen and publishes its displacement of the frame; every world sprite adds it to its own
// position), centring, and the turned rectangles that walls and the finish line test against.
#pragma once

#include "vehicles/quad.h"

#include <array>

class TSprite;
class TPlayer;

namespace world {

// The race's player, or nullptr outside a race.
TPlayer* RacePlayer();

// Adds the player's ScrollX, ScrollY and then PushX, PushY to the sprite's position (nothing
// without a player).
void ScrollWithPlayer(TSprite& sprite);

// Centres a sprite on (x, y) by its current Width and Height.
void CentreSprite(TSprite& sprite, double x, double y);

// The sprite's centre, (X + Width/2, Y + Height/2).
TPointD SpriteCentre(const TSprite& sprite);

// Directions in degrees of an unturned width x height rectangle's corners from its centre,
// in outline order: 180 - t, t - 180, -t, t with t = arctan(height / width).
std::array<double, 4> RectCornerAngles(int width, int height);

// The sprite's rectangle turned by its Angle about its centre: corner k at the sprite's
// angle + cornerAngles[k], at the half diagonal from the centre.
TQuad TurnedRect(const TSprite& sprite, const std::array<double, 4>& cornerAngles);

// TurnedRect for a sprite tested every frame: the corners' offsets from the centre are kept
// while the sprite's angle, size and corner directions stay the same (walls never turn), so a
// frame costs four additions instead of eight sines and cosines. Same values as TurnedRect.
class TTurnedRect {
  public:
    TQuad Corners(const TSprite& sprite, const std::array<double, 4>& cornerAngles);

  private:
    bool Known = false;
    float Angle = 0;
    int Width = 0, Height = 0;
    std::array<double, 4> CornerAngles{};
    std::array<TPointD, 4> Offsets{};
};

// The unturned rectangle (X, Y), (X, Y + Height), (X + Width, Y + Height), (X + Width, Y).
TQuad SpriteRect(const TSprite& sprite);

constexpr double DegToRad = 3.14159265358979323846 / 180.0;

} // namespace world
