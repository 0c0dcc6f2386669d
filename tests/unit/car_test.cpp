// The car base: what the constructor builds from the kind, the driving primitives and the
// motion step with the player's and the opponents' constants.
#include "race_fixture.h"
#include "vehicles/car.h"
#include "world/ground_point.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test builds cars inside a fresh race fixture, whose engine spawns them and whose image set
// the constructor looks up.
class CarTest : public ::testing::Test {
  protected:
    // Owns the engine and the images the cars are spawned with, for the life of one test.
    TRaceFixture F;
    // An opponent car (kind 0) centred at (400, 300) heading up the road.
    TCar* MakeCar(int kind = 0, double heading = -90) {
        // Kind -1 makes a bike and kind 0 an opponent car; the heading is in degrees, -90 pointing
        // up the screen.
        return F.Engine.Spawn<TCar>(400.0, 300.0, kind, "car", heading, 2);
    }
};

// A bike and a kind 0 car spawned at the same spot, to check what the constructor takes from the
// kind.
TEST_F(CarTest, ConstructorTakesImageHealthHandlingAndPlaceFromTheKind) {
    TCar* bike = MakeCar(-1, -90);
    EXPECT_EQ(bike->Image, F.Images.Find("biker1"));
    // The bike's frame is set to 3 whatever pattern the spawn passes in, while a car keeps pattern
    // 2 below.
    EXPECT_EQ(bike->PatternIndex, 3) << "the bike starts upright whatever the pattern";
    EXPECT_EQ(bike->Health, 100);
    EXPECT_DOUBLE_EQ(bike->MaxSpeed, 9.0);
    EXPECT_DOUBLE_EQ(bike->Acceleration, 0.03);
    EXPECT_FLOAT_EQ(bike->X, 370);
    EXPECT_FLOAT_EQ(bike->Y, 257.5f);
    // Angle is the heading less 90, so a heading of -90 draws at -180; the motion step keeps the
    // same rule.
    EXPECT_FLOAT_EQ(bike->Angle, -180);
    EXPECT_DOUBLE_EQ(bike->SpinDecay, 1.0);

    // Kind 0 constants: 10 health, turn rate 0.5, grip 0.85, the values the primitive and motion
    // tables below rely on.
    TCar* car = MakeCar(0);
    EXPECT_EQ(car->PatternIndex, 2);
    EXPECT_EQ(car->Health, 10);
    EXPECT_DOUBLE_EQ(car->InitialHealth, 10);
    EXPECT_DOUBLE_EQ(car->TurnRate, 0.5);
    EXPECT_DOUBLE_EQ(car->Grip, 0.85);
    // Until the first UpdateOutline the outline is the sprite rectangle inset by 2.
    EXPECT_DOUBLE_EQ(car->Corners[0].X, car->X + 2.0);
    EXPECT_DOUBLE_EQ(car->Corners[2].Y, car->Y + car->Height - 2.0);
}

// At headings from up the road to down it, the turned outline must hold the pivot and the front
// ground point must lie 40 ahead along the heading: at heading 0 it is 40 to the right of the
// pivot, at 90 it is 40 below.
TEST_F(CarTest, OutlineTurnsWithTheCarAndTheFrontPointLiesAhead) {
    for (double heading : {-90.0, 0.0, 33.0, 90.0}) {
        TCar* car = MakeCar(0, heading);
        car->UpdateOutline();
        const TPointD pivot = car->Pivot();
        EXPECT_TRUE(PointInQuad(pivot, car->Corners)) << heading;
        const double a = heading * M_PI / 180;
        EXPECT_NEAR(car->FrontGroundPoint->X, pivot.X + 40 * std::cos(a), 1e-3) << heading;
        EXPECT_NEAR(car->FrontGroundPoint->Y, pivot.Y + 40 * std::sin(a), 1e-3) << heading;
        EXPECT_NEAR(car->CentreGroundPoint->X, pivot.X, 1e-3);
        EXPECT_NEAR(car->CentreGroundPoint->Y, pivot.Y, 1e-3);
        // The pivot lies 0.3 of the length from the rear: the front corners are nearer.
        const TPointD front{(car->Corners[0].X + car->Corners[3].X) / 2,
                            (car->Corners[0].Y + car->Corners[3].Y) / 2};
        const TPointD rear{(car->Corners[1].X + car->Corners[2].X) / 2,
                           (car->Corners[1].Y + car->Corners[2].Y) / 2};
        EXPECT_LT(std::hypot(front.X - pivot.X, front.Y - pivot.Y),
                  std::hypot(rear.X - pivot.X, rear.Y - pivot.Y));
    }
}

