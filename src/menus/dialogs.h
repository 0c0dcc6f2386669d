// The yes/no dialogs of the menus: quitting the program (gsExitTheGame, which leads to the
// exit promotion screen) and clearing the high scores (gsClearHiScores).
#pragma once

class TForm1;
class TMenuKit;
class TMenuScreen;

class TMenuDialogs {
  public:
    explicit TMenuDialogs(TForm1& form);

  private:
    void EnterExitTheGame();
    void TickExitTheGame();
    void LeaveExitTheGame();
    void QuitProgram();
    void EnterClearHiScores();
    void TickClearHiScores();
    void LeaveClearHiScores();

    TForm1& Form;
    TMenuKit& Kit;
    TMenuScreen* Panel = nullptr;
};
