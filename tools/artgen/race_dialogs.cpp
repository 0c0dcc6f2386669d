// The dialogs drawn over the frozen race (data2.oil): the darkening overlay "undermenu", the
// quit-race, race-over, time's-up, game-over, final-score and send-score panels (485 x 263 at
// (166, 164)) and their buttons. They share the menus' look; the figures the game writes on
// them (cars destroyed, score) get wells placed from the game's text positions.
#include "artgen.h"
#include "common.h"
#include "menu_style.h"

#include <cmath>
#include <string>

using namespace art;
using namespace menu;

namespace {

constexpr double PanelX = 166, PanelY = 164, PanelW = 485, PanelH = 263, Band = 40;

constexpr double Px(double screenX) {
    return screenX - PanelX;
}
constexpr double Py(double screenY) {
    return screenY - PanelY;
}

// The overlay over the frozen race: a deep blue-black veil, heavier towards the edges, with
// faint scan lines, so the panel stands out and the race still shows through.
void Overlay(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 800, 600);
    SetColor(cr, Rgb(6, 8, 14), 0.58);
    cairo_fill(cr);
    Vignette(cr, 800, 600, 0.55);
    for (int y = 0; y < 600; y += 3) {
        cairo_rectangle(cr, 0, y, 800, 1);
        SetColor(cr, pal::Black, 0.12);
        cairo_fill(cr);
    }
}

// Black and orange (or red) warning stripes across the bottom of a panel.
void HazardStrip(cairo_t* cr, double y, double h, TRgb color) {
    const double x0 = 22, x1 = PanelW - 22;
    cairo_save(cr);
    RoundedRect(cr, x0, y, x1 - x0, h, 3);
    cairo_clip(cr);
    cairo_rectangle(cr, x0, y, x1 - x0, h);
    SetColor(cr, Rgb(14, 14, 16));
    cairo_fill(cr);
    for (double x = x0 - h; x < x1 + h; x += 2 * h) {
        cairo_move_to(cr, x, y + h);
        cairo_line_to(cr, x + h, y + h);
        cairo_line_to(cr, x + 2 * h, y);
        cairo_line_to(cr, x + h, y);
        cairo_close_path(cr);
    }
    FillVertical(cr, y, y + h, Shade(color, 0.2), Shade(color, -0.2));
    cairo_new_path(cr);
    // Fade both ends into the panel.
    for (int side = 0; side < 2; ++side) {
        double a = side == 0 ? x0 : x1 - 60, b = side == 0 ? x0 + 60 : x1;
        cairo_pattern_t* p = cairo_pattern_create_linear(a, 0, b, 0);
        cairo_pattern_add_color_stop_rgba(p, side == 0 ? 0 : 1, 0.1, 0.12, 0.16, 1);
        cairo_pattern_add_color_stop_rgba(p, side == 0 ? 1 : 0, 0.1, 0.12, 0.16, 0);
        cairo_set_source(cr, p);
        cairo_rectangle(cr, a, y, b - a, h);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    cairo_restore(cr);
}

void QuitRace(cairo_t* cr) {
    Panel(cr, PanelW, PanelH, Band, "QUIT RACE");
    // Buttons (149 x 40) at screen (252, 339) and (404, 339).
    const double cx = Px((252 + 404 + 149) / 2.0);
    DialogBody(cr, cx, 86, TIcon::Flag, pal::Accent, "Quit this race?", 136,
               "Your score will not be recorded.", 158);
    KeyHints(cr, cx, Py(339) + 40 + 24, {{"ENTER", "QUIT"}, {"ESC", "KEEP RACING"}});
}

void SendScore(cairo_t* cr) {
    Panel(cr, PanelW, PanelH, Band, "ONLINE SCORES");
    // Buttons at screen (272, 349) and (424, 349).
    const double cx = Px((272 + 424 + 149) / 2.0);
    DialogBody(cr, cx, 90, TIcon::Send, pal::Cool, "Send your score online?", 142,
               "It joins the world high-score table.", 164);
}

void RaceOver(cairo_t* cr) {
    Panel(cr, PanelW, PanelH, Band, "RACE COMPLETE");
    // The game writes the cars destroyed centred at screen (514, 251) and the score centred at
    // (514, 293), in 15-point bold; the next button (111 x 36) follows at (349, 356).
    const double figureX = Px(514), carsCy = Py(251) + 10, scoreCy = Py(293) + 10;
    const double wellW = 150, wellH = 32, labelRight = figureX - wellW / 2 - 12;
    IconBadge(cr, TIcon::Flag, 70, (carsCy + scoreCy) / 2, 62, pal::Accent);
    for (auto [cy, label] : {std::pair{carsCy, "CARS DESTROYED"}, {scoreCy, "SCORE"}}) {
        Well(cr, figureX - wellW / 2, cy - wellH / 2, wellW, wellH, 6);
        Label(cr, label, labelRight, cy, TAlign::Right, 12.5, pal::Text);
    }
    Rule(cr, 24, PanelW - 24, Py(356) - 10, pal::Border, 0.2);
}

void YourScore(cairo_t* cr) {
    Panel(cr, PanelW, PanelH, Band, "FINAL SCORE");
    // The game writes the score centred at screen (398, 258) in 20-point bold; the next button
    // (111 x 36) at (343, 349) shares that axis.
    const double cx = Px(398), scoreCy = Py(258) + 13;
    Label(cr, "YOUR SCORE", cx, Band + (scoreCy - 22 - Band) / 2 + 1, TAlign::Center, 13, pal::Cool);
    Well(cr, cx - 120, scoreCy - 22, 240, 44, 8);
    for (double side : {-1.0, 1.0}) {
        double x = cx + side * 158;
        Glow(cr, x, scoreCy, 30, pal::Accent, 0.3);
        SetColor(cr, pal::AccentHot);
        Icon(cr, TIcon::Trophy, x, scoreCy, 30);
    }
    TFont note{"DejaVu Sans", 10};
    TextMidShadowed(cr, "The best ten enter the high-score table.", note, cx, (scoreCy + 22 + Py(349)) / 2,
                    TAlign::Center, pal::TextDim);
}

void Ending(cairo_t* cr, const char* band, const char* headline, const char* note, TRgb top, TRgb bottom,
            TRgb halo, TIcon icon) {
    Panel(cr, PanelW, PanelH, Band, band);
    const double cx = PanelW / 2;
    Headline(cr, headline, cx + 4, 112, 54, top, bottom, halo);
    TFont font = LabelFont(12.5);
    font.LetterSpacing = 3;
    double w = MeasureText(cr, note, font).Width;
    TextMidShadowed(cr, note, font, cx + 11, 172, TAlign::Center, pal::Text);
    SetColor(cr, halo);
    Icon(cr, icon, cx + 11 - w / 2 - 16, 172, 17);
    HazardStrip(cr, 208, 16, halo);
}

} // namespace

