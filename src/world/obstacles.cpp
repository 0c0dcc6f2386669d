// Road obstacles, their placement and the pickup pictures (see obstacles.h).
#include "world/obstacles.h"

#include "platform/random.h"
#include "vehicles/player.h"
#include "world/effects.h"
#include "world/race.h"
#include "world/world_sprite.h"
#include "world/z_layers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Highest animation frame by obstacle kind.
constexpr std::array<int, 8> ObstacleLastFrame{0, 0, 0, 4, 4, 5, 5, 5};
// Fixed pictures; kinds 0 and 4 choose theirs at random.
constexpr std::array<const char*, 8> ObstacleImages{nullptr, "bomb", "shipi", "barier",
                                                    nullptr, "mark", "can1",  "can2"};
// Sounds of the first blow to a breakable (kinds 3 to 7).
constexpr std::array<const char*, 8> BreakSounds{nullptr,     nullptr, nullptr,      "woodbreak",
                                                 "woodbreak", nullptr, "metalbreak", "metalbreak"};
// Obstacles far below the screen go.
constexpr float ObstacleRemoveY = 2000;

struct TPickupPicture {
    int Kind;
    const char* Image;
};
constexpr std::array<TPickupPicture, 8> PickupPictures{{{pkMoney, "money"},
                                                        {pkShotgun, "shotgun"},
                                                        {pkRifle, "rifle"},
                                                        {pkRepair, "repair"},
                                                        {pkLife, "life"},
                                                        {pkOil, "oil"},
                                                        {pkBazooka, "bazooka"},
                                                        {pkShield, "shield"}}};

// Item rolls of 0..999: the first row whose upper bound holds the roll.
struct TRollRow {
    int Upper;
    int Kind;
};
// For example, a roll of 600 passes the 250 and 470 bounds and gives oil; a life needs 991 to 999,
// which is 9 rolls in 1000.
constexpr std::array<TRollRow, 5> ItemRolls{
    {{250, pkMoney}, {470, pkRepair}, {710, pkOil}, {990, pkShield}, {999, pkLife}}};
// Weapon rolls of 0..199 by weapon tier 1..3.
constexpr std::array<std::array<TRollRow, 3>, 3> WeaponRolls{{
    {{{199, pkShotgun}, {199, pkShotgun}, {199, pkShotgun}}},
    {{{100, pkShotgun}, {199, pkRifle}, {199, pkRifle}}},
    {{{60, pkShotgun}, {120, pkRifle}, {199, pkBazooka}}},
}};

template <size_t N> int Roll(const std::array<TRollRow, N>& rows, int r) {
    for (const TRollRow& row : rows)
        if (r <= row.Upper) return row.Kind;
    // Reached only when the roll lies above every bound.
    return rows.back().Kind;
}

TBonus* Obstacle(TOmegaSprite& engine, double x, double y, int kind) {
    return engine.Spawn<TBonus>(x, y, kind);
}

// Four marker posts on a diagonal, or five in a row.
void MarkPattern(TOmegaSprite& engine, double x, double y) {
    // Rolls of 0 to 100 and 101 to 200 give the two diagonals, with posts at 12 and 36 out from
    // (x, y) on each side; 201 to 299 give the row of five, 20 below y.
    int r = Random(300);
    if (r <= 100) {
        for (int d : {12, 36}) Obstacle(engine, x + d, y - d, okMark);
        for (int d : {12, 36}) Obstacle(engine, x - d, y + d, okMark);
    } else if (r <= 200) {
        for (int d : {12, 36}) Obstacle(engine, x + d, y + d, okMark);
        for (int d : {12, 36}) Obstacle(engine, x - d, y - d, okMark);
    } else {
        for (int d : {-15, -30, 0, 15, 30}) Obstacle(engine, x + d, y + 20, okMark);
    }
}

// Three boxes or cans: a row, a V or a column, each object with its own small jitter.
void TrioPattern(TOmegaSprite& engine, double x, double y, int kind) {
    int r = Random(300);
    if (r <= 100) {
        for (int dx : {0, 40, 80}) {
            // Each box gets its own offset of 0 to 39, so the row's Y spans y - 20 to y + 19.
            double jy = Random(40);
            Obstacle(engine, x + dx, y - 20 + jy, kind);
        }
    } else if (r <= 200) {
        constexpr std::array<TPointD, 3> V{{{0, -10}, {20, -40}, {40, -10}}};
        for (TPointD p : V) {
            double jy = Random(20);
            Obstacle(engine, x + p.X, y + p.Y + jy, kind);
        }
    } else {
        for (int dy : {0, -40, -80}) {
            double jx = Random(20);
            Obstacle(engine, x - 10 + jx, y + dy, kind);
        }
    }
}

} // namespace

