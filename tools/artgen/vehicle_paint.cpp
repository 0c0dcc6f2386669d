// Paint helpers shared by the vehicle families (see vehicle_paint.h).
#include "vehicle_paint.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace art::veh {

// Paint primitives that every vehicle family combines in road view. TileFromRoadView maps road
// point (x, y) to tile point (w-x, h-y). The outline builders add closed curves, and the TPath
// callbacks that wrap them are replayed for clips, fills and strokes by the shading helpers: base
// gradient, edge crescents, sheen and glass. DrawCarBody stacks these in a fixed order, with hook
// slots between stages, while the lamp, gun, limb and helmet helpers add parts.
// PivotPointInRoadView and RequireInk tie the drawing to the game's pivot and check the rendered
// surface.
void TileFromRoadView(cairo_t* cr, double tileWidth, double tileHeight) {
    cairo_translate(cr, tileWidth, tileHeight);
    cairo_rotate(cr, M_PI);
}

// Each segment p1→p2 is a cubic Bézier whose control points step along the neighbouring chords
// p0→p2 and p1→p3 by tension/6; with tension 1 these are the Catmull-Rom tangents. With fewer than
// three points, nothing is added to the path.
void SmoothClosed(cairo_t* cr, const TPoints& p, double tension) {
    const size_t n = p.size();
    if (n < 3) return;
    auto at = [&](size_t i) { return p[i % n]; };
    // A new sub-path keeps the shape from joining whatever the path already holds.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].first, p[0].second);
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the size_t index from wrapping below zero at i = 0.
        auto p0 = at(i + n - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        double k = tension / 6.0;
        cairo_curve_to(cr, p1.first + (p2.first - p0.first) * k, p1.second + (p2.second - p0.second) * k,
                       p2.first - (p3.first - p1.first) * k, p2.second - (p3.second - p1.second) * k,
                       p2.first, p2.second);
    }
    // The last curve already ends at p[0]; closing makes strokes join there instead of ending in
    // caps.
    cairo_close_path(cr);
}

// Points run nose, right side front to rear, tail, then left side rear to front, so the loop goes
// round once. For example, cx 20 with stations {(10, 8)} gives (20, front), (28, 10), (20, rear),
// (12, 10).
void SymmetricOutline(cairo_t* cr, double cx, double front, double rear, const TPoints& stations,
                      double tension) {
    TPoints pts;
    pts.push_back({cx, front});
    for (const auto& s : stations) pts.push_back({cx + s.second, s.first});
    pts.push_back({cx, rear});
    for (auto it = stations.rbegin(); it != stations.rend(); ++it)
        pts.push_back({cx - it->second, it->first});
    SmoothClosed(cr, pts, tension);
}

void PaintBase(cairo_t* cr, const TPath& path, TRgb base, double x0, double x1) {
    cairo_new_path(cr);
    path(cr);
    // The gradient varies only in x: lit at x0, the plain base at 40% of the way across, shaded at
    // x1, so the shading runs across the vehicle.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    TRgb lit = Shade(base, 0.22), mid = base, dark = Shade(base, -0.34);
    cairo_pattern_add_color_stop_rgb(p, 0, lit.R, lit.G, lit.B);
    cairo_pattern_add_color_stop_rgb(p, 0.4, mid.R, mid.G, mid.B);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.R, dark.G, dark.B);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Clipped to the path, the path and a copy shifted by (dx, dy) are filled even-odd together, so
// paint lands only inside the original and outside the shifted copy. That is a rim on the edges
// facing away from the shift.
void EdgeCrescent(cairo_t* cr, const TPath& path, double dx, double dy, TRgb c, double alpha) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    path(cr);
    // The first copy is already fixed in device space, so this translate moves only the second;
    // save/restore undoes it.
    cairo_translate(cr, dx, dy);
    path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetColor(cr, c, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void PaintFinish(cairo_t* cr, const TPath& path, TRgb base, double x0, double y0, double x1, double y1,
                 double sheen) {
    // Rounded panels: shade along the bottom-right edges, light along the top-left ones.
    EdgeCrescent(cr, path, -2.2, -2.2, Shade(base, -0.7), 0.45);
    // The light rim uses half the shift of the shade rim, so it is the thinner of the two.
    EdgeCrescent(cr, path, 1.1, 1.1, pal::White, 0.42);
    // Sheen: a soft white glow towards the top-left, as clear coat picks up the sky.
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    double w = x1 - x0, h = y1 - y0;
    // The glow is centred 30% across and down the box, with a radius of 0.55 of the longer side. A
    // 40x80 box gives a centre 12, 24 in from its corner and a radius of 44.
    cairo_pattern_t* g = cairo_pattern_create_radial(x0 + w * 0.3, y0 + h * 0.3, 0, x0 + w * 0.3,
                                                     y0 + h * 0.3, std::max(w, h) * 0.55);
    // sheen scales the centre alpha; DrawCarBody's 0.8 gives 0.176.
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.22 * sheen);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    // The outline is stroked after restore, so the clip no longer cuts off the outer half of its
    // width.
    cairo_new_path(cr);
    path(cr);
    cairo_set_line_width(cr, 0.9);
    SetColor(cr, Shade(base, -0.72), 0.95);
    cairo_stroke(cr);
}

