// The player's bike: keys, fire and its weapons, damage and repair, blinking, the wrong-way
// distance, way points and contact with opponents.
#include "platform/keys.h"
#include "platform/random.h"
#include "race_fixture.h"
#include "vehicles/player.h"
#include "vehicles/projectiles.h"
#include "world/effects.h"
#include "world/ground_point.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Tests of the player's bike, run against a race fixture. SetUp seeds the random source, spawns
// the bike, makes it controllable and sets it as the race's Player, so every test starts from that
// state. Helpers change the fixture's key arrays directly, count live sprites by name, collect the
// bike's shots by type, and put plain cars into the race's opponent slots. Most tests call DoMove
// on the bike alone, one frame at a time. The gun tests go through F.Tick instead, and the
// collision tests call the contact methods directly.
class PlayerTest : public ::testing::Test {
  protected:
    TRaceFixture F;
    TPlayer* Bike = nullptr;

    void SetUp() override {
        // Seeding comes before the spawn, so random choices such as the rifle's spread repeat from
        // run to run.
        Randomize(7);
        Bike = F.Engine.Spawn<TPlayer>(396.0, 460.0, "bike", -90.0);
        Bike->Controllable = true;
        F.Object->Player = Bike;
    }
    // Only KeyHeld is set, so a key stays down across DoMove calls until Release is called or the
    // whole key state is reset.
    void Hold(std::initializer_list<int> keys) {
        for (int k : keys) F.Keys.KeyHeld[size_t(k)] = 1;
    }
    // A key-up clears the held flag and raises the released flag. ReleasesAreConsumed expects the
    // next DoMove to clear the released flag again.
    void Release(int key) {
        F.Keys.KeyHeld[size_t(key)] = 0;
        F.Keys.KeyReleased[size_t(key)] = 1;
    }
    int CountNamed(const std::string& name) const {
        // Sprites already marked dead are skipped, so the count covers live sprites even before
        // the engine frees the dead ones.
        int n = 0;
        for (int i = 0; i < F.Engine.Count(); ++i)
            if (F.Engine.Items(i)->Name == name && !F.Engine.Items(i)->IsDead()) ++n;
        return n;
    }
    std::vector<TPlayerPula*> Shots() const {
        // Shots are found by type rather than by name, and dead ones are not filtered out.
        std::vector<TPlayerPula*> shots;
        for (int i = 0; i < F.Engine.Count(); ++i)
            if (auto* s = dynamic_cast<TPlayerPula*>(F.Engine.Items(i))) shots.push_back(s);
        return shots;
    }
    // An opponent-like car in a slot, centred at (x, y).
    TCar* CarInSlot(int slot, double x, double y, double course, double speed) {
        TCar* car = F.Engine.Spawn<TCar>(x, y, 0, "enemycar", course, 0);
        car->Speed = speed;
        // Brings the outline corners in line with the new position and course, which the contact
        // checks read.
        car->UpdateOutline();
        // Fills in the same three pieces of slot bookkeeping that the spawner keeps: the pointer,
        // the used flag and the car count.
        F.Object->Cars[size_t(slot)] = reinterpret_cast<TEnemyCar*>(car);
        F.Object->CarSlotUsed[size_t(slot)] = true;
        F.Object->CarCount += 1;
        return car;
    }
};

TEST_F(PlayerTest, CreatedAsTheLevelBuildWantsIt) {
    // The spawn was given the name "bike", so this checks that the player's constructor overrides
    // the name.
    EXPECT_EQ(Bike->Name, "player");
    EXPECT_EQ(Bike->PatternIndex, 3);
    EXPECT_EQ(Bike->Weapon, 0);
    EXPECT_EQ(Bike->FireInterval, 60);
    EXPECT_DOUBLE_EQ(Bike->MuzzleAngleBase, 105);
    EXPECT_DOUBLE_EQ(Bike->SpinDecay, 0.06);
    EXPECT_DOUBLE_EQ(Bike->RearLeftAngle, -90);
    ASSERT_NE(Bike->Shadow, nullptr);
    EXPECT_FLOAT_EQ(Bike->Shadow->X, Bike->X);
    // The starting outline: the tile inset by 15 left and right, 7 top and bottom.
    EXPECT_DOUBLE_EQ(Bike->Corners[0].X, Bike->X + 15.0);
    EXPECT_DOUBLE_EQ(Bike->Corners[2].Y, Bike->Y + 78.0);
}

