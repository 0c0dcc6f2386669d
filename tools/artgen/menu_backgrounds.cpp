// The full-screen menu backgrounds and their decorations (data1.oil): "mainback" (the main
// menu: a night road seen from above with the rider, the curved console that holds the six menu
// buttons and the greeting display), "undermenu" (every other menu screen: frame 0 a highway,
// frame 1 a crossing), the "loading" plate and the two menu lights.
#include "artgen.h"
#include "brand.h"
#include "common.h"
#include "menu_style.h"
#include "night_road.h"

#include <cmath>
#include <vector>

using namespace art;
using namespace menu;

namespace {

constexpr int W = 800, H = 600;

// ---- undermenu -------------------------------------------------------------------------------

// The header every menu screen shares: the wordmark centred above the panels (which start at
// y 164), on a faint band of light.
void Header(cairo_t* cr) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 150);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, W, 150);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Glow(cr, 400, 80, 190, pal::Accent, 0.10);
    brand::Wordmark(cr, 410, 54, 46, 0.6);
    TFont tag = LabelFont(11);
    tag.LetterSpacing = 6;
    TextMidShadowed(cr, "ROAD  COMBAT", tag, 402, 124, TAlign::Center, pal::Cool);
}

// Frame 0: a four-lane highway running up the screen, sodium lamps along both verges and the
// light trails of traffic on it.
void Highway(cairo_t* cr) {
    road::TRoadLayout road{140, 660};
    road::Ground(cr, W, H, 0x3001);
    road::Verge(cr, 0, road.Left - 12, H, 0x3002);
    road::Verge(cr, road.Right + 12, W, H, 0x3003);
    road::Asphalt(cr, road.Left - 12, 0, road.Right - road.Left + 24, H, 0x3004);
    road::Markings(cr, road, 0, H, 4, 0);
    road::Kerbs(cr, road, 0, H);
    for (auto [x, y] : std::vector<std::pair<double, double>>{{108, 70}, {692, 250}, {108, 430}, {692, 590}})
        road::StreetLamp(cr, x, y, x < 400);
    road::Trees(cr, 0, road.Left - 30, H, 0x3005);
    road::Trees(cr, road.Right + 30, W, H, 0x3006);
    // Each vehicle leaves a pair of trails, one per lamp.
    TRandom rnd(0x3007);
    double lane = (road.Right - road.Left) / 4;
    for (int i = 0; i < 9; ++i) {
        int l = rnd.Int(4);
        double x = road.Left + lane * (l + 0.5) + rnd.Range(-10, 10);
        double y0 = rnd.Range(-120, H - 60), len = rnd.Range(110, 300), w = rnd.Range(1.4, 2.3);
        for (double side : {-8.0, 8.0})
            road::LightTrail(cr, x + side, y0, y0 + len,
                             l < 2 ? road::TrailColor::Tail : road::TrailColor::Head, w);
    }
    Vignette(cr, W, H, 0.85);
    Header(cr);
}

// Frame 1: the same road at a crossing below the panels, with zebra stripes and stop lines.
void Crossing(cairo_t* cr) {
    road::TRoadLayout road{140, 660};
    const double crossTop = 455, crossBottom = 575;
    road::Ground(cr, W, H, 0x3101);
    road::Verge(cr, 0, road.Left - 12, H, 0x3102);
    road::Verge(cr, road.Right + 12, W, H, 0x3103);
    road::Asphalt(cr, road.Left - 12, 0, road.Right - road.Left + 24, H, 0x3104);
    road::Asphalt(cr, 0, crossTop - 12, W, crossBottom - crossTop + 24, 0x3105);
    road::Markings(cr, road, 0, crossTop - 40, 4, 0);
    road::Markings(cr, road, crossBottom + 40, H, 4, 0);
    road::Kerbs(cr, road, 0, crossTop - 12);
    road::Kerbs(cr, road, crossBottom + 12, H);
    road::CrossingMarks(cr, road, crossTop, crossBottom, W);
    for (auto [x, y] : std::vector<std::pair<double, double>>{{108, 120}, {692, 300}, {108, 395}, {692, 640}})
        road::StreetLamp(cr, x, y, x < 400);
    road::Trees(cr, 0, road.Left - 30, crossTop - 40, 0x3106);
    road::Trees(cr, road.Right + 30, W, crossTop - 40, 0x3107);
    TRandom rnd(0x3108);
    for (int i = 0; i < 8; ++i) {
        double y = crossTop + 18 + rnd.Range(0, crossBottom - crossTop - 36);
        double x0 = rnd.Range(-150, 650), len = rnd.Range(140, 300);
        road::LightTrailH(cr, x0, x0 + len, y,
                          y < (crossTop + crossBottom) / 2 ? road::TrailColor::Tail : road::TrailColor::Head,
                          2.2);
    }
    Vignette(cr, W, H, 0.85);
    Header(cr);
}

