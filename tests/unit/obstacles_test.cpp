// Road obstacles: what each kind does on contact, how a hit object slides and spins, the
// groups a segment lays, and what a bonus-carrying opponent gets.
#include "world_fixture.h"

#include "world/effects.h"
#include "world/obstacles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

using ObstacleTest = WorldFixture;

TEST_F(ObstacleTest, PuddlesAndOneManholeMakeTheBikeSkidEveryFrameTheOtherManholeDoesNothing) {
    // MakePlayer provides the bike that the contact effects act upon.
    TPlayer* p = MakePlayer();
    auto* puddle = Engine.Spawn<TBonus>(400.0, 300.0, int(okPuddle));
    EXPECT_EQ(puddle->Name, "bonus");
    // Whether a puddle skids depends on which image it drew. One image gives a spot that does not
    // skid the bike.
    EXPECT_EQ(puddle->Skids, puddle->Image->Name() != "kolodec1");

    // With Skids off, a contact must change neither the bike's state nor its course, and must play
    // no sound.
    puddle->Skids = false;
    p->Course = -90;
    puddle->ContactEffect();
    EXPECT_FALSE(p->Skidding);
    EXPECT_EQ(p->Course, -90);
    EXPECT_TRUE(SoundsPlayed().empty());

    puddle->Skids = true;
    std::set<double> courses;
    // Over two hundred contacts, each one sets Skidding and moves the course from -90 by an amount
    // between -10 and +9. Both ends of that range, -100 and -81, must show up.
    for (int i = 0; i < 200; ++i) {
        p->Course = -90;
        p->Skidding = false;
        puddle->ContactEffect();
        EXPECT_TRUE(p->Skidding);
        courses.insert(p->Course);
    }
    EXPECT_EQ(*courses.begin(), -100);
    EXPECT_EQ(*courses.rbegin(), -81);
    // Without a sound device nothing is ever heard playing, so each contact asks for it.
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>(200, "skid"));
}

TEST_F(ObstacleTest, ABombExplodesGoesAndSpinsTheBikeOnlyAboveFortyHealth) {
    // The threshold is strict: 41 spins the bike, but 40 does not.
    for (int health : {100, 41, 40, 10}) {
        SCOPED_TRACE(health);
        TPlayer* p = MakePlayer();
        p->Health = health;
        p->Spinning = false;
        p->SpinRate = 0;
        auto* bomb = Engine.Spawn<TBonus>(400.0, 300.0, int(okBomb));
        EXPECT_EQ(bomb->Image->Name(), "bomb");
        // A freshly spawned bomb is tilted by an angle between -20 and 19 degrees.
        EXPECT_GE(bomb->Angle, -20);
        EXPECT_LE(bomb->Angle, 19);
        bomb->ContactEffect();
        EXPECT_TRUE(bomb->IsDead());
        EXPECT_EQ(All<TExplose>().size(), 1u);
        EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"exp"});
        EXPECT_EQ(p->Spinning, health > 40);
        if (health > 40) {
            // The spin rate's size is 10 to 14, with either sign, and the centre is reset to the
            // middle so the bike turns about its own centre.
            EXPECT_GE(std::fabs(p->SpinRate), 10);
            EXPECT_LE(std::fabs(p->SpinRate), 14);
            EXPECT_FLOAT_EQ(p->CenterX, 0.5f);
            EXPECT_FLOAT_EQ(p->CenterY, 0.5f);
        } else {
            EXPECT_EQ(p->SpinRate, 0);
        }
        // Each pass clears its explosion and player, so the next pass counts a single explosion
        // again.
        for (TExplose* e : All<TExplose>()) e->Dead();
        p->Dead();
        Engine.DeadClear();
    }
}

TEST_F(ObstacleTest, SpikesHalveTheBikeOnceUntilItRecovers) {
    TPlayer* p = MakePlayer();
    // These values make the halving visible.
    p->Speed = 4;
    p->MaxSpeed = 6;
    p->Acceleration = 0.1;
    p->Grip = 0.9;
    auto* spikes = Engine.Spawn<TBonus>(400.0, 300.0, int(okSpikes));
    spikes->ContactEffect();
    EXPECT_TRUE(p->Slowed);
    // Speed, top speed and acceleration are halved, for example 4 to 2. Grip is set to 0.3 instead
    // of being halved, and a 400-frame timer starts.
    EXPECT_EQ(p->SlowTimer, 400);
    EXPECT_DOUBLE_EQ(p->Speed, 2);
    EXPECT_DOUBLE_EQ(p->MaxSpeed, 3);
    EXPECT_DOUBLE_EQ(p->Acceleration, 0.05);
    EXPECT_DOUBLE_EQ(p->Grip, 0.3);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sweep"});
    // A second contact while the bike is still slowed must neither halve again nor restart the
    // timer.
    p->SlowTimer = 200;
    spikes->ContactEffect();
    EXPECT_DOUBLE_EQ(p->Speed, 2);
    EXPECT_EQ(p->SlowTimer, 200);
    EXPECT_TRUE(SoundsPlayed().empty());
}

