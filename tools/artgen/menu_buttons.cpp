// Every button and control image of the menus (data1.oil): the main menu's arc of slanted
// buttons, its logo and player buttons, the panel and dialog buttons, the list arrows, the
// option toggles, the volume bar, the text boxes, the list highlight and the two score links.
// Each button image holds frames 0 (rest), 1 (under the mouse) and 2 (disabled).
#include "artgen.h"
#include "brand.h"
#include "common.h"
#include "menu_style.h"

#include <cmath>
#include <string>

using namespace art;
using namespace menu;

namespace {

// Main-menu buttons: a slanted plate with an icon block on the left and the label beside it.
void MainMenuButton(cairo_t* cr, TLook look, const std::string& label, TIcon icon) {
    const double w = 230, h = 37, x0 = 5, y0 = 3.5, x1 = w - 5, y1 = h - 3.5, lean = 7;
    TPathFn outline = [=](cairo_t* c, double in) {
        double k = in * 0.25; // keeps the slanted sides parallel when shrunk
        cairo_move_to(c, x0 + lean + in + k, y0 + in);
        cairo_line_to(c, x1 - in + k, y0 + in);
        cairo_line_to(c, x1 - lean - in - k, y1 - in);
        cairo_line_to(c, x0 + in - k, y1 - in);
        cairo_close_path(c);
    };
    ShapedPlate(cr, outline, y0, y1 - y0, look, 4.5);
    // The icon block: a darker (or, lit, deeper orange) slanted tab at the left end.
    const double tab = 40;
    cairo_save(cr);
    outline(cr, 1);
    cairo_clip(cr);
    cairo_move_to(cr, x0 + lean, y0);
    cairo_line_to(cr, x0 + lean + tab, y0);
    cairo_line_to(cr, x0 + tab, y1);
    cairo_line_to(cr, x0, y1);
    cairo_close_path(cr);
    if (look == TLook::Hover)
        SetColor(cr, Rgb(150, 60, 0), 0.35);
    else
        SetColor(cr, pal::Black, look == TLook::Rest ? 0.35 : 0.15);
    cairo_fill(cr);
    cairo_move_to(cr, x0 + lean + tab, y0);
    cairo_line_to(cr, x0 + tab, y1);
    SetColor(cr, look == TLook::Hover ? mpal::HoverBorder : pal::Border,
             look == TLook::Disabled ? 0.2 : 0.45);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);

    double iconX = x0 + lean / 2 + tab / 2, cy = h / 2;
    TRgb iconColor = look == TLook::Rest    ? pal::AccentHot
                     : look == TLook::Hover ? mpal::HoverText
                                            : mpal::OffText;
    if (look == TLook::Rest) {
        cairo_save(cr);
        Glow(cr, iconX, cy, 16, pal::Accent, 0.25);
        cairo_restore(cr);
    }
    SetColor(cr, iconColor);
    Icon(cr, icon, iconX, cy, 17);

