// The spawner and the spawn lines (see spawner.h).
#include "vehicles/spawner.h"

#include "vehicles/enemy_car.h"
#include "vehicles/player.h"
#include "world/race.h"

#include <algorithm>
#include <cmath>

TEnemyLines::TEnemyLines(TOmegaSprite* engine, double centreX, double y) : TSprite(engine) {
    SetImage(Race ? Race->Image("enemyline") : nullptr);
    SetName("enemylines");
    SetZ(SpawnLinesZ);
    Visible = false;
    SetX(float(centreX - Width / 2.0));
    SetY(float(y));
    // Line i starts at -250*i, so the lines start at 0, -250, down to -1250.
    for (int i = 0; i < SpawnLineCount; ++i) LineY[size_t(i)] = 0 - SpawnLineGap * i;
}

void TEnemyLines::DoMove(int) {
    // The "lowest" line has the largest Y (lowest on the screen) and the "highest" line has the
    // smallest Y.
    size_t lowest = 0, highest = 0;
    for (size_t i = 1; i < LineY.size(); ++i) {
        if (LineY[i] > LineY[lowest]) lowest = i;
        if (LineY[i] < LineY[highest]) highest = i;
    }
    // The lines' pace depends on the lowest line: 5 while it is at or below Y -100, 3 above that,
    // and 0 above -300. For example, at -400 the pack stops and waits for the player.
    LineSpeed = 5;
    if (LineY[lowest] < -100) LineSpeed = 3;
    if (LineY[lowest] < -300) LineSpeed = 0;
    // A line that has fallen below Y 1200 goes back to 250 above the topmost line.
    if (LineY[lowest] > 1200) LineY[lowest] = LineY[highest] - SpawnLineGap;

    double shift = 0;
    // Adding the player's scroll and push carries the lines with the world.
    if (Race && Race->Player) shift = Race->Player->ScrollY + Race->Player->PushY;
    for (double& y : LineY) {
        y -= LineSpeed;
        y += shift;
    }
}

void SpawnTick() {
    TRace& race = *Race;
    // The timer is reset to 0 and then raised to 1 below, so a spawn is tried once every
    // SpawnInterval ticks.
    if (race.SpawnTimer == race.SpawnInterval) {
        if (race.CarCount < race.LevelSettings.MaxEnemyCars && race.Player && race.Player->Controllable)
            Spawn();
        race.SpawnTimer = 0;
    }
    race.SpawnTimer += 1;
}

void Spawn() {
    TRace& race = *Race;
    TEnemyLines* lines = race.SpawnLines;
    if (!lines) return;

    int slot = -1;
    for (int s = 0; s < CarSlots && slot < 0; ++s)
        if (!race.CarSlotUsed[size_t(s)]) slot = s;
    if (slot < 0) return;

    int line = -1;
    for (int l = 0; l < SpawnLineCount && line < 0; ++l)
        if (lines->LineY[size_t(l)] < 0 && lines->LineOccupied[size_t(l)] == 0) line = l;
    if (line < 0) return;

    int count = std::min(race.WayPointCount, MaxWayPoints);
    if (count < 2) return;
    double lineY = lines->LineY[size_t(line)];
    int nearest = 1;
    // The nearest way point is chosen by Y alone, from way points 1 to count-1.
    for (int w = 2; w <= count - 1; ++w)
        if (std::fabs(race.WayPoints[size_t(w)].Y - lineY) <
            std::fabs(race.WayPoints[size_t(nearest)].Y - lineY))
            nearest = w;
    // For example, with count 10, nearest 3 gives 5, nearest 8 gives 10 and nearest 9 gives 1.
    int next = (nearest + 1) % count + 1; // nearest + 2, taken round 1..count

    const TWayPoint& w = race.WayPoints[size_t(nearest)];
    TEnemyCar* car =
        race.Engine.Spawn<TEnemyCar>(w.X, lineY, std::string("enemycar"), slot, -90.0, next, line, w.Kind);
    race.Cars[size_t(slot)] = car;
    race.CarSlotUsed[size_t(slot)] = true;
    lines->LineOccupied[size_t(line)] += 1;
}

void RemoveOpponents() {
    TRace& race = *Race;
    for (int s = 0; s < CarSlots; ++s) {
        TEnemyCar* car = race.Cars[size_t(s)];
        // Only used slots have their car removed, but every slot is cleared.
        if (race.CarSlotUsed[size_t(s)] && car) car->Remove();
        race.Cars[size_t(s)] = nullptr;
        race.CarSlotUsed[size_t(s)] = false;
    }
    race.CarCount = 0;
    // The lines are marked dead and then forgotten, so a later Spawn returns at once.
    if (race.SpawnLines) race.SpawnLines->Dead();
    race.SpawnLines = nullptr;
}
