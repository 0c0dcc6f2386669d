// The dispatch of the game states: each state code has up to three handlers (enter, tick,
// leave). Codes that are not states, and states whose handlers do not exist yet, do nothing.
#pragma once

#include "shell/game_state.h"

#include <array>
#include <functional>

struct TStateHandlers {
    std::function<void()> Enter, Tick, Leave;
};

class TStateMachine {
  public:
    // Installs the handlers of a state (replacing any before).
    void Register(int code, TStateHandlers handlers);
    // Each runs the handler of `code` (tracing "enter NAME" and "leave NAME"); none of them
    // changes the current state by itself: enter handlers set it.
    void EnterState(int code);
    void LeaveState(int code);
    void TickState(int code);

  private:
    const TStateHandlers* Find(int code) const;
    std::array<TStateHandlers, MaxStateCode + 1> Table;
};