// ---- mainback --------------------------------------------------------------------------------

// The six main-menu buttons' left ends lie on an ellipse centred at (206, 302) with half-axes
// 195 and 135: the console follows that curve.
constexpr double ArcCx = 206, ArcCy = 302, ArcA = 195, ArcB = 135;

// A point of the curve parallel to the button ellipse, `offset` pixels outside it (t in radians,
// pi at the far left).
void ArcPoint(double t, double offset, double& x, double& y) {
    double ex = ArcCx + ArcA * std::cos(t), ey = ArcCy + ArcB * std::sin(t);
    double nx = ArcB * std::cos(t), ny = ArcA * std::sin(t), n = std::hypot(nx, ny);
    x = ex + offset * nx / n;
    y = ey + offset * ny / n;
}

void ConsolePath(cairo_t* cr, double offset, double width, double t0, double t1) {
    const int steps = 64;
    for (int i = 0; i <= steps; ++i) {
        double t = t0 + (t1 - t0) * i / steps, x, y;
        ArcPoint(t, offset, x, y);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    for (int i = steps; i >= 0; --i) {
        double t = t0 + (t1 - t0) * i / steps, x, y;
        ArcPoint(t, offset, x, y);
        cairo_line_to(cr, x + width, y);
    }
    cairo_close_path(cr);
}

// The curved console behind the menu buttons: dark glass with a cyan rail along its outer
// curve, dial ticks on the rail and an orange node at every button.
void MenuConsole(cairo_t* cr) {
    const double t0 = M_PI * 0.5 + 0.02, t1 = M_PI * 1.5 - 0.02, width = 262;
    cairo_save(cr);
    ConsolePath(cr, 16, width, t0, t1);
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, 0, 480, 0);
    cairo_pattern_add_color_stop_rgba(glass, 0, 0.02, 0.03, 0.05, 0.82);
    cairo_pattern_add_color_stop_rgba(glass, 0.55, 0.03, 0.04, 0.07, 0.7);
    cairo_pattern_add_color_stop_rgba(glass, 1, 0.03, 0.04, 0.07, 0.0);
    cairo_set_source(cr, glass);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);
    cairo_restore(cr);

    // Dial ticks outside the rail, denser between the buttons.
    const int ticks = 60;
    for (int i = 0; i <= ticks; ++i) {
        double t = t0 + 0.08 + (t1 - t0 - 0.16) * i / ticks, x0, y0, x1, y1;
        bool major = i % 5 == 0;
        ArcPoint(t, 18, x0, y0);
        ArcPoint(t, major ? 30 : 24, x1, y1);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        SetColor(cr, major ? pal::Cool : pal::TextDim, major ? 0.55 : 0.3);
        cairo_set_line_width(cr, major ? 1.6 : 1);
        cairo_stroke(cr);
    }
    // The rail: a glowing cyan line along the outer curve.
    const int steps = 80;
    for (int i = 0; i <= steps; ++i) {
        double t = t0 + (t1 - t0) * i / steps, x, y;
        ArcPoint(t, 14, x, y);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_path_t* rail = cairo_copy_path(cr);
    PathGlow(cr, 6, pal::Cool, 0.45);
    cairo_append_path(cr, rail);
    SetColor(cr, Rgb(150, 235, 250), 0.9);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_path_destroy(rail);
    // A node where each button meets the rail (button centres at y 170.5, 217.5, 271.5, 329.5,
    // 385.5 and 433.5).
    for (double y : {170.5, 217.5, 271.5, 329.5, 385.5, 433.5}) {
        double s = (y - ArcCy) / ArcB, t = M_PI - std::asin(std::max(-1.0, std::min(1.0, s))), x, yy;
        ArcPoint(t, 14, x, yy);
        Glow(cr, x, yy, 10, pal::Accent, 0.7);
        cairo_arc(cr, x, yy, 3, 0, 2 * M_PI);
        SetColor(cr, pal::AccentHot);
        cairo_fill(cr);
    }
}

