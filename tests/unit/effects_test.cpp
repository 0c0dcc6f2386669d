// The player's shots and the visual effects: flight, fading, trails, leaving the screen, and
// each effect's life in frames.
#include "platform/random.h"
#include "race_fixture.h"
#include "vehicles/player.h"
#include "vehicles/projectiles.h"
#include "world/effects.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class EffectsTest : public ::testing::Test {
  protected:
    TRaceFixture F;
    void SetUp() override { Randomize(3); }
    int CountNamed(const std::string& name) const {
        int n = 0;
        for (int i = 0; i < F.Engine.Count(); ++i)
            if (F.Engine.Items(i)->Name == name) ++n;
        return n;
    }
};

// The loop stops at 40 moves so that a pellet which never dies fails the size check instead of
// hanging. Index 18 is the nineteenth move and still fully opaque. Indices 19 to 26 are moves 20
// to 27, each 30 lower than the last, from 225 down to 15. The end()-1 drops the twenty-eighth
// entry, the move in which the pellet dies.
TEST_F(EffectsTest, PelletFadesFromItsTwentiethFrameAndGoesOnItsTwentyEighth) {
    auto* pellet = F.Engine.Spawn<TPlayerPula>(400.0, 300.0, 1, -90.0);
    std::vector<int> alphas;
    while (!pellet->IsDead() && alphas.size() < 40) {
        pellet->DoMove(0);
        alphas.push_back(pellet->Alpha);
    }
    ASSERT_EQ(alphas.size(), 28u);
    EXPECT_EQ(alphas[18], 255);
    const std::vector<int> fade(alphas.begin() + 19, alphas.end() - 1);
    EXPECT_EQ(fade, (std::vector<int>{225, 195, 165, 135, 105, 75, 45, 15}));
    // After it dies, the pellet sits at Y 900, off the playfield.
    EXPECT_FLOAT_EQ(pellet->Y, 900) << "parked out of reach until freed";
}

// The -40 and -30 cases are ten pixels apart, and only the first leaves on its first move, so the
// exit line for upward shots lies between them.
TEST_F(EffectsTest, ShotsFlyInScreenCoordinatesAndLeaveTheArea) {
    struct TCase {
        double X, Y, Direction;
        int Type;
        bool Leaves;
    };
    // Centre positions; the shots move 5..9 pixels a frame.
    const TCase cases[] = {
        {400, -40, -90, 0, true}, {400, -30, -90, 0, false}, {400, 700, 90, 2, true},
        {-45, 300, 180, 2, true}, {845, 300, 0, 1, true},    {400, 300, 0, 3, false},
    };
    auto* bike = F.Engine.Spawn<TPlayer>(396.0, 460.0, "bike", -90.0);
    F.Object->Player = bike;
    bike->ScrollX = 10; // the world's scroll does not carry the player's shots
    for (const TCase& c : cases) {
        auto* shot = F.Engine.Spawn<TPlayerPula>(c.X, c.Y, c.Type, c.Direction);
        const float x = shot->X;
        shot->DoMove(0);
        EXPECT_EQ(shot->IsDead(), c.Leaves) << c.X << "," << c.Y;
        // Only straight-up shots are checked for X: their direction adds no sideways motion, so
        // any change would come from the bike's ScrollX of 10.
        if (!c.Leaves && c.Direction == -90) {
            EXPECT_FLOAT_EQ(shot->X, x);
        }
        if (c.Leaves) {
            EXPECT_FLOAT_EQ(shot->Y, 900);
        }
    }
}

// Type 3 is the rocket. After 7 moves its speed is compared with a tolerance because it builds up
// by floating-point steps, and exactly 3 "smoke" sprites mark its trail.
TEST_F(EffectsTest, RocketSpeedsUpAndLeavesATrail) {
    auto* rocket = F.Engine.Spawn<TPlayerPula>(400.0, 500.0, 3, -90.0);
    EXPECT_EQ(rocket->ShotDamage, 20);
    for (int i = 0; i < 7; ++i) rocket->DoMove(0);
    EXPECT_NEAR(rocket->ShotSpeed, 4.35, 1e-12);
    EXPECT_EQ(CountNamed("smoke"), 3);
}

// Each case counts DoMove calls up to and including the one in which the effect dies. The count is
// capped at 100, so an effect that never ends reports 100 instead of hanging. The last case swaps
// in the "smoke" picture after spawning, and that explosion ends after 5 moves instead of 21.
TEST_F(EffectsTest, EachEffectEndsItselfOnTime) {
    struct TCase {
        const char* What;
        std::function<TSprite*()> Make;
        int LastFrame; // the frame in which it removes itself
    };
    TOmegaSprite& e = F.Engine;
    const TCase cases[] = {
        {"explosion", [&] { return e.Spawn<TExplose>(100.0, 100.0, 1); }, 21},
        {"muzzle flash", [&] { return e.Spawn<TFire>(100.0, 100.0, 3, 0.0); }, 13},
        {"smoke", [&] { return e.Spawn<TSmoke>(100.0, 100.0); }, 24},
        {"fire smoke", [&] { return e.Spawn<TFireSmoke>(100.0, 100.0); }, 39},
        {"skid puff", [&] { return e.Spawn<TDim>(100.0, 100.0, false); }, 15},
        {"hidden skid puff", [&] { return e.Spawn<TDim>(100.0, 100.0, true); }, 15},
        {"explosion with too short a picture",
         [&] {
             auto* s = e.Spawn<TExplose>(100.0, 100.0, 0);
             s->SetImage(F.Images.Find("smoke"));
             return s;
         },
         5},
    };
    for (const TCase& c : cases) {
        TSprite* s = c.Make();
        int frames = 0;
        while (!s->IsDead() && frames < 100) {
            s->DoMove(0);
            ++frames;
        }
        EXPECT_EQ(frames, c.LastFrame) << c.What;
    }
}