void PlaceObstacles(TOmegaSprite& engine, double x, double y) {
    if (!Race) return;
    const TLevelSettings& s = Race->LevelSettings;
    // ObstacleChance is out of 1000: at 700, seven new segments in ten get a group.
    if (Random(1000) >= s.ObstacleChance) return;
    // Only the first ObstacleVariety cases can come up, so a low variety keeps to puddles, posts
    // and spikes.
    switch (Random(s.ObstacleVariety)) {
    case 0:
        Obstacle(engine, x, y, okPuddle);
        break;
    case 1:
        MarkPattern(engine, x, y);
        break;
    case 2:
        Obstacle(engine, x, y, okSpikes);
        break;
    case 3:
        Obstacle(engine, x, y, okBarrier);
        break;
    case 4:
        TrioPattern(engine, x, y, okBoxes);
        break;
    case 5:
        Obstacle(engine, x, y, okBomb);
        break;
    case 6:
        TrioPattern(engine, x, y, okCan1);
        break;
    case 7:
        TrioPattern(engine, x, y, okCan2);
        break;
    default:
        break;
    }
}

TBonus::TBonus(TOmegaSprite* engine, double x, double y, int kind) : TSprite(engine) {
    // Clamped so that the kind can index the eight-entry tables.
    Kind = std::clamp(kind, 0, 7);
    const char* image = ObstacleImages[size_t(Kind)];
    double angle = 0;
    if (Kind == okPuddle) {
        int r = Random(100);
        // Skids is true for rolls up to 70, which covers "luga" and "kolodec2"; only "kolodec1"
        // lets the bike pass unharmed.
        image = r <= 33 ? "luga" : r <= 70 ? "kolodec2" : "kolodec1";
        Skids = r <= 70;
    } else if (Kind == okBoxes) {
        image = Random(10) <= 5 ? "boxes2" : "boxes";
    } else if (Kind == okBomb) {
        angle = Random(40) - 20;
    }
    LastFrame = ObstacleLastFrame[size_t(Kind)];
    SetImage(Race ? Race->Image(image) : nullptr);
    SetName("bonus");
    SetPatternIndex(0);
    Angle = float(angle);
    CenterX = 0.5f;
    CenterY = 0.5f;
    SetZ(zl::Obstacle);
    world::CentreSprite(*this, x, y);
    Quad = world::SpriteRect(*this);
}

void TBonus::DoMove(int) {
    // A barrier plays its break once; everything else tumbles while it slides.
    bool animate = Kind == okBarrier ? Breaking && PatternIndex < LastFrame : PushSpeed > 0;
    if (animate) {
        // With the reset to 1 and the rise after it, the first frame step comes after 5 frames and
        // each later step after 4; kinds whose last frame is 0 stay on frame 0.
        if (FrameTicks % 5 == 0) {
            int next = PatternIndex + 1;
            SetPatternIndex(next > LastFrame ? 0 : next);
            FrameTicks = 1;
        }
        FrameTicks += 1;
    }
    // Spin loses 0.1 a frame towards zero and stops once it is within 0.2, so a spin of 3 turns
    // the picture for about 28 frames.
    if (Kind != okBarrier && std::fabs(Spin) > 0.2) {
        Angle = float(Angle + Spin);
        Spin += Spin > 0 ? -0.1 : 0.1;
    }
    if (PushSpeed > 0) {
        SetX(float(X + std::cos(PushAngle * world::DegToRad) * PushSpeed));
        SetY(float(Y + std::sin(PushAngle * world::DegToRad) * PushSpeed));
        // The slide loses 0.01 a frame and snaps to 0 at 0.03, so a push of 4 runs for about 397
        // frames.
        PushSpeed = PushSpeed <= 0.03 ? 0 : PushSpeed - 0.01;
    }
    // An upright square that does not turn with the picture.
    TPointD c = world::SpriteCentre(*this);
    // The corners lie on a circle of half the picture's diagonal, in the four diagonal directions,
    // so the square keeps its size whatever Angle shows.
    double radius = std::hypot(Width / 2.0, Height / 2.0);
    constexpr std::array<double, 4> CornerDirections{135, -135, -45, 45};
    for (size_t k = 0; k < 4; ++k)
        Quad[k] = {c.X + radius * std::cos(CornerDirections[k] * world::DegToRad),
                   c.Y + radius * std::sin(CornerDirections[k] * world::DegToRad)};
    TPlayer* p = world::RacePlayer();
    Touching = p && QuadsOverlap(p->Corners, Quad);
    // Touching is recorded even while the bike blinks; only the effect is held back.
    if (Touching && !p->Blinking) ContactEffect();
    // Contact is tested before this frame's scroll moves the obstacle.
    world::ScrollWithPlayer(*this);
    if (Y > ObstacleRemoveY) Dead();
}

