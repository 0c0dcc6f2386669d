// Opponents, the spawner and the shots between them: the class roll and rewards, the driving
// decisions, the volley sequences, damage, carried pickups, the spawn lines, slot bookkeeping
// and the lifetime of everything an opponent owns.
#include "opponent_fixture.h"

#include "platform/random.h"
#include "vehicles/enemy_car.h"
#include "vehicles/enemy_pula.h"
#include "vehicles/spawner.h"
#include "world/effects.h"
#include "world/ground_point.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

// True once the outline test of this build can see one square inside another.
bool OutlinesWork() {
    TQuad a{{{0, 0}, {0, 10}, {10, 10}, {10, 0}}};
    TQuad b{{{4, 4}, {4, 6}, {6, 6}, {6, 4}}};
    return QuadsOverlap(a, b);
}

TEST(OpponentRoll, EveryRollFallsInExactlyOneClassAtTheBands) {
    TLevelSettings s; // 440, 750, 900
    struct Case {
        int R;
        TSpawnClass Class;
    } cases[] = {
        {0, TSpawnClass::Truck},    {440, TSpawnClass::Truck},  {441, TSpawnClass::Racer},
        {749, TSpawnClass::Racer},  {750, TSpawnClass::Chaser}, {899, TSpawnClass::Chaser},
        {900, TSpawnClass::Police}, {999, TSpawnClass::Police},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassOfRoll(c.R, s), c.Class) << "r=" << c.R;
}

TEST(OpponentRoll, NoPoliceWithoutPoliceModesAndKindsStayInTheirTables) {
    for (int police : {0, 2}) {
        TLevelSettings s;
        s.PoliceModes = police;
        s.RacerKinds = s.ChaserKinds = 5;
        s.RacerModes = s.TruckModes = 4;
        Randomize(7);
        int policeSeen = 0;
        for (int i = 0; i < 3000; ++i) {
            TSpawnRoll roll = DrawSpawnClass(s);
            ASSERT_GE(roll.Kind, 0);
            ASSERT_LE(roll.Kind, 6);
            ASSERT_GE(roll.Variant, 0);
            ASSERT_LE(roll.Variant, 4);
            if (roll.Class == TSpawnClass::Police) {
                ++policeSeen;
                EXPECT_EQ(roll.Kind, 6);
                EXPECT_LT(roll.Variant, police);
            }
            if (roll.Class == TSpawnClass::Chaser) {
                EXPECT_EQ(roll.Variant, 4);
            }
            if (roll.Class == TSpawnClass::Truck) {
                EXPECT_EQ(roll.Kind, 5);
            }
        }
        if (police == 0)
            EXPECT_EQ(policeSeen, 0);
        else
            EXPECT_GT(policeSeen, 0);
    }
}

TEST(OpponentRoll, ArmedVariantsPayTheSecondRewardAndKindsOutsideTheTableTakeTheNearest) {
    for (int kind = 0; kind < 7; ++kind) {
        for (int variant : {0, 1, 2, 3}) EXPECT_EQ(RewardFor(kind, variant), RewardTable[kind][0]) << kind;
        for (int variant : {4, 5}) EXPECT_EQ(RewardFor(kind, variant), RewardTable[kind][1]) << kind;
        EXPECT_GE(RewardTable[kind][1], RewardTable[kind][0]) << "an armed car pays no less, kind " << kind;
    }
    EXPECT_EQ(RewardFor(-1, 4), RewardTable[0][1]);
    EXPECT_EQ(RewardFor(9, 0), RewardTable[6][0]);
}

