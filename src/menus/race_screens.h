// The screens around the race: pause and the quit-race dialog over the frozen race, and after a
// race the race-over, time's-up, game-over, final-score and send-score screens, drawn with the
// race images over the race's last frame.
#pragma once

class TForm1;
class TMenuKit;
class TGameMenuScreen;

// The race-over screen's timing, one tick: the cars figure from the 111th tick (RaceOverStep 3),
// the score from the 181st (4), then DelayTicks counts from 0 and the next-race button is due
// once it reaches 101. Returns true when the button is to show.
bool RaceOverTick(int& menuTicks, int& delayTicks, int& raceOverStep);
// The final-score screen's timing, one tick: true when the go-on button is to show.
bool YourScoreTick(int& menuTicks);

class TRaceScreens {
  public:
    explicit TRaceScreens(TForm1& form);

    int RaceOverStep = 0; // how many figures the race-over screen shows (2 to 4)

  private:
    void EnterPause();
    void TickPause();
    void LeavePause();
    void EnterMenuExitGame();
    void TickMenuExitGame();
    void LeaveMenuExitGame();
    void ResumeRace();
    void QuitRace();
    void EnterRaceOver();
    void TickRaceOver();
    void NextRace();
    void EnterTimesUp();
    void TickTimesUp();
    void EnterGameOver();
    void TickGameOver();
    void EnterYourScore();
    void TickYourScore();
    void EnterSendScore();
    void TickSendScore();
    void FinishGame(bool send);

    // Stops the race clock; restarts it only once the player has control (after the start).
    void StopRaceClock();
    void RestartRaceClock();
    void ShowCursor(bool shown);
    void ShowPlayer();
    // The frame of the dialogs over the race, in two halves around the screen's own texts:
    // the race's sprites unmoved, the dark overlay (when asked), the panel, the controls and a
    // cursor step; then the cursor on top and the present.
    void BeginDialogFrame(bool overlay);
    void EndDialogFrame();
    // Kills the panel, frees the controls and the dead sprites.
    void CloseDialog();

    TForm1& Form;
    TMenuKit& Kit;
    TGameMenuScreen* Panel = nullptr;
};