// Each case runs one driving primitive on a fresh kind 0 car heading -90 with thrust preset to
// 0.5; a primitive that leaves thrust alone therefore shows 0.5 afterwards.
TEST_F(CarTest, PrimitivesAtTheirEdges) {
    struct TCase {
        const char* What;
        double Speed, Course;
        void (TCar::*Primitive)();
        double Heading, CourseAfter, Thrust, SpeedAfter;
        bool Skidding;
    };
    // Opponent kind 0: TurnRate 0.5, MaxSpeed 7, Acceleration 0.09. Heading -90 before.
    const TCase cases[] = {
        {"left below 0.2 turns nothing", 0.2, -90, &TCar::TurnLeft, -90, -90, 0.5, 0.2, false},
        {"left forward", 3, -90, &TCar::TurnLeft, -90.5, -90, 0.5, 3, false},
        {"left reversing turns the other way", -1, -90, &TCar::TurnLeft, -89.5, -90, 0.5, -1, false},
        {"right standing reverses", 0, -90, &TCar::TurnRight, -90.5, -90, 0.5, 0, false},
        {"right forward", 3, -90, &TCar::TurnRight, -89.5, -90, 0.5, 3, false},
        {"right with a 30 degree lag skids", 3, -120, &TCar::TurnRight, -89.5, -119.75, 0.5, 3, true},
        {"right with a 71 degree lag drags the course", 3, -161, &TCar::TurnRight, -89.5, -160.5, 0.5, 3,
         false},
        {"left with a 30 degree lag skids", 3, -60, &TCar::TurnLeft, -90.5, -60.25, 0.5, 3, true},
        {"accelerate below top speed", 6.9, -90, &TCar::Accelerate, -90, -90, 0.09, 6.9, false},
        {"accelerate at top speed keeps the thrust", 7, -90, &TCar::Accelerate, -90, -90, 0.5, 7, false},
        {"accelerate above top speed clamps", 7.05, -90, &TCar::Accelerate, -90, -90, 0.5, 7, false},
        {"brake moving", 3, -90, &TCar::Brake, -90, -90, -0.03, 3, false},
        {"brake at full reverse keeps the thrust", -2, -90, &TCar::Brake, -90, -90, 0.5, -2, false},
        {"brake beyond full reverse clamps", -2.01, -90, &TCar::Brake, -90, -90, 0.5, -2, false},
    };
    // A fresh car per case keeps one primitive's changes to heading, course or frame from carrying
    // into the next case.
    for (const TCase& c : cases) {
        TCar* car = MakeCar(0);
        car->Speed = c.Speed;
        car->Course = c.Course;
        car->Thrust = 0.5;
        (car->*c.Primitive)();
        EXPECT_DOUBLE_EQ(car->Heading, c.Heading) << c.What;
        EXPECT_DOUBLE_EQ(car->Course, c.CourseAfter) << c.What;
        EXPECT_DOUBLE_EQ(car->Thrust, c.Thrust) << c.What;
        EXPECT_DOUBLE_EQ(car->Speed, c.SpeedAfter) << c.What;
        EXPECT_EQ(car->Skidding, c.Skidding) << c.What;
    }
}

// Turning the bike left at speed 3 leans it one frame further every six turns from frame 4: turns
// 1 to 6 show 4, 7 to 12 show 5, and from the 13th it stays at 6.
TEST_F(CarTest, BikeLeansOneFrameEverySixTurnsAndStopsAtTheLastFrame) {
    TCar* bike = MakeCar(-1);
    bike->Speed = 3;
    std::vector<int> frames;
    for (int i = 0; i < 24; ++i) {
        bike->TurnLeft();
        frames.push_back(bike->PatternIndex);
    }
    EXPECT_EQ(frames[0], 4);
    EXPECT_EQ(frames[5], 4);
    EXPECT_EQ(frames[6], 5);
    EXPECT_EQ(frames[12], 6);
    EXPECT_EQ(frames[23], 6);
}

