// The look shared by every menu screen and race dialog: button plates in their three states,
// panels with a title band, labels, recessed wells, fast grain textures and soft glows. The
// menu, panel, background and race-dialog families all draw through these, so they match.
#pragma once

#include "common.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace menu {

// Frame convention of every button image: 0 at rest, 1 under the mouse, 2 disabled.
enum class TLook { Rest, Hover, Disabled };
constexpr int ButtonFrames = 3;
TLook LookOf(int frame);

// Menu colours beyond the shared palette, all derived from its two accents.
namespace mpal {
constexpr art::TRgb PlateTop = art::Rgb(62, 70, 90);
constexpr art::TRgb PlateBottom = art::Rgb(30, 35, 48);
constexpr art::TRgb PlateBorder = art::Rgb(118, 130, 154);
constexpr art::TRgb HoverTop = art::Rgb(255, 184, 92);
constexpr art::TRgb HoverBottom = art::Rgb(234, 106, 14);
constexpr art::TRgb HoverBorder = art::Rgb(255, 226, 170);
constexpr art::TRgb HoverText = art::Rgb(34, 18, 4);
constexpr art::TRgb OffTop = art::Rgb(54, 56, 62);
constexpr art::TRgb OffBottom = art::Rgb(40, 42, 47);
constexpr art::TRgb OffBorder = art::Rgb(74, 78, 86);
constexpr art::TRgb OffText = art::Rgb(98, 102, 110);
constexpr art::TRgb WellFill = art::Rgb(9, 11, 16);
constexpr art::TRgb CoolDim = art::Rgb(34, 120, 140);
} // namespace mpal

// The pictograms of buttons and captions (drawn by Icon below).
enum class TIcon {
    Play,
    Gear,
    Help,
    Trophy,
    Globe,
    Power,
    Check,
    Cross,
    Up,
    Down,
    Left,
    Right,
    Plus,
    Minus,
    Trash,
    User,
    Flag,
    BrokenHeart,
    Clock,
    Send,
    Next,
    Back,
    Screen,
    Note,
    Speaker,
    Chat,
    Star
};

// Faces: titles in a heavy slanted sans, labels and buttons in a clean bold sans.
art::TFont TitleFont(double size);
art::TFont LabelFont(double size);
art::TFont ButtonFont(double size);

// Text whose ink box (not the line box) is centred vertically on cy; x anchors as `align` says.
void TextMid(cairo_t* cr, const std::string& text, const art::TFont& font, double x, double cy,
             art::TAlign align, art::TRgb color, double alpha = 1.0);
// Same with a soft dark drop shadow, for text on plates and textured ground.
void TextMidShadowed(cairo_t* cr, const std::string& text, const art::TFont& font, double x, double cy,
                     art::TAlign align, art::TRgb color, double alpha = 1.0);

// A soft halo around the current path: strokes of growing width and falling opacity. The path
// is consumed.
void PathGlow(cairo_t* cr, double spread, art::TRgb color, double alpha);

// Adds a plate's outline to the path, shrunk by `inset` pixels (negative grows it).
using TPathFn = std::function<void(cairo_t* cr, double inset)>;
// A button plate of any outline spanning rows y to y + h, in the given look.
void ShapedPlate(cairo_t* cr, const TPathFn& outline, double y, double h, TLook look, double glow);
// A button plate of the given look filling (x, y, w, h): steel at rest, lit orange with a glow
// of up to `glow` pixels outside the plate under the mouse, flat grey when disabled.
void ButtonPlate(cairo_t* cr, double x, double y, double w, double h, double r, TLook look, double glow);
art::TRgb LabelColor(TLook look);
// A whole text button tile: plate inset from the tile's edges by (insetX, insetY), the label in
// capitals centred on the plate.
void TextButton(cairo_t* cr, double w, double h, double insetX, double insetY, const std::string& label,
                double fontSize, TLook look);

// A text button tile with a small pictogram before (or, with iconAfter, after) the label.
void IconTextButton(cairo_t* cr, double w, double h, double insetX, double insetY, const std::string& label,
                    double fontSize, TIcon icon, bool iconAfter, TLook look);
// A row of keyboard hints centred on (cx, cy): each a key cap and what the key does.
void KeyHints(cairo_t* cr, double cx, double cy,
              const std::vector<std::pair<std::string, std::string>>& hints);

// A panel of w x h at the tile's origin: rounded dark body, a title band of `band` pixels with the
// title in capitals, a thin orange rule under the band and a thin light border. The corners
// outside the rounding stay transparent.
void Panel(cairo_t* cr, double w, double h, double band, const std::string& title);
// A recessed well (figures, lists, text fields): darker than the panel, lit bottom edge.
void Well(cairo_t* cr, double x, double y, double w, double h, double r);
// A label in the panel's label face and colour, vertically centred on cy.
void Label(cairo_t* cr, const std::string& text, double x, double cy, art::TAlign align, double size = 12,
           art::TRgb color = art::pal::TextDim);
// A faint horizontal separator from x0 to x1 that fades at both ends.
void Rule(cairo_t* cr, double x0, double x1, double y, art::TRgb color, double alpha);

// Paints grain over (x, y, w, h): per-pixel noise of `fine` strength plus soft blotches of
// `coarse` strength and about `cell` pixels, lighter and darker around what is already drawn.
// The fine noise comes in square dots of `dot` pixels. Deterministic by seed.
void Grain(cairo_t* cr, int x, int y, int w, int h, uint32_t seed, double fine, double coarse, double cell,
           int dot = 1);

// Darkens towards the edges of a w x h area: `strength` is the opacity reached at the corners.
void Vignette(cairo_t* cr, double w, double h, double strength);

// Draws a pictogram in the current source colour inside a square of side s centred on (cx, cy).
void Icon(cairo_t* cr, TIcon icon, double cx, double cy, double s);

// A pictogram of diameter d in a dark disc with a glowing ring of the given colour.
void IconBadge(cairo_t* cr, TIcon icon, double cx, double cy, double d, art::TRgb ring);
// The body of a yes/no dialog, centred on cx: a badge, the question and a smaller note.
void DialogBody(cairo_t* cr, double cx, double badgeY, TIcon icon, art::TRgb ring,
                const std::string& question, double questionY, const std::string& note, double noteY);
// A statement in large heavy slanted capitals with a vertical gradient, a dark outline and a
// soft halo, centred on (cx, cy).
void Headline(cairo_t* cr, const std::string& text, double cx, double cy, double size, art::TRgb top,
              art::TRgb bottom, art::TRgb halo);

} // namespace menu
