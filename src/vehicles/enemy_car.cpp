// Opponents: creation, the per-frame step, sensing, behaviour modes, driving, volleys, contacts,
// damage, wrecks, carried pickups and removal (see enemy_car.h).
#include "vehicles/enemy_car.h"

#include "platform/random.h"
#include "shell/game_state.h"
#include "vehicles/enemy_pula.h"
#include "vehicles/opponent_links.h"
#include "vehicles/player.h"
#include "vehicles/spawner.h"
#include "world/effects.h"
#include "world/ground_point.h"
#include "world/race.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
// Heading, Course, Angle and the muzzle angles are kept in degrees. This factor converts them at
// each cos and sin call, and dividing by it turns an atan2 result back into degrees.
constexpr double Rad = Pi / 180.0;

// Used both as a car-kind row (GunTable, RewardTable) and as a way-point-kind column of
// LaneOffsets. A bike kind of -1 folds to 0, and anything above 6 folds to 6.
int ClampKind(int kind) {
    return std::clamp(kind, 0, 6);
}

// The way point of that number, kept inside the table whatever the number.
const TWayPoint& WayPointAt(int n) {
    // WayPointCount is first forced into 1..MaxWayPoints, then n into 1..that count, so slot 0 of
    // the table is never read; with a WayPointCount of 0, every n gives way point 1.
    int last = std::clamp(Race->WayPointCount, 1, MaxWayPoints);
    return Race->WayPoints[size_t(std::clamp(n, 1, last))];
}

// X of a lane at a way point.
double LaneX(int lane, int wayPoint) {
    const TWayPoint& w = WayPointAt(wayPoint);
    // Lanes 0..3 are the ones Behave's modes choose. AvoidOthers reads lanes 5 and 4 as the road's
    // low-x and high-x edges.
    return w.X + LaneOffsets[std::clamp(lane, 0, 5)][ClampKind(w.Kind)];
}

TPointD QuadMean(const TQuad& q) {
    return {(q[0].X + q[1].X + q[2].X + q[3].X) / 4, (q[0].Y + q[1].Y + q[2].Y + q[3].Y) / 4};
}

// Unit vector from a to b; (1, 1) when they coincide.
TPointD UnitFromTo(TPointD a, TPointD b) {
    double dx = b.X - a.X, dy = b.Y - a.Y;
    double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0) return {1, 1};
    return {dx / len, dy / len};
}

// Integer remainder of 360 that keeps the sign of the value.
int Rem360(int v) {
    // C++ % truncates toward zero, so 725 gives 5 and -370 gives -10; results lie in -359..359.
    return v % 360;
}

// Opponents always count as on the road while they move.
void SetGroundPointsOnRoad(TCar& car, bool onRoad) {
    for (TGroundPoint* point : {car.FrontGroundPoint, car.CentreGroundPoint})
        if (point) point->OnRoad = onRoad;
}

// Used by Remove; a ground point that is null is skipped.
void KillGroundPoints(TCar& car) {
    for (TGroundPoint* point : {car.FrontGroundPoint, car.CentreGroundPoint})
        if (point) point->Dead();
}

// May be null; every caller tests it before use.
TEnemyLines* Lines() {
    return Race->SpawnLines;
}

bool InGameState(uint8_t state) {
    return Race->Host.CurrentState() == state;
}

} // namespace

// The bands are tested in order. For example, with bands 100, 500 and 800, a roll of 100 is a
// truck, 499 a racer, 500 a chaser and 800 police.
TSpawnClass ClassOfRoll(int r, const TLevelSettings& s) {
    if (r <= s.TruckBand) return TSpawnClass::Truck;
    if (r < s.RacerBand) return TSpawnClass::Racer;
    if (r < s.ChaserBand) return TSpawnClass::Chaser;
    return TSpawnClass::Police;
}

TSpawnRoll DrawSpawnClass(const TLevelSettings& s) {
    // With no police modes the roll's bound is ChaserBand, the value from which ClassOfRoll starts
    // returning police; otherwise the bound is 1000.
    int r = s.PoliceModes > 0 ? Random(1000) : Random(s.ChaserBand);
    TSpawnRoll roll;
    roll.Class = ClassOfRoll(r, s);
    switch (roll.Class) {
    case TSpawnClass::Truck:
        // Kind picks the picture row Kind + 1 in TCar, so kind 5 is the trucks row and kind 6 is
        // the police row.
        roll.Kind = 5;
        roll.Variant = Random(s.TruckModes);
        break;
    case TSpawnClass::Racer:
        roll.Kind = Random(s.RacerKinds);
        roll.Variant = Random(s.RacerModes);
        break;
    case TSpawnClass::Chaser:
        roll.Kind = Random(s.ChaserKinds);
        // Variant also becomes the sprite's pattern. Pattern 4 is what lets FireWhenDue shoot, and
        // it is also what makes RewardFor pay column 1.
        roll.Variant = 4;
        break;
    case TSpawnClass::Police:
        roll.Kind = 6;
        roll.Variant = Random(s.PoliceModes);
        break;
    }
    // Racer and chaser kinds index the car pictures 0..4 whatever the settings say.
    if (roll.Class == TSpawnClass::Racer || roll.Class == TSpawnClass::Chaser)
        roll.Kind = std::clamp(roll.Kind, 0, 4);
    return roll;
}

