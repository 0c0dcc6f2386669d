// TGroundPoint: an invisible marker of a vehicle's ground contact. Road segments set OnRoad on
// the player's points; the owning vehicle places them and clears the flag every frame.
#pragma once

#include "platform/sprite.h"

class TGroundPoint : public TSprite {
  public:
    TGroundPoint(TOmegaSprite* engine, double centreX, double centreY, double offsetAngle);
    bool OnRoad = false;
    double OffsetAngle = 0;
};
