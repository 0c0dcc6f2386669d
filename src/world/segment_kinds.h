// The road's segment kinds, shared by the game, which lays them, and the art generator, which
// draws their pictures: one table, so the pictures can never drift from the road the game lays.
// Depends on nothing but the standard library.
#pragma once

#include <array>

// Road segment kinds, in the order of the table below.
enum TSegmentKind : int {
    NarrowStraight = 0,
    WideStraight = 1,
    DividedStraight = 2,
    NarrowToWide = 3,
    WideToNarrow = 4,
    NarrowToDivided = 5,
    DividedToNarrow = 6,
};
constexpr int SegmentKindCount = 7;

// Every segment picture is this tall; segments are laid this far apart.
constexpr int SegmentHeight = 300;

// One kind as the level lays it: its picture; where the centre line crosses the bottom edge
// (entry) and the top edge (exit), in pixels from the picture's left edge; and the half-width of
// the band either side of the centre line that counts as asphalt.
struct TSegmentGeometry {
    const char* Image;
    int Entry, Exit;
    int HalfWidth;
};
constexpr std::array<TSegmentGeometry, SegmentKindCount> SegmentKinds{{
    {"r_str", 142, 142, 150},
    {"r_str2", 275, 275, 270},
    {"r_str3", 347, 347, 340},
    {"r_str1-2", 277, 275, 270},
    {"r_str2-1", 275, 277, 270},
    {"r_str1-3", 349, 347, 340},
    {"r_str3-1", 347, 349, 340},
}};