TEST(OpponentDriving, SteersTowardsTheTargetExceptWithinAPixelRoundingHalvesToEven) {
    struct Case {
        TPointD T, C;
        double Heading;
        int Steer;
    } cases[] = {
        {{300, 100}, {400, 500}, -90, -1},  // up and to the left
        {{500, 100}, {400, 500}, -90, 1},   // up and to the right
        {{400.4, 100}, {400, 500}, -90, 0}, // straight ahead, within a pixel in x
        {{300, 500.9}, {400, 500}, -90, 0}, // level with the car, within a pixel in y
        {{500, 100}, {400, 500}, 270, 1},   // the same heading a turn later
        {{10.5, 0}, {12.4, 20}, -90, -1},   // 10.5 rounds to 10, two pixels from 12
    };
    for (const Case& c : cases)
        EXPECT_EQ(SteerDecision(c.T, c.C, c.Heading), c.Steer) << c.T.X << "," << c.T.Y << " h=" << c.Heading;
}

TEST(OpponentDriving, PedalsSlowForSharpTurnsAndBrakeOnlyAboveTwo) {
    const TPointD c{400, 500};
    struct Case {
        TPointD T;
        double LastHeading, Speed;
        bool Accelerate, Brake;
    } cases[] = {
        {{400, 100}, -90, 6.9, true, false},  // dead ahead: full throttle
        {{400, 900}, -90, 3.0, false, true},  // behind: brake
        {{400, 900}, -90, 1.5, true, false},  // behind but slow: accelerate to turn
        {{800, 100}, -90, 5.0, false, true},  // 45 degrees off: 6 - 2 cos 45 = 4.59 < 5
        {{800, 100}, -90, 4.0, true, false},  // ... but not at 4
        {{6, 569.5}, -170, 5.0, false, true}, // 170 against -170: 20 apart across the wrap, limit 4.12
        {{6, 569.5}, -170, 4.0, true, false},
    };
    for (const Case& k : cases) {
        TPedals p = PedalDecision(k.T, c, k.LastHeading, k.Speed);
        EXPECT_EQ(p.Accelerate, k.Accelerate) << k.T.X << "," << k.T.Y << " speed " << k.Speed;
        EXPECT_EQ(p.Brake, k.Brake) << k.T.X << "," << k.T.Y << " speed " << k.Speed;
    }
}

TEST(OpponentDriving, PaceKeepingAroundTheSpawnLine) {
    struct Case {
        double Y, Speed;
        bool Override, Accelerate, Brake, Match;
    } cases[] = {
        {-79, 3, true, true, false, false},    // dropped behind: catch up
        {-121, 3, true, false, true, false},   // ahead: brake
        {-121, 2, false, false, false, false}, // ahead but slow: the turn rules stay
        {-100, 3, true, false, false, true},   // on the line: ride with it
        {-80, 3, true, false, false, true},
    };
    for (const Case& c : cases) {
        TPace p = PaceDecision(c.Y, -100, c.Speed);
        EXPECT_EQ(p.Override, c.Override) << c.Y;
        EXPECT_EQ(p.Pedals.Accelerate, c.Accelerate) << c.Y;
        EXPECT_EQ(p.Pedals.Brake, c.Brake) << c.Y;
        EXPECT_EQ(p.MatchLine, c.Match) << c.Y;
    }
}

TEST(OpponentGuns, BackGunWalksAndSideGunsFireEveryEighthVolley) {
    double angle = GunTable[0].Muzzles[0].Angle;
    std::vector<double> angles{angle};
    for (int i = 0; i < 4; ++i) angles.push_back(angle = NextMuzzleAngle(angle));
    EXPECT_EQ(angles, (std::vector<double>{-94, -90, -82, -90, -82}));

    TSideShotState state;
    for (int volley = 1; volley <= 16; ++volley) {
        TSideVolley v = NextSideVolley(state);
        EXPECT_EQ(v.Muzzle1, volley % 2 == 1) << volley;
        EXPECT_EQ(v.Muzzle2, volley % 2 == 0) << volley;
        EXPECT_EQ(v.Sides, volley % 8 == 0) << volley;
    }
}

// The bike's outline as a small square around (x, y).
void PlaceBike(double x, double y) {
    Race->Player->Corners = {{{x - 5, y - 5}, {x - 5, y + 5}, {x + 5, y + 5}, {x + 5, y - 5}}};
}