void PaintGlass(cairo_t* cr, const TPath& path, double x0, double y0, double x1, double y1) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    // A diagonal gradient runs from light at (x0, y0) to dark at (x1, y1).
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    TRgb a = Shade(pal::Glass, 0.14), b = Shade(pal::Glass, -0.55);
    cairo_pattern_add_color_stop_rgb(p, 0, a.R, a.G, a.B);
    cairo_pattern_add_color_stop_rgb(p, 1, b.R, b.G, b.B);
    cairo_set_source(cr, p);
    // fill_preserve keeps the path so it can become the clip for the reflection bands.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_clip(cr);
    // One reflection band across the glass, from the top-left light.
    double w = x1 - x0, h = y1 - y0;
    // Each band is a parallelogram slanting down-left, overshooting the box by 1 at the top and
    // bottom so only the glass clip bounds it.
    cairo_move_to(cr, x0 + w * 0.18, y0 - 1);
    cairo_line_to(cr, x0 + w * 0.46, y0 - 1);
    cairo_line_to(cr, x0 + w * 0.12, y1 + 1);
    cairo_line_to(cr, x0 - w * 0.16, y1 + 1);
    cairo_close_path(cr);
    SetColor(cr, Rgb(200, 220, 240), 0.28);
    cairo_fill(cr);
    cairo_move_to(cr, x0 + w * 0.55, y0 - 1);
    cairo_line_to(cr, x0 + w * 0.62, y0 - 1);
    cairo_line_to(cr, x0 + w * 0.30, y1 + 1);
    cairo_line_to(cr, x0 + w * 0.23, y1 + 1);
    cairo_close_path(cr);
    SetColor(cr, Rgb(200, 220, 240), 0.16);
    cairo_fill(cr);
    (void)h;
    // Restoring drops the clip before the glass outline is stroked.
    cairo_restore(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_set_line_width(cr, 0.7);
    SetColor(cr, Rgb(14, 16, 22), 0.8);
    cairo_stroke(cr);
}

void Tyre(cairo_t* cr, double cx, double cy, double width, double length) {
    // Corner radius 0.35 of the width rounds the ends.
    RoundedRect(cr, cx - width / 2, cy - length / 2, width, length, width * 0.35);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - width / 2, 0, cx + width / 2, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.22, 0.22, 0.24);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.12, 0.12, 0.13);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.05, 0.06);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Tread blocks.
    cairo_set_line_width(cr, 0.6);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    // Tread lines start 1.5 in from the front end and repeat every 2.2 while still more than 1
    // short of the rear. A length of 10 centred at 0 gives lines at -3.5, -1.3, 0.9 and 3.1.
    for (double y = cy - length / 2 + 1.5; y < cy + length / 2 - 1; y += 2.2) {
        cairo_move_to(cr, cx - width / 2 + 0.6, y);
        cairo_line_to(cr, cx + width / 2 - 0.6, y + 0.6);
    }
    // All tread lines are stroked at once.
    cairo_stroke(cr);
}

namespace {

// A lamp lens: a bright centre up and to the left, the lens colour, a darker rim.
void Lamp(cairo_t* cr, double cx, double cy, double rx, double ry, TRgb centre, TRgb lens, TRgb rim,
          TRgb edge) {
    Ellipse(cr, cx, cy, rx, ry);
    // The gradient starts at a point 0.3 of the radii up-left of the centre, putting the hot spot
    // towards the light.
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - rx * 0.3, cy - ry * 0.3, 0, cx, cy, std::max(rx, ry));
    cairo_pattern_add_color_stop_rgb(p, 0, centre.R, centre.G, centre.B);
    cairo_pattern_add_color_stop_rgb(p, 0.55, lens.R, lens.G, lens.B);
    cairo_pattern_add_color_stop_rgb(p, 1, rim.R, rim.G, rim.B);
    cairo_set_source(cr, p);
    // The same ellipse is kept to be outlined in the edge colour.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 0.55);
    SetColor(cr, edge, 0.75);
    cairo_stroke(cr);
}

} // namespace

