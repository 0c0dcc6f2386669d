// The race dashboard in the lower right corner: housing, health and fuel bars, the fuel lamp,
// the speed needle, the reverse light, the weapon and shield panels, and the three small
// figures (score, level, lives). The parts never scroll; each reads the bike or the clock.
#pragma once

#include "platform/sprite.h"

#include <string>

class TOmegaFont;
class TRace;

// A fixed piece of the dashboard: the housing or the plate beneath it.
class TPanel : public TSprite {
  public:
    // Kind 0 is the housing "speeder", kind 1 the plate beneath it "speeder_under".
    TPanel(TOmegaSprite* engine, double x, double y, int kind);
    int Kind = 0;
};

// The health bar: shows as many pixels of its picture as the bike has health.
class TBar : public TSprite {
  public:
    TBar(TOmegaSprite* engine, double x, double y);
    double FullWidth = 0;
    void DoMove(int moveCount) override;
};

// The fuel gauge: shows the time left of the race's full time; it only ever shrinks.
class TFuelBar : public TSprite {
  public:
    TFuelBar(TOmegaSprite* engine, double x, double y);
    double FullWidth = 0;
    void DoMove(int moveCount) override;
};

// Blinks in the last ten seconds of the clock.
class TFuelLamp : public TSprite {
  public:
    // Centred on (x, y).
    TFuelLamp(TOmegaSprite* engine, double x, double y);
    int BlinkTicks = 1;
    void DoMove(int moveCount) override;
};

// The speed needle, turned by the bike's speed forward or backwards.
class TSpeedArrow : public TSprite {
  public:
    // The needle turns about (x, y), its foot; full scale is speedScale forward and
    // reverseScale (negative) backwards.
    TSpeedArrow(TOmegaSprite* engine, double x, double y, double speedScale, double reverseScale);
    double SpeedScale = 0, ReverseScale = 0, Needle = 0;
    void DoMove(int moveCount) override;
};

// The reverse light, lit while the bike rolls backwards. Centred on (x, y).
class TRadarArrow : public TSprite {
  public:
    TRadarArrow(TOmegaSprite* engine, double x, double y);
    void DoMove(int moveCount) override;
};

// Shows the current weapon as its frame.
class TPanelWeapones : public TSprite {
  public:
    TPanelWeapones(TOmegaSprite* engine, double x, double y);
    void DoMove(int moveCount) override;
};

// Lit while the shield is on.
class TPanelShield : public TSprite {
  public:
    TPanelShield(TOmegaSprite* engine, double x, double y);
    void DoMove(int moveCount) override;
};

// The needle's turn for a speed: 197 degrees at full scale either way, at most 267.92.
double NeedleAngle(double speed, double speedScale, double reverseScale);

// One of the three dashboard figures: its text and the Y of its top edge.
struct TDashboardFigure {
    std::string Text;
    int Y;
};
constexpr int DashboardFigureX = 705; // the figures are centred on this X
// Score at Y 524, level at 534, lives at 543.
void DashboardFigures(const TRace& race, TDashboardFigure (&figures)[3]);
// The left edge of a text of `width` pixels centred on x (half the width halved toward zero).
inline int CentredLeft(int x, int width) {
    return x - width / 2;
}
// Draws score, level and lives with `font` (the race's small dashboard font); the race tick
// calls it after the sprites have moved.
void DrawDashboardFigures(TOmegaFont& font, const TRace& race);

// Gives the bar pictures their whole width back (the bars shorten them while racing).
void RestoreDashboardBars(TRace& race);
