// Outline tests (see quad.h).
#include "vehicles/quad.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double RadToDeg = 57.295779513082320876798;

// A disc that holds the outline: its corners' mean and the largest squared distance to it.
struct TReach {
    TPointD Centre;
    double Radius2 = 0;
};

TReach Reach(const TQuad& q) {
    TReach r;
    r.Centre = {(q[0].X + q[1].X + q[2].X + q[3].X) / 4, (q[0].Y + q[1].Y + q[2].Y + q[3].Y) / 4};
    for (const TPointD& c : q) {
        const double dx = c.X - r.Centre.X, dy = c.Y - r.Centre.Y;
        r.Radius2 = std::max(r.Radius2, dx * dx + dy * dy);
    }
    return r;
}

// Seen from more than twice the reach away, every corner lies within 30 degrees of the
// direction to the centre, so no two corners subtend more than 60 degrees and the four angles
// add up to at most 240: far below the test's 355, whatever the corners' order. Most tests of a
// race tick are of this kind, and they are answered without the square roots and arc cosines.
bool FarOutside(TPointD p, const TReach& r) {
    const double dx = p.X - r.Centre.X, dy = p.Y - r.Centre.Y;
    return dx * dx + dy * dy > 4 * r.Radius2;
}

bool AngleSumInside(TPointD p, const TQuad& q) {
    // Unit vectors from p to each corner. A point on a corner has no direction to it; like a
    // point on an edge it counts as inside.
    std::array<TPointD, 4> u;
    for (size_t k = 0; k < 4; ++k) {
        double dx = q[k].X - p.X, dy = q[k].Y - p.Y;
        double length = std::sqrt(dx * dx + dy * dy);
        if (length == 0) return true;
        u[k] = {dx / length, dy / length};
    }
    double sum = 0;
    for (size_t k = 0; k < 4; ++k) {
        const TPointD& a = u[k];
        const TPointD& b = u[(k + 1) % 4];
        // Rounding can carry the dot product of two unit vectors just past +-1.
        double dot = std::fmax(-1.0, std::fmin(1.0, a.X * b.X + a.Y * b.Y));
        sum += std::acos(dot) * RadToDeg;
    }
    // A point outside subtends less than 360 degrees; the margin absorbs rounding.
    return sum >= 355.0;
}

bool Inside(TPointD p, const TQuad& q, const TReach& reach) {
    return !FarOutside(p, reach) && AngleSumInside(p, q);
}

} // namespace

bool PointInQuad(TPointD p, const TQuad& q) {
    return Inside(p, q, Reach(q));
}

bool QuadsOverlap(const TQuad& a, const TQuad& b) {
    const TReach reachA = Reach(a);
    for (const TPointD& corner : b)
        if (Inside(corner, a, reachA)) return true;
    const TReach reachB = Reach(b);
    for (const TPointD& corner : a)
        if (Inside(corner, b, reachB)) return true;
    return false;
}