int RewardFor(int kind, int variant) {
    // Column 1 for variants 4 and up, which includes every chaser; column 0 otherwise.
    return RewardTable[ClampKind(kind)][variant >= 4 ? 1 : 0];
}

double NextMuzzleAngle(double angle) {
    // Any angle other than -90 becomes -90, and -90 becomes -82, so successive volleys alternate
    // -90, -82, -90, and so on.
    return angle != -90 ? -90 : -82;
}

// The two rear muzzles alternate, and every fourth muzzle-2 volley also fires the sides. From kind
// 2's start state (Toggle true, Count 0), calls 1, 3, 5 and 7 use muzzle 1, calls 2, 4 and 6 use
// muzzle 2, and call 8 adds the side guns and resets Count.
TSideVolley NextSideVolley(TSideShotState& state) {
    TSideVolley volley;
    if (state.Toggle) {
        volley.Muzzle1 = true;
        state.Toggle = false;
        return volley;
    }
    volley.Muzzle2 = true;
    if (state.Count == 3) {
        volley.Sides = true;
        state.Count = 0;
    } else {
        state.Count += 1;
    }
    state.Toggle = true;
    return volley;
}

// Under the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double v) {
    return int(std::nearbyint(v));
}

// Returns 1 to steer right, -1 to steer left and 0 to hold, as FollowLane maps them onto the
// controls.
int SteerDecision(TPointD t, TPointD c, double heading) {
    int tx = RoundEven(t.X), ty = RoundEven(t.Y);
    // If the target's rounded x or y lies within one pixel of the car centre's, the car holds its
    // line instead of steering.
    for (double off : {-1.0, 0.0, 1.0})
        if (tx == RoundEven(c.X + off) || ty == RoundEven(c.Y + off)) return 0;
    double dx = c.X - t.X, dy = c.Y - t.Y;
    double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0) return 0;
    dx /= len;
    dy /= len;
    // A heading that reduces below zero is taken as heading + 360 without rounding.
    double h = Rem360(RoundEven(heading));
    if (h < 0) h = heading + 360;
    double hx = std::cos(h * Rad), hy = std::sin(h * Rad);
    // k is the cross product of the heading with the direction toward the target; d points from
    // target to car, which is why the terms are in this order. For example, heading 0 with the
    // target straight down in +y gives k = 1, so the car steers right. The band of ±0.01 holds
    // steering when the two are nearly aligned.
    double k = dx * hy - hx * dy;
    if (k > 0.01) return 1;
    if (k < -0.01) return -1;
    return 0;
}

TPedals PedalDecision(TPointD t, TPointD c, double lastHeading, double speed) {
    // Both angles are rounded degrees reduced by Rem360. The target's angle therefore lies in
    // -180..180.
    double at = Rem360(RoundEven(std::atan2(t.Y - c.Y, t.X - c.X) / Rad));
    double ah = Rem360(RoundEven(lastHeading));
    // The three gaps cover wrap-around. For example, a target at 170 with a last heading of -170
    // gives g = 340 and g1 = 700, but g2 = 20, the true gap.
    double g = std::fabs(at - ah), g1 = std::fabs(at + 360 - ah), g2 = std::fabs(at - 360 - ah);
    TPedals p;
    // The target lies more than 90 degrees off on every reading, so it is behind: a car above
    // speed 2 brakes, while a slower one accelerates.
    if (g > 90 && g1 > 90 && g2 > 90) {
        if (speed > 2)
            p.Brake = true;
        else
            p.Accelerate = true;
        return p;
    }
    // The target is 10 to 90 degrees off. The speed allowed is 6 - 2cos(g), so g = 60 allows 5 and
    // g = 90 allows 6. Only g itself enters the cosine, not the wrapped gaps.
    if (g > 10 && g1 > 10 && g2 > 10 && 6 - 2 * std::cos(g * Rad) < speed)
        p.Brake = true;
    else
        p.Accelerate = true;
    return p;
}

// y and lineY are the car's Y and its start line's Y. Within 20 of the line, pedals are overridden
// as TPace leaves them and the line's speed is copied. More than 20 below the line in y, the car
// accelerates. More than 20 above, it brakes only above speed 2 and otherwise leaves the pedals to
// FollowLane.
TPace PaceDecision(double y, double lineY, double speed) {
    TPace pace;
    if (y > lineY + 20) {
        pace.Override = true;
        pace.Pedals.Accelerate = true;
    } else if (y < lineY - 20) {
        if (speed > 2) {
            pace.Override = true;
            pace.Pedals.Brake = true;
        }
    } else {
        pace.Override = true;
        pace.MatchLine = true;
    }
    return pace;
}

