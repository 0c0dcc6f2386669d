// The scenery ground beside the road ("back1" summer grass, "back2" autumn grass with fallen
// leaves, "back3" snow). The game lays a row of these tiles 800 apart for every 300-pixel road
// segment and draws each 1.1 times taller than its picture, so the texture repeats every 800
// pixels across and every 300 / 1.1 pixels down: tiles of adjacent rows overlap by a few
// pixels and any overlap shows the same ground. Relief is lit from the top-left.
#include "artgen.h"
#include "road_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace art;
using namespace art::road;

namespace {

// The tile is a few pixels taller than PeriodY (300 / 1.1 ≈ 272.7), so a feature near its top edge
// also appears near its bottom edge.
constexpr int TileWidth = 800;
constexpr int TileHeight = 280;
// Rows of tiles lie 300 apart and are stretched by 1.1: the texture's period down the picture.
constexpr double PeriodY = 300 / 1.1;

// Calls draw(x, y) for every copy of a feature at (x, y) with reach r that touches the tile.
void Wrapped(double x, double y, double r, const std::function<void(double, double)>& draw) {
    // Tries copies one tile to either side across, and from one period above to two below. It
    // keeps only the copies whose reach overlaps the tile. For example, a blade at y = 5 with
    // reach 3 is drawn at 5 and again at about 277.7, so the tile's bottom rows match its top.
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 2; ++j) {
            double cx = x + i * TileWidth, cy = y + j * PeriodY;
            if (cx + r < 0 || cx - r > TileWidth || cy + r < 0 || cy - r > TileHeight) continue;
            draw(cx, cy);
        }
}

// Every texture noise repeats across TileWidth and down PeriodY, the same periods as the tile
// rows, so colours line up at every seam.
TNoise Noise(int cellsX, int cellsY, int octaves, uint32_t seed, double gain = 0.5) {
    return TNoise(TileWidth, PeriodY, cellsX, cellsY, octaves, seed, gain);
}

