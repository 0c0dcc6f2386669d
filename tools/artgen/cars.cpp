// The opponent cars "car1".."car5" (five frames each: liveries 0..3 and the armed variant 4):
// a sports car, a hatchback, a pickup, a muscle car and a van, each in its own colour. The
// armed variant carries its guns exactly where the game fires from (its muzzle table).
#include "artgen.h"
#include "vehicle_art.h"
#include "vehicle_paint.h"

#include <cmath>
#include <string>

using namespace art;
using namespace art::veh;

namespace {

struct TCarDesign {
    const char* Name;
    TCarBody Body;
};

// Gun mounts of the armed variant: the game's muzzle table (distance, angle about the pivot).
struct TMuzzle {
    double D, A;
};

// Sizes: every car is about 84..88 long because the front guns fire from 59 pixels ahead of
// the pivot, which sits 0.3 of the length from the rear (0.7 x 84 = 59); widths 44..50 give
// each body its own stance, and the pickup's side guns need 23 pixels either side.
const TCarDesign Designs[5] = {
    // car1: a low red sports car with a pointed nose and wide rear haunches.
    {"car1",
     {44,
      86,
      Rgb(212, 30, 34),
      {{2, 8},
       {6, 14},
       {12, 18.6},
       {20, 21.1},
       {28, 20.6},
       {38, 18.6},
       {48, 18.9},
       {58, 21.3},
       {68, 21.9},
       {77, 21.4},
       {82.4, 19},
       {85, 14}},
      0.3,
      85.7,
      1.0,
      18,
      67,
      6,
      15,
      {31, 40, 53, 63, 14.6, 15.4, 13.0, 12.2},
      11.5,
      6.2,
      4.4,
      2.0,
      14.5,
      83.9,
      4.8,
      1.6}},
    // car2: a blue hatchback, short nose and a long roof ending in an upright tailgate.
    {"car2",
     {46,
      84,
      Rgb(34, 96, 214),
      {{1.6, 16},
       {5, 20.8},
       {12, 22.2},
       {24, 22.4},
       {40, 21.8},
       {56, 22.3},
       {68, 22.4},
       {78, 21.8},
       {82.4, 19.5}},
      0.4,
      83.7,
      0.95,
      15,
      65,
      6.5,
      14,
      {22, 31, 67, 77, 17.8, 18.8, 17.2, 16.4},
      14,
      4.4,
      4.8,
      2.3,
      16,
      82.4,
      4.0,
      1.8}},
    // car3: a yellow pickup, cab forward and an open load bed behind.
    {"car3",
     {50,
      88,
      Rgb(240, 186, 22),
      {{1.4, 19}, {4.6, 23.6}, {12, 24.4}, {30, 24.5}, {50, 24.4}, {70, 24.5}, {83, 24.3}, {86.6, 22}},
      0.3,
      87.7,
      0.75,
      16,
      70,
      7,
      16,
      {19, 27, 43, 47, 20, 21, 20.5, 19.5},
      16,
      3.8,
      5.6,
      2.0,
      19,
      86.4,
      3.6,
      1.6}},
    // car4: a green muscle car, long bonnet with a scoop, short tail.
    {"car4",
     {48,
      86,
      Rgb(32, 152, 66),
      {{1.5, 18.5},
       {4.2, 22.6},
       {10, 23.6},
       {22, 23.6},
       {30, 21.6},
       {46, 21.2},
       {58, 23.4},
       {70, 23.6},
       {80, 23},
       {85.1, 19.5}},
      0.3,
      85.7,
      0.9,
      16,
      68,
      7,
      15,
      {37, 46, 58, 65, 16.4, 17.4, 16.2, 15.2},
      16.2,
      3.8,
      3.6,
      2.4,
      16.5,
      84.3,
      5.0,
      1.6}},
    // car5: a purple van, a blunt nose and a long flat roof.
    {"car5",
     {50,
      86,
      Rgb(132, 56, 184),
      {{1.2, 19}, {3.6, 23.2}, {10, 24.4}, {30, 24.6}, {60, 24.6}, {80, 24.5}, {84.6, 22.6}},
      0.3,
      85.7,
      0.6,
      14,
      70,
      7,
      15,
      {10, 18, 83, 84, 21.5, 22.6, 22.6, 21.4},
      17.5,
      3.0,
      4.4,
      1.9,
      19.5,
      84.7,
      3.4,
      1.6}},
};

// Muzzles of the armed variant, by kind: rear gun, front gun, side guns (0 = none).
const TMuzzle Muzzles[5][4] = {
    {{26, -90}, {0, 0}, {0, 0}, {0, 0}},           {{16, -90}, {59, 92}, {0, 0}, {0, 0}},
    {{15, -125}, {15, -55}, {30, 40}, {30, -220}}, {{13, -90}, {59, 89}, {0, 0}, {0, 0}},
    {{18, -90}, {59, 89}, {0, 0}, {0, 0}},
};

double Luma(TRgb c) {
    return 0.3 * c.R + 0.55 * c.G + 0.15 * c.B;
}

// Stripes and decals of liveries 1..3, clipped by the caller to the body or the roof.
void Livery(cairo_t* cr, const TCarBody& d, int variant, bool onRoof) {
    double cx = d.W / 2.0;
    TRgb ink = Luma(d.Paint) > 0.55 ? Rgb(24, 24, 28) : Rgb(246, 246, 240);
    if (variant == 1) {
        // Twin racing stripes nose to tail.
        for (double s : {-1.0, 1.0}) {
            cairo_rectangle(cr, cx + s * 2.2 - (s < 0 ? 4.2 : 0), -1, 4.2, d.H + 2);
            SetColor(cr, ink, 0.92);
            cairo_fill(cr);
        }
    } else if (variant == 2) {
        // Two-tone: a contrasting roof and a matte bonnet panel.
        TRgb two = Luma(d.Paint) > 0.55 ? Rgb(30, 30, 34) : Rgb(26, 26, 30);
        if (onRoof) {
            SetColor(cr, two, 0.9);
            cairo_paint(cr);
        } else {
            RoundedRect(cr, cx - d.W * 0.3, d.AxleFront - 10, d.W * 0.6, d.Cabin.Front - d.AxleFront + 8, 5);
            SetColor(cr, two, 0.55);
            cairo_fill(cr);
        }
    } else if (variant == 3 && !onRoof) {
        // Side stripes and a racing number on the bonnet.
        for (double s : {-1.0, 1.0}) {
            cairo_rectangle(cr, cx + s * (d.W / 2.0 - 5.2) - 1.2, 6, 2.4, d.H - 12);
            SetColor(cr, ink, 0.85);
            cairo_fill(cr);
        }
        double ny = (d.AxleFront + d.Cabin.Front) / 2 - 1;
        cairo_arc(cr, cx, ny, 6.2, 0, 2 * M_PI);
        SetColor(cr, Rgb(248, 248, 244));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        SetColor(cr, Rgb(20, 20, 24), 0.8);
        cairo_stroke(cr);
        std::string number = std::to_string(3 + (d.W + d.H) % 7);
        TFont font{"DejaVu Sans", 8.5, true};
        TTextSize size = MeasureText(cr, number, font);
        DrawText(cr, number, font, cx, ny - size.Height / 2, TAlign::Center, Rgb(20, 20, 24));
    }
}

// Kind-specific shapes drawn over the body before the glass.
void BodyExtras(cairo_t* cr, const TCarBody& d, int kind, int variant) {
    double cx = d.W / 2.0;
    TRgb dark = Shade(d.Paint, -0.62);
    switch (kind) {
    case 0: // Bonnet vents, flank intakes, engine louvres behind the glass.
        for (double s : {-1.0, 1.0}) {
            RoundedRect(cr, cx + s * 8 - 2.5, 17, 5, 7, 1.5);
            SetColor(cr, dark, 0.75);
            cairo_fill(cr);
            cairo_move_to(cr, cx + s * 20.5, 48);
            cairo_curve_to(cr, cx + s * 17, 52, cx + s * 17, 56, cx + s * 19.5, 60);
            cairo_set_line_width(cr, 1.6);
            SetColor(cr, Rgb(20, 20, 22), 0.7);
            cairo_stroke(cr);
        }
        for (int i = 0; i < 5; ++i) {
            cairo_move_to(cr, cx - 9, 67 + i * 2.4);
            cairo_line_to(cr, cx + 9, 67 + i * 2.4);
        }
        cairo_set_line_width(cr, 1);
        SetColor(cr, dark, 0.6);
        cairo_stroke(cr);
        break;
    case 2: { // The load bed: walls, ribbed floor and a tailgate.
        double y0 = d.Cabin.Rear + 2.5, y1 = d.H - 3.2, x0 = cx - 20.5, x1 = cx + 20.5;
        RoundedRect(cr, x0, y0, x1 - x0, y1 - y0, 2);
        cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.16, 0.16, 0.17);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.08, 0.08, 0.09);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        for (double x = x0 + 3.5; x < x1 - 1; x += 4.6) {
            cairo_rectangle(cr, x, y0 + 1.5, 1.4, y1 - y0 - 3);
            cairo_set_source_rgba(cr, 0.42, 0.42, 0.44, 0.55);
            cairo_fill(cr);
        }
        // Inner shadow of the bed walls from the top-left light.
        cairo_rectangle(cr, x0, y0, x1 - x0, 2.2);
        cairo_rectangle(cr, x0, y0, 2.2, y1 - y0);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
        cairo_fill(cr);
        if (variant != 4) {
            // A roll bar behind the cab.
            RoundedRect(cr, x0 - 1, y0 - 0.5, x1 - x0 + 2, 3, 1.5);
            FillVertical(cr, y0 - 0.5, y0 + 2.5, Rgb(200, 202, 206), Rgb(90, 92, 96));
            cairo_new_path(cr);
        }
        break;
    }
    case 3: // Bonnet scoop and a ducktail lip.
        RoundedRect(cr, cx - 6, 13, 12, 15, 3);
        PaintBase(
            cr, [&](cairo_t* c) { RoundedRect(c, cx - 6, 13, 12, 15, 3); }, Shade(d.Paint, 0.05), cx - 6,
            cx + 6);
        cairo_new_path(cr);
        RoundedRect(cr, cx - 4.5, 13.5, 9, 3, 1.2);
        SetColor(cr, Rgb(12, 12, 14), 0.9);
        cairo_fill(cr);
        RoundedRect(cr, cx - 6, 13, 12, 15, 3);
        cairo_set_line_width(cr, 0.7);
        SetColor(cr, dark, 0.8);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - 18, 79);
        cairo_curve_to(cr, cx - 8, 81, cx + 8, 81, cx + 18, 79);
        cairo_set_line_width(cr, 1);
        SetColor(cr, dark, 0.6);
        cairo_stroke(cr);
        break;
    default:
        break;
    }
}

