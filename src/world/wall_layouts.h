// Where the walls stand on each road segment kind, shared by the game, which places them, and the
// art generator, which leaves room for them in the road pictures. Depends on nothing but the
// standard library.
#pragma once

#include <array>

// A wall as the level places it: centre relative to the segment's entry centre line and bottom
// edge (ahead is negative), sprite angle in degrees clockwise, and wall type (an index of
// WallPictures).
struct TWallPlace {
    int X, Y;
    int Angle;
    int Type;
};
struct TWallLayout {
    int Count;
    std::array<TWallPlace, 8> Walls;
};
// By segment kind (the order of SegmentKinds in segment_kinds.h).
constexpr std::array<TWallLayout, 7> WallLayouts{{
    {4, {{{250, -75, 0, 0}, {250, -225, 0, 0}, {-250, -75, 180, 0}, {-250, -225, 180, 0}}}},
    {4, {{{280, -75, 0, 0}, {280, -225, 0, 0}, {-280, -75, 180, 0}, {-280, -225, 180, 0}}}},
    {8,
     {{{360, -75, 0, 0},
       {360, -225, 0, 0},
       {-360, -75, 0, 0},
       {-360, -225, 0, 0},
       {50, -75, 0, 0},
       {50, -225, 0, 0},
       {-50, -75, 0, 0},
       {-50, -225, 0, 0}}}},
    {4, {{{264, -75, 10, 0}, {277, -225, 0, 0}, {-264, -75, -12, 0}, {-280, -225, 0, 0}}}},
    {4, {{{280, -75, 0, 0}, {266, -225, -10, 0}, {-280, -75, 0, 0}, {-264, -225, 12, 0}}}},
    {5,
     {{{358, -244, 0, 0}, {303, -84, 211, 1}, {-361, -234, 0, 0}, {-306, -81, -213, 1}, {-4, -280, 0, 2}}}},
    {5, {{{-303, -219, 213, 1}, {-361, -60, 0, 0}, {306, -217, -211, 1}, {361, -57, 0, 0}, {-4, -20, 0, 3}}}},
}};

// The picture of each wall type: 0 the concrete barrier, 1 the red and white plastic barriers,
// 2 and 3 the two frames of the median's end piece (its nose facing down, then up).
struct TWallPicture {
    const char* Image;
    int Frame;
};
constexpr std::array<TWallPicture, 4> WallPictures{
    {{"wall1", 0}, {"wall2", 0}, {"razdel", 0}, {"razdel", 1}}};