// The ground's colour and relief, pixel by pixel.
void PaintGround(TLayer& layer, int theme) {
    const TTheme& t = Themes[theme];
    const int w = layer.Width(), h = layer.Height();
    // Ground noises use seeds 3000 + 100·theme, kept apart from the 4000-based seeds of the drawn
    // features.
    const uint32_t seed = 3000 + uint32_t(theme) * 100;
    // Height field with a one-pixel border, for the slope.
    std::vector<double> height(size_t((w + 2) * (h + 2)));
    // Snow gets deeper relief than grass. Both the lighting and the snow shading depend on this
    // value; hv divides it back out.
    const double relief = theme == 2 ? 9.0 : 3.5;
    const TNoise bumps = Noise(16, 6, 4, seed, 0.6), drifts = Noise(4, 2, 2, seed + 9);
    const TNoise toneNoise = Noise(16, 6, 3, seed + 1, 0.6), fineNoise = Noise(200, 68, 2, seed + 2);
    const TNoise bareNoise = Noise(24, 8, 3, seed + 3), hueNoise = Noise(8, 3, 3, seed + 4);
    const TNoise dirtNoise = Noise(20, 7, 3, seed + 5);
    // The field is computed for x from −1 to w and y from −1 to h, so the slope's central
    // differences at the picture's edges read real neighbours instead of clamping.
    for (int y = -1; y <= h; ++y)
        for (int x = -1; x <= w; ++x) {
            double px = x + 0.5, py = y + 0.5;
            double v = bumps(px, py);
            if (theme == 2) v += 0.6 * drifts(px, py); // broad drifts
            height[size_t((y + 1) * (w + 2) + x + 1)] = v * relief;
        }
    // Offsets both coordinates by one, so H(−1, y) and H(w, y) index the border.
    auto H = [&](int x, int y) { return height[size_t((y + 1) * (w + 2) + x + 1)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double px = x + 0.5, py = y + 0.5;
            // Light from the top-left: slopes facing it brighten.
            double dx = (H(x + 1, y) - H(x - 1, y)) / 2, dy = (H(x, y + 1) - H(x, y - 1)) / 2;
            // light is positive where the height drops towards the lower right, capped at ±0.35.
            // For example, dx = dy = −0.5 gives (0.5 + 0.5) · 0.35 = 0.35.
            double light = std::clamp((-dx - dy) * 0.35, -0.35, 0.35);
            double tone = toneNoise(px, py);
            double fine = fineNoise(px, py);
            TRgb c;
            if (theme == 2) {
                // Snow: blue in the hollows and shade, white on the crests.
                double hv = H(x, y) / relief;
                // hv is the bump noise again, about −1..1 and up to ±1.6 with drifts. Crests push
                // the colour towards Ground and hollows towards GroundDark, then light adds
                // GroundLight on the slopes facing it.
                c = Mix(t.GroundDark, t.Ground, Clamp01(0.55 + hv * 0.8 + light * 1.2));
                c = Mix(c, t.GroundLight, Clamp01(light * 2.2 + hv * 0.3));
                c = Shade(c, fine * 0.025);
                // Bare ground shows only where bareNoise passes 0.5. It ramps to its full share at
                // 0.64 and never covers more than 45 % of the colour.
                double bare = bareNoise(px, py);
                c = Mix(c, Shade(Mix(t.Dirt, t.Accent2, 0.5), fine * 0.3),
                        SmoothStep((bare - 0.5) / 0.14) * 0.45);
            } else {
                double hue = hueNoise(px, py) * 0.7;
                c = Mix(t.GroundDark, t.Ground, Clamp01(0.65 + tone * 0.9));
                c = Mix(c, t.GroundLight, Clamp01(hue * 0.9 + tone * 0.3));
                double dirt = dirtNoise(px, py);
                // Autumn's lower threshold lets dirt show over a larger area than summer's. Both
                // themes share the 0.14 ramp width and the 55 % cap.
                double dirtEdge = theme == 1 ? 0.4 : 0.46;
                c = Mix(c, t.Dirt, SmoothStep((dirt - dirtEdge) / 0.14) * 0.55);
                // Grass applies the lighting as a final shade after the colour mixes; snow applies
                // it inside the mixes instead.
                c = Shade(c, fine * 0.06 + light);
            }
            layer.Set(x, y, c);
        }
}

// Positions fall within one period in each direction, and Wrapped supplies the copies.
struct TFeatureRandom {
    TRandom Rnd;
    explicit TFeatureRandom(uint32_t seed) : Rnd(seed) {}
    double X() { return Rnd.Range(0, TileWidth); }
    double Y() { return Rnd.Range(0, PeriodY); }
};

// Short blades of grass: strokes of light and dark greens (or straw in autumn).
void GrassBlades(cairo_t* cr, int theme, int count, uint32_t seed) {
    const TTheme& t = Themes[theme];
    TFeatureRandom f(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        // All random choices for a blade are made before Wrapped. As a result, every copy of the
        // blade is identical, and the random stream doesn't depend on how many copies touch the
        // tile.
        double x = f.X(), y = f.Y();
        // Angles from −2.4 to −0.7 radians have negative sines, so every blade points up the
        // picture, leaning either way.
        double a = f.Rnd.Range(-2.4, -0.7), len = f.Rnd.Range(3, 7);
        // A blade is light whenever Int(3) is nonzero, and dark otherwise.
        bool light = f.Rnd.Int(3) > 0;
        TRgb c =
            light ? Shade(t.GroundLight, f.Rnd.Range(-0.1, 0.15)) : Shade(t.GroundDark, f.Rnd.Range(-0.3, 0));
        double alpha = f.Rnd.Range(0.25, 0.6);
        Wrapped(x, y, len, [&](double cx, double cy) {
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + std::cos(a) * len, cy + std::sin(a) * len);
            SetColor(cr, c, alpha);
            cairo_set_line_width(cr, 1.0);
            cairo_stroke(cr);
        });
    }
}