// Kind-specific shapes over the roof.
void RoofExtras(cairo_t* cr, const TCarBody& d, int kind, int variant) {
    double cx = d.W / 2.0;
    const TCabin& c = d.Cabin;
    if (kind == 1 && variant != 4) {
        // Roof spoiler over the tailgate.
        RoundedRect(cr, cx - c.RoofHalf + 1, c.RoofRear - 4, c.RoofHalf * 2 - 2, 3.4, 1.5);
        SetColor(cr, Rgb(22, 22, 26), 0.85);
        cairo_fill(cr);
    }
    if (kind == 4) {
        // Roof rails and stiffening ribs across the long roof.
        cairo_set_line_width(cr, 0.9);
        for (double y = c.RoofFront + 10; y < c.RoofRear - 6; y += 6) {
            cairo_move_to(cr, cx - c.RoofHalf + 4, y);
            cairo_line_to(cr, cx + c.RoofHalf - 4, y);
        }
        SetColor(cr, Shade(d.Paint, -0.55), 0.35);
        cairo_stroke(cr);
        for (double s : {-1.0, 1.0}) {
            RoundedRect(cr, cx + s * (c.RoofHalf - 3) - 1.2, c.RoofFront + 6, 2.4,
                        c.RoofRear - c.RoofFront - 12, 1.2);
            FillVertical(cr, 0, d.H, Rgb(190, 192, 198), Rgb(110, 112, 118));
            cairo_new_path(cr);
        }
        if (variant != 4) {
            RoundedRect(cr, cx - 6, c.RoofFront + 14, 12, 9, 2);
            PaintGlass(
                cr, [&](cairo_t* k) { RoundedRect(k, cx - 6, c.RoofFront + 14, 12, 9, 2); }, cx - 6,
                c.RoofFront + 14, cx + 6, c.RoofFront + 23);
        }
        // Rear door seam.
        cairo_move_to(cr, cx, d.H - 9);
        cairo_line_to(cr, cx, d.H - 1);
        cairo_set_line_width(cr, 0.7);
        SetColor(cr, Shade(d.Paint, -0.6), 0.6);
        cairo_stroke(cr);
    }
    if (kind == 0 && variant != 4) {
        // Rear wing on its two stays.
        double y = d.H - 7.5;
        RoundedRect(cr, cx - 18, y, 36, 4, 1.6);
        FillVertical(cr, y, y + 4, Rgb(56, 56, 62), Rgb(14, 14, 16));
        cairo_new_path(cr);
    }
}

