// The night-road motifs of the menu backgrounds, seen from straight above like the race: ground,
// verges, asphalt, lane markings, kerbs, street lamps and their light pools, roadside trees,
// the light trails of traffic and a large rider on a motorbike.
#pragma once

#include "common.h"

#include <cstdint>

namespace road {

// A road running up the screen between x Left and Right (kerbs lie just outside).
struct TRoadLayout {
    double Left, Right;
};

enum class TrailColor { Tail, Head };

// Dark ground over the whole area.
void Ground(cairo_t* cr, double w, double h, uint32_t seed);
// Night grass between x0 and x1, full height.
void Verge(cairo_t* cr, double x0, double x1, double h, uint32_t seed);
// Asphalt with grain, stains and seams over a rectangle.
void Asphalt(cairo_t* cr, double x, double y, double w, double h, uint32_t seed);
// Solid edge lines and dashed lane lines from y0 to y1; `phase` shifts the dashes.
void Markings(cairo_t* cr, const TRoadLayout& road, double y0, double y1, int lanes, double phase);
// Red and white kerbs along both edges from y0 to y1.
void Kerbs(cairo_t* cr, const TRoadLayout& road, double y0, double y1);
// A crossing road from y top to bottom across the whole width w: zebra stripes, stop lines,
// its own kerbs and centre line.
void CrossingMarks(cairo_t* cr, const TRoadLayout& road, double top, double bottom, double w);
// A lamp standing at (x, y) on a verge, its arm reaching over the road (to the right when
// `leftSide`), with a warm pool of light on the asphalt.
void StreetLamp(cairo_t* cr, double x, double y, bool leftSide);
// Tree crowns scattered between x0 and x1, full height.
void Trees(cairo_t* cr, double x0, double x1, double h, uint32_t seed);
// A long-exposure light streak along a lane, brightest in its middle.
void LightTrail(cairo_t* cr, double x, double y0, double y1, TrailColor color, double width);
void LightTrailH(cairo_t* cr, double x0, double x1, double y, TrailColor color, double width);
// The rider on a motorbike seen from above, heading up the screen, centred on (cx, cy), about
// 200 pixels long at scale 1, with its headlight beam and tail-light glow.
void TopDownBike(cairo_t* cr, double cx, double cy, double scale);

} // namespace road
