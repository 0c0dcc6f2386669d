// Level settings level by level, the road plan and its closing, the level build's way points,
// finish line and first segments, laying the road ahead, and moving the world.
#include "vehicles/spawner.h"
#include "world_fixture.h"

#include "world/finish.h"
#include "world/obstacles.h"
#include "world/road.h"
#include "world/scenery.h"

#include <cmath>
#include <cstdio>

namespace {

// Each row holds the settings expected at one level. Time is written "minutes:seconds", in the
// same form Clock produces.
struct TLevelRow {
    int Level;
    const char* Time;
    int PlanLength, RunMin, RunMax, MaxEnemyCars;
    int RacerKinds, ChaserKinds, PoliceModes, RacerModes, TruckModes;
    int RacerBand, TruckBand, ChaserBand, Theme, WeaponTier, ItemChance, Variety, Chance;
};

// clang-format off
const TLevelRow LevelRows[] = {
    { 1, "1:20",  50, 5, 10,  3, 2, 1, 0, 3, 2, 750, 440, 900, 0, 0, 500, 3, 100},
    { 2, "1:36",  70, 4, 10,  5, 3, 2, 0, 3, 3, 710, 440, 900, 0, 1, 450, 4, 130},
    { 3, "1:46",  90, 3, 10,  7, 3, 2, 1, 3, 3, 670, 440, 900, 0, 2, 400, 5, 160},
    { 4, "1:56", 110, 2,  9,  9, 4, 3, 1, 4, 3, 630, 420, 900, 1, 3, 350, 6, 190},
    { 5, "2:00", 130, 1,  8, 11, 5, 4, 1, 4, 3, 590, 400, 900, 1, 3, 300, 7, 220},
    { 6, "2:10", 150, 1,  7, 13, 5, 5, 1, 4, 4, 550, 380, 900, 1, 3, 300, 8, 250},
    { 7, "2:20", 170, 1,  6, 13, 5, 5, 2, 4, 4, 510, 360, 870, 2, 3, 300, 8, 280},
    { 8, "2:30", 190, 1,  5, 13, 5, 5, 2, 4, 4, 470, 340, 840, 2, 3, 300, 8, 310},
    { 9, "2:40", 210, 1,  4, 13, 5, 5, 2, 4, 4, 430, 340, 810, 2, 3, 300, 8, 340},
    {10, "2:50", 230, 1,  3, 13, 5, 5, 2, 4, 4, 390, 340, 780, 0, 3, 300, 8, 370},
    {11, "2:60", 250, 1,  3, 13, 5, 5, 2, 4, 4, 390, 340, 750, 0, 3, 300, 8, 400},
    {12, "3:00", 250, 1,  3, 13, 5, 5, 2, 4, 4, 390, 340, 750, 0, 3, 300, 8, 430},
    {13, "3:10", 250, 1,  3, 13, 5, 5, 2, 4, 4, 390, 340, 750, 1, 3, 300, 8, 460},
    {14, "3:20", 250, 1,  3, 13, 5, 5, 2, 4, 4, 390, 340, 750, 1, 3, 300, 8, 490},
    {15, "3:30", 250, 1,  3, 13, 5, 5, 2, 4, 4, 390, 340, 750, 1, 3, 300, 8, 520},
    {16, "3:40", 250, 1,  3, 13, 5, 5, 2, 4, 4, 390, 340, 750, 2, 3, 300, 8, 550},
    {17, "3:50", 250, 1,  3, 13, 5, 5, 2, 4, 4, 390, 340, 750, 2, 3, 300, 8, 580},
    {18, "3:60", 250, 1,  3, 13, 5, 5, 2, 4, 4, 390, 340, 750, 2, 3, 300, 8, 610},
    {19, "4:00", 250, 1,  3, 13, 5, 5, 2, 4, 4, 390, 340, 750, 0, 3, 300, 8, 640},
    {20, "4:10", 250, 1,  3, 13, 5, 5, 2, 4, 4, 390, 340, 750, 0, 3, 300, 8, 670},
    {21, "4:20", 250, 1,  3, 13, 5, 5, 2, 4, 4, 390, 340, 750, 0, 3, 300, 8, 700},
};
// clang-format on

std::string Clock(const TRaceClock& c) {
    char text[16];
    // Seconds are printed as stored and are never carried into minutes. Level 11's row therefore
    // expects "2:60", meaning Minutes 2 and Seconds 60.
    std::snprintf(text, sizeof text, "%d:%02d", c.Minutes, c.Seconds);
    return text;
}

using LevelTest = WorldFixture;

TEST_F(LevelTest, SettingsOfLevelsOneToTwentyOne) {
    // Level 99 and a plan length of 1 are set first, so the test shows that ResetLevelSettings
    // brings back level one whatever state it starts from.
    R.LevelNumber = 99;
    R.LevelSettings.PlanLength = 1;
    R.ResetLevelSettings();
    for (const TLevelRow& row : LevelRows) {
        // Each later row is reached by exactly one AdvanceLevel, so each step must turn the
        // previous level's settings into the next row's.
        if (row.Level > 1) R.AdvanceLevel();
        const TLevelSettings& s = R.LevelSettings;
        SCOPED_TRACE("level " + std::to_string(row.Level));
        EXPECT_EQ(R.LevelNumber, row.Level);
        EXPECT_EQ(Clock(s.TimeLimit), row.Time);
        EXPECT_EQ(s.TimeLimit.Hundredths, 0);
        EXPECT_EQ(s.PlanLength, row.PlanLength);
        EXPECT_EQ(s.RunMin, row.RunMin);
        EXPECT_EQ(s.RunMax, row.RunMax);
        EXPECT_EQ(s.MaxEnemyCars, row.MaxEnemyCars);
        EXPECT_EQ(s.RacerKinds, row.RacerKinds);
        EXPECT_EQ(s.ChaserKinds, row.ChaserKinds);
        EXPECT_EQ(s.PoliceModes, row.PoliceModes);
        EXPECT_EQ(s.RacerModes, row.RacerModes);
        EXPECT_EQ(s.TruckModes, row.TruckModes);
        EXPECT_EQ(s.RacerBand, row.RacerBand);
        EXPECT_EQ(s.TruckBand, row.TruckBand);
        EXPECT_EQ(s.ChaserBand, row.ChaserBand);
        EXPECT_EQ(s.SceneryTheme, row.Theme);
        EXPECT_EQ(s.WeaponTier, row.WeaponTier);
        EXPECT_EQ(s.ItemChance, row.ItemChance);
        EXPECT_EQ(s.ObstacleVariety, row.Variety);
        EXPECT_EQ(s.ObstacleChance, row.Chance);
    }
    // The caps hold further on.
    for (int i = 0; i < 30; ++i) R.AdvanceLevel();
    // After thirty more levels, the plan length stays at 250 and the obstacle chance stays at 700,
    // which is level 21's value. The run bounds stay at level 10's values.
    EXPECT_EQ(R.LevelSettings.PlanLength, 250);
    EXPECT_EQ(R.LevelSettings.ObstacleChance, 700);
    EXPECT_EQ(R.LevelSettings.RunMin, 1);
    EXPECT_EQ(R.LevelSettings.RunMax, 3);
}

// The kind a run opened by `opening` is filled with, and the kind that must close it.
int RunFill(int opening) {
    // A run opened by NarrowToWide is filled with WideStraight, and one opened by NarrowToDivided
    // with DividedStraight. Any other opening is filled with NarrowStraight.
    return opening == NarrowToWide      ? WideStraight
           : opening == NarrowToDivided ? DividedStraight
                                        : NarrowStraight;
}

// For levels 1 to 12 and forty seeds each, the test walks the plan run by run and checks each
// run's length and each transition.
TEST_F(LevelTest, PlansAlternateRunsOfTheirLengthsAndCloseBackToNarrow) {
    for (int level = 1; level <= 12; ++level) {
        if (level > 1) R.AdvanceLevel();
        const TLevelSettings& s = R.LevelSettings;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            Randomize(seed);
            // Nine lies outside the kinds 0 to 6 used here, so any entry that PlanRoad and
            // ClosePlan fail to write will fail the checks below.
            R.RoadPlan.fill(9);
            R.PlanRoad();
            R.ClosePlan();
            // PlanEnd is PlanLength plus 21. Entries 0 to PlanLength are planned, entry PlanLength
            // + 1 closes the plan, and zeros follow up to PlanEnd. At level one this gives 50 + 21
            // = 71.
            ASSERT_EQ(R.PlanEnd, s.PlanLength + 21);
            ASSERT_TRUE(R.RoadPlan[0] == NarrowToWide || R.RoadPlan[0] == NarrowToDivided);
            // The length count includes the run's opening transition, so a fresh run starts at 1.
            int opening = R.RoadPlan[0], lastWide = opening, length = 1;
            for (int j = 1; j <= s.PlanLength; ++j) {
                int k = R.RoadPlan[size_t(j)];
                // A fill entry extends the current run only until the run holds RunMax + 1
                // entries. Any further fill is treated as a new run and then fails the transition
                // check.
                if (k == RunFill(opening) && length < s.RunMax + 1) {
                    ++length;
                    continue;
                }
                // A new run: the old one had its full length, and the road widens and narrows in turn.
                ASSERT_GE(length, s.RunMin + 2) << "at " << j;
                ASSERT_LE(length, s.RunMax + 1) << "at " << j;
                // A narrow run must end in a widening, and that widening is remembered. A wide or
                // divided run must end in the narrowing that matches the remembered widening.
                if (RunFill(opening) == NarrowStraight) {
                    ASSERT_TRUE(k == NarrowToWide || k == NarrowToDivided) << "at " << j;
                    lastWide = k;
                } else {
                    ASSERT_EQ(k, lastWide == NarrowToWide ? WideToNarrow : DividedToNarrow) << "at " << j;
                }
                opening = k;
                length = 1;
            }
            if (level >= 10) {
                // From level 10 on, RunMax is 3, so no run may exceed 4 entries.
                EXPECT_LE(s.RunMax + 1, 4);
            }
            // The last planned entry is used only in the failure message.
            int last = R.RoadPlan[size_t(s.PlanLength)];
            int closing = R.RoadPlan[size_t(s.PlanLength + 1)];
            // The closing entry depends on the run still open at PlanLength: WideToNarrow for a
            // wide run, DividedToNarrow for a divided run, and NarrowStraight for a narrow run.
            EXPECT_EQ(closing, RunFill(opening) == WideStraight      ? WideToNarrow
                               : RunFill(opening) == DividedStraight ? DividedToNarrow
                                                                     : NarrowStraight)
                << "last entry " << last;
            // Every entry after the closing one, up to and including PlanEnd, must be 0.
            for (int j = s.PlanLength + 2; j <= R.PlanEnd; ++j) ASSERT_EQ(R.RoadPlan[size_t(j)], 0) << j;
        }
    }
}

