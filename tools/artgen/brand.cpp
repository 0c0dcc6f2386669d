// The brand marks (see brand.h).
#include "brand.h"

#include <cmath>

using namespace art;

namespace brand {

namespace {

TFont WordmarkFont(double size) {
    // DejaVu's capitals stand about 0.73 of the em tall.
    TFont font{"DejaVu Sans", size / 0.73, true, false, true, -size * 0.02};
    return font;
}

constexpr double Slant = 0.22;

} // namespace

double WordmarkWidth(cairo_t* cr, double size) {
    return MeasureText(cr, "VORLATCH", WordmarkFont(size)).Width;
}

void Wordmark(cairo_t* cr, double cx, double top, double size, double glow) {
    TFont font = WordmarkFont(size);
    TTextSize box = MeasureText(cr, "VORLATCH", font);
    // Pango puts the cap tops about (baseline - cap height) below the layout's top.
    double layoutTop = top - (box.Baseline - size);
    double baseline = layoutTop + box.Baseline;
    cairo_save(cr);
    // Slant about the baseline, so the letters lean forward without moving sideways there.
    cairo_matrix_t slant = {1, 0, -Slant, 1, Slant * baseline, 0};
    cairo_transform(cr, &slant);
    if (glow > 0) {
        TextPath(cr, "VORLATCH", font, cx, layoutTop, TAlign::Center);
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_new_path(cr);
        for (int i = 6; i >= 1; --i) {
            cairo_append_path(cr, path);
            cairo_set_line_width(cr, size * 0.08 * i);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            SetColor(cr, pal::Accent, glow * 0.09);
            cairo_stroke(cr);
        }
        cairo_path_destroy(path);
    }
    TextPath(cr, "VORLATCH", font, cx, layoutTop, TAlign::Center);
    cairo_set_line_width(cr, std::max(2.0, size * 0.12));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, Rgb(14, 8, 4), 0.92);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, top, 0, top + size);
    cairo_pattern_add_color_stop_rgb(fill, 0, 1.0, 0.95, 0.7);
    cairo_pattern_add_color_stop_rgb(fill, 0.45, 1.0, 0.66, 0.16);
    cairo_pattern_add_color_stop_rgb(fill, 0.55, 0.98, 0.52, 0.05);
    cairo_pattern_add_color_stop_rgb(fill, 1, 0.78, 0.24, 0.0);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    // A thin light line through the upper third, as on chrome lettering.
    cairo_save(cr);
    TextPath(cr, "VORLATCH", font, cx, layoutTop, TAlign::Center);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - box.Width, top + size * 0.18, box.Width * 2, std::max(1.0, size * 0.05));
    SetColor(cr, pal::White, 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_restore(cr);

    // Speed streaks trailing from the first letter.
    double left = cx - box.Width / 2 - size * 0.2;
    for (int i = 0; i < 4; ++i) {
        double y = top + size * (0.18 + i * 0.22);
        double len = size * (1.5 - i * 0.28);
        double x1 = left + (baseline - y) * Slant - size * 0.05 * i;
        cairo_pattern_t* p = cairo_pattern_create_linear(x1 - len, 0, x1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, pal::Accent.R, pal::Accent.G, pal::Accent.B, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, pal::AccentHot.R, pal::AccentHot.G, pal::AccentHot.B, 0.9);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, x1 - len, y, len, std::max(1.5, size * 0.07));
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

void BikeSilhouette(cairo_t* cr) {
    // Wheels, as rings.
    for (double cx : {28.0, 118.0}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, 62, 18, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx, 62, 11, 2 * M_PI, 0);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, 62, 4, 0, 2 * M_PI);
    }
    // Swing arm and fork.
    cairo_move_to(cr, 26, 60);
    cairo_line_to(cr, 62, 50);
    cairo_line_to(cr, 64, 55);
    cairo_line_to(cr, 30, 65);
    cairo_close_path(cr);
    cairo_move_to(cr, 115, 63);
    cairo_line_to(cr, 104, 34);
    cairo_line_to(cr, 109, 32);
    cairo_line_to(cr, 121, 61);
    cairo_close_path(cr);
    // Body: tail, seat, tank and fairing with a raked nose.
    cairo_move_to(cr, 18, 34);
    cairo_line_to(cr, 50, 38);
    cairo_line_to(cr, 66, 34);
    cairo_curve_to(cr, 78, 24, 96, 24, 106, 28);
    cairo_line_to(cr, 130, 38);
    cairo_line_to(cr, 124, 46);
    cairo_line_to(cr, 104, 52);
    cairo_line_to(cr, 88, 58);
    cairo_line_to(cr, 62, 58);
    cairo_line_to(cr, 44, 46);
    cairo_line_to(cr, 22, 40);
    cairo_close_path(cr);
    // Rider: leg, crouched back, arm to the bars, helmet.
    cairo_move_to(cr, 56, 38);
    cairo_curve_to(cr, 58, 22, 72, 10, 90, 11);
    cairo_line_to(cr, 104, 20);
    cairo_line_to(cr, 108, 28);
    cairo_line_to(cr, 101, 30);
    cairo_line_to(cr, 90, 24);
    cairo_curve_to(cr, 82, 26, 76, 32, 76, 40);
    cairo_line_to(cr, 86, 50);
    cairo_line_to(cr, 80, 54);
    cairo_line_to(cr, 62, 46);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 99, 10, 9, 0, 2 * M_PI);
}

void RimmedFill(cairo_t* cr, double rim) {
    // The rim is a wide stroke under the fill, so only the outer edge of the whole shape shows.
    cairo_path_t* shape = cairo_copy_path(cr);
    SetColor(cr, pal::AccentHot, 0.95);
    cairo_set_line_width(cr, rim);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_append_path(cr, shape);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetColor(cr, Rgb(4, 4, 8));
    cairo_fill(cr);
    cairo_path_destroy(shape);
}

} // namespace brand