TDamageOutcome DamageOutcome(int health, double initialHealth, int n, bool wrecked) {
    TDamageOutcome out;
    out.Health = health;
    // A zero or negative hit changes nothing.
    if (n <= 0) return out;
    if (health - n >= 0) {
        out.Health = health - n;
        double half = initialHealth / 2;
        // Only a strict crossing counts. With an initial health of 20, going from 12 to 9 crosses
        // half (10), but going from 12 to 10 does not.
        out.HalfCrossed = health > half && out.Health < half;
    } else {
        // A hit that would take health below zero leaves health unchanged and wrecks the car once.
        // For example, health 2 hit by 5 stays at 2 and wrecks; an exact hit to 0 lowers health to
        // 0 without wrecking.
        out.Wrecks = !wrecked;
    }
    return out;
}

// Counts a hit that leaves a live, unwrecked car under 1. For example, health 3 hit by 3 counts
// here, while DamageOutcome leaves that car at 0.
bool CountsAsDestroyed(int health, int damage, bool wrecked) {
    return !wrecked && health > 0 && health - damage < 1;
}

// ---- creation ----

TEnemyCar::TEnemyCar(TOmegaSprite* engine, double centreX, double centreY, const std::string& name, int slot,
                     double heading, int nextWayPoint, int startLine, int segmentKind)
    : TEnemyCar(engine, DrawSpawnClass(Race->LevelSettings), centreX, centreY, name, slot, heading,
                nextWayPoint, startLine, segmentKind) {}

TEnemyCar::TEnemyCar(TOmegaSprite* engine, const TSpawnRoll& roll, double centreX, double centreY,
                     const std::string& name, int slot, double heading, int nextWayPoint, int startLine,
                     int segmentKind)
    : TCar(engine, centreX, centreY, roll.Kind, name, heading, roll.Variant) {
    // Every opponent ends up with this name; the name passed in reaches only TCar's constructor.
    SetName("enemycar");
    Reward = RewardFor(Kind, roll.Variant);
    // Remove takes this count back. When it is 1, Sense and CollideWithOthers skip the scan of the
    // other slots.
    Race->CarCount += 1;
    NextWayPoint = nextWayPoint;
    // Remove clears the slot only if Race->Cars still holds this car there, so a clamped slot that
    // belongs to another car is left alone.
    Slot = std::clamp(slot, 0, CarSlots - 1);
    // This starting place lasts only until the first frame's AimSenseEye.
    SenseEye = {X + Width / 2.0, Y - 50.0};
    Alive = true;
    LaneInterval = Random(400) + 300;
    LaneTimer = 1;
    Spinning = false;
    SpinDecay = 0.06;
    // The flame stays hidden until Wreck shows it; CarryRiders keeps it on the car every frame.
    Flame = Engine->Spawn<TPlamya>(X + Width / 2.0, Y + Height / 2.0);
    Flame->Visible = false;
    Speed = 3.0;
    Wrecked = false;
    Lane = Random(4);
    // The lane offset is applied once, relative to the spawn centre, using the road kind where the
    // car spawns.
    SetX(float(X + LaneOffsets[Lane][ClampKind(segmentKind)]));
    StartLine = std::clamp(startLine, 0, SpawnLineCount - 1);
    // Police always take mode 5, PushAgainstPlayer.
    Mode = Kind == 6 ? 5 : Random(6);
    InPlayerLane = false;
    SwerveCounter = 0;
    // Only trucks carry a pickup; Wreck hands it to the player through ApplyCarriedBonus.
    if (Kind == 5) {
        BonusKind = DrawCarriedBonusKind();
        BonusMarker = SpawnBonusMarker(Engine, X + Width / 2.0 - 21, Y + Height / 2.0 - 21, BonusKind);
        CarriesBonus = true;
    }
    WreckFrames = 0;
    const TGunSpec& gun = GunTable[size_t(ClampKind(Kind))];
    // FireWhenDue shoots when ShotTimer reaches ShotInterval, so starting at 1 makes the first
    // shot come after ShotInterval - 1 qualifying frames.
    ShotTimer = 1;
    if (gun.Fires) ShotInterval = Random(gun.IntervalSpread) + gun.IntervalBase;
    Muzzles = gun.Muzzles;
    if (Kind == 2) {
        // This start state makes the first kind-2 volley use muzzle 1.
        SideShotToggle = true;
        SideShotCount = 0;
    }
    if (Kind == 6) {
        TPointD pivot = Pivot();
        PoliceLights[0] = Engine->Spawn<TPoliceLight>(pivot.X, pivot.Y, 0);
        PoliceLights[1] = Engine->Spawn<TPoliceLight>(pivot.X, pivot.Y, 1);
        // Variant 0 takes police row 0 and any other variant row 1. The police interval replaces
        // the one from GunTable.
        const TPoliceSpec& police = PoliceTable[roll.Variant == 0 ? 0 : 1];
        LightRadius = police.LightRadius;
        LightAngle = police.LightAngle;
        ShotInterval = Random(police.IntervalSpread) + police.IntervalBase;
    }
    // RunPoliceLights plays the siren when the counter reaches 60. Starting at 50, the first siren
    // comes on the 11th qualifying frame, and after that one comes every 61 frames.
    SirenCounter = 50;
}