TEST_F(LevelTest, ClosingEntryByTheLastPlannedKind) {
    // ClosePlan reads the entry at PlanLength, which is 50 at level one, and writes the closing
    // kind at 51. The table gives the closing kind for each last kind from 0 to 6. For example, a
    // last kind of 2 closes with 6, and kinds 0, 4 and 6 close with 0.
    const int closing[7] = {0, 4, 6, 4, 0, 6, 0};
    for (int last = 0; last < 7; ++last) {
        R.RoadPlan[50] = uint8_t(last);
        R.ClosePlan();
        EXPECT_EQ(R.RoadPlan[51], closing[last]) << "last kind " << last;
        EXPECT_EQ(R.PlanEnd, 71);
    }
}

TEST_F(LevelTest, LongestPlanFitsItsTables) {
    // Fifteen advances reach level 16, where the plan length of 250 is the cap. That gives PlanEnd
    // 271 and 279 way points, so WayPoints must have room for index 279.
    for (int i = 0; i < 15; ++i) R.AdvanceLevel();
    R.PlanRoad();
    R.ClosePlan();
    EXPECT_EQ(R.PlanEnd, 271);
    // BuildLevel is not called here, so the build cursor is set by hand to level one's start
    // point.
    R.BuildCursor = {400, -790};
    R.BuildWayPoints();
    // The way-point count is PlanEnd plus 8, here 271 + 8. Level one likewise gets 71 + 8 = 79.
    EXPECT_EQ(R.WayPointCount, 279);
    EXPECT_EQ(R.WayPoints[279].Index, 279);
}

