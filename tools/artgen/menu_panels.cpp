// The panels of the menu screens (data1.oil): options, high scores, the player list, the new
// player and delete-player screens (496 x 243) and the quit and clear-scores dialogs (485 x 263).
// Every panel sits at (166, 164) on screen; its labels are placed from the screen positions of
// the controls and texts the game draws over it, converted into panel coordinates, so nothing
// the game draws lands on a label.
#include "artgen.h"
#include "common.h"
#include "menu_style.h"

#include <string>

using namespace art;
using namespace menu;

namespace {

// Where every panel lies on screen.
constexpr double PanelX = 166, PanelY = 164;
constexpr double ScreenW = 496, ScreenH = 243, DialogW = 485, DialogH = 263;
constexpr double Band = 36;       // title band of the screen panels
constexpr double DialogBand = 40; // title band of the dialogs

// A screen position converted into the panel's coordinates.
constexpr double Px(double screenX) {
    return screenX - PanelX;
}
constexpr double Py(double screenY) {
    return screenY - PanelY;
}

// A row label with a small cool pictogram before it and a dotted leader running on to the
// control at `controlX`.
void OptionRow(cairo_t* cr, TIcon icon, const std::string& label, double cy, double controlX) {
    const double iconX = 36, textX = 54;
    SetColor(cr, pal::Cool);
    Icon(cr, icon, iconX, cy, 15);
    Label(cr, label, textX, cy, TAlign::Left, 12.5, pal::Text);
    double end = textX + MeasureText(cr, label, LabelFont(12.5)).Width + 10;
    for (double x = end; x < controlX - 10; x += 5) {
        cairo_rectangle(cr, x, cy + 4, 1.5, 1.5);
        SetColor(cr, pal::TextDim, 0.35);
        cairo_fill(cr);
    }
}

void Options(cairo_t* cr) {
    Panel(cr, ScreenW, ScreenH, Band, "OPTIONS");
    // Controls (screen): toggles 37 x 45 at (552, 200) and (552, 236), drawn 29 pixels tall from
    // 8 pixels down; volume arrows and bar across (433..587, 295..315); text box at (394, 330).
    const double fullCy = Py(200) + 8 + 14.5, musicCy = Py(236) + 8 + 14.5;
    const double volumeCy = Py(295) + 10, textCy = Py(330) + 11;
    OptionRow(cr, TIcon::Screen, "FULL SCREEN", fullCy, Px(552));
    OptionRow(cr, TIcon::Note, "MUSIC", musicCy, Px(552));
    OptionRow(cr, TIcon::Speaker, "SOUND VOLUME", volumeCy, Px(433) - 16); // room for the quiet mark
    OptionRow(cr, TIcon::Chat, "ONLINE MESSAGE", textCy - 5, Px(394));
    TFont hint{"DejaVu Sans", 8.5};
    TextMid(cr, "sent with your online scores", hint, 54, textCy + 8, TAlign::Left, pal::TextDim, 0.9);
    // Quiet / loud marks at both ends of the volume control.
    SetColor(cr, pal::TextDim, 0.8);
    Icon(cr, TIcon::Minus, Px(433) - 10, volumeCy, 7);
    Icon(cr, TIcon::Plus, Px(587) + 10, volumeCy, 7);
    // Separators between the rows, and a frame line above the buttons.
    Rule(cr, 20, ScreenW - 20, (fullCy + musicCy) / 2 - 0.5, pal::Border, 0.14);
    Rule(cr, 20, ScreenW - 20, Py(236) + 8 + 29 + 5.5, pal::Border, 0.14);
    Rule(cr, 20, ScreenW - 20, Py(330) - 8, pal::Border, 0.14);
    Rule(cr, 20, ScreenW - 20, Py(364) - 4, pal::Border, 0.22);
}

void HighScores(cairo_t* cr) {
    Panel(cr, ScreenW, ScreenH, Band, "HIGH SCORES");
    // The game writes row i (1..10) at screen y 231 + 11 i in 6-point text: rank centred at
    // x 252, name at 386, score at 548. The heads sit above row 1; the well holds them all.
    const double rankX = Px(252), nameX = Px(386), scoreX = Px(548);
    const double firstRow = Py(231 + 11);
    Well(cr, 26, Band + 8, ScreenW - 52, firstRow + 11 * 10 + 6 - (Band + 8), 6);
    for (int i = 0; i < 10; ++i) {
        double y = firstRow + 11 * i - 0.5;
        if (i % 2 == 0) {
            cairo_rectangle(cr, 28, y, ScreenW - 56, 11);
            SetColor(cr, Rgb(70, 90, 130), 0.16);
            cairo_fill(cr);
        }
    }
    // Medals before the three best ranks.
    const TRgb medals[3] = {Rgb(255, 200, 60), Rgb(200, 210, 225), Rgb(205, 130, 70)};
    for (int i = 0; i < 3; ++i) {
        SetColor(cr, medals[i]);
        Icon(cr, TIcon::Star, rankX - 24, firstRow + 11 * i + 5, 9);
    }
    const double headCy = (Band + 8 + firstRow) / 2 + 1;
    for (auto [x, text] : {std::pair{rankX, "RANK"}, {nameX, "NAME"}, {scoreX, "SCORE"}})
        Label(cr, text, x, headCy, TAlign::Center, 10.5, pal::Cool);
    cairo_rectangle(cr, 36, firstRow - 4, ScreenW - 72, 1);
    SetColor(cr, pal::Cool, 0.35);
    cairo_fill(cr);
    // Column dividers halfway between the columns.
    for (double x : {(rankX + nameX) / 2 - 18, (nameX + scoreX) / 2 + 12}) {
        cairo_rectangle(cr, x, Band + 14, 1, firstRow + 110 - Band - 14);
        SetColor(cr, pal::Border, 0.12);
        cairo_fill(cr);
    }
}

void ChangePlayer(cairo_t* cr) {
    Panel(cr, ScreenW, ScreenH, Band, "CHOOSE PLAYER");
    // Names centred at screen x 392 from y 222, 13 pixels apart, up to ten; the highlight bar
    // spans x 259..543. Slot numbers stand left of the bar; the scroll buttons at x 566 right of it.
    const double top = Py(222), barLeft = Px(259), barRight = Px(259 + 284);
    const double wellLeft = 52, wellRight = barRight + 10;
    Well(cr, wellLeft, top - 9, wellRight - wellLeft, 13 * 10 + 13, 6);
    TFont number{"DejaVu Sans", 8.5, true};
    for (int i = 0; i < 10; ++i) {
        double y = top + 13 * i;
        if (i % 2 == 0) {
            cairo_rectangle(cr, wellLeft + 2, y, wellRight - wellLeft - 4, 13);
            SetColor(cr, Rgb(70, 90, 130), 0.14);
            cairo_fill(cr);
        }
        TextMid(cr, std::to_string(i + 1), number, (wellLeft + barLeft) / 2, y + 6.5, TAlign::Center,
                pal::TextDim, 0.7);
    }
    cairo_rectangle(cr, barLeft - 4, top - 4, 1, 13 * 10 + 4);
    SetColor(cr, pal::Border, 0.15);
    cairo_fill(cr);
    // A thin track joins the two scroll buttons (57 x 45 at (566, 238) and (566, 288)).
    double trackX = Px(566) + 28.5;
    cairo_rectangle(cr, trackX - 1.5, Py(238) + 2, 3, 45 + 5 + 45 - 4);
    SetColor(cr, pal::Black, 0.5);
    cairo_fill(cr);
    Label(cr, "PLAYERS", trackX, top - 2, TAlign::Center, 8.5, pal::TextDim);
}

void AddPlayer(cairo_t* cr) {
    Panel(cr, ScreenW, ScreenH, Band, "NEW PLAYER");
    // The name box (250 x 31) at screen (280, 260); the add button at (354, 363).
    const double boxX = Px(280), boxY = Py(260), boxCx = boxX + 125;
    Label(cr, "ENTER YOUR NAME", boxCx, (Band + boxY) / 2 + 1, TAlign::Center, 14, pal::White);
    SetColor(cr, pal::Cool);
    Icon(cr, TIcon::User, boxX - 20, boxY + 15.5, 20);
    Rule(cr, boxX - 40, boxX + 290, boxY - 7, pal::Cool, 0.25);
    TFont hint{"DejaVu Sans", 9};
    TextMid(cr, "Up to 12 characters  \xc2\xb7  press Enter when done", hint, boxCx, boxY + 31 + 17,
            TAlign::Center, pal::TextDim);
    Rule(cr, 20, ScreenW - 20, Py(363) - 5, pal::Border, 0.2);
}

void DeletePlayer(cairo_t* cr) {
    Panel(cr, ScreenW, ScreenH, Band, "DELETE PLAYER");
    // The game writes the chosen name centred at screen (400, 254) in 28-point bold; the buttons
    // (149 x 40) stand at (247, 349) and (403, 349).
    const double nameCx = Px(400), nameY = Py(254);
    Label(cr, "REMOVE THIS PLAYER?", nameCx, (Band + nameY) / 2 + 1, TAlign::Center, 14, pal::White);
    Well(cr, 22, nameY - 4, ScreenW - 44, 52, 8);
    cairo_rectangle(cr, 30, nameY - 4 + 51, ScreenW - 60, 1);
    SetColor(cr, Rgb(255, 80, 60), 0.45);
    cairo_fill(cr);
    TFont note{"DejaVu Sans", 10, true};
    TextMid(cr, "Its name and scores cannot be restored.", note, nameCx, (nameY + 48 + Py(349)) / 2 + 1,
            TAlign::Center, Rgb(255, 150, 120));
}

void QuitDialog(cairo_t* cr) {
    Panel(cr, DialogW, DialogH, DialogBand, "QUIT GAME");
    // Buttons (149 x 40) at screen (252, 339) and (404, 339): the body is centred over the pair.
    const double cx = Px((252 + 404 + 149) / 2.0);
    DialogBody(cr, cx, 86, TIcon::Power, pal::Accent, "Leave Vorlatch?", 136,
               "Your players and scores are saved.", 158);
    KeyHints(cr, cx, Py(339) + 40 + 24, {{"ENTER", "QUIT"}, {"ESC", "BACK"}});
}

void ClearDialog(cairo_t* cr) {
    Panel(cr, DialogW, DialogH, DialogBand, "CLEAR HIGH SCORES");
    const double cx = Px((252 + 404 + 149) / 2.0);
    DialogBody(cr, cx, 86, TIcon::Trash, Rgb(255, 90, 60), "Clear the high-score table?", 136,
               "Every local score will be erased.", 158);
    KeyHints(cr, cx, Py(339) + 40 + 24, {{"ESC", "BACK"}});
}

} // namespace