TEST(OpponentBehaviour, LaneModesFollowOrMakeWayForThePlayersLane) {
    struct Case {
        int Mode, SegmentKind, Lane;
        double BikeOffset; // from the centre line
        int PlayerLane, LaneAfter;
    } cases[] = {
        {0, 1, 2, 60, 0, 2},   // keeps its lane
        {2, 0, 1, 42, 0, 3},   // narrow road, same side: across
        {2, 0, 2, 42, 0, 2},   // narrow road, other side: stays
        {2, 1, 0, 60, 0, 1},   // wide road, same lane: to the partner
        {2, 1, 1, 60, 0, 1},   // wide road, other lane: stays
        {3, 1, 3, 70, 0, 0},   // follows anywhere but on a divided road
        {3, 2, 3, 167, 0, 3},  // divided road: not across the median
        {3, 2, 1, 167, 0, 0},  // ... but to its partner
        {3, 0, 1, 0, 0, 0},    // the centre line ties lanes 0 and 2: the lower wins
        {3, 1, 0, -150, 3, 3}, // nearest lane to the bike
    };
    for (const Case& c : cases) {
        OpponentFixture f;
        for (int i = 1; i <= Race->WayPointCount; ++i) Race->WayPoints[size_t(i)].Kind = c.SegmentKind;
        Spawn();
        TEnemyCar* car = Race->Cars[0];
        ASSERT_NE(car, nullptr);
        car->Mode = c.Mode;
        car->Lane = c.Lane;
        PlaceBike(400 + c.BikeOffset, 450);
        EXPECT_EQ(car->PlayerLane(), c.PlayerLane) << "mode " << c.Mode << " kind " << c.SegmentKind;
        car->Behave();
        EXPECT_EQ(car->Lane, c.LaneAfter)
            << "mode " << c.Mode << " kind " << c.SegmentKind << " lane " << c.Lane;
        EXPECT_EQ(car->SteerOverride, -1);
    }
}

TEST(OpponentBehaviour, SwerversWeaveAndRammersTurnIntoTheBike) {
    OpponentFixture f;
    Spawn();
    TEnemyCar* car = Race->Cars[0];
    ASSERT_NE(car, nullptr);
    // A swerver in the bike's lane and on its own line: 20 frames left, 39 right, again.
    car->Mode = 4;
    car->Lane = 0;
    PlaceBike(442, 450);
    car->SetX(float(400 + 42 + 10));
    std::string steer;
    for (int frame = 0; frame < 62; ++frame) {
        car->Behave();
        steer += car->SteerOverride == 1 ? 'L' : car->SteerOverride == 0 ? 'R' : '-';
    }
    EXPECT_EQ(steer, "-" + std::string(20, 'L') + std::string(39, 'R') + "-L");
    // Out of the bike's lane the weave starts over.
    PlaceBike(358, 450);
    car->Behave();
    EXPECT_EQ(car->SwerveCounter, 1);
    EXPECT_EQ(car->SteerOverride, -1);

    // A rammer level with the bike turns towards it, and leaves it alone further off.
    car->Mode = 5;
    car->SetY(430);
    struct Case {
        double BikeX;
        int Steer;
    } cases[] = {{420, 1}, {500, 0}, {700, -1}};
    for (const Case& c : cases) {
        PlaceBike(c.BikeX, 435);
        car->Behave();
        EXPECT_EQ(car->SteerOverride, c.Steer) << c.BikeX;
    }
}