// The greeting display in the bottom-right corner: a dashboard console with a backlit LCD on
// which the game writes "Hello, NAME!" in black (centred at x 675, top at y 520), and room
// below for the change-player button (130 x 34 at (605, 540)).
void GreetingConsole(cairo_t* cr) {
    const double x = 540, y = 490, w = 256, h = 104;
    RoundedRect(cr, x, y, w, h, 10);
    PathGlow(cr, 8, pal::Black, 0.9);
    Plate(cr, x, y, w, h, 10, Rgb(44, 50, 66), Rgb(20, 23, 31), Rgb(120, 130, 150), 1);
    cairo_new_path(cr);
    TFont caption = LabelFont(8);
    caption.LetterSpacing = 2;
    TextMid(cr, "CURRENT RIDER", caption, x + 14, y + 11, TAlign::Left, pal::Cool);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, x + w - 16 - i * 10, y + 11, 2.2, 0, 2 * M_PI);
        SetColor(cr, i == 0 ? pal::Accent : mpal::CoolDim);
        cairo_fill(cr);
    }
    // The LCD: pale, evenly backlit, so black text reads well on it.
    const double lx = x + 10, ly = 512, lw = w - 20, lh = 27;
    RoundedRect(cr, lx - 2, ly - 2, lw + 4, lh + 4, 5);
    SetColor(cr, Rgb(6, 8, 12));
    cairo_fill(cr);
    RoundedRect(cr, lx, ly, lw, lh, 3);
    FillVertical(cr, ly, ly + lh, Rgb(196, 236, 230), Rgb(150, 212, 206));
    cairo_new_path(cr);
    cairo_save(cr);
    RoundedRect(cr, lx, ly, lw, lh, 3);
    cairo_clip(cr);
    Glow(cr, lx + lw / 2, ly + lh / 2, lw * 0.6, pal::White, 0.25);
    for (double gy = ly + 1; gy < ly + lh; gy += 3) {
        cairo_rectangle(cr, lx, gy, lw, 1);
        SetColor(cr, Rgb(20, 60, 60), 0.05);
        cairo_fill(cr);
    }
    // Inner shadow along the top, as behind glass.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, ly, 0, ly + 5);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0.1, 0.1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0.1, 0.1, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    Glow(cr, lx + lw / 2, ly + lh / 2, lw * 0.62, pal::Cool, 0.12);
}

