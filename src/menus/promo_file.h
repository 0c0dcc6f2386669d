// Reading the exit promotion page's description (wdata/config.ini): a pure parser, so that
// damaged files can be tested and fuzzed without a window. docs/promo-page.md has the format.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct TShareButton {
    int HoverX = 0, HoverY = 0, Spare1 = 0, Spare2 = 0;
    int RestX = 0, RestY = 0, RestWidth = 0, RestHeight = 0; // also the hit rectangle
    int InactiveX = 0, InactiveY = 0, Spare3 = 0, Spare4 = 0;
    std::string Action; // "exit" for the exit button, otherwise the file to open
    std::string RestFile, HoverFile, InactiveFile;
    bool Hovered = false;
    bool Active = true; // false only for the exit button until the countdown ends
    bool Shown = true;
};

struct TPromoPage {
    bool Valid = true;
    int ButtonCount = 0;
    std::vector<TShareButton> Buttons; // in file order; the last is the exit button
    std::string BackgroundFile;
    int Countdown = 0; // ticks: 100 x seconds - 100, or 0 below one second
    bool SizeGiven = false;
    int FontSize = 0;
    int CentreX = 0, CentreY = 0;
    int Color1 = 0, Color2 = 0, Color3 = 0;
};

// Reads the page's text. Every file it names must exist (`fileExists` decides); any defect
// makes the page invalid, and an invalid page has no buttons. "\" in file names becomes "/".
TPromoPage ParsePromoPage(const std::string& text, const std::function<bool(const std::string&)>& fileExists);
