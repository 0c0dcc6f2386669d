// The player's motorbike: keys, fire, damage and repair, blinking, spin, slow-down, contact with
// opponents, way points and the wrong-way distance (see player.h).
#include "vehicles/player.h"

#include "platform/keys.h"
#include "platform/random.h"
#include "shell/game_state.h"
#include "shell/key_state.h"
#include "vehicles/projectiles.h"
#include "world/effects.h"
#include "world/ground_point.h"
#include "world/race.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double DegToRad = 0.017453292519943295769;
constexpr double RadToDeg = 57.295779513082320876798;
// Frames below 3 lean one way and frames above lean the other; ReturnLean steps PatternIndex one
// frame at a time toward 3.
constexpr int UprightFrame = 3;
constexpr int WeaponGun = 0, WeaponShotgun = 1, WeaponRifle = 2;

// Rounds to the nearest integer, halves to even.
int RoundHalfEven(double value) {
    // Example: 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0, because fmod(-1, 2) is -1.
    double low = std::floor(value);
    double rest = value - low;
    if (rest > 0.5) return int(low) + 1;
    if (rest < 0.5) return int(low);
    return (std::fmod(low, 2.0) == 0) ? int(low) : int(low) + 1;
}

// Moves `value` toward 0 by `step`, stopping at 0.
double TowardZero(double value, double step) {
    // Example with step 0.06: 1.0 becomes 0.94, and 0.05 or -0.05 becomes 0 instead of passing
    // through it.
    if (value > 0) return value > step ? value - step : 0;
    if (value < 0) return value < -step ? value + step : 0;
    return value;
}

size_t WeaponRow(int weapon) {
    // A weapon outside 0 to 3 uses the nearest row, so the Weapons and Muzzles lookups stay in
    // range.
    return size_t(weapon < 0 ? 0 : weapon > 3 ? 3 : weapon);
}

// A held key's release: consumed, and both flags of the key cleared.
bool TakeRelease(TKeyState& keys, int key) {
    // Both flags are cleared, so a single release is acted on only once.
    if (!keys.KeyReleased[size_t(key)]) return false;
    keys.KeyReleased[size_t(key)] = 0;
    keys.KeyHeld[size_t(key)] = 0;
    return true;
}

} // namespace

TPlayer::TPlayer(TOmegaSprite* engine, double centreX, double centreY, const std::string& name,
                 double heading)
    : TCar(engine, centreX, centreY, -1, name, heading, 0) {
    SetName("player");
    NextWayPoint = 1;
    BackDistance = 0;
    CanFinish = true;
    Spinning = false;
    SpinDecay = 0.06;
    Slowed = false;
    SlowTimer = 0;
    WeaponRaised = false;
    SmokeCounter = 0;
    RearLeftAngle = -90;
    RearRightAngle = -95;

    // The bike is much narrower than its tile: a slimmer outline replaces the car's.
    const double w = Width, h = Height, cx = 0.5, cy = 0.3;
    // The pivot is half the width across and 30% of the height down. Each radius reaches a corner
    // set 30 pixels in from the sides, 14 pixels from the top or bottom (15 for the last front
    // corner).
    const double side = w / 2 - 30;
    CornerRadius = {std::sqrt(side * side + (h * cy - 14) * (h * cy - 14)),
                    std::sqrt(side * side + ((1 - cy) * h - 14) * ((1 - cy) * h - 14)),
                    std::sqrt(side * side + ((1 - cy) * h - 14) * ((1 - cy) * h - 14)),
                    std::sqrt(side * side + (h * cy - 15) * (h * cy - 15))};
    // The front corners lie gamma degrees either side of 270; the rear ones sit at fixed angles of
    // 100 and 80, 10 degrees either side of 90.
    const double gamma = std::atan2((w - 30) * cx, (h - 14) * cy) * RadToDeg;
    CornerAngle = {270 - gamma, 100, 80, 270 + gamma};
    // The starting outline is a 30 by 71 box inside the tile, placed from the top-left position.
    Corners = {{{X + 15.0, Y + 7.0}, {X + 15.0, Y + 78.0}, {X + 45.0, Y + 78.0}, {X + 45.0, Y + 7.0}}};

    Speed = 0;
    TakeGun();
    ShieldOn = false;
    WeaponTime = 0;
    ShieldTime = 0;
    Shadow = engine->Spawn<TCarTen>(centreX, centreY);
}

void TPlayer::TakeGun() {
    Weapon = WeaponGun;
    MuzzleAngleBase = Weapons[WeaponGun].MuzzleAngleBase;
    FireInterval = Weapons[WeaponGun].FireInterval;
    FireCount = 0;
}

