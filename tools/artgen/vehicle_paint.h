// Paint helpers shared by the vehicle families (cars, trucks, police, the bike): smooth
// outlines, glossy bodywork, tinted glass, tyres, lamps and mounted guns. Everything here
// draws in "road view": the vehicle facing up the screen, lit from the screen's top-left.
#pragma once

#include "common.h"

#include <functional>
#include <utility>
#include <vector>

namespace art::veh {

// Adds a closed outline to the current path; called again for clips, fills and strokes.
using TPath = std::function<void(cairo_t*)>;
using TPoints = std::vector<std::pair<double, double>>;

// Vehicles spend almost all their time driving up the screen, i.e. turned half a turn from
// their tile (which holds them facing down). Drawing them facing up and lit from the top-left,
// then turning the drawing into the tile, makes the light right where the player sees it.
void TileFromRoadView(cairo_t* cr, double tileWidth, double tileHeight);

// A smooth closed curve through the points (Catmull-Rom); tension 1 is the classic spline,
// smaller values pull the curve towards the polygon.
void SmoothClosed(cairo_t* cr, const TPoints& points, double tension = 1.0);

// A left-right symmetric outline about x = cx: `stations` are (y, half width) from the front
// (small y) to the rear; the nose and tail close through (cx, front) and (cx, rear).
void SymmetricOutline(cairo_t* cr, double cx, double front, double rear, const TPoints& stations,
                      double tension = 1.0);

// Fills a path with painted metal: a base colour lit from the left, darker to the right.
void PaintBase(cairo_t* cr, const TPath& path, TRgb base, double x0, double x1);
// The glossy finish over whatever was painted inside the path: a light rim on the top-left
// edges, a shaded rim on the bottom-right, a soft sheen and a thin darker outline.
void PaintFinish(cairo_t* cr, const TPath& path, TRgb base, double x0, double y0, double x1, double y1,
                 double sheen = 1.0);
// A crescent inside the path along the edges facing away from (dx, dy), for rims of light or shade.
void EdgeCrescent(cairo_t* cr, const TPath& path, double dx, double dy, TRgb c, double alpha);

// Dark blue-grey glass with a diagonal reflection.
void PaintGlass(cairo_t* cr, const TPath& path, double x0, double y0, double x1, double y1);

// A tyre seen from above, centred at (cx, cy).
void Tyre(cairo_t* cr, double cx, double cy, double width, double length);
// Lamps: a warm white headlamp and a red tail lamp filling an ellipse.
void HeadLamp(cairo_t* cr, double cx, double cy, double rx, double ry);
void TailLamp(cairo_t* cr, double cx, double cy, double rx, double ry);

// A gun barrel from the breech (x0, y0) to the muzzle (x1, y1), with a muzzle ring at the tip.
void Barrel(cairo_t* cr, double x0, double y0, double x1, double y1, double width);
// A round gun mount (turret ring and dome) of radius r.
void Turret(cairo_t* cr, double cx, double cy, double r);

// The point at distance d and angle offset `angle` (degrees) from a vehicle's pivot (half the
// width, 0.3 of the length from the rear), where the game puts muzzles, given in road view.
std::pair<double, double> PivotPointInRoadView(double tileWidth, double tileHeight, double d, double angle);

// Build-time check that the finished tile has paint at the tile point (x, y); for a point just
// outside, where the line from it to the inside point (default: the tile's centre) enters the
// tile. Throws when a gun or part does not sit where the game expects it. Call with the context
// at the tile's own coordinates.
void RequireInk(cairo_t* cr, double x, double y, int tileWidth, int tileHeight, const char* what,
                double insideX = -1, double insideY = -1);

// A car body: outline, wheels, glasshouse and lamps, in road view (nose at y = 0).
struct TCabin {
    double Front, RoofFront, RoofRear, Rear; // windscreen foot, roof, rear window foot (y)
    double HalfFront, HalfMid, HalfRear;     // half widths of the glasshouse
    double RoofHalf;                         // half width of the roof panel
};

struct TCarBody {
    int W, H;
    TRgb Paint;
    TPoints Stations; // (y, half width) from nose to tail
    double Front, Rear, Tension;
    double AxleFront, AxleRear, TyreW, TyreL;
    TCabin Cabin;
    double HeadDX, HeadY, HeadRx, HeadRy; // headlamps at the centre -/+ HeadDX
    double TailDX, TailY, TailRx, TailRy;
};

// What a particular car paints at each stage of DrawCarBody. The clipped hooks run with the
// clip set to the body or the roof.
struct TCarHooks {
    std::function<void(cairo_t*)> BodyClipped, Body, RoofClipped, Roof, Top;
};

TPath CarBodyPath(const TCarBody& b);
TPath CarRoofPath(const TCarBody& b);
// Tyres, painted body, panel seams, glass, roof, lamps and the glossy finish, calling the
// hooks in between; `paint` overrides the body's own colour (a darker armed variant).
void DrawCarBody(cairo_t* cr, const TCarBody& b, TRgb paint, const TCarHooks& hooks);

// The player's bike and rider: a teal sports bike, a dark jacket and a bright helmet, so the
// player stands out from every opponent colour.
constexpr TRgb BikePaint = Rgb(18, 186, 206);
constexpr TRgb JacketColor = Rgb(48, 53, 68);
constexpr TRgb HelmetColor = Rgb(255, 188, 28);

// A limb (arm or leg) from (x0, y0) to (x1, y1): a rounded stroke with a dark edge and a light
// top-left ridge. A glove is a small dark ball.
void Limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, TRgb c);
void Glove(cairo_t* cr, double x, double y);

// A helmet seen from above, radius r, its visor towards `facing` (radians, 0 = +x; road view
// forward is -pi/2), lit from the top-left.
void Helmet(cairo_t* cr, double cx, double cy, double r, double facing);

// Gunmetal colours used by every weapon.
constexpr TRgb GunLight = Rgb(120, 126, 134);
constexpr TRgb GunDark = Rgb(34, 36, 40);

} // namespace art::veh
