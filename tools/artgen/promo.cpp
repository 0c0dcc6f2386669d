// The pictures of the example exit promotion page (examples/promo): a night-road background
// with the wordmark and a thank-you panel, a button that opens the game's README, and the exit
// button in its three looks. Written only by "artgen --promo FOLDER".
#include "artgen.h"
#include "brand.h"
#include "common.h"
#include "menu_style.h"
#include "night_road.h"

using namespace art;

namespace {

constexpr int ButtonW = 160, ButtonH = 44;

void Background(cairo_t* cr) {
    road::Ground(cr, 800, 600, 71);
    road::TRoadLayout lanes{290, 510};
    road::Verge(cr, 0, lanes.Left - 8, 600, 72);
    road::Verge(cr, lanes.Right + 8, 800, 600, 73);
    road::Trees(cr, 0, lanes.Left - 30, 600, 74);
    road::Trees(cr, lanes.Right + 30, 800, 600, 75);
    road::Asphalt(cr, lanes.Left, 0, lanes.Right - lanes.Left, 600, 76);
    road::Markings(cr, lanes, 0, 600, 3, 0);
    road::Kerbs(cr, lanes, 0, 600);
    road::LightTrail(cr, 345, 0, 600, road::TrailColor::Tail, 5);
    road::LightTrail(cr, 455, 0, 600, road::TrailColor::Head, 5);
    menu::Vignette(cr, 800, 600, 0.7);
    brand::Wordmark(cr, 400, 44, 64, 0.6);

    // The thank-you panel, with room below it for the two buttons and the countdown.
    cairo_save(cr);
    cairo_translate(cr, 150, 170);
    menu::Panel(cr, 500, 270, 34, "Thanks for playing");
    menu::Well(cr, 24, 52, 452, 196, 8);
    TFont body{"DejaVu Sans", 15, false};
    const char* lines[] = {
        "Every picture, sound and tune of this game",
        "is made by its own code when it is built.",
        "",
        "This page is an example of the exit screen:",
        "copy your own pictures and links into wdata/",
        "and describe them in wdata/config.ini.",
    };
    double y = 70;
    for (const char* line : lines) {
        DrawText(cr, line, body, 250, y, TAlign::Center, pal::Text);
        y += 27;
    }
    cairo_restore(cr);
    menu::KeyHints(cr, 400, 575, {{"README", "the game's guide"}, {"EXIT", "after the countdown"}});
}

void Button(cairo_t* cr, const std::string& label, menu::TIcon icon, menu::TLook look) {
    menu::IconTextButton(cr, ButtonW, ButtonH, 3, 3, label, 15, icon, false, look);
}

} // namespace

ARTGEN_FAMILY(promo) {
    AddPromoPicture("promo_back.png", 800, 600, Background);
    AddPromoPicture("promo_readme.png", ButtonW, ButtonH,
                    [](cairo_t* cr) { Button(cr, "READ ME", menu::TIcon::Help, menu::TLook::Rest); });
    AddPromoPicture("promo_readme_hover.png", ButtonW, ButtonH,
                    [](cairo_t* cr) { Button(cr, "READ ME", menu::TIcon::Help, menu::TLook::Hover); });
    AddPromoPicture("promo_exit.png", ButtonW, ButtonH,
                    [](cairo_t* cr) { Button(cr, "EXIT", menu::TIcon::Power, menu::TLook::Rest); });
    AddPromoPicture("promo_exit_hover.png", ButtonW, ButtonH,
                    [](cairo_t* cr) { Button(cr, "EXIT", menu::TIcon::Power, menu::TLook::Hover); });
    // Waiting: a dim plate with room on its right for the countdown number the game writes.
    AddPromoPicture("promo_exit_wait.png", ButtonW, ButtonH, [](cairo_t* cr) {
        menu::ButtonPlate(cr, 3, 3, ButtonW - 6, ButtonH - 6, 8, menu::TLook::Disabled, 0);
        menu::TextMid(cr, "EXIT IN", menu::ButtonFont(14), 58, ButtonH / 2.0, TAlign::Center,
                      menu::mpal::OffText);
    });
}