// MotionStep returns the move for this tick from the course and speed as they were, then applies
// thrust and friction to speed and turns the course toward the heading. With opponent constants,
// thrust 0.09 adds 0.108 at full traction and 0.054 at half, then speed is multiplied by 0.997; a
// skid multiplies by 0.992 too.
TEST_F(CarTest, MotionStep) {
    struct TCase {
        const char* What;
        TMotionConstants Constants;
        double Speed, Thrust, Traction, Heading, Course;
        bool Skidding, Spinning;
        double SpeedAfter, CourseAfter;
        bool SkiddingAfter;
    };
    // The player's far follow with car1 constants: 0.5 times 0.85 plus 0.5 times 0.15 times 0.2,
    // which is 0.44 degrees per step.
    const double playerFar = 0.5 * 0.85 + 0.5 * 0.15 * 0.2; // TurnRate 0.5, Grip 0.85 (car1)
    const TCase cases[] = {
        {"thrust, then rolling friction", OpponentMotion, 2, 0.09, 1, -90, -90, false, false,
         (2 + 0.108) * 0.997, -90, false},
        {"half traction", OpponentMotion, 2, 0.09, 0.5, -90, -90, false, false, (2 + 0.054) * 0.997, -90,
         false},
        {"player's thrust factor", PlayerMotion, 2, 0.09, 1, -90, -90, false, false, 2.09 * 0.997, -90,
         false},
        {"standing stays standing", OpponentMotion, 0, 0, 1, -90, -90, false, false, 0, -90, false},
        {"skid friction", OpponentMotion, 2, 0, 1, -90, -90, true, false, 2 * 0.997 * 0.992, -90, false},
        {"a reversing skid stops at once", OpponentMotion, -1, 0, 1, -90, -90, true, false, 0, -90, false},
        {"opponent far follow", OpponentMotion, 0, 0, 1, -90, -80, false, false, 0, -80 - 0.425, false},
        {"opponent near follow overshoots", OpponentMotion, 0, 0, 1, -90, -89.5, false, false, 0, -90.6,
         false},
        {"player far follow", PlayerMotion, 0, 0, 1, -90, -70, false, false, 0, -70 - playerFar, false},
        {"player near follow", PlayerMotion, 0, 0, 1, -90, -95, false, false, 0, -95 + 0.425, false},
        {"a skid suspends the follow", OpponentMotion, 0, 0, 1, -90, -80, true, false, 0, -80, false},
        {"spinning: no follow, the skid stays", OpponentMotion, 0, 0, 1, -90, -80, true, true, 0, -80, true},
    };
    // Every field the step reads is set from the case on a fresh car, so only the chosen constants
    // and state decide the outcome.
    for (const TCase& c : cases) {
        TCar* car = MakeCar(0);
        car->Speed = c.Speed;
        car->Thrust = c.Thrust;
        car->Traction = c.Traction;
        car->Heading = c.Heading;
        car->Course = c.Course;
        car->Skidding = c.Skidding;
        car->Spinning = c.Spinning;
        // The displacement is checked against the course and speed given before the step, not the
        // updated ones.
        const TPointD d = car->MotionStep(c.Constants);
        EXPECT_NEAR(d.X, std::cos(c.Course * M_PI / 180) * c.Speed, 1e-12) << c.What;
        EXPECT_NEAR(d.Y, std::sin(c.Course * M_PI / 180) * c.Speed, 1e-12) << c.What;
        EXPECT_NEAR(car->Speed, c.SpeedAfter, 1e-12) << c.What;
        EXPECT_NEAR(car->Course, c.CourseAfter, 1e-12) << c.What;
        EXPECT_EQ(car->Skidding, c.SkiddingAfter) << c.What;
        // The drawn angle follows the heading less 90 after every step, whatever happened to the
        // course.
        EXPECT_FLOAT_EQ(car->Angle, float(c.Heading - 90)) << c.What;
    }
}

// From a course of -89.5 the opponent's near follow jumps 1.1 to -90.6, then back 1.1 to -89.5, so
// the course swings about -90 without ever settling on the heading.
TEST_F(CarTest, OpponentCourseSettlesIntoAnOscillationAroundTheHeading) {
    TCar* car = MakeCar(0);
    car->Course = -89.5;
    car->MotionStep(OpponentMotion);
    EXPECT_NEAR(car->Course, -90.6, 1e-12);
    car->MotionStep(OpponentMotion);
    EXPECT_NEAR(car->Course, -89.5, 1e-12);
}

} // namespace