TEST_F(PlayerTest, HeldKeys) {
    struct TCase {
        const char* What;
        std::vector<int> Keys;
        double Speed;
        int Pattern;
        bool Controllable;
        double Heading, Thrust;
        int PatternAfter;
    };
    // Worked cases: at speed 2, left moves the heading from -90 to -90.5. Reversing mirrors the
    // turn to -89.5. At 0.3 the bike does not turn and pattern 1 returns to 2. The handbrake's
    // thrust of 0.011 always opposes the sign of the speed.
    const TCase cases[] = {
        {"up", {vk::Up}, 2, 3, true, -90, 0.03, 3},
        {"up and down accelerate", {vk::Up, vk::Down}, 2, 3, true, -90, 0.03, 3},
        {"down brakes", {vk::Down}, 2, 3, true, -90, -0.03, 3},
        {"left and right turn right", {vk::Left, vk::Right}, 2, 3, true, -89.5, 0, 2},
        {"left", {vk::Left}, 2, 3, true, -90.5, 0, 4},
        {"left while reversing", {vk::Left}, -0.31, 3, true, -89.5, 0, 4},
        {"a slow bike does not turn and straightens", {vk::Right}, 0.3, 1, true, -90, 0, 2},
        {"handbrake overrides the thrust", {vk::Up, vk::Space}, 2, 3, true, -90, -0.011, 3},
        {"handbrake while reversing", {vk::Space}, -1, 3, true, -90, 0.011, 3},
        {"out of control the keys do nothing", {vk::Up, vk::Right}, 2, 3, false, -90, 0, 3},
    };
    for (const TCase& c : cases) {
        // The key state is reset per case so that keys held in one case do not leak into the next.
        F.Keys = TKeyState{};
        for (int k : c.Keys) F.Keys.KeyHeld[size_t(k)] = 1;
        Bike->Heading = Bike->Course = -90;
        Bike->Speed = c.Speed;
        Bike->Thrust = 0;
        Bike->SetPatternIndex(c.Pattern);
        Bike->LeanCounter = 0;
        Bike->Controllable = c.Controllable;
        Bike->DoMove(0);
        EXPECT_DOUBLE_EQ(Bike->Heading, c.Heading) << c.What;
        EXPECT_DOUBLE_EQ(Bike->Thrust, c.Thrust) << c.What;
        EXPECT_EQ(Bike->PatternIndex, c.PatternAfter) << c.What;
    }
}

TEST_F(PlayerTest, OutOfControlTheBikeCoastsAndOffTheRoadItPullsAFifth) {
    Bike->Controllable = false;
    Bike->Speed = 2;
    Bike->DoMove(0);
    // Out of control, the speed 2 first loses 0.1 to 1.9, then friction multiplies it by 0.997.
    // The scroll takes the 1.9 before the thrust is applied.
    EXPECT_NEAR(Bike->Speed, 1.9 * 0.997, 1e-12);
    EXPECT_NEAR(Bike->ScrollY, 1.9, 1e-12) << "the world moves down by the speed before the thrust";

    Bike->Controllable = true;
    Bike->Speed = 0;
    Hold({vk::Up});
    Bike->DoMove(0);
    // Off the road the 0.03 thrust is cut to a fifth, 0.006, before the same 0.997 friction.
    EXPECT_NEAR(Bike->Speed, 0.03 * 0.2 * 0.997, 1e-12);
    // Marking the front ground point on the road restores full thrust. DoMove then clears the
    // mark, so the road pieces have to set it again each frame.
    Bike->FrontGroundPoint->OnRoad = true;
    Bike->Speed = 0;
    Bike->DoMove(0);
    EXPECT_NEAR(Bike->Speed, 0.03 * 0.997, 1e-12);
    EXPECT_FALSE(Bike->FrontGroundPoint->OnRoad) << "cleared for the road pieces to set again";
}

TEST_F(PlayerTest, ReleasesAreConsumed) {
    Hold({vk::Up, vk::Control});
    Bike->DoMove(0);
    // Holding Control raises the weapon, which shows the gun picture "biker2" for weapon 0.
    EXPECT_EQ(Bike->Image, F.Images.Find("biker2"));
    EXPECT_TRUE(Bike->WeaponRaised);
    Release(vk::Up);
    Release(vk::Control);
    Bike->DoMove(0);
    EXPECT_DOUBLE_EQ(Bike->Thrust, 0);
    EXPECT_EQ(Bike->Image, F.Images.Find("biker1"));
    EXPECT_FALSE(Bike->WeaponRaised);
    EXPECT_EQ(F.Keys.KeyReleased[vk::Up], 0);
    EXPECT_EQ(F.Keys.KeyReleased[vk::Control], 0);
}

