// Roadside plants seen from above, six frames per picture: "trees1_1".."trees3_1" hold bushes,
// flowers, rocks and other small things, "trees1_2".."trees3_2" the trees, for the summer,
// autumn and winter themes. The game turns each one to a random angle and also plants them in
// the divided road's median, between walls 80 pixels apart, so every plant fits a circle of
// radius 40 (the 80 x 80 tile) and is lit from straight above: bright crowns, darker rims and a
// soft shadow all round, which reads the same at any angle.
#include "artgen.h"
#include "road_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace art;
using namespace art::road;

namespace {

// Every picture is an 80 × 80 tile drawn around C = 40.
constexpr int Tile = 80;
constexpr double C = Tile / 2.0; // centre

// Draws a round shadow offset one pixel to the lower right. It is at full strength out to 0.55·r,
// then fades to nothing at reach. Reach is capped at C − 2 = 38 so the shadow stays inside the
// clip circle: r = 34 gives 38.08, trimmed to 38. Cairo pads gradients by default, so the inner
// disc is evenly dark.
void SoftShadow(cairo_t* cr, double r, double strength) {
    const double reach = std::min(r * 1.12, C - 2);
    cairo_pattern_t* g = cairo_pattern_create_radial(C + 1, C + 1, r * 0.55, C + 1, C + 1, reach);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, strength);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, C + 1, C + 1, reach, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A disc shaded from `light` at the side nearest the plant's centre to `dark` at its rim.
void ShadedDisc(cairo_t* cr, double x, double y, double r, TRgb light, TRgb dark, double alpha = 1) {
    // The highlight moves 35 % of the radius from the disc's centre towards the plant's centre.
    // For example, a disc at (60, 40) with radius 10 gets its highlight at (56.5, 40). A disc
    // within 0.01 of the plant's centre keeps its highlight at its own centre, which also avoids
    // dividing by zero.
    double dx = C - x, dy = C - y, d = std::hypot(dx, dy);
    double hx = x, hy = y;
    if (d > 0.01) {
        hx += dx / d * r * 0.35;
        hy += dy / d * r * 0.35;
    }
    cairo_pattern_t* g = cairo_pattern_create_radial(hx, hy, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(g, 0, light.R, light.G, light.B, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, dark.R, dark.G, dark.B, alpha);
    cairo_set_source(cr, g);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

struct TLeafColours {
    TRgb Dark, Mid, Light;
};

// A broadleaf crown: a ring of dark outer lobes, lighter lobes above them and a bright top,
// textured with small leaf clusters.
void LeafyCanopy(cairo_t* cr, TRandom& rnd, double radius, const TLeafColours& c, int lobes) {
    // Drawn back to front: the shadow, the core disc, the outer lobe ring, a lighter ring with two
    // fewer lobes, four bright lobes near the top, and finally the leaf clusters.
    SoftShadow(cr, radius, 0.5);
    // Each ring starts at a random turn so its lobes don't line up with the ring before. Angles,
    // distances and sizes are jittered per lobe.
    auto ring = [&](int n, double dist, double size, TRgb light, TRgb dark) {
        double turn = rnd.Range(0, 2 * M_PI);
        for (int i = 0; i < n; ++i) {
            double a = turn + 2 * M_PI * (i + rnd.Range(-0.25, 0.25)) / n;
            double d = dist * rnd.Range(0.85, 1.1), s = size * rnd.Range(0.85, 1.15);
            ShadedDisc(cr, C + std::cos(a) * d, C + std::sin(a) * d, s, light, dark);
        }
    };
    ShadedDisc(cr, C, C, radius * 0.72, c.Mid, c.Dark);
    // Outer lobes reach about 0.64 + 0.36 = 1.0 of the radius, or up to about 1.12 with jitter;
    // the clip trims any excess.
    ring(lobes, radius * 0.64, radius * 0.36, c.Mid, Shade(c.Dark, -0.25));
    ring(lobes - 2, radius * 0.4, radius * 0.32, Mix(c.Mid, c.Light, 0.5), c.Dark);
    ring(4, radius * 0.16, radius * 0.26, c.Light, c.Mid);
    // Leaf clusters: brighter towards the crown.
    for (int i = 0; i < int(radius * 9); ++i) {
        // Scaling the radius by the square root of a unit value spreads points evenly over the
        // disc's area instead of bunching them at the centre. There are radius · 9 clusters, for
        // example 216 for radius 24.
        double a = rnd.Range(0, 2 * M_PI), d = radius * std::sqrt(rnd.Unit()) * 0.92;
        double x = C + std::cos(a) * d, y = C + std::sin(a) * d;
        // t is 1 at the centre and 0 at the rim, so clusters brighten towards the crown, with ±0.3
        // jitter.
        double t = 1 - d / radius;
        TRgb col = Mix(c.Dark, c.Light, Clamp01(t * 1.2 + rnd.Range(-0.3, 0.3)));
        Ellipse(cr, x, y, rnd.Range(1.1, 2.2), rnd.Range(1.0, 1.8));
        SetColor(cr, col, 0.75);
        cairo_fill(cr);
    }
}

// A conifer: tiers of needled branches radiating from the top, the lowest widest and darkest.
// Snow lies in streaks along the branches.
void Conifer(cairo_t* cr, TRandom& rnd, double radius, const TLeafColours& c, int tiers, double snow) {
    SoftShadow(cr, radius, 0.55);
    for (int t = 0; t < tiers; ++t) {
        // Tiers shrink from the full radius: radius 35 with 4 tiers gives 35, about 27.0, 19.1 and
        // 11.1. The lower, wider tiers are drawn first, so the smaller ones above cover their
        // roots.
        double r = radius * (1 - t / (tiers + 0.4));
        int branches = 11 + rnd.Int(5);
        double turn = rnd.Range(0, 2 * M_PI);
        // Higher tiers take lighter colours: for four tiers, t / tiers runs 0, 0.25, 0.5 and 0.75.
        TRgb inner = Mix(c.Mid, c.Light, double(t) / tiers),
             outer = Mix(Shade(c.Dark, -0.25), c.Mid, double(t) / tiers);
        for (int i = 0; i < branches; ++i) {
            double a = turn + 2 * M_PI * (i + rnd.Range(-0.3, 0.3)) / branches;
            // In the rotated frame the branch runs along +x from the trunk. The extra 1.5 pixels
            // in w keep thin branches visible.
            double len = r * rnd.Range(0.72, 1.0), w = r * rnd.Range(0.16, 0.22) + 1.5;
            cairo_save(cr);
            cairo_translate(cr, C, C);
            cairo_rotate(cr, a);
            cairo_move_to(cr, 0, -w * 0.4);
            cairo_curve_to(cr, len * 0.35, -w, len * 0.8, -w * 0.7, len, 0);
            cairo_curve_to(cr, len * 0.8, w * 0.7, len * 0.35, w, 0, w * 0.4);
            cairo_close_path(cr);
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, len, 0);
            cairo_pattern_add_color_stop_rgb(g, 0, inner.R, inner.G, inner.B);
            cairo_pattern_add_color_stop_rgb(g, 1, outer.R, outer.G, outer.B);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            // Needles: short strokes slanting out from the branch.
            for (double f = 0.15; f < 0.95; f += 0.09) {
                // All the needle strokes of a branch go into one path and are stroked once. The
                // transform is only a rotation, so line widths are unchanged.
                double half = w * (1 - f * 0.55);
                for (int side : {-1, 1}) {
                    cairo_move_to(cr, len * f, 0);
                    cairo_line_to(cr, len * (f + 0.1), side * half);
                }
            }
            SetColor(cr, Shade(inner, 0.12), 0.5);
            cairo_set_line_width(cr, 0.7);
            cairo_stroke(cr);
            // The && short-circuits, so snowless trees draw no number here. Snowy branches get a
            // streak whenever Unit() falls below 0.85.
            if (snow > 0 && rnd.Unit() < 0.85) {
                // The streak covers a stretch of the branch, and its half-width grows with snow: w
                // = 6 with snow 1.0 gives 6 · 0.32 + 0.6 ≈ 2.5. A bluish copy, offset down and
                // right, is drawn first as its shadow.
                double s0 = len * rnd.Range(0.2, 0.4), s1 = len * rnd.Range(0.6, 0.9),
                       sw = w * 0.32 * snow + 0.6;
                Ellipse(cr, (s0 + s1) / 2 + 0.6, 0.8, (s1 - s0) / 2, sw);
                SetColor(cr, Rgb(150, 176, 214), 0.6);
                cairo_fill(cr);
                Ellipse(cr, (s0 + s1) / 2, 0, (s1 - s0) / 2, sw);
                SetColor(cr, Rgb(244, 248, 255), 0.95);
                cairo_fill(cr);
            }
            cairo_restore(cr);
        }
    }
    // A small top disc covers the point where all the branches meet.
    Ellipse(cr, C, C, 2.2, 2.2);
    SetColor(cr, snow > 0 ? Rgb(250, 252, 255) : c.Light);
    cairo_fill(cr);
}

// A leafless crown: branches forking out from the trunk.
void Branch(cairo_t* cr, TRandom& rnd, double x, double y, double a, double len, double width, int depth,
            TRgb colour, double snow) {
    // Each segment bends up to ±0.3 radians through its midpoint control.
    double x1 = x + std::cos(a) * len, y1 = y + std::sin(a) * len;
    double bend = rnd.Range(-0.3, 0.3);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + std::cos(a + bend) * len * 0.5, y + std::sin(a + bend) * len * 0.5, x1, y1, x1,
                   y1);
    SetColor(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Snow lies only on segments wider than 0.9. From BareCrown's starting width of 3, scaled by
    // 0.64 per level (3, 1.92, 1.23, 0.79, 0.50), only the first three levels carry it.
    if (snow > 0 && width > 0.9) {
        cairo_move_to(cr, x + 0.4, y - 0.4);
        cairo_line_to(cr, x1 + 0.4, y1 - 0.4);
        SetColor(cr, Rgb(246, 250, 255), snow);
        cairo_set_line_width(cr, width * 0.55);
        cairo_stroke(cr);
    }
    if (depth == 0) return;
    // Each segment forks in two, or in three when Int(3) is 0. Each fork turns up to ±0.75 radians
    // and is 50–72 % as long as its parent. BareCrown's depth of 4 gives five levels per limb, so
    // each limb has at least 31 segments.
    int forks = 2 + (rnd.Int(3) == 0 ? 1 : 0);
    for (int i = 0; i < forks; ++i)
        Branch(cr, rnd, x1, y1, a + rnd.Range(-0.75, 0.75), len * rnd.Range(0.5, 0.72), width * 0.64,
               depth - 1, colour, snow);
}

void BareCrown(cairo_t* cr, TRandom& rnd, double radius, TRgb colour, double snow, int limbs) {
    SoftShadow(cr, radius * 0.8, 0.35);
    double turn = rnd.Range(0, 2 * M_PI);
    for (int i = 0; i < limbs; ++i) {
        double a = turn + 2 * M_PI * (i + rnd.Range(-0.2, 0.2)) / limbs;
        Branch(cr, rnd, C, C, a, radius * rnd.Range(0.34, 0.46), 3.0, 4, colour, snow);
    }
    // The trunk disc is drawn last, over the limbs' roots.
    ShadedDisc(cr, C, C, 4, Shade(colour, 0.3), colour);
}

// Small scattered leaves over a crown (a thinning autumn tree) or a pile.
void LeafScatter(cairo_t* cr, TRandom& rnd, double radius, const std::vector<TRgb>& colours, int count,
                 double size) {
    for (int i = 0; i < count; ++i) {
        // Points are spread evenly over the disc's area, as in LeafyCanopy. colours must not be
        // empty, since one is picked by index.
        double a = rnd.Range(0, 2 * M_PI), d = radius * std::sqrt(rnd.Unit());
        double x = C + std::cos(a) * d, y = C + std::sin(a) * d, len = size * rnd.Range(0.7, 1.2);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // This is the same leaf shape as the ground's leaves. The rotated path survives
        // cairo_restore because Cairo stores it in device space.
        cairo_rotate(cr, rnd.Range(0, 2 * M_PI));
        cairo_move_to(cr, -len, 0);
        cairo_curve_to(cr, -len * 0.3, -len * 0.6, len * 0.4, -len * 0.5, len, 0);
        cairo_curve_to(cr, len * 0.4, len * 0.5, -len * 0.3, len * 0.6, -len, 0);
        cairo_restore(cr);
        TRgb c = colours[size_t(rnd.Int(int(colours.size())))];
        // Leaves near the centre are up to 0.2 brighter.
        SetColor(cr, Shade(c, (1 - d / radius) * 0.2 + rnd.Range(-0.15, 0.05)));
        cairo_fill(cr);
    }
}

// Flower heads over a bush or a clump.
void Blossoms(cairo_t* cr, TRandom& rnd, double radius, TRgb petal, TRgb heart, int count, double size) {
    for (int i = 0; i < count; ++i) {
        double a = rnd.Range(0, 2 * M_PI), d = radius * std::sqrt(rnd.Unit());
        double x = C + std::cos(a) * d, y = C + std::sin(a) * d, r = size * rnd.Range(0.8, 1.2);
        Star(cr, x, y, 5, r, r * 0.55, rnd.Range(0, 1));
        SetColor(cr, Shade(petal, rnd.Range(-0.12, 0.1)));
        cairo_fill(cr);
        Ellipse(cr, x, y, r * 0.35, r * 0.35);
        SetColor(cr, heart);
        cairo_fill(cr);
    }
}

// A cluster of rounded boulders.
void Rocks(cairo_t* cr, TRandom& rnd, double radius, TRgb stone, TRgb cover, double coverAmount) {
    SoftShadow(cr, radius, 0.45);
    // The first boulder is the biggest, 0.55 of the radius, and sits at the centre. The other two
    // or three sit 0.35–0.55 of the radius out.
    int count = 3 + rnd.Int(2);
    for (int i = 0; i < count; ++i) {
        double a = rnd.Range(0, 2 * M_PI), d = i == 0 ? 0 : radius * rnd.Range(0.35, 0.55);
        double x = C + std::cos(a) * d, y = C + std::sin(a) * d;
        double r = (i == 0 ? radius * 0.55 : radius * rnd.Range(0.25, 0.4));
        int corners = 7 + rnd.Int(3);
        // cairo_new_path clears any leftover path. With no current point, the first cairo_line_to
        // acts as a move and starts the outline.
        cairo_new_path(cr);
        for (int k = 0; k < corners; ++k) {
            double ka = 2 * M_PI * k / corners, kr = r * rnd.Range(0.8, 1.05);
            cairo_line_to(cr, x + std::cos(ka) * kr, y + std::sin(ka) * kr);
        }
        cairo_close_path(cr);
        // The fill consumes the path, so a copy is kept for the clip and the final outline stroke,
        // and freed at the end.
        cairo_path_t* outline = cairo_copy_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
        TRgb light = Shade(stone, 0.38), dark = Shade(stone, -0.4);
        cairo_pattern_add_color_stop_rgb(g, 0, light.R, light.G, light.B);
        cairo_pattern_add_color_stop_rgb(g, 1, dark.R, dark.G, dark.B);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // Cracks and a cover of moss, leaves or snow on the top.
        cairo_move_to(cr, x - r * 0.5, y + rnd.Range(-r, r) * 0.3);
        cairo_line_to(cr, x + rnd.Range(-3, 3), y + rnd.Range(-3, 3));
        cairo_line_to(cr, x + r * 0.4, y + rnd.Range(-r, r) * 0.4);
        SetColor(cr, Shade(stone, -0.5), 0.6);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        if (coverAmount > 0) {
            cairo_save(cr);
            cairo_append_path(cr, outline);
            // Clipping to the stone keeps the moss, leaves or snow from spilling onto the ground.
            cairo_clip(cr);
            // A patch of small blobs, thick in the middle and ragged at its rim.
            double px = x + rnd.Range(-2, 2), py = y + rnd.Range(-2, 2), pr = r * coverAmount;
            // The blob count grows with the patch's area. For example, the central boulder of
            // radius 26 × 0.55 = 14.3 with cover 0.62 has pr ≈ 8.87 and gets int(94.3) + 6 = 100
            // blobs. Blobs are drawn at 1.3 times their base size at the centre and 0.7 times at
            // the rim.
            for (int k = 0; k < int(pr * pr * 1.2) + 6; ++k) {
                double ba = rnd.Range(0, 2 * M_PI), bd = pr * std::sqrt(rnd.Unit());
                double br = rnd.Range(0.8, 1.8) * (1.3 - bd / pr * 0.6);
                Ellipse(cr, px + std::cos(ba) * bd, py + std::sin(ba) * bd, br, br);
                SetColor(cr, Shade(cover, rnd.Range(-0.12, 0.1)), 0.9);
                cairo_fill(cr);
            }
            cairo_restore(cr);
        }
        // The outline goes on last, over the cover.
        cairo_append_path(cr, outline);
        SetColor(cr, Shade(stone, -0.55), 0.7);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_path_destroy(outline);
    }
}

// A round bale of straw: a spiral of straw under a lit crown.
void HayBale(cairo_t* cr, TRandom& rnd, double radius) {
    SoftShadow(cr, radius, 0.55);
    ShadedDisc(cr, C, C, radius, Rgb(232, 200, 112), Rgb(150, 112, 44));
    cairo_new_path(cr);
    // Seven turns whose radius grows linearly from 0 to 0.95 of the bale's. After cairo_new_path,
    // the first line_to starts the spiral.
    for (double t = 0; t < 7 * 2 * M_PI; t += 0.1) {
        double r = radius * 0.95 * t / (7 * 2 * M_PI);
        cairo_line_to(cr, C + std::cos(t) * r, C + std::sin(t) * r);
    }
    SetColor(cr, Rgb(120, 88, 36), 0.45);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    for (int i = 0; i < 120; ++i) {
        double a = rnd.Range(0, 2 * M_PI), d = radius * std::sqrt(rnd.Unit()) * 0.95;
        // Straw strokes are 3 pixels long and run along the circle, at angle a + π/2.
        double x = C + std::cos(a) * d, y = C + std::sin(a) * d, ta = a + M_PI / 2;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + std::cos(ta) * 3, y + std::sin(ta) * 3);
        SetColor(cr, rnd.Int(2) ? Rgb(250, 226, 150) : Rgb(160, 120, 50), 0.6);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    }
}

// A mound of snow, blue in its shade and bright on top.
void SnowMound(cairo_t* cr, TRandom& rnd, double radius) {
    SoftShadow(cr, radius, 0.22);
    for (int i = 0; i < 5; ++i) {
        // The first disc, three-quarters of the radius, sits at the centre, where its drawn angle
        // has no effect. The four smaller discs cluster 0.3–0.5 of the radius out.
        double a = rnd.Range(0, 2 * M_PI), d = i == 0 ? 0 : radius * rnd.Range(0.3, 0.5);
        ShadedDisc(cr, C + std::cos(a) * d, C + std::sin(a) * d,
                   radius * (i == 0 ? 0.75 : rnd.Range(0.35, 0.5)), Rgb(252, 253, 255), Rgb(176, 196, 226));
    }
    for (int i = 0; i < 40; ++i) {
        double a = rnd.Range(0, 2 * M_PI), d = radius * 0.8 * std::sqrt(rnd.Unit());
        Ellipse(cr, C + std::cos(a) * d, C + std::sin(a) * d, 0.6, 0.6);
        SetColor(cr, pal::White);
        cairo_fill(cr);
    }
}

// Leaves growing from the middle of a low plant (ferns, rosettes).
void Fronds(cairo_t* cr, TRandom& rnd, double radius, int count, TRgb dark, TRgb light, bool feathered) {
    SoftShadow(cr, radius, 0.4);
    double turn = rnd.Range(0, 2 * M_PI);
    for (int i = 0; i < count; ++i) {
        double a = turn + 2 * M_PI * (i + rnd.Range(-0.2, 0.2)) / count;
        // Fern leaves are narrower: 0.2 of the radius instead of 0.26.
        double len = radius * rnd.Range(0.8, 1.0), w = feathered ? radius * 0.2 : radius * 0.26;
        cairo_save(cr);
        cairo_translate(cr, C, C);
        cairo_rotate(cr, a);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, len * 0.3, -w, len * 0.7, -w * 0.8, len, 0);
        cairo_curve_to(cr, len * 0.7, w * 0.8, len * 0.3, w, 0, 0);
        // The gradient runs light at the root to dark at the tip.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, len, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, light.R, light.G, light.B);
        cairo_pattern_add_color_stop_rgb(g, 1, dark.R, dark.G, dark.B);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, len * 0.95, 0);
        SetColor(cr, Shade(light, 0.2), 0.7);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        if (feathered)
            for (double f = 0.2; f < 0.9; f += 0.1) {
                for (int side : {-1, 1}) {
                    cairo_move_to(cr, len * f, 0);
                    cairo_line_to(cr, len * (f + 0.08), side * w * 0.9 * (1 - f * 0.6));
                }
                SetColor(cr, Shade(dark, -0.3), 0.6);
                cairo_set_line_width(cr, 0.7);
                cairo_stroke(cr);
            }
        cairo_restore(cr);
    }
}

