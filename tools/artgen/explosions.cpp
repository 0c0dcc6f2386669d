// The explosions "explose1" (a shot's hit), "explose2" (a car blowing up) and "explose3" (a
// rocket's blast): ten frames each of a fireball that swells from a white-yellow flash through
// orange and red into drifting smoke. The game turns each one by a random angle, so they are
// drawn round, with no light direction of their own.
#include "artgen.h"
#include "effect_paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace art;
using namespace art::fx;

namespace {

struct TBlast {
    const char* Name;
    int Size;
    uint32_t Seed;
    int Puffs, Sparks;
    double Smoke; // how much smoke is left once the fire dies (0..1)
};

// Sizes: a hit flashes round a 3-pixel bullet, so 48 is plenty; a car (about 48 x 86) blowing
// up should swallow it, hence 128; a rocket's blast sits between the two at 96.
const TBlast Blasts[3] = {
    {"explose1", 48, 11, 9, 10, 0.55},
    {"explose2", 128, 23, 18, 18, 1.0},
    {"explose3", 96, 37, 15, 14, 0.85},
};

struct TPuff {
    double Angle, Distance, Radius, Heat;
};

void DrawBlast(cairo_t* cr, const TBlast& b, int frame) {
    const double c = b.Size / 2.0, t = frame / 9.0;
    const double grow = 1 - std::pow(1 - t, 2.4);
    const double R = c * (0.34 + 0.6 * grow);
    TRandom rnd(b.Seed);
    std::vector<TPuff> puffs;
    for (int i = 0; i < b.Puffs; ++i) {
        double d = i == 0 ? 0 : rnd.Range(0.12, 0.6);
        puffs.push_back({rnd.Range(0, 2 * M_PI), d, rnd.Range(0.4, 0.56) * (1.1 - d * 0.45), 1 - d * 0.8});
    }
    auto centreOf = [&](const TPuff& p, double spread) {
        return std::pair{c + std::cos(p.Angle) * p.Distance * R * spread,
                         c + std::sin(p.Angle) * p.Distance * R * spread};
    };
    // Smoke: appears as the fire cools, rises a little and thins out at the end.
    double smokeAlpha =
        b.Smoke * std::clamp((t - 0.15) * 2.2, 0.0, 1.0) * (t > 0.7 ? 1 - (t - 0.7) * 1.9 : 1);
    if (smokeAlpha > 0)
        for (const TPuff& p : puffs) {
            auto [x, y] = centreOf(p, 1.05);
            double r = p.Radius * R * (1.05 + 0.35 * grow);
            TRgb soot = Mix(Rgb(46, 40, 36), Rgb(104, 100, 96), t);
            SoftBlob(cr, x, y, r, soot, smokeAlpha * 0.85, 0.55);
        }
    // Fire: each puff glows from its hot centre; the heat drains away frame by frame.
    double fire = std::pow(std::max(0.0, 1 - t * 1.12), 1.15);
    if (fire > 0) Glow(cr, c, c, R * 1.25, HeatColor(0.75 - t), 0.55 * fire);
    if (fire > 0)
        for (const TPuff& p : puffs) {
            auto [x, y] = centreOf(p, 0.9);
            double r = p.Radius * R * (0.9 + 0.25 * grow);
            double heat = std::clamp(p.Heat * 0.55 + 0.6 - t * 0.95, 0.0, 1.0);
            FireBlob(cr, x, y, r, heat, std::min(1.0, fire * 1.25));
        }
    // The first flash: a white-hot core and a faint shock ring.
    if (t < 0.35) {
        double k = 1 - t / 0.35;
        Glow(cr, c, c, R * 0.75, Rgb(255, 250, 220), 0.9 * k);
        cairo_arc(cr, c, c, c * (0.45 + t * 1.4), 0, 2 * M_PI);
        cairo_set_line_width(cr, 1.5 + b.Size / 64.0);
        cairo_set_source_rgba(cr, 1, 0.8, 0.45, 0.2 * k);
        cairo_stroke(cr);
    }
    // Sparks and burning debris flying out, fading as they go.
    if (t < 0.6) {
        TRandom srnd(b.Seed * 7 + 1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < b.Sparks; ++i) {
            double a = srnd.Range(0, 2 * M_PI), speed = srnd.Range(0.55, 1.0);
            double r1 = c * (0.25 + speed * grow * 0.95), r0 = r1 - c * 0.12 * speed;
            cairo_move_to(cr, c + std::cos(a) * r0, c + std::sin(a) * r0);
            cairo_line_to(cr, c + std::cos(a) * r1, c + std::sin(a) * r1);
            cairo_set_line_width(cr, std::max(1.0, b.Size / 70.0));
            cairo_set_source_rgba(cr, 1, 0.85, 0.4, 0.95 * (1 - t / 0.6));
            cairo_stroke(cr);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    }
}

} // namespace

ARTGEN_FAMILY(race_explosions) {
    for (const TBlast& b : Blasts)
        AddImage(TArchiveId::Race, b.Name, b.Size, b.Size, 10,
                 [&b](cairo_t* cr, int frame) { DrawBlast(cr, b, frame); });
}
