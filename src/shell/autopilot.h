// The autopilot: a driver that plays the race through the same key arrays a player's keyboard
// fills, deciding every tick from what the game shows (the way points ahead and their lanes,
// obstacles on the road, opponents), and clicks through the screens after a race, and into the
// next game after the last, with the mouse events a player would make. Used by the headless
// runner (--autopilot).
#pragma once

#include "platform/script.h"

#include <vector>

class TRace;
struct TKeyState;

class TAutopilot {
  public:
    // One decision before a tick: presses and releases the driving keys as a keyboard would,
    // and returns the mouse events to deliver (a click on a result screen's button).
    std::vector<TInputEvent> Step(TRace& race, TKeyState& keys, int gameState);

    // The lane (0..3) the autopilot rides in; it changes lanes when something blocks it.
    int Lane = 0;

  private:
    int ScreenTicks = 0; // ticks spent in the current state
    int LastState = -1;
    void Drive(TRace& race, TKeyState& keys);
    // Holds or lets go of a key; letting go marks its release, as the keyboard does.
    static void Hold(TKeyState& keys, int code, bool down);
};