void HeadLamp(cairo_t* cr, double cx, double cy, double rx, double ry) {
    Lamp(cr, cx, cy, rx, ry, Rgb(255, 255, 248), Rgb(245, 237, 200), Rgb(158, 153, 128), Rgb(26, 26, 26));
}

void TailLamp(cairo_t* cr, double cx, double cy, double rx, double ry) {
    Lamp(cr, cx, cy, rx, ry, Rgb(255, 140, 115), Rgb(220, 20, 15), Rgb(115, 5, 5), Rgb(26, 0, 0));
}

void Barrel(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    // A zero-length barrel is skipped before atan2 and any drawing.
    if (len <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, x0, y0);
    cairo_rotate(cr, std::atan2(dy, dx));
    // Along +x now: breech at 0, muzzle at len. Light falls from the barrel's upper side.
    cairo_rectangle(cr, 0, -width / 2, len, width);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -width / 2, 0, width / 2);
    cairo_pattern_add_color_stop_rgb(p, 0, GunLight.R, GunLight.G, GunLight.B);
    cairo_pattern_add_color_stop_rgb(p, 0.45, 0.3, 0.31, 0.34);
    cairo_pattern_add_color_stop_rgb(p, 1, GunDark.R, GunDark.G, GunDark.B);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // Muzzle ring, slightly wider, and the dark bore.
    double ring = std::min(2.4, len * 0.25);
    cairo_rectangle(cr, len - ring, -width / 2 - 0.5, ring, width + 1);
    // The gradient is reused for the ring before being destroyed; the ring's extra 0.5 on each
    // side lies past the gradient's y range.
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The bore is 0.8 deep and 44% of the width, centred on the axis.
    cairo_rectangle(cr, len - 0.8, -width * 0.22, 0.8, width * 0.44);
    cairo_set_source_rgb(cr, 0.02, 0.02, 0.02);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Turret(cairo_t* cr, double cx, double cy, double r) {
    // Ring with a soft shadow, then the dome lit from the top-left.
    cairo_arc(cr, cx + 0.8, cy + 0.8, r + 0.6, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    SetColor(cr, GunDark);
    cairo_fill(cr);
    // The dome is 0.78 of the ring, but its gradient spans the full r, so its edge stops short of
    // the darkest stop.
    cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.7, 0.72, 0.76);
    cairo_pattern_add_color_stop_rgb(p, 0.55, 0.36, 0.38, 0.42);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.16, 0.17, 0.19);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

TPath CarBodyPath(const TCarBody& b) {
    // The lambda captures b by reference, so the TCarBody must outlive every call of the returned
    // path.
    return [&b](cairo_t* cr) { SymmetricOutline(cr, b.W / 2.0, b.Front, b.Rear, b.Stations, b.Tension); };
}

TPath CarRoofPath(const TCarBody& b) {
    return [&b](cairo_t* cr) {
        const TCabin& c = b.Cabin;
        RoundedRect(cr, b.W / 2.0 - c.RoofHalf, c.RoofFront, c.RoofHalf * 2, c.RoofRear - c.RoofFront, 3.5);
    };
}