TEST_F(LevelTest, LevelOneWayPointsFinishLineAndFirstSegments) {
    // Even with the highest chance, the first six segments get no obstacles. This is checked by
    // the empty TBonus list below.
    R.LevelSettings.ObstacleChance = 1000; // every segment allowed to would carry something
    R.BuildLevel();
    ASSERT_NE(R.Player, nullptr);
    EXPECT_NE(R.Player->HealthBar, nullptr);
    EXPECT_NE(R.Player->FuelBar, nullptr);
    EXPECT_EQ(R.PlanEnd, 71);
    EXPECT_EQ(R.WayPointCount, 79);
    // 80000 ms is level one's limit of 1:20.
    EXPECT_EQ(R.FullTimeMs, 80000);
    EXPECT_EQ(R.RaceClock.Minutes, 1);
    EXPECT_EQ(R.RaceClock.Seconds, 20);
    // Building the level lays plan entries 0 to 5 at once, giving six segments.
    EXPECT_EQ(R.SegmentsBuilt, 6);
    EXPECT_EQ(R.SpawnInterval, 200);
    EXPECT_FALSE(R.RaceFinished);

    // Way points in the middle of each planned segment, then straight on beyond the road.
    double x = 400, y = -940;
    // The way points start at X 400 and Y -940 and climb 300 per segment, since Y decreases
    // upward.
    for (int r = 1; r <= 71; ++r) {
        int k = R.RoadPlan[size_t(r - 1)];
        // The shift is the horizontal move from a kind's entry to its exit, and each way point
        // sits halfway along it. For a shift of 100 at X 400, the point lies at 450 and the next
        // segment starts at 500.
        double shift = SegmentKinds[size_t(k)].Exit - SegmentKinds[size_t(k)].Entry;
        const TWayPoint& w = R.WayPoints[size_t(r)];
        ASSERT_DOUBLE_EQ(w.X, x + shift / 2) << r;
        ASSERT_DOUBLE_EQ(w.Y, y) << r;
        ASSERT_EQ(w.Index, r);
        ASSERT_EQ(w.Kind, k);
        x += shift;
        y -= 300;
    }
    EXPECT_DOUBLE_EQ(R.WayPoints[1].Y, -940);
    // The eight way points 72 to 79 beyond the plan continue straight up at the final X, with kind
    // 0.
    for (int r = 72; r <= 79; ++r) {
        EXPECT_DOUBLE_EQ(R.WayPoints[size_t(r)].X, x);
        EXPECT_DOUBLE_EQ(R.WayPoints[size_t(r)].Y, -940 - 300.0 * (r - 1));
        EXPECT_EQ(R.WayPoints[size_t(r)].Kind, 0);
    }

    auto lines = All<TFinishLine>();
    ASSERT_EQ(lines.size(), 1u);
    // The line's centre at Y -19990 lies 4350 (150 + 14 × 300) below way point 79 at -24340. The
    // full-level test checks that this offset survives scrolling.
    EXPECT_DOUBLE_EQ(lines[0]->Y + lines[0]->Height / 2.0, -19990);
    EXPECT_DOUBLE_EQ(lines[0]->X + lines[0]->Width / 2.0, x);
    // The finish line starts hidden, but its marker sprite must already exist.
    EXPECT_FALSE(lines[0]->Visible);
    EXPECT_NE(lines[0]->Marker, nullptr);

    // Fourteen start straights and plan entries 0 to 5, none with obstacles.
    auto parts = All<TRoadPart>();
    // Twenty road parts are expected: fourteen start straights plus plan entries 0 to 5.
    ASSERT_EQ(parts.size(), 20u);
    EXPECT_TRUE(All<TBonus>().empty());
    ASSERT_NE(R.LastSegment, nullptr);
    EXPECT_EQ(R.LastSegment->Kind, R.RoadPlan[5]);
    // Segments are stacked 300 apart above Y -790, so entry 5's segment lies at -790 - 1800 =
    // -2590.
    EXPECT_FLOAT_EQ(R.LastSegment->Y, -790 - 6 * 300);
    int straightsAt400 = 0;
    for (TRoadPart* p : parts)
        if (p->Kind == 0 && p->X + p->EntryX == 400 && p->Y >= -790) ++straightsAt400;
    EXPECT_GE(straightsAt400, 14);
}

