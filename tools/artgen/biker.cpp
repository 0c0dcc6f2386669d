// The player's bike: "biker1" (hands on the bars) and "biker2".."biker5" (holding the gun,
// shotgun, rifle or bazooka), seven lean frames each, 3 upright. Each weapon's muzzle is drawn
// exactly where the game fires from, for every lean frame (the muzzle table below).
#include "artgen.h"
#include "vehicle_art.h"
#include "vehicle_paint.h"

#include <cmath>

using namespace art;
using namespace art::veh;

namespace {

// 60 x 85: the game's bike outline starts as the rectangle 15..45 x 7..78 of the tile, which
// is the tile inset by 15 and 7 on each side.
constexpr int W = 60, H = 85;
constexpr double Cx = W / 2.0;

struct TMuzzle {
    double D, A;
};

// The game's muzzle table: distance and angle offset per lean frame and weapon, added to the
// weapon's base angle; the point is taken about the pivot.
const TMuzzle MuzzleTable[7][4] = {
    {{47, 26}, {57, 23}, {63, 19}, {48, 28}},     {{40, 18}, {50, 14}, {55, 10}, {45, 24}},
    {{40, 13}, {50, 10}, {55, 8}, {45, 15}},      {{40, 0}, {50, 0}, {55, 0}, {45, 0}},
    {{40, -13}, {50, -10}, {55, -10}, {45, -15}}, {{40, -18}, {50, -14}, {55, -14}, {45, -24}},
    {{40, -27}, {50, -23}, {55, -23}, {45, -30}},
};
const double MuzzleAngleBase[4] = {105, 102, 102, 103};

using TPoint = std::pair<double, double>;

TPoint Muzzle(int weapon, int lean) {
    const TMuzzle& m = MuzzleTable[lean][weapon];
    return PivotPointInRoadView(W, H, m.D, MuzzleAngleBase[weapon] + m.A);
}

// How far the rider's shoulders move sideways in a lean frame: a share of how far the gun's
// muzzle moves, so the rider leans with the gun and the arm reaches out the rest of the way.
double LeanShift(int lean) {
    return 0.62 * (Muzzle(0, lean).first - Muzzle(0, 3).first);
}

struct TRiderPose {
    double S; // sideways shift per unit of height above the road
    double X(double x, double h) const { return x + S * h; }
};

// A part of the bike that leans: its side (darker, half the shift) then its top.
void LeaningPart(cairo_t* cr, const TRiderPose& pose, double h, const TPath& path, TRgb paint, double x0,
                 double x1, double sheen = 1) {
    cairo_save(cr);
    cairo_translate(cr, pose.S * h * 0.5, 0);
    cairo_new_path(cr);
    path(cr);
    SetColor(cr, Shade(paint, -0.55));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, pose.S * h, 0);
    PaintBase(cr, path, paint, x0, x1);
    PaintFinish(cr, path, paint, x0, 0, x1, H, sheen);
    cairo_restore(cr);
}

void Limb(cairo_t* cr, TPoint a, TPoint b, double width, TRgb c) {
    veh::Limb(cr, a.first, a.second, b.first, b.second, width, c);
}

void Glove(cairo_t* cr, TPoint p) {
    veh::Glove(cr, p.first, p.second);
}

// A straight piece of a gun from a to b, of the given width and colour, lit from the left.
void GunPiece(cairo_t* cr, TPoint a, TPoint b, double width, TRgb c) {
    double dx = b.first - a.first, dy = b.second - a.second, len = std::hypot(dx, dy);
    cairo_save(cr);
    cairo_translate(cr, a.first, a.second);
    cairo_rotate(cr, std::atan2(dy, dx));
    RoundedRect(cr, 0, -width / 2, len, width, std::min(1.0, width / 2));
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -width / 2, 0, width / 2);
    TRgb hi = Shade(c, 0.4), lo = Shade(c, -0.55);
    // The gun points up the screen, so its left side (lit) is the -y side here.
    cairo_pattern_add_color_stop_rgb(p, 0, lo.R, lo.G, lo.B);
    cairo_pattern_add_color_stop_rgb(p, 0.6, c.R, c.G, c.B);
    cairo_pattern_add_color_stop_rgb(p, 1, hi.R, hi.G, hi.B);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

