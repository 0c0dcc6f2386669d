// TPlayer: the player's motorbike. It turns the held keys into the driving primitives, fires,
// takes damage and repairs, collides with opponents, and publishes each frame the displacement
// by which every world sprite moves (the bike itself keeps its place on the screen).
#pragma once

#include "vehicles/car.h"

#include <array>

class TCarTen;
class TBar;
class TFuelBar;

class TPlayer : public TCar {
  public:
    // The level build creates the one player centred at (396, 460) heading -90.
    TPlayer(TOmegaSprite* engine, double centreX, double centreY, const std::string& name, double heading);

    bool Controllable = false;
    double ScrollX = 0, ScrollY = 0, PushX = 0, PushY = 0, LastPushX = 0, LastPushY = 0;
    int NextWayPoint = 1;
    double BackDistance = 0, TrackVelocity = 0;
    bool CanFinish = true;
    bool Blinking = false;
    int BlinkLength = 0, BlinkCount = 0;
    bool SteeredThisFrame = false;
    bool WeaponRaised = false;
    int Weapon = 0, FireInterval = 60, FireCount = 0;
    double MuzzleAngleBase = 105;
    int WeaponTime = 0;
    bool ShieldOn = false;
    int ShieldTime = 0;
    bool Slowed = false;
    int SlowTimer = 0;
    int SmokeCounter = 0;
    TCarTen* Shadow = nullptr;
    TBar* HealthBar = nullptr;   // given by the level build
    TFuelBar* FuelBar = nullptr; // given by the level build
    std::array<bool, 20> ContactFlags{};

    void DoMove(int moveCount) override;
    // Takes n health; the blow that would reach 0 raises CrashRequest instead.
    void Damage(int n);
    void Repair(int n);
    void StartBlinking();
    void Fire();
    void CheckCarCollisions();
    void CollideWithCar(int slot);
};
