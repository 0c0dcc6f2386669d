// "trucks": an orange-cabbed lorry with four loads, one per variant: a shipping container,
// logs, a tank and a flatbed of crates. The game lays the carried bonus's marker over the
// load at the pivot, so the loads keep that area calm.
#include "artgen.h"
#include "vehicle_art.h"
#include "vehicle_paint.h"

#include <cmath>

using namespace art;
using namespace art::veh;

namespace {

// 56 x 136: a lorry reads as a lorry when it is clearly longer and wider than the cars (44..50
// x 84..88) yet fits one lane of the narrow road (lanes 84 apart).
constexpr int Width = 56, Height = 136;
constexpr double CabLength = 34, LoadTop = 38; // road view: nose at y = 0
constexpr TRgb Cab = Rgb(242, 126, 26);

void Cabin(cairo_t* cr) {
    double cx = Width / 2.0, hw = 25;
    // Mirrors on arms, reaching the tile's sides.
    for (double s : {-1.0, 1.0}) {
        cairo_move_to(cr, cx + s * hw, 10);
        cairo_line_to(cr, cx + s * 27.2, 8);
        cairo_set_line_width(cr, 1.2);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.17);
        cairo_stroke(cr);
        RoundedRect(cr, cx + s * 26.2 - 1.8, 5, 3.6, 6, 1.2);
        FillVertical(cr, 5, 11, Rgb(80, 82, 88), Rgb(20, 20, 24));
        cairo_new_path(cr);
    }
    // Front wheels just under the cab.
    for (double s : {-1.0, 1.0}) Tyre(cr, cx + s * (hw - 2.5), 22, 7, 14);
    TPath cab = [&](cairo_t* c) {
        SymmetricOutline(c, cx, 0.4, CabLength, {{1.5, 21}, {4, 24.4}, {12, 25}, {28, 25}, {33, 24}}, 0.6);
    };
    PaintBase(cr, cab, Cab, cx - hw, cx + hw);
    // Bumper and grille along the nose.
    cairo_save(cr);
    cab(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, Width, 3);
    FillVertical(cr, 0, 3, Rgb(70, 72, 78), Rgb(30, 30, 34));
    cairo_new_path(cr);
    cairo_restore(cr);
    // Windscreen in two halves.
    for (double s : {-1.0, 1.0}) {
        TPath glass = [&](cairo_t* c) {
            double x0 = s < 0 ? cx - 22 : cx + 0.8, x1 = s < 0 ? cx - 0.8 : cx + 22;
            cairo_move_to(c, x0, 4.5 + (s < 0 ? 1 : 0));
            cairo_line_to(c, x1, 4.5 + (s < 0 ? 0 : 1));
            cairo_line_to(c, x1, 10.5);
            cairo_line_to(c, x0, 10.5);
            cairo_close_path(c);
        };
        PaintGlass(cr, glass, cx - 22, 4.5, cx + 22, 10.5);
    }
    // Roof with an air deflector and a sun visor, and running lights.
    TPath roof = [&](cairo_t* c) { RoundedRect(c, cx - 22, 11.5, 44, 20, 4); };
    PaintBase(cr, roof, Shade(Cab, 0.08), cx - 22, cx + 22);
    PaintFinish(cr, roof, Cab, cx - 22, 11.5, cx + 22, 31.5, 0.8);
    TPath deflector = [&](cairo_t* c) { RoundedRect(c, cx - 17, 15, 34, 12, 5); };
    PaintBase(cr, deflector, Shade(Cab, -0.08), cx - 17, cx + 17);
    PaintFinish(cr, deflector, Cab, cx - 17, 15, cx + 17, 27, 1.2);
    for (int i = -2; i <= 2; ++i) {
        Ellipse(cr, cx + i * 6, 12.8, 1.4, 0.9);
        cairo_set_source_rgb(cr, 1, 0.75, 0.2);
        cairo_fill(cr);
    }
    for (double s : {-1.0, 1.0}) HeadLamp(cr, cx + s * 18, 1.9, 3.6, 1.5);
    PaintFinish(cr, cab, Cab, cx - hw, 0, cx + hw, CabLength);
}

// The chassis between cab and load, and the load's rear wheels.
void Chassis(cairo_t* cr) {
    double cx = Width / 2.0;
    cairo_rectangle(cr, cx - 8, CabLength - 2, 16, LoadTop - CabLength + 4);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.13);
    cairo_fill(cr);
    for (double y : {108.0, 124.0})
        for (double s : {-1.0, 1.0}) Tyre(cr, cx + s * (Width / 2.0 - 3.5), y, 7, 14);
}

