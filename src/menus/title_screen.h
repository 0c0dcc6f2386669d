// The title screen (gsLogo): the logo fades in on black for a fixed 450 ticks, then the game
// opens the main menu, or the first-player screen when no player exists yet.
#pragma once

class TForm1;
class TMenuKit;
class TMenuScreen;

class TTitleScreen {
  public:
    explicit TTitleScreen(TForm1& form);
    void Enter();
    void Tick();
    void Leave();

  private:
    TForm1& Form;
    TMenuKit& Kit;
    TMenuScreen* Panel = nullptr;
};
