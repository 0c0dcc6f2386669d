// The spawner that adds opponents while a race runs, and TEnemyLines, six invisible lines above
// the screen that move up the road: each new opponent appears on a free line and keeps pace
// with it, so the pack advances together and waits for the player.
#pragma once

#include "platform/sprite.h"

#include <array>

constexpr int SpawnLineCount = 6;
constexpr double SpawnLineGap = 250;
// The lines are never drawn; they sit among the dashboard's gauges in the draw order.
constexpr int SpawnLinesZ = 510;

class TEnemyLines : public TSprite {
  public:
    // The level build creates it centred on X 400 at Y 0; line i starts 250*i above.
    TEnemyLines(TOmegaSprite* engine, double centreX, double y);

    std::array<double, SpawnLineCount> LineY{};
    std::array<int, SpawnLineCount> LineOccupied{};
    double LineSpeed = 0;

    // Paces the lines by the lowest one and sends a line that fell far behind back to the top.
    void DoMove(int moveCount) override;
};

// Once per race tick, before the sprites move: every SpawnInterval ticks, a new opponent while
// there are fewer than the level allows and the player drives.
void SpawnTick();
// One opponent in the lowest free slot on the lowest free line above the screen, if both exist.
void Spawn();
// Race teardown: removes every slot's opponent with everything it owns and the spawn lines, and
// leaves the slots empty. Call it before the engine frees the race's sprites.
void RemoveOpponents();
