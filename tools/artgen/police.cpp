// The police: "policecar" (variant 0 a black-and-white saloon, variant 1 a heavier interceptor
// that fires rockets) and "policelights", the two pulsing glows (red, blue) the game lays over
// the light bar. The bar sits where the game places those glows.
#include "artgen.h"
#include "vehicle_art.h"
#include "vehicle_paint.h"

#include <cmath>

using namespace art;
using namespace art::veh;

namespace {

// 50 wide because the game places the glows with their tile's left edge 0.15 of the car's
// width from the car's left, so a glow tile 0.7 of the width (35) is centred on the car.
constexpr int Width = 50, Height = 86, LightTile = 35;

const TCarBody Bodies[2] = {
    {Width,
     Height,
     Rgb(26, 28, 34),
     {{1.5, 18},
      {4.5, 22.8},
      {12, 24.1},
      {26, 24.3},
      {44, 23.8},
      {60, 24.3},
      {72, 24.4},
      {81, 23.4},
      {85.1, 19.5}},
     0.3,
     85.7,
     0.9,
     16,
     69,
     7,
     15,
     {28, 36, 56, 64, 19.5, 20.5, 19, 18.4},
     16.5,
     3.6,
     4.2,
     2.2,
     17.5,
     84.4,
     4.6,
     1.6},
    {Width,
     Height,
     Rgb(26, 28, 34),
     {{1.4, 19.5}, {4.5, 23.8}, {12, 24.5}, {40, 24.6}, {70, 24.6}, {82, 24.2}, {85.2, 21}},
     0.3,
     85.7,
     0.75,
     15,
     70,
     7.5,
     16,
     {19, 26, 74, 79, 20.5, 21.8, 21.5, 20.6},
     17.5,
     3.4,
     4.0,
     2.2,
     19,
     84.6,
     3.6,
     1.6},
};

// Light radius and angle of each variant (the game's figures): the glows' centres, for a car
// driving up the screen, lie this far ahead of the pivot, less half a glow tile.
constexpr double LightRadius[2] = {38, 47}, LightAngle[2] = {22, 13};

constexpr TRgb White = Rgb(240, 242, 246);
constexpr TRgb Red = Rgb(255, 40, 36);
constexpr TRgb Blue = Rgb(40, 110, 255);

void PaintWhite(cairo_t* cr, const TPath& path, double x0, double x1) {
    PaintBase(cr, path, White, x0, x1);
}

// The light bar across the roof: red lenses on the car's right, blue on its left (the right
// is the picture's right in road view), a chrome frame between them.
void LightBar(cairo_t* cr, double cy, double half) {
    double cx = Width / 2.0;
    RoundedRect(cr, cx - half - 1 + 0.8, cy - 3.2 + 0.8, half * 2 + 2, 6.4, 2.4);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_fill(cr);
    RoundedRect(cr, cx - half - 1, cy - 3.2, half * 2 + 2, 6.4, 2.4);
    FillVertical(cr, cy - 3.2, cy + 3.2, Rgb(200, 204, 210), Rgb(70, 72, 78));
    cairo_new_path(cr);
    for (int side = 0; side < 2; ++side) {
        TRgb c = side == 0 ? Blue : Red;
        double x0 = side == 0 ? cx - half : cx + 2.2, w = half - 2.2;
        RoundedRect(cr, x0, cy - 2.3, w, 4.6, 1.8);
        cairo_pattern_t* p = cairo_pattern_create_linear(x0, cy - 2.3, x0 + w * 0.4, cy + 2.3);
        TRgb hi = Shade(c, 0.55), lo = Shade(c, -0.35);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.R, hi.G, hi.B);
        cairo_pattern_add_color_stop_rgb(p, 0.5, c.R, c.G, c.B);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.R, lo.G, lo.B);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Lens segments.
        cairo_set_line_width(cr, 0.5);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        for (double x = x0 + w / 3; x < x0 + w - 1; x += w / 3) {
            cairo_move_to(cr, x, cy - 2.3);
            cairo_line_to(cr, x, cy + 2.3);
        }
        cairo_stroke(cr);
        cairo_rectangle(cr, x0 + 0.8, cy - 1.9, w - 1.6, 1);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_fill(cr);
    }
}

