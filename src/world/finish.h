// The finish line near the end of the road (an invisible trigger with a visible marker beside
// the road) and the three words of the start countdown.
#pragma once

#include "platform/sprite.h"
#include "vehicles/quad.h"
#include "world/world_sprite.h"

#include <array>

// The finish marker beside the road; the finish line places it.
class TFLineImage : public TSprite {
  public:
    // The marker with its top-left corner at (x, y); its owner places it every frame.
    TFLineImage(TOmegaSprite* engine, double x, double y);
};

// The invisible line across the road that ends the race when the bike first touches it.
class TFinishLine : public TSprite {
  public:
    // The line centred on (x, y), turned by `angle`, with its marker.
    TFinishLine(TOmegaSprite* engine, double x, double y, double angle);

    double LineAngle = 0;
    TQuad Quad{};
    std::array<double, 4> CornerAngles{};
    TFLineImage* Marker = nullptr;

    // Follows the world, places the marker, and ends the race the first time the bike touches it.
    void DoMove(int moveCount) override;

  private:
    world::TTurnedRect Turned;
};

// One word of the start countdown.
class TWords : public TSprite {
  public:
    // Countdown word 0, 1 or 2 in the middle of the screen; it grows, holds, shrinks and goes.
    TWords(TOmegaSprite* engine, int word);
    int Word = 0;
    int FrameTicks = 1;
    void DoMove(int moveCount) override;
};