// ---- The pictures ----

void Summer(cairo_t* cr, int set, int frame, TRandom& rnd) {
    // Set 0 holds the small plants and set 1 the trees. Frame 5, and any higher frame, falls to
    // the default case.
    if (set == 0) {
        switch (frame) {
        case 0: // round box bush
            LeafyCanopy(cr, rnd, 24, {Rgb(28, 74, 26), Rgb(60, 124, 44), Rgb(132, 186, 80)}, 9);
            break;
        case 1: // flowering bush
            LeafyCanopy(cr, rnd, 26, {Rgb(30, 78, 34), Rgb(66, 128, 52), Rgb(126, 178, 84)}, 9);
            Blossoms(cr, rnd, 22, Rgb(244, 140, 178), Rgb(255, 230, 120), 26, 2.6);
            break;
        case 2: // a clump of daisies
            Fronds(cr, rnd, 20, 11, Rgb(40, 96, 36), Rgb(96, 160, 64), false);
            Blossoms(cr, rnd, 15, Rgb(250, 250, 246), Rgb(250, 200, 40), 14, 3.4);
            break;
        case 3: // mossy boulders
            Rocks(cr, rnd, 26, Rgb(140, 138, 130), Rgb(92, 132, 56), 0.45);
            break;
        case 4: // fern
            Fronds(cr, rnd, 27, 9, Rgb(34, 92, 30), Rgb(110, 170, 62), true);
            break;
        default: // lavender
            LeafyCanopy(cr, rnd, 22, {Rgb(50, 84, 60), Rgb(92, 128, 92), Rgb(140, 170, 130)}, 8);
            Blossoms(cr, rnd, 20, Rgb(164, 110, 214), Rgb(120, 70, 170), 40, 2.0);
            break;
        }
    } else {
        switch (frame) {
        case 0: // oak
            LeafyCanopy(cr, rnd, 34, {Rgb(26, 70, 24), Rgb(58, 116, 38), Rgb(120, 170, 60)}, 11);
            break;
        case 1: // lime, lighter leaves
            LeafyCanopy(cr, rnd, 34, {Rgb(46, 98, 30), Rgb(96, 150, 50), Rgb(170, 206, 90)}, 10);
            break;
        case 2: // pine
            Conifer(cr, rnd, 35, {Rgb(18, 56, 34), Rgb(34, 90, 50), Rgb(80, 140, 80)}, 4, 0);
            break;
        case 3: // blossoming cherry
            LeafyCanopy(cr, rnd, 33, {Rgb(40, 88, 40), Rgb(82, 136, 60), Rgb(140, 186, 96)}, 10);
            Blossoms(cr, rnd, 30, Rgb(250, 214, 226), Rgb(240, 150, 170), 70, 2.4);
            break;
        case 4: // dark round chestnut
            LeafyCanopy(cr, rnd, 33, {Rgb(20, 58, 26), Rgb(44, 98, 40), Rgb(96, 150, 62)}, 12);
            break;
        default: // birch
            LeafyCanopy(cr, rnd, 30, {Rgb(70, 112, 40), Rgb(122, 168, 64), Rgb(196, 222, 110)}, 9);
            break;
        }
    }
}