// A tuft: blades fanning out of one root, with a soft shadow to the lower right.
void Tufts(cairo_t* cr, int theme, int count, uint32_t seed) {
    const TTheme& t = Themes[theme];
    TFeatureRandom f(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        double x = f.X(), y = f.Y(), size = f.Rnd.Range(5, 10);
        int blades = 7 + f.Rnd.Int(7);
        // s seeds a fresh TRandom inside each copy, so every copy replays the same blades.
        uint32_t s = f.Rnd.Next();
        TRgb base = theme == 1   ? Mix(t.GroundLight, t.Accent3, 0.3)
                    : theme == 2 ? Rgb(96, 104, 82)
                                 : t.GroundLight;
        // A reach of size + 4 also covers the shadow's 2.5-pixel offset.
        Wrapped(x, y, size + 4, [&](double cx, double cy) {
            Ellipse(cr, cx + 2.5, cy + 2.5, size * 0.8, size * 0.55);
            SetColor(cr, pal::Black, theme == 2 ? 0.08 : 0.16);
            cairo_fill(cr);
            TRandom r(s);
            for (int b = 0; b < blades; ++b) {
                double a = r.Range(-M_PI, 0) - 0.2, len = size * r.Range(0.6, 1.1);
                cairo_move_to(cr, cx, cy);
                cairo_curve_to(cr, cx + std::cos(a) * len * 0.5, cy + std::sin(a) * len * 0.5,
                               cx + std::cos(a + 0.3) * len, cy + std::sin(a + 0.3) * len * 0.9,
                               cx + std::cos(a + 0.35) * len, cy + std::sin(a + 0.35) * len);
                SetColor(cr, Shade(base, r.Range(-0.35, 0.2)), 0.9);
                cairo_set_line_width(cr, r.Range(0.8, 1.4));
                cairo_stroke(cr);
            }
        });
    }
}

// Flowers: small five-petal heads in clusters (summer).
void Flowers(cairo_t* cr, int count, uint32_t seed) {
    const TTheme& t = Themes[0];
    const TRgb colours[] = {t.Accent1, t.Accent2, t.Accent3, Rgb(240, 120, 150)};
    TFeatureRandom f(seed);
    for (int i = 0; i < count; ++i) {
        double x = f.X(), y = f.Y();
        TRgb c = colours[f.Rnd.Int(4)];
        int heads = 3 + f.Rnd.Int(6);
        uint32_t s = f.Rnd.Next();
        // A reach of 14 covers heads up to 9 pixels from the cluster's centre, plus their petals.
        Wrapped(x, y, 14, [&](double cx, double cy) {
            TRandom r(s);
            for (int k = 0; k < heads; ++k) {
                double hx = cx + r.Range(-9, 9), hy = cy + r.Range(-7, 7), rad = r.Range(1.4, 2.4);
                Ellipse(cr, hx + 1, hy + 1.2, rad, rad);
                SetColor(cr, pal::Black, 0.2);
                cairo_fill(cr);
                Star(cr, hx, hy, 5, rad * 1.3, rad * 0.7, r.Range(0, 1));
                SetColor(cr, c);
                cairo_fill(cr);
                Ellipse(cr, hx, hy, rad * 0.4, rad * 0.4);
                SetColor(cr, Rgb(250, 200, 60));
                cairo_fill(cr);
            }
        });
    }
}

