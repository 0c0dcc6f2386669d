// Draw order of every sprite, back to front, in one place: the race first, then the menus. The
// sprite engine draws lower Z first; the menu panels and the cursor lie above all of the race.
#pragma once

namespace zl {
constexpr int RoadBack = 0; // scenery tiles beside the road
constexpr int Wall = 28;    // walls along the road edges and the median
constexpr int Tree = 29;    // trees and the finish marker
constexpr int FinishMarker = 29;
constexpr int Road = 30;     // road segments
constexpr int Obstacle = 31; // puddles, bombs, spikes, barriers, boxes, posts, cans
constexpr int Shadow = 48;   // the bike's shadow
constexpr int Smoke = 49;    // exhaust smoke, skid puffs, enemy shots
constexpr int EnemyShot = 49;
constexpr int Vehicle = 50;     // the bike and the opponents
constexpr int BonusImage = 51;  // the pickup an opponent carries
constexpr int GroundPoint = 52; // invisible ground-contact markers; fire smoke
constexpr int FireSmoke = 52;
constexpr int Attached = 55;      // flames and police lights on their cars
constexpr int FinishLine = 60;    // the invisible finish trigger
constexpr int SpeederUnder = 478; // dashboard, lowest piece
constexpr int Bar = 479;          // health and fuel bars
constexpr int Speeder = 480;      // the dashboard housing
constexpr int PlayerShot = 500;   // the player's shots, flashes and explosions
constexpr int Effect = 500;
constexpr int PanelShield = 505;
constexpr int Gauge = 510;      // needle, lamps, weapon panel
constexpr int Words = 851;      // the start countdown, in front of everything
constexpr int RacePanel = 2000; // result screens and dialogs over the race

// ---- Menus ----
constexpr int MenuPanel = 20;   // screen panels and the title logo
constexpr int MenuDialog = 22;  // the clear-scores dialog over the high-score screen
constexpr int MenuLight = 149;  // the glowing menu lights
constexpr int MenuFront = 500;  // help pages and the quit dialog
constexpr int ChooseLine = 610; // the highlight of the selected player row
constexpr int Cursor = 90000;   // the game's mouse cursor, above everything
} // namespace zl