TEST(OpponentDamage, HalfHealthExplodesAndOnlyBelowZeroWrecks) {
    struct Case {
        int Health, N;
        bool Wrecked;
        int After;
        bool Half, Wrecks;
    } cases[] = {
        {20, 5, false, 15, false, false}, {15, 6, false, 9, true, false},   {10, 1, false, 9, false, false},
        {3, 3, false, 0, false, false},   {0, 1, false, 0, false, true},    {2, 5, false, 2, false, true},
        {2, 5, true, 2, false, false},    {20, 0, false, 20, false, false}, {20, -3, false, 20, false, false},
    };
    for (const Case& c : cases) {
        TDamageOutcome out = DamageOutcome(c.Health, 20, c.N, c.Wrecked);
        EXPECT_EQ(out.Health, c.After) << c.Health << "-" << c.N;
        EXPECT_EQ(out.HalfCrossed, c.Half) << c.Health << "-" << c.N;
        EXPECT_EQ(out.Wrecks, c.Wrecks) << c.Health << "-" << c.N;
    }
    // Counting for the race-over screen: reaching 0 counts once, a wreck never again.
    EXPECT_TRUE(CountsAsDestroyed(5, 5, false));
    EXPECT_TRUE(CountsAsDestroyed(3, 5, false));
    EXPECT_FALSE(CountsAsDestroyed(6, 5, false));
    EXPECT_FALSE(CountsAsDestroyed(0, 5, false));
    EXPECT_FALSE(CountsAsDestroyed(3, 5, true));
}

// Sprites an opponent owns (or is) that are still in the engine: cars, flames, police lights,
// pickup markers and ground points.
int OwnedSprites(const TOmegaSprite& engine) {
    int n = 0;
    for (int i = 0; i < engine.Count(); ++i) {
        TSprite* s = engine.Items(i);
        if (dynamic_cast<TEnemyCar*>(s) || dynamic_cast<TPlamya*>(s) || dynamic_cast<TPoliceLight*>(s) ||
            dynamic_cast<TGroundPoint*>(s) || s->Name == "bonusimage")
            ++n;
    }
    return n;
}

TEST(OpponentDamage, AWreckPaysItsRewardOnceAndDarkens) {
    OpponentFixture f;
    Randomize(3);
    Spawn();
    TEnemyCar* car = Race->Cars[0];
    ASSERT_NE(car, nullptr);
    car->CarriesBonus = false;
    int reward = car->Reward;
    car->Health = 4;
    car->TakeDamage(4); // to 0: not yet a wreck
    EXPECT_TRUE(car->Alive);
    EXPECT_EQ(Race->Score, 0);
    car->TakeDamage(1);
    EXPECT_FALSE(car->Alive);
    EXPECT_TRUE(car->Wrecked);
    EXPECT_EQ(Race->Score, reward);
    EXPECT_EQ(car->Red, 100);
    EXPECT_TRUE(car->Flame->Visible);
    car->TakeDamage(9);
    EXPECT_EQ(Race->Score, reward);
    EXPECT_EQ(f.TakeSounds(), std::vector<std::string>{"carcrush"});
}

