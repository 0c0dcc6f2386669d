// "biker_fall": the crash in ten frames, in the bike's own 60 x 85 tile so the sprite keeps its
// size and pivot. Frames 0..2 wobble out of control, 3 throws the rider off (the first frame
// the game shows), and 4..9 slide the bike down on its side while the rider tumbles ahead and
// comes to rest. The game may mirror the whole sequence to fall the other way.
#include "artgen.h"
#include "effect_paint.h"
#include "vehicle_art.h"
#include "vehicle_paint.h"

#include <cmath>

using namespace art;
using namespace art::veh;

namespace {

constexpr int W = 60, H = 85;

double Rad(double degrees) {
    return degrees * M_PI / 180;
}

// The bike lying on its side, seen from above, so its profile shows: front along +x, its
// upper side towards -y. About 56 long.
void LyingBike(cairo_t* cr, double cx, double cy, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, Rad(angle));
    for (double x : {-18.5, 18.5}) {
        cairo_arc(cr, x, 3.5, 9.2, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.08, 0.08, 0.09);
        cairo_fill(cr);
        cairo_arc(cr, x, 3.5, 6, 0, 2 * M_PI);
        FillVertical(cr, -2.5, 9.5, Rgb(200, 204, 212), Rgb(80, 84, 92));
        cairo_new_path(cr);
        cairo_arc(cr, x, 3.5, 2.2, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
        cairo_fill(cr);
    }
    // Exhaust and swingarm, then the bodywork over the wheels: tail, seat, tank, fairing.
    RoundedRect(cr, -22, 2.5, 16, 4, 2);
    FillVertical(cr, 2.5, 6.5, Rgb(220, 222, 228), Rgb(110, 112, 120));
    cairo_new_path(cr);
    TPath body = [](cairo_t* c) {
        SmoothClosed(c,
                     {{-27, -6},
                      {-18, -9},
                      {-6, -8},
                      {4, -12},
                      {16, -11},
                      {26, -5},
                      {21, 0},
                      {8, 1},
                      {-4, -2},
                      {-14, -1},
                      {-25, -3}},
                     0.8);
    };
    PaintBase(cr, body, BikePaint, -27, 26);
    PaintFinish(cr, body, BikePaint, -27, -13, 26, 3);
    RoundedRect(cr, -20, -11, 14, 4, 2);
    FillVertical(cr, -11, -7, Rgb(60, 60, 66), Rgb(20, 20, 24));
    cairo_new_path(cr);
    cairo_rectangle(cr, -20, -5, 40, 1.6);
    SetColor(cr, pal::White, 0.7);
    cairo_fill(cr);
    // Bars sticking up from the top, and the lamps.
    cairo_move_to(cr, 13, -12);
    cairo_line_to(cr, 9, -17);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_stroke(cr);
    HeadLamp(cr, 25.5, -4.5, 1.6, 2.2);
    TailLamp(cr, -26.8, -5.5, 1.2, 1.8);
    cairo_restore(cr);
}

// The rider seen from above, head towards -y before turning: `spread` opens the limbs from a
// tumbling curl (0) to lying spread-eagled (1); `scale` above 1 lifts him towards the viewer.
void Rider(cairo_t* cr, double cx, double cy, double angle, double scale, double spread) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, Rad(angle));
    cairo_scale(cr, scale, scale);
    const TRgb trousers = Rgb(30, 32, 40);
    for (double s : {-1.0, 1.0}) {
        double a = Rad(90 - s * (8 + 26 * spread)), len = 9 + 5 * spread;
        double kx = s * 3.5 + std::cos(a) * len * 0.55, ky = 8 + std::sin(a) * len * 0.55;
        double fx = s * 3.5 + std::cos(a) * len, fy = 8 + std::sin(a) * len - (1 - spread) * 6;
        Limb(cr, s * 3.5, 7, kx, ky, 5.4, trousers);
        Limb(cr, kx, ky, fx, fy, 4.2, Rgb(22, 22, 26));
    }
    double armA = 60 + 55 * spread, armLen = 8 + 4 * spread;
    for (double s : {-1.0, 1.0}) {
        double a = Rad(90 - s * armA);
        double hx = s * 6 + std::cos(a) * armLen, hy = -2 + std::sin(a) * armLen - (1 - spread) * 8;
        Limb(cr, s * 6, -2.5, hx, hy, 4.4, JacketColor);
        Glove(cr, hx, hy);
    }
    TPath torso = [](cairo_t* c) {
        SmoothClosed(c, {{0, -6}, {7.5, -3}, {6, 6}, {0, 9}, {-6, 6}, {-7.5, -3}}, 0.9);
    };
    PaintBase(cr, torso, JacketColor, -7.5, 7.5);
    cairo_save(cr);
    torso(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, -8, -3.4, 16, 1.6);
    SetColor(cr, pal::Cool, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
    PaintFinish(cr, torso, JacketColor, -7.5, -6, 7.5, 9, 0.7);
    cairo_restore(cr);
    Helmet(cr, cx + std::sin(Rad(angle)) * 8.5 * scale, cy - std::cos(Rad(angle)) * 8.5 * scale, 5.4 * scale,
           Rad(angle - 90));
}