void Autumn(cairo_t* cr, int set, int frame, TRandom& rnd) {
    // The autumn ground's leaf colours: the theme's three accents plus a brown.
    const std::vector<TRgb> fall = {Rgb(226, 118, 32), Rgb(190, 52, 30), Rgb(236, 184, 52), Rgb(150, 84, 40)};
    if (set == 0) {
        switch (frame) {
        case 0: // orange bush
            LeafyCanopy(cr, rnd, 24, {Rgb(120, 52, 18), Rgb(204, 106, 30), Rgb(246, 170, 70)}, 9);
            break;
        case 1: // red bush
            LeafyCanopy(cr, rnd, 25, {Rgb(96, 22, 18), Rgb(170, 44, 32), Rgb(226, 100, 62)}, 9);
            break;
        case 2: // round straw bale
            HayBale(cr, rnd, 22);
            break;
        case 3: // boulders under fallen leaves
            Rocks(cr, rnd, 26, Rgb(136, 128, 116), Rgb(200, 110, 40), 0.35);
            LeafScatter(cr, rnd, 24, fall, 18, 2.6);
            break;
        case 4: // dry bracken
            Fronds(cr, rnd, 26, 9, Rgb(110, 70, 30), Rgb(196, 140, 66), true);
            break;
        default: // a pile of leaves
            // LeafScatter draws no shadow, so the pile gets its own.
            SoftShadow(cr, 24, 0.4);
            LeafScatter(cr, rnd, 24, fall, 260, 3.4);
            break;
        }
    } else {
        switch (frame) {
        case 0: // orange maple
            LeafyCanopy(cr, rnd, 33, {Rgb(128, 52, 16), Rgb(214, 112, 28), Rgb(252, 184, 70)}, 11);
            break;
        case 1: // red maple
            LeafyCanopy(cr, rnd, 34, {Rgb(100, 20, 16), Rgb(180, 44, 30), Rgb(236, 110, 60)}, 10);
            break;
        case 2: // yellow birch
            LeafyCanopy(cr, rnd, 31, {Rgb(140, 104, 24), Rgb(214, 174, 44), Rgb(250, 226, 120)}, 9);
            break;
        case 3: // spruce, still green
            Conifer(cr, rnd, 34, {Rgb(16, 50, 32), Rgb(30, 80, 46), Rgb(70, 122, 70)}, 4, 0);
            break;
        case 4: // brown oak
            LeafyCanopy(cr, rnd, 34, {Rgb(76, 48, 20), Rgb(140, 96, 40), Rgb(200, 150, 74)}, 11);
            break;
        default: // a tree losing its leaves
            BareCrown(cr, rnd, 36, Rgb(70, 52, 40), 0, 8);
            LeafScatter(cr, rnd, 28, fall, 90, 2.8);
            break;
        }
    }
}