TEST_F(PlayerTest, DamageAndRepair) {
    struct TCase {
        const char* What;
        bool Shield, Blinking, Finished;
        uint8_t State;
        int Health, Damage, Repair;
        int HealthAfter;
        bool Crash;
    };
    // Each case calls Damage and then Repair. A blow that would take health to 0 or below leaves
    // the health as it was and raises CrashRequest instead. Shield, blinking, a finished race or
    // the crash state block damage. Blinking also blocks repair, but a shield does not. Repair
    // caps health at 100.
    const TCase cases[] = {
        {"damage", false, false, false, gsRace, 50, 10, 0, 40, false},
        {"down to 1", false, false, false, gsRace, 50, 49, 0, 1, false},
        {"the last blow throws the rider off instead", false, false, false, gsRace, 50, 50, 0, 50, true},
        {"a blow beyond the health too", false, false, false, gsRace, 5, 30, 0, 5, true},
        {"shield", true, false, false, gsRace, 50, 60, 0, 50, false},
        {"blinking", false, true, false, gsRace, 50, 60, 0, 50, false},
        {"after the finish", false, false, true, gsRace, 50, 60, 0, 50, false},
        {"during the crash", false, false, false, gsCrash, 50, 60, 0, 50, false},
        {"negative damage", false, false, false, gsRace, 50, -5, 0, 50, false},
        {"repair", false, false, false, gsRace, 50, 0, 30, 80, false},
        {"repair stops at 100", false, false, false, gsRace, 90, 0, 30, 100, false},
        {"repair while blinking", false, true, false, gsRace, 50, 0, 30, 50, false},
        {"repair with a shield", true, false, false, gsRace, 50, 0, 30, 80, false},
    };
    for (const TCase& c : cases) {
        Bike->ShieldOn = c.Shield;
        Bike->Blinking = c.Blinking;
        F.Object->RaceFinished = c.Finished;
        F.GameState = c.State;
        // CrashRequest is cleared here, so each case sees only the request that its own blow
        // raises.
        F.Object->CrashRequest = false;
        Bike->Health = c.Health;
        Bike->Damage(c.Damage);
        Bike->Repair(c.Repair);
        EXPECT_EQ(Bike->Health, c.HealthAfter) << c.What;
        EXPECT_EQ(F.Object->CrashRequest, c.Crash) << c.What;
    }
}

TEST_F(PlayerTest, BackDistanceGrowsBackwardsAndIsNeverTakenAbove0) {
    struct TCase {
        const char* What;
        double Heading, Speed, Before;
        bool Changes;
    };
    // TrackVelocity is sin(heading) × speed after the move. Forward from -1 at speed 3 gives -1 -
    // (-3) = 2, above 0, so the change is skipped. At speed 0.5 it gives -0.5 and is kept.
    // Reversing at -1.5 gives v = 1.5, so -10 becomes -11.5.
    const TCase cases[] = {
        {"forward from 0", -90, 3, 0, false},
        {"backward", 90, 3, 0, true},
        {"forward past 0 is skipped", -90, 3, -1, false},
        {"forward within the distance", -90, 0.5, -1, true},
        {"reversing down the road", -90, -1.5, -10, true},
    };
    for (const TCase& c : cases) {
        Bike->Heading = Bike->Course = c.Heading;
        Bike->Speed = c.Speed;
        Bike->BackDistance = c.Before;
        Bike->DoMove(0);
        // Bike->Speed is read after DoMove, because the velocity is taken from the speed the move
        // produced.
        const double v = std::sin(c.Heading * M_PI / 180) * Bike->Speed;
        EXPECT_NEAR(Bike->TrackVelocity, v, 1e-9) << c.What;
        EXPECT_NEAR(Bike->BackDistance, c.Changes ? c.Before - v : c.Before, 1e-9) << c.What;
        EXPECT_LE(Bike->BackDistance, 0) << c.What;
    }
}