TEnemyCar::~TEnemyCar() = default;

void TEnemyCar::DoCollision(TSprite*, int, int) {}

TPointD TEnemyCar::MuzzlePoint(const TGunMuzzle& muzzle) const {
    TPointD pivot = Pivot();
    // A muzzle is a distance and an angle from the pivot, measured from Heading - 90, which is the
    // sprite's Angle.
    double a = (Heading - 90 + muzzle.Angle) * Rad;
    return {pivot.X + muzzle.Distance * std::cos(a), pivot.Y + muzzle.Distance * std::sin(a)};
}

// Moves every attached sprite, the outline and the sense eye by the same offset, so they stay with
// the car when it is shifted outside a frame step.
void TEnemyCar::ShiftRiders(double dx, double dy) {
    const std::array<TSprite*, 6> riders{PoliceLights[0], PoliceLights[1],  BonusMarker,
                                         Flame,           FrontGroundPoint, CentreGroundPoint};
    for (TSprite* rider : riders) {
        if (!rider) continue;
        rider->SetX(float(rider->X + dx));
        rider->SetY(float(rider->Y + dy));
    }
    for (TPointD& corner : Corners) corner = {corner.X + dx, corner.Y + dy};
    SenseEye = {SenseEye.X + dx, SenseEye.Y + dy};
}

// ---- the frame ----

void TEnemyCar::DoMove(int) {
    // After Remove, the car stays in the engine until freed but does nothing more.
    if (RemovedFlag) return;
    SetGroundPointsOnRoad(*this, true);
    if (Kind == 6) RunPoliceLights();
    // Scrolling comes first, so everything later in the frame works in the shifted coordinates.
    FollowScroll();
    // Sense fills AvoidLeft and AvoidRight, which Drive reads; a wrecked car stops sensing and
    // only burns.
    if (Alive)
        Sense();
    else
        BurnOut();
    Behave();
    Drive();
    FireWhenDue();
    // Set before the motion step, which scales thrust by it: outside the race state, opponents
    // gain speed at half the rate.
    Traction = InGameState(gsRace) ? 1.0 : 0.5;
    MoveAndMarkSkids();
    // Taken after the step; the next frame's PedalDecision reads it.
    LastHeading = Heading;
    UpdateOutline();
    AimSenseEye();
    // Collisions need the outline that UpdateOutline has just rebuilt; their pushes move the car
    // before CarryRiders places the flame and the marker.
    CollideWithOthers();
    SetGroundPointsOnRoad(*this, false);
    CarryRiders();
    SmokeWhenDamaged();
    // Outside this band the car is removed, freeing its slot and start line.
    if (Y > 1100 || Y < -2200) Remove();
}

void TEnemyCar::RunPoliceLights() {
    for (int i = 0; i < 2; ++i) {
        if (!PoliceLights[size_t(i)]) continue;
        // The two lights sit at mirrored angles ±LightAngle from the heading, LightRadius out from
        // a point near the car's front-left.
        double a = (Heading + (i == 0 ? LightAngle : -LightAngle)) * Rad;
        PoliceLights[size_t(i)]->SetX(float(X + 0.15 * Width + LightRadius * std::cos(a)));
        PoliceLights[size_t(i)]->SetY(float(Y + 0.3 * Height + LightRadius * std::sin(a)));
    }
    // The siren counter advances only while this condition holds, so a car outside it, or wrecked,
    // neither counts nor sounds.
    if (Y > Slot - 50 && Y < 600 && !Wrecked) {
        if (SirenCounter == 60) {
            Race->PlaySound("siren");
            SirenCounter = 0;
        } else {
            SirenCounter += 1;
        }
    }
}

void TEnemyCar::FollowScroll() {
    TPlayer* player = Race->Player;
    if (!player) return;
    // The player's scroll and push are added to every opponent, so opponents move with the view.
    SetX(float(X + player->ScrollX));
    SetY(float(Y + player->ScrollY));
    SetX(float(X + player->PushX));
    SetY(float(Y + player->PushY));
}

void TEnemyCar::BurnOut() {
    // Two explosions, at the 15th and 20th frames after the wreck, each placed at random near the
    // pivot; the counter then stops at 30.
    if (WreckFrames == 15 || WreckFrames == 20) {
        TPointD pivot = Pivot();
        double ex = pivot.X - 20 + Random(40);
        double ey = pivot.Y - 60 + Random(40);
        Engine->Spawn<TExplose>(ex, ey, 1);
    }
    if (WreckFrames < 30) WreckFrames += 1;
}

void TEnemyCar::FireWhenDue() {
    // Only pattern-4 cars and police fire, and only while alive and with Y between 0 and 600.
    // Frames outside these conditions do not advance the timer.
    if (!((PatternIndex == 4 || Kind == 6) && Alive && Y > 0 && Y < 600)) return;
    if (ShotTimer == ShotInterval) {
        Shoot();
        ShotTimer = 0;
    }
    // After a shot, the timer resets to 0 and then steps to 1, so with an interval of 50 the shots
    // come every 50 qualifying frames.
    ShotTimer += 1;
}