void TPlayer::SetShadowCentre(float cx, float cy) {
    CenterX = cx;
    CenterY = cy;
    if (Shadow) {
        Shadow->CenterX = cx;
        Shadow->CenterY = cy;
    }
}

void TPlayer::Controls() {
    TKeyState& keys = Race->Keys;
    const auto held = [&keys](int key) { return keys.KeyHeld[size_t(key)] != 0; };

    // Up wins over Down; Right wins over Left.
    if (held(vk::Up)) Accelerate();
    if (held(vk::Down) && !held(vk::Up)) Brake();
    // Steering needs a speed above 0.3 in either direction, so a bike that is standing or creeping
    // cannot turn.
    if (held(vk::Right) && std::fabs(Speed) > 0.3) {
        TurnRight();
        SteeredThisFrame = true;
    }
    if (held(vk::Left) && std::fabs(Speed) > 0.3 && !SteeredThisFrame) {
        TurnLeft();
        SteeredThisFrame = true;
    }
    if (held(vk::Control)) Fire();
    if (held(vk::Space)) {
        // The handbrake overrides this frame's thrust from Up and Down.
        Skidding = true;
        // When the speed is between -HandbrakeDecel and HandbrakeDecel, the thrust set by Up or
        // Down is kept.
        if (Speed > HandbrakeDecel)
            Thrust = -HandbrakeDecel;
        else if (Speed < -HandbrakeDecel)
            Thrust = HandbrakeDecel;
    }

    // Releasing Up or Down cuts the thrust at once instead of leaving the last push in place.
    if (TakeRelease(keys, vk::Up)) Thrust = 0;
    if (TakeRelease(keys, vk::Down)) Thrust = 0;
    // Releasing the fire key brings back the plain picture; the next Fire raises the weapon
    // picture again.
    if (TakeRelease(keys, vk::Control)) {
        SetImage(Race->Image("biker1"));
        WeaponRaised = false;
    }
}

void TPlayer::ReturnLean() {
    // The lean moves back only on every sixth call: from frame 0 it steps on calls 1, 7 and 13,
    // and reaches 3 on the thirteenth.
    if (LeanCounter % 6 == 0) {
        if (PatternIndex < UprightFrame)
            SetPatternIndex(PatternIndex + 1);
        else if (PatternIndex > UprightFrame)
            SetPatternIndex(PatternIndex - 1);
        LeanCounter = 0;
    }
    LeanCounter += 1;
}

void TPlayer::DoMove(int) {
    if (!Race) return;
    // The flag is cleared first so that ReturnLean runs only on frames with no turn.
    SteeredThisFrame = false;
    Blink();
    ApplyControls();
    const bool onRoad =
        (FrontGroundPoint && FrontGroundPoint->OnRoad) || (CentreGroundPoint && CentreGroundPoint->OnRoad);
    // The OnRoad flags are cleared again later in this frame, so the bike grips fully only if a
    // ground point sets them again before the next move.
    Traction = onRoad ? 1.0 : 0.2;
    const TPointD d = MotionStep(PlayerMotion);
    // The world scrolls opposite to the bike's step, and other sprites add ScrollX to follow it.
    ScrollX = -d.X;
    ScrollY = -d.Y;
    Spin();
    RecoverFromSlowdown();
    UpdateOutline();
    // Last frame's push is saved before the push is cleared and rebuilt from this frame's
    // collisions.
    LastPushX = PushX;
    LastPushY = PushY;
    PushX = 0;
    PushY = 0;
    CheckCarCollisions();
    SpinRate = TowardZero(SpinRate, SpinDecay);
    Race->ExtendRoad();
    if (FrontGroundPoint) FrontGroundPoint->OnRoad = false;
    if (CentreGroundPoint) CentreGroundPoint->OnRoad = false;
    FollowWithShadow();
    TrackProgress();
    Smoke();
    CountDownPickups();
}

void TPlayer::Blink() {
    if (!Blinking) return;
    // Visibility flips every 10 counted frames. With BlinkLength 200, the blink ends when the
    // count reaches 200, and the bike and its shadow are left visible.
    if (BlinkCount % 10 == 0) {
        Visible = !Visible;
        if (Shadow) Shadow->Visible = Visible;
    }
    if (BlinkCount < BlinkLength) {
        BlinkCount += 1;
    } else {
        Blinking = false;
        Visible = true;
        if (Shadow) Shadow->Visible = true;
    }
}

