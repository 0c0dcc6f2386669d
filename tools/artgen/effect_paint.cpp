// Paint helpers shared by the effect families (see effect_paint.h).
#include "effect_paint.h"

#include <algorithm>
#include <cmath>

namespace art::fx {

// Heat is clamped to 0..1 and spread over the four gaps between the five stops; the index is
// capped at 3 so heat 1 lands exactly on the last stop. For example, heat 0.6 gives h 2.4, so
// stops 2 and 3 are mixed at 0.4.
TRgb HeatColor(double heat) {
    static const TRgb stops[] = {Rgb(70, 28, 16), Rgb(196, 40, 14), Rgb(250, 118, 20), Rgb(255, 206, 64),
                                 Rgb(255, 252, 226)};
    double h = std::clamp(heat, 0.0, 1.0) * 4;
    int i = std::min(3, int(h));
    return Mix(stops[i], stops[i + 1], h - i);
}

void SoftBlob(cairo_t* cr, double x, double y, double r, TRgb c, double alpha, double softness) {
    if (r <= 0 || alpha <= 0) return;
    // Offsetting the inner circle a quarter radius up and left is what makes the lighter centre
    // sit towards the top-left.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.25, y - r * 0.25, 0, x, y, r);
    TRgb lit = Shade(c, 0.18);
    cairo_pattern_add_color_stop_rgba(p, 0, lit.R, lit.G, lit.B, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1 - softness, c.R, c.G, c.B, alpha * 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, c.R, c.G, c.B, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void FireBlob(cairo_t* cr, double x, double y, double r, double heat, double alpha) {
    if (r <= 0 || alpha <= 0) return;
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    // The outer colours are taken at lower heat; HeatColor clamps, so any heat below 0.55 leaves
    // the edge the dullest stop.
    TRgb a = HeatColor(heat), b = HeatColor(heat - 0.28), e = HeatColor(heat - 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0, a.R, a.G, a.B, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.4, b.R, b.G, b.B, alpha * 0.9);
    cairo_pattern_add_color_stop_rgba(p, 0.72, e.R, e.G, e.B, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, e.R, e.G, e.B, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

} // namespace art::fx