void Winter(cairo_t* cr, int set, int frame, TRandom& rnd) {
    if (set == 0) {
        switch (frame) {
        case 0: // bush under snow
            LeafyCanopy(cr, rnd, 24, {Rgb(30, 54, 40), Rgb(56, 84, 64), Rgb(90, 116, 96)}, 9);
            // Sixteen snow lumps within 17 pixels of the centre, laid over the dark bush.
            for (int i = 0; i < 16; ++i) {
                double a = rnd.Range(0, 2 * M_PI), d = 17 * std::sqrt(rnd.Unit());
                ShadedDisc(cr, C + std::cos(a) * d, C + std::sin(a) * d, rnd.Range(2.5, 5.5),
                           Rgb(252, 253, 255), Rgb(184, 202, 230));
            }
            break;
        case 1: // boulders with caps of snow
            Rocks(cr, rnd, 26, Rgb(120, 124, 132), Rgb(246, 249, 255), 0.62);
            break;
        case 2: // young fir
            Conifer(cr, rnd, 24, {Rgb(14, 42, 30), Rgb(26, 70, 46), Rgb(60, 110, 76)}, 3, 0.9);
            break;
        case 3: // bare twigs
            BareCrown(cr, rnd, 26, Rgb(84, 66, 54), 0.9, 7);
            break;
        case 4: // a drift
            SnowMound(cr, rnd, 26);
            break;
        default: // frosted juniper
            LeafyCanopy(cr, rnd, 22, {Rgb(24, 58, 52), Rgb(48, 92, 84), Rgb(120, 156, 150)}, 8);
            Blossoms(cr, rnd, 20, Rgb(236, 244, 255), Rgb(210, 226, 246), 30, 1.6);
            break;
        }
    } else {
        switch (frame) {
        case 0: // big fir with snow on its branches
            Conifer(cr, rnd, 35, {Rgb(10, 38, 28), Rgb(22, 64, 42), Rgb(52, 100, 68)}, 4, 1.0);
            break;
        case 1: // pine, lightly dusted
            Conifer(cr, rnd, 34, {Rgb(14, 44, 36), Rgb(28, 74, 56), Rgb(64, 112, 90)}, 4, 0.6);
            break;
        case 2: // bare oak with snow on its limbs
            BareCrown(cr, rnd, 36, Rgb(66, 52, 44), 0.95, 9);
            break;
        case 3: // dark spruce, heavy snow
            Conifer(cr, rnd, 33, {Rgb(8, 32, 26), Rgb(18, 54, 38), Rgb(44, 88, 60)}, 5, 1.5);
            break;
        case 4: // snowy round fir
            Conifer(cr, rnd, 30, {Rgb(12, 40, 30), Rgb(24, 66, 44), Rgb(56, 104, 72)}, 3, 1.8);
            break;
        default: // birch in winter
            BareCrown(cr, rnd, 32, Rgb(150, 140, 130), 0.8, 7);
            break;
        }
    }
}