TEST_F(PlayerTest, WayPointWithin200InBothAxesIsPassed) {
    const TPointD centre = Bike->Centre();
    F.Object->WayPointCount = 2;
    // Point 1 lies 199 off in both axes and is passed on the first move. Point 2 is 200 above and
    // is not passed until it is moved level with the bike.
    F.Object->WayPoints[1] = {centre.X + 199, centre.Y - 199, 1, 0};
    F.Object->WayPoints[2] = {centre.X, centre.Y - 200, 2, 0};
    Bike->DoMove(0);
    EXPECT_EQ(Bike->NextWayPoint, 2);
    Bike->DoMove(0);
    EXPECT_EQ(Bike->NextWayPoint, 2);
    F.Object->WayPoints[2].Y = centre.Y;
    Bike->DoMove(0);
    Bike->DoMove(0);
    // NextWayPoint stops at count + 1 and is not wrapped or advanced further.
    EXPECT_EQ(Bike->NextWayPoint, 3) << "past the last way point nothing more is read";
}

TEST_F(PlayerTest, BlinkingFlipsEveryTenFramesAndEndsVisible) {
    Bike->StartBlinking();
    std::vector<bool> seen;
    for (int i = 0; i < 202; ++i) {
        Bike->DoMove(0);
        seen.push_back(Bike->Visible);
        EXPECT_EQ(Bike->Shadow->Visible, Bike->Visible);
    }
    // The bike is hidden for frames 0 to 9 and visible from frame 10, then flips every ten frames.
    // Blinking has ended by frame 200 with the bike visible.
    EXPECT_FALSE(seen[0]);
    EXPECT_FALSE(seen[9]);
    EXPECT_TRUE(seen[10]);
    EXPECT_TRUE(seen[200]);
    EXPECT_FALSE(Bike->Blinking);
}

TEST_F(PlayerTest, GunFiresFromTheMuzzleEverySixtyFramesWhileHeld) {
    Hold({vk::Control});
    F.Tick();
    const auto shots = Shots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(CountNamed("fire"), 1);
    EXPECT_DOUBLE_EQ(shots[0]->Direction, -90);
    // Upright: 40 pixels from the pivot, 15 degrees right of the heading.
    const TPointD pivot = Bike->Pivot();
    // 105 - 180 = -75 degrees in screen angles, which is 15 degrees right of the -90 heading, at
    // 40 pixels from the pivot.
    const double a = (105 - 180) * M_PI / 180;
    EXPECT_NEAR(shots[0]->X + shots[0]->Width / 2.0, pivot.X + 40 * std::cos(a), 1e-3);
    EXPECT_NEAR(shots[0]->Y + shots[0]->Height / 2.0, pivot.Y + 40 * std::sin(a), 1e-3);

    // FireCount counts up to the 60-frame interval. The next 59 ticks add no shot, and the 60th
    // fires again.
    for (int i = 0; i < 59; ++i) F.Tick();
    EXPECT_EQ(Shots().size(), 1u);
    F.Tick();
    EXPECT_EQ(Shots().size(), 2u);
}

TEST_F(PlayerTest, EachWeaponsVolley) {
    struct TCase {
        int Weapon;
        std::vector<double> Directions; // relative to the heading; empty: the rifle's spread
        const char* Picture;
    };
    const TCase cases[] = {
        {0, {0}, "biker2"},
        {1, {4, -4, 10, -10}, "biker3"},
        {2, {}, "biker4"},
        {3, {0}, "biker5"},
    };
    for (const TCase& c : cases) {
        // Earlier volleys are freed first, so Shots sees only the volley from this Fire call.
        for (TPlayerPula* s : Shots()) F.Engine.Free(s);
        const TWeapon& w = Weapons[size_t(c.Weapon)];
        Bike->Weapon = c.Weapon;
        Bike->FireInterval = w.FireInterval;
        Bike->MuzzleAngleBase = w.MuzzleAngleBase;
        Bike->FireCount = 0;
        Bike->WeaponRaised = false;
        Bike->Fire();
        EXPECT_EQ(Bike->Image, F.Images.Find(c.Picture)) << c.Weapon;
        const auto shots = Shots();
        if (c.Directions.empty()) {
            ASSERT_EQ(shots.size(), 1u);
            // The rifle fires one shot at random, from 2.6 degrees left to 2.5 degrees right of
            // the heading.
            EXPECT_GE(shots[0]->Direction, -90 - 2.6 - 1e-9);
            EXPECT_LE(shots[0]->Direction, -90 + 2.5 + 1e-9);
        } else {
            ASSERT_EQ(shots.size(), c.Directions.size()) << c.Weapon;
            std::vector<double> got;
            for (auto* s : shots) got.push_back(s->Direction + 90);
            for (double d : c.Directions)
                EXPECT_NE(std::find(got.begin(), got.end(), d), got.end()) << c.Weapon << " " << d;
        }
        for (auto* s : shots) EXPECT_EQ(s->ShotType, c.Weapon);
    }
}