void TPlayer::ApplyControls() {
    if (Controllable) {
        if (!Spinning) Controls();
        if (!SteeredThisFrame) ReturnLean();
        return;
    }
    // Out of control the bike coasts to a stop.
    Thrust = 0;
    // Speed moves 0.1 toward 0 each frame; a speed already within ±0.1 stays as it is.
    if (Speed > 0.1)
        Speed -= 0.1;
    else if (Speed < -0.1)
        Speed += 0.1;
}

void TPlayer::Spin() {
    if (!Spinning) return;
    Heading += SpinRate;
    Speed *= 0.9;
    SpinRate = TowardZero(SpinRate, SpinDecay);
    // When the spin ends, Course is set to Heading, so the bike goes on in the direction it now
    // faces.
    if (std::fabs(SpinRate) < 1) {
        Spinning = false;
        SetShadowCentre(0.5f, 0.3f);
        Course = Heading;
    }
}

void TPlayer::RecoverFromSlowdown() {
    if (!Slowed) return;
    // Example: a SlowTimer of 3 counts down to 2, then 1, and the restore runs on the third frame.
    // It doubles MaxSpeed and Acceleration and triples Grip.
    if (SlowTimer > 1) {
        SlowTimer -= 1;
        return;
    }
    MaxSpeed *= 2;
    Acceleration *= 2;
    Grip *= 3;
    Slowed = false;
    SlowTimer = 0;
}

void TPlayer::FollowWithShadow() {
    if (!Shadow) return;
    // The shadow sits 4 pixels down and right, with the bike's rotation and lean frame.
    Shadow->SetX(X + 4);
    Shadow->SetY(Y + 4);
    Shadow->Angle = Angle;
    Shadow->SetPatternIndex(PatternIndex);
}

void TPlayer::TrackProgress() {
    // Wrong way: only motion down the screen adds to the distance, and forward motion takes it
    // back no further than 0.
    const double v = std::cos(Angle * DegToRad) * Speed;
    // BackDistance stays at or below 0. From -5, v = 3 gives -8 and v = -3 gives -2, but v = -6
    // would cross 0, so it is dropped whole and -5 is kept.
    if (BackDistance - v <= 0) BackDistance -= v;
    TrackVelocity = v;

    // The index is checked against the race's way-point count and the array size, and at most one
    // way point is passed per frame.
    if (NextWayPoint >= 1 && NextWayPoint <= Race->WayPointCount && NextWayPoint <= MaxWayPoints) {
        if (WayPointReached(Race->WayPoints[size_t(NextWayPoint)], Centre())) NextWayPoint += 1;
    }
}

void TPlayer::Smoke() {
    if (Race->Host.CurrentState() == gsTimesUp || Race->Host.CurrentState() == gsCrash) return;
    if (SmokeCounter % 3 == 0) {
        const TPointD pivot = Pivot();
        // The smoke comes out 20 pixels from the pivot, at RearLeftAngle from the bike's rotation,
        // every third frame.
        const double a = (RearLeftAngle + Angle) * DegToRad;
        Engine->Spawn<TSmoke>(pivot.X + 20 * std::cos(a), pivot.Y + 20 * std::sin(a));
        SmokeCounter = 0;
    }
    SmokeCounter += 1;
}

void TPlayer::CountDownPickups() {
    // A timer of 1 means the pickup runs out on this frame; 0 means none is running. Example: 3
    // counts to 2, then 1, and then the gun comes back as the timer reaches 0.
    if (WeaponTime == 1) TakeGun();
    if (WeaponTime > 0) WeaponTime -= 1;

    if (ShieldTime == 1) ShieldOn = false;
    if (ShieldTime > 0) ShieldTime -= 1;
}

void TPlayer::Damage(int n) {
    // With the shield on, the blow becomes 0, and the guard below then ignores it.
    if (ShieldOn) n = 0;
    if (n <= 0 || Blinking || !Race || Race->Host.CurrentState() != gsRace || Race->RaceFinished) return;
    // The blow that would take the last health throws the rider off instead.
    if (Health - n > 0)
        Health -= n;
    else
        Race->RequestCrash(TRace::TCrashCause::Worn);
}

void TPlayer::Repair(int n) {
    if (n <= 0 || Blinking || !Race || Race->Host.CurrentState() != gsRace || Race->RaceFinished) return;
    // Health is capped at 100.
    Health = std::min(100, Health + n);
}

void TPlayer::StartBlinking() {
    BlinkLength = 200;
    BlinkCount = 0;
    Blinking = true;
}