void DrawPlantTile(cairo_t* cr, int theme, int set, int frame) {
    // Each picture's seed is unique to its theme, set and frame, since frames 0..5 stay below 10.
    // So every picture rebuilds identically and differs from the others; the autumn tree in frame
    // 3, for example, uses 7113.
    TRandom rnd(uint32_t(7000 + theme * 100 + set * 10 + frame));
    // Nothing may reach past the turning circle: the odd twig tip is trimmed.
    cairo_arc(cr, C, C, C - 0.5, 0, 2 * M_PI);
    // Clips to a circle of radius 39.5. The clip stays on cr after this function returns;
    // DrawPlant undoes it with save/restore.
    cairo_clip(cr);
    if (theme == 0)
        Summer(cr, set, frame, rnd);
    else if (theme == 1)
        Autumn(cr, set, frame, rnd);
    else
        Winter(cr, set, frame, rnd);
}

} // namespace

namespace art::road {

void DrawPlant(cairo_t* cr, int theme, int set, int frame, double size) {
    cairo_save(cr);
    // Scales the 80-pixel tile to size: a size of 40 draws at half scale.
    cairo_scale(cr, size / Tile, size / Tile);
    DrawPlantTile(cr, theme, set, frame);
    cairo_restore(cr);
}

} // namespace art::road

// Registers six pictures, trees1_1 to trees3_2, each with six 80 × 80 frames. The first number is
// the theme and the second the set.
ARTGEN_FAMILY(road_plants) {
    for (int theme = 0; theme < ThemeCount; ++theme)
        for (int set = 0; set < 2; ++set) {
            std::string name = "trees" + std::to_string(theme + 1) + "_" + std::to_string(set + 1);
            AddImage(TArchiveId::Race, name, Tile, Tile, 6,
                     [theme, set](cairo_t* cr, int frame) { DrawPlantTile(cr, theme, set, frame); });
        }
}