TPoint Along(TPoint from, TPoint dir, double d) {
    return {from.first + dir.first * d, from.second + dir.second * d};
}

void Barrel(cairo_t* cr, TPoint a, TPoint b, double width) {
    veh::Barrel(cr, a.first, a.second, b.first, b.second, width);
}

// Draws the weapon of `picture` (1..4) with its muzzle at m, pointing along dir; returns where
// the right hand holds it.
TPoint Weapon(cairo_t* cr, int picture, TPoint m, TPoint dir) {
    const TRgb wood = Rgb(150, 96, 48), black = Rgb(70, 74, 80), olive = Rgb(104, 118, 70);
    switch (picture) {
    case 1: { // Pistol.
        TPoint rear = Along(m, dir, -10);
        GunPiece(cr, rear, m, 3.4, Rgb(150, 156, 166));
        Barrel(cr, Along(m, dir, -3), m, 2.4);
        return Along(m, dir, -8);
    }
    case 2: { // Pump shotgun: wooden stock and fore-end.
        TPoint rear = Along(m, dir, -26);
        GunPiece(cr, rear, Along(rear, dir, 8), 3.6, wood);
        GunPiece(cr, Along(rear, dir, 7.5), Along(rear, dir, 13), 3.6, black);
        Barrel(cr, Along(rear, dir, 12.5), m, 2.4);
        GunPiece(cr, Along(m, dir, -10), Along(m, dir, -4.5), 3.4, wood);
        return Along(rear, dir, 10);
    }
    case 3: { // Rifle with a scope and a magazine.
        TPoint rear = Along(m, dir, -32);
        GunPiece(cr, rear, Along(rear, dir, 9), 3.4, black);
        GunPiece(cr, Along(rear, dir, 8.5), Along(rear, dir, 19), 3.4, Rgb(60, 64, 70));
        TPoint side = {-dir.second, dir.first};
        GunPiece(cr, Along(Along(rear, dir, 13), side, 2.6), Along(Along(rear, dir, 15.5), side, 6), 2.2,
                 black);
        Barrel(cr, Along(rear, dir, 18.5), m, 1.9);
        GunPiece(cr, Along(rear, dir, 9.5), Along(rear, dir, 17.5), 1.8, Rgb(20, 20, 24));
        return Along(rear, dir, 11);
    }
    default: { // Bazooka over the shoulder: an olive tube with dark rings.
        TPoint rear = Along(m, dir, -44);
        GunPiece(cr, rear, m, 6.6, olive);
        for (double d : {0.0, 42.0}) GunPiece(cr, Along(rear, dir, d), Along(rear, dir, d + 2.4), 7.4, black);
        TPoint side = {-dir.second, dir.first};
        GunPiece(cr, Along(Along(rear, dir, 24), side, 4), Along(Along(rear, dir, 29), side, 4), 2.6, black);
        Ellipse(cr, m.first, m.second, 2.2, 2.2);
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
        cairo_fill(cr);
        return Along(m, dir, -17);
    }
    }
}