namespace {

// The glasshouse: windscreen, side windows and rear window in one smooth shape.
TPath GlassPath(const TCarBody& b) {
    return [&b](cairo_t* cr) {
        const TCabin& c = b.Cabin;
        double cx = b.W / 2.0, mid = (c.RoofFront + c.RoofRear) / 2;
        // There are twelve mirrored points, with three in a column at HalfMid on each side to keep
        // the side windows straight. Tension 0.55 pulls the curve towards the polygon.
        SmoothClosed(cr,
                     {{cx, c.Front - 1.2},
                      {cx + c.HalfFront, c.Front + 1},
                      {cx + c.HalfMid, c.RoofFront},
                      {cx + c.HalfMid, mid},
                      {cx + c.HalfMid, c.RoofRear},
                      {cx + c.HalfRear, c.Rear - 1},
                      {cx, c.Rear + 0.6},
                      {cx - c.HalfRear, c.Rear - 1},
                      {cx - c.HalfMid, c.RoofRear},
                      {cx - c.HalfMid, mid},
                      {cx - c.HalfMid, c.RoofFront},
                      {cx - c.HalfFront, c.Front + 1}},
                     0.55);
    };
}

// Faint panel seams: the bonnet's shut line and two creases.
void PanelLines(cairo_t* cr, const TCarBody& b, TRgb paint) {
    double cx = b.W / 2.0;
    const TCabin& c = b.Cabin;
    cairo_set_line_width(cr, 0.7);
    SetColor(cr, Shade(paint, -0.6), 0.55);
    cairo_move_to(cr, cx - c.HalfFront - 1, c.Front - 1.5);
    // The shut line bows towards the nose: its ends are 1.5 ahead of the windscreen foot and its
    // middle about 3.5 ahead.
    cairo_curve_to(cr, cx - 6, c.Front - 3.5, cx + 6, c.Front - 3.5, cx + c.HalfFront + 1, c.Front - 1.5);
    cairo_stroke(cr);
    // Two creases run from y 5 to 3 ahead of the windscreen, spreading from 6 to 9 off-centre;
    // both are stroked together below, fainter than the shut line.
    for (double s : {-1.0, 1.0}) {
        cairo_move_to(cr, cx + s * 6, 5);
        cairo_curve_to(cr, cx + s * 7, c.Front * 0.4, cx + s * 8, c.Front * 0.7, cx + s * 9, c.Front - 3);
    }
    SetColor(cr, Shade(paint, -0.5), 0.3);
    cairo_stroke(cr);
}

void RunClipped(cairo_t* cr, const TPath& path, const std::function<void(cairo_t*)>& hook) {
    // An unset hook is skipped before any save, so a car can leave stages empty.
    if (!hook) return;
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    hook(cr);
    cairo_restore(cr);
}

} // namespace

void DrawCarBody(cairo_t* cr, const TCarBody& b, TRgb paint, const TCarHooks& hooks) {
    TPath body = CarBodyPath(b), glass = GlassPath(b), roof = CarRoofPath(b);
    const TCabin& c = b.Cabin;
    double cx = b.W / 2.0;
    // Tyres come first so the body paints over their inner part; cx ± (cx - TyreW/2) puts each
    // tyre's outer edge at 0 or W. With W 40 and TyreW 6, the centres are 3 and 37.
    for (double y : {b.AxleFront, b.AxleRear})
        for (double s : {-1.0, 1.0}) Tyre(cr, cx + s * (cx - b.TyreW / 2), y, b.TyreW, b.TyreL);
    PaintBase(cr, body, paint, 0, b.W);
    RunClipped(cr, body, hooks.BodyClipped);
    PanelLines(cr, b, paint);
    if (hooks.Body) hooks.Body(cr);
    // The glass gradient box spans the glasshouse's widest part, from the windscreen foot to the
    // rear window foot.
    PaintGlass(cr, glass, cx - c.HalfMid, c.Front, cx + c.HalfMid, c.Rear);
    // The roof faces the sky, so it is the brightest panel.
    PaintBase(cr, roof, Shade(paint, 0.06), cx - c.RoofHalf, cx + c.RoofHalf);
    RunClipped(cr, roof, hooks.RoofClipped);
    PaintFinish(cr, roof, paint, cx - c.RoofHalf, c.RoofFront, cx + c.RoofHalf, c.RoofRear, 0.8);
    if (hooks.Roof) hooks.Roof(cr);
    for (double s : {-1.0, 1.0}) {
        HeadLamp(cr, cx + s * b.HeadDX, b.HeadY, b.HeadRx, b.HeadRy);
        TailLamp(cr, cx + s * b.TailDX, b.TailY, b.TailRx, b.TailRy);
    }
    // The body finish comes last among the paint, so its rims, sheen and outline lie over the
    // glass, roof and lamps inside the body; only the Top hook paints after it.
    PaintFinish(cr, body, paint, 0, 0, b.W, b.H);
    if (hooks.Top) hooks.Top(cr);
}

void Limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, TRgb c) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, width + 1.2);
    SetColor(cr, Shade(c, -0.6));
    cairo_stroke(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, width);
    SetColor(cr, c);
    cairo_stroke(cr);
    cairo_move_to(cr, x0 - 0.5, y0 - 0.5);
    cairo_line_to(cr, x1 - 0.5, y1 - 0.5);
    cairo_set_line_width(cr, width * 0.35);
    SetColor(cr, Shade(c, 0.35), 0.7);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void Glove(cairo_t* cr, double x, double y) {
    cairo_arc(cr, x, y, 2.3, 0, 2 * M_PI);
    FillVertical(cr, y - 2.3, y + 2.3, Rgb(90, 92, 100), Rgb(18, 18, 22));
    // Clears the current path so the glove's circle can't leak into the caller's next path.
    cairo_new_path(cr);
}

