// The title logo ("logo"): the game's name in a heavy slanted face with speed streaks,
// over a rider silhouette inside an orange ring. Shown fading in on black at start-up.
#include "artgen.h"
#include "common.h"

#include <cmath>

using namespace art;

namespace {

// A side view of a rider on a sports bike, facing right, inside a box of about 150 x 80.
void BikeSilhouette(cairo_t* cr) {
    // Wheels.
    for (double cx : {28.0, 118.0}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, 62, 18, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx, 62, 10, 2 * M_PI, 0);
    }
    // Frame, tank, seat and fairing.
    cairo_move_to(cr, 28, 62);
    cairo_line_to(cr, 52, 38);
    cairo_line_to(cr, 70, 36);
    cairo_curve_to(cr, 84, 26, 100, 26, 110, 34);
    cairo_line_to(cr, 122, 40);
    cairo_line_to(cr, 118, 62);
    cairo_line_to(cr, 108, 50);
    cairo_line_to(cr, 64, 56);
    cairo_close_path(cr);
    // Rider: leg, crouched back, arm, helmet.
    cairo_move_to(cr, 60, 40);
    cairo_curve_to(cr, 62, 22, 76, 10, 92, 12);
    cairo_line_to(cr, 106, 22);
    cairo_line_to(cr, 100, 28);
    cairo_line_to(cr, 88, 24);
    cairo_curve_to(cr, 80, 26, 76, 32, 78, 44);
    cairo_line_to(cr, 92, 54);
    cairo_line_to(cr, 86, 58);
    cairo_line_to(cr, 66, 48);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 100, 10, 9, 0, 2 * M_PI);
}

void DrawLogo(cairo_t* cr) {
    const double w = 296, cx = w / 2, cy = 104;
    // Ring with a warm glow.
    Glow(cr, cx, cy, 112, pal::Accent, 0.35);
    cairo_set_line_width(cr, 7);
    cairo_arc(cr, cx, cy, 86, 0, 2 * M_PI);
    cairo_pattern_t* ring = cairo_pattern_create_linear(0, cy - 90, 0, cy + 90);
    cairo_pattern_add_color_stop_rgb(ring, 0, 1.0, 0.78, 0.35);
    cairo_pattern_add_color_stop_rgb(ring, 1, 0.85, 0.32, 0.0);
    cairo_set_source(cr, ring);
    cairo_stroke(cr);
    cairo_pattern_destroy(ring);
    cairo_arc(cr, cx, cy, 79, 0, 2 * M_PI);
    cairo_pattern_t* disc = cairo_pattern_create_radial(cx - 20, cy - 30, 10, cx, cy, 80);
    cairo_pattern_add_color_stop_rgb(disc, 0, 0.16, 0.19, 0.26);
    cairo_pattern_add_color_stop_rgb(disc, 1, 0.05, 0.06, 0.09);
    cairo_set_source(cr, disc);
    cairo_fill(cr);
    // Road lines rushing past under the bike.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, 79, 0, 2 * M_PI);
    cairo_clip(cr);
    for (int i = 0; i < 5; ++i) {
        double y = cy + 32 + i * 7;
        SetColor(cr, pal::Cool, 0.55 - i * 0.09);
        cairo_rectangle(cr, cx - 90 + i * 14, y, 70 - i * 6, 2.5);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The rider, slightly slanted forward.
    cairo_save(cr);
    cairo_translate(cr, cx - 76, cy - 48);
    cairo_matrix_t lean = {1, 0, -0.12, 1, 0, 0};
    cairo_transform(cr, &lean);
    BikeSilhouette(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetColor(cr, pal::Text);
    cairo_fill(cr);
    cairo_restore(cr);

    // The name: heavy, slanted, orange gradient with a dark outline and speed streaks.
    TFont font{"DejaVu Sans", 50, true, false, true, -1};
    cairo_save(cr);
    cairo_matrix_t slant = {1, 0, -0.22, 1, 0.22 * 232, 0};
    cairo_transform(cr, &slant);
    TextPath(cr, "VORLATCH", font, cx + 4, 186, TAlign::Center);
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, pal::Black, 0.85);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 190, 0, 246);
    cairo_pattern_add_color_stop_rgb(fill, 0, 1.0, 0.93, 0.62);
    cairo_pattern_add_color_stop_rgb(fill, 0.5, 1.0, 0.6, 0.12);
    cairo_pattern_add_color_stop_rgb(fill, 1, 0.8, 0.25, 0.0);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_restore(cr);
    for (int i = 0; i < 4; ++i) {
        SetColor(cr, pal::Accent, 0.8 - i * 0.15);
        cairo_rectangle(cr, 4 + i * 6, 200 + i * 9, 26 - i * 5, 3);
        cairo_fill(cr);
    }
    // The tag line.
    TFont tag{"DejaVu Sans", 14, true};
    tag.LetterSpacing = 5;
    DrawText(cr, "ROAD  COMBAT", tag, cx, 256, TAlign::Center, pal::Cool);
}

} // namespace

ARTGEN_FAMILY(logo) {
    AddImage(TArchiveId::Menu, "logo", 296, 294, 1, [](cairo_t* cr, int) { DrawLogo(cr); });
}