// Sparks thrown off where metal scrapes the road.
void Sparks(cairo_t* cr, double x, double y, int frame) {
    TRandom rnd(400 + frame);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 7; ++i) {
        double a = rnd.Range(Rad(40), Rad(140)), r0 = rnd.Range(1, 5), r1 = r0 + rnd.Range(4, 9);
        cairo_move_to(cr, x + std::cos(a) * r0, y + std::sin(a) * r0);
        cairo_line_to(cr, x + std::cos(a) * r1, y + std::sin(a) * r1);
        cairo_set_line_width(cr, 0.9);
        cairo_set_source_rgba(cr, 1, rnd.Range(0.7, 0.95), 0.35, 0.95);
        cairo_stroke(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Where bike and rider are in each frame (road view: the bike was heading up the tile).
struct TFallFrame {
    double BikeX, BikeY, BikeAngle;                  // lying bike, frames 3..9
    double RiderX, RiderY, RiderAngle, Lift, Spread; // lift: scale while in the air
};

const TFallFrame Frames[10] = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {30, 57, -62, 29, 33, 25, 1.14, 0.25},
    {31, 59, -44, 27, 27, 75, 1.18, 0.15},
    {31, 61, -27, 28, 23, 145, 1.07, 0.4},
    {32, 62, -14, 29, 20, 220, 1.0, 0.6},
    {32, 63, -6, 30, 18, 290, 1.0, 0.82},
    {32, 63, -1, 30, 17, 335, 1.0, 1.0},
    {32, 63, 0, 30, 17, 345, 1.0, 1.0},
};

void DrawFall(cairo_t* cr, int frame) {
    if (frame < 3) {
        // Losing it: the bike slews sideways, leant hard over, about its pivot.
        cairo_save(cr);
        cairo_translate(cr, W / 2.0, H * 0.7);
        cairo_rotate(cr, Rad(7 + frame * 9));
        cairo_translate(cr, -W / 2.0, -H * 0.7);
        DrawBikerRoadView(cr, 0, frame == 0 ? 1 : 0);
        cairo_restore(cr);
        return;
    }
    const TFallFrame& f = Frames[frame];
    LyingBike(cr, f.BikeX, f.BikeY, f.BikeAngle);
    if (frame <= 6) Sparks(cr, f.BikeX - 3, f.BikeY + 8, frame);
    // Dust where the rider lands and rolls.
    if (frame >= 5 && frame <= 8) {
        double k = (frame - 4) / 4.0;
        fx::SoftBlob(cr, f.RiderX - 6, f.RiderY + 6, 6 + k * 8, Rgb(170, 164, 150), 0.45 * (1.2 - k));
        fx::SoftBlob(cr, f.RiderX + 7, f.RiderY + 3, 5 + k * 7, Rgb(170, 164, 150), 0.4 * (1.2 - k));
    }
    // The rider's shadow on the road while he is in the air.
    if (f.Lift > 1.02) {
        double off = (f.Lift - 1) * 30;
        Ellipse(cr, f.RiderX + off, f.RiderY + off, 9, 11);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        cairo_fill(cr);
    }
    Rider(cr, f.RiderX, f.RiderY, f.RiderAngle, f.Lift, f.Spread);
}

} // namespace

void art::DrawBikerFallTile(cairo_t* cr, int frame) {
    cairo_save(cr);
    TileFromRoadView(cr, W, H);
    DrawFall(cr, frame);
    cairo_restore(cr);
}

ARTGEN_FAMILY(race_biker_fall) {
    AddImage(TArchiveId::Race, "biker_fall", W, H, 10, DrawBikerFallTile);
}
