// The visual effects of a race: explosions, muzzle flashes, exhaust and fire smoke, skid puffs,
// a car's flame, the bike's shadow and police lights. Each runs by itself and removes itself when
// done, except the attached ones, whose owner places and removes them.
#pragma once

#include "platform/sprite.h"

// An explosion of one of three kinds, played once where it was made, then gone.
class TExplose : public TSprite {
  public:
    TExplose(TOmegaSprite* engine, double x, double y, int kind);
    int FrameTicks = 1;
    void DoMove(int moveCount) override;
};

// A muzzle flash of one of the fire kinds, turned by its angle, played once, then gone.
class TFire : public TSprite {
  public:
    TFire(TOmegaSprite* engine, double x, double y, int kind, double angle);
    int FrameTicks = 1;
    void DoMove(int moveCount) override;
};

// A puff of exhaust or shot smoke that drifts, fades and goes.
class TSmoke : public TSprite {
  public:
    TSmoke(TOmegaSprite* engine, double x, double y);
    int FrameTicks = 1;
    void DoMove(int moveCount) override;
};

// A puff of darker smoke above a burning car; drifts a little wider than TSmoke, fades and goes.
class TFireSmoke : public TSprite {
  public:
    TFireSmoke(TOmegaSprite* engine, double x, double y);
    int FrameTicks = 1;
    void DoMove(int moveCount) override;
};

// A skid mark: scrolls with the road, fades frame by frame and goes.
class TDim : public TSprite {
  public:
    TDim(TOmegaSprite* engine, double x, double y, bool hidden);
    int FrameTicks = 1;
    void DoMove(int moveCount) override;
};

// The flame of a burning opponent: loops its frames; its owner shows, places and removes it.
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

// One of a police car's two roof lights, pulsing; its owner places and removes it.
class TPoliceLight : public TSprite {
  public:
    TPoliceLight(TOmegaSprite* engine, double x, double y, int frame);
    int Direction = 1;
    void DoMove(int moveCount) override;
};
