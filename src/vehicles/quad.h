// Four-corner outlines and the one overlap test of the race: vehicles, shots, road pieces,
// walls, obstacles and the finish line all decide contact with these two functions.
#pragma once

#include <array>

struct TPointD {
    double X = 0, Y = 0;
};
// Corners in order around the outline.
using TQuad = std::array<TPointD, 4>;

// True when the four angles the corners subtend at p add up to at least 355 degrees. A point on
// an edge counts as inside, and so does a point that coincides with a corner.
bool PointInQuad(TPointD p, const TQuad& q);
// True when a corner of b lies in a or a corner of a lies in b. Outlines that cross without
// either holding a corner of the other do not touch.
bool QuadsOverlap(const TQuad& a, const TQuad& b);
