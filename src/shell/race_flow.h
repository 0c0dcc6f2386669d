// The race flow: a new game and the next level, the race and crash states with their ticks in
// their fixed order (countdown, wrong way, recovery, crash and respawn), the race clock, the
// dashboard figures, tearing the race down, and the race's trace line.
#pragma once

#include <string>

class TForm1;
class TRace;

class TRaceFlow {
  public:
    // Registers gsRace and gsCrash with the form's state machine.
    explicit TRaceFlow(TForm1& form);

    // Three lives, no score, the first level.
    void NewGame();
    // The next level; lives and score carry over.
    void NextLevel();
    // One firing of the 10 ms race timer.
    void RaceTimerTimer();
    // The three dashboard numbers: score, level, lives.
    void DrawRaceFigures();
    // Loads the race images once; false (the game is closing) when they cannot be loaded.
    bool EnsureRaceImages();
    // What the start button does, then the levels up to `level`, then the race (--race).
    void StartAtLevel(int level);
    // Called once per frame tick after the state's handler: writes the race line every 90 ticks
    // while racing, and once when the race state is left for another.
    void TraceTick(long tick);
    // The race line as the trace writes it (without the tick).
    std::string RaceLine() const;

  private:
    TForm1& Form;
    TRace& R;
    bool WasRacing = false;
    int FallCounter = 0;
    // From entering the crash until its respawn (or the race's end): a dialog over the fall
    // returns to the race state, and the race tick hands the fall back to the crash tick.
    bool CrashUnderWay = false;

    void EnterRace();
    void TickRace();
    void LeaveRace();
    void EnterCrash();
    void TickCrash();
    void LeaveCrash();
    // Clear, free the dead, begin, draw and move every sprite.
    void DrawAndMove();
    // Escape and pause keys of the race and the crash.
    void DialogKeys();
    // Puts the player at lane `lane` of way point w, heading up the road and standing.
    void PutOnWayPoint(int w, int lane);
    void FinishDelay();
    // What the race and the crash tick share after drawing: the figures, the way points, the
    // finish delay, presenting the frame, then the dialog keys.
    void EndTick();
    void WriteCentred(int fontIndex, int x, int y, const std::string& text);
};
