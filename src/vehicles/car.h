// TCar: the common base of the player's bike and every opponent. It holds the motion state and
// handling figures, builds image, health and outline from its Kind, and offers the driving
// primitives and the motion step both subclasses run with their own constants.
#pragma once

#include "platform/sprite.h"
#include "vehicles/quad.h"

#include <array>
#include <string>

class TGroundPoint;

// The constants the player and the opponents differ in, for the motion step.
struct TMotionConstants {
    double ThrustFactor;    // 1.0 player, 1.2 opponents
    double FollowThreshold; // degrees: 10 player, 5 opponents
    bool PlayerFollow;      // player: far step TurnRate*Grip + TurnRate*(1-Grip)*0.2, near TurnRate*Grip
                            // opponent: far step TurnRate*Grip, near 1.1 degrees
};
constexpr TMotionConstants PlayerMotion{1.0, 10.0, true};
constexpr TMotionConstants OpponentMotion{1.2, 5.0, false};

class TCar : public TSprite {
  public:
    // Creates the car centred on (centreX, centreY) with its kind's image, health, outline and
    // handling, and its two ground points. The image comes from the race image list.
    TCar(TOmegaSprite* engine, double centreX, double centreY, int kind, const std::string& name,
         double heading, int pattern);
    ~TCar() override;

    int Kind = 0;
    int Health = 0;
    double InitialHealth = 0;
    double Speed = 0, Thrust = 0, Heading = 0, Course = 0;
    double MaxSpeed = 0, Acceleration = 0, TurnRate = 0, Grip = 0;
    double MaxReverseSpeed = -2.0, BrakeDecel = 0.03, HandbrakeDecel = 0.011, SkidTurnFactor = 0.5;
    double RollingFriction = 0.003, SkidFriction = 0.008;
    bool Skidding = false;
    double Traction = 1.0;
    bool Spinning = false;
    double SpinRate = 0, SpinDecay = 1.0;
    int LeanCounter = 0;
    TQuad Corners{};
    std::array<double, 4> CornerRadius{}, CornerAngle{};
    double RearRadius = 0, RearLeftAngle = 0, RearRightAngle = 0;
    TGroundPoint* FrontGroundPoint = nullptr;
    TGroundPoint* CentreGroundPoint = nullptr;

    void LoadCarType();
    void Accelerate();
    void Brake();
    void TurnLeft();
    void TurnRight();
    // Recomputes Corners about the pivot and places the two ground points.
    void UpdateOutline();
    // One frame of motion; returns the displacement d of the frame (speed before thrust).
    TPointD MotionStep(const TMotionConstants& constants);
    // The pivot: (X + Width/2, Y + Height*0.3).
    TPointD Pivot() const;
    // The sprite's centre: (X + Width/2, Y + Height/2).
    TPointD Centre() const;
    // Speed along Course, as a vector.
    TPointD Velocity() const;
    // A blow from a car moving across this one's path turns it 1.5 degrees, to the side the
    // cross product of the two velocities (taken before the blow) says.
    void TurnFromKnock(TPointD ownVelocity, TPointD otherVelocity);
    // A hit by one of the player's shots. Opponents take the damage (and may be wrecked); the
    // base ignores it.
    virtual void TakeDamage(int n);
    void DoCollision(TSprite* other, int x, int y) override;

  private:
    void Steer(double direction, double lagSign);
    void Lean(int step);
};
