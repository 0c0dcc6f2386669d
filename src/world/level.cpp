// Level settings, the road plan, building a level, laying the road ahead, the way points and
// the two operations that move the whole world (see race.h).
#include "world/race.h"

#include "platform/random.h"
#include "platform/screen.h"
#include "shell/game_state.h"
#include "vehicles/enemy_car.h"
#include "vehicles/player.h"
#include "vehicles/spawner.h"
#include "world/dashboard.h"
#include "world/finish.h"
#include "world/obstacles.h"
#include "world/road.h"
#include "world/scenery.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// A setting that moves by Delta at every level from FirstLevel to LastLevel, as long as it
// has not reached Bound (a rise stops at or above it, a fall at or below it).
struct TStepRule {
    int TLevelSettings::*Setting;
    int FirstLevel, LastLevel;
    int Delta;
    int Bound;
};
constexpr int Always = INT_MAX;
constexpr int NoBound = INT_MIN;

// In the order they are applied.
constexpr TStepRule StepRules[] = {
    {&TLevelSettings::PlanLength, 2, Always, +20, 250},
    {&TLevelSettings::RunMin, 2, 3, -1, NoBound},
    {&TLevelSettings::RunMin, 4, Always, -1, 1},
    {&TLevelSettings::RunMax, 4, Always, -1, 3},
    {&TLevelSettings::MaxEnemyCars, 2, Always, +2, 12},
    {&TLevelSettings::RacerBand, 2, 10, -40, NoBound},
    {&TLevelSettings::TruckBand, 4, 8, -20, NoBound},
    {&TLevelSettings::ChaserBand, 7, 11, -30, NoBound},
    {&TLevelSettings::WeaponTier, 2, Always, +1, 3},
    {&TLevelSettings::ItemChance, 2, Always, -50, 300},
    {&TLevelSettings::ObstacleVariety, 2, Always, +1, 8},
    {&TLevelSettings::ObstacleChance, 2, Always, +30, 700},
};

// Seconds added to the time limit, by level.
struct TTimeStep {
    int FirstLevel, LastLevel;
    int Seconds;
};
constexpr TTimeStep TimeSteps[] = {{2, 2, 16}, {3, Always, 10}};

// The opponents' line-up, set outright by level (row 0 is level 1, the last row every level from 7).
struct TLineup {
    int RacerKinds, ChaserKinds, PoliceModes, RacerModes, TruckModes;
};
constexpr TLineup Lineups[] = {
    {2, 1, 0, 3, 2}, {3, 2, 0, 3, 3}, {3, 2, 1, 3, 3}, {4, 3, 1, 4, 3},
    {5, 4, 1, 4, 3}, {5, 5, 1, 4, 4}, {5, 5, 2, 4, 4},
};
constexpr int LineupCount = int(sizeof(Lineups) / sizeof(Lineups[0]));

// The scenery theme changes every third level: at 4, 7, 10, ...
constexpr int SceneryThemes = 3;

// The kind that brings the road back to narrow after the plan's last entry.
constexpr std::array<uint8_t, 7> ClosingKind{NarrowStraight, WideToNarrow,    DividedToNarrow, WideToNarrow,
                                             NarrowStraight, DividedToNarrow, NarrowStraight};

constexpr int StartSegments = 14;         // narrow straights below the plan, without obstacles
constexpr int OpeningEntries = 6;         // plan entries laid with the level, without obstacles
constexpr int ClosingStraights = 20;      // narrow straights after the closing entry
constexpr int ObstacleFreeEnd = 11;       // the last entries of the plan carry no obstacles
constexpr int RunOutWayPoints = 8;        // way points beyond the end of the road
constexpr double LaySegmentAboveY = -300; // a new segment is laid once the last one's top is below this

int Shift(int kind) {
    return SegmentKinds[size_t(kind)].Exit - SegmentKinds[size_t(kind)].Entry;
}

// Whether ShiftWorld moves the sprite: the road, everything standing on it, the opponents and
// their spawn lines.
template <class... T> bool IsAnyOf(const TSprite* sprite) {
    return ((dynamic_cast<const T*>(sprite) != nullptr) || ...);
}
bool MovesWithWorld(const TSprite* sprite) {
    return IsAnyOf<TRoadRock, TRoadBack, TRoadPart, TRoadPaint, TBonus, TFinishLine, TEnemyCar, TEnemyLines>(
        sprite);
}

} // namespace

void TRace::ResetLevelSettings() {
    LevelNumber = 1;
    LevelSettings = TLevelSettings{};
}

