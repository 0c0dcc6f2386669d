// The roadside walls: "wall1" (a concrete barrier, its road side on the tile's left), "wall2"
// (red and white plastic barriers where the road widens or narrows towards the divided road)
// and "razdel" (the end of the median with a striped crash cushion; frame 0 faces down, frame 1
// up). A wall's tile is its collision box, so each picture fills its tile; pieces stand end to
// end, so their ends are square and their joints meet the next piece's. Walls are turned
// through any angle in play, so their shading is lit from straight above.
#include "artgen.h"
#include "road_art.h"

#include <cmath>

using namespace art;
using namespace art::road;

namespace {

const TRgb Concrete = Rgb(176, 174, 166);

// A concrete block seen from above: foot, sloping faces and a pale crown, across [x0, x0 + w].
void ConcreteProfile(cairo_t* cr, double x0, double w, double y0, double h) {
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, 0, x0 + w, 0);
    const double stops[][2] = {{0, -0.42},  {0.12, -0.2}, {0.3, 0.0},   {0.42, 0.2},
                               {0.58, 0.2}, {0.7, 0.0},   {0.88, -0.2}, {1, -0.42}};
    for (const auto& s : stops) {
        TRgb c = Shade(Concrete, s[1]);
        cairo_pattern_add_color_stop_rgb(g, s[0], c.R, c.G, c.B);
    }
    cairo_rectangle(cr, x0, y0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A joint across the barrier at y: a dark gap with a lit lip beyond it.
void Joint(cairo_t* cr, double y, double w) {
    cairo_rectangle(cr, 0, y - 0.75, w, 1.5);
    SetColor(cr, Rgb(40, 40, 38), 0.75);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, y + 0.75, w, 1);
    SetColor(cr, pal::White, 0.22);
    cairo_fill(cr);
}

void DrawConcreteBarrier(cairo_t* cr) {
    const double w = WallWidth, h = WallLength;
    ConcreteProfile(cr, 0, w, 0, h);
    // Weathering: speckles and a few darker stains.
    Speckle(cr, 0, 0, w, h, 71, 420, 1.2, 0.22);
    TRandom rnd(72);
    for (int i = 0; i < 5; ++i) {
        double y = rnd.Range(8, h - 8);
        Glow(cr, rnd.Range(4, w - 4), y, rnd.Range(4, 8), Rgb(90, 86, 76), 0.18);
    }
    // Tyre scuffs along the road side's foot, moss along the grass side's.
    for (int i = 0; i < 4; ++i) {
        double y = rnd.Range(6, h - 34), len = rnd.Range(14, 28);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + len);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.09, 0.09, 0.1, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 0.09, 0.09, 0.1, 0.4);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.09, 0.09, 0.1, 0);
        cairo_rectangle(cr, 0.5, y, rnd.Range(1.5, 3), len);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    for (int i = 0; i < 6; ++i) {
        double y = rnd.Range(4, h - 4);
        Ellipse(cr, w - 1.2, y, 1.6, rnd.Range(3, 7));
        SetColor(cr, Rgb(86, 110, 52), 0.5);
        cairo_fill(cr);
    }
    // Two blocks per piece: half joints at the ends meet the neighbours' to make whole ones.
    Joint(cr, h / 2, w);
    cairo_rectangle(cr, 0, 0, w, 1);
    SetColor(cr, pal::White, 0.2);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h - 0.8, w, 0.8);
    SetColor(cr, Rgb(40, 40, 38), 0.7);
    cairo_fill(cr);
    // Amber reflectors on the face towards the road.
    for (double y : {18.0, 56.0, 94.0, 132.0}) {
        RoundedRect(cr, 3.2, y - 3, 2.6, 6, 1);
        SetColor(cr, Rgb(255, 176, 30));
        cairo_fill(cr);
        cairo_rectangle(cr, 3.6, y - 2.4, 1, 2.5);
        SetColor(cr, Rgb(255, 240, 190));
        cairo_fill(cr);
    }
}

