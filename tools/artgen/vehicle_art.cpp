// Dispatch of the vehicle drawing functions by kind (see vehicle_art.h): tiles for the race
// archive and fitted icons for the help pages.
#include "vehicle_art.h"

#include "vehicle_paint.h"

#include <algorithm>

namespace art {

// Maps a vehicle kind to its tile size and road-view painter: negative kinds are the bike, 5 the
// truck, 6 the police car, and any other kind a car, clamped to at most 4. The drawing is then
// placed either into its tile, turned half a turn, or scaled into a box for the help pages.
TTileSize VehicleTile(int kind) {
    if (kind < 0) return veh::BikerTile();
    if (kind == 5) return veh::TruckTile();
    if (kind == 6) return veh::PoliceTile();
    return veh::CarTile(std::min(kind, 4));
}

namespace {

void DrawRoadView(cairo_t* cr, int kind, int variant, int lean) {
    if (kind < 0)
        veh::DrawBikerRoadView(cr, variant, lean);
    else if (kind == 5)
        veh::DrawTruckRoadView(cr, variant);
    else if (kind == 6)
        veh::DrawPoliceRoadView(cr, variant);
    else
        veh::DrawCarRoadView(cr, std::min(kind, 4), variant);
}

} // namespace

void DrawVehicleTile(cairo_t* cr, int kind, int variant, int lean) {
    TTileSize size = VehicleTile(kind);
    cairo_save(cr);
    // Turns the road view half a turn about the tile, so the painter's upward-facing vehicle lands
    // facing down in the tile.
    veh::TileFromRoadView(cr, size.Width, size.Height);
    DrawRoadView(cr, kind, variant, lean);
    cairo_restore(cr);
}

void DrawVehicleIcon(cairo_t* cr, int kind, int variant, double x, double y, double w, double h) {
    TTileSize size = VehicleTile(kind);
    // Uniform fit: a 40x80 tile in a 60x60 box gives min(1.5, 0.75) = 0.75, so the 30x60 drawing
    // is offset 15 right and 0 down.
    double scale = std::min(w / size.Width, h / size.Height);
    cairo_save(cr);
    cairo_translate(cr, x + (w - size.Width * scale) / 2, y + (h - size.Height * scale) / 2);
    cairo_scale(cr, scale, scale);
    // There is no half-turn here, so the icon faces up; lean 3 is the upright frame.
    DrawRoadView(cr, kind, variant, 3);
    cairo_restore(cr);
}

} // namespace art