void TEnemyCar::MoveAndMarkSkids() {
    // The skid flag lives until the motion step's last step, so it is read before the step; the
    // marks take the speed and angle the step leaves.
    bool skidding = Skidding;
    TPointD d = MotionStep(OpponentMotion);
    SetX(float(X + d.X));
    SetY(float(Y + d.Y));
    if (!(skidding && Speed > 2)) return;
    // One pair of marks, then four frames without; the marks go at the two rear wheels, RearRadius
    // from the centre.
    if (SkidMarkCounter % 5 == 0) {
        TPointD centre = Centre();
        for (double rear : {RearLeftAngle, RearRightAngle}) {
            double a = (rear + Angle) * Rad;
            Engine->Spawn<TDim>(centre.X + RearRadius * std::cos(a), centre.Y + RearRadius * std::sin(a),
                                false);
        }
        SkidMarkCounter = 0;
    }
    SkidMarkCounter += 1;
}

void TEnemyCar::AimSenseEye() {
    TPointD pivot = Pivot();
    // For example, a Height of 60 puts the eye 112 pixels from the pivot along the heading, where
    // Sense centres its box.
    double reach = 0.7 * Height + 70;
    double a = (Angle + 90) * Rad;
    SenseEye = {pivot.X + reach * std::cos(a), pivot.Y + reach * std::sin(a)};
}

void TEnemyCar::CarryRiders() {
    if (Flame) {
        Flame->SetX(float(X + 0.5 * Width - 32));
        Flame->SetY(float(Y + 0.3 * Height - 32));
    }
    if (CarriesBonus && BonusMarker) {
        BonusMarker->SetX(float(X + 0.5 * Width - 26));
        BonusMarker->SetY(float(Y + 0.3 * Height - 21));
    }
}

void TEnemyCar::SmokeWhenDamaged() {
    // Smokes every third frame while health is below half, except in the times-up state.
    if (InGameState(gsTimesUp) || !(Health < InitialHealth / 2)) return;
    if (DamageSmokeCounter % 3 == 0) {
        Engine->Spawn<TFireSmoke>(X + 0.5 * Width, Y + 0.3 * Height);
        DamageSmokeCounter = 0;
    }
    DamageSmokeCounter += 1;
}

void TEnemyCar::Sense() {
    // Both flags start clear. Each outline overlapping the 80-by-80 box around the eye sets one
    // flag and clears the other, so the last overlap found wins, and the player, checked last,
    // beats any car.
    AvoidLeft = AvoidRight = false;
    const TQuad box{{{SenseEye.X - 40, SenseEye.Y - 40},
                     {SenseEye.X - 40, SenseEye.Y + 40},
                     {SenseEye.X + 40, SenseEye.Y + 40},
                     {SenseEye.X + 40, SenseEye.Y - 40}}};
    TPointD own = QuadMean(Corners);
    double cx = std::cos(Course * Rad), cy = std::sin(Course * Rad);
    auto look = [&](const TQuad& outline) {
        if (!QuadsOverlap(outline, box)) return;
        TPointD n = UnitFromTo(own, QuadMean(outline));
        // k is the cross product of the course with the direction to the other car, the same sign
        // rule as SteerDecision. For example, an obstacle to the right (k > 0) sets AvoidLeft.
        double k = cx * n.Y - cy * n.X;
        if (k > 0) {
            AvoidLeft = true;
            AvoidRight = false;
        } else if (k < 0) {
            AvoidRight = true;
            AvoidLeft = false;
        }
    };
    if (Race->CarCount != 1) {
        for (int i = 0; i < CarSlots; ++i) {
            TEnemyCar* other = Race->Cars[size_t(i)];
            if (!Race->CarSlotUsed[size_t(i)] || !other || other == this) continue;
            look(other->Corners);
        }
    }
    if (Race->Player) look(Race->Player->Corners);
}