void TRace::AdvanceLevel() {
    LevelNumber += 1;
    const int level = LevelNumber;
    TLevelSettings& s = LevelSettings;
    for (const TStepRule& rule : StepRules) {
        if (level < rule.FirstLevel || level > rule.LastLevel) continue;
        int& value = s.*rule.Setting;
        if (rule.Bound != NoBound && (rule.Delta > 0 ? value >= rule.Bound : value <= rule.Bound)) continue;
        value += rule.Delta;
    }
    for (const TTimeStep& step : TimeSteps) {
        if (level < step.FirstLevel || level > step.LastLevel) continue;
        s.TimeLimit.Seconds += step.Seconds;
        // Only more than 60 seconds roll over, to 0 and without carrying the excess.
        if (s.TimeLimit.Seconds > 60) {
            s.TimeLimit.Seconds = 0;
            s.TimeLimit.Minutes += 1;
        }
    }
    const TLineup& lineup = Lineups[std::clamp(level, 1, LineupCount) - 1];
    s.RacerKinds = lineup.RacerKinds;
    s.ChaserKinds = lineup.ChaserKinds;
    s.PoliceModes = lineup.PoliceModes;
    s.RacerModes = lineup.RacerModes;
    s.TruckModes = lineup.TruckModes;
    if ((level - 1) % 3 == 0) s.SceneryTheme = (s.SceneryTheme + 1) % SceneryThemes;
}

void TRace::PlanRoad() {
    // The plan must leave room for its closing entries.
    const int length = std::clamp(LevelSettings.PlanLength, 0, MaxPlanEntries - ClosingStraights - 2);
    const int runMin = LevelSettings.RunMin, runMax = LevelSettings.RunMax;
    int runLength = 0, inRun = 0, wide = NarrowStraight;
    for (int j = 0; j <= length; ++j) {
        uint8_t& entry = RoadPlan[size_t(j)];
        if (inRun == runLength) {
            if (wide == NarrowStraight) {
                int e = Random(2);
                wide = e + 1;
                entry = e == 0 ? NarrowToWide : NarrowToDivided;
            } else {
                entry = wide == WideStraight ? WideToNarrow : DividedToNarrow;
                wide = NarrowStraight;
            }
            runLength = Random(runMax - runMin) + runMin + 2;
            inRun = 0;
        } else {
            entry = uint8_t(wide);
        }
        inRun += 1;
    }
}

void TRace::ClosePlan() {
    const int length = std::clamp(LevelSettings.PlanLength, 0, MaxPlanEntries - ClosingStraights - 2);
    RoadPlan[size_t(length + 1)] = ClosingKind[std::min<size_t>(RoadPlan[size_t(length)], 6)];
    for (int j = length + 2; j <= length + 1 + ClosingStraights; ++j) RoadPlan[size_t(j)] = NarrowStraight;
    PlanEnd = length + 1 + ClosingStraights;
}

void TRace::LaySegment(double entryX, double bottomY, int kind, bool obstacles) {
    LastSegment = Engine.Spawn<TRoadPart>(entryX, bottomY, kind, obstacles);
}

void TRace::BuildWayPoints() {
    double x = BuildCursor.X, y = BuildCursor.Y - SegmentHeight / 2.0;
    int r = 1;
    for (; r <= PlanEnd; ++r) {
        int k = RoadPlan[size_t(r - 1)];
        WayPoints[size_t(r)] = {x + Shift(k) / 2.0, y, r, k};
        y -= SegmentHeight;
        x += Shift(k);
    }
    for (; r <= PlanEnd + RunOutWayPoints; ++r) {
        WayPoints[size_t(r)] = {x, y, r, NarrowStraight};
        y -= SegmentHeight;
    }
    WayPointCount = PlanEnd + RunOutWayPoints;
}

bool WayPointReached(const TWayPoint& wp, TPointD centre) {
    // Ahead is smaller Y: a bike already past the way point (off the road, where the band
    // below misses it) has reached it too.
    if (centre.Y < wp.Y - 200) return true;
    if (std::fabs(wp.Y - centre.Y) >= 200) return false;
    const size_t kind = size_t(std::clamp(wp.Kind, 0, 6));
    const bool betweenEdges =
        centre.X > wp.X + LaneOffsets[5][kind] && centre.X < wp.X + LaneOffsets[4][kind];
    return betweenEdges || std::fabs(wp.X - centre.X) < 200;
}

int TRace::WayPointWithRoad(int w, double atY) const {
    // Segments are freed from the bottom only, so the road laid is one run up from the lowest.
    double lowestBottom = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < Engine.Count(); ++i) {
        const TRoadPart* part = dynamic_cast<const TRoadPart*>(Engine.Items(i));
        if (part && !part->IsDead()) lowestBottom = std::max(lowestBottom, double(part->Y) + SegmentHeight);
    }
    const double below = TOmegaScreen::VirtualHeight - atY;
    w = std::clamp(w, 1, std::max(1, WayPointCount));
    while (w < WayPointCount && WayPoints[size_t(w)].Y + below > lowestBottom) ++w;
    return w;
}

