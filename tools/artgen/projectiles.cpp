// The shots: the player's "pula1" (gun), "pula1_2" (shotgun pellet and rifle round) and
// "pula1_3" (bazooka rocket); the opponents' "pula2", "pula2_2" and "pula2_3" (rocket). A shot
// flies towards the bottom of its tile; player shots glow yellow-white, opponents' red, so the
// player tells at a glance which ones can hurt.
#include "artgen.h"
#include "effect_paint.h"
#include "vehicle_paint.h"

#include <cmath>

using namespace art;
using namespace art::fx;

namespace {

// A tracer round: a bright head near the bottom of the tile and a fading streak behind it.
void Tracer(cairo_t* cr, int w, int h, TRgb head, TRgb trail) {
    double cx = w / 2.0, hy = h - w / 2.0;
    cairo_move_to(cr, cx, 0);
    cairo_curve_to(cr, cx + w * 0.3, h * 0.4, cx + w * 0.45, hy - 1, cx, h - 0.5);
    cairo_curve_to(cr, cx - w * 0.45, hy - 1, cx - w * 0.3, h * 0.4, cx, 0);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, trail.R, trail.G, trail.B, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.6, trail.R, trail.G, trail.B, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1, head.R, head.G, head.B, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Glow(cr, cx, hy, w * 0.5, head, 0.9);
    Ellipse(cr, cx, hy, w * 0.22, w * 0.3);
    cairo_set_source_rgb(cr, 1, 1, 0.96);
    cairo_fill(cr);
}

// A rocket, nose at the bottom: a painted body, a coloured warhead, fins and its exhaust.
void Rocket(cairo_t* cr, int w, int h, TRgb body, TRgb nose) {
    double cx = w / 2.0, r = w * 0.24;
    // Exhaust at the tail, flickering yellow into orange.
    FireBlob(cr, cx, 4.5, w * 0.42, 0.95, 0.95);
    // Fins.
    cairo_move_to(cr, cx - r, 8);
    cairo_line_to(cr, 0.5, 5.5);
    cairo_line_to(cr, 0.5, 11);
    cairo_line_to(cr, cx - r, 13);
    cairo_move_to(cr, cx + r, 8);
    cairo_line_to(cr, w - 0.5, 5.5);
    cairo_line_to(cr, w - 0.5, 11);
    cairo_line_to(cr, cx + r, 13);
    SetColor(cr, Shade(body, -0.35));
    cairo_fill(cr);
    veh::TPath hull = [&](cairo_t* c) {
        cairo_move_to(c, cx - r, 6);
        cairo_line_to(c, cx + r, 6);
        cairo_line_to(c, cx + r, h - 6);
        cairo_curve_to(c, cx + r, h - 2.5, cx + 0.8, h - 0.5, cx, h - 0.5);
        cairo_curve_to(c, cx - 0.8, h - 0.5, cx - r, h - 2.5, cx - r, h - 6);
        cairo_close_path(c);
    };
    veh::PaintBase(cr, hull, body, cx - r, cx + r);
    cairo_save(cr);
    hull(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, h - 7, w, 7);
    SetColor(cr, nose);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - r * 0.2 - 0.6, 6, 0.9, h - 8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

// Sizes: a shot's hit box is the 3 x 3 square at its tile's top-left corner, so the tiles stay
// small to keep the glow where the hits are: 6 x 14 for rounds, 5 x 10 for pellets, 9 x 22 for
// rockets (a narrow body with fins).
ARTGEN_FAMILY(race_projectiles) {
    const TRgb gold = Rgb(255, 214, 90), hot = Rgb(255, 246, 200), red = Rgb(255, 70, 40),
               pink = Rgb(255, 60, 110);
    AddImage(TArchiveId::Race, "pula1", 6, 14, 1, [&](cairo_t* cr, int) { Tracer(cr, 6, 14, hot, gold); });
    AddImage(TArchiveId::Race, "pula1_2", 5, 10, 1,
             [&](cairo_t* cr, int) { Tracer(cr, 5, 10, hot, Rgb(255, 240, 150)); });
    AddImage(TArchiveId::Race, "pula1_3", 9, 22, 1,
             [](cairo_t* cr, int) { Rocket(cr, 9, 22, Rgb(120, 132, 82), Rgb(240, 200, 40)); });
    AddImage(TArchiveId::Race, "pula2", 6, 14, 1,
             [&](cairo_t* cr, int) { Tracer(cr, 6, 14, Rgb(255, 200, 170), red); });
    AddImage(TArchiveId::Race, "pula2_2", 6, 14, 1,
             [&](cairo_t* cr, int) { Tracer(cr, 6, 14, Rgb(255, 190, 210), pink); });
    AddImage(TArchiveId::Race, "pula2_3", 9, 22, 1,
             [](cairo_t* cr, int) { Rocket(cr, 9, 22, Rgb(64, 66, 72), Rgb(220, 36, 30)); });
}
