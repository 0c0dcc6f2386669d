// STUB: visual effects; replaced by the vehicles work.
#include "world/effects.h"

TExplose::TExplose(TOmegaSprite* engine, double, double, int) : TSprite(engine) {}
void TExplose::DoMove(int) {}
TFire::TFire(TOmegaSprite* engine, double, double, int, double) : TSprite(engine) {}
void TFire::DoMove(int) {}
TSmoke::TSmoke(TOmegaSprite* engine, double, double) : TSprite(engine) {}
void TSmoke::DoMove(int) {}
TFireSmoke::TFireSmoke(TOmegaSprite* engine, double, double) : TSprite(engine) {}
void TFireSmoke::DoMove(int) {}
TDim::TDim(TOmegaSprite* engine, double, double, bool) : TSprite(engine) {}
void TDim::DoMove(int) {}
TPlamya::TPlamya(TOmegaSprite* engine, double, double) : TSprite(engine) {}
void TPlamya::DoMove(int) {}
TCarTen::TCarTen(TOmegaSprite* engine, double, double) : TSprite(engine) {}
void TCarTen::DoMove(int) {}
TPoliceLight::TPoliceLight(TOmegaSprite* engine, double, double, int) : TSprite(engine) {}
void TPoliceLight::DoMove(int) {}
