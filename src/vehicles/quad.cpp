// Outline tests (see quad.h).
#include "vehicles/quad.h"

#include <cmath>

namespace {
constexpr double RadToDeg = 57.295779513082320876798;
} // namespace

bool PointInQuad(TPointD p, const TQuad& q) {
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

bool QuadsOverlap(const TQuad& a, const TQuad& b) {
    for (const TPointD& corner : b)
        if (PointInQuad(corner, a)) return true;
    for (const TPointD& corner : a)
        if (PointInQuad(corner, b)) return true;
    return false;
}
