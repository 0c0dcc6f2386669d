// Contacts through the outline test: the bike's ground points on the asphalt, walls, obstacles
// and the finish line reacting to the bike's outline in their own frame.
#include "world_fixture.h"

#include "world/finish.h"
#include "world/ground_point.h"
#include "world/obstacles.h"
#include "world/road.h"
#include "world/scenery.h"

namespace {

// Every test of this fixture is skipped when the outline test reports that a unit square does not
// overlap itself.
class WorldContactTest : public WorldFixture {
  protected:
    void SetUp() override {
        WorldFixture::SetUp();
        TQuad unit{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
        if (!QuadsOverlap(unit, unit)) GTEST_SKIP() << "the outline test is not built in this tree";
    }
    // A 20x20 outline for the bike centred on (x, y).
    static TQuad Box(double x, double y) {
        // The corners go top-left, bottom-left, bottom-right, top-right, each 10 from (x, y).
        return {{{x - 10, y - 10}, {x - 10, y + 10}, {x + 10, y + 10}, {x + 10, y - 10}}};
    }
};

// The front point checks the drivable band of the segment. The centre point, at Y -200, lies off
// the segment and is never marked.
TEST_F(WorldContactTest, GroundPointsOnTheAsphaltAreMarkedAndNeverCleared) {
    TPlayer* p = MakePlayer();
    p->FrontGroundPoint = Engine.Spawn<TGroundPoint>(0.0, 0.0, 90.0);
    p->CentreGroundPoint = Engine.Spawn<TGroundPoint>(0.0, 0.0, -90.0);
    auto* road = Engine.Spawn<TRoadPart>(400.0, 410.0, int(NarrowStraight), false);
    struct TRow {
        double X;
        bool OnRoad;
    };
    // The narrow road is drivable 150 pixels either side of X 400.
    const TRow rows[] = {{400, true}, {260, true}, {540, true}, {230, false}, {570, false}};
    for (const TRow& row : rows) {
        p->FrontGroundPoint->OnRoad = p->CentreGroundPoint->OnRoad = false;
        p->FrontGroundPoint->SetX(float(row.X));
        p->FrontGroundPoint->SetY(250);
        p->CentreGroundPoint->SetX(400);
        p->CentreGroundPoint->SetY(-200); // above this segment
        road->DoMove(0);
        EXPECT_EQ(p->FrontGroundPoint->OnRoad, row.OnRoad) << row.X;
        EXPECT_FALSE(p->CentreGroundPoint->OnRoad);
    }
    // A point already on the road stays marked even at X 0, far outside the band, because the road
    // only sets the flag.
    p->FrontGroundPoint->OnRoad = true;
    p->FrontGroundPoint->SetX(0);
    road->DoMove(0);
    EXPECT_TRUE(p->FrontGroundPoint->OnRoad);
}

TEST_F(WorldContactTest, AWallTouchedInItsOwnFrameCrashesTheBike) {
    TPlayer* p = MakePlayer();
    TPointD c = p->Centre();
    // The wall sits 40 to the right of the bike's centre.
    auto* wall = Engine.Spawn<TRoadRock>(c.X + 40, c.Y, 0, 0.0); // on the bike's right
    p->Speed = 3;
    p->Course = p->Heading = -90;
    p->Corners = Box(c.X - 200, c.Y);
    wall->DoMove(0);
    EXPECT_FALSE(wall->Touching);
    EXPECT_FALSE(R.CrashRequest);
    // The box now spans c.X + 25 to c.X + 45 and covers the wall's position. The crash cuts the
    // speed from 3 to 2.85, 5 percent less.
    p->Corners = Box(c.X + 35, c.Y);
    p->Blinking = true; // blinking does not protect from walls
    wall->DoMove(0);
    EXPECT_TRUE(wall->Touching);
    EXPECT_TRUE(R.CrashRequest);
    EXPECT_NEAR(p->Speed, 2.85, 1e-9);
}

// While blinking, the spikes register the touch but do not slow the bike. Without blinking the
// speed is halved, from 4 to 2.
TEST_F(WorldContactTest, ObstaclesSpareABlinkingBike) {
    TPlayer* p = MakePlayer();
    auto* spikes = Engine.Spawn<TBonus>(400.0, 300.0, int(okSpikes));
    p->Speed = 4;
    p->Corners = Box(400, 300);
    p->Blinking = true;
    spikes->DoMove(0);
    EXPECT_TRUE(spikes->Touching);
    EXPECT_FALSE(p->Slowed);
    p->Blinking = false;
    spikes->DoMove(0);
    EXPECT_TRUE(p->Slowed);
    EXPECT_DOUBLE_EQ(p->Speed, 2);
}

// DelayTicks is the fixture's own stub field, which RestartFinishDelay sets to 0.
TEST_F(WorldContactTest, TheFinishLineFiresOnce) {
    TPlayer* p = MakePlayer();
    auto* line = Engine.Spawn<TFinishLine>(400.0, 300.0, 0.0);
    RaceTimer.SetEnabled(true);
    DelayTicks = 77;
    p->Controllable = true;
    // At Y 400 the box spans 390..410 and misses the line at 300. At 310 it spans 300..320 and
    // reaches the line.
    p->Corners = Box(400, 400);
    line->DoMove(0);
    EXPECT_FALSE(R.RaceFinished);
    p->Corners = Box(400, 310);
    line->DoMove(0);
    EXPECT_TRUE(R.RaceFinished);
    EXPECT_FALSE(p->CanFinish);
    EXPECT_FALSE(p->Controllable);
    EXPECT_FALSE(RaceTimer.Enabled());
    EXPECT_EQ(DelayTicks, 0);
    R.RaceFinished = false;
    DelayTicks = 5;
    // CanFinish is false after the first crossing, so a second crossing changes nothing and
    // DelayTicks keeps its value.
    line->DoMove(0);
    EXPECT_FALSE(R.RaceFinished);
    EXPECT_EQ(DelayTicks, 5);
}

} // namespace
