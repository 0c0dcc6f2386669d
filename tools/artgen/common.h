// Shared drawing helpers and the palette of every image family: colours, a deterministic
// random source, rounded shapes, gradients, noise, glows and text through Pango. Families
// use these instead of repeating colours and shapes, so the game keeps one look.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace art {

struct TRgb {
    double R, G, B;
};

// Builds a colour from 0..255 components.
constexpr TRgb Rgb(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}

// The palette: a dark theme with one warm accent (orange) and one cool accent (cyan).
namespace pal {
constexpr TRgb Night = Rgb(12, 14, 20);      // deepest background
constexpr TRgb PanelFill = Rgb(24, 28, 38);  // panel body
constexpr TRgb PanelBand = Rgb(36, 42, 56);  // panel title band
constexpr TRgb Border = Rgb(150, 160, 180);  // thin light border
constexpr TRgb Text = Rgb(232, 236, 242);    // body text
constexpr TRgb TextDim = Rgb(150, 158, 172); // secondary text
constexpr TRgb Accent = Rgb(255, 138, 28);   // orange: action
constexpr TRgb AccentHot = Rgb(255, 190, 90);
constexpr TRgb Cool = Rgb(60, 210, 235); // cyan: highlight
constexpr TRgb Disabled = Rgb(90, 94, 102);
constexpr TRgb White = Rgb(255, 255, 255);
constexpr TRgb Black = Rgb(0, 0, 0);
constexpr TRgb Asphalt = Rgb(58, 60, 64);
constexpr TRgb Glass = Rgb(52, 64, 80); // vehicle glass, dark blue-grey
} // namespace pal

// Mixes two colours: t = 0 gives a, t = 1 gives b.
TRgb Mix(TRgb a, TRgb b, double t);
// Lighter (amount > 0) or darker (amount < 0) version of a colour.
TRgb Shade(TRgb c, double amount);

void SetColor(cairo_t* cr, TRgb c, double alpha = 1.0);

// A small deterministic generator (xorshift): the same seed gives the same pictures.
class TRandom {
  public:
    explicit TRandom(uint32_t seed) : State(seed * 2654435761u + 0x9E3779B9u) { Next(); }
    uint32_t Next() {
        State ^= State << 13;
        State ^= State >> 17;
        State ^= State << 5;
        return State;
    }
    double Unit() { return (Next() >> 8) / double(1 << 24); } // 0 <= x < 1
    double Range(double a, double b) { return a + (b - a) * Unit(); }
    int Int(int n) { return int(Next() % uint32_t(n)); } // 0..n-1

  private:
    uint32_t State;
};

// Paths (the caller fills or strokes).
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Star(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double turn = 0);

// Vertical gradient fill of the current path, top colour to bottom colour (path is kept).
void FillVertical(cairo_t* cr, double y0, double y1, TRgb top, TRgb bottom, double alpha = 1.0);
// Radial glow centred at (cx, cy) fading from `alpha` to 0 at radius r.
void Glow(cairo_t* cr, double cx, double cy, double r, TRgb c, double alpha);

// Scatters fine speckles over a rectangle for texture (asphalt, metal, grass).
// Speckles are lighter and darker than nothing: they modulate what is already drawn.
void Speckle(cairo_t* cr, double x, double y, double w, double h, uint32_t seed, int count, double size,
             double alpha);

// A rounded plate with a vertical gradient, a top highlight and a thin border: the base of
// buttons, panels and badges.
void Plate(cairo_t* cr, double x, double y, double w, double h, double r, TRgb top, TRgb bottom, TRgb border,
           double borderWidth = 1.0);

enum class TAlign { Left, Center, Right };

struct TFont {
    std::string Family = "Liberation Sans";
    double Size = 12; // pixels (Pango absolute size)
    bool Bold = false;
    bool Italic = false;
    bool Heavy = false;       // ultra-bold where the face has it
    double LetterSpacing = 0; // extra pixels between letters
};

// Text extents in pixels as Pango lays it out.
struct TTextSize {
    double Width, Height, Baseline;
};

TTextSize MeasureText(cairo_t* cr, const std::string& text, const TFont& font);
// Draws text with its top at y (its left, centre or right at x, as `align` says).
// With wrapWidth > 0 the text wraps at that width (align then applies per line).
void DrawText(cairo_t* cr, const std::string& text, const TFont& font, double x, double y, TAlign align,
              TRgb color, double alpha = 1.0, double wrapWidth = 0);
// Same, with a soft dark shadow under the text for legibility over busy pictures.
void DrawTextShadowed(cairo_t* cr, const std::string& text, const TFont& font, double x, double y,
                      TAlign align, TRgb color, double alpha = 1.0, double wrapWidth = 0);
// Adds the text outline to the current path (for outlined or gradient-filled titles).
void TextPath(cairo_t* cr, const std::string& text, const TFont& font, double x, double y, TAlign align);

} // namespace art
