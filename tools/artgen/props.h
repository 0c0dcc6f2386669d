// The race props: road obstacles, pickup badges, the finish marker, the countdown words and
// the dashboard. This header exports the drawings other screens reuse (the help pages show
// pickups and obstacles) and the white pictograms shared by the badges and the dashboard.
#pragma once

#include "common.h"
#include "world/pickup_kinds.h"

#include <cairo.h>

#include <initializer_list>

namespace art {

// Paint helpers of the props.
struct TStop {
    double At;
    TRgb Color;
    double Alpha = 1;
};
// Sets the source to a linear gradient from (x0, y0) to (x1, y1).
void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<TStop> stops);
// Sets the source to a radial gradient from the circle (fx, fy, r0) to the circle (cx, cy, r1).
void SetRadial(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
               std::initializer_list<TStop> stops);
// Adds a circle to the path as a sub-path of its own.
void CirclePath(cairo_t* cr, double cx, double cy, double r);

// Pickup kinds are the game's own (TPickupKind).

// Draws the round badge of a pickup kind filling the square (0, 0)-(size, size) of the current
// user space; `frame` 0..7 picks the phase of its shine. Unknown kinds draw nothing.
void DrawPickupIcon(cairo_t* cr, int kind, double size, int frame = 0);

// The badge's own colour for a pickup kind (grey for unknown kinds).
TRgb PickupColor(int kind);

// Draws an obstacle scaled to fit the square (0, 0)-(size, size) and centred in it. `kind` is
// the obstacle kind 0..7; `variant` picks the picture where a kind has several: kind 0: 0 puddle,
// 1 slippery manhole, 2 plain manhole; kind 4: 0 crate, 1 cardboard box. `frame` is the frame
// of its race picture: 0 at rest; for the props that tumble, 1 shows them tipping over, which
// tells a drum or a cone from above better than its round top.
void DrawObstacle(cairo_t* cr, int kind, double size, int variant = 0, int frame = 0);

// Flat pictograms (the white signs on badges and dashboard lamps). FillPictogram fills one with
// the current source, centred on (cx, cy), its longer side `size` pixels, turned by `angle`
// degrees clockwise. Weapons are side views with the muzzle to the right.
enum class TPictogram {
    Coin,
    Shotgun,
    Rifle,
    Wrench,
    Heart,
    FuelCan,
    Rocket,
    Shield,
    Pistol,
    Bazooka,
    FuelPump
};
void FillPictogram(cairo_t* cr, TPictogram icon, double cx, double cy, double size, double angle = 0);

// The pictogram of the rider's weapon 0 (gun), 1 (shotgun), 2 (rifle) or 3 (bazooka).
TPictogram WeaponPictogram(int weapon);

} // namespace art
