// The game's states: every screen, dialog and the race is one state with enter, tick and
// leave handlers, selected by its code through the main form's dispatch (unit_pr.h).
#pragma once

#include <cstdint>

enum TGameStateCode : uint8_t {
    gsMenuExitGame = 0,
    gsAddPlayer = 1,
    gsLogo = 3,
    gsMainMenu = 4,
    gsHelp = 6,
    gsOptions = 7,
    gsHiScores = 8,
    gsClearHiScores = 9,
    gsExitTheGame = 10,
    gsRace = 12,
    gsGameOver = 13,
    gsRaceOver = 16,
    gsPause = 20,
    gsAddPlayerFromList = 21,
    gsChangePlayer = 22,
    gsDeletePlayer = 23,
    gsTimesUp = 24,
    gsYourScore = 25,
    gsSendScore = 26,
    gsCrash = 27,
    gsShareScreen = 28,
};

// Highest code a state can have; dispatch tables have this many + 1 entries.
constexpr int MaxStateCode = 28;

// The state's name as the trace writes it ("gsMainMenu"), or nullptr for a code that is not a
// state (2, 5, 11, 14, 15, 17, 18, 19 and anything above 28).
const char* StateName(int code);

// What the race asks of the one who runs the states (the main form): the current state code,
// and, when the bike crosses the finish line, to count the race-over delay from 0.
class TStateHost {
  public:
    virtual uint8_t CurrentState() const = 0;
    virtual void RestartFinishDelay() = 0;

  protected:
    ~TStateHost() = default;
};
