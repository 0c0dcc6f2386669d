// STUB: the player's bike; replaced by the vehicles work.
#include "vehicles/player.h"

TPlayer::TPlayer(TOmegaSprite* engine, double centreX, double centreY, const std::string& name,
                 double heading)
    : TCar(engine, centreX, centreY, -1, name, heading, 3) {}
void TPlayer::DoMove(int) {}
void TPlayer::Damage(int) {}
void TPlayer::Repair(int) {}
void TPlayer::StartBlinking() {
    BlinkLength = 200;
    BlinkCount = 0;
    Blinking = true;
}
void TPlayer::Fire() {}
void TPlayer::CheckCarCollisions() {}
void TPlayer::CollideWithCar(int) {}