// The nearest of lanes 0 to 3, by x, at the player's next way point; ties keep the lower lane.
// With no player, the car's own lane is returned.
int TEnemyCar::PlayerLane() const {
    if (!Race->Player) return Lane;
    TPointD p = QuadMean(Race->Player->Corners);
    int w = Race->Player->NextWayPoint;
    int best = 0;
    double bestDistance = 0;
    for (int k = 0; k < 4; ++k) {
        double distance = std::fabs(LaneX(k, w) - p.X);
        if (k == 0 || distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    return best;
}

void TEnemyCar::Behave() {
    // Reset every frame. Modes 4 and 5 may set it to 1 (left) or 0 (right), which
    // ApplySteerOverride turns into controls.
    SteerOverride = -1;
    const int kindAhead = ClampKind(WayPointAt(NextWayPoint).Kind);
    switch (Mode) {
    case 1:
        RoamLanes(kindAhead);
        break;
    case 2:
        MakeWayForPlayer(kindAhead);
        break;
    case 3:
        FollowPlayersLane(kindAhead);
        break;
    case 4:
        SwerveInPlayersLane();
        break;
    case 5:
        PushAgainstPlayer();
        break;
    default:
        break; // 0 keeps its lane
    }
}

void TEnemyCar::RoamLanes(int kindAhead) {
    // On a divided straight, xor keeps the car within its pair (0 and 1, or 2 and 3); elsewhere
    // any lane may be drawn. Because the timer starts at 1, the first change comes after
    // LaneInterval - 1 frames.
    if (LaneTimer == LaneInterval) {
        if (kindAhead == DividedStraight)
            Lane ^= 1;
        else
            Lane = Random(4);
        LaneTimer = 0;
    }
    LaneTimer += 1;
}

void TEnemyCar::MakeWayForPlayer(int kindAhead) {
    int playerLane = PlayerLane();
    if (kindAhead == NarrowStraight) {
        // On a narrow straight, lanes 0 and 1 form one half of the road and lanes 2 and 3 the
        // other. A car in the player's half moves to the other half: 0 goes to 2, 1 to 3, 2 to 0
        // and 3 to 1.
        if ((playerLane < 2) == (Lane < 2)) Lane = (Lane + 2) % 4;
    } else if (Lane == playerLane) {
        Lane ^= 1;
    }
}

void TEnemyCar::FollowPlayersLane(int kindAhead) {
    int playerLane = PlayerLane();
    // On a divided straight, the car follows only when the player is in its paired lane, so it
    // never crosses between the pairs.
    if (kindAhead != DividedStraight)
        Lane = playerLane;
    else if (playerLane == (Lane ^ 1))
        Lane = playerLane;
}

void TEnemyCar::SwerveInPlayersLane() {
    InPlayerLane = PlayerLane() == Lane;
    if (!InPlayerLane) {
        SwerveCounter = 1;
        return;
    }
    // Swerving counts only while the car is within 30 of its lane's x, and leaving the player's
    // lane restarts the cycle at 1.
    if (std::fabs(X - LaneX(Lane, NextWayPoint)) >= 30) return;
    // Each 60-count cycle is 20 frames of left, then 39 of right, then one frame with no override
    // while the counter wraps.
    if (SwerveCounter >= 1 && SwerveCounter <= 20)
        SteerOverride = 1;
    else if (SwerveCounter >= 21 && SwerveCounter <= 59)
        SteerOverride = 0;
    else if (SwerveCounter == 60)
        SwerveCounter = 0;
    SwerveCounter += 1;
}

void TEnemyCar::PushAgainstPlayer() {
    if (!Race->Player) return;
    TPointD p = QuadMean(Race->Player->Corners);
    // The player's centre must lie within the car's vertical extent, with the car near its lane
    // and within 200 in x. The car then steers toward the player: left (1) when the player is at
    // smaller x.
    if (Y < p.Y && p.Y < Y + Height && std::fabs(X - LaneX(Lane, NextWayPoint)) < 50 &&
        std::fabs(X - p.X) < 200) {
        if (X > p.X)
            SteerOverride = 1;
        else if (X < p.X)
            SteerOverride = 0;
    }
}

// Later steps win: avoidance overrides lane steering, pace overrides the pedals, the mode override
// beats avoidance, and a wreck clears everything. Brake is applied after Accelerate, so its thrust
// is the one that counts.
void TEnemyCar::Drive() {
    TControls controls = FollowLane();
    AvoidOthers(controls);
    AvoidLeft = AvoidRight = false; // sensed afresh every frame
    KeepPace(controls);
    ApplySteerOverride(controls);
    if (!Alive) CoastToAStop(controls);
    if (controls.Accelerate) Accelerate();
    if (controls.Brake) Brake();
    if (controls.Left) TurnLeft();
    if (controls.Right) TurnRight();
}

TEnemyCar::TControls TEnemyCar::FollowLane() {
    TControls controls;
    const TWayPoint& target = WayPointAt(NextWayPoint);
    TPointD t{LaneX(Lane, NextWayPoint), target.Y};
    TPointD c = Centre();

    int steer = SteerDecision(t, c, Heading);
    controls.Right = steer > 0;
    controls.Left = steer < 0;

    // The target for this frame is chosen before the advance. Within 200 in y the next way point
    // takes over, wrapping to 1 after WayPointCount.
    if (std::fabs(t.Y - c.Y) < 200) {
        NextWayPoint += 1;
        if (NextWayPoint > Race->WayPointCount) NextWayPoint = 1;
    }

    TPedals pedals = PedalDecision(t, c, LastHeading, Speed);
    controls.Accelerate = pedals.Accelerate;
    controls.Brake = pedals.Brake;
    return controls;
}

void TEnemyCar::AvoidOthers(TControls& controls) const {
    // Only between the road's edges at the next way point.
    const TPointD c = Centre();
    if (!(c.X > LaneX(5, NextWayPoint) && c.X < LaneX(4, NextWayPoint))) return;
    if (AvoidRight) {
        controls.Right = true;
        controls.Left = false;
    }
    if (AvoidLeft) {
        controls.Left = true;
        controls.Right = false;
    }
}

void TEnemyCar::KeepPace(TControls& controls) {
    if (TEnemyLines* lines = Lines()) {
        // The line's Y and its speed are shared by all opponents spawned on that start line.
        TPace pace = PaceDecision(Y, lines->LineY[size_t(StartLine)], Speed);
        if (pace.Override) {
            controls.Accelerate = pace.Pedals.Accelerate;
            controls.Brake = pace.Pedals.Brake;
        }
        // A live car's speed is set straight to the line's speed, bypassing the pedals.
        if (pace.MatchLine && Alive) Speed = lines->LineSpeed;
    }
}

void TEnemyCar::ApplySteerOverride(TControls& controls) const {
    // Mode overrides act only while Y is between 0 and 800.
    if (!(Y > 0 && Y < 800)) return;
    if (SteerOverride == 0) {
        controls.Right = true;
        controls.Left = false;
    } else if (SteerOverride == 1) {
        controls.Left = true;
        controls.Right = false;
    }
}

void TEnemyCar::CoastToAStop(TControls& controls) {
    // A wrecked car drops every control and pedals toward zero; within ±0.1 its speed snaps to 0.
    controls = TControls{};
    if (Speed > 0.1)
        controls.Brake = true;
    else if (Speed < -0.1)
        controls.Accelerate = true;
    else
        Speed = 0;
}

// ---- guns ----

void TEnemyCar::Volley(TPointD at, int shotType, std::initializer_list<double> directions, int flashType,
                       double flashAngle) {
    // One bullet for each direction, then a single muzzle flash at the same point.
    for (double direction : directions) Engine->Spawn<TEnemyPula>(at.X, at.Y, shotType, direction);
    Engine->Spawn<TFire>(at.X, at.Y, flashType, flashAngle);
}

void TEnemyCar::Shoot() {
    const double h = Heading;
    switch (Kind) {
    case 0:
    case 1:
        Race->PlaySound("gun");
        Volley(MuzzlePoint(Muzzles[0]), Kind, {h + 180}, 1, h + 270);
        // The back gun walks between two angles from volley to volley.
        Muzzles[0].Angle = NextMuzzleAngle(Muzzles[0].Angle);
        // Kind 1 also fires forward from its second muzzle.
        if (Kind == 1) Volley(MuzzlePoint(Muzzles[1]), 0, {h}, 1, h + 90);
        break;
    case 2: {
        Race->PlaySound("gun");
        TSideShotState state{SideShotToggle, SideShotCount};
        TSideVolley volley = NextSideVolley(state);
        Volley(MuzzlePoint(Muzzles[volley.Muzzle1 ? 0 : 1]), 1, {h + 180}, 2, h + 270);
        if (volley.Sides) {
            // The side guns fire square to the heading, one to each side, from muzzles 2 and 3.
            Volley(MuzzlePoint(Muzzles[2]), 0, {h - 90}, 2, h);
            Race->PlaySound("gun");
            Volley(MuzzlePoint(Muzzles[3]), 0, {h + 90}, 2, h + 180);
        }
        SideShotToggle = state.Toggle;
        SideShotCount = state.Count;
        break;
    }
    case 3:
        Race->PlaySound("gun");
        // Three-shot spreads, 20 degrees apart, both rearward and forward.
        Volley(MuzzlePoint(Muzzles[0]), 1, {h + 180, h + 200, h + 160}, 2, h + 270);
        Volley(MuzzlePoint(Muzzles[1]), 1, {h, h + 20, h - 20}, 2, h + 90);
        break;
    case 4:
        Race->PlaySound("bazooka");
        Volley(MuzzlePoint(Muzzles[1]), 1, {h, h + 20, h - 20}, 2, h + 90);
        Volley(MuzzlePoint(Muzzles[0]), 2, {h + 180}, 3, h + 270);
        break;
    case 6: {
        if (!Race->Player) break;
        Race->PlaySound("gun");
        TPointD from = Pivot(), to = Race->Player->Pivot();
        // The shot is aimed at the player's pivot, with a random spread added around the direct
        // line.
        double a = std::atan2(to.Y - from.Y, to.X - from.X) / Rad - 4 + Random(8);
        // The shot leaves from the pivot, the flash shows at the roof gun.
        Engine->Spawn<TEnemyPula>(from.X, from.Y, PatternIndex == 0 ? 1 : 2, a);
        Engine->Spawn<TFire>(MuzzlePoint(Muzzles[0]).X, MuzzlePoint(Muzzles[0]).Y, 3, a + 270);
        break;
    }
    default: // trucks carry, they do not shoot
        break;
    }
}

// ---- contacts ----

void TEnemyCar::CollideWithOthers() {
    // All overlaps are found before any push. That way, one push cannot change which other slots
    // count as touching this frame.
    ContactFlags.fill(false);
    if (Race->CarCount != 1) {
        for (int i = 0; i < CarSlots; ++i) {
            TEnemyCar* other = Race->Cars[size_t(i)];
            if (!Race->CarSlotUsed[size_t(i)] || !other || other == this) continue;
            ContactFlags[size_t(i)] = QuadsOverlap(Corners, other->Corners);
        }
        for (int i = 0; i < CarSlots; ++i)
            if (ContactFlags[size_t(i)]) CollideWith(*Race->Cars[size_t(i)]);
    }
    TPlayer* player = Race->Player;
    // A blinking player is passed through.
    if (player && !player->Blinking && QuadsOverlap(Corners, player->Corners)) CollideWith(*player);
}

void TEnemyCar::CollideWith(const TCar& other) {
    // The velocity is taken before the push, and TurnFromKnock uses it.
    const TPointD v = Velocity();
    TPointD n = UnitFromTo(other.Centre(), Centre());
    double ux = 0, uy = 0;
    if (Speed != 0) {
        ux = v.X / Speed;
        uy = v.Y / Speed;
    }
    // Only this car moves, away from the other's centre; the other car is pushed in its own frame.
    // The push per axis is 3 × (|unit velocity|/2 + 0.5), so a car moving along x is pushed 3 ×
    // n.X and 1.5 × n.Y, and a car at rest 1.5 on each axis.
    SetX(float(X + (std::fabs(ux) / 2 + 0.5) * 3 * n.X));
    SetY(float(Y + (std::fabs(uy) / 2 + 0.5) * 3 * n.Y));
    TurnFromKnock(v, other.Velocity());
}

// ---- damage and wrecks ----

void TEnemyCar::TakeDamage(int n) {
    TDamageOutcome out = DamageOutcome(Health, InitialHealth, n, Wrecked);
    Health = out.Health;
    if (out.HalfCrossed) {
        TPointD pivot = Pivot();
        Engine->Spawn<TExplose>(pivot.X, pivot.Y, 1);
    }
    // The half-health explosion and the wreck never come from the same hit, since a wrecking hit
    // leaves health unchanged.
    if (out.Wrecks) Wreck();
}

void TEnemyCar::Wreck() {
    Race->PlaySound("carcrush");
    if (CarriesBonus) {
        if (BonusMarker) BonusMarker->Visible = false;
        // Once the race is over, the pickup is hidden but not given.
        if (!InGameState(gsRaceOver)) ApplyCarriedBonus();
    }
    SetRed(100);
    SetGreen(100);
    SetBlue(100);
    if (Flame) Flame->Visible = true;
    for (TPoliceLight* light : PoliceLights)
        if (light) light->Visible = false;
    // Clearing Alive stops sensing and firing, and it makes Drive coast the car to a stop.
    Alive = false;
    TPointD pivot = Pivot();
    Engine->Spawn<TExplose>(pivot.X, pivot.Y, 1);
    Race->Score += Reward;
    // With Wrecked set, later hits can no longer wreck the car again or score its Reward twice.
    Wrecked = true;
}

void TEnemyCar::ApplyCarriedBonus() {
    GiveCarriedBonus(BonusKind);
}

void GiveCarriedBonus(int bonusKind) {
    TPlayer* player = Race->Player;
    // The sound plays even with no player. FireCount restarts at 0 with each new weapon.
    auto weapon = [&](int kind, int interval, double muzzleBase, int time) {
        Race->PlaySound("weapon");
        if (!player) return;
        player->Weapon = kind;
        player->FireInterval = interval;
        player->FireCount = 0;
        player->MuzzleAngleBase = muzzleBase;
        player->WeaponTime = time;
    };
    switch (bonusKind) {
    case 0:
        Race->PlaySound("coin");
        Race->Score += 100;
        break;
    case 1:
        weapon(1, 80, 102, 800);
        break;
    case 2:
        weapon(2, 20, 102, 1000);
        break;
    case 5:
        Race->PlaySound("repair");
        if (player) player->Repair(30);
        break;
    case 6:
        Race->PlaySound("life");
        Race->Lives += 1;
        break;
    case 7:
        Race->PlaySound("oil");
        Race->AddFuelTime();
        break;
    case 9:
        weapon(3, 120, 103, 1000);
        break;
    case 11:
        Race->PlaySound("shield");
        if (player) {
            player->ShieldOn = true;
            player->ShieldTime = 700;
        }
        break;
    // Kinds 3, 4, 8 and 10, like any other kind not listed, give nothing.
    default: // kinds without a pickup give nothing
        break;
    }
}

void TEnemyCar::Remove() {
    // Repeated calls do nothing, because the car stays in the engine until freed.
    if (RemovedFlag) return;
    RemovedFlag = true;
    if (Race->Cars[size_t(Slot)] == this) {
        Race->CarSlotUsed[size_t(Slot)] = false;
        Race->Cars[size_t(Slot)] = nullptr;
    }
    // Frees the start line so a new opponent can be placed on it.
    if (TEnemyLines* lines = Lines()) lines->LineOccupied[size_t(StartLine)] = 0;
    // The car goes last: the engine frees its dead list from the end, so the car is freed
    // before the sprites it points at.
    if (BonusMarker) BonusMarker->Dead();
    if (Flame) Flame->Dead();
    KillGroundPoints(*this);
    for (TPoliceLight* light : PoliceLights)
        if (light) light->Dead();
    Dead();
    // Balances the increment made in the constructor.
    Race->CarCount -= 1;
}
