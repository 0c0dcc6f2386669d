// Road segments and their dressing: what each kind lays, the drivable area, and what a wall
// does to the bike.
#include "world_fixture.h"

#include "world/road.h"
#include "world/scenery.h"

#include <cmath>

namespace {

using RoadTest = WorldFixture;

TEST_F(RoadTest, EachKindLaysItsTilesWallsAndTrees) {
    struct TRow {
        int Kind;
        const char* Image;
        size_t Tiles, Walls, Trees;
    };
    const TRow rows[] = {{0, "r_str", 2, 4, 6},    {1, "r_str2", 4, 4, 4},   {2, "r_str3", 4, 8, 6},
                         {3, "r_str1-2", 3, 4, 4}, {4, "r_str2-1", 3, 4, 4}, {5, "r_str1-3", 5, 5, 4},
                         {6, "r_str3-1", 5, 5, 4}};
    for (const TRow& row : rows) {
        TOmegaSprite engine;
        auto* part = engine.Spawn<TRoadPart>(400.0, 410.0, row.Kind, false);
        size_t tiles = 0, walls = 0, trees = 0;
        for (int i = 0; i < engine.Count(); ++i) {
            TSprite* s = engine.Items(i);
            tiles += dynamic_cast<TRoadBack*>(s) != nullptr;
            walls += dynamic_cast<TRoadRock*>(s) != nullptr;
            trees += dynamic_cast<TRoadPaint*>(s) != nullptr;
            if (auto* tile = dynamic_cast<TRoadBack*>(s)) {
                EXPECT_FLOAT_EQ(tile->Y, 110);
            }
        }
        SCOPED_TRACE(row.Kind);
        EXPECT_EQ(tiles, row.Tiles);
        EXPECT_EQ(walls, row.Walls);
        EXPECT_EQ(trees, row.Trees);
        EXPECT_EQ(part->Image->Name(), row.Image);
        EXPECT_EQ(part->Height, 300);
        EXPECT_FLOAT_EQ(part->X, 400.0f - SegmentKinds[size_t(row.Kind)].Entry);
        EXPECT_FLOAT_EQ(part->Y, 110);
    }
}

TEST_F(RoadTest, DrivableAreaRunsFromEntryToExitWidenedByTheHalfWidth) {
    auto* narrowing = Engine.Spawn<TRoadPart>(400.0, 410.0, int(WideToNarrow), false);
    TQuad a = narrowing->DrivableArea();
    // X = 400 - 275: exit at 125 + 277 = 402 on top, entry at 400 on the bottom, half width 270.
    const TPointD expected[4] = {{672, 110}, {670, 410}, {130, 410}, {132, 110}};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(a[k].X, expected[k].X) << k;
        EXPECT_DOUBLE_EQ(a[k].Y, expected[k].Y) << k;
    }
}

TEST_F(RoadTest, WallsStandWhereTheirLayoutSaysAndTurnTheirOutline) {
    auto* wall = Engine.Spawn<TRoadRock>(650.0, 335.0, 1, 211.0);
    EXPECT_EQ(wall->Image->Name(), "wall2");
    EXPECT_DOUBLE_EQ(wall->X + wall->Width / 2.0, 650);
    EXPECT_DOUBLE_EQ(wall->Y + wall->Height / 2.0, 335);
    EXPECT_FLOAT_EQ(wall->Angle, 211);
    MakePlayer();
    wall->DoMove(0);
    // The turned outline keeps the wall's size and centre.
    double cx = 0, cy = 0;
    for (const TPointD& p : wall->Quad) cx += p.X / 4, cy += p.Y / 4;
    EXPECT_NEAR(cx, 650, 1e-9);
    EXPECT_NEAR(cy, 335, 1e-9);
    EXPECT_NEAR(std::hypot(wall->Quad[0].X - wall->Quad[1].X, wall->Quad[0].Y - wall->Quad[1].Y),
                wall->Height, 1e-9);
    EXPECT_NEAR(std::hypot(wall->Quad[1].X - wall->Quad[2].X, wall->Quad[1].Y - wall->Quad[2].Y), wall->Width,
                1e-9);

    auto* median = Engine.Spawn<TRoadRock>(0.0, 0.0, 3, 0.0);
    EXPECT_EQ(median->Image->Name(), "razdel");
    EXPECT_EQ(median->PatternIndex, 1);
}

