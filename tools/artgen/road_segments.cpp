// The road segments ("r_str", "r_str2", "r_str3" and the four transitions "r_str1-2",
// "r_str2-1", "r_str1-3", "r_str3-1", each 300 pixels tall) and the hidden ground point marker.
// Every segment is drawn from one cross-section that follows the level's geometry: asphalt
// where the code lets the rider drive, kerbs at its edge, lane lines where the lanes are, and
// holes where the walls stand (walls lie underneath the road). All markings repeat every 300
// pixels, so any two segments the level can stack meet without a seam.
#include "artgen.h"
#include "road_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace art;
using namespace art::road;

namespace {

constexpr double Step = 0.25; // curve sampling, pixels
constexpr double YMin = -8, YMax = 308;
constexpr int Samples = int((YMax - YMin) / Step) + 1;

// The narrow road's asphalt reaches from the picture's left edge (142 left of the centre line)
// to the drivable edge 150 right of it; its edge lines sit 84 either side of the centre line,
// so each lane is centred on the lane offset of 42.
constexpr double NarrowLeft = -142, NarrowRight = 150;
constexpr double NarrowLine = 84;
// Wide road: lines at 0, 115 and 230 centre its lanes on the offsets 60 and 170.
constexpr double WideLine = 230;
// Divided road: each carriageway has lines at 125, 208.5 and 292 (lanes on 167 and 250).
constexpr double DividedInner = 125, DividedLine = 292;
constexpr double KerbWidth = 10;
constexpr double LineWidth = 4;
// Dashes: 36 long, one every 75, centred on 37.5 + 75k; symmetric about the segment's middle,
// so the widening and narrowing transitions share the same rhythm.
constexpr double DashPeriod = 75, DashLength = 36, DashCentre = 37.5;
// Kerb blocks: 25 long along the kerb, twelve per segment, a red one straddling each seam.
constexpr double KerbBlock = 25;
// Transitions: the asphalt flares from the narrow edge to the walls over this many pixels.
constexpr double FlareLength = 70;
// Divided transitions: where the centre line splits into the two inner edge lines, where they
// reach their full spread, and where the median's end piece begins.
constexpr double SplitStart = DashCentre + DashLength / 2, SplitEnd = 230, NoseStart = 260;

// A curve x(y) across the picture's rows, x relative to the entry centre line.
class TCurve {
  public:
    TCurve() : V(Samples, 0) {}
    double& operator[](int i) { return V[size_t(i)]; }
    double operator()(double y) const {
        double f = (std::clamp(y, YMin, YMax) - YMin) / Step;
        int i = std::min(int(f), Samples - 2);
        double t = f - i;
        return V[size_t(i)] * (1 - t) + V[size_t(i) + 1] * t;
    }
    double Slope(double y) const { return ((*this)(y + 1) - (*this)(y - 1)) / 2; }
    static double Y(int i) { return YMin + i * Step; }
    // Gaussian smoothing (sigma in pixels), ends held.
    void Smooth(double sigma) {
        int r = int(3 * sigma / Step);
        std::vector<double> w(size_t(2 * r + 1)), out(V.size());
        for (int k = -r; k <= r; ++k) w[size_t(k + r)] = std::exp(-0.5 * std::pow(k * Step / sigma, 2));
        for (int i = 0; i < Samples; ++i) {
            double sum = 0, total = 0;
            for (int k = -r; k <= r; ++k) {
                int j = std::clamp(i + k, 0, Samples - 1);
                sum += V[size_t(j)] * w[size_t(k + r)];
                total += w[size_t(k + r)];
            }
            out[size_t(i)] = sum / total;
        }
        V = out;
    }

