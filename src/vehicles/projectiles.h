// The player's shots: bullets, shotgun pellets, rifle bullets and rockets. They fly in screen
// coordinates (the world's scroll does not carry them), hit opponents' outlines, and leave when
// they leave the screen or, for pellets, fade out.
#pragma once

#include "platform/sprite.h"

#include <array>

struct TShotKind {
    const char* Image;
    double ShotSpeed;
    int ShotDamage;
};
// By ShotType: gun bullet, shotgun pellet, rifle bullet, bazooka rocket (whose speed grows).
constexpr std::array<TShotKind, 4> PlayerShotKinds{{
    {"pula1", 5, 5},
    {"pula1_2", 9, 3},
    {"pula1_2", 7, 3},
    {"pula1_3", 4, 20},
}};

class TPlayerPula : public TSprite {
  public:
    // A shot of `shotType` (0..3) centred on (centreX, centreY) flying along `direction` degrees.
    TPlayerPula(TOmegaSprite* engine, double centreX, double centreY, int shotType, double direction);

    int ShotType = 0;
    double Direction = 0;
    double ShotSpeed = 0;
    int ShotDamage = 0;
    int LifeCount = 0, LifeSpan = 20;
    bool Fading = false;
    int TrailCounter = 0;

    void DoMove(int moveCount) override;
};