    TFont font = ButtonFont(13.5);
    font.LetterSpacing = 0.9;
    double textX = x0 + tab + 13;
    if (look == TLook::Rest)
        TextMidShadowed(cr, label, font, textX, cy + 0.5, TAlign::Left, pal::Text);
    else
        TextMid(cr, label, font, textX, cy + 0.5, TAlign::Left, LabelColor(look));
    // Speed chevrons at the right end pointing on.
    if (look != TLook::Disabled)
        for (int i = 0; i < 3; ++i) {
            double x = x1 - lean - 22 + i * 6;
            cairo_move_to(cr, x, cy - 5);
            cairo_line_to(cr, x + 4.5, cy);
            cairo_line_to(cr, x, cy + 5);
            SetColor(cr, look == TLook::Hover ? mpal::HoverText : pal::Accent, 0.35 + i * 0.25);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
}

void AddMainMenuButton(const char* name, const char* label, TIcon icon) {
    std::string text = label;
    AddImage(TArchiveId::Menu, name, 230, 37, ButtonFrames,
             [=](cairo_t* cr, int frame) { MainMenuButton(cr, LookOf(frame), text, icon); });
}

void AddPanelButton(const char* name, const char* label) {
    std::string text = label;
    AddImage(TArchiveId::Menu, name, 111, 36, ButtonFrames,
             [=](cairo_t* cr, int frame) { TextButton(cr, 111, 36, 4, 3, text, 12.5, LookOf(frame)); });
}

void AddPanelIconButton(const char* name, const char* label, TIcon icon, bool iconAfter) {
    std::string text = label;
    AddImage(TArchiveId::Menu, name, 111, 36, ButtonFrames, [=](cairo_t* cr, int frame) {
        IconTextButton(cr, 111, 36, 4, 3, text, 12, icon, iconAfter, LookOf(frame));
    });
}

// List scroll buttons: a square plate with a chevron.
void ArrowButton(cairo_t* cr, double w, double h, double insetX, double insetY, TIcon icon, double size,
                 TLook look) {
    ButtonPlate(cr, insetX, insetY, w - 2 * insetX, h - 2 * insetY, std::min(7.0, (h - 2 * insetY) * 0.25),
                look, std::min(insetX, insetY) + 1);
    if (look == TLook::Rest) {
        SetColor(cr, pal::Black, 0.5);
        Icon(cr, icon, w / 2 + 0.7, h / 2 + 1.2, size);
    }
    SetColor(cr, look == TLook::Rest ? pal::AccentHot : LabelColor(look));
    Icon(cr, icon, w / 2, h / 2, size);
}

// The option toggles: a small switch whose lamp strip is lit cyan when on, dark red when off.
void Toggle(cairo_t* cr, bool on, TLook look) {
    const double x = 2, y = 8, w = 33, h = 29;
    ButtonPlate(cr, x, y, w, h, 5, look == TLook::Disabled ? look : TLook::Rest, 0);
    // The lamp.
    double lx = x + 5, ly = y + 4.5, lw = w - 10, lh = 4;
    if (on && look != TLook::Disabled) {
        RoundedRect(cr, lx, ly, lw, lh, 2);
        PathGlow(cr, 3.5, pal::Cool, 0.7);
    }
    RoundedRect(cr, lx, ly, lw, lh, 2);
    if (look == TLook::Disabled)
        SetColor(cr, Rgb(40, 42, 46));
    else if (on)
        FillVertical(cr, ly, ly + lh, Rgb(190, 250, 255), pal::Cool);
    else
        FillVertical(cr, ly, ly + lh, Rgb(90, 26, 22), Rgb(52, 14, 12));
    cairo_fill(cr);
    TFont font = ButtonFont(on ? 10.5 : 9.5);
    font.LetterSpacing = 0.3;
    TRgb color = look == TLook::Disabled ? mpal::OffText : on ? pal::White : pal::TextDim;
    TextMidShadowed(cr, on ? "ON" : "OFF", font, x + w / 2, y + h / 2 + 4, TAlign::Center, color);
}

// The volume bar: frame 0 holds the knob in its top-left 20 x 20 pixels, frame 1 the track.
void VolumeBar(cairo_t* cr, int frame) {
    if (frame == 0) {
        // The knob: a lit orange cap with grip lines, filling one 20-pixel cell.
        RoundedRect(cr, 1, 0.5, 18, 19, 4);
        PathGlow(cr, 1.5, pal::Accent, 0.6);
        ButtonPlate(cr, 1.5, 1, 17, 18, 4, TLook::Hover, 0);
        for (int i = 0; i < 3; ++i) {
            cairo_rectangle(cr, 6.5 + i * 3, 5.5, 1, 9);
            SetColor(cr, Rgb(110, 40, 0), 0.8);
            cairo_fill(cr);
            cairo_rectangle(cr, 7.5 + i * 3, 5.5, 1, 9);
            SetColor(cr, pal::White, 0.45);
            cairo_fill(cr);
        }
        return;
    }
    Well(cr, 0.5, 0.5, 119, 19, 4);
    // Six cells whose bars rise from quiet to loud, in the cool accent.
    for (int i = 0; i < 6; ++i) {
        double cx = i * 20 + 10, hBar = 4 + i * 2.2;
        RoundedRect(cr, cx - 3, 16 - hBar, 6, hBar, 1);
        FillVertical(cr, 16 - hBar, 16, Mix(mpal::CoolDim, pal::Cool, i / 5.0), mpal::CoolDim, 0.9);
        cairo_new_path(cr);
        if (i > 0) {
            cairo_rectangle(cr, i * 20, 4, 1, 12);
            SetColor(cr, pal::White, 0.06);
            cairo_fill(cr);
        }
    }
}

// Text box backgrounds: a recessed field with a thin cyan frame.
void TextField(cairo_t* cr, double w, double h) {
    Well(cr, 0.5, 0.5, w - 1, h - 1, std::min(5.0, h * 0.25));
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, std::min(4.0, h * 0.2));
    SetColor(cr, pal::Cool, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 4, h - 3, w - 8, 1);
    SetColor(cr, pal::Cool, 0.25);
    cairo_fill(cr);
}

