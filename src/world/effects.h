// The visual effects of a race: explosions, muzzle flashes, exhaust and fire smoke, skid puffs,
// a car's flame, the bike's shadow and police lights. Each runs by itself and removes itself when
// done, except the attached ones, whose owner places and removes them.
#pragma once

#include "platform/sprite.h"

class TExplose : public TSprite {
  public:
    TExplose(TOmegaSprite* engine, double x, double y, int kind);
    int FrameTicks = 1;
    void DoMove(int moveCount) override;
};

class TFire : public TSprite {
  public:
    TFire(TOmegaSprite* engine, double x, double y, int kind, double angle);
    int FrameTicks = 1;
    void DoMove(int moveCount) override;
};

class TSmoke : public TSprite {
  public:
    TSmoke(TOmegaSprite* engine, double x, double y);
    int FrameTicks = 1;
    void DoMove(int moveCount) override;
};

class TFireSmoke : public TSprite {
  public:
    TFireSmoke(TOmegaSprite* engine, double x, double y);
    int FrameTicks = 1;
    void DoMove(int moveCount) override;
};

class TDim : public TSprite {
  public:
    TDim(TOmegaSprite* engine, double x, double y, bool hidden);
    int FrameTicks = 1;
    void DoMove(int moveCount) override;
};

class TPlamya : public TSprite {
  public:
    TPlamya(TOmegaSprite* engine, double x, double y);
    int FrameTicks = 1;
    void DoMove(int moveCount) override;
};

// The bike's shadow: copies the player's current image every frame; the bike places it.
class TCarTen : public TSprite {
  public:
    TCarTen(TOmegaSprite* engine, double x, double y);
    void DoMove(int moveCount) override;
};

class TPoliceLight : public TSprite {
  public:
    TPoliceLight(TOmegaSprite* engine, double x, double y, int frame);
    int Direction = 1;
    void DoMove(int moveCount) override;
};
