// Road segments and the scenery tiles behind them. A TRoadPart is one 300-pixel-tall piece of
// the level's road: when laid it dresses itself with background tiles, walls, trees and maybe
// an obstacle group, then scrolls with the world and tells the bike whether it is on asphalt.
#pragma once

#include "platform/sprite.h"
#include "vehicles/quad.h"
#include "world/segment_kinds.h"

#include <array>

// What each segment kind dresses itself with, beside its picture and geometry (SegmentKinds).
struct TRoadKind {
    const char* SpriteName;
    int BackCount;                  // background tiles used of BackOffsets
    std::array<int, 5> BackOffsets; // tile X offsets from the entry centre line, in laying order
};

constexpr std::array<TRoadKind, SegmentKindCount> RoadKinds{{
    {"roadstr", 2, {-800, 0, 0, 0, 0}},
    {"roadstrvert", 4, {-800, 800, -1600, 0, 0}},
    {"roadroters", 4, {-800, 800, -1600, 0, 0}},
    {"roadroters", 3, {-800, -1600, 0, 0, 0}},
    {"roadroters", 3, {-800, 800, 0, 0, 0}},
    {"roadroters", 5, {-800, 800, -1600, 1600, 0}},
    {"shina", 5, {-800, 800, -1600, 1600, 0}},
}};

// Below this Y a segment, a wall or a background tile is gone for good.
constexpr float RoadRemoveY = 3000;

// One 300-pixel-tall segment of the level's road, which dresses itself when laid and scrolls.
class TRoadPart : public TSprite {
  public:
    // Lays a segment of `kind` whose bottom edge is at bottomY with the road's centre line
    // meeting it at entryX; with `obstacles` it may carry an obstacle group.
    TRoadPart(TOmegaSprite* engine, double entryX, double bottomY, int kind, bool obstacles);
    // The level forgets a last segment that goes.
    ~TRoadPart() override;

    double HalfWidth = 0;
    double ExitX = 0;
    double EntryX = 0;
    int Kind = 0;

    void DoMove(int moveCount) override;
    // The drivable area: the centre line from the entry point on the bottom edge to the exit
    // point on the top edge, widened by HalfWidth on both sides.
    TQuad DrivableArea() const;
    // Sets OnRoad on each of the player's ground points whose 4x4 square touches the area.
    void TestGroundPoints();
};

// A background scenery tile behind the road.
class TRoadBack : public TSprite {
  public:
    // A scenery tile of the theme (0..2) with its top-left corner at (x, y).
    TRoadBack(TOmegaSprite* engine, double x, double y, int theme);
    // Follows the scroll and the previous frame's push.
    void DoMove(int moveCount) override;
};
