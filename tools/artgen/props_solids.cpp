// The solid-shape renderer of the race props (see props_solids.h): flat faces, back faces
// culled, the rest painted from the lowest up, lit by one light from the top-left above.
#include "props_solids.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

// Light from the top-left and above; the shadow falls the other way, kept short so that
// props stay inside their tiles.
const TVec3 Light = [] {
    // The length is sqrt(0.25 + 0.36 + 1) ≈ 1.269, so Light ≈ (-0.394, -0.473, 0.788).
    TVec3 l{-0.5, -0.6, 1.0};
    double n = std::sqrt(l.X * l.X + l.Y * l.Y + l.Z * l.Z);
    return TVec3{l.X / n, l.Y / n, l.Z / n};
}();
// Points are sheared by their height above the lowest point. For example, a point 20 units up
// lands 4.4 right and 5.4 down.
constexpr double ShadowX = 0.22, ShadowY = 0.27; // shadow shift per unit of height
// lit runs from 0.5 to 1.14. A flat top (normal 0, 0, 1) gets 0.5 + 0.64 * 0.788 ≈ 1.004, and a
// face turned from the light gets 0.5, which is mixed halfway to black.
constexpr double Ambient = 0.5, Diffuse = 0.64;

double Dot(TVec3 a, TVec3 b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

TVec3 Normalized(TVec3 v) {
    double n = std::sqrt(Dot(v, v));
    // A zero vector comes back unchanged instead of being divided by zero.
    return n > 0 ? TVec3{v.X / n, v.Y / n, v.Z / n} : v;
}

// Projects straight down by dropping Z. With lift 1, each point also shifts by ShadowX and ShadowY
// per unit of height above zmin, casting the face onto the ground. With lift 0, a point maps to
// (cx + X, cy + Y).
void PolygonPath(cairo_t* cr, const std::vector<TVec3>& points, double cx, double cy, double lift = 0,
                 double zmin = 0) {
    for (size_t i = 0; i < points.size(); ++i) {
        double x = cx + points[i].X + (points[i].Z - zmin) * ShadowX * lift;
        double y = cy + points[i].Y + (points[i].Z - zmin) * ShadowY * lift;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

} // namespace

TVec3 TXform::Apply(TVec3 p) const {
    return {M[0][0] * p.X + M[0][1] * p.Y + M[0][2] * p.Z + M[0][3],
            M[1][0] * p.X + M[1][1] * p.Y + M[1][2] * p.Z + M[1][3],
            M[2][0] * p.X + M[2][1] * p.Y + M[2][2] * p.Z + M[2][3]};
}

// Leaves out the translation column, for directions such as normals and decal axes. For transforms
// built from Move and the Turn functions, the linear part is a rotation, so normals stay
// perpendicular.
TVec3 TXform::ApplyVector(TVec3 v) const {
    return {M[0][0] * v.X + M[0][1] * v.Y + M[0][2] * v.Z, M[1][0] * v.X + M[1][1] * v.Y + M[1][2] * v.Z,
            M[2][0] * v.X + M[2][1] * v.Y + M[2][2] * v.Z};
}

// Multiplies as 4 x 4 matrices with an implicit last row (0, 0, 0, 1). The translation of the
// result is this transform's own translation plus its linear part applied to first's translation.
TXform TXform::Then(const TXform& first) const {
    TXform r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = j == 3 ? M[i][3] : 0;
            for (int k = 0; k < 3; ++k) s += M[i][k] * first.M[k][j];
            r.M[i][j] = s;
        }
    return r;
}

TXform TXform::Move(double x, double y, double z) {
    TXform r;
    r.M[0][3] = x, r.M[1][3] = y, r.M[2][3] = z;
    return r;
}

TXform TXform::TurnX(double degrees) {
    double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    TXform r;
    // For 90 degrees, c = 0 and s = 1, so (0, 1, 0) becomes (0, 0, 1).
    r.M[1][1] = c, r.M[1][2] = -s, r.M[2][1] = s, r.M[2][2] = c;
    return r;
}

TXform TXform::TurnY(double degrees) {
    double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    TXform r;
    r.M[0][0] = c, r.M[0][2] = s, r.M[2][0] = -s, r.M[2][2] = c;
    return r;
}

TXform TXform::TurnZ(double degrees) {
    double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    TXform r;
    r.M[0][0] = c, r.M[0][1] = -s, r.M[1][0] = s, r.M[1][1] = c;
    return r;
}

void TSolid::Add(const TSolid& other, const TXform& xf) {
    // Each face is copied by value, so `other` keeps its faces. Points and the decal origin are
    // moved as positions, while the normal, U and V are turned as directions. The normal is
    // renormalised.
    for (TFace f : other.Faces) {
        for (auto& p : f.Points) p = xf.Apply(p);
        f.Normal = Normalized(xf.ApplyVector(f.Normal));
        f.Origin = xf.Apply(f.Origin);
        f.U = xf.ApplyVector(f.U);
        f.V = xf.ApplyVector(f.V);
        Faces.push_back(std::move(f));
    }
}

TSolid Box(double w, double d, double h, const TRgb colors[6], const TDecalFn decals[6]) {
    // The bottom sits at z = 0 and the top at z = h. The faces are pushed in the order of the
    // colour and decal indices: top, bottom, north, south, west, east.
    const double x0 = -w / 2, x1 = w / 2, y0 = -d / 2, y1 = d / 2;
    TSolid s;
    auto face = [&](int i, std::vector<TVec3> pts, TVec3 n, TVec3 o, TVec3 u, TVec3 v, double fw, double fh) {
        TFace f;
        f.Points = std::move(pts);
        f.Normal = n;
        f.Color = colors[i];
        // When decals is null, every face keeps an empty Decal and is drawn flat.
        if (decals) f.Decal = decals[i];
        f.Origin = o, f.U = u, f.V = v, f.Width = fw, f.Height = fh;
        s.Faces.push_back(std::move(f));
    };
    const TVec3 ux{1, 0, 0}, uy{0, 1, 0}, down{0, 0, -1};
    face(0, {{x0, y0, h}, {x1, y0, h}, {x1, y1, h}, {x0, y1, h}}, {0, 0, 1}, {x0, y0, h}, ux, uy, w, d);
    // The bottom's frame starts at the +y edge with v along -y.
    face(1, {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}, {0, 0, -1}, {x0, y1, 0}, ux, {0, -1, 0}, w,
         d);
    // Each side's frame starts at its top edge with v pointing down, and is w or d wide by h high.
    face(2, {{x0, y0, 0}, {x1, y0, 0}, {x1, y0, h}, {x0, y0, h}}, {0, -1, 0}, {x0, y0, h}, ux, down, w, h);
    face(3, {{x0, y1, 0}, {x1, y1, 0}, {x1, y1, h}, {x0, y1, h}}, {0, 1, 0}, {x0, y1, h}, ux, down, w, h);
    face(4, {{x0, y0, 0}, {x0, y1, 0}, {x0, y1, h}, {x0, y0, h}}, {-1, 0, 0}, {x0, y0, h}, uy, down, d, h);
    face(5, {{x1, y0, 0}, {x1, y1, 0}, {x1, y1, h}, {x1, y0, h}}, {1, 0, 0}, {x1, y0, h}, uy, down, d, h);
    return s;
}

TSolid Box(double w, double d, double h, TRgb color) {
    const TRgb colors[6] = {color, color, color, color, color, color};
    return Box(w, d, h, colors);
}

TSolid Cylinder(double r0, double r1, const std::vector<double>& zs, const std::vector<TRgb>& bands,
                int segments, TRgb topColor, TRgb bottomColor, const TDecalFn& topDecal,
                const TDecalFn& bottomDecal) {
    TSolid s;
    // zs needs at least two values with z0 != z1, because the radius and slope both divide by
    // their difference. bands must not be empty.
    const double z0 = zs.front(), z1 = zs.back();
    auto radius = [&](double z) { return r0 + (r1 - r0) * (z - z0) / (z1 - z0); };
    // The z part of the side normal. For example, r0 = 10, r1 = 4 and a height of 12 give 0.5, so
    // a cone narrowing upward shows its sides from above. A straight cylinder gets 0, so its sides
    // are culled until it is turned.
    const double slope = (r0 - r1) / (z1 - z0);
    for (int i = 0; i < segments; ++i) {
        double a0 = 2 * M_PI * i / segments, a1 = 2 * M_PI * (i + 1) / segments, am = (a0 + a1) / 2;
        for (size_t b = 0; b + 1 < zs.size(); ++b) {
            double za = zs[b], zb = zs[b + 1], ra = radius(za), rb = radius(zb);
            TFace f;
            f.Points = {{ra * std::cos(a0), ra * std::sin(a0), za},
                        {ra * std::cos(a1), ra * std::sin(a1), za},
                        {rb * std::cos(a1), rb * std::sin(a1), zb},
                        {rb * std::cos(a0), rb * std::sin(a0), zb}};
            f.Normal = Normalized({std::cos(am), std::sin(am), slope});
            // Intervals beyond the last band reuse it. For example, with 3 bands over 5 intervals,
            // intervals 3 and 4 take bands[2].
            f.Color = bands[std::min(b, bands.size() - 1)];
            f.Gloss = 0.5;
            s.Faces.push_back(std::move(f));
        }
    }
    // The cap is a polygon with `segments` corners. Its decal frame is the 2r square with its
    // corner at (-r, -r).
    auto cap = [&](double z, double r, TVec3 n, TRgb color, const TDecalFn& decal) {
        TFace f;
        for (int i = 0; i < segments; ++i) {
            double a = 2 * M_PI * i / segments;
            f.Points.push_back({r * std::cos(a), r * std::sin(a), z});
        }
        f.Normal = n;
        f.Color = color;
        f.Decal = decal;
        f.Origin = {-r, -r, z}, f.U = {1, 0, 0}, f.V = {0, 1, 0}, f.Width = 2 * r, f.Height = 2 * r;
        s.Faces.push_back(std::move(f));
    };
    // A cone that comes to a point (radius 0) gets no cap at that end.
    if (r1 > 0) cap(z1, r1, {0, 0, 1}, topColor, topDecal);
    if (r0 > 0) cap(z0, r0, {0, 0, -1}, bottomColor, bottomDecal);
    return s;
}

void RenderSolid(cairo_t* cr, const TSolid& solid, double cx, double cy, const TRenderOptions& options) {
    // The lowest Z of all points is the ground for the shadow. An empty solid leaves it at 1e9 and
    // draws nothing.
    double zmin = 1e9;
    for (const auto& f : solid.Faces)
        for (const auto& p : f.Points) zmin = std::min(zmin, p.Z);

    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (options.Shadow) {
        // Every face cast onto the ground, merged, then laid down softly in a few taps.
        cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        for (const auto& f : solid.Faces) {
            PolygonPath(cr, f.Points, cx, cy, 1, zmin);
            // The 0.8 stroke fills the hairline gaps between neighbouring faces in the merged
            // shadow.
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
        }
        cairo_pattern_t* shadow = cairo_pop_group(cr);
        // Each tap is an x offset, a y offset and an alpha share. The mask is painted four times
        // at ShadowAlpha times 0.55, 0.25, 0.2 and 0.12, so the overlaps build a soft edge.
        const double taps[][3] = {{0, 0, 0.55}, {0.8, 0.8, 0.25}, {-0.5, -0.5, 0.2}, {1.4, 1.4, 0.12}};
        for (const auto& t : taps) {
            cairo_save(cr);
            cairo_translate(cr, t[0], t[1]);
            cairo_set_source_rgba(cr, 0, 0, 0, options.ShadowAlpha * t[2]);
            cairo_mask(cr, shadow);
            cairo_restore(cr);
        }
        cairo_pattern_destroy(shadow);
    }

    // Visible faces from the lowest to the highest.
    std::vector<const TFace*> faces;
    for (const auto& f : solid.Faces)
        if (f.Normal.Z > 1e-4) faces.push_back(&f);
    auto height = [](const TFace* f) {
        double s = 0;
        for (const auto& p : f->Points) s += p.Z;
        return s / double(f->Points.size());
    };
    // Faces are sorted by the mean Z of their points and painted lowest first. stable_sort keeps
    // equal heights in insertion order.
    std::stable_sort(faces.begin(), faces.end(),
                     [&](const TFace* a, const TFace* b) { return height(a) < height(b); });

    // The direction halfway between the light and the view straight up, used for the highlight.
    const TVec3 half = Normalized({Light.X, Light.Y, Light.Z + 1});
    for (const TFace* f : faces) {
        double lit = Ambient + Diffuse * std::max(0.0, Dot(f->Normal, Light));
        // Darkens by 1 - lit or lightens by lit - 1. For example, lit 0.7 mixes the colour 30%
        // towards black.
        TRgb shaded = lit <= 1 ? Mix(f->Color, pal::Black, 1 - lit) : Mix(f->Color, pal::White, lit - 1);
        PolygonPath(cr, f->Points, cx, cy);
        if (!f->Decal) {
            SetColor(cr, shaded);
            cairo_fill_preserve(cr);
            // The seam stroke in the same colour covers gaps against neighbouring faces.
            cairo_set_line_width(cr, options.Seam);
            cairo_stroke(cr);
        } else {
            SetColor(cr, shaded);
            cairo_set_line_width(cr, options.Seam);
            // With a decal, the seam is stroked first. The face is then clipped, painted in its
            // unshaded colour, decorated, and given one black or white wash, so the decal is lit
            // the same way as the face.
            cairo_stroke_preserve(cr);
            cairo_save(cr);
            cairo_clip(cr);
            SetColor(cr, f->Color);
            cairo_paint(cr);
            cairo_matrix_t m;
            // Maps decal (u, v) to the screen as x = U.X u + V.X v + cx + Origin.X, and likewise
            // for y. The Z parts are dropped by the view from above.
            cairo_matrix_init(&m, f->U.X, f->U.Y, f->V.X, f->V.Y, cx + f->Origin.X, cy + f->Origin.Y);
            double det = m.xx * m.yy - m.xy * m.yx;
            // A frame seen almost edge-on has a determinant near 0. Below 0.02 the decal is
            // skipped rather than squeezed to a sliver.
            if (std::fabs(det) > 0.02) {
                cairo_save(cr);
                cairo_transform(cr, &m);
                f->Decal(cr, f->Width, f->Height);
                cairo_restore(cr);
            }
            // The light falls on the decal as on the face.
            if (lit < 1)
                cairo_set_source_rgba(cr, 0, 0, 0, 1 - lit);
            else
                cairo_set_source_rgba(cr, 1, 1, 1, lit - 1);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        if (f->Gloss > 0) {
            // The power of 24 keeps the highlight tight. For example, a dot product of 0.9 gives
            // 0.9^24 ≈ 0.08, which becomes 0.04 at Gloss 0.5. The overlay alpha is capped at 0.9.
            double specular = std::pow(std::max(0.0, Dot(f->Normal, half)), 24) * f->Gloss;
            if (specular > 0.01) {
                PolygonPath(cr, f->Points, cx, cy);
                cairo_set_source_rgba(cr, 1, 1, 1, std::min(0.9, specular));
                cairo_fill(cr);
            }
        }
        if (f->Edges) {
            PolygonPath(cr, f->Points, cx, cy);
            // The outline is half as dark again as the lit face, at 75% opacity.
            SetColor(cr, Shade(shaded, -0.5), 0.75);
            cairo_set_line_width(cr, 0.7);
            cairo_stroke(cr);
        }
    }
    // Undoes the round line join and leaves the caller's source and line width as they were.
    cairo_restore(cr);
}

} // namespace art
