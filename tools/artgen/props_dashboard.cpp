// The race dashboard in the lower right corner: the housing ("speeder") with its windows over
// the under-layer ("speeder_under": dial face and bar troughs), the bars ("healthbar",
// "fuelbar") that the race shortens from the right, the needle ("speedarrow"), the lamps
// ("fuellamp", "backlight") and the weapon and shield displays ("panelweapones", "panelshield").
// Everything is laid out in screen pixels, where the race places these sprites, so the parts
// line up exactly and the figures the race writes land on the trip display.
#include "artgen.h"
#include "props.h"

#include <cmath>
#include <string>

using namespace art;

namespace {

// ---- Layout, in screen pixels ----------------------------------------------------------------

constexpr double SpeederX = 451, SpeederY = 471, SpeederW = 349, SpeederH = 129;
constexpr double UnderX = 560, UnderY = 471, UnderW = 240, UnderH = 129;
// The needle turns about 0.5 / 0.8 of its 12 x 55 tile, placed at X = 627 - 6 and
// Y = 509 - 0.9 * 12: the dial's centre follows from that.
constexpr double NeedleW = 12, NeedleH = 55;
constexpr double DialX = 627, DialY = 509 - 0.9 * NeedleW + 0.8 * NeedleH; // 542.2
constexpr double FaceR = 49, BezelR = 56.5;
constexpr double FuelX = 683, FuelY = 488, FuelW = 101, FuelH = 12;
constexpr double HealthX = 677, HealthY = 574, HealthW = 107, HealthH = 12;
constexpr double LampX = 794, LampY = 494, LampSize = 14;
constexpr double HeartX = 794, HeartY = 580;
constexpr double BackX = 627, BackY = 575, BackW = 22, BackH = 12;
constexpr double WeaponX = 487, WeaponY = 511, WeaponW = 66, WeaponH = 20;
constexpr double ShieldX = 509, ShieldY = 532, ShieldW = 22, ShieldH = 24;
// The trip display under the race's figures (centred on x 705, rows from y 524, 534, 543).
constexpr double LcdX = 687, LcdY = 519, LcdW = 99, LcdH = 37;

// The speed scale: the needle turns 197 degrees from rest at the bike's top speed, which the
// dial calls 200 km/h; it can go on to 1.36 times that.
double DialAngle(double kmh) {
    return (-135 + 197 * kmh / 200) * M_PI / 180;
}

const TRgb Gunmetal = Rgb(54, 60, 72), GunmetalDark = Rgb(18, 21, 28);
const TRgb FaceInk = Rgb(226, 232, 240);
const TRgb Amber = Rgb(255, 168, 52);
const TRgb LcdLight = Rgb(184, 232, 228), LcdDark = Rgb(122, 182, 186), LcdInk = Rgb(28, 72, 78);

// Sets a chrome source: bright towards the light (top-left), dark away from it, with one
// reflected band on the way.
void SetChrome(cairo_t* cr, double x0, double y0, double x1, double y1) {
    SetLinear(cr, x0, y0, x1, y1,
              {{0.0, {0.96, 0.97, 0.99}},
               {0.35, {0.70, 0.74, 0.80}},
               {0.55, {0.36, 0.39, 0.45}},
               {0.8, {0.62, 0.66, 0.72}},
               {1.0, {0.24, 0.26, 0.30}}});
}

void StrokeChrome(cairo_t* cr, double width, double x0, double y0, double x1, double y1) {
    SetChrome(cr, x0, y0, x1, y1);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A window cut into the housing with a thin chrome lip and a dark inner edge.
void WindowBezel(cairo_t* cr, double x, double y, double w, double h, double r) {
    RoundedRect(cr, x - 1.5, y - 1.5, w + 3, h + 3, r + 1.5);
    SetColor(cr, pal::Black, 0.6);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    RoundedRect(cr, x - 2.6, y - 2.6, w + 5.2, h + 5.2, r + 2.6);
    StrokeChrome(cr, 1.1, x, y - 3, x + w * 0.3, y + h + 12);
}

// The housing's outline: the weapon pod, the round dial housing and the instrument pod.
void HousingPath(cairo_t* cr, double grow) {
    cairo_new_path(cr);
    // Weapon pod, its left edge slanting back towards the corner.
    double g = grow;
    cairo_move_to(cr, 461 - g, 601 + g);
    cairo_line_to(cr, 472 - g, 502);
    cairo_curve_to(cr, 473 - g, 496 - g, 476, 494 - g, 482, 494 - g);
    cairo_line_to(cr, 590, 494 - g);
    cairo_line_to(cr, 590, 601 + g);
    cairo_close_path(cr);
    CirclePath(cr, DialX, DialY, BezelR + 4.5 + g);
    cairo_rectangle(cr, 585, 570, 60, 31 + g); // closes the corners under the dial
    // Instrument pod.
    cairo_move_to(cr, 640, 601 + g);
    cairo_line_to(cr, 640, 486);
    cairo_curve_to(cr, 640, 480 - g, 646, 478 - g, 652, 478 - g);
    cairo_line_to(cr, 801 + g, 478 - g);
    cairo_line_to(cr, 801 + g, 601 + g);
    cairo_close_path(cr);
}

// ---- The under-layer: dial face and bar troughs -----------------------------------------------

void DrawDialFace(cairo_t* cr) {
    CirclePath(cr, DialX, DialY, FaceR + 1);
    SetRadial(cr, DialX - 10, DialY - 14, 4, DialX, DialY, FaceR + 1,
              {{0, {0.17, 0.20, 0.26}}, {0.7, {0.07, 0.08, 0.11}}, {1, {0.02, 0.02, 0.03}}});
    cairo_fill(cr);
    // Fine turned rings in the face.
    for (double r = 6; r < FaceR; r += 2.2) {
        CirclePath(cr, DialX, DialY, r);
        SetColor(cr, pal::White, 0.025);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    // A soft glow under the scale and a red band past the top speed.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_new_path(cr);
    cairo_arc(cr, DialX, DialY, FaceR - 6, DialAngle(0) - M_PI / 2, DialAngle(270) - M_PI / 2);
    SetColor(cr, pal::Cool, 0.10);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, DialX, DialY, FaceR - 4, DialAngle(200) - M_PI / 2, DialAngle(270) - M_PI / 2);
    SetColor(cr, Rgb(230, 40, 30), 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Ticks: every 10 km/h, longer every 20, longest and numbered every 40.
    for (int v = 0; v <= 270; v += 10) {
        double a = DialAngle(v), sx = std::sin(a), sy = -std::cos(a);
        bool major = v % 40 == 0, medium = v % 20 == 0;
        double len = major ? 7.5 : medium ? 5 : 3;
        double r1 = FaceR - 2, r0 = r1 - len;
        cairo_move_to(cr, DialX + sx * r0, DialY + sy * r0);
        cairo_line_to(cr, DialX + sx * r1, DialY + sy * r1);
        SetColor(cr, v >= 200 ? Rgb(255, 210, 200) : FaceInk, major ? 1.0 : 0.8);
        cairo_set_line_width(cr, major ? 1.8 : medium ? 1.2 : 0.9);
        cairo_stroke(cr);
        if (major) {
            std::string label = std::to_string(v);
            TFont font{"DejaVu Sans Condensed", 8.5, true};
            TTextSize ts = MeasureText(cr, label, font);
            double rl = FaceR - 16;
            double lx = DialX + sx * rl, ly = DialY + sy * rl - ts.Height / 2;
            DrawText(cr, label, font, lx, ly, TAlign::Center, v >= 200 ? Rgb(255, 110, 90) : FaceInk);
        }
    }
    TFont unit{"DejaVu Sans Condensed", 7, true};
    DrawText(cr, "km/h", unit, DialX, DialY + 8, TAlign::Center, pal::TextDim, 0.9);
    // The reverse lamp, unlit.
    RoundedRect(cr, BackX - BackW / 2 + 1, BackY - BackH / 2 + 1, BackW - 2, BackH - 2, 4);
    SetColor(cr, Rgb(26, 30, 36));
    cairo_fill_preserve(cr);
    SetColor(cr, Rgb(70, 76, 86));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    TFont r{"DejaVu Sans", 8, true};
    TTextSize ts = MeasureText(cr, "R", r);
    DrawText(cr, "R", r, BackX, BackY - ts.Height / 2, TAlign::Center, Rgb(86, 94, 106));
}

// The recess a bar lies in: dark, with the unlit segments faintly showing.
void DrawTrough(cairo_t* cr, double x, double y, double w, double h) {
    RoundedRect(cr, x - 1, y - 1, w + 2, h + 2, 3);
    FillVertical(cr, y, y + h, Rgb(6, 7, 9), Rgb(22, 25, 31));
    cairo_new_path(cr);
    for (double sx = x + 7; sx < x + w; sx += 7) {
        cairo_rectangle(cr, sx, y + 1, 1, h - 2);
    }
    SetColor(cr, pal::White, 0.05);
    cairo_fill(cr);
}

void DrawUnder(cairo_t* cr) {
    cairo_translate(cr, -UnderX, -UnderY);
    DrawDialFace(cr);
    DrawTrough(cr, FuelX, FuelY, FuelW, FuelH);
    DrawTrough(cr, HealthX, HealthY, HealthW, HealthH);
}

// ---- The housing --------------------------------------------------------------------------------

void DrawLcd(cairo_t* cr) {
    RoundedRect(cr, LcdX - 2, LcdY - 2, LcdW + 4, LcdH + 4, 5);
    SetColor(cr, Rgb(8, 10, 14));
    cairo_fill(cr);
    RoundedRect(cr, LcdX, LcdY, LcdW, LcdH, 3.5);
    FillVertical(cr, LcdY, LcdY + LcdH, LcdLight, LcdDark);
    cairo_new_path(cr);
    // Row rules and the labels to the right of the figures.
    TFont font{"DejaVu Sans Condensed", 7, true};
    const char* labels[3] = {"SCORE", "LEVEL", "LIVES"};
    const double rows[3] = {524, 534, 543};
    for (int i = 0; i < 3; ++i) {
        TTextSize ts = MeasureText(cr, labels[i], font);
        // The race's 7-point figures sit about a pixel and a half below their row's top.
        double baseline = rows[i] + 8.2;
        DrawText(cr, labels[i], font, LcdX + LcdW - 4, baseline - ts.Baseline, TAlign::Right, LcdInk, 0.85);
    }
    cairo_move_to(cr, 728, LcdY + 3);
    cairo_line_to(cr, 728, LcdY + LcdH - 3);
    SetColor(cr, LcdInk, 0.35);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // Glass: a gloss on the upper part and a shadow from the lip.
    RoundedRect(cr, LcdX, LcdY, LcdW, LcdH * 0.45, 3.5);
    SetColor(cr, pal::White, 0.14);
    cairo_fill(cr);
    RoundedRect(cr, LcdX + 0.5, LcdY + 0.5, LcdW - 1, LcdH - 1, 3.5);
    SetColor(cr, pal::Black, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    RoundedRect(cr, LcdX - 2.5, LcdY - 2.5, LcdW + 5, LcdH + 5, 5.5);
    StrokeChrome(cr, 1.1, LcdX, LcdY - 3, LcdX + 30, LcdY + LcdH + 20);
}

// The fuel lamp's dark glass, and the health bar's heart badge.
void DrawLampSockets(cairo_t* cr) {
    for (double cy : {LampY, HeartY}) {
        CirclePath(cr, LampX, cy, 6.6);
        SetColor(cr, Rgb(6, 7, 9));
        cairo_fill(cr);
        CirclePath(cr, LampX, cy, 7.4);
        StrokeChrome(cr, 1.0, LampX - 7, cy - 7, LampX + 7, cy + 7);
    }
    CirclePath(cr, LampX, LampY, 5.6);
    SetRadial(cr, LampX - 2, LampY - 2, 0.5, LampX, LampY, 6,
              {{0, {0.42, 0.26, 0.10}}, {1, {0.16, 0.08, 0.03}}});
    cairo_fill(cr);
    SetColor(cr, Rgb(12, 6, 2), 0.8);
    FillPictogram(cr, TPictogram::FuelPump, LampX, LampY + 0.2, 7.4);
    // The heart is a label, always lit.
    CirclePath(cr, HeartX, HeartY, 5.6);
    SetRadial(cr, HeartX - 2, HeartY - 2, 0.5, HeartX, HeartY, 6,
              {{0, {0.55, 0.12, 0.14}}, {1, {0.22, 0.03, 0.05}}});
    cairo_fill(cr);
    SetColor(cr, Rgb(255, 120, 124));
    FillPictogram(cr, TPictogram::Heart, HeartX, HeartY + 0.3, 7.2);
}

void DrawSpeeder(cairo_t* cr) {
    cairo_translate(cr, -SpeederX, -SpeederY);
    // A soft dark rim lifts the housing off the road.
    for (int i = 4; i >= 1; --i) {
        HousingPath(cr, i * 1.2);
        SetColor(cr, pal::Black, 0.09);
        cairo_fill(cr);
    }
    // Chrome trim, then the body over it so only the outer edge of the trim stays.
    HousingPath(cr, 1.6);
    SetChrome(cr, SpeederX, SpeederY, SpeederX + 120, SpeederY + 200);
    cairo_fill(cr);
    HousingPath(cr, 0);
    FillVertical(cr, 478, 600, Gunmetal, GunmetalDark);
    cairo_save(cr);
    cairo_clip(cr);
    // Carbon weave.
    for (double y = 470; y < 602; y += 3)
        for (double x = 450 + std::fmod(y, 6); x < 802; x += 6) {
            cairo_rectangle(cr, x, y, 3, 1.5);
        }
    SetColor(cr, pal::Black, 0.12);
    cairo_fill(cr);
    // The upper edge catches the light.
    cairo_rectangle(cr, 440, 470, 370, 40);
    SetLinear(cr, 0, 476, 0, 500, {{0, {1, 1, 1}, 0.16}, {1, {1, 1, 1}, 0}});
    cairo_fill(cr);
    cairo_restore(cr);

    // Windows onto the under-layer: the dial and the two bars.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    CirclePath(cr, DialX, DialY, FaceR);
    cairo_fill(cr);
    RoundedRect(cr, FuelX, FuelY, FuelW, FuelH, 2.5);
    cairo_fill(cr);
    RoundedRect(cr, HealthX, HealthY, HealthW, HealthH, 2.5);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    WindowBezel(cr, FuelX, FuelY, FuelW, FuelH, 2.5);
    WindowBezel(cr, HealthX, HealthY, HealthW, HealthH, 2.5);
    // Glass over the bars: a bright line along the top.
    for (double y : {FuelY, HealthY}) {
        double x = y == FuelY ? FuelX : HealthX, w = y == FuelY ? FuelW : HealthW;
        RoundedRect(cr, x + 1, y + 1, w - 2, 3.5, 1.5);
        SetColor(cr, pal::White, 0.22);
        cairo_fill(cr);
    }

    // The dial bezel: a heavy chrome ring with a dark groove.
    CirclePath(cr, DialX, DialY, (FaceR + BezelR) / 2);
    StrokeChrome(cr, BezelR - FaceR, DialX - BezelR, DialY - BezelR, DialX + BezelR, DialY + BezelR);
    CirclePath(cr, DialX, DialY, FaceR + 0.5);
    SetColor(cr, pal::Black, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    CirclePath(cr, DialX, DialY, FaceR + 4);
    SetColor(cr, pal::Black, 0.3);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    CirclePath(cr, DialX, DialY, BezelR);
    SetColor(cr, pal::Black, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Glass over the dial: a broad reflection across the upper left.
    cairo_save(cr);
    CirclePath(cr, DialX, DialY, FaceR);
    cairo_clip(cr);
    cairo_move_to(cr, DialX - FaceR, DialY + 6);
    cairo_curve_to(cr, DialX - 30, DialY - 18, DialX - 4, DialY - 30, DialX + FaceR, DialY - 34);
    cairo_line_to(cr, DialX + FaceR, DialY - FaceR - 2);
    cairo_line_to(cr, DialX - FaceR, DialY - FaceR - 2);
    cairo_close_path(cr);
    SetLinear(cr, DialX - 30, DialY - 40, DialX, DialY, {{0, {1, 1, 1}, 0.16}, {1, {1, 1, 1}, 0.03}});
    cairo_fill(cr);
    cairo_restore(cr);

    DrawLcd(cr);
    DrawLampSockets(cr);

    // The weapon pod: the display window with the shield lamp hanging below it as a tab, both
    // in one chrome frame (strokes first, the dark fills then hide their inner halves).
    RoundedRect(cr, WeaponX - 2, WeaponY - 2, WeaponW + 4, WeaponH + 4, 4);
    RoundedRect(cr, ShieldX - 2, ShieldY - 6, ShieldW + 4, ShieldH + 8, 5);
    StrokeChrome(cr, 2.2, WeaponX, WeaponY - 4, WeaponX + 20, WeaponY + 50);
    RoundedRect(cr, WeaponX - 1, WeaponY - 1, WeaponW + 2, WeaponH + 2, 3);
    RoundedRect(cr, ShieldX - 1, ShieldY - 5, ShieldW + 2, ShieldH + 6, 4);
    SetColor(cr, Rgb(4, 6, 8));
    cairo_fill(cr);
    RoundedRect(cr, ShieldX, ShieldY + 1, ShieldW, ShieldH - 1, 4);
    SetColor(cr, Rgb(10, 16, 22));
    cairo_fill(cr);
    SetColor(cr, Rgb(44, 64, 76));
    FillPictogram(cr, TPictogram::Shield, ShieldX + ShieldW / 2, ShieldY + ShieldH / 2 + 0.5, 15);
    TFont label{"DejaVu Sans", 6.5, true};
    DrawText(cr, "WEAPON", label, WeaponX + WeaponW / 2, 499.5, TAlign::Center, pal::TextDim);
    // Screws in the pod's corners.
    for (auto [x, y] : {std::pair<double, double>{478, 504}, {482, 590}, {563, 504}, {560, 590}}) {
        CirclePath(cr, x, y, 2);
        SetChrome(cr, x - 2, y - 2, x + 2, y + 2);
        cairo_fill(cr);
        cairo_move_to(cr, x - 1.3, y + 1.3);
        cairo_line_to(cr, x + 1.3, y - 1.3);
        SetColor(cr, pal::Black, 0.6);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    }
}

// ---- Bars, needle, lamps, displays --------------------------------------------------------------

// A glossy bar whose colour runs along its length, so that whatever part is left reads as the
// amount: red at the empty (left) end. The right end is square, as the race cuts it anywhere.
void DrawBar(cairo_t* cr, double w, double h, std::initializer_list<TStop> stops) {
    cairo_move_to(cr, 2.5, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 2.5, h);
    cairo_arc(cr, 2.5, h - 2.5, 2.5, M_PI / 2, M_PI);
    cairo_arc(cr, 2.5, 2.5, 2.5, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    SetLinear(cr, 0, 0, w, 0, stops);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // Tube shading: a bright band near the top, darker towards the bottom.
    SetLinear(cr, 0, 0, 0, h,
              {{0, {1, 1, 1}, 0.35}, {0.25, {1, 1, 1}, 0.55}, {0.45, {1, 1, 1}, 0.0}, {1, {0, 0, 0}, 0.4}});
    cairo_paint(cr);
    // Segment gaps, one every 7 pixels, matching the trough.
    for (double x = 7; x < w; x += 7) cairo_rectangle(cr, x, 0, 1, h);
    SetColor(cr, pal::Black, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawHealthBar(cairo_t* cr) {
    DrawBar(cr, HealthW, HealthH,
            {{0, Rgb(230, 40, 30)},
             {0.25, Rgb(250, 140, 30)},
             {0.5, Rgb(220, 220, 50)},
             {0.75, Rgb(90, 220, 70)},
             {1, Rgb(40, 210, 90)}});
}

void DrawFuelBar(cairo_t* cr) {
    DrawBar(cr, FuelW, FuelH,
            {{0, Rgb(230, 40, 30)},
             {0.33, Rgb(255, 120, 24)},
             {0.67, Rgb(255, 168, 40)},
             {1, Rgb(255, 200, 70)}});
}

// The needle points up in its tile, turning about (6, 44); the race turns it.
void DrawNeedle(cairo_t* cr) {
    const double px = NeedleW / 2, py = 0.8 * NeedleH;
    // Soft glow, then the blade: wide at the hub, fine at the tip, with a bright spine.
    cairo_move_to(cr, px - 3, py);
    cairo_line_to(cr, px - 0.9, 1.5);
    cairo_line_to(cr, px + 0.9, 1.5);
    cairo_line_to(cr, px + 3, py);
    cairo_close_path(cr);
    SetColor(cr, Rgb(255, 90, 20), 0.25);
    cairo_set_line_width(cr, 3);
    cairo_stroke_preserve(cr);
    SetLinear(cr, px - 2, 0, px + 2, 0,
              {{0, {1.0, 0.55, 0.25}}, {0.5, {1.0, 0.36, 0.10}}, {1, {0.75, 0.16, 0.04}}});
    cairo_fill(cr);
    cairo_move_to(cr, px, 3);
    cairo_line_to(cr, px, py - 4);
    SetColor(cr, Rgb(255, 220, 170), 0.85);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    // Counterweight tail.
    RoundedRect(cr, px - 2, py, 4, NeedleH - py - 1, 1.5);
    SetColor(cr, Rgb(40, 44, 52));
    cairo_fill(cr);
    // Hub cap: round and lit evenly, so it looks the same at every angle.
    CirclePath(cr, px, py, 5.2);
    SetColor(cr, Rgb(10, 10, 12));
    cairo_fill(cr);
    CirclePath(cr, px, py, 4.3);
    SetRadial(cr, px, py, 0.5, px, py, 4.3,
              {{0, {0.80, 0.83, 0.88}}, {0.6, {0.36, 0.39, 0.45}}, {1, {0.16, 0.17, 0.20}}});
    cairo_fill(cr);
    CirclePath(cr, px, py, 1.3);
    SetColor(cr, Rgb(255, 100, 30));
    cairo_fill(cr);
}

void DrawFuelLamp(cairo_t* cr) {
    const double c = LampSize / 2;
    Glow(cr, c, c, 7, Rgb(255, 120, 20), 0.7);
    CirclePath(cr, c, c, 5.6);
    SetRadial(cr, c - 1.5, c - 1.5, 0.5, c, c, 6,
              {{0, {1.0, 0.95, 0.70}}, {0.5, {1.0, 0.62, 0.15}}, {1, {0.85, 0.25, 0.02}}});
    cairo_fill(cr);
    SetColor(cr, Rgb(90, 30, 0));
    FillPictogram(cr, TPictogram::FuelPump, c, c + 0.2, 7.4);
}

void DrawBackLight(cairo_t* cr) {
    Glow(cr, BackW / 2, BackH / 2, 11, Rgb(200, 240, 255), 0.45);
    RoundedRect(cr, 1, 1, BackW - 2, BackH - 2, 4);
    SetLinear(cr, 0, 1, 0, BackH - 1, {{0, {1.0, 1.0, 1.0}}, {1, {0.62, 0.86, 0.96}}});
    cairo_fill(cr);
    TFont r{"DejaVu Sans", 8, true};
    TTextSize ts = MeasureText(cr, "R", r);
    DrawText(cr, "R", r, BackW / 2, BackH / 2 - ts.Height / 2, TAlign::Center, Rgb(16, 52, 70));
}

// The weapon display: dark glass with the current weapon glowing amber, and a row of
// scanlines for an instrument look.
void DrawWeaponPanel(cairo_t* cr, int weapon) {
    RoundedRect(cr, 0, 0, WeaponW, WeaponH, 2.5);
    FillVertical(cr, 0, WeaponH, Rgb(26, 34, 42), Rgb(8, 11, 15));
    cairo_new_path(cr);
    for (double y = 1; y < WeaponH; y += 2) cairo_rectangle(cr, 1, y, WeaponW - 2, 0.6);
    SetColor(cr, pal::Black, 0.25);
    cairo_fill(cr);
    const double sizes[4] = {26, 50, 54, 52};
    TPictogram icon = WeaponPictogram(weapon);
    double cx = WeaponW / 2, cy = WeaponH / 2;
    for (auto [grow, alpha] : {std::pair<double, double>{3, 0.12}, {1.5, 0.22}}) {
        cairo_save(cr);
        SetColor(cr, Amber, alpha);
        for (double a = 0; a < 2 * M_PI; a += M_PI / 4)
            FillPictogram(cr, icon, cx + grow * std::cos(a), cy + grow * std::sin(a), sizes[weapon]);
        cairo_restore(cr);
    }
    SetLinear(cr, 0, 2, 0, WeaponH - 2, {{0, {1.0, 0.88, 0.62}}, {1, {1.0, 0.58, 0.16}}});
    FillPictogram(cr, icon, cx, cy, sizes[weapon]);
    RoundedRect(cr, 0.5, 0.5, WeaponW - 1, WeaponH * 0.45, 2);
    SetColor(cr, pal::White, 0.07);
    cairo_fill(cr);
}

void DrawShieldPanel(cairo_t* cr) {
    RoundedRect(cr, 0, 1, ShieldW, ShieldH - 1, 4);
    FillVertical(cr, 1, ShieldH, Rgb(14, 60, 78), Rgb(6, 26, 36));
    cairo_new_path(cr);
    Glow(cr, ShieldW / 2, ShieldH / 2 + 0.5, 12, pal::Cool, 0.55);
    SetLinear(cr, 0, 3, 0, ShieldH - 3, {{0, {0.90, 1.0, 1.0}}, {1, {0.30, 0.85, 0.95}}});
    FillPictogram(cr, TPictogram::Shield, ShieldW / 2, ShieldH / 2 + 0.5, 15);
}

} // namespace

ARTGEN_FAMILY(props_dashboard) {
    AddImage(TArchiveId::Race, "speeder", int(SpeederW), int(SpeederH), 1,
             [](cairo_t* cr, int) { DrawSpeeder(cr); });
    AddImage(TArchiveId::Race, "speeder_under", int(UnderW), int(UnderH), 1,
             [](cairo_t* cr, int) { DrawUnder(cr); });
    AddImage(TArchiveId::Race, "healthbar", int(HealthW), int(HealthH), 1,
             [](cairo_t* cr, int) { DrawHealthBar(cr); });
    AddImage(TArchiveId::Race, "fuelbar", int(FuelW), int(FuelH), 1,
             [](cairo_t* cr, int) { DrawFuelBar(cr); });
    AddImage(TArchiveId::Race, "speedarrow", int(NeedleW), int(NeedleH), 1,
             [](cairo_t* cr, int) { DrawNeedle(cr); });
    AddImage(TArchiveId::Race, "fuellamp", int(LampSize), int(LampSize), 1,
             [](cairo_t* cr, int) { DrawFuelLamp(cr); });
    AddImage(TArchiveId::Race, "backlight", int(BackW), int(BackH), 1,
             [](cairo_t* cr, int) { DrawBackLight(cr); });
    AddImage(TArchiveId::Race, "panelweapones", int(WeaponW), int(WeaponH), 4, DrawWeaponPanel);
    AddImage(TArchiveId::Race, "panelshield", int(ShieldW), int(ShieldH), 1,
             [](cairo_t* cr, int) { DrawShieldPanel(cr); });
}
