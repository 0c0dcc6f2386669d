// STUB: the car base; replaced by the vehicles work.
#include "vehicles/car.h"

TCar::TCar(TOmegaSprite* engine, double, double, int kind, const std::string& name, double heading, int)
    : TSprite(engine), Kind(kind), Heading(heading), Course(heading) {
    SetName(name);
}
TCar::~TCar() = default;
void TCar::LoadCarType() {}
void TCar::Accelerate() {}
void TCar::Brake() {}
void TCar::TurnLeft() {}
void TCar::TurnRight() {}
void TCar::UpdateOutline() {}
TPointD TCar::MotionStep(const TMotionConstants&) {
    return {};
}
TPointD TCar::Pivot() const {
    return {X + Width / 2.0, Y + Height * 0.3};
}
TPointD TCar::Centre() const {
    return {X + Width / 2.0, Y + Height / 2.0};
}
void TCar::DoCollision(TSprite*, int, int) {}
