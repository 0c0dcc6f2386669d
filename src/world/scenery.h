// Roadside dressing of every segment: trees (TRoadPaint), pure decoration, and walls (TRoadRock)
// along the road edges and the median, which throw back, turn, slow and crash the bike.
#pragma once

#include "platform/sprite.h"
#include "vehicles/quad.h"
#include "world/world_sprite.h"

#include <array>

// A roadside tree: pure decoration that scrolls with the world.
class TRoadPaint : public TSprite {
  public:
    // A tree of the level's theme centred near (x, y): the centre is jittered by up to 20
    // pixels on each axis.
    TRoadPaint(TOmegaSprite* engine, double x, double y, double angle);
    void DoMove(int moveCount) override;
};

// A wall along a road edge or the median that throws back, turns, slows and crashes the bike.
class TRoadRock : public TSprite {
  public:
    // A wall of `wallType` (0..3) centred on (x, y), turned by `angle` degrees.
    TRoadRock(TOmegaSprite* engine, double x, double y, int wallType, double angle);

    TQuad Quad{};
    bool Touching = false;
    std::array<double, 4> CornerAngles{};
    int WallType = 0;
    double WallAngle = 0;

    void DoMove(int moveCount) override;
    // What touching the wall does to the bike: the world moves away from it, the bike turns,
    // loses speed (a reverse speed is kept) and crashes.
    void WallResponse();

  private:
    world::TTurnedRect Turned;
};

// The trees of a segment of `kind` whose entry centre line meets its bottom edge at (ex, by).
void LayTrees(TOmegaSprite& engine, int kind, double ex, double by);
// The walls of such a segment.
void LayWalls(TOmegaSprite& engine, int kind, double ex, double by);
