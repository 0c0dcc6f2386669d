// TPlayer: the player's motorbike. It turns the held keys into the driving primitives, fires,
// takes damage and repairs, collides with opponents, and publishes each frame the displacement
// by which every world sprite moves (the bike itself keeps its place on the screen).
#pragma once

#include "vehicles/car.h"

#include <array>

class TCarTen;
class TBar;
class TFuelBar;

// The rider's four guns: picture while raised, sound, frames between shots, muzzle angle
// offset (added to Angle) and frames until a picked-up weapon falls back to the gun.
struct TWeapon {
    const char* Picture;
    const char* Sound;
    int FireInterval;
    double MuzzleAngleBase;
    int WeaponTime; // 0: never falls back
};
constexpr std::array<TWeapon, 4> Weapons{{
    {"biker2", "gun", 60, 105, 0},
    {"biker3", "shotgun", 80, 102, 800},
    {"biker4", "rifle", 20, 102, 1000},
    {"biker5", "bazooka", 120, 103, 1000},
}};

// Where the muzzle is for each lean frame (0..6, 3 upright): distance from the pivot in pixels
// and angle offset in degrees, by weapon.
struct TMuzzle {
    double Distance, Angle;
};
constexpr std::array<std::array<TMuzzle, 7>, 4> Muzzles{{
    {{{47, 26}, {40, 18}, {40, 13}, {40, 0}, {40, -13}, {40, -18}, {40, -27}}}, // gun
    {{{57, 23}, {50, 14}, {50, 10}, {50, 0}, {50, -10}, {50, -14}, {50, -23}}}, // shotgun
    {{{63, 19}, {55, 10}, {55, 8}, {55, 0}, {55, -10}, {55, -14}, {55, -23}}},  // rifle
    {{{48, 28}, {45, 24}, {45, 15}, {45, 0}, {45, -15}, {45, -24}, {45, -30}}}, // bazooka
}};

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
    // Flags every opponent whose outline touches the bike's and collides with each, in slot
    // order, unless the bike blinks.
    void CheckCarCollisions();
    // Pushes the bike off the opponent in `slot`, turns it by the sideways contact, and throws
    // the rider off (or damages him) by the closing speed.
    void CollideWithCar(int slot);

  private:
    // The steps of a frame, in the order DoMove runs them.
    void Blink();         // while blinking, toggles visibility every 10 frames
    void ApplyControls(); // the held keys, or coasting to a stop out of control
    void Spin();          // a spin turns and slows the bike until it dies away
    void RecoverFromSlowdown();
    void FollowWithShadow();
    void TrackProgress(); // the wrong-way distance and the next way point
    void Smoke();
    void CountDownPickups(); // the weapon and the shield run out
    void Controls();
    void ReturnLean();
    void TakeGun();
    void SetShadowCentre(float cx, float cy);
};