TEST_F(ObstacleTest, BreakablesArePushedAlongTheBikesCourseAndSoundOnTheFirstBlowOnly) {
    struct TRow {
        int Kind;
        double PushSpeed; // at a bike speed of 4
        const char* Sound;
        int LastFrame;
    };
    // At a bike speed of 4, a barrier is pushed at 0.8 and the others at 2. Marker posts make no
    // sound. LastFrame is the last animation frame for each kind.
    const TRow rows[] = {{okBarrier, 0.8, "woodbreak", 4},
                         {okBoxes, 2, "woodbreak", 4},
                         {okMark, 2, nullptr, 5},
                         {okCan1, 2, "metalbreak", 5},
                         {okCan2, 2, "metalbreak", 5}};
    TPlayer* p = MakePlayer();
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Kind);
        auto* thing = Engine.Spawn<TBonus>(400.0, 300.0, row.Kind);
        EXPECT_EQ(thing->LastFrame, row.LastFrame);
        p->Speed = 4;
        p->Course = -90;
        thing->ContactEffect();
        EXPECT_TRUE(thing->Breaking);
        EXPECT_DOUBLE_EQ(thing->PushSpeed, row.PushSpeed);
        EXPECT_EQ(std::fabs(thing->Spin), 3);
        // The push follows the bike's course of -90, varied to fall between -110 and -71.
        EXPECT_GE(thing->PushAngle, -110);
        EXPECT_LE(thing->PushAngle, -71);
        std::vector<std::string> expected;
        if (row.Sound) expected.push_back(row.Sound);
        EXPECT_EQ(SoundsPlayed(), expected);
        // SoundsPlayed returns what was played since its previous call, so the second blow must
        // add nothing.
        thing->ContactEffect(); // still under the bike: pushed again, silently
        EXPECT_DOUBLE_EQ(thing->PushSpeed, row.PushSpeed);
        EXPECT_TRUE(SoundsPlayed().empty());
    }
}

TEST_F(ObstacleTest, AHitCanSlidesTumblesAndTurnsAboutFortySixDegrees) {
    MakePlayer();
    auto* can = Engine.Spawn<TBonus>(400.0, 300.0, int(okCan1));
    // The can is pushed at speed 2 along angle 0 and spins by 3.
    can->PushSpeed = 2;
    can->PushAngle = 0;
    can->Spin = 3;
    std::vector<int> frames;
    for (int i = 0; i < 400; ++i) {
        can->DoMove(0);
        frames.push_back(can->PatternIndex);
    }
    // After 400 moves, the push has died away to zero.
    EXPECT_EQ(can->PushSpeed, 0);
    // The first frame change comes at the fifth move, then every fourth.
    EXPECT_EQ(frames[3], 0);
    EXPECT_EQ(frames[4], 1);
    EXPECT_EQ(frames[7], 1);
    EXPECT_EQ(frames[8], 2);
    // The can's total turn comes to about 46 degrees, within 1.5.
    EXPECT_NEAR(can->Angle, 46, 1.5);
    EXPECT_GT(can->X + can->Width / 2.0, 500); // slid to the right
    // An angle of 0 moves the can only along X, so its centre stays at Y 300.
    EXPECT_NEAR(can->Y + can->Height / 2.0, 300, 1e-3);
}

TEST_F(ObstacleTest, ReversingIntoABreakableLeavesItWhereItIs) {
    TPlayer* p = MakePlayer();
    auto* box = Engine.Spawn<TBonus>(400.0, 300.0, int(okBoxes));
    p->Speed = -2;
    box->ContactEffect();
    // Pushing at 2 against a bike speed of 4 means a reversing bike at -2 gives a push of -1.
    EXPECT_DOUBLE_EQ(box->PushSpeed, -1);
    float x = box->X, y = box->Y;
    // A negative push moves nothing and does not change the frame.
    for (int i = 0; i < 10; ++i) box->DoMove(0);
    EXPECT_EQ(box->X, x);
    EXPECT_EQ(box->Y, y);
    EXPECT_EQ(box->PatternIndex, 0);
    // Sounds from the first contact are drained so the next check sees only what the second
    // contact plays.
    SoundsPlayed();
    box->ContactEffect();
    EXPECT_TRUE(SoundsPlayed().empty());
}

TEST_F(ObstacleTest, ABarrierPlaysItsBreakOnceAndStaysBroken) {
    MakePlayer();
    auto* barrier = Engine.Spawn<TBonus>(400.0, 300.0, int(okBarrier));
    barrier->Breaking = true;
    // Once breaking, a barrier's animation stops at frame 4, its last, and never wraps back.
    for (int i = 0; i < 100; ++i) barrier->DoMove(0);
    EXPECT_EQ(barrier->PatternIndex, 4);
}