void DrawBiker(cairo_t* cr, int picture, int lean) {
    TRiderPose pose{LeanShift(lean)};
    const double S = pose.S;
    // Tyres: the contact patch stays on the centre line, the sidewall shows towards the lean.
    for (auto [cy, len] : {std::pair{14.0, 19.0}, std::pair{71.0, 20.0}}) {
        double side = S * 0.16;
        Tyre(cr, Cx + side / 2, cy, 6.6 + std::fabs(side), len);
    }
    // Exhaust can on the bike's right, low.
    TPath exhaust = [](cairo_t* c) { RoundedRect(c, Cx + 4.5, 60, 5, 15, 2.5); };
    LeaningPart(cr, pose, 0.35, exhaust, Rgb(176, 180, 188), Cx + 4.5, Cx + 9.5, 1.4);
    TPath tail = [](cairo_t* c) {
        SymmetricOutline(c, Cx, 58, 81.5, {{62, 6}, {70, 6.6}, {77, 5.2}, {80.5, 3.2}}, 0.9);
    };
    LeaningPart(cr, pose, 0.5, tail, BikePaint, Cx - 7, Cx + 7);
    TPath seat = [](cairo_t* c) { RoundedRect(c, Cx - 6.5, 50, 13, 15, 5.5); };
    LeaningPart(cr, pose, 0.55, seat, Rgb(34, 34, 38), Cx - 6.5, Cx + 6.5);
    TPath tank = [](cairo_t* c) {
        SymmetricOutline(c, Cx, 31, 51, {{35, 8}, {41, 10.2}, {47, 9}, {50, 6.5}}, 0.9);
    };
    LeaningPart(cr, pose, 0.62, tank, BikePaint, Cx - 10, Cx + 10);
    TPath fairing = [](cairo_t* c) {
        SymmetricOutline(c, Cx, 13.5, 34, {{16, 5}, {21, 9.6}, {27, 11.6}, {32.5, 11}}, 0.9);
    };
    LeaningPart(cr, pose, 0.62, fairing, BikePaint, Cx - 11.6, Cx + 11.6);
    {
        // A white stripe down the bodywork, the screen and the lamps, all on the leaning top.
        cairo_save(cr);
        cairo_translate(cr, S * 0.62, 0);
        cairo_rectangle(cr, Cx - 1.4, 14, 2.8, 37);
        cairo_rectangle(cr, Cx - 1.4, 60, 2.8, 20);
        SetColor(cr, pal::White, 0.75);
        cairo_fill(cr);
        TPath screen = [](cairo_t* c) {
            SymmetricOutline(c, Cx, 19, 29.5, {{21, 5}, {25, 6.6}, {29, 6}}, 0.9);
        };
        PaintGlass(cr, screen, Cx - 6.6, 19, Cx + 6.6, 29.5);
        for (double s : {-1.0, 1.0}) HeadLamp(cr, Cx + s * 2.8, 15.6, 2.1, 1.4);
        TailLamp(cr, Cx, 80.2, 2.6, 1.1);
        cairo_restore(cr);
    }
    // Clip-on bars with mirrors.
    TPoint gripL = {pose.X(Cx - 12.5, 0.75), 31.5}, gripR = {pose.X(Cx + 12.5, 0.75), 31.5};
    for (TPoint g : {gripL, gripR}) {
        double s = g.first < pose.X(Cx, 0.75) ? -1 : 1;
        cairo_move_to(cr, pose.X(Cx + s * 4, 0.75), 29.5);
        cairo_line_to(cr, g.first, g.second);
        cairo_set_line_width(cr, 1.8);
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
        cairo_stroke(cr);
        Ellipse(cr, g.first + s * 1.2, 26.5, 2.2, 1.3);
        FillVertical(cr, 25, 28, Rgb(110, 114, 122), Rgb(24, 24, 28));
        cairo_new_path(cr);
    }
    // The rider: boots, knees, the back in a dark jacket, the arms and the helmet.
    const TRgb leather = JacketColor, trousers = Rgb(30, 32, 40);
    for (double s : {-1.0, 1.0}) {
        Limb(cr, {pose.X(Cx + s * 5.5, 0.7), 55.5}, {pose.X(Cx + s * 9.2, 0.62), 46}, 4.6, trousers);
        Limb(cr, {pose.X(Cx + s * 9.2, 0.6), 47}, {pose.X(Cx + s * 8.6, 0.35), 59.5}, 3.2, Rgb(22, 22, 26));
    }
    TPath torso = [&](cairo_t* c) {
        SmoothClosed(c,
                     {{pose.X(Cx, 0.72), 59},
                      {pose.X(Cx + 6.5, 0.72), 57},
                      {pose.X(Cx + 7.6, 0.85), 50},
                      {pose.X(Cx + 9.8, 1.0), 43},
                      {pose.X(Cx + 6.5, 1.02), 39},
                      {pose.X(Cx, 1.02), 38.5},
                      {pose.X(Cx - 6.5, 1.02), 39},
                      {pose.X(Cx - 9.8, 1.0), 43},
                      {pose.X(Cx - 7.6, 0.85), 50},
                      {pose.X(Cx - 6.5, 0.72), 57}},
                     0.9);
    };
    PaintBase(cr, torso, leather, pose.X(Cx - 12, 1), pose.X(Cx + 12, 1));
    {
        // A back protector hump and a cyan shoulder band on the jacket.
        cairo_save(cr);
        torso(cr);
        cairo_clip(cr);
        Ellipse(cr, pose.X(Cx, 0.9), 48, 4.6, 7);
        SetColor(cr, Shade(leather, 0.12));
        cairo_fill(cr);
        cairo_rectangle(cr, pose.X(Cx - 13, 1), 41.6, 26, 1.6);
        SetColor(cr, pal::Cool, 0.85);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    PaintFinish(cr, torso, leather, pose.X(Cx - 12, 1), 38, pose.X(Cx + 12, 1), 60, 1.2);
    TPoint shoulderL = {pose.X(Cx - 8, 1.0), 42.5}, shoulderR = {pose.X(Cx + 8, 1.0), 42.5};
    Limb(cr, shoulderL, gripL, 3.7, leather);
    Glove(cr, gripL);
    if (picture == 0) {
        Limb(cr, shoulderR, gripR, 3.7, leather);
        Glove(cr, gripR);
    } else {
        TPoint m = Muzzle(picture - 1, lean);
        double dx = m.first - shoulderR.first, dy = m.second - shoulderR.second, len = std::hypot(dx, dy);
        TPoint dir = {dx / len, dy / len};
        if (picture == 4) {
            // The tube rests on the shoulder, over the arm that steadies it.
            TPoint hand = Along(m, dir, -17);
            Limb(cr, shoulderR, hand, 3.7, leather);
            Weapon(cr, picture, m, dir);
            Glove(cr, hand);
        } else {
            TPoint hand = Weapon(cr, picture, m, dir);
            Limb(cr, shoulderR, hand, 3.7, leather);
            Glove(cr, hand);
        }
    }
    Helmet(cr, pose.X(Cx, 1.05), 37.5, 5.7, -M_PI / 2);
}

} // namespace