// A flat deck for loads that do not fill the outline.
void Deck(cairo_t* cr) {
    RoundedRect(cr, 1.5, LoadTop, Width - 3, Height - LoadTop - 0.5, 1.5);
    FillVertical(cr, LoadTop, Height, Rgb(86, 80, 72), Rgb(60, 56, 50));
    cairo_new_path(cr);
    cairo_set_line_width(cr, 0.6);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    for (double x = 6; x < Width - 3; x += 5.5) {
        cairo_move_to(cr, x, LoadTop + 1);
        cairo_line_to(cr, x, Height - 1);
    }
    cairo_stroke(cr);
    for (double s : {-1.0, 1.0}) TailLamp(cr, Width / 2.0 + s * 22, Height - 1.6, 3.2, 1.3);
}

void Container(cairo_t* cr) {
    TRgb steel = Rgb(118, 128, 140);
    TPath box = [](cairo_t* c) { RoundedRect(c, 0.5, LoadTop, Width - 1, Height - LoadTop - 0.5, 1.5); };
    PaintBase(cr, box, steel, 0, Width);
    // Corrugated roof: ribs across, lit on their upper faces.
    for (double y = LoadTop + 4; y < Height - 3; y += 4) {
        cairo_rectangle(cr, 2, y, Width - 4, 1.4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
        cairo_fill(cr);
        cairo_rectangle(cr, 2, y + 1.4, Width - 4, 1.2);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
        cairo_fill(cr);
    }
    // Corner castings and a painted band.
    for (double x : {1.0, Width - 5.0})
        for (double y : {LoadTop + 0.5, Height - 5.0}) {
            cairo_rectangle(cr, x, y, 4, 4);
            cairo_set_source_rgb(cr, 0.2, 0.21, 0.23);
            cairo_fill(cr);
        }
    cairo_rectangle(cr, 0.5, LoadTop + 12, Width - 1, 5);
    SetColor(cr, Rgb(200, 60, 40), 0.8);
    cairo_fill(cr);
    PaintFinish(cr, box, steel, 0, LoadTop, Width, Height, 0.6);
}

void Logs(cairo_t* cr) {
    Deck(cr);
    TRandom rnd(77);
    // Logs lie lengthwise, seen from above: rounded bark cylinders side by side.
    const int n = 6;
    double w = (Width - 4.0) / n;
    for (int layer = 0; layer < 2; ++layer)
        for (int i = 0; i < n - layer; ++i) {
            double x = 2 + i * w + layer * w / 2, y0 = LoadTop + 2 + rnd.Range(0, 4),
                   y1 = Height - 3 - rnd.Range(0, 5);
            TRgb bark = Mix(Rgb(120, 78, 44), Rgb(92, 60, 34), rnd.Unit());
            RoundedRect(cr, x + 0.2, y0, w - 0.4, y1 - y0, w / 2);
            cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
            TRgb hi = Shade(bark, 0.3 + layer * 0.1), lo = Shade(bark, -0.5);
            cairo_pattern_add_color_stop_rgb(p, 0, lo.R, lo.G, lo.B);
            cairo_pattern_add_color_stop_rgb(p, 0.3, hi.R, hi.G, hi.B);
            cairo_pattern_add_color_stop_rgb(p, 1, lo.R, lo.G, lo.B);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            // Bark furrows.
            cairo_set_line_width(cr, 0.5);
            cairo_set_source_rgba(cr, 0.1, 0.05, 0.02, 0.45);
            for (int k = 0; k < 5; ++k) {
                double fx = x + rnd.Range(1.5, w - 1.5), fy = rnd.Range(y0 + 3, y1 - 12);
                cairo_move_to(cr, fx, fy);
                cairo_line_to(cr, fx + rnd.Range(-0.6, 0.6), fy + rnd.Range(5, 11));
            }
            cairo_stroke(cr);
            // Sawn end grain at the back.
            Ellipse(cr, x + w / 2, y1 - 1.6, w / 2 - 0.6, 1.6);
            SetColor(cr, Rgb(222, 180, 120));
            cairo_fill(cr);
        }
    // Chains holding the load.
    for (double y : {60.0, 92.0, 122.0}) {
        cairo_rectangle(cr, 0.5, y, Width - 1, 1.6);
        FillVertical(cr, y, y + 1.6, Rgb(190, 190, 196), Rgb(70, 70, 76));
        cairo_new_path(cr);
    }
}

void Tank(cairo_t* cr) {
    Deck(cr);
    // A polished tank: a cylinder lying lengthwise, strongly lit along its left flank.
    TPath tank = [](cairo_t* c) { RoundedRect(c, 2, LoadTop + 1, Width - 4, Height - LoadTop - 4, 12); };
    cairo_new_path(cr);
    tank(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(2, 0, Width - 2, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.47, 0.5);
    cairo_pattern_add_color_stop_rgb(p, 0.22, 0.95, 0.96, 0.98);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 0.78, 0.8, 0.83);
    cairo_pattern_add_color_stop_rgb(p, 0.8, 0.42, 0.44, 0.48);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.22, 0.23, 0.26);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Hoops, a walkway and the filling hatches on top.
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.15, 0.16, 0.18, 0.5);
    for (double y = LoadTop + 14; y < Height - 10; y += 21) {
        cairo_move_to(cr, 3, y);
        cairo_line_to(cr, Width - 3, y);
    }
    cairo_stroke(cr);
    cairo_rectangle(cr, Width / 2.0 - 3, LoadTop + 4, 6, Height - LoadTop - 12);
    cairo_set_source_rgba(cr, 0.2, 0.21, 0.24, 0.55);
    cairo_fill(cr);
    for (double y : {LoadTop + 24, LoadTop + 70}) {
        cairo_arc(cr, Width / 2.0, y, 5, 0, 2 * M_PI);
        FillVertical(cr, y - 5, y + 5, Rgb(230, 232, 236), Rgb(90, 92, 98));
        cairo_set_line_width(cr, 0.8);
        cairo_set_source_rgb(cr, 0.25, 0.26, 0.3);
        cairo_stroke(cr);
    }
    // Hazard diamond at the back.
    double hy = Height - 14;
    cairo_move_to(cr, Width / 2.0, hy - 5);
    cairo_line_to(cr, Width / 2.0 + 5, hy);
    cairo_line_to(cr, Width / 2.0, hy + 5);
    cairo_line_to(cr, Width / 2.0 - 5, hy);
    cairo_close_path(cr);
    SetColor(cr, Rgb(230, 60, 30));
    cairo_fill(cr);
    EdgeCrescent(cr, tank, -2, -2, pal::Black, 0.35);
}