  private:
    std::vector<double> V;
};

// The cross-section of one segment kind, row by row.
struct TProfile {
    int Kind = 0;
    double Entry = 0;
    bool Transition = false, NarrowAtBottom = false, Divided = false;
    TCurve Centre;
    TCurve EdgeL, EdgeR;       // the visible road edge (outer side of the kerbs)
    TCurve AsphaltL, AsphaltR; // asphalt extent: the edge, reaching under an adjoining wall
    TCurve WallL, WallR;       // inner face of the roadside walls
    TCurve LineL, LineR;       // solid edge lines
    TCurve InnerL, InnerR;     // inner edge lines of the divided road (the centre line elsewhere)
    // Distance from the narrow end in a transition (from the bottom otherwise).
    double U(double y) const { return NarrowAtBottom || !Transition ? SegmentHeight - y : y; }
    double X(double rel) const { return Entry + rel; }
    // The dashed line between a carriageway's two lanes, where the road is wide enough for it.
    double LaneOffset() const {
        return Kind == 0 ? 0 : Divided ? (DividedInner + DividedLine) / 2 : WideLine / 2;
    }
    double LaneLine(double y, int side) const { return Centre(y) + side * LaneOffset(); }
    bool HasLanePair(double y, int side) const {
        if (LaneOffset() == 0) return false;
        double inner = side > 0 ? InnerR(y) : -InnerL(y), line = side > 0 ? LineR(y) : -LineL(y);
        double lane = side * LaneLine(y, side);
        return line - lane >= 45 && lane - inner >= 45;
    }
    // Centre line style at a row: 0 none, 1 dashed, 2 double solid.
    int CentreStyle(double y) const {
        if (Kind == 0) return 1;
        if (Kind == 1) return 2;
        if (Kind == 2) return 0;
        if (Kind == 3 || Kind == 4) return U(y) < SegmentHeight / 2.0 ? 1 : 2;
        return U(y) < SplitStart ? 1 : 0;
    }
    bool HasIsland(double y) const { return Divided && (Kind == 2 || U(y) >= SplitStart); }
};

// Inner face of the outer walls on one side (+1 right, -1 left), gaps bridged in a straight line.
TCurve WallFace(int kind, int side) {
    TCurve c;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> v(Samples, nan);
    const TWallLayout& layout = WallLayouts[kind];
    for (int w = 0; w < layout.Count; ++w) {
        const TWallPlace& p = layout.Walls[w];
        if (p.Type >= 2 || std::abs(p.X) < 100 || (p.X > 0) != (side > 0)) continue;
        double a = p.Angle * M_PI / 180, ca = std::cos(a), sa = std::sin(a);
        double cy = SegmentHeight + p.Y;
        // The long edge nearer the road: tile x = -10 or +10, rotated clockwise on screen.
        double best = side > 0 ? 1e9 : -1e9, ex0 = 0, ey0 = 0, ex1 = 0, ey1 = 0;
        for (double sx : {-WallWidth / 2.0, WallWidth / 2.0}) {
            double mx = p.X + sx * ca;
            if ((side > 0 && mx < best) || (side < 0 && mx > best)) {
                best = mx;
                ex0 = p.X + sx * ca + WallLength / 2.0 * sa;
                ey0 = cy + sx * sa - WallLength / 2.0 * ca;
                ex1 = p.X + sx * ca - WallLength / 2.0 * sa;
                ey1 = cy + sx * sa + WallLength / 2.0 * ca;
            }
        }
        if (ey0 > ey1) {
            std::swap(ey0, ey1);
            std::swap(ex0, ex1);
        }
        for (int i = 0; i < Samples; ++i) {
            double y = TCurve::Y(i);
            if (y < ey0 || y > ey1) continue;
            double x = ex0 + (ex1 - ex0) * (y - ey0) / (ey1 - ey0);
            if (std::isnan(v[size_t(i)]) || (side > 0 ? x < v[size_t(i)] : x > v[size_t(i)]))
                v[size_t(i)] = x;
        }
    }
    // Bridge gaps and hold the ends.
    int last = -1;
    for (int i = 0; i < Samples; ++i) {
        if (std::isnan(v[size_t(i)])) continue;
        if (last < 0)
            for (int j = 0; j < i; ++j) v[size_t(j)] = v[size_t(i)];
        else
            for (int j = last + 1; j < i; ++j)
                v[size_t(j)] =
                    v[size_t(last)] + (v[size_t(i)] - v[size_t(last)]) * (j - last) / double(i - last);
        last = i;
    }
    for (int i = 0; i < Samples; ++i) {
        if (last >= 0 && i > last) v[size_t(i)] = v[size_t(last)];
        c[i] = last >= 0 ? v[size_t(i)] : side * 1e4;
    }
    return c;
}

TProfile BuildProfile(int kind) {
    TProfile p;
    const TSegmentGeometry& g = SegmentKinds[size_t(kind)];
    p.Kind = kind;
    p.Entry = g.Entry;
    p.Transition = kind >= 3;
    p.NarrowAtBottom = kind == 3 || kind == 5;
    p.Divided = kind == 2 || kind == 5 || kind == 6;
    p.WallL = WallFace(kind, -1);
    p.WallR = WallFace(kind, +1);
    const double shift = g.Exit - g.Entry; // the centre line at the top edge
    for (int i = 0; i < Samples; ++i) {
        double y = TCurve::Y(i);
        p.Centre[i] = shift * (SegmentHeight - y) / SegmentHeight;
    }
    const double wide = p.Divided ? g.HalfWidth : 270;
    const double wideMargin = p.Divided ? g.HalfWidth - DividedLine : 270 - WideLine;
    const double narrowC = p.NarrowAtBottom ? 0 : shift, wideC = p.NarrowAtBottom ? shift : 0;
    // Transitions: the edge follows the walls' faces where they stand inside the wide road's
    // edge (smoothed, for the corners where one wall meets the next), settles on the wide road's
    // edge at the wide end, and flares out of the narrow road's edge at the narrow end.
    TCurve hugL, hugR;
    for (int i = 0; i < Samples; ++i) {
        hugR[i] = std::min(p.WallR[i], wideC + wide);
        hugL[i] = std::max(p.WallL[i], wideC - wide);
    }
    hugL.Smooth(4);
    hugR.Smooth(4);
    for (int i = 0; i < Samples; ++i) {
        double y = TCurve::Y(i), c = p.Centre[i], u = p.U(y);
        if (kind == 0) {
            p.EdgeL[i] = NarrowLeft;
            p.EdgeR[i] = NarrowRight;
            p.LineL[i] = -NarrowLine;
            p.LineR[i] = NarrowLine;
        } else if (!p.Transition) {
            p.EdgeL[i] = -wide;
            p.EdgeR[i] = wide;
            p.LineL[i] = -(wide - wideMargin);
            p.LineR[i] = wide - wideMargin;
        } else {
            double toWide = SmoothStep((u - 255) / 45), flare = SmoothStep(u / FlareLength);
            double r = hugR[i] + (wideC + wide - hugR[i]) * toWide;
            double l = hugL[i] + (wideC - wide - hugL[i]) * toWide;
            p.EdgeR[i] = narrowC + NarrowRight + (r - narrowC - NarrowRight) * flare;
            p.EdgeL[i] = narrowC + NarrowLeft + (l - narrowC - NarrowLeft) * flare;
            // Edge lines keep a margin from the edge that widens from the narrow road's to the wide one's.
            double m = SmoothStep(u / (2 * FlareLength));
            const double marginR = NarrowRight - NarrowLine, marginL = -NarrowLine - NarrowLeft;
            p.LineR[i] = p.EdgeR[i] - (marginR + (wideMargin - marginR) * m);
            p.LineL[i] = p.EdgeL[i] + (marginL + (wideMargin - marginL) * m);
        }
        if (kind == 2) {
            p.InnerL[i] = c - DividedInner;
            p.InnerR[i] = c + DividedInner;
        } else if (p.Divided) {
            double spread = DividedInner * SmoothStep((u - SplitStart) / (SplitEnd - SplitStart));
            p.InnerL[i] = c - spread;
            p.InnerR[i] = c + spread;
        } else {
            p.InnerL[i] = p.InnerR[i] = c;
        }
    }
    for (int i = 0; i < Samples; ++i) {
        // Where a wall adjoins the edge the asphalt runs 2 pixels under it, and the wall's hole
        // makes the boundary, so no grass shows between them.
        p.AsphaltR[i] = p.EdgeR[i] + 2 * Clamp01(1 - (p.WallR[i] - p.EdgeR[i]) / 4);
        p.AsphaltL[i] = p.EdgeL[i] - 2 * Clamp01(1 - (p.EdgeL[i] - p.WallL[i]) / 4);
    }
    return p;
}

// ---- Paths ----

// A band along a curve between two horizontal offsets, measured across the curve (the offsets
// are widened by the curve's slope so the band keeps its true width).
void BandPath(cairo_t* cr, const TProfile& p, const std::function<double(double)>& x, double y0, double y1,
              double off0, double off1) {
    if (y1 <= y0) return;
    auto at = [&](double y, double off) {
        double s = (x(y + 0.5) - x(y - 0.5));
        return p.X(x(y)) + off * std::sqrt(1 + s * s);
    };
    int n = std::max(2, int(std::ceil((y1 - y0) / 1.0)));
    cairo_new_sub_path(cr);
    for (int k = 0; k <= n; ++k) {
        double y = y0 + (y1 - y0) * k / n;
        cairo_line_to(cr, at(y, off0), y);
    }
    for (int k = n; k >= 0; --k) {
        double y = y0 + (y1 - y0) * k / n;
        cairo_line_to(cr, at(y, off1), y);
    }
    cairo_close_path(cr);
}

void LinePath(cairo_t* cr, const TProfile& p, const std::function<double(double)>& x, double y0, double y1,
              double width = LineWidth) {
    BandPath(cr, p, x, y0, y1, -width / 2, width / 2);
}

// The asphalt's outline (with the median cut out), reaching a little past the top and bottom.
void AsphaltPath(cairo_t* cr, const TProfile& p) {
    cairo_new_sub_path(cr);
    for (double y = -2; y <= SegmentHeight + 2; y += 1) cairo_line_to(cr, p.X(p.AsphaltL(y)), y);
    for (double y = SegmentHeight + 2; y >= -2; y -= 1) cairo_line_to(cr, p.X(p.AsphaltR(y)), y);
    cairo_close_path(cr);
    if (p.Kind == 2) {
        cairo_rectangle(cr, p.X(-MedianHalfWidth), -2, 2 * MedianHalfWidth, SegmentHeight + 4);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
}

// The median's end piece of a divided transition: where its tile lies in the picture.
bool DividerPlace(const TProfile& p, double& tileX, double& tileY, int& frame) {
    const TWallLayout& layout = WallLayouts[p.Kind];
    for (int w = 0; w < layout.Count; ++w) {
        const TWallPlace& wall = layout.Walls[w];
        if (wall.Type < 2) continue;
        frame = wall.Type - 2;
        tileX = p.X(wall.X) - DividerWidth / 2.0;
        tileY = SegmentHeight + wall.Y - DividerHeight / 2.0;
        return true;
    }
    return false;
}

// ---- The asphalt surface ----

// Broad, soft variations repeat every segment height; x runs freely along the road (relative to
// the entry centre line, so kinds that meet share the same surface).
const TNoise& BroadNoise() {
    static const TNoise noise(8000, SegmentHeight, 100, 4, 3, 501);
    return noise;
}
const TNoise& TintNoise() {
    static const TNoise noise(8000, SegmentHeight, 40, 2, 1, 521);
    return noise;
}

TRgb AsphaltColour(double rel, double y, double shoulder, uint32_t seed) {
    const TRgb lane = Rgb(60, 62, 67), edge = Rgb(72, 73, 77);
    TRgb c = Mix(lane, edge, shoulder);
    double broad = BroadNoise()(rel + 4000, y);
    double grain = HashUnit(int(std::floor(rel)) + 4000, int(std::floor(y)), seed + 7) - 0.5;
    double speck = HashUnit(int(std::floor(rel)) + 4000, int(std::floor(y)), seed + 13);
    double v = broad * 0.045 + grain * 0.075;
    if (speck > 0.985)
        v += 0.11; // a light stone in the mix
    else if (speck < 0.02)
        v -= 0.06; // a pit
    c = Shade(c, v);
    // A faint cool/warm drift keeps the grey alive.
    double tint = TintNoise()(rel + 4000, y) * 0.012;
    return {c.R - tint, c.G, c.B + tint};
}

// Wheel tracks: two darker bands per lane where traffic polishes the surface. Transitions fade
// the narrow road's tracks out and the wide road's in.
double TrackShade(const TProfile& p, double rel, double y) {
    static const double narrow[] = {42}, wide[] = {57.5, 172.5}, divided[] = {166.5, 250};
    double u = p.U(y), shade = 0;
    auto add = [&](const double* centres, int n, double weight) {
        if (weight <= 0) return;
        double d0 = rel - p.Centre(y);
        for (int k = 0; k < n; ++k)
            for (int side : {-1, 1})
                for (double wheel : {-15.0, 15.0}) {
                    double d = (d0 - side * centres[k] - wheel) / 5.5;
                    shade += weight * std::exp(-d * d);
                }
    };
    double narrowWeight = p.Kind == 0 ? 1 : p.Transition ? 1 - SmoothStep(u / 140) : 0;
    double wideWeight = p.Transition ? SmoothStep((u - 160) / 100) : p.Kind == 0 ? 0 : 1;
    add(narrow, 1, narrowWeight);
    if (p.Divided)
        add(divided, 2, wideWeight);
    else
        add(wide, 2, wideWeight);
    if (p.HasIsland(y) && rel > p.InnerL(y) && rel < p.InnerR(y)) shade = 0;
    return std::min(shade, 1.0);
}

void PaintAsphalt(TLayer& layer, const TProfile& p) {
    const uint32_t seed = 500; // one surface for every kind, so kinds meet without a change of grain
    for (int yi = 0; yi < SegmentHeight; ++yi) {
        double y = yi + 0.5;
        double al = p.X(p.AsphaltL(y)), ar = p.X(p.AsphaltR(y));
        double ml = p.X(p.Centre(y) - MedianHalfWidth), mr = p.X(p.Centre(y) + MedianHalfWidth);
        double lineL = p.LineL(y), lineR = p.LineR(y), innerL = p.InnerL(y), innerR = p.InnerR(y);
        static const TNoise wearNoise(100, SegmentHeight, 1, 6, 1, 77);
        double wear = 0.7 + 0.3 * wearNoise(3, y);
        for (int xi = 0; xi < layer.Width(); ++xi) {
            double cover = std::clamp(std::min(xi + 1.0, ar) - std::max(double(xi), al), 0.0, 1.0);
            if (p.Kind == 2) cover -= std::clamp(std::min(xi + 1.0, mr) - std::max(double(xi), ml), 0.0, 1.0);
            if (cover <= 0) continue;
            double rel = xi + 0.5 - p.Entry;
            // Shoulders (outside the edge lines, inside the divided road's inner lines) are older,
            // paler asphalt.
            double out = std::max(Clamp01((rel - lineR) / 2 + 0.5), Clamp01((lineL - rel) / 2 + 0.5));
            if (p.Divided && p.HasIsland(y))
                out = std::max(out, Clamp01(std::min(rel - innerL, innerR - rel) / 2 + 0.5));
            TRgb c = AsphaltColour(rel, y, out, seed);
            c = Shade(c, -0.07 * wear * TrackShade(p, rel, y) * (1 - out));
            layer.Set(xi, yi, c, cover);
        }
    }
}

// Cracks, oil and tyre marks: a few per segment, well inside the rows so none crosses
// a seam, and only in the lanes.
void PaintWear(cairo_t* cr, const TProfile& p) {
    TRandom rnd(900 + uint32_t(p.Kind) * 31);
    cairo_save(cr);
    AsphaltPath(cr, p);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Picks a point in a lane: side, row and a place across the lane.
    auto lanePoint = [&](double margin, double& x, double& y) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            y = rnd.Range(20 + margin, SegmentHeight - 20 - margin);
            int side = rnd.Int(2) ? 1 : -1;
            double inner = side > 0 ? p.InnerR(y) : p.InnerL(y), line = side > 0 ? p.LineR(y) : p.LineL(y);
            double lo = std::min(inner, line) + 8 + margin, hi = std::max(inner, line) - 8 - margin;
            if (hi <= lo) continue;
            x = p.X(rnd.Range(lo, hi));
            return true;
        }
        return false;
    };
    double x, y;
    // Cracks: short wandering hairlines.
    int cracks = 1 + rnd.Int(2);
    for (int k = 0; k < cracks; ++k) {
        if (!lanePoint(10, x, y)) continue;
        double a = rnd.Range(0, 2 * M_PI);
        cairo_move_to(cr, x, y);
        int n = 5 + rnd.Int(6);
        for (int s = 0; s < n; ++s) {
            a += rnd.Range(-0.9, 0.9);
            x += std::cos(a) * 5;
            y = std::clamp(y + std::sin(a) * 5, 16.0, SegmentHeight - 16.0);
            cairo_line_to(cr, x, y);
        }
        SetColor(cr, Rgb(18, 18, 20), 0.5);
        cairo_set_line_width(cr, 0.9);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    // Oil drops where cars idle: soft dark blots near the lane centres.
    int stains = p.Kind == 0 ? 1 : 2;
    for (int k = 0; k < stains; ++k) {
        if (!lanePoint(14, x, y)) continue;
        double r = rnd.Range(5, 11);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, rnd.Range(1.2, 2.0));
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.05, 0.05, 0.06, 0.22);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.05, 0.05, 0.06, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    // A pair of skid marks where the road changes width (the straights repeat in long runs, where
    // the same marks would show the repeat).
    if (p.Transition && lanePoint(20, x, y)) {
        double len = rnd.Range(60, 110), bend = rnd.Range(-14, 14);
        double y0 = std::max(18.0, y - len / 2), y1 = std::min(SegmentHeight - 18.0, y + len / 2);
        for (double wheel : {-7.0, 7.0}) {
            cairo_move_to(cr, x + wheel, y1);
            cairo_curve_to(cr, x + wheel, y1 - (y1 - y0) / 3, x + wheel + bend, y0 + (y1 - y0) / 3,
                           x + wheel + bend * 1.6, y0);
        }
        SetColor(cr, Rgb(14, 14, 16), 0.22);
        cairo_set_line_width(cr, 4.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// ---- Markings ----

// Dashes along a curve; a dash is drawn only where `present` holds along all of it.
void DashPath(cairo_t* cr, const TProfile& p, const std::function<double(double)>& x,
              const std::function<bool(double)>& present) {
    for (double centre = DashCentre; centre < SegmentHeight; centre += DashPeriod) {
        double y0 = centre - DashLength / 2, y1 = centre + DashLength / 2;
        bool ok = true;
        for (double y = y0; y <= y1 && ok; y += 2) ok = present(y);
        if (ok) LinePath(cr, p, x, y0, y1);
    }
}

void PaintMarkings(cairo_t* cr, const TProfile& p) {
    const TRgb paint = Rgb(238, 238, 232);
    SetColor(cr, paint);
    auto lineL = [&](double y) { return p.LineL(y); };
    auto lineR = [&](double y) { return p.LineR(y); };
    auto centre = [&](double y) { return p.Centre(y); };
    // Solid edge lines.
    LinePath(cr, p, lineL, -1, SegmentHeight + 1);
    LinePath(cr, p, lineR, -1, SegmentHeight + 1);
    cairo_fill(cr);
    // Centre line: dashed on the narrow road, double solid on the wide one.
    DashPath(cr, p, centre, [&](double y) { return p.CentreStyle(y) == 1; });
    cairo_fill(cr);
    for (double y = -1; y < SegmentHeight + 1;) {
        double y0 = y;
        while (y < SegmentHeight + 1 && p.CentreStyle(y) == 2) y += 0.5;
        if (y > y0) {
            for (double off : {-5.0, 5.0})
                LinePath(
                    cr, p, [&](double yy) { return p.Centre(yy) + off; }, y0, y, 3);
            cairo_fill(cr);
        }
        y += 0.5;
    }
    // Lane lines between the pairs of lanes.
    for (int side : {-1, 1}) {
        DashPath(
            cr, p, [&](double y) { return p.LaneLine(y, side); },
            [&](double y) { return p.HasLanePair(y, side); });
        cairo_fill(cr);
    }
    if (!p.Divided) return;
    // Divided road: the inner edge lines, which open out of the centre line in the transitions.
    double from = p.Kind == 2 || p.NarrowAtBottom ? -1 : SplitStart;
    double to = p.Kind == 2 || !p.NarrowAtBottom ? SegmentHeight + 1 : SegmentHeight - SplitStart;
    LinePath(
        cr, p, [&](double y) { return p.InnerL(y); }, from, to);
    LinePath(
        cr, p, [&](double y) { return p.InnerR(y); }, from, to);
    cairo_fill(cr);
    if (p.Kind == 2) return;
    // The painted island ahead of the median's end: chevrons pointing at the narrow road.
    cairo_save(cr);
    double yNose = p.NarrowAtBottom ? SegmentHeight - NoseStart : NoseStart;
    double ySplit = p.NarrowAtBottom ? SegmentHeight - SplitStart : SplitStart;
    double ya = std::min(yNose, ySplit), yb = std::max(yNose, ySplit);
    cairo_new_path(cr);
    cairo_new_sub_path(cr);
    for (double y = ya; y <= yb; y += 1) cairo_line_to(cr, p.X(p.InnerL(y)) + 5, y);
    for (double y = yb; y >= ya; y -= 1) cairo_line_to(cr, p.X(p.InnerR(y)) - 5, y);
    cairo_close_path(cr);
    cairo_clip(cr);
    double dir = p.NarrowAtBottom ? -1 : 1; // arms run towards the median
    double cx = p.X(p.Centre((ya + yb) / 2));
    for (double apex = (p.NarrowAtBottom ? yb + 20 : ya - 20);
         p.NarrowAtBottom ? apex > ya - 200 : apex < yb + 200; apex += dir * 30) {
        cairo_move_to(cr, cx - 200, apex + dir * 200);
        cairo_line_to(cr, cx, apex);
        cairo_line_to(cr, cx + 200, apex + dir * 200);
    }
    cairo_set_line_width(cr, 7);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Paint wears away: thinner where tyres run, with pits of bare asphalt.
void WearPaint(TLayer& layer) {
    static const TNoise patchy(4096, SegmentHeight, 512, 30, 1, 61);
    for (int y = 0; y < layer.Height(); ++y)
        for (int x = 0; x < layer.Width(); ++x) {
            if (layer.Alpha(x, y) <= 0) continue;
            double n = patchy(x, y);
            double pit = HashUnit(x, y, 62);
            double keep = 0.86 + 0.1 * n - (pit < 0.07 ? 0.45 : 0) - (pit > 0.9 ? 0.1 : 0);
            layer.ScaleAlpha(x, y, keep);
        }
}

// ---- Kerbs ----

// Red and white blocks along a curve, each `KerbBlock` long measured along the kerb and scaled
// so that exactly twelve fit between the top and bottom edges (the straight kerbs' rhythm).
void PaintKerb(cairo_t* cr, const TProfile& p, const std::function<double(double)>& x, int side, double y0,
               double y1) {
    // Arc length from the top edge, so block boundaries follow the curve.
    std::vector<double> len(Samples, 0);
    for (int i = 1; i < Samples; ++i) {
        double dx = x(TCurve::Y(i)) - x(TCurve::Y(i - 1));
        len[size_t(i)] = len[size_t(i - 1)] + std::sqrt(Step * Step + dx * dx);
    }
    auto arc = [&](double y) {
        double f = (y - YMin) / Step;
        int i = std::clamp(int(f), 0, Samples - 2);
        return len[size_t(i)] + (len[size_t(i) + 1] - len[size_t(i)]) * (f - i);
    };
    double a0 = arc(0), a1 = arc(SegmentHeight);
    auto block = [&](double y) { return (arc(y) - a0) / (a1 - a0) * SegmentHeight; };
    // Off sets towards the road (the kerb lies inside the edge).
    double in0 = side > 0 ? -KerbWidth : 0, in1 = side > 0 ? 0 : KerbWidth;
    const TRgb red = Rgb(200, 40, 36), white = Rgb(236, 236, 230);
    // Block by block: white and red alternate; a red block straddles every seam.
    for (double y = y0; y < y1;) {
        double b = block(y);
        int index = int(std::floor((b + KerbBlock / 2) / KerbBlock));
        double end = y;
        while (end < y1 && int(std::floor((block(end) + KerbBlock / 2) / KerbBlock)) == index) end += 0.25;
        end = std::min(end, y1);
        BandPath(cr, p, x, y, end, in0, in1);
        TRgb c = index % 2 == 0 ? red : white;
        SetColor(cr, c);
        cairo_fill(cr);
        // Raised blocks lit from the top-left: a light rim on top, a dark one below (only at
        // real block ends, not where the picture cuts a block).
        if (y > y0 + 0.01) {
            BandPath(cr, p, x, y, std::min(end, y + 1.5), in0, in1);
            SetColor(cr, pal::White, 0.28);
            cairo_fill(cr);
        }
        if (end < y1 - 0.01) {
            BandPath(cr, p, x, std::max(y, end - 1.5), end, in0, in1);
            SetColor(cr, pal::Black, 0.3);
            cairo_fill(cr);
        }
        y = end;
    }
    // Outer and inner rims.
    BandPath(cr, p, x, y0, y1, in0, in0 + 1.5);
    SetColor(cr, side > 0 ? pal::Black : pal::White, side > 0 ? 0.22 : 0.22);
    cairo_fill(cr);
    BandPath(cr, p, x, y0, y1, in1 - 1.5, in1);
    SetColor(cr, side > 0 ? pal::Black : pal::Black, 0.35);
    cairo_fill(cr);
}

// A kerb wraps the median's end piece: a stroke twice the kerb's width around its body, of which
// the inner half disappears with the body's hole. Along the sides the blocks keep the rhythm of
// the median's own kerbs; across the nose they stand side by side.
void PaintDividerKerb(cairo_t* cr, double tileX, double tileY, int frame) {
    const double h = DividerHeight, noseR = 16;
    double noseFrom = frame == 0 ? tileY + h - noseR : tileY - KerbWidth;
    double noseTo = frame == 0 ? tileY + h + KerbWidth : tileY + noseR;
    cairo_push_group(cr);
    cairo_set_source_rgb(cr, 236 / 255.0, 236 / 255.0, 230 / 255.0);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 200 / 255.0, 40 / 255.0, 36 / 255.0);
    for (double y = -KerbBlock / 2; y < SegmentHeight; y += 2 * KerbBlock) {
        double y0 = std::max(y, frame == 0 ? -1.0 : noseTo),
               y1 = std::min(y + KerbBlock, frame == 0 ? noseFrom : SegmentHeight + 1.0);
        if (y1 > y0) cairo_rectangle(cr, tileX - 20, y0, DividerWidth + 40, y1 - y0);
    }
    cairo_fill(cr);
    for (double x = tileX - 20; x < tileX + DividerWidth + 20; x += KerbBlock)
        cairo_rectangle(cr, x, noseFrom, KerbBlock / 2, noseTo - noseFrom);
    cairo_fill(cr);
    cairo_pattern_t* blocks = cairo_pop_group(cr);
    cairo_save(cr);
    cairo_translate(cr, tileX, tileY);
    DividerBodyPath(cr, frame);
    cairo_restore(cr);
    cairo_set_source(cr, blocks);
    cairo_set_line_width(cr, 2 * KerbWidth);
    cairo_stroke_preserve(cr);
    cairo_pattern_destroy(blocks);
    // A dark rim along the kerb's outer edge.
    cairo_set_line_width(cr, 2 * KerbWidth + 2.5);
    cairo_push_group(cr);
    SetColor(cr, pal::Black, 0.3);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 2 * KerbWidth);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// ---- The whole segment ----

void PunchWalls(cairo_t* cr, const TProfile& p) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    SetColor(cr, pal::Black);
    const TWallLayout& layout = WallLayouts[p.Kind];
    for (int w = 0; w < layout.Count; ++w) {
        const TWallPlace& wall = layout.Walls[w];
        if (wall.Type >= 2) continue;
        cairo_save(cr);
        cairo_translate(cr, p.X(wall.X), SegmentHeight + wall.Y);
        cairo_rotate(cr, wall.Angle * M_PI / 180);
        cairo_rectangle(cr, -WallWidth / 2.0, -WallLength / 2.0, WallWidth, WallLength);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    double tx, ty;
    int frame;
    if (DividerPlace(p, tx, ty, frame)) {
        cairo_save(cr);
        cairo_translate(cr, tx, ty);
        DividerBodyPath(cr, frame);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void DrawSegment(cairo_t* cr, int kind) {
    TProfile p = BuildProfile(kind);
    const int width = ImageWidths[size_t(kind)];
    TLayer surface(width, SegmentHeight);
    PaintAsphalt(surface, p);
    cairo_t* s = surface.Context();
    PaintWear(s, p);

    TLayer paint(width, SegmentHeight);
    cairo_t* m = paint.Context();
    PaintMarkings(m, p);
    cairo_destroy(m);
    WearPaint(paint);
    cairo_save(s);
    AsphaltPath(s, p);
    cairo_clip(s);
    paint.PaintOn(s);
    cairo_restore(s);

    // Kerbs along both edges, and around the median.
    cairo_save(s);
    AsphaltPath(s, p);
    cairo_clip(s);
    cairo_set_fill_rule(s, CAIRO_FILL_RULE_WINDING);
    PaintKerb(
        s, p, [&](double y) { return p.EdgeL(y); }, -1, 0, SegmentHeight);
    PaintKerb(
        s, p, [&](double y) { return p.EdgeR(y); }, 1, 0, SegmentHeight);
    if (kind == 2) {
        PaintKerb(
            s, p, [&](double y) { return p.Centre(y) - MedianHalfWidth; }, 1, 0, SegmentHeight);
        PaintKerb(
            s, p, [&](double y) { return p.Centre(y) + MedianHalfWidth; }, -1, 0, SegmentHeight);
    }
    double tx, ty;
    int frame;
    if (DividerPlace(p, tx, ty, frame)) PaintDividerKerb(s, tx, ty, frame);
    cairo_restore(s);

    PunchWalls(s, p);
    cairo_destroy(s);
    surface.PaintOn(cr);
}

void DrawGroundPoint(cairo_t* cr) {
    // Never shown in play; a small bright dot helps when debugging contact points.
    Ellipse(cr, 2, 2, 1.8, 1.8);
    SetColor(cr, pal::Cool);
    cairo_fill(cr);
}

} // namespace

namespace art::road {

void DrawNarrowRoadPiece(cairo_t* cr, int height) {
    TLayer piece(ImageWidths[0], SegmentHeight);
    cairo_t* pc = piece.Context();
    DrawSegment(pc, 0);
    cairo_destroy(pc);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, ImageWidths[0], height);
    cairo_clip(cr);
    for (int y = 0; y < height; y += SegmentHeight) piece.PaintOn(cr, 0, y);
    cairo_restore(cr);
}

} // namespace art::road

ARTGEN_FAMILY(road_segments) {
    for (int kind = 0; kind < SegmentKindCount; ++kind)
        AddImage(TArchiveId::Race, SegmentKinds[size_t(kind)].Image, ImageWidths[size_t(kind)], SegmentHeight,
                 1, [kind](cairo_t* cr, int) { DrawSegment(cr, kind); });
    AddImage(TArchiveId::Race, "groundpoint", 4, 4, 1, [](cairo_t* cr, int) { DrawGroundPoint(cr); });
}