// Pebbles: rounded grey stones lit from the top-left with a shadow to the lower right.
void Pebbles(cairo_t* cr, int theme, int count, uint32_t seed) {
    TFeatureRandom f(seed);
    for (int i = 0; i < count; ++i) {
        double x = f.X(), y = f.Y(), rx = f.Rnd.Range(1.5, 4), ry = rx * f.Rnd.Range(0.6, 1);
        double grey = f.Rnd.Range(0.45, 0.7);
        Wrapped(x, y, rx + 3, [&](double cx, double cy) {
            Ellipse(cr, cx + 1.2, cy + 1.4, rx, ry);
            SetColor(cr, pal::Black, 0.3);
            cairo_fill(cr);
            Ellipse(cr, cx, cy, rx, ry);
            // The radial gradient's focus is shifted towards the top-left. The grey stays within
            // 0.3..0.95 at both stops.
            cairo_pattern_t* g =
                cairo_pattern_create_radial(cx - rx * 0.4, cy - ry * 0.4, 0, cx, cy, rx * 1.2);
            cairo_pattern_add_color_stop_rgb(g, 0, grey + 0.25, grey + 0.25, grey + 0.22);
            cairo_pattern_add_color_stop_rgb(g, 1, grey - 0.15, grey - 0.15, grey - 0.12);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            // cr keeps its own reference to the source, so the pattern can be released once it has
            // been used.
            cairo_pattern_destroy(g);
            if (theme == 2) { // a cap of snow
                Ellipse(cr, cx - rx * 0.15, cy - ry * 0.25, rx * 0.75, ry * 0.55);
                SetColor(cr, Rgb(246, 249, 255), 0.95);
                cairo_fill(cr);
            }
        });
    }
}

// Fallen leaves (autumn): small pointed ovals in oranges, reds and browns.
void Leaves(cairo_t* cr, int count, uint32_t seed) {
    const TTheme& t = Themes[1];
    const TRgb colours[] = {t.Accent1, t.Accent2, t.Accent3, Rgb(150, 84, 40), Rgb(200, 150, 60)};
    TFeatureRandom f(seed);
    for (int i = 0; i < count; ++i) {
        double x = f.X(), y = f.Y(), a = f.Rnd.Range(0, 2 * M_PI), len = f.Rnd.Range(2.5, 5);
        TRgb c = Shade(colours[f.Rnd.Int(5)], f.Rnd.Range(-0.2, 0.1));
        // Builds the leaf path under a temporary rotation. Cairo records path points in device
        // space, so the path keeps its rotation after cairo_restore, and the fills below draw it.
        auto leaf = [&](double cx, double cy) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, a);
            cairo_move_to(cr, -len, 0);
            cairo_curve_to(cr, -len * 0.3, -len * 0.6, len * 0.4, -len * 0.5, len, 0);
            cairo_curve_to(cr, len * 0.4, len * 0.5, -len * 0.3, len * 0.6, -len, 0);
            cairo_restore(cr);
        };
        Wrapped(x, y, len + 2, [&](double cx, double cy) {
            // The shadow copy is offset to the lower right and filled first.
            leaf(cx + 0.8, cy + 1);
            SetColor(cr, pal::Black, 0.22);
            cairo_fill(cr);
            leaf(cx, cy);
            SetColor(cr, c, 0.95);
            cairo_fill(cr);
        });
    }
}

