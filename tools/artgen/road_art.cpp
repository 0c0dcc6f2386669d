// The road's theme palettes and tools (hashing, periodic noise, pixel layers) used by the road,
// background, wall and plant families.
#include "road_art.h"

#include <algorithm>
#include <cmath>

namespace art::road {

// Frame 0's body sits 2 pixels right of the tile's centre and frame 1's 4 pixels. DividerBodyPath
// adds this shift to the centre.
double DividerBodyShift(int frame) {
    return frame == 0 ? 2 : 4;
}

// The block is the median's full width (2 × 60 = 120) and the tile's height, with corners of
// radius 16 rounded on the nose side only. For frame 0 the left edge is 64 + 2 − 60 = 6, so the
// block spans 6..126. For frame 1 it spans 8..128, touching the tile's right edge.
// cairo_new_sub_path keeps the block from joining a path already on cr. Each cairo_arc also draws
// the straight side leading to its start.
void DividerBodyPath(cairo_t* cr, int frame) {
    const double w = 2 * MedianHalfWidth, h = DividerHeight, r = 16;
    double left = DividerWidth / 2.0 + DividerBodyShift(frame) - w / 2;
    cairo_new_sub_path(cr);
    if (frame == 0) { // nose at the bottom
        cairo_move_to(cr, left, 0);
        cairo_line_to(cr, left + w, 0);
        cairo_arc(cr, left + w - r, h - r, r, 0, M_PI / 2);
        cairo_arc(cr, left + r, h - r, r, M_PI / 2, M_PI);
    } else { // nose at the top
        cairo_move_to(cr, left, h);
        cairo_arc(cr, left + r, r, r, M_PI, 1.5 * M_PI);
        cairo_arc(cr, left + w - r, r, r, 1.5 * M_PI, 2 * M_PI);
        cairo_line_to(cr, left + w, h);
    }
    cairo_close_path(cr);
}

// Indexed by theme number: 0 summer, 1 autumn, 2 winter. Each entry lists its colours in TTheme's
// field order, Ground through Accent3.
const TTheme Themes[ThemeCount] = {
    // Summer: lush greens, a few flowers.
    {Rgb(78, 132, 50), Rgb(44, 92, 34), Rgb(130, 176, 72), Rgb(120, 98, 64), Rgb(250, 236, 110),
     Rgb(245, 245, 250), Rgb(190, 120, 220)},
    // Autumn: ochre grass, orange and red leaves.
    {Rgb(156, 134, 70), Rgb(106, 94, 48), Rgb(196, 172, 102), Rgb(118, 86, 56), Rgb(226, 118, 32),
     Rgb(190, 52, 30), Rgb(236, 184, 52)},
    // Winter: snow in blue-white shades.
    {Rgb(226, 234, 245), Rgb(164, 184, 212), Rgb(252, 253, 255), Rgb(96, 104, 92), Rgb(186, 212, 236),
     Rgb(120, 132, 120), Rgb(255, 255, 255)},
};

// Combines the seed and both coordinates with multiplies and xors, then spreads the bits with
// alternating xor-shift and multiply steps. The same three inputs always give the same result, so
// every texture rebuilds identically.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Keeps the hash's top 24 bits and divides by 2^24. The result lies in 0..1 and never reaches 1:
// at most it is 1 − 2^−24.
double HashUnit(int32_t x, int32_t y, uint32_t seed) {
    return (Hash(x, y, seed) >> 8) / double(1 << 24);
}

// Clamps first, so inputs outside 0..1 give exactly 0 or 1. Inside that range it returns 3t² −
// 2t³; for example 0.25 gives 0.15625.
double SmoothStep(double t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

double Clamp01(double t) {
    return t < 0 ? 0 : t > 1 ? 1 : t;
}

namespace {
// The quintic 6t⁵ − 15t⁴ + 10t³ rises from 0 to 1 with zero slope and curvature at both ends, so
// neighbouring noise cells join without creases. Fade(0.5) = 0.5.
double Fade(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}
} // namespace

// Each octave stores one random value per lattice point and a scale of cells per period, so its
// lattice repeats exactly once per period. Doubling the cells also doubles the scale, so every
// octave keeps the same period.
TNoise::TNoise(double periodX, double periodY, int cellsX, int cellsY, int octaves, uint32_t seed,
               double gain) {
    double weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        TOctave oct{cellsX, cellsY, cellsX / periodX, cellsY / periodY, weight, {}};
        oct.Lattice.resize(size_t(cellsX) * size_t(cellsY));
        // Each octave is seeded with seed + 101·o, so the octaves don't repeat one pattern.
        for (int j = 0; j < cellsY; ++j)
            for (int i = 0; i < cellsX; ++i)
                oct.Lattice[size_t(j * cellsX + i)] =
                    float(HashUnit(i, j, seed + uint32_t(o) * 101u) * 2 - 1);
        Octaves.push_back(std::move(oct));
        total += weight;
        weight *= gain;
        cellsX *= 2;
        cellsY *= 2;
    }
    // Normalises the weights to sum to 1, so the result stays within −1..1. With gain 0.5 and
    // three octaves, the raw weights 1, 0.5 and 0.25 (total 1.75) become about 0.571, 0.286 and
    // 0.143.
    for (auto& oct : Octaves) oct.Weight /= total;
}

// Interpolates bilinearly between the four lattice values around the point, using Fade-eased
// fractions, and sums the result over the octaves.
double TNoise::operator()(double x, double y) const {
    double sum = 0;
    for (const auto& o : Octaves) {
        double fx = x * o.ScaleX, fy = y * o.ScaleY;
        double ix = std::floor(fx), iy = std::floor(fy);
        double tx = Fade(fx - ix), ty = Fade(fy - iy);
        // C++ % keeps the sign of the left operand, so negative cells are shifted back into
        // 0..Cells−1. With 16 cells, cell −1 becomes 15.
        int x0 = int(ix) % o.CellsX, y0 = int(iy) % o.CellsY;
        if (x0 < 0) x0 += o.CellsX;
        if (y0 < 0) y0 += o.CellsY;
        // The next lattice point wraps to 0 after the last cell, which makes the noise seamless
        // across the period.
        int x1 = x0 + 1 == o.CellsX ? 0 : x0 + 1, y1 = y0 + 1 == o.CellsY ? 0 : y0 + 1;
        const float* row0 = &o.Lattice[size_t(y0 * o.CellsX)];
        const float* row1 = &o.Lattice[size_t(y1 * o.CellsX)];
        double top = row0[x0] + (row0[x1] - row0[x0]) * tx, bottom = row1[x0] + (row1[x1] - row1[x0]) * tx;
        sum += o.Weight * (top + (bottom - top) * ty);
    }
    return sum;
}

TLayer::TLayer(int width, int height)
    : W(width), H(height), Surf(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}

// The layer owns its surface. Copying is deleted, so the surface is destroyed exactly once.
TLayer::~TLayer() {
    cairo_surface_destroy(Surf);
}

namespace {
// ARGB32 pixels are 32-bit words, and each row starts stride bytes after the one before; the
// stride may exceed 4 × width. Callers check the bounds before calling this.
uint32_t* Pixel(cairo_surface_t* s, int x, int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                       y * cairo_image_surface_get_stride(s)) +
           x;
}
// Clamps to 0..1, then rounds to the nearest of 0..255.
uint32_t Byte(double v) {
    return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}
} // namespace

