// Paint helpers shared by the effect families (explosions, flashes, smoke, flames, shots):
// the colour of fire by its heat, soft puffs of smoke and glowing blobs of flame.
#pragma once

#include "common.h"

namespace art::fx {

// The colour of fire at a heat from 0 (dull red-brown) through red, orange and yellow to 1
// (white-hot).
TRgb HeatColor(double heat);

// A soft round puff of radius r: its colour, a little lighter towards the top-left, fading to
// nothing over the outer `softness` share of the radius.
void SoftBlob(cairo_t* cr, double x, double y, double r, TRgb c, double alpha, double softness = 0.5);

// A glowing ball of flame: hottest at the centre, cooling towards a transparent edge.
void FireBlob(cairo_t* cr, double x, double y, double r, double heat, double alpha);

} // namespace art::fx