// The highlight under the selected player row: a cyan bar, dense in the middle, fading at both
// ends, with bright hairlines above and below. Names are written over it in light grey or red,
// so the fill stays a deep teal.
void ChooseLine(cairo_t* cr) {
    const double w = 284, h = 13;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.05, 0.35, 0.42, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.15, 0.05, 0.40, 0.48, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0.85, 0.05, 0.40, 0.48, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.35, 0.42, 0.0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 1, w, h - 2);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (double y : {0.0, h - 1}) {
        cairo_pattern_t* line = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(line, 0, pal::Cool.R, pal::Cool.G, pal::Cool.B, 0);
        cairo_pattern_add_color_stop_rgba(line, 0.5, 0.7, 0.97, 1.0, 1);
        cairo_pattern_add_color_stop_rgba(line, 1, pal::Cool.R, pal::Cool.G, pal::Cool.B, 0);
        cairo_set_source(cr, line);
        cairo_rectangle(cr, 0, y, w, 1);
        cairo_fill(cr);
        cairo_pattern_destroy(line);
    }
    // Small arrow marks at both ends point at the chosen name.
    for (int side = 0; side < 2; ++side) {
        double x = side == 0 ? 12 : w - 12, dir = side == 0 ? 1 : -1;
        cairo_move_to(cr, x, 3);
        cairo_line_to(cr, x + dir * 5, h / 2);
        cairo_line_to(cr, x, h - 3);
        cairo_close_path(cr);
        SetColor(cr, pal::Cool, 0.95);
        cairo_fill(cr);
    }
}

// The small links of the high-score panel: a pill with an icon and a short label.
void LinkButton(cairo_t* cr, double w, double h, const std::string& label, TIcon icon, TLook look) {
    const double y = 1, ph = h - 2, x = 3, pw = w - 6;
    ButtonPlate(cr, x, y, pw, ph, ph / 2, look, 2);
    TFont font = ButtonFont(ph * 0.56);
    font.LetterSpacing = 0.8;
    double iconSize = ph * 0.66, textX = x + ph / 2 + iconSize + 4;
    SetColor(cr, look == TLook::Rest ? pal::Cool : LabelColor(look));
    Icon(cr, icon, x + ph / 2 + iconSize / 2 - 1, h / 2, iconSize);
    TextMid(cr, label, font, textX, h / 2 + 0.3, TAlign::Left,
            look == TLook::Rest ? pal::Text : LabelColor(look), look == TLook::Disabled ? 0.85 : 1);
}

// The main menu's logo button: a slanted dark badge with the rider emblem and a small wordmark;
// lit, the badge takes the orange glow and the wordmark its halo.
void LogoButton(cairo_t* cr, TLook look) {
    const double w = 258, h = 80;
    const double x0 = 8, y0 = 12, x1 = w - 10, y1 = h - 10, lean = 12;
    TPathFn outline = [=](cairo_t* c, double in) {
        double k = in * 0.3;
        cairo_move_to(c, x0 + lean + in + k, y0 + in);
        cairo_line_to(c, x1 - in + k, y0 + in);
        cairo_line_to(c, x1 - lean - in - k, y1 - in);
        cairo_line_to(c, x0 + in - k, y1 - in);
        cairo_close_path(c);
    };
    // The badge stays dark when lit, so the wordmark keeps its contrast; the glow and the border
    // carry the hover.
    if (look == TLook::Hover) {
        outline(cr, 0);
        PathGlow(cr, 7, pal::Accent, 1.0);
    }
    ShapedPlate(cr, outline, y0, y1 - y0, look == TLook::Hover ? TLook::Rest : look, 0);
    if (look == TLook::Hover) {
        outline(cr, 0.5);
        SetColor(cr, pal::AccentHot);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // Rider emblem in a ring on the left.
    double ex = x0 + lean + 28, ey = (y0 + y1) / 2;
    cairo_arc(cr, ex, ey, 23, 0, 2 * M_PI);
    SetColor(cr, Rgb(10, 12, 18));
    cairo_fill_preserve(cr);
    SetColor(cr, look == TLook::Disabled ? mpal::OffText : pal::Accent);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, ex - 19.5, ey - 12);
    cairo_scale(cr, 0.27, 0.27);
    brand::BikeSilhouette(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetColor(cr, look == TLook::Disabled ? mpal::OffText : pal::Text);
    cairo_fill(cr);
    cairo_restore(cr);
    // Wordmark and caption.
    double textCx = (ex + 26 + x1 - 6) / 2;
    if (look == TLook::Disabled) {
        TFont font{"DejaVu Sans", 24, true, true, true};
        TextMid(cr, "VORLATCH", font, textCx, ey - 6, TAlign::Center, mpal::OffText);
    } else {
        brand::Wordmark(cr, textCx + 6, ey - 17, 20, look == TLook::Hover ? 1.0 : 0.0);
    }
    TFont caption = ButtonFont(9);
    caption.LetterSpacing = 2.2;
    TextMid(cr, "OFFICIAL WEBSITE", caption, textCx + 2, ey + 16, TAlign::Center,
            look == TLook::Disabled ? mpal::OffText
            : look == TLook::Hover  ? pal::White
                                    : pal::Cool);
}

// The change-player button under the greeting.
void PressHere(cairo_t* cr, TLook look) {
    IconTextButton(cr, 130, 34, 3, 2.5, "CHANGE PLAYER", 10, TIcon::User, false, look);
}

} // namespace