// Water-filled plastic barriers, alternately red and white, each with a filler cap.
void DrawPlasticBarrier(cairo_t* cr) {
    const double w = WallWidth, h = WallLength;
    const int pieces = 4;
    const double len = h / pieces;
    cairo_rectangle(cr, 0, 0, w, h);
    SetColor(cr, Rgb(60, 60, 62));
    cairo_fill(cr);
    for (int i = 0; i < pieces; ++i) {
        double y = i * len;
        TRgb c = i % 2 == 0 ? Rgb(214, 40, 34) : Rgb(240, 240, 236);
        RoundedRect(cr, 0.3, y + 0.6, w - 0.6, len - 1.2, 4);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        TRgb dark = Shade(c, -0.35), light = Shade(c, 0.25);
        cairo_pattern_add_color_stop_rgb(g, 0, dark.R, dark.G, dark.B);
        cairo_pattern_add_color_stop_rgb(g, 0.35, c.R, c.G, c.B);
        cairo_pattern_add_color_stop_rgb(g, 0.5, light.R, light.G, light.B);
        cairo_pattern_add_color_stop_rgb(g, 0.65, c.R, c.G, c.B);
        cairo_pattern_add_color_stop_rgb(g, 1, dark.R, dark.G, dark.B);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // Moulded ribs and the filler cap.
        for (double ry : {y + len * 0.22, y + len * 0.78}) {
            cairo_rectangle(cr, 2, ry - 0.5, w - 4, 1);
            SetColor(cr, pal::Black, 0.18);
            cairo_fill(cr);
        }
        Ellipse(cr, w / 2, y + len / 2, 3.4, 3.4);
        SetColor(cr, Shade(c, -0.25));
        cairo_fill(cr);
        Ellipse(cr, w / 2, y + len / 2, 2.2, 2.2);
        SetColor(cr, Shade(c, 0.15));
        cairo_fill(cr);
    }
}

// The median's end: a concrete block capping the median, with a yellow and black crash cushion
// on its nose. Drawn nose down; frame 1 is the same turned over.
void DrawDivider(cairo_t* cr, int frame) {
    const double w = 2 * MedianHalfWidth, h = DividerHeight;
    cairo_save(cr);
    DividerBodyPath(cr, frame);
    cairo_clip(cr);
    double left = DividerWidth / 2.0 + DividerBodyShift(frame) - w / 2;
    cairo_translate(cr, left, 0);
    if (frame == 1) {
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
    }
    // Concrete base with the median's two barrier crowns running into it.
    cairo_rectangle(cr, 0, 0, w, h);
    SetColor(cr, Shade(Concrete, -0.1));
    cairo_fill(cr);
    ConcreteProfile(cr, 0, WallWidth, 0, h);
    ConcreteProfile(cr, w - WallWidth, WallWidth, 0, h);
    Speckle(cr, 0, 0, w, h, 81, 300, 1.2, 0.2);
    // Crash cushion: a rounded yellow pad with black chevrons pointing at the traffic.
    const double pad = 5;
    cairo_new_path(cr);
    RoundedRect(cr, pad, 7, w - 2 * pad, h - 7 - pad + 1, 12);
    cairo_path_t* cushion = cairo_copy_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.78, 0.6, 0.05);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 1.0, 0.86, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.78, 0.6, 0.05);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    cairo_append_path(cr, cushion);
    cairo_clip(cr);
    // Chevrons: Vs with their points towards the nose.
    for (double apex = h + 4; apex > -w; apex -= 13) {
        cairo_move_to(cr, w / 2, apex);
        cairo_line_to(cr, w / 2 - 80, apex - 80);
        cairo_line_to(cr, w / 2 - 80, apex - 80 - 6);
        cairo_line_to(cr, w / 2, apex - 6);
        cairo_line_to(cr, w / 2 + 80, apex - 80 - 6);
        cairo_line_to(cr, w / 2 + 80, apex - 80);
        cairo_close_path(cr);
    }
    SetColor(cr, Rgb(24, 24, 26));
    cairo_fill(cr);
    // Segments of the cushion.
    for (double y : {17.0, 26.0}) {
        cairo_rectangle(cr, 0, y, w, 1.2);
        SetColor(cr, pal::Black, 0.35);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_append_path(cr, cushion);
    SetColor(cr, Rgb(30, 30, 30), 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_path_destroy(cushion);
    // A lamp on the nose.
    Glow(cr, w / 2, h - 8, 6, Rgb(255, 200, 80), 0.7);
    Ellipse(cr, w / 2, h - 8, 2, 2);
    SetColor(cr, Rgb(255, 250, 220));
    cairo_fill(cr);
    cairo_restore(cr);
    // Outline of the whole body.
    DividerBodyPath(cr, frame);
    SetColor(cr, Rgb(40, 40, 38), 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

} // namespace

namespace art::road {

void DrawWall(cairo_t* cr, int type) {
    cairo_save(cr);
    if (type == 0)
        DrawConcreteBarrier(cr);
    else if (type == 1)
        DrawPlasticBarrier(cr);
    else
        DrawDivider(cr, type - 2);
    cairo_restore(cr);
}

} // namespace art::road

ARTGEN_FAMILY(road_walls) {
    AddImage(TArchiveId::Race, "wall1", WallWidth, WallLength, 1, [](cairo_t* cr, int) { DrawWall(cr, 0); });
    AddImage(TArchiveId::Race, "wall2", WallWidth, WallLength, 1, [](cairo_t* cr, int) { DrawWall(cr, 1); });
    AddImage(TArchiveId::Race, "razdel", DividerWidth, DividerHeight, 2,
             [](cairo_t* cr, int frame) { DrawWall(cr, 2 + frame); });
}
