// The player's shots (see projectiles.h).
#include "vehicles/projectiles.h"

#include "vehicles/enemy_pula.h"

#include "vehicles/car.h"
#include "world/effects.h"
#include "world/race.h"
#include "world/z_layers.h"

#include <cmath>

namespace {

constexpr double DegToRad = 0.017453292519943295769;
// Pellet and Rocket are ShotType values (indexes into PlayerShotKinds); only these two types get
// extra behaviour each frame.
constexpr int Pellet = 1, Rocket = 3;

// Shots leave once outside this area; dead ones are parked below it.
constexpr double AreaLeft = -50, AreaTop = -50, AreaRight = 850, AreaBottom = 700;
constexpr float ParkedY = 900;

} // namespace

// ShotType is clamped to 0..3 so it always indexes the four-entry PlayerShotKinds table; for
// example a shotType of 5 becomes 3, a rocket.
TPlayerPula::TPlayerPula(TOmegaSprite* engine, double centreX, double centreY, int shotType, double direction)
    : TSprite(engine), ShotType(shotType < 0   ? 0
                                : shotType > 3 ? 3
                                               : shotType),
      Direction(direction) {
    const TShotKind& kind = PlayerShotKinds[size_t(ShotType)];
    SetImage(Race ? Race->Image(kind.Image) : nullptr);
    ShotSpeed = kind.ShotSpeed;
    ShotDamage = kind.ShotDamage;
    Visible = true;
    SetPatternIndex(0);
    CenterX = 0.5f;
    CenterY = 0.5f;
    Angle = float(direction - 90);
    // X and Y are the top-left corner, so half the picture's size is subtracted to centre the shot
    // on (centreX, centreY).
    SetX(float(centreX - Width / 2.0));
    SetY(float(centreY - Height / 2.0));
    SetName("playerpula");
    SetZ(zl::PlayerShot);
    SetAlpha(255);
    LifeCount = 0;
    LifeSpan = 20;
    Fading = false;
    TrailCounter = 0;
}

void TPlayerPula::DoMove(int) {
    // One shot damages every opponent it touches in this frame.
    if (Race) HitOpponents(*this, ShotDamage, ShotType);

    const double direction = Direction * DegToRad;
    SetX(float(X + std::cos(direction) * ShotSpeed));
    SetY(float(Y + std::sin(direction) * ShotSpeed));

    // A pellet starts fading at its 20th frame and loses 30 alpha a frame: 255, 225, down to 15,
    // then it dies on the next frame.
    if (ShotType == Pellet) {
        LifeCount += 1;
        if (LifeCount >= LifeSpan) Fading = true;
        if (Fading) {
            if (Alpha <= 30)
                Dead();
            else
                SetAlpha(Alpha - 30);
        }
    }

    if (ShotType == Rocket) {
        // The rocket speeds up by 0.05 a frame, for example from 4 to 9 after 100 frames.
        ShotSpeed += 0.05;
        // TrailCounter starts at 0, so the first frame leaves smoke and then every third frame
        // does.
        if (TrailCounter % 3 == 0) {
            const double a = (Angle - 90) * DegToRad;
            Engine->Spawn<TSmoke>(X + Width + 4 * std::cos(a), Y + Height / 2.0 + 4 * std::sin(a));
            TrailCounter = 0;
        }
        TrailCounter += 1;
    }

    if (Y < AreaTop || Y > AreaBottom || X < AreaLeft || X > AreaRight) Dead();
    // Parked out of everyone's reach until the engine frees it.
    if (IsDead()) SetY(ParkedY);
}
