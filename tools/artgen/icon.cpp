// The program's icon, for the desktop and the window: the title logo's scene in a rounded
// square (the rider black against a burning horizon on a night road, an orange rim). Drawn at
// 48, 128 and 256 pixels; written only by "artgen --icons FOLDER".
#include "artgen.h"
#include "brand.h"
#include "common.h"

#include <cmath>
#include <string>

using namespace art;

namespace {

// Drawn on a 256-pixel grid and scaled, so every size shows the same picture.
constexpr double Side = 256, Corner = 44, Horizon = 150;

void Icon(cairo_t* cr, int size) {
    cairo_scale(cr, size / Side, size / Side);
    const double inset = 8;
    RoundedRect(cr, inset, inset, Side - 2 * inset, Side - 2 * inset, Corner);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    FillVertical(cr, inset, Horizon, Rgb(8, 10, 22), Rgb(70, 26, 30));
    cairo_new_path(cr);
    Glow(cr, Side / 2, Horizon, 150, pal::Accent, 0.95);
    Glow(cr, Side / 2, Horizon, 70, Rgb(255, 230, 170), 0.8);
    // The road: dark ground under the horizon, its edges and centre line converging on it.
    cairo_rectangle(cr, 0, Horizon, Side, Side - Horizon);
    FillVertical(cr, Horizon, Side, Rgb(34, 22, 26), Rgb(6, 6, 10));
    cairo_new_path(cr);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, Side / 2 + i * 10, Horizon);
        cairo_line_to(cr, Side / 2 + i * 150, Side);
        SetColor(cr, i == 0 ? pal::AccentHot : pal::Cool, i == 0 ? 0.8 : 0.5);
        cairo_set_line_width(cr, i == 0 ? 5 : 4);
        cairo_stroke(cr);
    }
    // The rider, large enough to read at 48 pixels, with an orange rim.
    cairo_translate(cr, 30, Horizon - 88);
    cairo_scale(cr, 1.3, 1.3);
    brand::BikeSilhouette(cr);
    brand::RimmedFill(cr, 5);
    cairo_restore(cr);
    // The rim.
    RoundedRect(cr, inset, inset, Side - 2 * inset, Side - 2 * inset, Corner);
    SetColor(cr, pal::Accent);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
}

} // namespace

ARTGEN_FAMILY(icon) {
    for (int size : {48, 128, 256})
        AddIconPicture("vorlatch-" + std::to_string(size) + ".png", size,
                       [size](cairo_t* cr) { Icon(cr, size); });
}