namespace art::veh {
void DrawBikerRoadView(cairo_t* cr, int picture, int lean) {
    DrawBiker(cr, picture, lean);
}
TTileSize BikerTile() {
    return {W, H};
}
} // namespace art::veh

ARTGEN_FAMILY(race_biker) {
    const char* names[5] = {"biker1", "biker2", "biker3", "biker4", "biker5"};
    for (int picture = 0; picture < 5; ++picture)
        AddImage(TArchiveId::Race, names[picture], W, H, 7, [picture, &names](cairo_t* cr, int lean) {
            DrawVehicleTile(cr, -1, picture, lean);
            if (picture == 0) return;
            // The gun's muzzle must be where the game puts the shot and the flash.
            const TMuzzle& m = MuzzleTable[lean][picture - 1];
            double a = (MuzzleAngleBase[picture - 1] + m.A) * M_PI / 180;
            // A muzzle beyond the tile's edge is checked where the gun, coming from the
            // rider's right shoulder, leaves the tile.
            double shoulderX = W - (Cx + 8 + LeanShift(lean)), shoulderY = H - 42.5;
            RequireInk(cr, W * 0.5 + m.D * std::cos(a), H * 0.3 + m.D * std::sin(a), W, H, names[picture],
                       shoulderX, shoulderY);
        });
}