TEST_F(PlayerTest, WeaponTimeFallsBackToTheGunButThePictureWaitsForTheRelease) {
    const TWeapon& rifle = Weapons[2];
    Bike->Weapon = 2;
    Bike->FireInterval = rifle.FireInterval;
    Bike->MuzzleAngleBase = rifle.MuzzleAngleBase;
    Bike->WeaponTime = 2;
    Hold({vk::Control});
    // WeaponTime falls by one each move. When it reaches 0, the weapon, interval, muzzle angle and
    // fire count go back to the gun's values (0, 60, 105, 0).
    Bike->DoMove(0);
    EXPECT_EQ(Bike->Weapon, 2);
    EXPECT_EQ(Bike->WeaponTime, 1);
    Bike->DoMove(0);
    EXPECT_EQ(Bike->Weapon, 0);
    EXPECT_EQ(Bike->FireInterval, 60);
    EXPECT_DOUBLE_EQ(Bike->MuzzleAngleBase, 105);
    EXPECT_EQ(Bike->FireCount, 0);
    EXPECT_EQ(Bike->WeaponTime, 0);
    // The picture stays "biker4" while Control is held and changes to "biker1" only after the
    // release.
    EXPECT_EQ(Bike->Image, F.Images.Find("biker4"));
    Release(vk::Control);
    Bike->DoMove(0);
    EXPECT_EQ(Bike->Image, F.Images.Find("biker1"));

    Bike->ShieldOn = true;
    Bike->ShieldTime = 2;
    // ShieldTime counts down in the same way, and the shield turns off on the move that uses up
    // its last frame.
    Bike->DoMove(0);
    EXPECT_TRUE(Bike->ShieldOn);
    Bike->DoMove(0);
    EXPECT_FALSE(Bike->ShieldOn);
}

TEST_F(PlayerTest, SpinAndSlowDownWearOff) {
    Bike->Spinning = true;
    Bike->SpinRate = 10;
    Bike->CenterX = Bike->CenterY = 0.5f;
    int frames = 0;
    while (Bike->Spinning && frames < 200) {
        Bike->DoMove(0);
        ++frames;
    }
    // 0.12 a frame from 10 to below 1.
    EXPECT_EQ(frames, 76);
    // When the spin ends, the pivot's CenterY is set to 0.3 on both the bike and its shadow, and
    // the course is realigned with the heading.
    EXPECT_FLOAT_EQ(Bike->CenterY, 0.3f);
    EXPECT_FLOAT_EQ(Bike->Shadow->CenterY, 0.3f);
    EXPECT_DOUBLE_EQ(Bike->Course, Bike->Heading);

    Bike->MaxSpeed = 4.5;
    Bike->Acceleration = 0.015;
    Bike->Grip = 0.7 / 3;
    // The slow-down lasts three moves. On the third it ends and restores full values: MaxSpeed 9,
    // Acceleration 0.03 and Grip 0.7 (three times 0.7/3).
    Bike->Slowed = true;
    Bike->SlowTimer = 3;
    Bike->DoMove(0);
    Bike->DoMove(0);
    EXPECT_TRUE(Bike->Slowed);
    Bike->DoMove(0);
    EXPECT_FALSE(Bike->Slowed);
    EXPECT_DOUBLE_EQ(Bike->MaxSpeed, 9);
    EXPECT_DOUBLE_EQ(Bike->Acceleration, 0.03);
    EXPECT_NEAR(Bike->Grip, 0.7, 1e-12);
}

TEST_F(PlayerTest, ExhaustSmokeEveryThirdFrameExceptInTheCrash) {
    // Seven frames give three smoke puffs, one every third frame. In the crash state, seven more
    // frames add none.
    for (int i = 0; i < 7; ++i) Bike->DoMove(0);
    EXPECT_EQ(CountNamed("smoke"), 3);
    F.GameState = gsCrash;
    for (int i = 0; i < 7; ++i) Bike->DoMove(0);
    EXPECT_EQ(CountNamed("smoke"), 3);
}