// The armed variant: every muzzle of the kind gets a gun whose tip is that muzzle.
void Guns(cairo_t* cr, const TCarBody& d, int kind) {
    double cx = d.W / 2.0;
    const TMuzzle* m = Muzzles[kind];
    auto tip = [&](int i) { return PivotPointInRoadView(d.W, d.H, m[i].D, m[i].A); };
    // An armour plate across the bonnet: the armed cars look meaner at a glance.
    RoundedRect(cr, cx - d.W * 0.3, d.AxleFront - 6, d.W * 0.6, 10, 2.5);
    FillVertical(cr, d.AxleFront - 6, d.AxleFront + 4, Rgb(92, 96, 102), Rgb(46, 48, 54));
    cairo_new_path(cr);
    for (double s : {-1.0, 1.0})
        for (double k : {0.0, 1.0}) {
            cairo_arc(cr, cx + s * (d.W * 0.3 - 2.2), d.AxleFront - 3.8 + k * 5.6, 0.7, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.85, 0.86, 0.9, 0.8);
            cairo_fill(cr);
        }
    if (kind == 4) {
        // Rocket pod on the rear roof: four tubes facing backwards.
        auto [mx, my] = tip(0);
        double x0 = mx - 8, y0 = my - 17;
        cairo_rectangle(cr, x0 + 1, y0 + 1, 16, 17);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
        RoundedRect(cr, x0, y0, 16, 17, 2);
        FillVertical(cr, y0, y0 + 17, Rgb(96, 104, 88), Rgb(50, 56, 44));
        cairo_new_path(cr);
        for (int i = 0; i < 4; ++i) {
            double tx = x0 + 2.5 + i * 3.7;
            RoundedRect(cr, tx, y0 + 3, 3, my - y0 - 3, 1.2);
            FillVertical(cr, y0, my, Rgb(70, 74, 66), Rgb(28, 30, 26));
            cairo_new_path(cr);
            cairo_arc(cr, tx + 1.5, my - 1.4, 1.1, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, 0.9, 0.2, 0.12);
            cairo_fill(cr);
        }
    } else if (kind == 2) {
        // Twin guns in the bed, one each side, firing backwards.
        for (int i = 0; i < 2; ++i) {
            auto [mx, my] = tip(i);
            Turret(cr, mx, my - 9, 4.2);
            Barrel(cr, mx, my - 8, mx, my, 2.6);
        }
    } else {
        auto [mx, my] = tip(0);
        double r = kind == 0 ? 5.2 : 4.8;
        double len = kind == 0 ? 12 : 11;
        Turret(cr, cx, my - len, r);
        Barrel(cr, cx, my - len + 1, mx, my, 3.0);
    }
    if (m[1].D > 30) {
        // The forward gun along the bonnet, its mount behind the armour plate.
        auto [mx, my] = tip(1);
        double by = kind == 4 ? d.Cabin.RoofFront + 4 : d.AxleFront + 6;
        Barrel(cr, mx, by, mx, my, 3.2);
        Turret(cr, mx, by + 1, 4.6);
    }
    if (m[2].D > 0) {
        // Door guns firing sideways, on pintles at the cab's flanks.
        for (int i = 2; i < 4; ++i) {
            auto [mx, my] = tip(i);
            double inner = mx < cx ? mx + 13 : mx - 13;
            Barrel(cr, inner, my, mx, my, 2.8);
            Turret(cr, inner, my, 3.4);
        }
    }
}