TEST_F(LevelTest, TheRoadAheadIsLaidOnePerFrameWithObstaclesUpToTwelveFromTheEnd) {
    R.LevelSettings.ObstacleChance = 1000;
    R.LevelSettings.ObstacleVariety = 1; // one puddle per segment that may carry obstacles
    R.BuildLevel();
    TRoadPart* last = R.LastSegment;
    // The last segment's top is at -2590, far above the screen, so nothing new may be laid yet.
    R.ExtendRoad(); // still far above the screen
    EXPECT_EQ(R.LastSegment, last);

    // After shifting by 2300, the top is at -290. ExtendRoad then lays nothing in the main menu
    // but does lay in the crash state.
    R.ShiftWorld(0, 2300); // its top comes to Y -290
    GameState = gsMainMenu;
    R.ExtendRoad();
    EXPECT_EQ(R.LastSegment, last);
    GameState = gsCrash;
    R.ExtendRoad();
    ASSERT_NE(R.LastSegment, last);
    EXPECT_EQ(R.SegmentsBuilt, 7);
    EXPECT_EQ(R.LastSegment->Kind, R.RoadPlan[6]);
    // The new segment sits directly on top of the previous one, with its entry aligned to the
    // previous exit.
    EXPECT_FLOAT_EQ(R.LastSegment->Y + R.LastSegment->Height, last->Y);
    EXPECT_FLOAT_EQ(R.LastSegment->X + R.LastSegment->EntryX, last->X + last->ExitX);

    GameState = gsRace;
    // Each 300-pixel shift brings the newest segment down by one segment height, which allows
    // exactly one new segment per frame. The second ExtendRoad call must therefore add nothing.
    while (R.SegmentsBuilt <= R.PlanEnd) {
        R.ShiftWorld(0, 300);
        int before = R.SegmentsBuilt;
        R.ExtendRoad();
        R.ExtendRoad(); // nothing more until the new one comes down
        ASSERT_EQ(R.SegmentsBuilt, before + 1);
    }
    // At 72, one more than PlanEnd, entries 0 to 71 are all laid.
    EXPECT_EQ(R.SegmentsBuilt, 72);
    R.ShiftWorld(0, 300);
    TRoadPart* end = R.LastSegment;
    // Past the last entry, ExtendRoad lays nothing more. The puddles counted next are one each on
    // entries 6 to PlanEnd - 12, that is 6 to 59, giving 54.
    R.ExtendRoad();
    EXPECT_EQ(R.LastSegment, end);
    // Entries 6 to PlanEnd - 12 carried one puddle each.
    EXPECT_EQ(All<TBonus>().size(), size_t(71 - 11 - 6));
}