void Helmet(cairo_t* cr, double cx, double cy, double r, double facing) {
    cairo_arc(cr, cx + 0.6, cy + 0.8, r + 0.4, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.4, r * 0.1, cx, cy, r * 1.05);
    TRgb hi = Shade(HelmetColor, 0.55), lo = Shade(HelmetColor, -0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.R, hi.G, hi.B);
    cairo_pattern_add_color_stop_rgb(p, 0.45, HelmetColor.R, HelmetColor.G, HelmetColor.B);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.R, lo.G, lo.B);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Rotating by facing + π/2 turns the local -y axis towards facing. Road-forward -π/2 gives no
    // rotation, so the visor drawn at negative y points up the screen.
    cairo_rotate(cr, facing + M_PI / 2);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_clip(cr);
    // The visor wraps round the front; a dark stripe runs over the crown to the back.
    cairo_arc(cr, 0, -r * 0.55, r * 0.78, M_PI * 1.05, M_PI * 1.95);
    cairo_arc_negative(cr, 0, -r * 0.2, r * 0.95, M_PI * 1.9, M_PI * 1.1);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.08, 0.09, 0.12);
    cairo_fill(cr);
    // The stripe is 0.32r wide and runs from 0.35r ahead of the centre to 1.05r behind it.
    cairo_rectangle(cr, -r * 0.16, -r * 0.35, r * 0.32, r * 1.4);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
    // The highlight is drawn after restore so it stays top-left whatever the facing.
    cairo_arc(cr, cx - r * 0.35, cy - r * 0.38, r * 0.28, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_line_width(cr, 0.6);
    cairo_set_source_rgba(cr, 0.3, 0.18, 0, 0.8);
    cairo_stroke(cr);
}

std::pair<double, double> PivotPointInRoadView(double tileWidth, double tileHeight, double d, double angle) {
    double a = angle * M_PI / 180;
    // This works in tile coordinates: the pivot sits at half the width and 0.3 of the height from
    // the top, with the angle measured from +x. The result is then mirrored through the tile
    // centre, as TileFromRoadView does. Tile 40x80, d 10 and angle 90 give tile point (20, 34),
    // returned as (20, 46).
    double tx = tileWidth * 0.5 + d * std::cos(a), ty = tileHeight * 0.3 + d * std::sin(a);
    return {tileWidth - tx, tileHeight - ty};
}

void RequireInk(cairo_t* cr, double x, double y, int tileWidth, int tileHeight, const char* what,
                double insideX, double insideY) {
    cairo_surface_t* s = cairo_get_target(cr);
    // Flushing puts pending drawing into the surface's memory before the raw pixels are read.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
    // A point beyond the tile's edge is checked where the line from it to the inside point
    // enters the tile: the part that sticks out is cut off by the tile anyway.
    double cx = x, cy = y, mx = insideX < 0 ? tileWidth / 2.0 : insideX,
           my = insideY < 0 ? tileHeight / 2.0 : insideY;
    // The point moves 0.5% of the remaining gap towards the inside point each step until it is at
    // least half a pixel inside the tile. After 400 steps it is used wherever it has reached.
    for (int i = 0; i < 400 && (cx < 0.5 || cy < 0.5 || cx > tileWidth - 0.5 || cy > tileHeight - 0.5); ++i) {
        cx += (mx - cx) * 0.005;
        cy += (my - cy) * 0.005;
    }
    int best = 0;
    // A 3x3 neighbourhood is sampled, each point clamped into the tile and mapped to device pixels
    // through the current transform; samples off the surface are skipped.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            double ux = std::clamp(cx + dx, 0.5, tileWidth - 0.5),
                   uy = std::clamp(cy + dy, 0.5, tileHeight - 0.5);
            cairo_user_to_device(cr, &ux, &uy);
            int px = int(ux), py = int(uy);
            if (px < 0 || py < 0 || px >= sw || py >= sh) continue;
            uint32_t argb;
            // Four bytes per pixel are read as a native-endian 32-bit value, so alpha is its top
            // byte.
            std::copy_n(data + py * stride + px * 4, 4, reinterpret_cast<unsigned char*>(&argb));
            best = std::max(best, int(argb >> 24));
        }
    // At least one sample must reach alpha 160 of 255; the error reports the requested point, not
    // the moved one.
    if (best < 160)
        throw std::runtime_error(std::string("nothing drawn at ") + what + " (" + std::to_string(x) + ", " +
                                 std::to_string(y) + ")");
}

} // namespace art::veh
