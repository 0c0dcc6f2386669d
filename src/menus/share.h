// The exit promotion screen (gsShareScreen): when the player quits, a page described by the
// optional file wdata/config.ini is shown (a background, picture buttons that open files, and
// an exit button that works only once a countdown has run out) before the window closes.
// Without a valid file the game closes at once. docs/promo-page.md describes the file.
#pragma once

#include <string>
#include <vector>

class TForm1;
class TOmegaImageItem;

struct TShareButton {
    int HoverX = 0, HoverY = 0, Spare1 = 0, Spare2 = 0;
    int RestX = 0, RestY = 0, RestWidth = 0, RestHeight = 0; // also the hit rectangle
    int InactiveX = 0, InactiveY = 0, Spare3 = 0, Spare4 = 0;
    std::string Action; // "exit" for the exit button, otherwise the file to open
    std::string RestFile, HoverFile, InactiveFile;
    TOmegaImageItem *Rest = nullptr, *Hover = nullptr, *Inactive = nullptr;
    bool Hovered = false;
    bool Active = true; // false only for the exit button until the countdown ends
    bool Shown = true;
};

class TShareScreen {
  public:
    explicit TShareScreen(TForm1& form);

    // Reads the page's file and loads its pictures (once, at start-up). Any defect leaves the
    // page invalid: nothing is loaded and quitting closes the program at once.
    void ReadConfig(const std::string& path);

    void Enter();
    void Tick();
    // A left click: runs the action of every button under the mouse, in order.
    void Click(int x, int y);

    bool Valid = true;
    int ButtonCount = 0;
    std::vector<TShareButton> Buttons;
    std::string BackgroundFile;
    TOmegaImageItem* Background = nullptr;
    int Countdown = 0; // ticks left before the exit button works
    bool SizeGiven = false;
    int FontSize = 0;
    int CentreX = 0, CentreY = 0;
    int Color1 = 0, Color2 = 0, Color3 = 0;

  private:
    TOmegaImageItem* LoadPicture(const std::string& file);
    TForm1& Form;
};
