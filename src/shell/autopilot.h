// The autopilot: a driver that plays the race through the same key arrays a player's keyboard
// fills, deciding every tick from what the game shows (the way points ahead and their lanes,
// obstacles on the road, opponents), and clicks through the screens after a race, and into the
// next game after the last, with the mouse events a player would make. Used by the headless
// runner (--autopilot).
#pragma once

#include "platform/script.h"

#include <array>
#include <vector>

class TRace;
class TPlayer;
struct TKeyState;
struct TPointD; // vehicles/quad.h

class TAutopilot {
  public:
    // One decision before a tick: presses and releases the driving keys as a keyboard would,
    // and returns the mouse events to deliver (a click on a result screen's button).
    std::vector<TInputEvent> Step(TRace& race, TKeyState& keys, int gameState);

    // The lane (0..3) the autopilot rides in; it changes lanes when something blocks it.
    int Lane = 0;

  private:
    static constexpr int Lanes = 4;
    // Something on the road near the bike: its centre, half its size, its velocity (cars only).
    struct TThing {
        double X, Y, HalfWidth, HalfHeight, Vx, Vy;
        bool Car;
    };
    // The way the road changes ahead: a split around a divider, a narrowing, a divider anywhere.
    struct TRoadAhead {
        bool Split = false, Narrowing = false, Divided = false;
    };

    int ScreenTicks = 0; // ticks spent in the current state
    int LastState = -1;
    void Drive(TRace& race, TKeyState& keys);
    // The cars and obstacles from just behind the pivot to 600 pixels ahead; `target` says
    // whether a car ahead is worth a shot.
    static std::vector<TThing> Survey(const TRace& race, TPointD pivot, bool& target);
    // How far ahead each lane is clear (0: something is beside the bike in it).
    static std::array<double, Lanes> ClearAhead(const TRace& race, const std::vector<TThing>& things,
                                                TPointD pivot, int from);
    static TRoadAhead ReadRoadAhead(const TRace& race, TPointD pivot, int from);
    // Whether the autopilot may ride in the lane with the road as it is ahead.
    bool LaneAllowed(int lane, const TRoadAhead& road) const;
    // Moves Lane for the road's shape ahead, then away from what blocks it.
    void ChooseLane(const TRace& race, TPointD pivot, int from, const std::array<double, Lanes>& clear);
    // A car that will meet the bike soon, on the paths both are on now: close no faster than the
    // brakes can undo, as a rider would.
    static bool MustBrake(const TPlayer& bike, const std::vector<TThing>& things);
    // Holds or lets go of a key; letting go marks its release, as the keyboard does.
    static void Hold(TKeyState& keys, int code, bool down);
};