ARTGEN_FAMILY(menu_buttons) {
    AddMainMenuButton("b_stgame", "START GAME", TIcon::Play);
    AddMainMenuButton("b_opt", "OPTIONS", TIcon::Gear);
    AddMainMenuButton("b_help", "HELP", TIcon::Help);
    AddMainMenuButton("b_hiscr", "HIGH SCORES", TIcon::Trophy);
    AddMainMenuButton("b_visit", "VISIT WEBSITE", TIcon::Globe);
    AddMainMenuButton("b_exit", "EXIT", TIcon::Power);
    AddImage(TArchiveId::Menu, "b_logo", 258, 80, ButtonFrames,
             [](cairo_t* cr, int frame) { LogoButton(cr, LookOf(frame)); });
    AddImage(TArchiveId::Menu, "b_presshere", 130, 34, ButtonFrames,
             [](cairo_t* cr, int frame) { PressHere(cr, LookOf(frame)); });

    AddImage(TArchiveId::Menu, "b_yes", 149, 40, ButtonFrames, [](cairo_t* cr, int frame) {
        IconTextButton(cr, 149, 40, 5, 3.5, "YES", 15, TIcon::Check, false, LookOf(frame));
    });
    AddImage(TArchiveId::Menu, "b_no", 149, 40, ButtonFrames, [](cairo_t* cr, int frame) {
        IconTextButton(cr, 149, 40, 5, 3.5, "NO", 15, TIcon::Cross, false, LookOf(frame));
    });

    AddPanelIconButton("b_next", "NEXT", TIcon::Right, true);
    AddPanelIconButton("b_prev", "PREV", TIcon::Left, false);
    AddPanelIconButton("b_back", "BACK", TIcon::Back, false);
    AddPanelIconButton("b_back2", "BACK", TIcon::Back, false);
    AddPanelIconButton("b_add", "ADD", TIcon::Plus, false);
    AddPanelIconButton("b_delete", "DELETE", TIcon::Trash, false);
    AddPanelIconButton("b_select", "SELECT", TIcon::Check, false);
    AddPanelButton("b_apply", "APPLY");
    AddPanelButton("b_cancel", "CANCEL");

    AddImage(TArchiveId::Menu, "b_up", 57, 45, ButtonFrames,
             [](cairo_t* cr, int frame) { ArrowButton(cr, 57, 45, 6, 4, TIcon::Up, 20, LookOf(frame)); });
    AddImage(TArchiveId::Menu, "b_down", 57, 45, ButtonFrames,
             [](cairo_t* cr, int frame) { ArrowButton(cr, 57, 45, 6, 4, TIcon::Down, 20, LookOf(frame)); });
    AddImage(TArchiveId::Menu, "b_menuleft", 16, 20, ButtonFrames, [](cairo_t* cr, int frame) {
        ArrowButton(cr, 16, 20, 0.5, 0.5, TIcon::Left, 9, LookOf(frame));
    });
    AddImage(TArchiveId::Menu, "b_menuright", 16, 20, ButtonFrames, [](cairo_t* cr, int frame) {
        ArrowButton(cr, 16, 20, 0.5, 0.5, TIcon::Right, 9, LookOf(frame));
    });
    AddImage(TArchiveId::Menu, "b_on", 37, 45, ButtonFrames,
             [](cairo_t* cr, int frame) { Toggle(cr, true, LookOf(frame)); });
    AddImage(TArchiveId::Menu, "b_off", 37, 45, ButtonFrames,
             [](cairo_t* cr, int frame) { Toggle(cr, false, LookOf(frame)); });
    AddImage(TArchiveId::Menu, "opt_bar", 120, 20, 2, VolumeBar);

    AddImage(TArchiveId::Menu, "Edit", 189, 22, 1, [](cairo_t* cr, int) { TextField(cr, 189, 22); });
    AddImage(TArchiveId::Menu, "e_name", 250, 31, 1, [](cairo_t* cr, int) { TextField(cr, 250, 31); });
    AddImage(TArchiveId::Menu, "chooseline", 284, 13, 1, [](cairo_t* cr, int) { ChooseLine(cr); });
    AddImage(TArchiveId::Menu, "b_clrhiscr", 119, 16, ButtonFrames, [](cairo_t* cr, int frame) {
        LinkButton(cr, 119, 16, "CLEAR SCORES", TIcon::Trash, LookOf(frame));
    });
    AddImage(TArchiveId::Menu, "b_viewwhiscr", 177, 18, ButtonFrames, [](cairo_t* cr, int frame) {
        LinkButton(cr, 177, 18, "WORLD HIGH SCORES", TIcon::Globe, LookOf(frame));
    });
}
