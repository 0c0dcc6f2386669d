// Replays: a game from its start to its final score, as the header the game starts from (seed,
// level, name, what was held) and every step the loop handed it (input, race-clock firings,
// ticks). TReplayWriter encodes, ReadReplay checks a whole file and TReplaySteps plays its steps
// back. docs/replay-format.md describes the file.
#pragma once

#include "platform/script.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a replay says about the game it holds.
struct TReplayHeader {
    std::string Build; // the build identity of the program that recorded it
    uint64_t Seed = 0; // the random generator's state when the game started
    int Level = 1;     // the level the game started at
    std::string Name;  // the player's name as typed
    bool HasScore = false;
    long long Score = 0;        // the final score as recorded (only a finished game has one)
    int MouseX = 0, MouseY = 0; // where the mouse was when the game started
    std::vector<int> Held;      // virtual-key codes held down when the game started
};

// Limits of what a replay may be: a reader refuses more before it reads or inflates it.
constexpr std::size_t MaxReplayFileBytes = 4u << 20;
constexpr std::size_t MaxReplayStepBytes = 16u << 20;
constexpr std::size_t MaxReplayTextBytes = 256;
// The longest name a header may carry, escaped.
constexpr std::size_t MaxReplayNameBytes = 256;

// The name as the header writes it: "\" doubled, bytes outside 0x20..0x7e as "\xHH".
std::string EscapeReplayName(const std::string& name);
// The inverse; false on a malformed escape.
bool UnescapeReplayName(const std::string& text, std::string& name);

// Collects the steps of a game as they happen and makes the file at the end.
class TReplayWriter {
  public:
    void Add(const TLoopStep& step);
    // An input event made at the start of the tick last added (the autopilot holds keys so):
    // it goes before that tick, after the firings that came before it.
    void AddAtTickStart(const TInputEvent& event);
    // Ticks added so far.
    long Ticks() const { return TickCount; }
    // The whole file: header, then the compressed steps.
    std::string Finish(const TReplayHeader& header);

  private:
    void FlushFirings();
    // An input event's code and values.
    void AddInput(const TInputEvent& e);
    std::string Steps;
    long PendingFirings = 0; // of timer 0, written together with the next tick
    long TickCount = 0;
    bool LastWasTick = false;
};

// A replay read and checked: its header, and its steps unpacked.
struct TReplay {
    TReplayHeader Header;
    std::string Steps;
    long Ticks = 0; // the ticks its steps hold
};

// Reads a whole file. False with a reason ("the header has no seed line") when it is not a
// replay, is cut short, or holds values out of range; the steps are checked to the end.
bool ReadReplay(const std::string& bytes, TReplay& replay, std::string& reason);
// Reads only the header (the high-score table's check of which file is whose).
bool ReadReplayHeader(const std::string& bytes, TReplayHeader& header, std::string& reason);

// Plays back the checked steps of a replay, one at a time.
class TReplaySteps {
  public:
    explicit TReplaySteps(const std::string& steps) : Steps(steps) {}
    // The next step; false at the end.
    bool Next(TLoopStep& step);
    bool AtEnd() const { return PendingFirings == 0 && !PendingTick && Pos >= Steps.size(); }

  private:
    const std::string& Steps;
    std::size_t Pos = 0;
    long PendingFirings = 0;
    int PendingTimer = 0;
    bool PendingTick = false;
};