// Snow: glints on the crust, and dry stalks poking through.
void SnowDetail(cairo_t* cr, uint32_t seed) {
    TFeatureRandom f(seed);
    // Glints, stalks and the track all draw from one stream in this order, so changing a count
    // moves every later feature.
    for (int i = 0; i < 900; ++i) {
        double x = f.X(), y = f.Y(), r = f.Rnd.Range(0.4, 0.9);
        double alpha = f.Rnd.Range(0.5, 1);
        Wrapped(x, y, 2, [&](double cx, double cy) {
            Ellipse(cr, cx, cy, r, r);
            SetColor(cr, pal::White, alpha);
            cairo_fill(cr);
        });
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 70; ++i) {
        double x = f.X(), y = f.Y();
        int stalks = 2 + f.Rnd.Int(4);
        uint32_t s = f.Rnd.Next();
        Wrapped(x, y, 10, [&](double cx, double cy) {
            TRandom r(s);
            for (int k = 0; k < stalks; ++k) {
                double a = r.Range(-2.6, -0.5), len = r.Range(3, 8);
                double bx = cx + r.Range(-3, 3), by = cy + r.Range(-2, 2);
                cairo_move_to(cr, bx + 1, by + 1);
                cairo_line_to(cr, bx + 1 + std::cos(a) * len, by + 1 + std::sin(a) * len);
                SetColor(cr, Rgb(120, 140, 170), 0.35);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
                cairo_move_to(cr, bx, by);
                cairo_line_to(cr, bx + std::cos(a) * len, by + std::sin(a) * len);
                SetColor(cr, Rgb(110, 92, 64), 0.85);
                cairo_set_line_width(cr, 0.9);
                cairo_stroke(cr);
            }
        });
    }
    // A hare's track wandering across.
    double x = f.X(), y = f.Y();
    // The track advances 26 pixels per step, 676 in all, and wanders up to ±9 down each step, so y
    // stays within 234 of its start. Wrapped's copies bring back any part that leaves the tile
    // across either edge.
    for (int k = 0; k < 26; ++k) {
        x += 26;
        y += f.Rnd.Range(-9, 9);
        Wrapped(x, y, 8, [&](double cx, double cy) {
            for (double dy : {-3.0, 3.0}) {
                Ellipse(cr, cx, cy + dy, 2.6, 1.5);
                SetColor(cr, Rgb(150, 172, 205), 0.55);
                cairo_fill(cr);
            }
            Ellipse(cr, cx - 7, cy, 1.5, 1.2);
            SetColor(cr, Rgb(150, 172, 205), 0.5);
            cairo_fill(cr);
        });
    }
}

// Pixels are painted first, then vector features are drawn through a context on the same layer.
// The context is destroyed before the layer is painted onto cr.
void DrawGround(cairo_t* cr, int theme) {
    TLayer ground(TileWidth, TileHeight);
    PaintGround(ground, theme);
    cairo_t* g = ground.Context();
    const uint32_t seed = 4000 + uint32_t(theme) * 100;
    if (theme == 0) {
        GrassBlades(g, 0, 5000, seed);
        Tufts(g, 0, 110, seed + 1);
        Pebbles(g, 0, 40, seed + 2);
        Flowers(g, 55, seed + 3);
    } else if (theme == 1) {
        GrassBlades(g, 1, 4200, seed);
        Tufts(g, 1, 90, seed + 1);
        Pebbles(g, 1, 60, seed + 2);
        Leaves(g, 1300, seed + 3);
    } else {
        // Winter draws no blades, tufts or flowers. Pebbles keeps seed + 2 in every theme.
        Pebbles(g, 2, 30, seed + 2);
        SnowDetail(g, seed + 3);
    }
    cairo_destroy(g);
    ground.PaintOn(cr);
}

} // namespace

namespace art::road {

// Renders one tile into its own layer, then repeats it from the top-left, clipped to width ×
// height.
void DrawGroundPatch(cairo_t* cr, int theme, int width, int height) {
    TLayer tile(TileWidth, TileHeight);
    cairo_t* t = tile.Context();
    DrawGround(t, theme);
    cairo_destroy(t);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    // The texture repeats every 800 across and every PeriodY down.
    for (double y = 0; y < height; y += PeriodY)
        for (double x = 0; x < width; x += TileWidth) {
            // Rows step by PeriodY but land on whole pixels: a height of 600 puts copies at 0, 272
            // and 545. Each 280-tall copy overlaps the next by 7 or 8 pixels, where the periodic
            // texture matches.
            cairo_set_source_surface(cr, tile.Surface(), x, std::floor(y));
            cairo_paint(cr);
        }
    cairo_restore(cr);
}

} // namespace art::road

// Registers the three ground pictures, each one 800 × 280 frame. The frame index is ignored.
ARTGEN_FAMILY(road_background) {
    const char* names[ThemeCount] = {"back1", "back2", "back3"};
    for (int theme = 0; theme < ThemeCount; ++theme)
        AddImage(TArchiveId::Race, names[theme], TileWidth, TileHeight, 1,
                 [theme](cairo_t* cr, int) { DrawGround(cr, theme); });
}