// Smoke starts half-transparent and small, in a grey whose Red and Blue match. Its shade comes
// from the random numbers fixed in SetUp. It is placed at X 80 when spawned at 100.
TEST_F(EffectsTest, WhatEachEffectLooksLike) {
    auto* smoke = F.Engine.Spawn<TSmoke>(100.0, 100.0);
    EXPECT_EQ(smoke->Alpha, 200);
    EXPECT_FLOAT_EQ(smoke->ScaleX, 0.4f);
    EXPECT_GE(smoke->Red, 150);
    EXPECT_EQ(smoke->Red, smoke->Blue);
    EXPECT_FLOAT_EQ(smoke->X, 80);

    // After 23 moves the smoke has faded to alpha 25 and grown from scale 0.4 to 0.68, one move
    // before the 24th, in which it removes itself.
    for (int i = 0; i < 23; ++i) smoke->DoMove(0);
    EXPECT_EQ(smoke->Alpha, 25);
    EXPECT_NEAR(smoke->ScaleX, 0.68, 1e-5);

    auto* hidden = F.Engine.Spawn<TDim>(50.0, 50.0, true);
    EXPECT_FALSE(hidden->Visible);
    EXPECT_EQ(hidden->Image, F.MenuImages.Find("dim"));
    EXPECT_EQ(hidden->Name, "arrow");

    // A flame starts hidden. It shows pattern 8 after 24 moves and pattern 0 after 27, so its
    // frames wrap around instead of stopping.
    auto* flame = F.Engine.Spawn<TPlamya>(50.0, 50.0);
    EXPECT_FALSE(flame->Visible);
    for (int i = 0; i < 24; ++i) flame->DoMove(0);
    EXPECT_EQ(flame->PatternIndex, 8);
    for (int i = 0; i < 3; ++i) flame->DoMove(0);
    EXPECT_EQ(flame->PatternIndex, 0);

    auto* bad = F.Engine.Spawn<TExplose>(50.0, 50.0, 7);
    EXPECT_EQ(bad->Image, F.Images.Find("explose3")) << "a kind out of range takes the nearest";
}

TEST_F(EffectsTest, ExplosionStaysWhileTheWorldScrollsAndSmokeDriftsWithIt) {
    auto* bike = F.Engine.Spawn<TPlayer>(396.0, 460.0, "bike", -90.0);
    F.Object->Player = bike;
    bike->ScrollY = 10;
    bike->PushY = 1;
    auto* blast = F.Engine.Spawn<TExplose>(100.0, 100.0, 0);
    auto* smoke = F.Engine.Spawn<TSmoke>(100.0, 100.0);
    const float blastY = blast->Y, smokeY = smoke->Y;
    blast->DoMove(0);
    smoke->DoMove(0);
    EXPECT_FLOAT_EQ(blast->Y, blastY);
    EXPECT_FLOAT_EQ(smoke->Y, smokeY + 4);
}

// The blue light starts dim and one pattern ahead of the red one. Over 100 moves the red light's
// alpha swings between exactly 40 and 240.
TEST_F(EffectsTest, PoliceLightsPulseOutOfStep) {
    auto* red = F.Engine.Spawn<TPoliceLight>(50.0, 50.0, 0);
    auto* blue = F.Engine.Spawn<TPoliceLight>(50.0, 50.0, 1);
    EXPECT_EQ(red->Alpha, 200);
    EXPECT_EQ(blue->Alpha, 60);
    EXPECT_EQ(blue->PatternIndex, 1);
    int low = 255, high = 0;
    for (int i = 0; i < 100; ++i) {
        red->DoMove(0);
        low = std::min<int>(low, red->Alpha);
        high = std::max<int>(high, red->Alpha);
    }
    EXPECT_EQ(high, 240);
    EXPECT_EQ(low, 40);
}

// One move of the shadow is enough to copy a new picture from the bike.
TEST_F(EffectsTest, ShadowFollowsTheBikesPicture) {
    auto* bike = F.Engine.Spawn<TPlayer>(396.0, 460.0, "bike", -90.0);
    F.Object->Player = bike;
    EXPECT_EQ(bike->Shadow->Alpha, 130);
    EXPECT_EQ(bike->Shadow->Red, 20);
    bike->SetImage(F.Images.Find("biker3"));
    bike->Shadow->DoMove(0);
    EXPECT_EQ(bike->Shadow->Image, F.Images.Find("biker3"));
}

} // namespace
