// A small solid-shape renderer for the race props that tumble when hit (drums, cones, crates,
// the barrier): boxes, cylinders and cones are built from flat faces, turned in 3D, lit from
// the top-left and drawn straight from above with a soft shadow falling down-right.
#pragma once

#include "common.h"

#include <cairo.h>

#include <functional>
#include <vector>

namespace art {

struct TVec3 {
    double X, Y, Z;
};

// An affine 3D transform: rows of a 3 x 4 matrix (x' = M[0] . (x, y, z, 1), and so on).
struct TXform {
    double M[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    TVec3 Apply(TVec3 p) const;
    TVec3 ApplyVector(TVec3 v) const;
    // The transform that applies `first`, then this one.
    TXform Then(const TXform& first) const;
    static TXform Move(double x, double y, double z);
    // Turns about the x axis (y towards z), y axis (z towards x) or z axis (x towards y, which
    // seen from above is clockwise on the screen), in degrees.
    static TXform TurnX(double degrees);
    static TXform TurnY(double degrees);
    static TXform TurnZ(double degrees);
};

// Draws a picture on a face in its own flat coordinates: u across (0..Width), v down (0..Height).
using TDecalFn = std::function<void(cairo_t* cr, double width, double height)>;

struct TFace {
    std::vector<TVec3> Points; // a flat convex polygon
    TVec3 Normal{};            // pointing out of the solid
    TRgb Color;
    TDecalFn Decal;           // optional
    TVec3 Origin{}, U{}, V{}; // the decal's frame: its top-left corner and unit axes
    double Width = 0, Height = 0;
    double Gloss = 0;   // strength of a soft highlight where the face meets the light
    bool Edges = false; // outline the face with a darker line (crates, planks)
};

// A collection of faces; shapes are added through a transform.
struct TSolid {
    std::vector<TFace> Faces;
    void Add(const TSolid& other, const TXform& xf);
};

// Box of size w (x) by d (y) by h (z), its bottom centred on the origin. `colors` and `decals`
// are given for top, bottom, north (-y), south (+y), west (-x) and east (+x); the decal frame of
// each side face has v pointing down towards the ground, of the top u along x and v along y.
TSolid Box(double w, double d, double h, const TRgb colors[6], const TDecalFn decals[6] = nullptr);
TSolid Box(double w, double d, double h, TRgb color);

// Upright cylinder (or cone when r0 != r1) from z0 to z1 with `segments` sides, the side
// split into bands: bands[i] colours the side from zs[i] to zs[i + 1] (zs runs z0..z1).
// The caps (where their radius is above 0) carry the decals in a square frame centred on the axis.
TSolid Cylinder(double r0, double r1, const std::vector<double>& zs, const std::vector<TRgb>& bands,
                int segments, TRgb topColor, TRgb bottomColor, const TDecalFn& topDecal = nullptr,
                const TDecalFn& bottomDecal = nullptr);

struct TRenderOptions {
    double ShadowAlpha = 0.34;
    bool Shadow = true;
    double Seam = 0.6; // width of the line that hides seams between faces
};

// Draws the solid seen from straight above with its lowest point resting on the ground:
// model (x, y) maps to screen (cx + x, cy + y).
void RenderSolid(cairo_t* cr, const TSolid& solid, double cx, double cy, const TRenderOptions& options = {});

} // namespace art