ARTGEN_FAMILY(race_dialogs) {
    AddImage(TArchiveId::Race, "undermenu", 800, 600, 2, [](cairo_t* cr, int) { Overlay(cr); });
    AddImage(TArchiveId::Race, "scr_exitgame", int(PanelW), int(PanelH), 1,
             [](cairo_t* cr, int) { QuitRace(cr); });
    AddImage(TArchiveId::Race, "scr_send", int(PanelW), int(PanelH), 1,
             [](cairo_t* cr, int) { SendScore(cr); });
    AddImage(TArchiveId::Race, "scr_raceover", int(PanelW), int(PanelH), 1,
             [](cairo_t* cr, int) { RaceOver(cr); });
    AddImage(TArchiveId::Race, "scr_yourscore", int(PanelW), int(PanelH), 1,
             [](cairo_t* cr, int) { YourScore(cr); });
    AddImage(TArchiveId::Race, "scr_gameover", int(PanelW), int(PanelH), 1, [](cairo_t* cr, int) {
        Ending(cr, "END OF THE ROAD", "GAME OVER", "NO LIVES LEFT", Rgb(255, 150, 120), Rgb(200, 30, 20),
               Rgb(255, 60, 40), TIcon::BrokenHeart);
    });
    AddImage(TArchiveId::Race, "scr_timesup", int(PanelW), int(PanelH), 1, [](cairo_t* cr, int) {
        Ending(cr, "OUT OF FUEL", "TIME'S UP", "THE CLOCK RAN DRY", Rgb(255, 236, 150), Rgb(236, 110, 10),
               pal::Accent, TIcon::Clock);
    });
    AddImage(TArchiveId::Race, "b_yes1", 149, 40, ButtonFrames, [](cairo_t* cr, int frame) {
        IconTextButton(cr, 149, 40, 5, 3.5, "YES", 15, TIcon::Check, false, LookOf(frame));
    });
    AddImage(TArchiveId::Race, "b_no1", 149, 40, ButtonFrames, [](cairo_t* cr, int frame) {
        IconTextButton(cr, 149, 40, 5, 3.5, "NO", 15, TIcon::Cross, false, LookOf(frame));
    });
    AddImage(TArchiveId::Race, "bro_next", 111, 36, ButtonFrames, [](cairo_t* cr, int frame) {
        IconTextButton(cr, 111, 36, 4, 3, "NEXT", 12, TIcon::Right, true, LookOf(frame));
    });
}