// Kind counts of the group laid by one placement.
std::map<int, int> Group(std::vector<TBonus*> things) {
    // The result counts each kind in the group. For example, three boxes give {okBoxes: 3}.
    std::map<int, int> kinds;
    for (TBonus* b : things) ++kinds[b->Kind];
    return kinds;
}

TEST_F(ObstacleTest, PlacementLaysOneOfTheKnownGroupsAroundThePoint) {
    // These are the nine groups a placement may lay, each given as its kind counts.
    const std::vector<std::map<int, int>> groups = {{{okPuddle, 1}}, {{okMark, 4}},    {{okMark, 5}},
                                                    {{okSpikes, 1}}, {{okBarrier, 1}}, {{okBoxes, 3}},
                                                    {{okBomb, 1}},   {{okCan1, 3}},    {{okCan2, 3}}};
    R.LevelSettings.ObstacleChance = 1000;
    R.LevelSettings.ObstacleVariety = 8;
    std::set<std::map<int, int>> seen;
    // Across 300 seeds, every placement must match one of the known groups, lie within 80 pixels
    // of the point, and be cleared before the next one. Together the seeds must produce all nine
    // groups.
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        Randomize(seed);
        PlaceObstacles(Engine, 400, 300);
        auto things = All<TBonus>();
        auto kinds = Group(things);
        ASSERT_NE(std::find(groups.begin(), groups.end(), kinds), groups.end()) << "seed " << seed;
        seen.insert(kinds);
        for (TBonus* b : things) {
            EXPECT_LE(std::fabs(b->X + b->Width / 2.0 - 400), 80) << seed;
            EXPECT_LE(std::fabs(b->Y + b->Height / 2.0 - 300), 80) << seed;
            b->Dead();
        }
        Engine.DeadClear();
    }
    EXPECT_EQ(seen.size(), groups.size());

    // A chance of 0 lays nothing at all.
    R.LevelSettings.ObstacleChance = 0;
    PlaceObstacles(Engine, 400, 300);
    EXPECT_TRUE(All<TBonus>().empty());
    // Level one's variety gives only puddles, marker posts and spikes.
    R.LevelSettings.ObstacleChance = 1000;
    // With variety 3, all hundred placements may hold only puddles, marker posts and spikes.
    R.LevelSettings.ObstacleVariety = 3;
    for (int i = 0; i < 100; ++i) PlaceObstacles(Engine, 400, 300);
    for (TBonus* b : All<TBonus>())
        EXPECT_TRUE(b->Kind == okPuddle || b->Kind == okMark || b->Kind == okSpikes);
}

TEST_F(ObstacleTest, BonusKindDrawByWeaponTier) {
    struct TRow {
        int Tier, ItemChance;
        std::set<int> Kinds;
    };
    const std::set<int> items{pkMoney, pkRepair, pkOil, pkShield, pkLife};
    // Tier 0 draws only items. With an item chance of 0, tiers 1 to 3 draw only the weapons up to
    // their tier. With 999 at tier 3, every item must turn up, and weapons are rare.
    const TRow rows[] = {{0, 0, items},
                         {1, 0, {pkShotgun}},
                         {2, 0, {pkShotgun, pkRifle}},
                         {3, 0, {pkShotgun, pkRifle, pkBazooka}},
                         {3, 999, {}}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Tier);
        R.LevelSettings.WeaponTier = row.Tier;
        R.LevelSettings.ItemChance = row.ItemChance;
        std::set<int> kinds;
        for (int i = 0; i < 5000; ++i) kinds.insert(DrawBonusKind());
        if (!row.Kinds.empty())
            EXPECT_EQ(kinds, row.Kinds);
        else {
            // Every item, and a weapon only on the roll of 0.
            for (int k : items) EXPECT_EQ(kinds.count(k), 1u) << k;
            // Besides the five items, at most the three weapon kinds may appear.
            EXPECT_LE(kinds.size(), items.size() + 3);
        }
    }
}

TEST_F(ObstacleTest, PickupPicturesTurnEveryNinthFrameAfterTheFirstChange) {
    auto* money = Engine.Spawn<TBonusImage>(100.0, 100.0, int(pkMoney));
    EXPECT_EQ(money->Image->Name(), "money");
    std::vector<int> frames;
    for (int i = 0; i < 90; ++i) {
        money->DoMove(0);
        frames.push_back(money->PatternIndex);
    }
    // The first change at the tenth move, then every ninth.
    EXPECT_EQ(frames[8], 0);
    EXPECT_EQ(frames[9], 1);
    EXPECT_EQ(frames[17], 1);
    EXPECT_EQ(frames[18], 2);
    // The picture has frames 0 to 7. Frame 7 shows at index 72, and the next change, at index 81,
    // wraps back to 0.
    EXPECT_EQ(frames[9 + 9 * 6], 7);
    EXPECT_EQ(frames[9 + 9 * 7], 0); // wrapped after frame 7
    // Kind 3 has no picture, so its Image stays null.
    auto* blank = Engine.Spawn<TBonusImage>(100.0, 100.0, 3);
    EXPECT_EQ(blank->Image, nullptr);
}

} // namespace