void TPlayer::Fire() {
    const size_t weapon = WeaponRow(Weapon);
    if (!WeaponRaised) {
        SetImage(Race->Image(Weapons[weapon].Picture));
        WeaponRaised = true;
    }

    // The cool-down counts only while the key is held.
    if (FireCount > 0) {
        FireCount += 1;
        if (FireCount > FireInterval) FireCount = 0;
        if (FireCount != 0) return;
    }

    // PatternIndex is clamped to 0 to 6 to pick a row of the muzzle table for the current lean
    // frame.
    const int frame = PatternIndex < 0 ? 0 : PatternIndex > 6 ? 6 : PatternIndex;
    const TMuzzle& muzzle = Muzzles[weapon][size_t(frame)];
    const TPointD pivot = Pivot();
    const double a = (MuzzleAngleBase + Angle + muzzle.Angle) * DegToRad;
    const double mx = pivot.X + muzzle.Distance * std::cos(a);
    const double my = pivot.Y + muzzle.Distance * std::sin(a);

    Race->PlaySound(Weapons[weapon].Sound);
    Engine->Spawn<TFire>(mx, my, int(weapon), Heading + 90);
    const int type = int(weapon);
    if (weapon == WeaponShotgun) {
        // The shotgun fires four pellets, at 4 and 10 degrees either side of Heading.
        for (double spread : {4.0, -4.0, 10.0, -10.0})
            Engine->Spawn<TPlayerPula>(mx, my, type, Heading + spread);
    } else if (weapon == WeaponRifle) {
        // The rifle shot strays from Heading by Random(52) tenths of a degree, less 2.6.
        Engine->Spawn<TPlayerPula>(mx, my, type, Heading - 2.6 + Random(52) / 10.0);
    } else {
        Engine->Spawn<TPlayerPula>(mx, my, type, Heading);
    }
    FireCount = 1;
}

void TPlayer::CheckCarCollisions() {
    if (!Race || Race->CarCount <= 0) return;
    // All contacts are collected in one pass, and then each one is handled.
    ContactFlags.fill(false);
    const TPointD centre = Centre();
    for (int j = 0; j < CarSlots; ++j) {
        const TCar* car = Race->CarAt(j);
        if (!car) continue;
        const TPointD other = car->Centre();
        const double dx = other.X - centre.X, dy = other.Y - centre.Y;
        // Far cars skip the outline test.
        if (std::sqrt(dx * dx + dy * dy) < 200 && QuadsOverlap(Corners, car->Corners))
            ContactFlags[size_t(j)] = true;
    }
    for (int j = 0; j < CarSlots; ++j)
        if (ContactFlags[size_t(j)] && !Blinking) CollideWithCar(j);
}

void TPlayer::CollideWithCar(int slot) {
    const TCar* car = Race ? Race->CarAt(slot) : nullptr;
    if (!car) return;

    const TPointD p = Velocity(), c = car->Velocity();

    // n: from the car's centre to the bike's; u: the car's direction of travel.
    const TPointD bike = Centre(), other = car->Centre();
    TPointD n{bike.X - other.X, bike.Y - other.Y};
    const double length = std::sqrt(n.X * n.X + n.Y * n.Y);
    // When the two centres coincide, the direction falls back to (1, 1), which is not a unit
    // vector.
    if (length > 0)
        n = {n.X / length, n.Y / length};
    else
        n = {1, 1};
    TPointD u{0, 0};
    // Dividing by the car's Speed gives its direction; a standing car gives (0, 0).
    if (car->Speed != 0) u = {c.X / car->Speed, c.Y / car->Speed};

    // The push factor on each axis is (|u| / 2 + 0.5) * 3, which runs from 1.5 (the car's motion
    // is across that axis) to 3 (it moves along it).
    PushX -= (std::fabs(u.X) / 2 + 0.5) * 3 * n.X;
    PushY -= (std::fabs(u.Y) / 2 + 0.5) * 3 * n.Y;
    Speed *= 0.99;

    TurnFromKnock(p, c);

    // r is the speed of the bike relative to the car. Any r above 3 asks for a crash unless the
    // race is over. An r strictly between 4 and 10 also does damage: r = 5 gives 1, r = 7.5 gives
    // 2 (1.5 rounded to even), and r = 9 gives 2.
    const double r = std::sqrt((c.X - p.X) * (c.X - p.X) + (c.Y - p.Y) * (c.Y - p.Y));
    if (!Race->RaceFinished && r > 3) Race->RequestCrash(TRace::TCrashCause::Car);
    if (r > 4 && r < 10) Damage(RoundHalfEven(r / 5));
}
