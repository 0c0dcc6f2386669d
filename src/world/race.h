// TRace: the state of the race and of the game around it (level settings, road plan, way
// points, clock, score and lives, the player and the opponent slots), owned by the main form for
// the whole run. Race sprites reach it through the global `Race`, not through the form.
#pragma once

#include "vehicles/quad.h"
#include "world/segment_kinds.h"

#include <array>
#include <cstdint>
#include <string>

struct TKeyState; // shell/key_state.h
class TStateHost; // shell/game_state.h

class TOmegaSprite;
class TOmegaImageList;
class TOmegaImageItem;
class TOmegaSound3D;
class TTimer;
class TPlayer;
class TCar;
class TEnemyCar;
class TEnemyLines;
class TRoadPart;

// Minutes, seconds (0..59) and hundredths (0..99).
struct TRaceClock {
    int Minutes = 0, Seconds = 0, Hundredths = 0;
};

struct TLevelSettings {
    int PlanLength = 50, RunMin = 5, RunMax = 10;
    TRaceClock TimeLimit{1, 20, 0};
    int MaxEnemyCars = 3;
    int RacerKinds = 2, ChaserKinds = 1, PoliceModes = 0;
    int RacerModes = 3, TruckModes = 2;
    int RacerBand = 750, TruckBand = 440, ChaserBand = 900;
    int SceneryTheme = 0;
    int WeaponTier = 0, ItemChance = 500;
    int ObstacleVariety = 3, ObstacleChance = 100;
};

struct TWayPoint {
    double X = 0, Y = 0;
    int Index = 0;
    int Kind = 0;
};

// Pixels from the centre line to each lane, by lane (0..5) and segment kind (0..6). Lanes 0 and
// 1 lie right of the centre, 2 and 3 mirror them, 4 and 5 lie just outside the road edges.
constexpr int LaneOffsets[6][7] = {
    {42, 60, 167, 45, 45, 40, 60},        {42, 170, 250, 85, 85, 110, 100},
    {-42, -60, -167, -45, -45, -40, -60}, {-42, -170, -250, -85, -85, -110, -100},
    {160, 290, 360, 290, 290, 360, 360},  {-160, -290, -360, -290, -290, -360, -360},
};

// Whether a bike centred at `centre` has reached the way point: within 200 pixels of it along
// the road (Y) and, across it, anywhere between the road's edges there (lanes 5 and 4, as the
// opponents count their way points) or within 200 pixels of the centre line, so every lane of
// a wide or divided road counts; or already more than 200 pixels past it, wherever it rode.
bool WayPointReached(const TWayPoint& wp, TPointD centre);

constexpr int MaxPlanEntries = 272; // PlanLength 250 + 22
constexpr int MaxWayPoints = 280;
constexpr int CarSlots = 20;

class TRace {
  public:
    TRace(TOmegaSprite& engine, TOmegaImageList& images, TOmegaImageList& menuImages, TOmegaSound3D& sound,
          TTimer& raceTimer, TKeyState& keys, TStateHost& host);
    ~TRace();
    TRace(const TRace&) = delete;
    TRace& operator=(const TRace&) = delete;

    // What the race works with, all owned by the main form.
    TOmegaSprite& Engine;
    TOmegaImageList& Images;     // the race image list
    TOmegaImageList& MenuImages; // the menu image list
    TOmegaSound3D& Sound;
    TTimer& RaceTimer;
    TKeyState& Keys;
    TStateHost& Host; // the state the game is in, asked as the race needs it

    void PlaySound(const std::string& name);
    bool SoundPlaying(const std::string& name) const;
    // An image of the race list by name (nullptr when missing).
    TOmegaImageItem* Image(const std::string& name) const;

    // The game: lives and score carry from race to race.
    int Score = 0, Lives = 0, LevelNumber = 0;
    TLevelSettings LevelSettings;

    // The race.
    TRaceClock RaceClock;
    int FullTimeMs = 0; // the time limit in milliseconds, for the fuel gauge
    bool CrashRequest = false, RaceFinished = false;
    // What threw the rider off this tick: the first request of a tick names it (for the trace).
    enum class TCrashCause { None, Wall, Car, Worn };
    TCrashCause CrashCause = TCrashCause::None;
    void RequestCrash(TCrashCause cause) {
        if (!CrashRequest) CrashCause = cause;
        CrashRequest = true;
    }
    int CarsDestroyed = 0;
    TPlayer* Player = nullptr;

    // Opponent slots, filled by the spawner.
    std::array<TEnemyCar*, CarSlots> Cars{};
    std::array<bool, CarSlots> CarSlotUsed{};
    int CarCount = 0;
    // The opponent in a slot as a vehicle: nullptr for a slot out of range, not in use or empty.
    TCar* CarAt(int slot) const;
    int SpawnTimer = 0, SpawnInterval = 200;
    TEnemyLines* SpawnLines = nullptr;

    // The road.
    std::array<uint8_t, MaxPlanEntries> RoadPlan{};
    int PlanEnd = 0;
    TPointD BuildCursor;
    int SegmentsBuilt = 0;
    TRoadPart* LastSegment = nullptr;
    std::array<TWayPoint, MaxWayPoints + 1> WayPoints{}; // numbered from 1
    int WayPointCount = 0;

    // Level settings and construction.
    void ResetLevelSettings();
    void AdvanceLevel();
    void PlanRoad();
    // Brings the road back to narrow after the plan's last entry and adds the straights to
    // the end of the road; sets PlanEnd.
    void ClosePlan();
    // Lays a segment at (entryX, bottomY) and makes it the last one.
    void LaySegment(double entryX, double bottomY, int kind, bool obstacles);
    // Way points 1 to WayPointCount from BuildCursor (at the bottom of plan entry 0).
    void BuildWayPoints();
    // The finish line's centre, from BuildCursor (at the bottom of plan entry 0).
    TPointD FinishPosition() const;
    void BuildLevel();
    void ExtendRoad();
    void ScrollWayPoints();
    // Moves the way points, the road with everything on it and the opponents with what rides on
    // them (lights, pickup badge, flame, ground points) by (dx, dy) at once.
    void ShiftWorld(double dx, double dy);
    // The first way point from w on whose road is still laid from it to the bottom of the screen
    // once ShiftWorld brings it to height atY: where the recovery and the respawn may put the
    // bike (road far below the screen has been freed for good).
    int WayPointWithRoad(int w, double atY) const;

    // The clock.
    void AddFuelTime();
    // One 10 ms step of the clock, playing "time" in the last ten seconds. True when the clock
    // already read 0:00.00: the time is up.
    bool ClockStep();
    // Time left in milliseconds.
    int ClockMs() const;
};

// The race of the running game, while the form exists.
extern TRace* Race;
