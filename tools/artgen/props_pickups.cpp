// The pickup badges a bonus-carrying truck shows above itself ("money", "shotgun", "rifle",
// "repair", "life", "oil", "bazooka", "shield"; 52 x 42, eight frames): a glossy disc in the
// kind's colour inside a metal rim, a white pictogram, and a shine sweeping across it.
#include "artgen.h"
#include "props.h"

#include <cmath>

using namespace art;

namespace {

struct TPickupLook {
    int Kind;
    const char* Image;
    TPictogram Icon;
    double Size;  // pictogram size in badge radii
    double Angle; // pictogram turn, degrees
};

// Weapons lie along the diagonal, where a long shape fits a disc best.
constexpr TPickupLook Looks[] = {
    {pkMoney, "money", TPictogram::Coin, 1.12, 0},
    {pkShotgun, "shotgun", TPictogram::Shotgun, 1.42, -38},
    {pkRifle, "rifle", TPictogram::Rifle, 1.46, -38},
    {pkRepair, "repair", TPictogram::Wrench, 1.22, 0},
    {pkLife, "life", TPictogram::Heart, 1.06, 0},
    {pkOil, "oil", TPictogram::FuelCan, 1.08, 0},
    {pkBazooka, "bazooka", TPictogram::Rocket, 1.22, 0},
    {pkShield, "shield", TPictogram::Shield, 1.06, 0},
};

const TPickupLook* LookOf(int kind) {
    for (const auto& look : Looks)
        if (look.Kind == kind) return &look;
    return nullptr;
}

// One badge of outer radius r centred on (cx, cy); frame 0..7 is the phase of the shine.
void DrawBadge(cairo_t* cr, const TPickupLook& look, double cx, double cy, double r, int frame) {
    TRgb color = PickupColor(look.Kind);
    cairo_save(cr);
    cairo_new_path(cr);

    // Contact shadow down-right, then a dark outline that parts the badge from any background.
    CirclePath(cr, cx + 0.05 * r, cy + 0.08 * r, r);
    SetColor(cr, pal::Black, 0.35);
    cairo_fill(cr);
    CirclePath(cr, cx, cy, r);
    SetColor(cr, Rgb(14, 16, 22));
    cairo_fill(cr);

    // Metal rim, bright where the light comes from (top-left).
    CirclePath(cr, cx, cy, r * 0.93);
    SetLinear(cr, cx - r, cy - r, cx + r, cy + r,
              {{0.0, {1.0, 1.0, 1.0}},
               {0.42, {0.80, 0.83, 0.87}},
               {0.58, {0.52, 0.56, 0.62}},
               {1.0, {0.22, 0.25, 0.30}}});
    cairo_fill(cr);

    // The coloured disc, domed: light top-left, deep at the edge.
    const double inner = r * 0.78;
    CirclePath(cr, cx, cy, inner);
    SetRadial(cr, cx - 0.3 * r, cy - 0.35 * r, 0, cx, cy, inner * 1.05,
              {{0, Shade(color, 0.38)}, {0.55, color}, {1, Shade(color, -0.5)}});
    cairo_fill(cr);
    // The rim's inner edge throws a thin shadow onto the disc's top-left.
    cairo_save(cr);
    CirclePath(cr, cx, cy, inner);
    cairo_clip(cr);
    CirclePath(cr, cx + 0.05 * r, cy + 0.07 * r, inner);
    CirclePath(cr, cx - 0.4 * r, cy - 0.4 * r, inner * 3);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetColor(cr, pal::Black, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);

    // The white sign, lifted by a soft shadow.
    double size = look.Size * r;
    SetColor(cr, Shade(color, -0.7), 0.55);
    FillPictogram(cr, look.Icon, cx + 0.06 * r, cy + 0.09 * r, size, look.Angle);
    SetLinear(cr, 0, cy - r * 0.6, 0, cy + r * 0.6, {{0, {1, 1, 1}}, {1, {0.86, 0.89, 0.93}}});
    FillPictogram(cr, look.Icon, cx, cy, size, look.Angle);

    // Glass dome highlight over the upper half.
    cairo_save(cr);
    CirclePath(cr, cx, cy, inner);
    cairo_clip(cr);
    Ellipse(cr, cx - 0.05 * r, cy - 0.42 * r, 0.62 * r, 0.38 * r);
    SetLinear(cr, 0, cy - 0.8 * r, 0, cy - 0.05 * r, {{0, {1, 1, 1}, 0.5}, {1, {1, 1, 1}, 0.0}});
    cairo_fill(cr);

    // A band of light sweeps diagonally across, one step a frame.
    double pos = -1.7 * r + frame * (3.4 * r / 8);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, 0.6);
    cairo_rectangle(cr, pos - 0.16 * r, -2 * r, 0.32 * r, 4 * r);
    SetColor(cr, pal::White, 0.32);
    cairo_fill(cr);
    cairo_rectangle(cr, pos + 0.24 * r, -2 * r, 0.08 * r, 4 * r);
    SetColor(cr, pal::White, 0.22);
    cairo_fill(cr);
    cairo_restore(cr);

    // A star glint on the rim that swells and fades once per cycle.
    double phase = 0.5 - 0.5 * std::cos(2 * M_PI * frame / 8);
    if (phase > 0.05) {
        double gx = cx - 0.8 * r, gy = cy - 0.5 * r;
        Glow(cr, gx, gy, 0.45 * r * phase + 0.1 * r, pal::White, 0.6 * phase);
        Star(cr, gx, gy, 4, 0.5 * r * phase + 0.08 * r, 0.07 * r, 0);
        SetColor(cr, pal::White, 0.95);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

} // namespace

namespace art {

TRgb PickupColor(int kind) {
    switch (kind) {
    case pkMoney:
        return Rgb(228, 168, 28);
    case pkShotgun:
        return Rgb(238, 108, 30);
    case pkRifle:
        return Rgb(204, 44, 134);
    case pkRepair:
        return Rgb(44, 122, 222);
    case pkLife:
        return Rgb(222, 42, 54);
    case pkOil:
        return Rgb(50, 168, 62);
    case pkBazooka:
        return Rgb(132, 70, 214);
    case pkShield:
        return Rgb(28, 186, 222);
    default:
        return Rgb(128, 128, 128);
    }
}

void DrawPickupIcon(cairo_t* cr, int kind, double size, int frame) {
    const TPickupLook* look = LookOf(kind);
    if (look) DrawBadge(cr, *look, size / 2, size / 2, size * 0.47, frame);
}

} // namespace art

// 52 x 42: the truck places the marker 26 left and 21 above its pivot every frame, which
// centres a tile of this size on the truck; the spare width holds the glint.
ARTGEN_FAMILY(props_pickups) {
    for (const auto& look : Looks)
        AddImage(TArchiveId::Race, look.Image, 52, 42, 8,
                 [&look](cairo_t* cr, int frame) { DrawBadge(cr, look, 26, 21, 19.5, frame); });
}
