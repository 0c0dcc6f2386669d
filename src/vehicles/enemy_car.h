// TEnemyCar: every computer-driven vehicle of a race (racers, armed chasers, trucks carrying a
// pickup, police). It drives the road from way point to way point in its lane, keeps pace with
// its spawn line, follows its behaviour mode, fires its volleys and burns out when shot down.
// The decisions it makes each frame are pure functions below so they can be checked alone.
#pragma once

#include "vehicles/car.h"

#include <array>
#include <initializer_list>

class TPlamya;
class TPoliceLight;
struct TLevelSettings;

// What a new opponent is, by the class roll.
enum class TSpawnClass { Truck, Racer, Chaser, Police };

struct TSpawnRoll {
    TSpawnClass Class = TSpawnClass::Racer;
    int Kind = 0;
    int Variant = 0; // the PatternIndex: 4 is the armed picture
};

// The class a roll r falls in. Every r falls in exactly one class; police only at r >= ChaserBand.
TSpawnClass ClassOfRoll(int r, const TLevelSettings& settings);
// Draws the roll (out of 1000 with police on, else out of ChaserBand), then kind and variant.
TSpawnRoll DrawSpawnClass(const TLevelSettings& settings);

// Score for destroying an opponent: a pair per kind, the second for variants 4 and up.
constexpr int RewardTable[7][2] = {{50, 70},   {80, 100},  {100, 140}, {120, 150},
                                   {150, 180}, {180, 200}, {60, 60}};
int RewardFor(int kind, int variant);

// A gun position about the car's pivot: distance and angle offset (-90 straight behind).
struct TGunMuzzle {
    double Distance = 0, Angle = 0;
};
// Per kind: the volley period is Random(IntervalSpread) + IntervalBase, drawn when Fires.
struct TGunSpec {
    bool Fires;
    int IntervalSpread, IntervalBase;
    std::array<TGunMuzzle, 4> Muzzles;
};
constexpr std::array<TGunSpec, 7> GunTable{{
    {true, 100, 50, {{{26, -94}, {}, {}, {}}}},
    {true, 80, 50, {{{16, -90}, {59, 92}, {}, {}}}},
    {true, 30, 10, {{{15, -125}, {15, -55}, {30, 40}, {30, -220}}}},
    {true, 10, 50, {{{13, -90}, {59, 89}, {}, {}}}},
    {true, 50, 50, {{{18, -90}, {59, 89}, {}, {}}}},
    {false, 0, 0, {{{}, {}, {}, {}}}},         // trucks never fire
    {false, 0, 0, {{{6, 0}, {0, 0}, {}, {}}}}, // police: the period comes with the lights
}};

// Police light placement and volley period by variant (0, else 1).
struct TPoliceSpec {
    double LightRadius, LightAngle;
    int IntervalSpread, IntervalBase;
};
constexpr std::array<TPoliceSpec, 2> PoliceTable{{{38, 22, 80, 50}, {47, 13, 80, 80}}};

// The back gun's angle walks -94, -90, -82, -90, -82, ...
double NextMuzzleAngle(double angle);

// Kind 2 fires right-rear and left-rear in turn, and the side guns with every fourth left-rear
// volley. Advances the state by one volley and says which guns fire.
struct TSideShotState {
    bool Toggle = true;
    int Count = 0;
};
struct TSideVolley {
    bool Muzzle1 = false, Muzzle2 = false, Sides = false;
};
TSideVolley NextSideVolley(TSideShotState& state);

// Nearest-integer rounding with halves to even, as the driving decisions round.
int RoundEven(double v);

// Steering towards the target t from the centre c with the given heading: -1 left, 1 right,
// 0 none (also when the target lies within a pixel of the centre on either axis).
int SteerDecision(TPointD t, TPointD c, double heading);
// Pedals for the turn ahead: whether to accelerate and whether to brake.
struct TPedals {
    bool Accelerate = false, Brake = false;
};
TPedals PedalDecision(TPointD t, TPointD c, double lastHeading, double speed);
// Pace keeping with the spawn line at lineY: pedals, and whether the speed snaps to the line's.
struct TPace {
    TPedals Pedals;
    bool Override = false; // the pace rule decided the pedals
    bool MatchLine = false;
};
TPace PaceDecision(double y, double lineY, double speed);

// What a blow of n does to a car at health h: its new health, whether the blow crossed half of
// the initial health (an explosion), and whether it wrecks the car (health is then kept).
struct TDamageOutcome {
    int Health = 0;
    bool HalfCrossed = false, Wrecks = false;
};
TDamageOutcome DamageOutcome(int health, double initialHealth, int n, bool wrecked);