struct TWallCase {
    const char* Name;
    double Speed, Course;
    double WallDx, WallDy; // wall centre relative to the player's centre
    double WallAngle;
    double ShiftX, ShiftY; // how far the world moves
    double Turn;           // added to Course and Heading
    double SpeedAfter;
};

const TWallCase WallCases[] = {
    // Straight into a wall ahead: 45 % of the speed is left.
    {"head on", 4, -90, 0, -40, 0, 0, -2, -4, 1.8},
    // Reversing into a wall behind: turned and thrown, the speed kept.
    {"reversing", -1.5, -90, 0, 40, 0, 0, 2, 4, -1.5},
    // Standing on the wall's centre: the fixed directions give a diagonal shove and no speed.
    {"standing on it", 0, -90, 0, 0, 0, 2, 2, 4, 0},
    // Brushing a wall on the right while riding up: the largest turn, away from it.
    {"right side", 3, -90, 40, 0, 0, 1, 0, -8, 2.85},
    // The same on the left, where the wall is turned half round: no turn.
    {"left side", 3, -90, -40, 0, 180, -1, 0, 0, 2.85},
    // A forward speed is never raised, even riding away from the wall.
    {"riding away", 2, -90, 0, 40, 0, 0, 2, -4, 2},
};

TEST_F(RoadTest, WallResponse) {
    for (const TWallCase& c : WallCases) {
        SCOPED_TRACE(c.Name);
        TPlayer* p = MakePlayer();
        TPointD centre = p->Centre();
        auto* wall = Engine.Spawn<TRoadRock>(centre.X + c.WallDx, centre.Y + c.WallDy, 0, c.WallAngle);
        R.WayPointCount = 1;
        R.WayPoints[1] = {100, 200, 1, 0};
        R.CrashRequest = false;
        p->Speed = c.Speed;
        p->Course = p->Heading = c.Course;
        float wallX = wall->X, wallY = wall->Y, playerX = p->X, playerY = p->Y;

        wall->WallResponse();

        EXPECT_NEAR(R.WayPoints[1].X, 100 + c.ShiftX, 1e-9);
        EXPECT_NEAR(R.WayPoints[1].Y, 200 + c.ShiftY, 1e-9);
        EXPECT_NEAR(wall->X, wallX + c.ShiftX, 1e-4);
        EXPECT_NEAR(wall->Y, wallY + c.ShiftY, 1e-4);
        EXPECT_EQ(p->X, playerX);
        EXPECT_EQ(p->Y, playerY);
        EXPECT_NEAR(p->Course, c.Course + c.Turn, 1e-9);
        EXPECT_NEAR(p->Heading, c.Course + c.Turn, 1e-9);
        EXPECT_NEAR(p->Speed, c.SpeedAfter, 1e-9);
        EXPECT_TRUE(R.CrashRequest);

        wall->Dead();
        p->Dead();
        Engine.DeadClear();
    }
}

TEST_F(RoadTest, TreesAndWallsLeaveFarBelowTheScreen) {
    MakePlayer();
    auto* tree = Engine.Spawn<TRoadPaint>(100.0, 1990.0, 0.0);
    auto* wall = Engine.Spawn<TRoadRock>(100.0, 2990.0, 0, 0.0);
    auto* tile = Engine.Spawn<TRoadBack>(0.0, 2990.0, 0);
    EXPECT_EQ(tree->Name, "flowers");
    EXPECT_EQ(tile->Image->Name(), "back1");
    R.Player->ScrollY = 10;
    for (TSprite* s : std::initializer_list<TSprite*>{tree, wall, tile}) s->DoMove(0);
    EXPECT_FLOAT_EQ(tile->Y, 3000); // not yet: only beyond 3000
    EXPECT_FALSE(tile->IsDead());
    EXPECT_GT(wall->Y + wall->Height / 2.0, 2999.0);
    tile->DoMove(0);
    EXPECT_TRUE(tile->IsDead());
    // A tree goes once its top passes 2000 (it was centred within 20 pixels of 1990).
    for (int i = 0; i < 10 && !tree->IsDead(); ++i) tree->DoMove(0);
    EXPECT_TRUE(tree->IsDead());
    EXPECT_GT(tree->Y, 2000);
}

} // namespace
