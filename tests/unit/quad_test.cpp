// The outline tests: a point against a four-corner outline, and two outlines against each other.
#include "vehicles/quad.h"

#include <gtest/gtest.h>

namespace {

const TQuad Square{{{0, 0}, {0, 10}, {10, 10}, {10, 0}}};
// A square turned by 45 degrees about (5, 5), corners on the axes through its centre.
const TQuad Diamond{{{5, -2}, {-2, 5}, {5, 12}, {12, 5}}};
// Corners out of order: the outline crosses itself.
const TQuad Crossed{{{0, 0}, {10, 10}, {10, 0}, {0, 10}}};

TEST(PointInQuad, InsideOutsideEdgesAndCorners) {
    struct TCase {
        const char* What;
        TQuad Quad;
        TPointD Point;
        bool Inside;
    };
    const TCase cases[] = {
        {"centre", Square, {5, 5}, true},
        {"near a corner", Square, {0.5, 9.5}, true},
        {"outside right", Square, {15, 5}, false},
        {"just outside an edge", Square, {10.2, 5}, false},
        {"outside beyond a corner", Square, {11, 11}, false},
        {"on the top edge", Square, {5, 0}, true},
        {"on the left edge", Square, {0, 3}, true},
        {"on corner 0", Square, {0, 0}, true},
        {"on corner 2", Square, {10, 10}, true},
        {"diamond centre", Diamond, {5, 5}, true},
        {"inside the square's corner, outside the diamond", Diamond, {0.5, 0.5}, false},
        {"on a diamond corner", Diamond, {12, 5}, true},
        {"degenerate outline, point on it", TQuad{}, {0, 0}, true},
        {"degenerate outline, point off it", TQuad{}, {1, 1}, false},
        // Just beyond and just within twice the distance of the farthest corner from the
        // corners' mean, where distant points are turned away without the full angle sum.
        {"far right of the square", Square, {5 + 14.2, 5}, false},
        {"far below the square", Square, {5, 5 + 14.1}, false},
        {"far from a crossed outline", Crossed, {5 - 14.2, 5}, false},
        {"near a crossed outline", Crossed, {5 - 14.1, 5}, false},
        {"inside a crossed outline's left lobe", Crossed, {1, 5}, true},
        {"on a crossed outline's crossing", Crossed, {5, 5}, true},
    };
    for (const TCase& c : cases) EXPECT_EQ(PointInQuad(c.Point, c.Quad), c.Inside) << c.What;
}

TQuad Box(double left, double top, double right, double bottom) {
    return {{{left, top}, {left, bottom}, {right, bottom}, {right, top}}};
}

TEST(QuadsOverlap, CornersDecideInEitherDirection) {
    struct TCase {
        const char* What;
        TQuad A, B;
        bool Overlap;
    };
    const TCase cases[] = {
        {"b wholly inside a", Square, Box(2, 2, 4, 4), true},
        {"a wholly inside b", Box(2, 2, 4, 4), Square, true},
        {"one corner of b inside a", Square, Box(8, 8, 20, 20), true},
        {"apart", Square, Box(20, 20, 30, 30), false},
        {"touching at one corner", Square, Box(10, 10, 20, 20), true},
        {"sharing an edge", Square, Box(10, 0, 20, 10), true},
        // A plus sign: the outlines cross but neither holds a corner of the other.
        {"crossing without a corner inside", Box(0, 4, 20, 6), Box(9, -5, 11, 15), false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(QuadsOverlap(c.A, c.B), c.Overlap) << c.What;
        EXPECT_EQ(QuadsOverlap(c.B, c.A), c.Overlap) << c.What << " (swapped)";
    }
}

} // namespace
