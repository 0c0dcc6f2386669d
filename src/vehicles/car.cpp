// The car base: construction from the kind, the outline, the driving primitives and the motion
// step (see car.h).
#include "vehicles/car.h"

#include "vehicles/car_types.h"
#include "world/ground_point.h"
#include "world/race.h"
#include "world/z_layers.h"

#include <array>
#include <cmath>

namespace {

constexpr double DegToRad = 0.017453292519943295769;
constexpr double RadToDeg = 57.295779513082320876798;

struct TKindLook {
    const char* Image;
    int Health;
};
// Image and health by Kind + 1.
constexpr std::array<TKindLook, 8> KindLooks{{
    {"biker1", 100},
    {"car1", 10},
    {"car2", 10},
    {"car3", 20},
    {"car4", 25},
    {"car5", 30},
    {"trucks", 20},
    {"policecar", 25},
}};

// Out-of-range kinds take the nearest row rather than reading past the tables.
size_t KindRow(int kind) {
    int row = kind + 1;
    if (row < 0) row = 0;
    if (row > 7) row = 7;
    return size_t(row);
}

// Moves `value` toward `target` by `step`, without a clamp: it may overshoot by one step.
double FollowToward(double value, double target, double step) {
    if (value > target) return value - step;
    if (value < target) return value + step;
    return value;
}

} // namespace

TCar::TCar(TOmegaSprite* engine, double centreX, double centreY, int kind, const std::string& name,
           double heading, int pattern)
    : TSprite(engine), Kind(kind) {
    SetPatternIndex(pattern);

    const TKindLook& look = KindLooks[KindRow(kind)];
    SetImage(Race ? Race->Image(look.Image) : nullptr);
    Health = look.Health;
    if (kind == -1) SetPatternIndex(3); // the bike upright
    InitialHealth = Health;

    const double w = Width, h = Height;
    RearRadius = std::sqrt((0.3 * h) * (0.3 * h) + (0.5 * w) * (0.5 * w)) * 2.0 / 3.0 - 5.0;
    const double theta = std::atan2(0.185 * h, w) * RadToDeg;
    RearLeftAngle = 360.0 - theta;
    RearRightAngle = 180.0 + theta;

    SetName(name);
    SetX(float(centreX - w / 2.0));
    SetY(float(centreY - h / 2.0));

    SpinRate = 0;
    SpinDecay = 1.0;
    CenterX = 0.5f;
    CenterY = 0.3f;

    // Outline: corners top-left, bottom-left, bottom-right, top-right of the unrotated image,
    // each at its distance and angle from the pivot, inset by 3 pixels.
    const double cx = 0.5, cy = 0.3;
    const double front = std::sqrt((w / 2 - 3) * (w / 2 - 3) + (h * cy - 3) * (h * cy - 3));
    const double rear = std::sqrt((w / 2 - 3) * (w / 2 - 3) + ((1 - cy) * h - 3) * ((1 - cy) * h - 3));
    const double alpha = std::atan2(w * cx, h * cy) * RadToDeg;
    const double beta = std::atan2(w * cx, (1 - cy) * h) * RadToDeg;
    CornerRadius = {front, rear, rear, front};
    CornerAngle = {270 - alpha, 90 + beta, 90 - beta, 270 + alpha};
    // Until the first UpdateOutline: the sprite rectangle inset by 2 pixels.
    Corners = {
        {{X + 2.0, Y + 2.0}, {X + 2.0, Y + h - 2.0}, {X + w - 2.0, Y + h - 2.0}, {X + w - 2.0, Y + 2.0}}};

    SetZ(zl::Vehicle);
    LoadCarType();
    Skidding = false;

    Heading = heading;
    Course = heading;
    Angle = float(heading - 90);

    FrontGroundPoint = engine->Spawn<TGroundPoint>(centreX, centreY - 10, 90.0);
    CentreGroundPoint = engine->Spawn<TGroundPoint>(centreX, centreY + 10, -90.0);
}

// The ground points are the engine's: it may already have freed them when it frees the car.
TCar::~TCar() = default;

void TCar::LoadCarType() {
    const TCarType& type = CarTypes[KindRow(Kind)];
    MaxSpeed = type.MaxSpeed;
    Acceleration = type.Acceleration;
    TurnRate = type.TurnRate;
    Grip = type.Grip;
    SkidTurnFactor = 0.5;
    HandbrakeDecel = 0.011;
    MaxReverseSpeed = -2.0;
    BrakeDecel = 0.03;
    RollingFriction = 0.003;
    SkidFriction = 0.008;
    Thrust = 0;
}