void DrawPolice(cairo_t* cr, int variant) {
    const TCarBody& b = Bodies[variant];
    double cx = Width / 2.0;
    TPath body = CarBodyPath(b), roof = CarRoofPath(b);
    TCarHooks hooks;
    hooks.BodyClipped = [&](cairo_t* c) {
        if (variant == 0) {
            // Black bonnet and boot, white doors between them.
            RoundedRect(c, -2, b.Cabin.Front - 4, Width + 4, b.Cabin.Rear - b.Cabin.Front + 6, 3);
            cairo_clip(c);
            PaintWhite(c, body, 0, Width);
        } else {
            // White body with black bonnet chevrons.
            PaintWhite(c, body, 0, Width);
            cairo_new_path(c);
            for (int i = 0; i < 2; ++i) {
                double y = 6 + i * 6;
                cairo_move_to(c, 0, y + 6);
                cairo_line_to(c, cx, y);
                cairo_line_to(c, Width, y + 6);
                cairo_line_to(c, Width, y + 9);
                cairo_line_to(c, cx, y + 3);
                cairo_line_to(c, 0, y + 9);
                cairo_close_path(c);
            }
            SetColor(c, b.Paint, 0.95);
            cairo_fill(c);
        }
    };
    hooks.RoofClipped = [&](cairo_t* c) {
        if (variant == 0) {
            PaintWhite(c, roof, cx - b.Cabin.RoofHalf, cx + b.Cabin.RoofHalf);
        } else {
            // Black roof with a white unit number, readable from the air.
            TFont font{"DejaVu Sans", 9, true};
            cairo_save(c);
            cairo_translate(c, cx, b.Cabin.RoofRear - 14);
            DrawText(c, "12", font, 0, -6, TAlign::Center, White, 0.9);
            cairo_restore(c);
        }
    };
    hooks.Roof = [&](cairo_t* c) {
        double lightY =
            (1 - 0.3) * Height -
            (LightRadius[variant] * std::sin(LightAngle[variant] * M_PI / 180 + M_PI / 2) - LightTile / 2.0);
        double half = LightRadius[variant] * std::sin(LightAngle[variant] * M_PI / 180) + 4;
        LightBar(c, lightY, half);
    };
    hooks.Top = [&](cairo_t* c) {
        // A swivelling roof gun over the pivot; its muzzle is the game's flash point.
        auto [mx, my] = PivotPointInRoadView(Width, Height, 6, 0);
        double px = cx, py = Height * 0.7;
        if (variant == 1) {
            Barrel(c, px + 4, py, mx - 1.5, my, 4.2);
        } else {
            Barrel(c, px + 2, py, mx, my, 2.6);
        }
        Turret(c, px + 1.5, py, 3.6);
    };
    DrawCarBody(cr, b, b.Paint, hooks);
}

void DrawLight(cairo_t* cr, int frame) {
    TRgb c = frame == 0 ? Red : Blue;
    double m = LightTile / 2.0;
    Glow(cr, m, m, m, c, 0.85);
    Glow(cr, m, m, m * 0.45, Shade(c, 0.5), 0.9);
    // A short four-point flare, as a lamp seen through its lens.
    Star(cr, m, m, 4, m * 0.95, m * 0.12, frame * M_PI / 4);
    cairo_pattern_t* p = cairo_pattern_create_radial(m, m, 0, m, m, m);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, c.R, c.G, c.B, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Glow(cr, m, m, m * 0.18, pal::White, 1);
}

} // namespace

namespace art::veh {
void DrawPoliceRoadView(cairo_t* cr, int variant) {
    DrawPolice(cr, variant == 0 ? 0 : 1);
}
TTileSize PoliceTile() {
    return {Width, Height};
}
} // namespace art::veh

ARTGEN_FAMILY(race_police) {
    AddImage(TArchiveId::Race, "policecar", Width, Height, 2, [](cairo_t* cr, int variant) {
        DrawVehicleTile(cr, 6, variant);
        RequireInk(cr, Width * 0.5 + 6, Height * 0.3, Width, Height, "policecar");
    });
    AddImage(TArchiveId::Race, "policelights", LightTile, LightTile, 2, DrawLight);
}