void DrawCar(cairo_t* cr, int kind, int variant) {
    const TCarBody& d = Designs[kind].Body;
    TCarHooks hooks;
    hooks.BodyClipped = [&](cairo_t* c) { Livery(c, d, variant, false); };
    hooks.Body = [&](cairo_t* c) { BodyExtras(c, d, kind, variant); };
    hooks.RoofClipped = [&](cairo_t* c) { Livery(c, d, variant, true); };
    hooks.Roof = [&](cairo_t* c) { RoofExtras(c, d, kind, variant); };
    if (variant == 4) hooks.Top = [&](cairo_t* c) { Guns(c, d, kind); };
    DrawCarBody(cr, d, variant == 4 ? Shade(d.Paint, -0.12) : d.Paint, hooks);
}

// Every armed car must carry paint at each of its muzzles.
void CheckGuns(cairo_t* cr, int kind) {
    const TCarBody& d = Designs[kind].Body;
    for (const TMuzzle& m : Muzzles[kind]) {
        if (m.D <= 0) continue;
        double a = m.A * M_PI / 180;
        RequireInk(cr, d.W * 0.5 + m.D * std::cos(a), d.H * 0.3 + m.D * std::sin(a), d.W, d.H,
                   Designs[kind].Name);
    }
}

} // namespace

namespace art::veh {
void DrawCarRoadView(cairo_t* cr, int kind, int variant) {
    DrawCar(cr, kind, variant);
}
TTileSize CarTile(int kind) {
    return {Designs[kind].Body.W, Designs[kind].Body.H};
}
} // namespace art::veh

ARTGEN_FAMILY(race_cars) {
    for (int kind = 0; kind < 5; ++kind) {
        const TCarBody& d = Designs[kind].Body;
        AddImage(TArchiveId::Race, Designs[kind].Name, d.W, d.H, 5, [kind](cairo_t* cr, int variant) {
            cairo_save(cr);
            DrawVehicleTile(cr, kind, variant);
            cairo_restore(cr);
            if (variant == 4) CheckGuns(cr, kind);
        });
    }
    // The spawn-line tracker is an invisible sprite; its picture only has to exist. A faint
    // dashed line across the road shows where opponents appear if it is ever made visible.
    AddImage(TArchiveId::Race, "enemyline", 800, 2, 1, [](cairo_t* cr, int) {
        for (int x = 0; x < 800; x += 16) cairo_rectangle(cr, x, 0, 8, 2);
        SetColor(cr, pal::Cool, 0.5);
        cairo_fill(cr);
    });
}
