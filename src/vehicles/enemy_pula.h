// TEnemyPula: a shot fired by an armed opponent or a police car at the player. It follows the
// world's sideways shift only, hits the bike's outline with a 3x3 box and leaves the screen area.
// HitOpponents is the player's shots' side of the same contact.
#pragma once

#include "platform/sprite.h"
#include "vehicles/quad.h"

#include <array>

struct TEnemyShotType {
    const char* Image;
    double Speed;
    int Damage;
};
// 0 opponent guns, 1 heavier guns and police variant 0, 2 rockets (speed grows by 0.05 a frame).
constexpr std::array<TEnemyShotType, 3> EnemyShotTypes{
    {{"pula2", 5, 8}, {"pula2_2", 6, 12}, {"pula2_3", 2, 25}}};
constexpr double RocketSpeedGain = 0.05;

class TEnemyPula : public TSprite {
  public:
    TEnemyPula(TOmegaSprite* engine, double centreX, double centreY, int shotType, double direction);

    int ShotType = 0;
    double Direction = 0, ShotSpeed = 0;
    int ShotDamage = 0;
    int TrailCounter = 0;

    void DoMove(int moveCount) override;
};

// A shot's hit box: the 3x3 square whose top-left corner is the sprite's position.
TQuad ShotHitBox(const TSprite& shot);
// True when (x, y) lies outside the area a shot may fly in.
bool ShotOffScreen(double x, double y);

// The hits of one player shot this frame: every opponent whose outline the hit box touches gets
// an explosion and the shot's damage, in slot order; a car brought to 0 health or below counts
// in CarsDestroyed. The shot is marked dead on the first hit. True when anything was hit.
// shotType 3 (rocket) explodes big with "exp", others small with "pula".
bool HitOpponents(TSprite& shot, int damage, int shotType);
