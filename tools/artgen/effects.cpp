// Small race effects: the muzzle flashes "fire1".."fire4" (pointing up their tile, the way the
// game turns them along the shot), the exhaust and rocket puff "smoke", the damaged cars'
// "firesmoke", the skid puff "dim" and the wreck's flame "plamya1". The game tints the smoke
// itself, so the puffs are neutral greys.
#include "artgen.h"
#include "effect_paint.h"

#include <cmath>
#include <vector>

using namespace art;
using namespace art::fx;

namespace {

struct TPetal {
    double Angle, Length, Width; // degrees from straight up; shares of half the tile
};

struct TFlash {
    const char* Name;
    int Size;
    std::vector<TPetal> Petals;
    double Smoke;
};

// Sizes by weapon: the pistol's flash is small (24), the shotgun's wide and the rifle's long
// (32), the bazooka's (also the police and rocket cars') the biggest (48).
const TFlash Flashes[4] = {
    {"fire1", 24, {{0, 1.0, 0.3}, {-55, 0.6, 0.18}, {55, 0.6, 0.18}, {180, 0.3, 0.16}}, 0.2},
    {"fire2",
     32,
     {{0, 0.98, 0.34}, {-22, 0.9, 0.22}, {22, 0.9, 0.22}, {-60, 0.58, 0.17}, {60, 0.58, 0.17}},
     0.35},
    {"fire3", 32, {{0, 1.0, 0.22}, {-90, 0.64, 0.14}, {90, 0.64, 0.14}, {180, 0.26, 0.12}}, 0.25},
    {"fire4",
     48,
     {{0, 0.95, 0.4}, {-34, 0.75, 0.26}, {34, 0.75, 0.26}, {-100, 0.45, 0.2}, {100, 0.45, 0.2}},
     0.6},
};

// One lobe of flame from the centre towards `angle`: a pointed leaf shape.
void Petal(cairo_t* cr, double m, const TPetal& p, double scale, double heat, double alpha) {
    double len = p.Length * m * scale, w = p.Width * m * scale;
    cairo_save(cr);
    cairo_translate(cr, m, m);
    cairo_rotate(cr, p.Angle * M_PI / 180);
    cairo_move_to(cr, 0, w * 0.4);
    cairo_curve_to(cr, w * 1.4, -len * 0.2, w * 0.6, -len * 0.75, 0, -len);
    cairo_curve_to(cr, -w * 0.6, -len * 0.75, -w * 1.4, -len * 0.2, 0, w * 0.4);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, -len);
    TRgb a = HeatColor(heat), b = HeatColor(heat - 0.35), e = HeatColor(heat - 0.6);
    cairo_pattern_add_color_stop_rgba(g, 0, a.R, a.G, a.B, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.5, b.R, b.G, b.B, alpha * 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, e.R, e.G, e.B, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Three frames: the flash at its brightest, spreading and cooling, then dying in a wisp of smoke.
void DrawFlash(cairo_t* cr, const TFlash& f, int frame) {
    const double m = f.Size / 2.0;
    const double scale[3] = {0.86, 1.0, 0.72}, heat[3] = {1.05, 0.85, 0.6}, alpha[3] = {1, 0.85, 0.55};
    if (frame > 0)
        SoftBlob(cr, m, m - m * 0.25 * frame, m * (0.3 + 0.2 * frame), Rgb(150, 146, 140), f.Smoke * 0.5);
    Glow(cr, m, m, m * 0.8 * scale[frame], HeatColor(heat[frame] - 0.3), 0.45 * alpha[frame]);
    for (const TPetal& p : f.Petals) Petal(cr, m, p, scale[frame], heat[frame], alpha[frame]);
    // A short star of light at the muzzle itself.
    if (frame < 2) {
        Star(cr, m, m, 6, m * 0.55 * scale[frame], m * 0.16, frame * 0.3);
        SetColor(cr, HeatColor(heat[frame] - 0.1), 0.85 * alpha[frame]);
        cairo_fill(cr);
    }
    Glow(cr, m, m, m * 0.4 * scale[frame], Rgb(255, 252, 235), alpha[frame]);
}

// A puff made of a few overlapping soft blobs, so its edge is irregular.
void Puff(cairo_t* cr, double m, double radius, uint32_t seed, int lumps, TRgb c, double alpha) {
    TRandom rnd(seed);
    for (int i = 0; i < lumps; ++i) {
        double a = rnd.Range(0, 2 * M_PI), d = i == 0 ? 0 : rnd.Range(0.25, 0.5) * radius;
        double r = radius * (i == 0 ? 0.72 : rnd.Range(0.42, 0.58));
        SoftBlob(cr, m + std::cos(a) * d, m + std::sin(a) * d, r, Shade(c, rnd.Range(-0.08, 0.06)), alpha,
                 0.7);
    }
}

// Skid puff: a pale tyre-smoke cloud that swells and thins over five frames.
void DrawDim(cairo_t* cr, int frame) {
    const double m = 16;
    Puff(cr, m, m * (0.5 + frame * 0.12), 5 + frame, 5, Rgb(214, 214, 218), 0.85 - frame * 0.1);
}

// The wreck's fire: tongues of flame rooted round the centre licking towards the bottom of the
// tile (backwards for a car driving up), flickering through nine frames that loop.
void DrawFlame(cairo_t* cr, int frame) {
    const double m = 32, phase = frame * 2 * M_PI / 9;
    Glow(cr, m, m + 4, 30, HeatColor(0.45), 0.45);
    TRandom rnd(91);
    struct TTongue {
        double X, Y, Len, Width, Speed, Offset;
    };
    std::vector<TTongue> tongues;
    for (int i = 0; i < 11; ++i)
        tongues.push_back({rnd.Range(-15, 15), rnd.Range(-12, 6), rnd.Range(17, 28), rnd.Range(3.2, 5.6),
                           double(1 + rnd.Int(2)), rnd.Range(0, 2 * M_PI)});
    // Each tongue is a chain of glowing blobs, big and hot at the root, small and red at the
    // curling tip; drawn tip first so the roots glow on top.
    for (const TTongue& t : tongues) {
        double flicker = std::sin(phase * t.Speed + t.Offset);
        double len = t.Len * (0.75 + 0.25 * flicker);
        const int n = 16;
        for (int k = n - 1; k >= 0; --k) {
            double s = k / double(n - 1);
            double sway = 5 * s * s * std::sin(phase * t.Speed + t.Offset + 1.3 + s * 2);
            FireBlob(cr, m + t.X + sway, m + t.Y + len * s, t.Width * 1.5 * (1 - 0.7 * s), 0.98 - 0.62 * s,
                     0.55);
        }
    }
    Glow(cr, m + std::sin(phase) * 1.5, m - 1, 9, Rgb(255, 246, 200), 0.7);
}

} // namespace

ARTGEN_FAMILY(race_effects) {
    for (const TFlash& f : Flashes)
        AddImage(TArchiveId::Race, f.Name, f.Size, f.Size, 3,
                 [&f](cairo_t* cr, int frame) { DrawFlash(cr, f, frame); });
    // Puff sizes: the exhaust and rocket smoke is drawn at 0.4..0.68 of its size, so 40 gives
    // puffs of 16..27; the damaged cars' smoke at 0.5..1.0, so 64 gives 32..64; skid puffs at
    // half size, so 32 gives 16.
    AddImage(TArchiveId::Race, "smoke", 40, 40, 1,
             [](cairo_t* cr, int) { Puff(cr, 20, 19, 3, 6, Rgb(236, 236, 238), 0.9); });
    AddImage(TArchiveId::Race, "firesmoke", 64, 64, 1,
             [](cairo_t* cr, int) { Puff(cr, 32, 31, 17, 8, Rgb(128, 126, 124), 0.92); });
    AddImage(TArchiveId::Race, "dim", 32, 32, 5, DrawDim);
    // A skid puff created hidden takes its picture from the menu list; it is never seen, but
    // the picture must be there.
    AddImage(TArchiveId::Menu, "dim", 32, 32, 5, DrawDim);
    // The flame is laid 32 pixels up and left of the wreck's pivot, so its 64 x 64 tile is
    // centred on the pivot.
    AddImage(TArchiveId::Race, "plamya1", 64, 64, 9, DrawFlame);
}