TEST_F(LevelTest, ShiftWorldMovesTheRoadAndWhatStandsOnItButNotThePlayerOrTheDashboard) {
    R.BuildLevel();
    // Every sprite's position is recorded before the shift, to compare afterwards.
    std::vector<std::pair<TSprite*, TPointD>> before;
    for (int i = 0; i < Engine.Count(); ++i)
        before.push_back({Engine.Items(i), {Engine.Items(i)->X, Engine.Items(i)->Y}});
    TWayPoint w5 = R.WayPoints[5];
    // ShiftWorld must move the way points as well as the world sprites by the same offset.
    R.ShiftWorld(5, -7);
    EXPECT_DOUBLE_EQ(R.WayPoints[5].X, w5.X + 5);
    EXPECT_DOUBLE_EQ(R.WayPoints[5].Y, w5.Y - 7);
    int moved = 0, kept = 0;
    for (auto& [sprite, p] : before) {
        // World sprites are the road and what lies on it: the road pieces, obstacles, the finish
        // line and enemy lines. Every other sprite must stay where it was.
        bool world = dynamic_cast<TRoadPart*>(sprite) || dynamic_cast<TRoadBack*>(sprite) ||
                     dynamic_cast<TRoadRock*>(sprite) || dynamic_cast<TRoadPaint*>(sprite) ||
                     dynamic_cast<TBonus*>(sprite) || dynamic_cast<TFinishLine*>(sprite) ||
                     dynamic_cast<TEnemyLines*>(sprite);
        if (world) {
            ++moved;
            EXPECT_NEAR(sprite->X, p.X + 5, 0.01) << sprite->Name;
            EXPECT_NEAR(sprite->Y, p.Y - 7, 0.01) << sprite->Name;
        } else {
            ++kept;
            EXPECT_EQ(sprite->X, p.X) << sprite->Name;
            EXPECT_EQ(sprite->Y, p.Y) << sprite->Name;
        }
    }
    // Over a hundred world sprites must have moved, and at least ten screen-fixed sprites must
    // have kept their places.
    EXPECT_GT(moved, 100);
    EXPECT_GE(kept, 10); // the player, its bars, the dashboard, the finish marker
}