// Cairo's ARGB32 stores premultiplied colour, so each component is multiplied by the alpha after
// the alpha has been rounded to a byte. This keeps every colour byte at or below the alpha byte:
// alpha 0.5 gives a = 128, and white becomes 128 in each channel. Out-of-range coordinates are
// ignored.
void TLayer::Set(int x, int y, TRgb c, double alpha) {
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    alpha = Clamp01(alpha);
    uint32_t a = Byte(alpha);
    double pa = a / 255.0;
    *Pixel(Surf, x, y) = a << 24 | Byte(c.R * pa) << 16 | Byte(c.G * pa) << 8 | Byte(c.B * pa);
}

double TLayer::Alpha(int x, int y) const {
    if (x < 0 || y < 0 || x >= W || y >= H) return 0;
    return (*Pixel(Surf, x, y) >> 24) / 255.0;
}

// For example, a pixel with alpha 200 and red 100 becomes alpha 100 and red 50 at factor 0.5.
void TLayer::ScaleAlpha(int x, int y, double factor) {
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    uint32_t p = *Pixel(Surf, x, y);
    factor = Clamp01(factor);
    // Premultiplied: every component scales with the alpha.
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= Byte(((p >> shift) & 255) / 255.0 * factor) << shift;
    *Pixel(Surf, x, y) = out;
}

// Cairo may cache surface contents, so pixels written through Set or ScaleAlpha must be announced
// before Cairo draws with the surface.
cairo_t* TLayer::Context() {
    cairo_surface_mark_dirty(Surf); // pixels may have been written directly
    return cairo_create(Surf);
}

// Marks the surface dirty for the same reason as Context. The save/restore pair leaves cr's source
// and state as they were.
void TLayer::PaintOn(cairo_t* cr, double x, double y, double alpha) {
    cairo_surface_mark_dirty(Surf);
    cairo_save(cr);
    cairo_set_source_surface(cr, Surf, x, y);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

} // namespace art::road
