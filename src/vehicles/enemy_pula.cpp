// Opponents' shots and the player's shots' hits on opponents (see enemy_pula.h).
#include "vehicles/enemy_pula.h"

#include "vehicles/enemy_car.h"
#include "vehicles/player.h"
#include "world/effects.h"
#include "world/race.h"
#include "world/z_layers.h"

#include <algorithm>
#include <cmath>

namespace {
// Direction is kept in degrees; this turns it into radians for cos and sin.
constexpr double Rad = 3.14159265358979323846 / 180.0;
}

TQuad ShotHitBox(const TSprite& shot) {
    double x = shot.X, y = shot.Y;
    // The square grows right and down from the sprite's top-left corner and ignores the sprite's
    // size and rotation.
    return {{{x, y}, {x, y + 3}, {x + 3, y + 3}, {x + 3, y}}};
}

bool ShotOffScreen(double x, double y) {
    // The flight area is x from -50 to 850 and y from -50 to 700, edges included: y = 700 is still
    // inside, 700.5 is not.
    return y < -50 || y > 700 || x < -50 || x > 850;
}

TEnemyPula::TEnemyPula(TOmegaSprite* engine, double centreX, double centreY, int shotType, double direction)
    : TSprite(engine), ShotType(std::clamp(shotType, 0, 2)), Direction(direction) {
    const TEnemyShotType& type = EnemyShotTypes[size_t(ShotType)];
    SetImage(Race->Image(type.Image));
    ShotSpeed = type.Speed;
    ShotDamage = type.Damage;
    SetName("enemypula");
    SetZ(zl::EnemyShot);
    Visible = true;
    SetPatternIndex(0);
    CenterX = CenterY = 0.5f;
    // The sprite is drawn rotated 90 degrees less than its flight direction, so a shot flying
    // along +Y (Direction 90) is drawn unrotated.
    Angle = float(Direction - 90);
    SetX(float(centreX - Width / 2.0));
    SetY(float(centreY - Height / 2.0));
}

void TEnemyPula::DoMove(int) {
    TPlayer* player = Race->Player;
    if (player) {
        // The shot takes the world's horizontal scroll and the bike's horizontal push; nothing
        // moves it along Y except its own flight.
        SetX(float(X + player->ScrollX));
        SetX(float(X + player->PushX));
    }

    // The hit is tested before this frame's flight step, and a shot already dead cannot hit again.
    if (player && !IsDead() && QuadsOverlap(ShotHitBox(*this), player->Corners)) {
        if (!Race->SoundPlaying("pula")) Race->PlaySound("pula");
        Engine->Spawn<TExplose>(double(X), double(Y), 0);
        Dead();
        // The shot dies even when the bike's Damage ignores the blow.
        player->Damage(ShotDamage);
    }

    SetX(float(X + std::cos(Direction * Rad) * ShotSpeed));
    SetY(float(Y + std::sin(Direction * Rad) * ShotSpeed));
    if (ShotType == 2) {
        // Rockets speed up every frame: 2, then 2.05, 2.1, and 3 after twenty frames.
        ShotSpeed += RocketSpeedGain;
        // The counter runs 0, 1, 2, 3 and spawns smoke at 0 and at 3 before resetting, so a puff
        // comes every third frame.
        if (TrailCounter % 3 == 0) {
            double a = (Angle - 90) * Rad;
            Engine->Spawn<TSmoke>(X + Width + 4 * std::cos(a), Y + Height / 2.0 + 4 * std::sin(a));
            TrailCounter = 0;
        }
        TrailCounter += 1;
    }

    if (ShotOffScreen(X, Y)) Dead();
    // Out of everyone's reach until the engine frees it.
    if (IsDead()) SetY(900);
}

bool HitOpponents(TSprite& shot, int damage, int shotType) {
    TRace& race = *Race;
    if (race.CarCount < 1) return false;
    const TQuad box = ShotHitBox(shot);
    bool hit = false;
    for (int s = 0; s < CarSlots; ++s) {
        TEnemyCar* car = race.Cars[size_t(s)];
        // Unused slots, empty slots and cars the box does not touch are skipped; the loop goes on
        // after a hit, so one shot can hit several cars in one frame.
        if (!race.CarSlotUsed[size_t(s)] || !car || !QuadsOverlap(box, car->Corners)) continue;
        if (shotType == 3) {
            race.Engine.Spawn<TExplose>(double(shot.X), double(shot.Y), 2);
            race.PlaySound("exp");
        } else {
            race.Engine.Spawn<TExplose>(double(shot.X), double(shot.Y), 0);
            if (!race.SoundPlaying("pula")) race.PlaySound("pula");
        }
        shot.Dead();
        hit = true;
        // This check must run before TakeDamage, because it needs the health from before the blow.
        if (CountsAsDestroyed(car->Health, damage, car->Wrecked)) race.CarsDestroyed += 1;
        car->TakeDamage(damage);
    }
    return hit;
}