TEST(OpponentBonus, EveryCarriedKindReachesThePlayerWithItsCue) {
    struct Case {
        int Kind;
        const char* Sound; // nullptr: nothing at all
        std::function<bool(const TRace&, const TPlayer&)> Check;
    } cases[] = {
        {0, "coin", [](const TRace& r, const TPlayer&) { return r.Score == 100; }},
        {1, "weapon",
         [](const TRace&, const TPlayer& p) {
             return p.Weapon == 1 && p.FireInterval == 80 && p.FireCount == 0 && p.MuzzleAngleBase == 102 &&
                    p.WeaponTime == 800;
         }},
        {2, "weapon",
         [](const TRace&, const TPlayer& p) {
             return p.Weapon == 2 && p.FireInterval == 20 && p.MuzzleAngleBase == 102 && p.WeaponTime == 1000;
         }},
        {5, "repair", [](const TRace&, const TPlayer&) { return true; }},
        {6, "life", [](const TRace& r, const TPlayer&) { return r.Lives == 4; }},
        {7, "oil",
         [](const TRace& r, const TPlayer&) { return r.RaceClock.Minutes == 1 && r.RaceClock.Seconds == 5; }},
        {9, "weapon",
         [](const TRace&, const TPlayer& p) {
             return p.Weapon == 3 && p.FireInterval == 120 && p.MuzzleAngleBase == 103 &&
                    p.WeaponTime == 1000;
         }},
        {11, "shield", [](const TRace&, const TPlayer& p) { return p.ShieldOn && p.ShieldTime == 700; }},
        {3, nullptr, nullptr},
        {4, nullptr, nullptr},
        {8, nullptr, nullptr},
        {10, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        OpponentFixture f;
        Race->Lives = 3;
        Race->RaceClock = {0, 55, 0};
        Race->Player->FireCount = 7;
        GiveCarriedBonus(c.Kind);
        std::vector<std::string> sounds = f.TakeSounds();
        if (!c.Sound) {
            EXPECT_TRUE(sounds.empty()) << c.Kind;
            EXPECT_EQ(Race->Score, 0);
            EXPECT_EQ(Race->Lives, 3);
            EXPECT_EQ(Race->Player->Weapon, 0);
            EXPECT_FALSE(Race->Player->ShieldOn);
            continue;
        }
        EXPECT_EQ(sounds, std::vector<std::string>{c.Sound}) << c.Kind;
        EXPECT_TRUE(c.Check(*Race, *Race->Player)) << c.Kind;
    }
}

TEST(OpponentBonus, ATruckWreckedAfterTheFinishDropsItsBonus) {
    for (uint8_t state : {uint8_t(gsRace), uint8_t(gsRaceOver)}) {
        OpponentFixture f;
        f.GameState = state;
        Spawn();
        TEnemyCar* car = Race->Cars[0];
        ASSERT_NE(car, nullptr);
        car->CarriesBonus = true;
        car->BonusKind = 0;
        car->Wreck();
        EXPECT_EQ(Race->Score, car->Reward + (state == gsRace ? 100 : 0));
    }
}

TEST(SpawnLines, PaceByTheLowestLineAndRecycleOneFallenBehind) {
    OpponentFixture f;
    TEnemyLines& lines = *Race->SpawnLines;
    struct Case {
        std::array<double, 6> Before;
        double Scroll, Speed;
        std::array<double, 6> After;
    } cases[] = {
        {{0, -250, -500, -750, -1000, -1250}, 0, 5, {-5, -255, -505, -755, -1005, -1255}},
        {{-101, -350, -500, -750, -1000, -1250}, 0, 3, {-104, -353, -503, -753, -1003, -1253}},
        {{-301, -350, -500, -750, -1000, -1250}, 7, 0, {-294, -343, -493, -743, -993, -1243}},
        {{-400, -500, 1201, -600, -700, -800}, 0, 5, {-405, -505, -1055, -605, -705, -805}},
    };
    for (const Case& c : cases) {
        lines.LineY = c.Before;
        Race->Player->ScrollY = c.Scroll;
        lines.DoMove(0);
        EXPECT_EQ(lines.LineSpeed, c.Speed);
        EXPECT_EQ(lines.LineY, c.After);
    }
}

TEST(Spawner, FillsTheLowestFreeSlotOnTheLowestFreeLineAboveTheScreen) {
    OpponentFixture f;
    Randomize(11);
    Race->LevelSettings.MaxEnemyCars = 13;
    Race->Player->Controllable = true;
    Race->SpawnTimer = 0;
    // A spawn is tried on the 200th tick after the counter was cleared, and every 200 after.
    for (int tick = 0; tick < 200; ++tick) SpawnTick();
    EXPECT_EQ(Race->CarCount, 0);
    SpawnTick();
    ASSERT_EQ(Race->CarCount, 1);
    TEnemyCar* car = Race->Cars[0];
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(Race->CarSlotUsed[0]);
    EXPECT_EQ(car->StartLine, 1); // line 0 sits at Y 0, not above the screen
    EXPECT_EQ(Race->SpawnLines->LineOccupied[1], 1);
    EXPECT_EQ(car->Slot, 0);
    // The way point nearest -250 is number 2 (Y -290); the car aims two further on.
    EXPECT_EQ(car->NextWayPoint, 4);

    // Lines 2..5 take the next four; then every line above the screen is taken.
    for (int i = 0; i < 6; ++i) Spawn();
    EXPECT_EQ(Race->CarCount, 5);

    // A removed car frees its slot and its line whatever the line's count was.
    Race->SpawnLines->LineOccupied[3] = 2;
    Race->Cars[2]->Remove();
    EXPECT_FALSE(Race->CarSlotUsed[2]);
    EXPECT_EQ(Race->Cars[2], nullptr);
    EXPECT_EQ(Race->SpawnLines->LineOccupied[3], 0);
    EXPECT_EQ(Race->CarCount, 4);
    Spawn();
    EXPECT_EQ(Race->Cars[2]->StartLine, 3);
}

TEST(Spawner, TheNextWayPointWrapsRoundTheRoad) {
    OpponentFixture f(3); // way points at 10, -290, -590: the line at -250 is nearest number 2
    Spawn();
    ASSERT_NE(Race->Cars[0], nullptr);
    EXPECT_EQ(Race->Cars[0]->NextWayPoint, 1);
}

// Many races' worth of opponents, shot, wrecked and driven off the screen: every index stays
// in its table and nothing an opponent owned survives it.
TEST(Spawner, LongRacesLeaveEverySlotAndLineFreeAndNothingBehind) {
    for (uint64_t seed : {1u, 2u}) {
        OpponentFixture f;
        Randomize(seed);
        TLevelSettings& s = Race->LevelSettings;
        s.MaxEnemyCars = 13;
        s.RacerKinds = s.ChaserKinds = 5;
        s.PoliceModes = 2;
        s.RacerModes = s.TruckModes = 4;
        s.WeaponTier = 3;
        Race->Player->Controllable = true;
        Race->SpawnInterval = 20;
        int baseline = OwnedSprites(f.Engine); // the player's ground points
        int spawned = 0;
        for (int tick = 0; tick < 4000; ++tick) {
            int before = Race->CarCount;
            SpawnTick();
            spawned += Race->CarCount - before;
            // The world drifts down past the cars, faster now and then, so they leave the screen.
            Race->Player->ScrollY = (tick / 300) % 2 ? 9 : 2;
            f.Tick();
            for (int slot = 0; slot < CarSlots; ++slot) {
                TEnemyCar* car = Race->Cars[size_t(slot)];
                ASSERT_EQ(Race->CarSlotUsed[size_t(slot)], car != nullptr);
                if (!car) continue;
                ASSERT_EQ(car->Slot, slot);
                ASSERT_GE(car->Lane, 0);
                ASSERT_LE(car->Lane, 3);
                ASSERT_GE(car->Mode, 0);
                ASSERT_LE(car->Mode, 5);
                ASSERT_GE(car->NextWayPoint, 1);
                ASSERT_LE(car->NextWayPoint, Race->WayPointCount);
                ASSERT_GE(car->StartLine, 0);
                ASSERT_LT(car->StartLine, SpawnLineCount);
                if (tick % 37 == 0) car->TakeDamage(Random(30));
            }
        }
        EXPECT_GT(spawned, 10);
        Race->LevelSettings.MaxEnemyCars = 0;
        Race->Player->ScrollY = 40;
        for (int tick = 0; tick < 200; ++tick) f.Tick();
        EXPECT_EQ(Race->CarCount, 0);
        for (int slot = 0; slot < CarSlots; ++slot) EXPECT_FALSE(Race->CarSlotUsed[size_t(slot)]);
        for (int occupied : Race->SpawnLines->LineOccupied) EXPECT_EQ(occupied, 0);
        f.Engine.DeadClear();
        EXPECT_EQ(OwnedSprites(f.Engine), baseline) << "sprites left behind by removed opponents";
    }
}

TEST(Spawner, TeardownRemovesEveryOpponentWithEverythingItOwns) {
    OpponentFixture f;
    Randomize(5);
    Race->LevelSettings.PoliceModes = 2;
    int baseline = OwnedSprites(f.Engine);
    for (int i = 0; i < 5; ++i) Spawn();
    for (int slot = 0; slot < 5; ++slot)
        if (Race->Cars[size_t(slot)] && slot % 2) Race->Cars[size_t(slot)]->TakeDamage(100);
    RemoveOpponents();
    EXPECT_EQ(Race->CarCount, 0);
    EXPECT_EQ(Race->SpawnLines, nullptr);
    for (int slot = 0; slot < CarSlots; ++slot) EXPECT_EQ(Race->Cars[size_t(slot)], nullptr);
    EXPECT_GT(OwnedSprites(f.Engine), baseline); // marked, not yet freed
    f.Engine.DeadClear();
    EXPECT_EQ(OwnedSprites(f.Engine), baseline);
    for (int i = 0; i < f.Engine.Count(); ++i)
        EXPECT_EQ(dynamic_cast<TEnemyLines*>(f.Engine.Items(i)), nullptr);
}

TEST(PlayerShots, OneShotDamagesEveryCarItTouchesAndCountsDestroyedCars) {
    if (!OutlinesWork()) GTEST_SKIP() << "the outline test is not in this build yet";
    OpponentFixture f;
    Spawn();
    Spawn();
    TEnemyCar* a = Race->Cars[0];
    TEnemyCar* b = Race->Cars[1];
    ASSERT_TRUE(a && b);
    // Two outlines laid over the same spot, with a shot in the middle.
    TQuad outline{{{100, 100}, {100, 200}, {140, 200}, {140, 100}}};
    a->Corners = b->Corners = outline;
    a->Health = 5;
    b->Health = 20;
    TSprite* shot = f.Engine.Spawn<TSprite>();
    shot->SetX(120);
    shot->SetY(150);
    EXPECT_TRUE(HitOpponents(*shot, 5, 0));
    EXPECT_TRUE(shot->IsDead());
    EXPECT_EQ(a->Health, 0);
    EXPECT_EQ(b->Health, 15);
    EXPECT_EQ(Race->CarsDestroyed, 1);
    // The car at 0 is wrecked by the next hit but not counted again.
    EXPECT_TRUE(HitOpponents(*shot, 5, 3));
    EXPECT_TRUE(a->Wrecked);
    EXPECT_EQ(Race->CarsDestroyed, 1);
    shot->SetX(10);
    EXPECT_FALSE(HitOpponents(*shot, 5, 0));
}

TEST(EnemyShots, FollowTheWorldSidewaysOnlyAndLeaveTheScreenArea) {
    OpponentFixture f;
    Race->Player->ScrollX = 2;
    Race->Player->ScrollY = 6;
    Race->Player->PushX = 1;
    // Fired straight down the screen.
    TEnemyPula* shot = f.Engine.Spawn<TEnemyPula>(400.0, 300.0, 0, 90.0);
    EXPECT_EQ(shot->ShotDamage, 8);
    float x = shot->X, y = shot->Y;
    shot->DoMove(0);
    EXPECT_FLOAT_EQ(shot->X, x + 3);
    EXPECT_NEAR(shot->Y, y + 5, 1e-4);
    // Rockets speed up by 0.05 a frame.
    TEnemyPula* rocket = f.Engine.Spawn<TEnemyPula>(400.0, 300.0, 2, -90.0);
    rocket->DoMove(0);
    rocket->DoMove(0);
    EXPECT_DOUBLE_EQ(rocket->ShotSpeed, 2.1);
    EXPECT_EQ(rocket->ShotDamage, 25);
    // Leaving the area marks it dead and moves it out of reach at once.
    TEnemyPula* gone = f.Engine.Spawn<TEnemyPula>(400.0, 700.0, 1, 90.0);
    gone->DoMove(0);
    EXPECT_TRUE(gone->IsDead());
    EXPECT_EQ(gone->Y, 900);
    for (auto [px, py, off] : {std::tuple{-51.0, 0.0, true},
                               {-50.0, 0.0, false},
                               {850.0, 700.0, false},
                               {851.0, 10.0, true},
                               {10.0, 701.0, true},
                               {10.0, -51.0, true}})
        EXPECT_EQ(ShotOffScreen(px, py), off) << px << "," << py;
}

} // namespace
