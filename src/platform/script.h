// Scripted input for headless runs: one event per line, "TICK KIND ARGS", parsed into the
// events the loop delivers before the given tick. docs/trace-and-script.md has the format.
#pragma once

#include <map>
#include <string>
#include <vector>

struct TInputEvent {
    // FocusLost and FocusGained: the window lost or regained the keyboard focus (lost also
    // stands for minimised).
    enum TKind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Text, Close, FocusLost, FocusGained };
    TKind Kind = KeyDown;
    int Code = 0;      // virtual-key code, or mouse button (1 left, 2 right)
    int X = 0, Y = 0;  // virtual-screen position
    std::string Chars; // typed text
};

// One step of what the loop hands the game: an input event as delivered, a firing of the
// loop's timer number `Timer` (the race clock is 0), or a frame tick. A recorded game is the
// list of its steps.
struct TLoopStep {
    enum TKind { Input, Fire, Tick };
    TKind Kind = Tick;
    TInputEvent Event;
    int Timer = 0;
};

// Events by the tick before which they are delivered, in delivery order.
using TScript = std::map<long, std::vector<TInputEvent>>;

// Parses a script's text. On a malformed line returns false with "line N: reason" in `error`.
bool ParseScript(const std::string& text, TScript& script, std::string& error);