void Crates(cairo_t* cr) {
    Deck(cr);
    // Stacks of wooden crates, a few sizes, under two ratchet straps.
    struct TCrate {
        double X, Y, W, H;
    };
    const TCrate crates[] = {{2.5, 40, 25, 22},   {28.5, 40, 25, 18}, {2.5, 64, 16, 20},
                             {19.5, 64, 34, 20},  {2.5, 86, 26, 24},  {29.5, 86, 24, 14},
                             {29.5, 102, 24, 14}, {2.5, 112, 20, 20}, {23.5, 118, 30, 14}};
    TRandom rnd(31);
    for (const TCrate& c : crates) {
        TRgb wood = Mix(Rgb(196, 150, 92), Rgb(168, 120, 70), rnd.Unit());
        cairo_rectangle(cr, c.X + 1, c.Y + 1, c.W, c.H);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_fill(cr);
        TPath box = [&c](cairo_t* k) { cairo_rectangle(k, c.X, c.Y, c.W, c.H); };
        PaintBase(cr, box, wood, c.X, c.X + c.W);
        cairo_set_line_width(cr, 0.6);
        cairo_set_source_rgba(cr, 0.25, 0.15, 0.05, 0.5);
        for (double y = c.Y + 4; y < c.Y + c.H - 1; y += 4) {
            cairo_move_to(cr, c.X + 0.5, y);
            cairo_line_to(cr, c.X + c.W - 0.5, y);
        }
        cairo_stroke(cr);
        // Battens round the edges and a diagonal brace.
        cairo_rectangle(cr, c.X + 1, c.Y + 1, c.W - 2, c.H - 2);
        cairo_move_to(cr, c.X + 1.5, c.Y + c.H - 1.5);
        cairo_line_to(cr, c.X + c.W - 1.5, c.Y + 1.5);
        cairo_set_line_width(cr, 1.6);
        SetColor(cr, Shade(wood, -0.25));
        cairo_stroke(cr);
        PaintFinish(cr, box, wood, c.X, c.Y, c.X + c.W, c.Y + c.H, 0.4);
    }
    for (double y : {76.0, 108.0}) {
        cairo_rectangle(cr, 0.5, y, Width - 1, 2.2);
        FillVertical(cr, y, y + 2.2, Rgb(255, 200, 40), Rgb(180, 120, 10));
        cairo_new_path(cr);
    }
}

void DrawTruck(cairo_t* cr, int variant) {
    Chassis(cr);
    switch (variant) {
    case 0:
        Container(cr);
        break;
    case 1:
        Logs(cr);
        break;
    case 2:
        Tank(cr);
        break;
    default:
        Crates(cr);
        break;
    }
    Cabin(cr);
}

} // namespace

namespace art::veh {
void DrawTruckRoadView(cairo_t* cr, int variant) {
    DrawTruck(cr, variant);
}
TTileSize TruckTile() {
    return {Width, Height};
}
} // namespace art::veh

ARTGEN_FAMILY(race_trucks) {
    AddImage(TArchiveId::Race, "trucks", Width, Height, 4,
             [](cairo_t* cr, int variant) { DrawVehicleTile(cr, 5, variant); });
}
