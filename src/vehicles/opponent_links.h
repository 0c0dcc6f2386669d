// The few things opponents need from the road obstacles: the animated pickup marker a truck
// shows above itself and the draw of the pickup it carries. Both live with the obstacles; these
// two functions are the one place the opponents reach them through.
#pragma once

class TSprite;
class TOmegaSprite;

// A TBonusImage of `kind` centred on (centreX, centreY), owned by the engine.
TSprite* SpawnBonusMarker(TOmegaSprite* engine, double centreX, double centreY, int kind);
// The bonus-kind draw for a bonus-carrying opponent.
int DrawCarriedBonusKind();
