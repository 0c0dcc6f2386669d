// The night-road motifs (see night_road.h).
#include "night_road.h"

#include "menu_style.h"

#include <cmath>
#include <vector>

using namespace art;

namespace road {

namespace {

// Intersects the current clip with the rectangle and leaves no current path. Every caller brackets
// it with cairo_save and cairo_restore, so the clip ends when the caller's drawing does.
void Clip(cairo_t* cr, double x, double y, double w, double h) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
}

// Draws a light streak as four strokes of the same segment. The widest and faintest is painted
// first and a narrow pale core last. Each stroke's gradient runs along the segment: transparent at
// both ends and at full alpha from 35% to 70% of the way. The streak fades in, holds, then fades
// out. With width 2 the strokes are 14, 7, 3.2 and 1.2 pixels wide.
void TrailLine(cairo_t* cr, double x0, double y0, double x1, double y1, TrailColor color, double width) {
    TRgb glow = color == TrailColor::Tail ? Rgb(255, 70, 30) : Rgb(110, 220, 255);
    TRgb core = color == TrailColor::Tail ? Rgb(255, 170, 120) : Rgb(225, 248, 255);
    struct TPass {
        double Width, Alpha;
        TRgb Color;
    };
    // Array order is paint order, so the core must stay last to sit on top of the three glow
    // passes.
    const TPass passes[] = {{width * 7, 0.08, glow},
                            {width * 3.5, 0.18, glow},
                            {width * 1.6, 0.6, glow},
                            {width * 0.6, 0.9, core}};
    for (const auto& pass : passes) {
        cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
        cairo_pattern_add_color_stop_rgba(p, 0, pass.Color.R, pass.Color.G, pass.Color.B, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.35, pass.Color.R, pass.Color.G, pass.Color.B, pass.Alpha);
        cairo_pattern_add_color_stop_rgba(p, 0.7, pass.Color.R, pass.Color.G, pass.Color.B, pass.Alpha);
        cairo_pattern_add_color_stop_rgba(p, 1, pass.Color.R, pass.Color.G, pass.Color.B, 0);
        cairo_set_source(cr, p);
        cairo_set_line_width(cr, pass.Width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
    }
}

} // namespace

// Truncates w and h to whole pixels for the grain, which uses 2-pixel dots and blotches of about
// 60 pixels over the near-black fill.
void Ground(cairo_t* cr, double w, double h, uint32_t seed) {
    cairo_rectangle(cr, 0, 0, w, h);
    SetColor(cr, Rgb(10, 12, 16));
    cairo_fill(cr);
    menu::Grain(cr, 0, 0, int(w), int(h), seed, 0.03, 0.05, 60, 2);
}

// A strip that is empty or reversed draws nothing.
void Verge(cairo_t* cr, double x0, double x1, double h, uint32_t seed) {
    if (x1 <= x0) return;
    cairo_save(cr);
    Clip(cr, x0, 0, x1 - x0, h);
    cairo_rectangle(cr, x0, 0, x1 - x0, h);
    SetColor(cr, Rgb(16, 25, 22));
    cairo_fill(cr);
    // int(x0) rounds down and the width is rounded up, so the grain can reach a pixel past either
    // side of the strip. The clip set above trims it.
    menu::Grain(cr, int(x0), 0, int(std::ceil(x1 - x0)), int(h), seed, 0.07, 0.09, 22, 2);
    cairo_restore(cr);
}

void Asphalt(cairo_t* cr, double x, double y, double w, double h, uint32_t seed) {
    cairo_save(cr);
    Clip(cr, x, y, w, h);
    cairo_rectangle(cr, x, y, w, h);
    SetColor(cr, Rgb(38, 40, 47));
    cairo_fill(cr);
    menu::Grain(cr, int(x), int(y), int(std::ceil(w)), int(std::ceil(h)), seed, 0.075, 0.06, 34, 2);
    // Oil stains down the middle of each lane and a few tar seams across.
    TRandom rnd(seed ^ 0xB0B);
    // One stain for each 9000 square pixels, placed uniformly over the whole rectangle. For
    // example, 300 x 600 gives 20 stains, and an area under 9000 gives none.
    for (int i = 0; i < int(w * h / 9000); ++i) {
        double sx = x + rnd.Unit() * w, sy = y + rnd.Unit() * h;
        cairo_save(cr);
        cairo_translate(cr, sx, sy);
        // Scaling a unit circle makes an ellipse 6 to 16 pixels across by 10 to 30 pixels tall.
        // The cairo_restore below undoes the scale before the next stain.
        cairo_scale(cr, rnd.Range(6, 16), rnd.Range(10, 30));
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.22);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
    // One seam for each 140 pixels of height, so h = 600 gives 4. Each seam is a polyline with a
    // vertex every 20 pixels, jittered up to 2 pixels vertically. It can stop up to 20 pixels
    // short of the right edge.
    for (int i = 0; i < int(h / 140); ++i) {
        double sy = y + rnd.Unit() * h;
        cairo_move_to(cr, x, sy);
        for (double sx = x; sx < x + w; sx += 20) cairo_line_to(cr, sx, sy + rnd.Range(-2, 2));
        SetColor(cr, pal::Black, 0.35);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Edge lines are 4 pixels wide, and both sit 10 pixels inside the road. Lane dividers are 38-pixel
// dashes repeating every 80 pixels. Each lane's dashes are shifted by phase plus 23 times its
// index, so neighbouring lanes are staggered.
void Markings(cairo_t* cr, const TRoadLayout& road, double y0, double y1, int lanes, double phase) {
    cairo_save(cr);
    Clip(cr, road.Left - 20, y0, road.Right - road.Left + 40, y1 - y0);
    TRgb paint = Rgb(214, 214, 204);
    for (double x : {road.Left + 10, road.Right - 14}) {
        cairo_rectangle(cr, x, y0, 4, y1 - y0);
        SetColor(cr, paint, 0.55);
        cairo_fill(cr);
    }
    // The seed comes from road.Left and phase, so the same layout and phase always give the same
    // dash opacities.
    TRandom rnd(uint32_t(road.Left * 13 + phase));
    // With lanes at 1 the loop below draws no dividers, leaving only the edge lines.
    double lane = (road.Right - road.Left) / lanes;
    for (int l = 1; l < lanes; ++l) {
        double x = road.Left + lane * l - 2;
        // Starting 80 pixels above y0 ensures the dash that straddles y0 is drawn, and the clip
        // cuts it. With phase 0 on lane 1, dashes start at y0 - 57.
        for (double y = y0 - 80 + std::fmod(phase + l * 23, 80); y < y1; y += 80) {
            cairo_rectangle(cr, x, y, 4, 38);
            SetColor(cr, paint, rnd.Range(0.35, 0.55));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void Kerbs(cairo_t* cr, const TRoadLayout& road, double y0, double y1) {
    cairo_save(cr);
    // The clip is wide enough for any image, so only the rows y0 to y1 are limited.
    Clip(cr, 0, y0, 10000, y1 - y0);
    for (double x : {road.Left - 12, road.Right}) {
        // Rows start on a multiple of 48 at or above y0, and colour follows the parity of the
        // absolute y / 24. Blocks therefore line up between calls over adjacent ranges. With y0 =
        // 100, rows start at 96, which is red because 96 / 24 = 4 is even, and the block at 120 is
        // light.
        for (double y = y0 - std::fmod(y0, 48); y < y1; y += 24) {
            bool red = int(std::floor(y / 24)) % 2 == 0;
            cairo_rectangle(cr, x, y, 12, 24);
            SetColor(cr, red ? Rgb(150, 34, 30) : Rgb(190, 190, 184));
            cairo_fill(cr);
        }
        // Bevel: light from the left.
        cairo_rectangle(cr, x, y0, 2, y1 - y0);
        SetColor(cr, pal::White, 0.18);
        cairo_fill(cr);
        // A dark 2-pixel strip on the kerb's right side pairs with the light strip on the left, so
        // the kerb looks bevelled.
        cairo_rectangle(cr, x + 10, y0, 2, y1 - y0);
        SetColor(cr, pal::Black, 0.35);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The crossing road spans rows top to bottom across the full image width w. The main road runs
// between road.Left and road.Right.
void CrossingMarks(cairo_t* cr, const TRoadLayout& road, double top, double bottom, double w) {
    TRgb paint = Rgb(214, 214, 204);
    // Kerbs along the crossing road, outside the junction.
    for (double y : {top - 12, bottom}) {
        for (auto [x0, x1] : {std::pair{0.0, road.Left - 12}, {road.Right + 12, w}}) {
            cairo_save(cr);
            // Each kerb run is clipped to its own stretch: left of road.Left - 12, or right of
            // road.Right + 12. The blocks below are laid from x = 0 regardless, so both stretches
            // share one red-and-light rhythm.
            Clip(cr, x0, y, x1 - x0, 12);
            for (double x = 0; x < w; x += 24) {
                bool red = int(x / 24) % 2 == 0;
                cairo_rectangle(cr, x, y, 24, 12);
                SetColor(cr, red ? Rgb(150, 34, 30) : Rgb(190, 190, 184));
                cairo_fill(cr);
            }
            cairo_rectangle(cr, x0, y, x1 - x0, 2);
            SetColor(cr, pal::White, 0.18);
            cairo_fill(cr);
            cairo_rectangle(cr, x0, y + 10, x1 - x0, 2);
            SetColor(cr, pal::Black, 0.35);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
    // Centre line of the crossing road, dashed, outside the junction.
    double mid = (top + bottom) / 2;
    for (double x = -20; x < w; x += 70) {
        // Skips any dash that overlaps the band from road.Left - 40 to road.Right + 40. With
        // road.Left = 300, the dash at x = 260 is skipped, while the one at 190 ends at 226 and is
        // drawn.
        if (x + 36 > road.Left - 40 && x < road.Right + 40) continue;
        cairo_rectangle(cr, x, mid - 2, 36, 4);
        SetColor(cr, paint, 0.45);
        cairo_fill(cr);
    }
    // Zebra stripes and stop lines across the main road on both sides of the junction.
    for (auto [y0, dir] : {std::pair{top - 44.0, 1.0}, {bottom + 14.0, -1.0}}) {
        // Stripes are 12 pixels wide every 22 pixels. A stripe starts only while x is still 20
        // pixels short of road.Right.
        for (double x = road.Left + 14; x < road.Right - 20; x += 22) {
            cairo_rectangle(cr, x, y0, 12, 30);
            SetColor(cr, paint, 0.5);
            cairo_fill(cr);
        }
        double stop = dir > 0 ? y0 - 16 : y0 + 30 + 10;
        cairo_rectangle(cr, road.Left + 10, stop, road.Right - road.Left - 20, 5);
        SetColor(cr, paint, 0.5);
        cairo_fill(cr);
    }
    // The grain covers the main road from top - 60 to bottom + 60. That span is exactly enough to
    // take in both stop lines, the lower one ending at bottom + 59. Its seed is fixed, so this
    // texture is the same on every call.
    menu::Grain(cr, int(road.Left), int(top - 60), int(road.Right - road.Left), int(bottom - top + 120), 0x77,
                0.05, 0.03, 10, 2);
}

// The pole base is at (x, y). The arm reaches 34 pixels towards the road: right when leftSide is
// true, left otherwise. The light pool is painted first so the base, arm and head sit on top of
// it. The source and line width are left changed afterwards.
void StreetLamp(cairo_t* cr, double x, double y, bool leftSide) {
    double dir = leftSide ? 1 : -1, headX = x + dir * 34;
    // The pool of light on the road, then the pole's arm and the lamp head with its glare.
    cairo_save(cr);
    cairo_translate(cr, headX + dir * 20, y);
    // The scale applies to both the arc and its gradient. The pool becomes an ellipse 162.5 by 130
    // pixels in radius, centred 20 pixels past the head.
    cairo_scale(cr, 1.25, 1);
    cairo_pattern_t* pool = cairo_pattern_create_radial(0, 0, 0, 0, 0, 130);
    cairo_pattern_add_color_stop_rgba(pool, 0, 1.0, 0.62, 0.22, 0.42);
    cairo_pattern_add_color_stop_rgba(pool, 0.5, 1.0, 0.55, 0.18, 0.14);
    cairo_pattern_add_color_stop_rgba(pool, 1, 1.0, 0.5, 0.15, 0);
    cairo_set_source(cr, pool);
    cairo_arc(cr, 0, 0, 130, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(pool);
    cairo_restore(cr);
    // The base's shadow is offset down and to the right, matching the top-left light used
    // throughout.
    cairo_arc(cr, x + 3, y + 4, 6, 0, 2 * M_PI);
    SetColor(cr, pal::Black, 0.4);
    cairo_fill(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, headX, y);
    SetColor(cr, Rgb(70, 74, 82));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_arc(cr, x, y, 5, 0, 2 * M_PI);
    SetColor(cr, Rgb(86, 90, 98));
    cairo_fill(cr);
    RoundedRect(cr, headX - 7, y - 4, 14, 8, 3);
    SetColor(cr, Rgb(255, 214, 150));
    cairo_fill(cr);
    Glow(cr, headX, y, 26, Rgb(255, 190, 110), 0.7);
}

void Trees(cairo_t* cr, double x0, double x1, double h, uint32_t seed) {
    // Strips narrower than 10 pixels get no trees.
    if (x1 - x0 < 10) return;
    TRandom rnd(seed);
    // One tree for each 5200 square pixels; a strip 60 wide and 520 tall gets 6.
    int count = int((x1 - x0) * h / 5200);
    cairo_save(cr);
    // The clip is widened by 40 pixels on each side, and centres range 20 pixels past the top and
    // bottom. Crowns can therefore overhang the strip's sides and cross the image's top and bottom
    // edges.
    Clip(cr, x0 - 40, 0, x1 - x0 + 80, h);
    for (int i = 0; i < count; ++i) {
        double cx = rnd.Range(x0, x1), cy = rnd.Range(-20, h + 20), r = rnd.Range(14, 30);
        // Shadow towards the bottom-right, then lobes of foliage lit from the top-left.
        Glow(cr, cx + r * 0.35, cy + r * 0.45, r * 1.3, pal::Black, 0.6);
        TRgb leaf = Mix(Rgb(18, 40, 34), Rgb(26, 52, 40), rnd.Unit());
        int lobes = 5 + rnd.Int(3);
        for (int k = 0; k < lobes; ++k) {
            // Lobes are spread evenly round the centre with up to 0.3 radians of jitter. Each sits
            // 35% to 55% of r out, with a radius of 45% to 60% of r.
            double a = 2 * M_PI * k / lobes + rnd.Range(-0.3, 0.3), d = r * rnd.Range(0.35, 0.55);
            double lx = cx + std::cos(a) * d, ly = cy + std::sin(a) * d, lr = r * rnd.Range(0.45, 0.6);
            cairo_pattern_t* p =
                cairo_pattern_create_radial(lx - lr * 0.35, ly - lr * 0.4, lr * 0.1, lx, ly, lr);
            TRgb lit = Shade(leaf, 0.18), dark = Shade(leaf, -0.45);
            cairo_pattern_add_color_stop_rgb(p, 0, lit.R, lit.G, lit.B);
            cairo_pattern_add_color_stop_rgb(p, 1, dark.R, dark.G, dark.B);
            cairo_set_source(cr, p);
            cairo_arc(cr, lx, ly, lr, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        cairo_pattern_t* top = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, 0, cx, cy, r * 0.7);
        // The highlight is a brightened leaf colour at 0.8 alpha, fading to transparent at 70% of
        // r.
        cairo_pattern_add_color_stop_rgba(top, 0, leaf.R * 1.6, leaf.G * 1.5, leaf.B * 1.4, 0.8);
        cairo_pattern_add_color_stop_rgba(top, 1, leaf.R, leaf.G, leaf.B, 0);
        cairo_set_source(cr, top);
        cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(top);
    }
    cairo_restore(cr);
}

void LightTrail(cairo_t* cr, double x, double y0, double y1, TrailColor color, double width) {
    TrailLine(cr, x, y0, x, y1, color, width);
}

void LightTrailH(cairo_t* cr, double x0, double x1, double y, TrailColor color, double width) {
    TrailLine(cr, x0, y, x1, y, color, width);
}

namespace {

// A body gradient lit from the top-left: lighter on the left edge, darker on the right.
void SideLit(cairo_t* cr, double x0, double x1, TRgb c) {
    // Horizontal gradient: the lit shade at x0, the base colour at 40% of the span, the dark shade
    // at x1. It fills with preserve, so the path survives for the caller to stroke or clear.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    TRgb lit = Shade(c, 0.3), dark = Shade(c, -0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, lit.R, lit.G, lit.B);
    cairo_pattern_add_color_stop_rgb(p, 0.4, c.R, c.G, c.B);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.R, dark.G, dark.B);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

} // namespace

// Draws in a local frame at (cx, cy) scaled by scale, with the bike pointing up: nose near y =
// -84, tail near y = 78. Layers go back to front: beam, glows, shadow, tyres, bodywork, lights,
// handlebar, rider. The outer save and restore undo all of it.
void TopDownBike(cairo_t* cr, double cx, double cy, double scale) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);

    // Headlight beam up the road and the bright patch it throws.
    cairo_move_to(cr, -8, -96);
    cairo_line_to(cr, 8, -96);
    cairo_line_to(cr, 150, -520);
    cairo_line_to(cr, -150, -520);
    cairo_close_path(cr);
    cairo_pattern_t* beam = cairo_pattern_create_linear(0, -96, 0, -520);
    cairo_pattern_add_color_stop_rgba(beam, 0, 0.85, 0.95, 1.0, 0.42);
    cairo_pattern_add_color_stop_rgba(beam, 0.5, 0.75, 0.9, 1.0, 0.14);
    cairo_pattern_add_color_stop_rgba(beam, 1, 0.7, 0.88, 1.0, 0.0);
    cairo_set_source(cr, beam);
    cairo_fill(cr);
    cairo_pattern_destroy(beam);
    cairo_save(cr);
    cairo_translate(cr, 0, -200);
    // The vertical stretch turns the round glow into an oval patch, 200 pixels ahead of the bike.
    cairo_scale(cr, 1, 1.5);
    Glow(cr, 0, 0, 70, Rgb(200, 235, 255), 0.22);
    cairo_restore(cr);
    // Tail-light glow on the road behind.
    cairo_save(cr);
    cairo_translate(cr, 0, 112);
    cairo_scale(cr, 1, 1.4);
    Glow(cr, 0, 0, 46, Rgb(255, 40, 30), 0.55);
    cairo_restore(cr);
    // Shadow, cast towards the bottom-right.
    cairo_save(cr);
    cairo_translate(cr, 7, 9);
    Ellipse(cr, 0, 0, 40, 100);
    cairo_pattern_t* shadow = cairo_pattern_create_radial(0, 0, 10, 0, 0, 100);
    cairo_pattern_add_color_stop_rgba(shadow, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(shadow, 1, 0, 0, 0, 0);
    cairo_set_source(cr, shadow);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
    cairo_restore(cr);

    // Tyres.
    const TRgb rubber = Rgb(22, 22, 25);
    RoundedRect(cr, -11, 38, 22, 62, 10);
    // SideLit keeps its path, so cairo_new_path is needed. Without it, the next tyre's outline
    // would join this one and be filled twice.
    SideLit(cr, -11, 11, rubber);
    cairo_new_path(cr);
    RoundedRect(cr, -8, -98, 16, 52, 7);
    SideLit(cr, -8, 8, rubber);
    cairo_new_path(cr);
    // Tread marks are staggered pairs every 6 pixels. They collect into one path that is filled
    // once, at low opacity, after both loops.
    for (double y = -92; y < -50; y += 6) {
        cairo_rectangle(cr, -6, y, 3, 2);
        cairo_rectangle(cr, 3, y + 3, 3, 2);
    }
    for (double y = 44; y < 96; y += 6) {
        cairo_rectangle(cr, -9, y, 4, 2);
        cairo_rectangle(cr, 5, y + 3, 4, 2);
    }
    SetColor(cr, pal::White, 0.1);
    cairo_fill(cr);

    // Bodywork: nose, fairing, tank, seat and tail in orange, lit from the left.
    const TRgb paint = Rgb(236, 110, 18);
    cairo_move_to(cr, 0, -84);
    cairo_curve_to(cr, 10, -82, 20, -62, 21, -40);
    cairo_curve_to(cr, 24, -22, 20, -4, 16, 14);
    cairo_line_to(cr, 14, 54);
    cairo_curve_to(cr, 12, 68, 5, 76, 0, 78);
    cairo_curve_to(cr, -5, 76, -12, 68, -14, 54);
    cairo_line_to(cr, -16, 14);
    cairo_curve_to(cr, -20, -4, -24, -22, -21, -40);
    cairo_curve_to(cr, -20, -62, -10, -82, 0, -84);
    cairo_close_path(cr);
    // The kept path lets the same body outline be stroked dark right after the fill.
    SideLit(cr, -24, 24, paint);
    SetColor(cr, Rgb(40, 16, 2), 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Windscreen, a dark tinted arc ahead of the rider.
    cairo_move_to(cr, -13, -56);
    // The outer and inner curves meet at both ends, closing a crescent.
    cairo_curve_to(cr, -8, -70, 8, -70, 13, -56);
    cairo_curve_to(cr, 8, -60, -8, -60, -13, -56);
    cairo_close_path(cr);
    SetColor(cr, Rgb(40, 54, 70));
    cairo_fill(cr);
    cairo_move_to(cr, -8, -63);
    cairo_curve_to(cr, -4, -67, 2, -67, 5, -65);
    SetColor(cr, pal::White, 0.5);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Racing stripe and tail light.
    cairo_rectangle(cr, -3, 30, 6, 40);
    SetColor(cr, pal::White, 0.75);
    cairo_fill(cr);
    RoundedRect(cr, -7, 73, 14, 4, 2);
    SetColor(cr, Rgb(255, 60, 40));
    cairo_fill(cr);
    Glow(cr, 0, 76, 14, Rgb(255, 60, 40), 0.8);
    // Headlight.
    Ellipse(cr, 0, -81, 5, 2.5);
    SetColor(cr, Rgb(235, 250, 255));
    cairo_fill(cr);
    Glow(cr, 0, -84, 16, Rgb(220, 245, 255), 0.9);

    // Handlebar with grips and mirrors.
    cairo_move_to(cr, -38, -44);
    cairo_line_to(cr, 38, -44);
    SetColor(cr, Rgb(70, 74, 82));
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // For each side: a dark grip at the bar's end, then a mirror ellipse just ahead of it.
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, side * 30, -44);
        cairo_line_to(cr, side * 40, -44);
        SetColor(cr, Rgb(20, 20, 22));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        Ellipse(cr, side * 33, -55, 6, 3.5);
        SetColor(cr, Rgb(50, 54, 62));
        cairo_fill(cr);
    }

    // The rider: knees, back in a dark jacket with an orange stripe, arms to the grips, helmet.
    const TRgb jacket = Rgb(34, 38, 50);
    for (double side : {-1.0, 1.0}) {
        Ellipse(cr, side * 20, 24, 8, 15);
        SideLit(cr, side * 20 - 8, side * 20 + 8, jacket);
        cairo_new_path(cr);
        cairo_move_to(cr, side * 20, -14);
        cairo_curve_to(cr, side * 30, -24, side * 34, -34, side * 34, -43);
        // The left arm is shaded lighter and the right darker, following the light from the left.
        SetColor(cr, Shade(jacket, side < 0 ? 0.15 : -0.2));
        cairo_set_line_width(cr, 9);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_arc(cr, side * 34, -44, 4.5, 0, 2 * M_PI);
        SetColor(cr, Rgb(16, 16, 18));
        cairo_fill(cr);
    }
    Ellipse(cr, 0, 0, 23, 30);
    SideLit(cr, -23, 23, jacket);
    cairo_new_path(cr);
    cairo_rectangle(cr, -2.5, -20, 5, 42);
    SetColor(cr, pal::Accent, 0.9);
    cairo_fill(cr);
    cairo_arc(cr, 0, -24, 14, 0, 2 * M_PI);
    // The focal circle sits up and left of the helmet's centre, so the sheen is at the top-left.
    cairo_pattern_t* helmet = cairo_pattern_create_radial(-5, -30, 2, 0, -24, 14);
    cairo_pattern_add_color_stop_rgb(helmet, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(helmet, 0.6, 0.82, 0.86, 0.92);
    cairo_pattern_add_color_stop_rgb(helmet, 1, 0.45, 0.5, 0.58);
    cairo_set_source(cr, helmet);
    cairo_fill(cr);
    cairo_pattern_destroy(helmet);
    // In cairo, angles 1.2 pi to 1.8 pi lie above the centre. The visor arc therefore faces the
    // direction of travel.
    cairo_arc(cr, 0, -24, 14, M_PI * 1.2, M_PI * 1.8);
    SetColor(cr, Rgb(20, 26, 36));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The accent stripe runs down the helmet from y = -36 to y = -14, continuing the jacket
    // stripe.
    cairo_rectangle(cr, -1.5, -36, 3, 22);
    SetColor(cr, pal::Accent);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace road
