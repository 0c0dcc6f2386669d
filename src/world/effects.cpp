// The visual effects of a race (see effects.h). Frame counters: a step "on multiples of n" runs
// when FrameTicks is a multiple of n and sets it back (to 0, or to 1 for the explosion and the
// muzzle flash, whose first step comes in the n-th frame and the others every n - 1 frames);
// then FrameTicks grows by 1.
#include "world/effects.h"

#include "platform/random.h"
#include "vehicles/player.h"
#include "world/race.h"
#include "world/z_layers.h"

#include <array>

namespace {

constexpr std::array<const char*, 3> ExploseImages{"explose1", "explose2", "explose3"};
constexpr std::array<const char*, 4> FireImages{"fire1", "fire2", "fire3", "fire4"};
constexpr int ExploseLastFrame = 9;
constexpr int FireLastFrame = 2;
constexpr int DimLastFrame = 4;
constexpr int PlamyaFrames = 9;

TOmegaImageItem* RaceImage(const char* name) {
    return Race ? Race->Image(name) : nullptr;
}

// Index into a table of `count` entries, whatever the caller passes.
size_t Clamp(int value, size_t count) {
    if (value < 0) return 0;
    return size_t(value) < count ? size_t(value) : count - 1;
}

void CentreOn(TSprite& sprite, double x, double y) {
    sprite.SetX(float(x - sprite.Width / 2.0));
    sprite.SetY(float(y - sprite.Height / 2.0));
}

// What every effect sets at creation: image, name, opacity, layer, frame 0 and the pivot.
void Setup(TSprite& sprite, TOmegaImageItem* image, const char* name, int alpha, int z, float centerX,
           float centerY) {
    sprite.SetImage(image);
    sprite.SetName(name);
    sprite.SetAlpha(alpha);
    sprite.SetZ(z);
    sprite.SetPatternIndex(0);
    sprite.CenterX = centerX;
    sprite.CenterY = centerY;
}

// Advances the frame; false at the last frame, and when a picture with fewer frames than
// expected stops the advance (so a short picture cannot keep an effect alive for ever).
bool NextFrame(TSprite& sprite, int lastFrame) {
    const int frame = sprite.PatternIndex;
    if (frame >= lastFrame) return false;
    sprite.SetPatternIndex(frame + 1);
    return sprite.PatternIndex != frame;
}

// The explosion's and the flash's animation: on multiples of n, set back to 1, the frame
// advances, and the step after the last frame removes the sprite.
void PlayOnce(TSprite& sprite, int& frameTicks, int n, int lastFrame) {
    if (frameTicks % n == 0) {
        frameTicks = 1;
        if (!NextFrame(sprite, lastFrame)) sprite.Dead();
    }
    frameTicks += 1;
}

void SetGrey(TSprite& sprite, int level) {
    sprite.SetRed(level);
    sprite.SetGreen(level);
    sprite.SetBlue(level);
}

// The world's shift of this frame: the bike's scroll and push (none without a bike).
struct TShift {
    double ScrollX = 0, ScrollY = 0, PushX = 0, PushY = 0;
};
TShift WorldShift() {
    TShift s;
    if (Race && Race->Player) {
        const TPlayer& p = *Race->Player;
        s = {p.ScrollX, p.ScrollY, p.PushX, p.PushY};
    }
    return s;
}

// One step of the smoke family: drift with a share of the world's shift and a sideways jitter
// of Random(jitter) - 1.5, then on every third frame grow and fade.
void SmokeStep(TSprite& smoke, int& frameTicks, int jitter, int fade) {
    const TShift s = WorldShift();
    smoke.SetX(float(smoke.X + 0.3 * s.ScrollX + s.PushX));
    smoke.SetX(float(smoke.X + (Random(jitter) - 1.5)));
    smoke.SetY(float(smoke.Y + 0.3 * s.ScrollY + s.PushY));
    if (frameTicks % 3 == 0) {
        frameTicks = 0;
        smoke.ScaleX += 0.04f;
        smoke.ScaleY += 0.04f;
        if (smoke.Alpha <= 30)
            smoke.Dead();
        else
            smoke.SetAlpha(smoke.Alpha - fade);
    }
    frameTicks += 1;
}

} // namespace

TExplose::TExplose(TOmegaSprite* engine, double x, double y, int kind) : TSprite(engine) {
    Setup(*this, RaceImage(ExploseImages[Clamp(kind, ExploseImages.size())]), "explose", 230, zl::Effect,
          0.5f, 0.5f);
    Angle = float(Random(360));
    Visible = true;
    CentreOn(*this, x, y);
}