ARTGEN_FAMILY(menu_panels) {
    AddImage(TArchiveId::Menu, "scr_opt", int(ScreenW), int(ScreenH), 1,
             [](cairo_t* cr, int) { Options(cr); });
    AddImage(TArchiveId::Menu, "scr_hiscr", int(ScreenW), int(ScreenH), 1,
             [](cairo_t* cr, int) { HighScores(cr); });
    AddImage(TArchiveId::Menu, "scr_change", int(ScreenW), int(ScreenH), 1,
             [](cairo_t* cr, int) { ChangePlayer(cr); });
    AddImage(TArchiveId::Menu, "scr_add", int(ScreenW), int(ScreenH), 1,
             [](cairo_t* cr, int) { AddPlayer(cr); });
    AddImage(TArchiveId::Menu, "scr_delete", int(ScreenW), int(ScreenH), 1,
             [](cairo_t* cr, int) { DeletePlayer(cr); });
    AddImage(TArchiveId::Menu, "scr_ExitTheGame", int(DialogW), int(DialogH), 1,
             [](cairo_t* cr, int) { QuitDialog(cr); });
    AddImage(TArchiveId::Menu, "scr_clearhiscr", int(DialogW), int(DialogH), 1,
             [](cairo_t* cr, int) { ClearDialog(cr); });
}