TPointD TRace::FinishPosition() const {
    double x = BuildCursor.X, y = BuildCursor.Y - SegmentHeight / 2.0;
    for (int j = 0; j < PlanEnd - 9; ++j) {
        y -= SegmentHeight;
        x += Shift(RoadPlan[size_t(j)]);
    }
    return {x, y - 450};
}

void TRace::BuildLevel() {
    TOmegaSprite* engine = &Engine;
    // The dashboard housing.
    engine->Spawn<TPanel>(451.0, 471.0, 0);
    engine->Spawn<TPanel>(560.0, 471.0, 1);
    // Nothing destroyed yet, every opponent slot free (the lane offsets are constant).
    CarsDestroyed = 0;
    CarSlotUsed.fill(false);
    Cars.fill(nullptr);
    // The build cursor at the start, the clock full.
    BuildCursor = {400, 410};
    RaceClock = LevelSettings.TimeLimit;
    FullTimeMs = ClockMs();
    // The bike with its health and fuel bars.
    Player = engine->Spawn<TPlayer>(396.0, 460.0, std::string("player"), -90.0);
    Player->HealthBar = engine->Spawn<TBar>(677.0, 574.0);
    Player->FuelBar = engine->Spawn<TFuelBar>(683.0, 488.0);
    // No opponents yet; the road plan drawn and closed, nothing of it laid.
    CarCount = 0;
    PlanRoad();
    ClosePlan();
    SegmentsBuilt = 0;
    // The start straight, from below the screen upwards; the cursor then stands above it.
    for (int k = -3; k < StartSegments - 3; ++k)
        LaySegment(400, 410.0 + SegmentHeight * k, NarrowStraight, false);
    BuildCursor = {400, -790};
    // The way points along the plan and the finish line after its last entry.
    BuildWayPoints();
    TPointD finish = FinishPosition();
    engine->Spawn<TFinishLine>(finish.X, finish.Y, 0.0);
    // The first planned entries, without obstacles; the last of them stays LastSegment.
    for (int j = 0; j < OpeningEntries; ++j) {
        int kind = RoadPlan[size_t(j)];
        LaySegment(BuildCursor.X, BuildCursor.Y, kind, false);
        SegmentsBuilt += 1;
        if (j == OpeningEntries - 1) break;
        BuildCursor.Y -= SegmentHeight;
        BuildCursor.X += Shift(kind);
    }
    // The gauges.
    engine->Spawn<TSpeedArrow>(627.0, 509.0, Player->MaxSpeed, Player->MaxReverseSpeed);
    engine->Spawn<TRadarArrow>(627.0, 575.0);
    engine->Spawn<TFuelLamp>(794.0, 494.0);
    engine->Spawn<TPanelWeapones>(487.0, 511.0);
    engine->Spawn<TPanelShield>(509.0, 532.0);
    // The race not yet finished; the first opponent due after a full spawn interval.
    RaceFinished = false;
    SpawnTimer = 0;
    SpawnInterval = 200;
    // The opponents' spawn-line tracker, centred on X 400 at Y 0.
    SpawnLines = engine->Spawn<TEnemyLines>(400.0, 0.0);
}

void TRace::ExtendRoad() {
    if (Host.CurrentState() != gsRace && Host.CurrentState() != gsCrash) return;
    if (!LastSegment || LastSegment->Y < LaySegmentAboveY) return;
    if (SegmentsBuilt <= PlanEnd) {
        const TRoadPart* last = LastSegment;
        bool obstacles = SegmentsBuilt < PlanEnd - ObstacleFreeEnd;
        LaySegment(last->X + last->ExitX, last->Y, RoadPlan[size_t(SegmentsBuilt)], obstacles);
        SegmentsBuilt += 1;
    }
}

void TRace::ScrollWayPoints() {
    if (!Player) return;
    for (int i = 1; i <= WayPointCount; ++i) {
        TWayPoint& w = WayPoints[size_t(i)];
        w.X += Player->ScrollX;
        w.Y += Player->ScrollY;
        w.X += Player->PushX;
        w.Y += Player->PushY;
    }
}

void TRace::ShiftWorld(double dx, double dy) {
    for (int i = 1; i <= WayPointCount; ++i) {
        WayPoints[size_t(i)].X += dx;
        WayPoints[size_t(i)].Y += dy;
    }
    for (int i = 0; i < Engine.Count(); ++i) {
        TSprite* sprite = Engine.Items(i);
        if (!MovesWithWorld(sprite)) continue;
        sprite->SetX(float(sprite->X + dx));
        sprite->SetY(float(sprite->Y + dy));
        if (auto* car = dynamic_cast<TEnemyCar*>(sprite)) car->ShiftRiders(dx, dy);
    }
}
