// The road's shared numbers and tools: the pictures' widths, the wall sizes, the scenery theme
// palettes, seamless (periodic) noise and pixel layers, and the drawing functions other pictures
// (the help pages) reuse: a wall piece, a roadside plant, a patch of scenery ground and a piece
// of narrow road.
#pragma once

#include "common.h"
#include "world/segment_kinds.h"
#include "world/wall_layouts.h"

#include <cairo.h>

#include <array>
#include <cstdint>
#include <vector>

namespace art::road {

// The segment kinds' pictures, entry and exit points and asphalt half-widths, and where the
// walls stand on them, are the game's own tables (SegmentKinds, WallLayouts). The pictures'
// widths: the narrow road's asphalt runs from its left edge (142 left of the centre line, as far
// as the picture reaches) to the drivable edge 150 right of it; the others hold exactly the
// drivable band, whose half-width is a few pixels less than the entry offset.
constexpr std::array<int, SegmentKindCount> ImageWidths{292, 550, 694, 550, 550, 694, 694};

// Walls: the tile is the collision box, so the picture fills it. Two pieces stand end to end
// along each side of a segment.
constexpr int WallWidth = 20;
constexpr int WallLength = 150;
// The median's end piece ("razdel"), wide enough to cap the median in both segments that use it.
constexpr int DividerWidth = 128;
constexpr int DividerHeight = 40;
// Half the width of the median between the outer faces of its two walls.
constexpr int MedianHalfWidth = 60;

// The drawn body of a "razdel" frame inside its tile (the rest of the tile stays clear), as a
// path: a block whose rounded nose faces the oncoming traffic (down in frame 0, up in frame 1).
void DividerBodyPath(cairo_t* cr, int frame);
// Where the body's centre sits across the tile, relative to the tile's centre: the two segments
// that use the piece place it a few pixels away from the median it caps.
double DividerBodyShift(int frame);

// Scenery themes: 0 summer, 1 autumn, 2 winter.
constexpr int ThemeCount = 3;
struct TTheme {
    TRgb Ground, GroundDark, GroundLight, Dirt, Accent1, Accent2, Accent3;
};
extern const TTheme Themes[ThemeCount];

// Deterministic hashing.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed);
double HashUnit(int32_t x, int32_t y, uint32_t seed); // 0 <= h < 1

// Smooth value noise that wraps after periodX and periodY (which need not be whole pixels), with
// cellsX x cellsY lattice cells per period; `octaves` layers, each with twice the cells and
// `gain` times the weight of the one before. Values lie in about -1..1.
class TNoise {
  public:
    TNoise(double periodX, double periodY, int cellsX, int cellsY, int octaves, uint32_t seed,
           double gain = 0.5);
    double operator()(double x, double y) const;

  private:
    struct TOctave {
        int CellsX, CellsY;
        double ScaleX, ScaleY, Weight;
        std::vector<float> Lattice;
    };
    std::vector<TOctave> Octaves;
};

double SmoothStep(double t); // 0 below 0, 1 above 1, smooth between
double Clamp01(double t);

// A pixel layer the families fill directly (noise textures) and then paint through Cairo.
class TLayer {
  public:
    TLayer(int width, int height);
    ~TLayer();
    TLayer(const TLayer&) = delete;
    TLayer& operator=(const TLayer&) = delete;
    int Width() const { return W; }
    int Height() const { return H; }
    // Colour components 0..1 (not premultiplied), alpha 0..1.
    void Set(int x, int y, TRgb c, double alpha = 1.0);
    double Alpha(int x, int y) const;
    void ScaleAlpha(int x, int y, double factor);
    // A Cairo context drawing into the layer (the caller destroys it).
    cairo_t* Context();
    // Paints the layer onto `cr` with its top-left corner at (x, y).
    void PaintOn(cairo_t* cr, double x = 0, double y = 0, double alpha = 1.0);
    cairo_surface_t* Surface() { return Surf; }

  private:
    int W, H;
    cairo_surface_t* Surf;
};

// ---- Drawing shared with other pictures ----

// A wall piece at its tile size with its top-left corner at the origin: type 0 "wall1"
// (concrete barrier, road side on the left), 1 "wall2" (red and white plastic barriers),
// 2 and 3 the frames of "razdel" (the median's end with its crash cushion).
void DrawWall(cairo_t* cr, int type);
// A roadside plant of a theme centred in a size x size box at the origin: set 0 the small
// plants of "treesN_1" (bushes, flowers, rocks), set 1 the trees of "treesN_2"; frame 0..5.
void DrawPlant(cairo_t* cr, int theme, int set, int frame, double size);
// A patch of a theme's ground (the texture of "back1".."back3") filling w x h at the origin.
void DrawGroundPatch(cairo_t* cr, int theme, int width, int height);
// A straight piece of the narrow road, `height` pixels tall and 292 wide (centre line at 142),
// with its markings and kerbs, at the origin.
void DrawNarrowRoadPiece(cairo_t* cr, int height);

} // namespace art::road