void TCar::Accelerate() {
    // At top speed the thrust keeps its last value; the clamp takes the excess back next time.
    if (Speed < MaxSpeed) Thrust = Acceleration;
    if (Speed > MaxSpeed) Speed = MaxSpeed;
}

void TCar::Brake() {
    // The same key brakes a moving car and then drives it backwards.
    if (Speed > MaxReverseSpeed) Thrust = -BrakeDecel;
    if (Speed < MaxReverseSpeed) Speed = MaxReverseSpeed;
}

// Steering: the heading turns by `direction` x TurnRate; the course, which lags behind by
// e = lagSign x (Course - Heading), is dragged along at the full rate beyond 70 degrees and at
// the skid rate between 25 and 70, which marks a skid. Reversing keeps the forward lag sign, so
// a reversing car never skids from steering.
void TCar::Steer(double direction, double lagSign) {
    Heading += direction * TurnRate;
    const double e = lagSign * (Course - Heading);
    if (e > 70) {
        Course += direction * TurnRate;
    } else if (e > 25) {
        Course += direction * TurnRate * SkidTurnFactor;
        Skidding = true;
    }
}

// The bike leans one frame every sixth call, up to frame 0 or 6.
void TCar::Lean(int step) {
    if (LeanCounter % 6 == 0) {
        SetPatternIndex(PatternIndex + step);
        LeanCounter = 0;
    }
    LeanCounter += 1;
}

void TCar::TurnLeft() {
    if (Kind == -1 && PatternIndex < 6) Lean(+1);
    if (Speed < 0)
        Steer(+1, +1); // a reversing car's heading turns the other way
    else if (Speed > 0.2)
        Steer(-1, +1);
}

void TCar::TurnRight() {
    if (Kind == -1 && PatternIndex > 0) Lean(-1);
    if (Speed > 0)
        Steer(+1, -1);
    else
        Steer(-1, -1); // standing or reversing: the other way
}

void TCar::UpdateOutline() {
    const TPointD pivot = Pivot();
    for (size_t k = 0; k < 4; ++k) {
        double a = (Angle + CornerAngle[k]) * DegToRad;
        Corners[k] = {pivot.X + CornerRadius[k] * std::cos(a), pivot.Y + CornerRadius[k] * std::sin(a)};
    }
    // The front point 40 pixels ahead along the heading, the centre point on the pivot.
    double a = (Angle + 90.0) * DegToRad;
    if (FrontGroundPoint) {
        FrontGroundPoint->SetX(float(pivot.X + 40.0 * std::cos(a)));
        FrontGroundPoint->SetY(float(pivot.Y + 40.0 * std::sin(a)));
    }
    if (CentreGroundPoint) {
        CentreGroundPoint->SetX(float(pivot.X));
        CentreGroundPoint->SetY(float(pivot.Y));
    }
}

TPointD TCar::MotionStep(const TMotionConstants& constants) {
    const double course = Course * DegToRad;
    const TPointD d{std::cos(course) * Speed, std::sin(course) * Speed};

    Speed += Thrust * constants.ThrustFactor * Traction;

    if (Speed != 0) Speed -= Speed * RollingFriction;
    if (Skidding) {
        // A car that skids while reversing stops at once.
        double s = Speed - Speed * SkidFriction;
        Speed = s > 0 ? s : 0;
    }

    Angle = float(Heading - 90);

    if (!Spinning) {
        if (!Skidding) {
            double step;
            if (std::fabs(Course - Heading) > constants.FollowThreshold)
                step =
                    constants.PlayerFollow ? TurnRate * Grip + TurnRate * (1 - Grip) * 0.2 : TurnRate * Grip;
            else
                step = constants.PlayerFollow ? TurnRate * Grip : 1.1;
            Course = FollowToward(Course, Heading, step);
        }
        Skidding = false;
    }
    return d;
}

TPointD TCar::Pivot() const {
    return {X + Width / 2.0, Y + Height * 0.3};
}

TPointD TCar::Centre() const {
    return {X + Width / 2.0, Y + Height / 2.0};
}

TPointD TCar::Velocity() const {
    return {std::cos(Course * DegToRad) * Speed, std::sin(Course * DegToRad) * Speed};
}

void TCar::TurnFromKnock(TPointD ownVelocity, TPointD otherVelocity) {
    const double k = ownVelocity.X * otherVelocity.Y - ownVelocity.Y * otherVelocity.X;
    if (k > 0) {
        Course += 1.5;
        Heading += 1.5;
    } else if (k < 0) {
        Course -= 1.5;
        Heading -= 1.5;
    }
}

void TCar::TakeDamage(int) {}

void TCar::DoCollision(TSprite*, int, int) {}
