// The opponents' way to the road obstacles' pickup marker and bonus-kind draw.
#include "vehicles/opponent_links.h"

#include "world/obstacles.h"

TSprite* SpawnBonusMarker(TOmegaSprite* engine, double centreX, double centreY, int kind) {
    return engine->Spawn<TBonusImage>(centreX, centreY, kind);
}

int DrawCarriedBonusKind() {
    return DrawBonusKind();
}
