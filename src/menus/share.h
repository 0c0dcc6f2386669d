// The exit promotion screen (gsShareScreen): when the player quits, a page described by the
// optional file wdata/config.ini is shown (a background, picture buttons that open files, and
// an exit button that works only once a countdown has run out) before the window closes.
// Without a valid file the game closes at once. docs/promo-page.md describes the file.
#pragma once

#include "menus/promo_file.h"

#include <string>
#include <vector>

class TForm1;
class TMenuKit;
class TOmegaImageItem;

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

    // Ticks left before the exit button works.
    int Countdown() const { return Page.Countdown; }
    const TPromoPage& PageRead() const { return Page; }

  private:
    struct TButtonPictures {
        TOmegaImageItem *Rest = nullptr, *Hover = nullptr, *Inactive = nullptr;
    };
    TOmegaImageItem* LoadPicture(const std::string& file);

    TForm1& Form;
    TMenuKit& Kit;
    TPromoPage Page;
    TOmegaImageItem* Background = nullptr;
    std::vector<TButtonPictures> Pictures; // one for each button of the page
};
