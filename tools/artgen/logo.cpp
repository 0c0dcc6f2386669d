// The title logo ("logo", 296 x 294): a rider silhouetted against a burning horizon inside a
// dial-like orange ring, the VORLATCH wordmark on a slanted banner across the ring's foot and
// the tag line under it. Shown fading in on black at start-up, so it carries its own glow.
#include "artgen.h"
#include "brand.h"
#include "common.h"
#include "menu_style.h"

#include <cmath>

using namespace art;

namespace {

constexpr double W = 296, Cx = W / 2, Cy = 108, R = 98;

// Inside the ring: night sky over a glowing horizon, the road below, speed streaks and the rider.
void Disc(cairo_t* cr) {
    const double horizon = Cy + 30;
    cairo_save(cr);
    cairo_arc(cr, Cx, Cy, R - 6, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, W, 300);
    FillVertical(cr, Cy - R, horizon, Rgb(8, 10, 22), Rgb(60, 24, 30));
    cairo_new_path(cr);
    Glow(cr, Cx + 10, horizon, 120, pal::Accent, 0.9);
    Glow(cr, Cx + 10, horizon, 60, Rgb(255, 230, 170), 0.75);
    // The road: dark ground under the horizon with lines converging on it.
    cairo_rectangle(cr, 0, horizon, W, 200);
    FillVertical(cr, horizon, Cy + R, Rgb(30, 20, 24), Rgb(6, 6, 10));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, horizon - 0.5, W, 1.5);
    SetColor(cr, Rgb(255, 220, 160), 0.9);
    cairo_fill(cr);
    for (int i = -4; i <= 4; ++i) {
        cairo_move_to(cr, Cx + 10 + i * 6, horizon);
        cairo_line_to(cr, Cx + 10 + i * 70, Cy + R);
        SetColor(cr, i == 0 ? pal::AccentHot : pal::Cool, i == 0 ? 0.5 : 0.16);
        cairo_set_line_width(cr, i == 0 ? 1.6 : 1);
        cairo_stroke(cr);
    }
    // Speed streaks trailing behind the rider.
    TRandom rnd(0x10C0);
    for (int i = 0; i < 9; ++i) {
        double y = Cy - 40 + i * 9 + rnd.Range(-2, 2), x1 = Cx - 30 + rnd.Range(-10, 10),
               len = rnd.Range(40, 90);
        cairo_pattern_t* p = cairo_pattern_create_linear(x1 - len, 0, x1, 0);
        TRgb c = i % 3 == 0 ? pal::White : pal::Cool;
        cairo_pattern_add_color_stop_rgba(p, 0, c.R, c.G, c.B, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, c.R, c.G, c.B, 0.55);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, x1 - len, y, len, i % 3 == 0 ? 1.5 : 2.2);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // The rider, black against the light with an orange rim, leaning forward.
    cairo_save(cr);
    cairo_translate(cr, Cx - 70, horizon - 50);
    cairo_scale(cr, 0.95, 0.95);
    cairo_matrix_t lean = {1, 0, -0.12, 1, 0, 0};
    cairo_transform(cr, &lean);
    brand::BikeSilhouette(cr);
    cairo_restore(cr);
    brand::RimmedFill(cr, 2.6);
    cairo_restore(cr);
}

// The ring: a thick orange metal band with dial ticks on its inner edge, a redline at the end.
void Ring(cairo_t* cr) {
    cairo_new_path(cr);
    Glow(cr, Cx, Cy, R + 40, pal::Accent, 0.35);
    cairo_arc(cr, Cx, Cy, R, 0, 2 * M_PI);
    cairo_pattern_t* band = cairo_pattern_create_linear(Cx - R, Cy - R, Cx + R, Cy + R);
    cairo_pattern_add_color_stop_rgb(band, 0, 1.0, 0.86, 0.5);
    cairo_pattern_add_color_stop_rgb(band, 0.45, 1.0, 0.55, 0.1);
    cairo_pattern_add_color_stop_rgb(band, 1, 0.6, 0.2, 0.0);
    cairo_set_source(cr, band);
    cairo_set_line_width(cr, 11);
    cairo_stroke(cr);
    cairo_pattern_destroy(band);
    for (double r : {R + 5.5, R - 5.5}) {
        cairo_arc(cr, Cx, Cy, r, 0, 2 * M_PI);
        SetColor(cr, Rgb(30, 12, 0), 0.9);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    cairo_arc(cr, Cx, Cy, R + 3, M_PI * 1.05, M_PI * 1.55);
    SetColor(cr, pal::White, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Dial ticks on the inner edge, from the lower left round over the top to the lower right.
void Ticks(cairo_t* cr) {
    const int ticks = 36;
    for (int i = 0; i <= ticks; ++i) {
        double a = M_PI * 0.75 + M_PI * 1.5 * i / ticks;
        bool major = i % 4 == 0, red = i >= ticks - 6;
        double r0 = R - 8, r1 = major ? R - 17 : R - 12;
        cairo_move_to(cr, Cx + r0 * std::cos(a), Cy + r0 * std::sin(a));
        cairo_line_to(cr, Cx + r1 * std::cos(a), Cy + r1 * std::sin(a));
        SetColor(cr, red ? Rgb(255, 70, 50) : pal::Text, major ? 0.9 : 0.5);
        cairo_set_line_width(cr, major ? 2 : 1);
        cairo_stroke(cr);
    }
}

// The slanted banner carrying the wordmark across the foot of the ring.
void Banner(cairo_t* cr, double top, double h) {
    const double x0 = 14, x1 = W - 14, lean = 14;
    cairo_move_to(cr, x0 + lean, top);
    cairo_line_to(cr, x1, top);
    cairo_line_to(cr, x1 - lean, top + h);
    cairo_line_to(cr, x0, top + h);
    cairo_close_path(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    menu::PathGlow(cr, 6, pal::Black, 0.9);
    cairo_append_path(cr, path);
    FillVertical(cr, top, top + h, Rgb(34, 38, 52), Rgb(10, 12, 18));
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    SetColor(cr, pal::Accent, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_path_destroy(path);
}

void DrawLogo(cairo_t* cr) {
    Ring(cr);
    Disc(cr);
    Ticks(cr);
    const double bannerTop = 186, bannerH = 58;
    Banner(cr, bannerTop, bannerH);
    // The largest wordmark that fits the banner with room for its streaks.
    double size = 40;
    while (size > 20 && brand::WordmarkWidth(cr, size) > W - 70) size -= 1;
    brand::Wordmark(cr, Cx + 12, bannerTop + (bannerH - size) / 2, size, 0.8);
    TFont tag = menu::LabelFont(12);
    tag.LetterSpacing = 6;
    menu::TextMidShadowed(cr, "ROAD  COMBAT", tag, Cx + 3, 266, TAlign::Center, pal::Cool);
    double half = MeasureText(cr, "ROAD  COMBAT", tag).Width / 2;
    for (double side : {-1.0, 1.0}) {
        double x0 = Cx + 3 + side * (half + 8), x1 = Cx + 3 + side * (half + 56);
        cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, pal::Cool.R, pal::Cool.G, pal::Cool.B, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, pal::Cool.R, pal::Cool.G, pal::Cool.B, 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, std::min(x0, x1), 265.5, std::fabs(x1 - x0), 1.2);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

} // namespace

ARTGEN_FAMILY(logo) {
    AddImage(TArchiveId::Menu, "logo", int(W), 294, 1, [](cairo_t* cr, int) { DrawLogo(cr); });
}
