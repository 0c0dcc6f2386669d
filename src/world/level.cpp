// STUB: level settings and construction; replaced by the world work.
#include "world/race.h"

void TRace::ResetLevelSettings() {
    LevelNumber = 1;
    LevelSettings = TLevelSettings{};
}
void TRace::AdvanceLevel() {
    LevelNumber += 1;
}
void TRace::PlanRoad() {}
void TRace::BuildLevel() {}
void TRace::ExtendRoad() {}
void TRace::ScrollWayPoints() {}
void TRace::ShiftWorld(double, double) {}