TEST_F(PlayerTest, ContactWithACarPushesTheBikeOff) {
    Bike->UpdateOutline();
    // The car 20 pixels to the right overlaps the bike's outline. The car 300 pixels away does
    // not, so its contact flag stays clear.
    CarInSlot(3, 396 + 20, 460, -90, 0);
    CarInSlot(7, 396 + 300, 460, -90, 0); // far away
    Bike->CheckCarCollisions();
    EXPECT_TRUE(Bike->ContactFlags[3]);
    EXPECT_FALSE(Bike->ContactFlags[7]);
    // The push points from the car towards the bike, so a standing car to the bike's right pushes
    // it 1.5 further right.
    EXPECT_DOUBLE_EQ(Bike->PushX, 1.5) << "a standing car pushes 1.5 away from itself";
    EXPECT_DOUBLE_EQ(Bike->PushY, 0);

    Bike->PushX = 0;
    Bike->StartBlinking();
    Bike->CheckCarCollisions();
    EXPECT_TRUE(Bike->ContactFlags[3]);
    // While blinking, contact is still recorded but no push is applied.
    EXPECT_DOUBLE_EQ(Bike->PushX, 0) << "a blinking bike passes through";
}

TEST(PlayerCollision, ByClosingSpeedAndDirection) {
    struct TCase {
        const char* What;
        double BikeSpeed, CarCourse, CarSpeed, CarDx, CarDy;
        double PushX, PushY, HeadingChange;
        bool Crash;
        int Health;
    };
    // The bike heads up the road; the car's centre lies (CarDx, CarDy) from the bike's.
    const TCase cases[] = {
        {"closing at exactly 3: no crash", 0, -90, 3, 0, -30, 0, -3, 0, false, 100},
        {"above 3 throws the rider off", 0, -90, 3.5, 0, -30, 0, -3, 0, true, 100},
        {"5 damages 1", 0, -90, 5, 0, -30, 0, -3, 0, true, 99},
        {"7.4 damages 1", 0, -90, 7.4, 0, -30, 0, -3, 0, true, 99},
        {"7.5 damages 2", 0, -90, 7.5, 0, -30, 0, -3, 0, true, 98},
        {"10 and more no damage", 0, -90, 10, 0, -30, 0, -3, 0, true, 100},
        {"a car crossing to the right turns the bike right", 2, 0, 2, 30, 0, 3, 0, 1.5, false, 100},
        {"a car crossing to the left turns it left", 2, 180, 2, -30, 0, -3, 0, -1.5, false, 100},
        {"coinciding centres, standing car", 0, -90, 0, 0, 0, -1.5, -1.5, 0, false, 100},
    };
    for (const TCase& c : cases) {
        // A fresh fixture per case keeps the crash request, slots and sprites from earlier cases
        // out of each check.
        TRaceFixture f;
        auto* bike = f.Engine.Spawn<TPlayer>(396.0, 460.0, "bike", -90.0);
        f.Object->Player = bike;
        bike->Speed = c.BikeSpeed;
        TCar* car = f.Engine.Spawn<TCar>(396 + c.CarDx, 460 + c.CarDy, 0, "enemycar", c.CarCourse, 0);
        car->Speed = c.CarSpeed;
        f.Object->Cars[0] = reinterpret_cast<TEnemyCar*>(car);
        f.Object->CarSlotUsed[0] = true;
        f.Object->CarCount = 1;
        bike->CollideWithCar(0);
        EXPECT_NEAR(bike->PushX, c.PushX, 1e-9) << c.What;
        EXPECT_NEAR(bike->PushY, c.PushY, 1e-9) << c.What;
        EXPECT_NEAR(bike->Heading, -90 + c.HeadingChange, 1e-9) << c.What;
        EXPECT_NEAR(bike->Course, -90 + c.HeadingChange, 1e-9) << c.What;
        EXPECT_EQ(f.Object->CrashRequest, c.Crash) << c.What;
        EXPECT_EQ(bike->Health, c.Health) << c.What;
        // Every contact, crash or not, leaves the bike's speed multiplied by 0.99.
        EXPECT_NEAR(bike->Speed, c.BikeSpeed * 0.99, 1e-12) << c.What;
    }
}

} // namespace