void MainBack(cairo_t* cr) {
    road::TRoadLayout road{450, 780};
    road::Ground(cr, W, H, 0x4001);
    road::Verge(cr, 0, road.Left - 12, H, 0x4002);
    road::Asphalt(cr, road.Left - 12, 0, W - road.Left + 12, H, 0x4003);
    road::Markings(cr, road, 0, H, 3, 30);
    road::Kerbs(cr, road, 0, H);
    road::Trees(cr, 280, road.Left - 40, H, 0x4004);
    road::StreetLamp(cr, road.Left - 32, 80, true);
    road::StreetLamp(cr, road.Left - 32, 470, true);
    // Traffic far ahead, and the trails the rider leaves.
    for (double side : {-7.0, 7.0}) {
        road::LightTrail(cr, 540 + side, -60, 130, road::TrailColor::Tail, 1.8);
        road::LightTrail(cr, 725 + side, 380, 700, road::TrailColor::Head, 2);
        road::LightTrail(cr, 728 + side, 140, 330, road::TrailColor::Head, 1.5);
    }
    road::TopDownBike(cr, 615, 300, 1.0);
    Vignette(cr, W, H, 0.8);
    // Left side: a darker shoulder so the buttons own it.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 460, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, 460, H);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    MenuConsole(cr);
    // The wordmark over the top-left, above the first button (y 152).
    Glow(cr, 220, 76, 170, pal::Accent, 0.12);
    brand::Wordmark(cr, 232, 50, 40, 0.7);
    TFont tag = LabelFont(10.5);
    tag.LetterSpacing = 6;
    TextMidShadowed(cr, "ROAD  COMBAT", tag, 226, 112, TAlign::Center, pal::Cool);
    // A dark plinth under the logo button in the bottom-left corner (258 x 80 at (0, 517)).
    cairo_pattern_t* plinth = cairo_pattern_create_linear(0, 500, 0, 600);
    cairo_pattern_add_color_stop_rgba(plinth, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(plinth, 1, 0, 0, 0, 0.6);
    cairo_set_source(cr, plinth);
    cairo_rectangle(cr, 0, 500, 300, 100);
    cairo_fill(cr);
    cairo_pattern_destroy(plinth);
    GreetingConsole(cr);
}

// ---- small pieces ----------------------------------------------------------------------------

// "loading" (174 x 37), shown at (602, 534) over "undermenu" while the race images load.
void Loading(cairo_t* cr) {
    const double w = 174, h = 37;
    RoundedRect(cr, 1, 1, w - 2, h - 2, 8);
    PathGlow(cr, 1.5, pal::Accent, 0.5);
    Plate(cr, 1, 1, w - 2, h - 2, 8, Rgb(46, 52, 68), Rgb(22, 25, 34), Rgb(130, 140, 160), 1);
    cairo_new_path(cr);
    SetColor(cr, pal::White);
    Icon(cr, TIcon::Flag, 20, h / 2 - 1, 18);
    TFont font = ButtonFont(13);
    font.LetterSpacing = 2.5;
    TextMidShadowed(cr, "LOADING", font, 38, 14.5, TAlign::Left, pal::White);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 138 + i * 8, 15.5, 2, 0, 2 * M_PI);
        SetColor(cr, pal::AccentHot, 0.5 + i * 0.25);
        cairo_fill(cr);
    }
    // A striped progress strip under the word.
    const double bx = 38, by = 25, bw = w - 38 - 12, bh = 5;
    RoundedRect(cr, bx, by, bw, bh, 2.5);
    SetColor(cr, Rgb(6, 8, 12));
    cairo_fill(cr);
    cairo_save(cr);
    RoundedRect(cr, bx + 1, by + 1, bw * 0.62, bh - 2, 1.5);
    cairo_clip(cr);
    cairo_rectangle(cr, bx, by, bw, bh);
    FillVertical(cr, by, by + bh, pal::AccentHot, pal::Accent);
    cairo_new_path(cr);
    for (double x = bx - 10; x < bx + bw; x += 7) {
        cairo_move_to(cr, x, by + bh);
        cairo_line_to(cr, x + 3.5, by + bh);
        cairo_line_to(cr, x + 3.5 + bh, by);
        cairo_line_to(cr, x + bh, by);
        cairo_close_path(cr);
    }
    SetColor(cr, pal::White, 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The menu lights: soft glows that fade in and out over the lower right of the screen, where
// the road's lamps and traffic are. Each glow lies wholly inside its tile, so no edge shows.
void LightGlow(cairo_t* cr, double w, double h, TRgb color, double peak) {
    double cx = w / 2, cy = h / 2;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, w / 2, h / 2);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, color.R, color.G, color.B, peak);
    cairo_pattern_add_color_stop_rgba(p, 0.3, color.R, color.G, color.B, peak * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0.65, color.R, color.G, color.B, peak * 0.12);
    cairo_pattern_add_color_stop_rgba(p, 1, color.R, color.G, color.B, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

} // namespace

ARTGEN_FAMILY(menu_backgrounds) {
    AddImage(TArchiveId::Menu, "undermenu", W, H, 2, [](cairo_t* cr, int frame) {
        if (frame == 0)
            Highway(cr);
        else
            Crossing(cr);
    });
    // The game draws frame 1; frame 0 holds the same picture, so either frame shows the menu.
    AddPicture(TArchiveId::Menu, "mainback", 2 * W, H, W, H, [](cairo_t* cr) {
        cairo_surface_t* scene = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
        cairo_t* sc = cairo_create(scene);
        MainBack(sc);
        cairo_destroy(sc);
        for (int frame = 0; frame < 2; ++frame) {
            cairo_set_source_surface(cr, scene, frame * W, 0);
            cairo_paint(cr);
        }
        cairo_surface_destroy(scene);
    });
    AddImage(TArchiveId::Menu, "loading", 174, 37, 1, [](cairo_t* cr, int) { Loading(cr); });
    // light1 at (376, 353) and light2 at (403, 370) both reach the screen's bottom-right corner.
    AddImage(TArchiveId::Menu, "light1", W - 376, H - 353, 1,
             [](cairo_t* cr, int) { LightGlow(cr, W - 376, H - 353, Rgb(120, 220, 255), 0.32); });
    AddImage(TArchiveId::Menu, "light2", W - 403, H - 370, 1,
             [](cairo_t* cr, int) { LightGlow(cr, W - 403, H - 370, Rgb(255, 170, 80), 0.3); });
}
