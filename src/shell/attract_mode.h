// Attract mode: after 30 seconds on the main menu without input, a demo race at a random level
// from 1 to 6, ridden by the autopilot with the word "DEMO" on the screen, until any key, click
// or mouse movement (or the end of its race) brings the main menu back. A demo records no score
// and saves nothing.
#pragma once

class TForm1;
class TAutopilot;

class TAttractMode {
  public:
    explicit TAttractMode(TForm1& form) : Form(form) {}

    // Idle main-menu ticks before a demo starts.
    static constexpr int IdleTicksBeforeDemo = 30 * 90;

    // Before each frame tick: counts the idle ticks on the main menu and starts the demo; ends a
    // demo that was interrupted or whose race is over.
    void Tick();
    // Any key, click or mouse movement of the player.
    void Input();
    bool Running() const { return Demo; }

  private:
    TForm1& Form;
    int IdleTicks = 0;
    bool Demo = false, EndRequested = false, OwnAutopilot = false;
    void Start();
    void End();
};