void TBonus::ContactEffect() {
    TPlayer* p = world::RacePlayer();
    if (!p || !Race) return;
    switch (Kind) {
    case okPuddle:
        if (!Skids) return;
        // The skid sound is not restarted while it is still playing, though the effect repeats on
        // every frame of contact.
        if (!Race->SoundPlaying("skid")) Race->PlaySound("skid");
        p->Skidding = true;
        // The course is nudged by -10 to 9 degrees on each frame of contact.
        p->Course += Random(20) - 10;
        return;
    case okBomb: {
        Engine->Spawn<TExplose>(396.0, 450.0, 1);
        Race->PlaySound("exp");
        // The spin happens only when health is above the 40 that this blast takes away.
        if (p->Health > 40) {
            p->CenterX = p->CenterY = 0.5f;
            // The shadow gets the same pivot so that it turns with the bike.
            if (p->Shadow) p->Shadow->CenterX = p->Shadow->CenterY = 0.5f;
            bool left = Random(10) <= 5;
            double rate = 10 + Random(5);
            p->SpinRate = left ? -rate : rate;
            p->Spinning = true;
        }
        // The bomb is marked dead before the damage, so its effect runs only once.
        Dead();
        p->Damage(40);
        return;
    }
    case okSpikes:
        // Spikes do not stack while the bike is slowed: a MaxSpeed of 10 drops to 5 once, and grip
        // to a third.
        if (p->Slowed) return;
        p->Slowed = true;
        p->SlowTimer = 400;
        p->Speed /= 2;
        p->MaxSpeed /= 2;
        p->Acceleration /= 2;
        p->Grip /= 3;
        Race->PlaySound("sweep");
        return;
    default: {
        // Reversing makes PushSpeed negative: no slide and no second break sound.
        if (PushSpeed == 0 && BreakSounds[size_t(Kind)]) Race->PlaySound(BreakSounds[size_t(Kind)]);
        Breaking = true;
        // Repeated on each frame of contact: a bike at speed 10 pushes a barrier at 2 and any
        // other breakable at 5.
        PushSpeed = p->Speed / (Kind == okBarrier ? 5 : 2);
        Spin = Random(10) > 5 ? 3 : -3;
        // The slide heads within 20 degrees either side of the bike's course.
        PushAngle = p->Course - 20 + Random(40);
        // Rolls of 31 to 39 hurt the bike, which is 9 contact frames in 40.
        if (Random(40) > 30) p->Damage(1);
        return;
    }
    }
}

TBonusImage::TBonusImage(TOmegaSprite* engine, double x, double y, int kind) : TSprite(engine), Kind(kind) {
    const char* image = nullptr;
    // The last entry that matches wins; when no kind matches, no image is set.
    for (const TPickupPicture& picture : PickupPictures)
        if (picture.Kind == kind) image = picture.Image;
    if (image && Race) SetImage(Race->Image(image));
    SetName("bonusimage");
    SetPatternIndex(0);
    Angle = 0;
    CenterX = 0.5f;
    CenterY = 0.5f;
    SetZ(zl::BonusImage);
    world::CentreSprite(*this, x, y);
}

void TBonusImage::DoMove(int) {
    // The picture cycles through frames 0 to 7, first stepping after 10 frames and then every 9.
    if (FrameTicks % 10 == 0) {
        SetPatternIndex(PatternIndex >= 7 ? 0 : PatternIndex + 1);
        FrameTicks = 1;
    }
    FrameTicks += 1;
}

int DrawBonusKind() {
    if (!Race) return pkMoney;
    const TLevelSettings& s = Race->LevelSettings;
    // Tier 0 means that no weapons are offered.
    int tier = std::clamp(s.WeaponTier, 0, 3);
    // No roll at all while no weapons are on offer.
    if (tier == 0) return Roll(ItemRolls, Random(1000));
    int roll = Random(1000);
    // A roll of 0 always goes on to the weapon roll; with an ItemChance of 300, rolls 1 to 300
    // give an item and the other 700 give a weapon.
    if (roll >= 1 && roll <= s.ItemChance) return Roll(ItemRolls, Random(1000));
    return Roll(WeaponRolls[size_t(tier - 1)], Random(200));
}
