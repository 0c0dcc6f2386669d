// The race dashboard (see dashboard.h).
#include "world/dashboard.h"

#include "platform/font.h"
#include "vehicles/player.h"
#include "world/race.h"
#include "world/world_sprite.h"
#include "world/z_layers.h"

#include <cmath>

namespace {

struct TPanelLook {
    const char* Image;
    int Z;
};
constexpr TPanelLook PanelLooks[2] = {{"speeder", zl::Speeder}, {"speeder_under", zl::SpeederUnder}};

// The needle never turns beyond this many times its full-scale turn.
constexpr double NeedleFullTurn = 197, NeedleStop = 1.36, NeedleRest = -495;
constexpr int LampMs = 10000; // the lamp blinks from ten seconds left
constexpr int LampPeriod = 15;

// Sets the image and its name, frame 0.
void Look(TSprite& sprite, const char* image, int z) {
    sprite.SetImage(Race ? Race->Image(image) : nullptr);
    sprite.SetName(image);
    sprite.SetPatternIndex(0);
    sprite.SetZ(z);
}

// Starts a bar's picture at its full width (the sprite's), and returns the last pixel's place.
double StartBar(TSprite& bar) {
    if (bar.Image) bar.Image->SetPatternWidth(bar.Width);
    return bar.Width - 1;
}

void SetBarWidth(TSprite& bar, int width) {
    if (bar.Image) bar.Image->SetPatternWidth(width);
}

} // namespace

TPanel::TPanel(TOmegaSprite* engine, double x, double y, int kind) : TSprite(engine), Kind(kind) {
    const TPanelLook& look = PanelLooks[kind == 1 ? 1 : 0];
    Look(*this, look.Image, look.Z);
    SetAlpha(255);
    Visible = true;
    SetX(float(x));
    SetY(float(y));
}

TBar::TBar(TOmegaSprite* engine, double x, double y) : TSprite(engine) {
    Look(*this, "healthbar", zl::Bar);
    SetX(float(x));
    SetY(float(y));
    FullWidth = StartBar(*this);
}

void TBar::DoMove(int) {
    const TPlayer* p = world::RacePlayer();
    if (!p) return;
    SetBarWidth(*this, int(std::lround(p->Health / 100.0 * FullWidth + 1)));
}

TFuelBar::TFuelBar(TOmegaSprite* engine, double x, double y) : TSprite(engine) {
    Look(*this, "fuelbar", zl::Bar);
    SetX(float(x));
    SetY(float(y));
    FullWidth = StartBar(*this);
}

void TFuelBar::DoMove(int) {
    if (!Race || Race->FullTimeMs == 0) return;
    double t = Race->ClockMs();
    int n = int(std::lround(t / Race->FullTimeMs * FullWidth + 1));
    // A full tank stays full until the gauge would actually drop.
    if (n < FullWidth) SetBarWidth(*this, n);
}

TFuelLamp::TFuelLamp(TOmegaSprite* engine, double x, double y) : TSprite(engine) {
    Look(*this, "fuellamp", zl::Gauge);
    CenterX = 0.5f;
    CenterY = 0.5f;
    Visible = false;
    world::CentreSprite(*this, x, y);
}

void TFuelLamp::DoMove(int) {
    if (!Race) return;
    if (Race->ClockMs() > LampMs) {
        Visible = false;
        return;
    }
    if (BlinkTicks % LampPeriod == 0) {
        Visible = !Visible;
        BlinkTicks = 1;
    }
    BlinkTicks += 1;
}

double NeedleAngle(double speed, double speedScale, double reverseScale) {
    // A zero scale (no bike figures yet) leaves the needle at rest.
    double r = 0;
    if (speed >= 0) {
        if (speedScale != 0) r = speed / speedScale;
    } else if (reverseScale != 0) {
        r = std::fabs(speed) / -reverseScale;
    }
    return r < NeedleStop ? NeedleFullTurn * r : NeedleFullTurn * NeedleStop;
}

TSpeedArrow::TSpeedArrow(TOmegaSprite* engine, double x, double y, double speedScale, double reverseScale)
    : TSprite(engine), SpeedScale(speedScale), ReverseScale(reverseScale) {
    Look(*this, "speedarrow", zl::Gauge);
    // The needle turns about its foot.
    CenterX = 0.5f;
    CenterY = 0.8f;
    ScaleX = ScaleY = 1;
    Angle = -315;
    SetX(float(x - Width / 2.0));
    SetY(float(y - 0.9 * Width));
}

void TSpeedArrow::DoMove(int) {
    const TPlayer* p = world::RacePlayer();
    if (!p) return;
    Needle = NeedleAngle(p->Speed, SpeedScale, ReverseScale);
    Angle = float(Needle + NeedleRest);
}

TRadarArrow::TRadarArrow(TOmegaSprite* engine, double x, double y) : TSprite(engine) {
    Look(*this, "backlight", zl::Gauge);
    CenterX = 0.5f;
    CenterY = 0.5f;
    world::CentreSprite(*this, x, y);
    // Lit from the first frame only if the bike already reverses: the first frame is drawn
    // before any sprite has moved.
    DoMove(0);
}

void TRadarArrow::DoMove(int) {
    if (const TPlayer* p = world::RacePlayer()) Visible = p->Speed < 0;
}

TPanelWeapones::TPanelWeapones(TOmegaSprite* engine, double x, double y) : TSprite(engine) {
    Look(*this, "panelweapones", zl::Gauge);
    if (const TPlayer* p = world::RacePlayer()) SetPatternIndex(p->Weapon);
    SetX(float(x));
    SetY(float(y));
}

void TPanelWeapones::DoMove(int) {
    if (const TPlayer* p = world::RacePlayer()) SetPatternIndex(p->Weapon);
}

TPanelShield::TPanelShield(TOmegaSprite* engine, double x, double y) : TSprite(engine) {
    Look(*this, "panelshield", zl::PanelShield);
    SetX(float(x));
    SetY(float(y));
    DoMove(0); // as the reverse light: right from the first frame
}

void TPanelShield::DoMove(int) {
    if (const TPlayer* p = world::RacePlayer()) Visible = p->ShieldOn;
}

void DashboardFigures(const TRace& race, TDashboardFigure (&figures)[3]) {
    figures[0].Text = std::to_string(race.Score);
    figures[0].Y = 524;
    figures[1].Text = std::to_string(race.LevelNumber);
    figures[1].Y = 534;
    figures[2].Text = std::to_string(race.Lives);
    figures[2].Y = 543;
}

void DrawDashboardFigures(TOmegaFont& font, const TRace& race) {
    TDashboardFigure figures[3];
    DashboardFigures(race, figures);
    for (const TDashboardFigure& f : figures)
        font.TextOut(CentredLeft(DashboardFigureX, font.TextWidth(f.Text)), f.Y, f.Text);
}

void RestoreDashboardBars(TRace& race) {
    for (const char* name : {"healthbar", "fuelbar"})
        if (TOmegaImageItem* item = race.Image(name)) item->SetPatternWidth(item->Width());
}