// Whether a player shot of `damage` counts as destroying a car at `health`: it brings a car that
// still had health to 0 or below. A wreck is never counted twice.
bool CountsAsDestroyed(int health, int damage, bool wrecked);

class TEnemyCar : public TCar {
  public:
    // Rolls its class, kind and variant, then builds the car centred on (centreX, centreY) in
    // a random lane of the given segment kind. Spawn stores it in the slot and the line.
    TEnemyCar(TOmegaSprite* engine, double centreX, double centreY, const std::string& name, int slot,
              double heading, int nextWayPoint, int startLine, int segmentKind);
    ~TEnemyCar() override;

    int Slot = 0;
    int NextWayPoint = 1;
    int StartLine = 0;
    int Lane = 0;
    int Mode = 0;
    int LaneInterval = 0, LaneTimer = 1;
    int SteerOverride = -1; // -1 none, 0 right, 1 left
    bool InPlayerLane = false;
    int SwerveCounter = 0;
    bool AvoidLeft = false, AvoidRight = false;
    TPointD SenseEye;
    bool Alive = true, Wrecked = false;
    int WreckFrames = 0;
    int Reward = 0;
    int ShotTimer = 1, ShotInterval = 0;
    std::array<TGunMuzzle, 4> Muzzles{};
    bool SideShotToggle = true;
    int SideShotCount = 0;
    bool CarriesBonus = false;
    int BonusKind = 0;
    TSprite* BonusMarker = nullptr;
    TPlamya* Flame = nullptr;
    std::array<TPoliceLight*, 2> PoliceLights{};
    double LightRadius = 0, LightAngle = 0;
    int SirenCounter = 50;
    int DamageSmokeCounter = 0, SkidMarkCounter = 0;
    std::array<bool, 20> ContactFlags{};
    double LastHeading = 0;

    void DoMove(int moveCount) override;
    void DoCollision(TSprite* other, int x, int y) override;

    void Sense();
    void Behave();
    // The lane of the player: the one whose X at the player's next way point lies nearest the
    // middle of the bike's outline.
    int PlayerLane() const;
    void Drive();
    void Shoot();
    void CollideWithOthers();
    void CollideWith(const TCar& other);
    // A hit from the player's shots (n <= 0 does nothing).
    void TakeDamage(int n) override;
    void Wreck();
    void ApplyCarriedBonus();
    // Frees the slot and the spawn line and marks dead the car with everything it owns.
    void Remove();
    bool Removed() const { return RemovedFlag; }
    // The world jumped by (dx, dy) under the car (ShiftWorld moves the car itself): what rides
    // on it (lights, pickup badge, flame, ground points) and its outline and sensing point go
    // along, so the frame after the jump shows nothing left behind.
    void ShiftRiders(double dx, double dy);
    // A gun's point for a muzzle: pivot + distance in the direction Heading - 90 + angle.
    TPointD MuzzlePoint(const TGunMuzzle& muzzle) const;

  private:
    // The steps of a frame besides sensing, behaving, driving and colliding, in DoMove's order.
    void RunPoliceLights(); // the lights follow the roof, the siren sounds on the screen
    void FollowScroll();    // the world's scroll and the bike's push move the car too
    void BurnOut();         // a wreck's late explosions
    void FireWhenDue();
    void MoveAndMarkSkids();
    void AimSenseEye(); // the point ahead where Sense looks for others
    void CarryRiders(); // the flame and the pickup badge ride along
    void SmokeWhenDamaged();

    // The behaviour modes 1 to 5 (0 keeps its lane): they pick the lane or override the steering.
    void RoamLanes(int kindAhead);
    void MakeWayForPlayer(int kindAhead);
    void FollowPlayersLane(int kindAhead);
    void SwerveInPlayersLane();
    void PushAgainstPlayer();

    // The driving decisions of a frame, each step free to override the one before.
    struct TControls {
        bool Accelerate = false, Brake = false, Left = false, Right = false;
    };
    TControls FollowLane(); // steer and pedal towards the lane at the next way point
    void AvoidOthers(TControls& controls) const;
    void KeepPace(TControls& controls); // with the spawn line
    void ApplySteerOverride(TControls& controls) const;
    void CoastToAStop(TControls& controls);

    TEnemyCar(TOmegaSprite* engine, const TSpawnRoll& roll, double centreX, double centreY,
              const std::string& name, int slot, double heading, int nextWayPoint, int startLine,
              int segmentKind);
    // Shots of one type from one gun in the given directions, and the gun's flash.
    void Volley(TPointD at, int shotType, std::initializer_list<double> directions, int flashType,
                double flashAngle);
    bool RemovedFlag = false;
};

// Hands a carried pickup of that kind to the player, with its cue.
void GiveCarriedBonus(int bonusKind);
