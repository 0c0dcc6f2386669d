// The main menu (gsMainMenu): greets the current player and offers start, options, high
// scores, help, the link, the player list and quit. Starting a game loads the race images
// the first time, with the "loading" picture on screen meanwhile.
#pragma once

class TForm1;
class TMenuKit;

class TMainMenu {
  public:
    explicit TMainMenu(TForm1& form);
    void Enter();
    void Tick();
    void Leave();
    // The "b_stgame" click.
    void StartGame();
    // Opens "play.url" through the desktop when it exists.
    static void OpenLinkFile();

  private:
    TForm1& Form;
    TMenuKit& Kit;
};
