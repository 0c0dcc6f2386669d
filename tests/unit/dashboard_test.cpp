// The dashboard's figures: bar widths, the fuel gauge and lamp, the needle, the small lights and
// panels, and the three numbers. Also the finish line's marker and the countdown words.
#include "world_fixture.h"

#include "world/finish.h"

namespace {

using DashboardTest = WorldFixture;

TEST_F(DashboardTest, HealthBarShowsOnePixelMoreThanItsShareOfTheFullWidth) {
    TPlayer* p = MakePlayer();
    // Width is FullWidth plus one.
    auto* bar = Engine.Spawn<TBar>(677.0, 574.0);
    EXPECT_EQ(bar->Width, 107);
    EXPECT_EQ(bar->FullWidth, 106);
    // The rows fit the share rounded to the nearest pixel, plus one. 50 gives 53 + 1 = 54, 99
    // gives 104.94, which rounds to 105, + 1 = 106, and 0 still shows 1.
    const std::pair<int, int> rows[] = {{100, 107}, {0, 1}, {50, 54}, {1, 2}, {99, 106}};
    for (auto [health, width] : rows) {
        p->Health = health;
        bar->DoMove(0);
        EXPECT_EQ(bar->Image->PatternWidth(), width) << health;
    }
}

TEST_F(DashboardTest, FuelGaugeStaysFullUntilItWouldDropThenFollowsTheClock) {
    MakePlayer();
    // The full time is taken from the starting clock, and the gauge is measured against it.
    R.RaceClock = {1, 20, 0};
    R.FullTimeMs = R.ClockMs();
    auto* fuel = Engine.Spawn<TFuelBar>(683.0, 488.0);
    EXPECT_EQ(fuel->FullWidth, 100);
    struct TRow {
        TRaceClock Clock;
        int Width;
    };
    const TRow rows[] = {
        {{1, 20, 0}, 101}, {{1, 19, 50}, 101}, {{0, 40, 0}, 51}, {{0, 0, 40}, 2}, {{0, 0, 0}, 1}};
    for (const TRow& row : rows) {
        R.RaceClock = row.Clock;
        fuel->DoMove(0);
        EXPECT_EQ(fuel->Image->PatternWidth(), row.Width) << R.ClockMs();
    }
    // A clock above the full time (after fuel pickups) leaves the gauge as it was.
    R.RaceClock = {2, 0, 0};
    fuel->DoMove(0);
    EXPECT_EQ(fuel->Image->PatternWidth(), 1);
    R.FullTimeMs = 0;
    // Only checks that a zero full time does not crash.
    fuel->DoMove(0); // no division by zero
}

// The lamp is centred on x = 794 and starts hidden.
TEST_F(DashboardTest, FuelLampBlinksFromExactlyTenSecondsLeft) {
    MakePlayer();
    auto* lamp = Engine.Spawn<TFuelLamp>(794.0, 494.0);
    EXPECT_FALSE(lamp->Visible);
    EXPECT_DOUBLE_EQ(lamp->X + lamp->Width / 2.0, 794);
    // Just above ten seconds the lamp stays dark however many frames pass.
    R.RaceClock = {0, 10, 1};
    for (int i = 0; i < 40; ++i) {
        lamp->DoMove(0);
        ASSERT_FALSE(lamp->Visible) << i;
    }
    R.RaceClock = {0, 10, 0};
    std::vector<bool> shown;
    // The frame count starts at the first move with ten seconds or less left.
    for (int i = 0; i < 45; ++i) {
        lamp->DoMove(0);
        shown.push_back(lamp->Visible);
    }
    // Lights at the fifteenth frame, then toggles every fourteenth.
    EXPECT_FALSE(shown[13]);
    EXPECT_TRUE(shown[14]);
    EXPECT_TRUE(shown[27]);
    EXPECT_FALSE(shown[28]);
    EXPECT_TRUE(shown[42]);
    // Once the clock is back above ten seconds, the lamp goes out on the next move.
    R.RaceClock = {0, 11, 0};
    lamp->DoMove(0);
    EXPECT_FALSE(lamp->Visible);
}

TEST_F(DashboardTest, NeedleAngleFromSpeed) {
    struct TRow {
        double Speed, Scale, Reverse, Needle;
    };
    // With scale 6, speed 6 gives 197 and speed 3 half of that, 98.5. Reverse -2 reaches the same
    // 197 at -2. The angle is capped at 197 × 8.16 / 6 = 267.92, so 20 and -9 give the same value.
    // A zero scale or zero reverse gives 0.
    const TRow rows[] = {
        {0, 6, -2, 0},     {6, 6, -2, 197},       {3, 6, -2, 98.5},    {-2, 6, -2, 197},
        {-1, 6, -2, 98.5}, {8.16, 6, -2, 267.92}, {20, 6, -2, 267.92}, {-9, 6, -2, 267.92},
        {3, 0, -2, 0},     {-1, 6, 0, 0}, // no figures: at rest, not infinite
    };
    for (const TRow& row : rows)
        EXPECT_NEAR(NeedleAngle(row.Speed, row.Scale, row.Reverse), row.Needle, 1e-9) << row.Speed;

    TPlayer* p = MakePlayer();
    // The needle is placed by its pivot. It sits half its width left of x = 627 and 0.9 of its
    // width above y = 509.
    auto* needle = Engine.Spawn<TSpeedArrow>(627.0, 509.0, 6.0, -2.0);
    EXPECT_FLOAT_EQ(needle->Angle, -315);
    EXPECT_DOUBLE_EQ(needle->X, 627 - needle->Width / 2.0);
    EXPECT_NEAR(needle->Y, 509 - 0.9 * needle->Width, 1e-4);
    p->Speed = 0;
    needle->DoMove(0);
    // Once moved, the sprite's angle is NeedleAngle minus 495, so at rest it is -495.
    EXPECT_FLOAT_EQ(needle->Angle, -495);
    p->Speed = 6;
    needle->DoMove(0);
    EXPECT_FLOAT_EQ(needle->Angle, 197 - 495);
    // Later changes of the bike's top speed (spikes) do not reach the needle.
    p->MaxSpeed = 3;
    needle->DoMove(0);
    EXPECT_FLOAT_EQ(needle->Angle, 197 - 495);
}

TEST_F(DashboardTest, LightsAndPanelsFollowTheBike) {
    TPlayer* p = MakePlayer();
    p->Weapon = 2;
    // The weapon panel takes its pattern from the bike as soon as it is spawned.
    auto* weapons = Engine.Spawn<TPanelWeapones>(487.0, 511.0);
    auto* shield = Engine.Spawn<TPanelShield>(509.0, 532.0);
    auto* reverse = Engine.Spawn<TRadarArrow>(627.0, 575.0);
    EXPECT_EQ(weapons->PatternIndex, 2);
    const struct {
        double Speed;
        bool Shield;
        int Weapon;
    } rows[] = {{-0.1, true, 3}, {0, false, 0}, {2, true, 1}};
    for (const auto& row : rows) {
        p->Speed = row.Speed;
        p->ShieldOn = row.Shield;
        p->Weapon = row.Weapon;
        for (TSprite* s : std::initializer_list<TSprite*>{weapons, shield, reverse}) s->DoMove(0);
        EXPECT_EQ(reverse->Visible, row.Speed < 0);
        EXPECT_EQ(shield->Visible, row.Shield);
        EXPECT_EQ(weapons->PatternIndex, row.Weapon);
    }
}

TEST_F(DashboardTest, NumbersAndPanels) {
    R.Score = 12345;
    R.LevelNumber = 7;
    R.Lives = 3;
    // The three figures are score, level and lives, with fixed rows at y = 524, 534 and 543.
    TDashboardFigure figures[3];
    DashboardFigures(R, figures);
    EXPECT_EQ(figures[0].Text, "12345");
    EXPECT_EQ(figures[0].Y, 524);
    EXPECT_EQ(figures[1].Text, "7");
    EXPECT_EQ(figures[1].Y, 534);
    EXPECT_EQ(figures[2].Text, "3");
    EXPECT_EQ(figures[2].Y, 543);
    // Consistent with halving the width in integers: 705 - 13 / 2 = 699 and 705 - 20 / 2 = 695.
    EXPECT_EQ(CentredLeft(705, 13), 699);
    EXPECT_EQ(CentredLeft(705, 20), 695);

    auto* housing = Engine.Spawn<TPanel>(451.0, 471.0, 0);
    auto* under = Engine.Spawn<TPanel>(560.0, 471.0, 1);
    EXPECT_EQ(housing->Name, "speeder");
    EXPECT_EQ(under->Name, "speeder_under");
}

TEST_F(DashboardTest, FinishMarkerStandsLeftOfAndAboveTheLine) {
    TPlayer* p = MakePlayer();
    auto* line = Engine.Spawn<TFinishLine>(400.0, -1000.0, 0.0);
    ASSERT_NE(line->Marker, nullptr);
    EXPECT_EQ(line->Marker->Name, "inplace");
    // After one move with ScrollY 10, the line's centre stands at y = -990.
    p->ScrollY = 10;
    line->DoMove(0);
    TPointD lc{line->X + line->Width / 2.0, line->Y + line->Height / 2.0};
    TPointD mc{line->Marker->X + line->Marker->Width / 2.0, line->Marker->Y + line->Marker->Height / 2.0};
    EXPECT_DOUBLE_EQ(lc.Y, -990);
    // The marker's centre is 105 to the left of the line's centre and 130 above it.
    EXPECT_DOUBLE_EQ(mc.X, lc.X - 105);
    EXPECT_DOUBLE_EQ(mc.Y, lc.Y - 130);
    // With angle 0 the trigger is the line's own rectangle.
    EXPECT_NEAR(line->Quad[0].X, line->X, 1e-4);
    EXPECT_NEAR(line->Quad[0].Y, line->Y + line->Height, 1e-4);
    EXPECT_NEAR(line->Quad[2].X, line->X + line->Width, 1e-4);
    EXPECT_NEAR(line->Quad[2].Y, line->Y, 1e-4);
}

TEST_F(DashboardTest, CountdownWordGrowsHoldsShrinksAndGoes) {
    // The word is centred on (420, 300), starts at alpha 100 and shows pattern 2.
    auto* word = Engine.Spawn<TWords>(2);
    EXPECT_EQ(word->PatternIndex, 2);
    EXPECT_DOUBLE_EQ(word->X + word->Width / 2.0, 420);
    EXPECT_DOUBLE_EQ(word->Y + word->Height / 2.0, 300);
    EXPECT_EQ(word->Alpha, 100);
    // 48 frames to grow to scale 0.98 and alpha 244, 11 held, and 39 shrinking. It is removed on
    // move 99.
    for (int i = 0; i < 48; ++i) word->DoMove(0);
    EXPECT_NEAR(word->ScaleX, 0.98, 1e-4);
    EXPECT_EQ(word->Alpha, 244);
    for (int i = 0; i < 11; ++i) word->DoMove(0);
    EXPECT_NEAR(word->ScaleX, 0.98, 1e-4);
    for (int i = 0; i < 39; ++i) word->DoMove(0);
    EXPECT_NEAR(word->ScaleY, 0.2, 0.02);
    EXPECT_LE(word->Alpha, 10);
    EXPECT_FALSE(word->IsDead());
    word->DoMove(0);
    EXPECT_TRUE(word->IsDead());
}

} // namespace
