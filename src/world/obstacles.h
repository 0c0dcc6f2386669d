// Things lying on the road that hinder the bike (TBonus: puddles and manholes, bombs, spikes,
// barriers, boxes, marker posts, cans), their placement in groups on new segments, and the
// pickup pictures opponents carry (TBonusImage) with the draw of what such an opponent carries.
#pragma once

#include "platform/sprite.h"
#include "vehicles/quad.h"
#include "world/pickup_kinds.h"

// Obstacle kinds.
enum TObstacleKind : int {
    okPuddle = 0, // "luga" and the two manholes
    okBomb = 1,
    okSpikes = 2,
    okBarrier = 3,
    okBoxes = 4,
    okMark = 5,
    okCan1 = 6,
    okCan2 = 7,
};

// An obstacle lying on the road and what touching it does to the bike.
class TBonus : public TSprite {
  public:
    // An obstacle of `kind` (0..7) centred on (x, y); puddles, bombs and boxes draw their
    // picture or tilt at random.
    TBonus(TOmegaSprite* engine, double x, double y, int kind);

    TQuad Quad{};
    bool Touching = false;
    int Kind = 0;
    bool Skids = false;
    int LastFrame = 0;
    bool Breaking = false;
    int FrameTicks = 1;
    double PushSpeed = 0;
    double PushAngle = 0;
    double Spin = 0;

    void DoMove(int moveCount) override;
    // What one frame of contact does to the bike.
    void ContactEffect();
};

// The picture of the pickup an opponent carries.
class TBonusImage : public TSprite {
  public:
    // The animated picture of pickup `kind` centred on (x, y); kinds without a picture stay blank.
    TBonusImage(TOmegaSprite* engine, double x, double y, int kind);
    int Kind = 0;
    int FrameTicks = 1;
    void DoMove(int moveCount) override;
};

// Maybe lays an obstacle group around (x, y), by the level's obstacle chance and variety.
void PlaceObstacles(TOmegaSprite& engine, double x, double y);

// The pickup a bonus-carrying opponent gets: an item, or from weapon tier 1 on maybe a weapon.
int DrawBonusKind();
