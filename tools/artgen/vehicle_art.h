// The race's vehicles as drawing functions: the families that fill the race archive use them,
// and so can the help pages, which show the same cars, trucks, police cars and bike.
// Kinds follow the game: -1 the player's bike, 0..4 opponent cars, 5 truck, 6 police car.
#pragma once

#include <cairo.h>

namespace art {

struct TTileSize {
    int Width, Height;
};

// The tile size of a kind's race image ("biker1", "car1".."car5", "trucks", "policecar").
TTileSize VehicleTile(int kind);

// Draws a vehicle exactly as its race image holds it: facing the bottom of the tile, the tile's
// top-left corner at (0, 0). Cars: variant 0..4 (4 armed); trucks 0..3 (cargo); police 0..1.
// The bike: variant 0 is "biker1" (hands on the bars), 1..4 the gun, shotgun, rifle and bazooka
// pictures; `lean` is the lean frame 0..6 (3 upright) and is ignored for the other kinds.
void DrawVehicleTile(cairo_t* cr, int kind, int variant, int lean = 3);

// For the help pages: a vehicle facing up the screen (as it drives in the race, and lit the
// same way), scaled uniformly to fit the box x, y, w, h and centred in it.
void DrawVehicleIcon(cairo_t* cr, int kind, int variant, double x, double y, double w, double h);

// The bike thrown off in a crash, frame 0..9 of "biker_fall", in its tile.
void DrawBikerFallTile(cairo_t* cr, int frame);

// Internal to the vehicle families: each kind drawn in road view (facing up, lit from the
// top-left) in a box of its tile size.
namespace veh {
TTileSize CarTile(int kind);
TTileSize TruckTile();
TTileSize PoliceTile();
TTileSize BikerTile();
void DrawCarRoadView(cairo_t* cr, int kind, int variant);
void DrawTruckRoadView(cairo_t* cr, int variant);
void DrawPoliceRoadView(cairo_t* cr, int variant);
void DrawBikerRoadView(cairo_t* cr, int picture, int lean);
} // namespace veh

} // namespace art
