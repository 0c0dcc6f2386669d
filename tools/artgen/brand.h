// The game's brand marks: the VORLATCH wordmark and the rider silhouette. The title logo, the
// main menu's background and its logo button all draw them from here, so they stay one mark.
#pragma once

#include "common.h"

namespace brand {

// The wordmark in a heavy slanted face with an orange gradient, a dark outline and speed
// streaks trailing on its left; centred on cx with the top of its letters near `top`. `size`
// is the letter height in pixels; `glow` adds a warm halo (0 for none).
void Wordmark(cairo_t* cr, double cx, double top, double size, double glow = 0);
// The wordmark's width for a given size, streaks excluded.
double WordmarkWidth(cairo_t* cr, double size);

// A side view of a rider crouched on a sports bike, facing right, filling a box of about
// 150 x 80 from the current origin. Adds the outline to the path (fill with the winding rule).
void BikeSilhouette(cairo_t* cr);
// Fills the current path (a silhouette) near-black over a stroke of the warm accent `rim` wide,
// so the shape stands dark against light with an orange rim round its outer edge only.
void RimmedFill(cairo_t* cr, double rim);

} // namespace brand