void TExplose::DoMove(int) {
    // Stays where it was made while the road scrolls beneath it.
    PlayOnce(*this, FrameTicks, 3, ExploseLastFrame);
}

TFire::TFire(TOmegaSprite* engine, double x, double y, int kind, double angle) : TSprite(engine) {
    Setup(*this, RaceImage(FireImages[Clamp(kind, FireImages.size())]), "fire", 230, zl::Effect, 0.5f, 0.5f);
    Angle = float(angle);
    Visible = true;
    CentreOn(*this, x, y);
}

void TFire::DoMove(int) {
    PlayOnce(*this, FrameTicks, 5, FireLastFrame);
}

TSmoke::TSmoke(TOmegaSprite* engine, double x, double y) : TSprite(engine) {
    Setup(*this, RaceImage("smoke"), "smoke", 200, zl::Smoke, 0.5f, 0.5f);
    ScaleX = ScaleY = 0.4f;
    SetGrey(*this, 150 + Random(100));
    CentreOn(*this, x, y);
}

void TSmoke::DoMove(int) {
    SmokeStep(*this, FrameTicks, 4, 25);
}

TFireSmoke::TFireSmoke(TOmegaSprite* engine, double x, double y) : TSprite(engine) {
    Setup(*this, RaceImage("firesmoke"), "firesmoke", 200, zl::FireSmoke, 0.5f, 0.5f);
    ScaleX = ScaleY = 0.5f;
    SetGrey(*this, 180 + Random(70));
    CentreOn(*this, x, y);
}

void TFireSmoke::DoMove(int) {
    // The wider jitter drifts it right by a pixel a frame on average.
    SmokeStep(*this, FrameTicks, 6, 15);
}

TDim::TDim(TOmegaSprite* engine, double x, double y, bool hidden) : TSprite(engine) {
    TOmegaImageItem* image = hidden ? (Race ? Race->MenuImages.Find("dim") : nullptr) : RaceImage("dim");
    Setup(*this, image, "arrow", 200, zl::Smoke, 0.0f, 0.5f);
    Visible = !hidden;
    ScaleX = ScaleY = 0.5f;
    CentreOn(*this, x, y);
}

void TDim::DoMove(int) {
    const TShift s = WorldShift();
    SetX(float(X + 0.7 * s.ScrollX + s.PushX));
    SetY(float(Y + 0.7 * s.ScrollY + s.PushY));
    if (FrameTicks % 3 == 0) {
        FrameTicks = 0;
        if (NextFrame(*this, DimLastFrame))
            SetAlpha(Alpha - 15);
        else
            Dead();
    }
    FrameTicks += 1;
}

TPlamya::TPlamya(TOmegaSprite* engine, double x, double y) : TSprite(engine) {
    Setup(*this, RaceImage("plamya1"), "plamya", 230, zl::Attached, 0.0f, 0.5f);
    ScaleX = ScaleY = 1.0f;
    Visible = false; // its owner shows it
    CentreOn(*this, x, y);
}

void TPlamya::DoMove(int) {
    if (FrameTicks % 3 == 0) {
        FrameTicks = 0;
        SetPatternIndex((PatternIndex + 1) % PlamyaFrames);
    }
    FrameTicks += 1;
}

TCarTen::TCarTen(TOmegaSprite* engine, double x, double y) : TSprite(engine) {
    Setup(*this, RaceImage("biker1"), "shadow", 130, zl::Shadow, 0.5f, 0.3f);
    SetPatternIndex(3);
    Angle = 0;
    SetGrey(*this, 20);
    CentreOn(*this, x, y);
}

void TCarTen::DoMove(int) {
    // The bike places it; it only follows the bike's picture (gun raised or not).
    if (Race && Race->Player && Image != Race->Player->Image) SetImage(Race->Player->Image);
}

TPoliceLight::TPoliceLight(TOmegaSprite* engine, double x, double y, int frame) : TSprite(engine) {
    SetImage(RaceImage("policelights"));
    SetName("policelights");
    SetPatternIndex(frame);
    // The two lights of a car start apart, so they pulse out of step.
    SetAlpha(frame == 0 ? 200 : 60);
    SetZ(zl::Attached);
    Direction = 1;
    CentreOn(*this, x, y);
}

void TPoliceLight::DoMove(int) {
    if (Direction > 0) {
        SetAlpha(Alpha + 10);
        if (Alpha >= 240) Direction = -1;
    } else {
        SetAlpha(Alpha - 10);
        if (Alpha <= 40) Direction = 1;
    }
}