TEST_F(LevelTest, WayPointsScrollWithThePlayer) {
    R.BuildLevel();
    TWayPoint w = R.WayPoints[79];
    R.Player->ScrollX = 1.5;
    R.Player->ScrollY = 4;
    R.Player->PushX = -0.5;
    R.Player->PushY = 2;
    // ScrollWayPoints moves each point by the player's scroll plus its push: X by 1.5 - 0.5 = 1,
    // and Y by 4 + 2 = 6.
    R.ScrollWayPoints();
    EXPECT_DOUBLE_EQ(R.WayPoints[79].X, w.X + 1);
    EXPECT_DOUBLE_EQ(R.WayPoints[79].Y, w.Y + 6);
}

} // namespace

namespace {

TEST_F(LevelTest, AWholeLevelScrollsPastLayingItsRoadAndClearingWhatIsBehind) {
    // Eleven advances reach level 12, which has a 250-entry plan, so the ride lays a long road.
    for (int i = 1; i < 12; ++i) R.AdvanceLevel();
    R.BuildLevel();
    TPlayer* p = R.Player;
    // The player's corners are placed far away so that it collides with nothing during the ride.
    p->Corners = {{{-5000, -5000}, {-5000, -4990}, {-4990, -4990}, {-4990, -5000}}}; // touching nothing
    size_t most = 0;
    int frames = 0;
    TFinishLine* line = All<TFinishLine>().at(0);
    std::vector<TSprite*> movers;
    movers.reserve(1000);
    // Ride until the finish line is far below the screen, as the race tick does it, with the
    // bike's own step played here: a steady displacement, and laying the road.
    while (line->Y < 3000 && frames < 20000) {
        // Sprites that died during the previous frame are cleared first, so Count and the peak
        // below reflect only live sprites.
        Engine.DeadClear();
        // The player's own displacement is set by hand each frame: a steady scroll of 12 down,
        // with the X scroll and push cancelling out.
        p->ScrollY = 12;
        p->ScrollX = 0.25;
        p->PushX = -0.25;
        movers.clear();
        // Every sprite except the player is moved. The list is gathered before any DoMove is
        // called.
        for (int i = 0; i < Engine.Count(); ++i)
            if (Engine.Items(i) != p) movers.push_back(Engine.Items(i));
        for (TSprite* s : movers) s->DoMove(0);
        R.ExtendRoad();
        R.ScrollWayPoints();
        // Every 500 frames, an extra world shift mixes jumps into the steady scrolling.
        if (frames % 500 == 0) R.ShiftWorld(3, -2);
        most = std::max(most, size_t(Engine.Count()));
        ++frames;
    }
    // The frame cap keeps the test finite if the finish line never passes Y 3000.
    EXPECT_LT(frames, 20000);
    // One more than PlanEnd means every plan entry was laid.
    EXPECT_EQ(R.SegmentsBuilt, R.PlanEnd + 1);
    // Only what stands within a few screens of the bike exists at any time.
    EXPECT_LT(most, 700u);
    // Fewer than twenty road parts remain by the end.
    EXPECT_LT(All<TRoadPart>().size(), 20u);
    // The last way point kept its place relative to the finish line.
    EXPECT_NEAR(R.WayPoints[size_t(R.WayPointCount)].Y - (line->Y + line->Height / 2.0), -150 - 300.0 * 14,
                0.5);
}

TEST(WayPoints, ReachedAlongTheRoadInEveryLaneOrOnceLeftBehind) {
    struct TCase {
        const char* What;
        int Kind;
        double Dx, Dy; // the bike's centre from the way point (ahead is -Dy)
        bool Reached;
    };
    // A point counts as reached when the bike is less than 200 behind it (199 counts, 200 does
    // not), within 200 to its side, in any lane of a wide or divided road, or more than 200 past
    // it. Being beside the road at 500 and 199 ahead is not enough.
    const TCase cases[] = {
        {"on the centre line, 199 below", NarrowStraight, 0, 199, true},
        {"on the centre line, 200 below", NarrowStraight, 0, 200, false},
        {"narrow road, beyond the edge but within 200", NarrowStraight, 199, 0, true},
        {"narrow road, beyond the edge and 200 off", NarrowStraight, 201, 0, false},
        {"wide road, outer lane as a respawn puts the bike", WideStraight, 170 + 30, 0, true},
        {"divided road, outer left lane", DividedStraight, -250 + 30, -150, true},
        {"divided road, on the edge", DividedStraight, 360, 0, false},
        {"far off the road, beside it", NarrowStraight, 500, -199, false},
        {"far off the road, past it", NarrowStraight, 500, -201, true},
    };
    for (const TCase& c : cases) {
        // Every case uses a way point at (400, 100) with index 1, changing only its kind.
        const TWayPoint wp{400, 100, 1, c.Kind};
        EXPECT_EQ(WayPointReached(wp, {400 + c.Dx, 100 + c.Dy}), c.Reached) << c.What;
    }
}

TEST_F(LevelTest, RecoveryAndRespawnTargetsKeepToRoadNotYetFreed) {
    R.BuildLevel();
    const double bikeY = 416; // the bike's top edge on the screen
    // With no road freed yet, way point 1 itself has road below the bike.
    EXPECT_EQ(R.WayPointWithRoad(1, bikeY), 1);
    // The world far down: way point 1 at Y 3300, 2 at 3000, 3 at 2700. Segments whose top passed
    // Y 3000 are gone, as their own moves would free them; the lowest left ends at Y 3150.
    R.ShiftWorld(0, 4240);
    // Road parts whose top lies below RoadRemoveY are killed by hand, just as their own moves
    // would free them.
    for (int i = 0; i < Engine.Count(); ++i)
        if (auto* part = dynamic_cast<TRoadPart*>(Engine.Items(i)); part && part->Y > RoadRemoveY)
            part->Dead();
    // Way point 2 would show 184 pixels of road below it down to 3184: only 3 is clear.
    EXPECT_EQ(R.WayPointWithRoad(1, bikeY), 3);
    // The search only moves forward. Starting from 2 still gives 3, and starting from 4 gives 4
    // itself.
    EXPECT_EQ(R.WayPointWithRoad(2, bikeY), 3);
    EXPECT_EQ(R.WayPointWithRoad(4, bikeY), 4);
}

} // namespace
