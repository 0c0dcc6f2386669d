// The shared menu look (see menu_style.h): plates, panels, wells, grain and pictograms.
#include "menu_style.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace art;

namespace menu {

// Frame 0 maps to Rest and frame 1 to Hover; every other frame number, including negative ones,
// maps to Disabled.
TLook LookOf(int frame) {
    return frame == 0 ? TLook::Rest : frame == 1 ? TLook::Hover : TLook::Disabled;
}

// Letter spacing grows with the size, so at 22 points the title letters are spaced 1.76 apart.
TFont TitleFont(double size) {
    TFont font{"Liberation Sans", size, true, true};
    font.LetterSpacing = size * 0.08;
    return font;
}

// Label draws through this font, so a caller that measures a label must pass the same size here
// for the width to match what is drawn; at 12.5 points the spacing is 0.75.
TFont LabelFont(double size) {
    TFont font{"DejaVu Sans", size, true};
    font.LetterSpacing = size * 0.06;
    return font;
}

// The same face and weight as the labels, spaced wider: at 12 points the spacing is 0.96.
TFont ButtonFont(double size) {
    TFont font{"DejaVu Sans", size, true};
    font.LetterSpacing = size * 0.08;
    return font;
}

namespace {

// The ink box of a text (top and height relative to the layout's top), from its outline.
void InkBox(cairo_t* cr, const std::string& text, const TFont& font, double& top, double& height) {
    // Cairo's save and restore do not cover the current path, so any path the caller has open is
    // discarded here; callers measure before they build a path.
    cairo_save(cr);
    cairo_new_path(cr);
    TextPath(cr, text, font, 0, 0, TAlign::Left);
    double x1, y1, x2, y2;
    // These extents are those of the glyph outlines themselves, laid out from the origin, so `top`
    // is the first inked row below the layout top. Empty ascender space therefore plays no part in
    // centring.
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_new_path(cr);
    cairo_restore(cr);
    top = y1;
    height = y2 - y1;
}

} // namespace

// The layout top is placed so that the ink box, not the font box, is centred on cy. For example,
// ink starting 3 below the layout top and 9 tall, with cy 20, puts the layout top at 12.5 and the
// ink at 15.5..24.5.
void TextMid(cairo_t* cr, const std::string& text, const TFont& font, double x, double cy, TAlign align,
             TRgb color, double alpha) {
    double top, height;
    InkBox(cr, text, font, top, height);
    DrawText(cr, text, font, x, cy - top - height / 2, align, color, alpha);
}

// Identical centring to TextMid, drawn through DrawTextShadowed instead.
void TextMidShadowed(cairo_t* cr, const std::string& text, const TFont& font, double x, double cy,
                     TAlign align, TRgb color, double alpha) {
    double top, height;
    InkBox(cr, text, font, top, height);
    DrawTextShadowed(cr, text, font, x, cy - top - height / 2, align, color, alpha);
}

// Builds a soft halo around the current path by stroking it again and again, from the widest ring
// inwards. Each ring is faint on its own, but near the path every ring overlaps, so the opacity
// adds up there. The caller's path is used up, so anything that must be filled afterwards has to
// be rebuilt.
void PathGlow(cairo_t* cr, double spread, TRgb color, double alpha) {
    // The copy has to be taken before the path is cleared, because every ring appends it again.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // At least three rings. A spread of 4 gives 6 rings with widths 8, 6.67, 5.33, 4, 2.67 and
    // 1.33.
    const int steps = std::max(3, int(spread * 1.5));
    for (int i = steps; i >= 1; --i) {
        double t = double(i) / steps;
        cairo_append_path(cr, path);
        // A stroke extends half its width on each side, so the outermost ring reaches `spread`
        // pixels beyond the path.
        cairo_set_line_width(cr, 2 * spread * t);
        // Each ring adds a little opacity, so the sum falls off smoothly outwards.
        SetColor(cr, color, alpha * 1.6 / steps * (1 - t * 0.85));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_path_destroy(path);
}

// `outline` rebuilds the same plate shape at a given inset: 0 for the glow, the fill and the clip;
// -0.8, which grows the shape outwards, for the dark rim; and 0.5 for the border stroke. The steps
// run in this order: glow, rim, gradient, clipped highlights, border. `y` and `h` must span the
// outline's height, because every gradient and highlight is placed from them.
void ShapedPlate(cairo_t* cr, const TPathFn& outline, double y, double h, TLook look, double glow) {
    // The glow is drawn only while hovering, and only when a positive spread is given.
    if (look == TLook::Hover && glow > 0) {
        outline(cr, 0);
        PathGlow(cr, glow, pal::Accent, 0.9);
    }
    // A dark rim under the plate separates it from any background.
    outline(cr, -0.8);
    // A disabled plate gets a lighter rim (0.35 rather than 0.6), so it recedes.
    SetColor(cr, pal::Black, look == TLook::Disabled ? 0.35 : 0.6);
    cairo_fill(cr);

    TRgb top = look == TLook::Rest ? mpal::PlateTop : look == TLook::Hover ? mpal::HoverTop : mpal::OffTop;
    TRgb bottom = look == TLook::Rest    ? mpal::PlateBottom
                  : look == TLook::Hover ? mpal::HoverBottom
                                         : mpal::OffBottom;
    TRgb border = look == TLook::Rest    ? mpal::PlateBorder
                  : look == TLook::Hover ? mpal::HoverBorder
                                         : mpal::OffBorder;
    // The fill runs from the top colour at y to the bottom colour at y + h.
    outline(cr, 0);
    FillVertical(cr, y, y + h, top, bottom);
    // The path is dropped so that the clip below starts from a fresh outline.
    cairo_new_path(cr);

    // The clip keeps the sheen and the edge lines inside the plate's rounded shape. The oversized
    // rectangles only need to cover the plate horizontally.
    cairo_save(cr);
    outline(cr, 0);
    cairo_clip(cr);
    // Light from above: a soft sheen over the upper half, a sharp gloss line under the top edge
    // and a faint lit bottom edge.
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, look == TLook::Disabled ? 0.05 : 0.16);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 1, 1, 1, 0.02);
    cairo_set_source(cr, sheen);
    cairo_rectangle(cr, -1000, y, 3000, h * 0.5);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
    // Disabled plates get neither the gloss line nor the lit bottom edge. Hover brightens both,
    // and tints the bottom edge with the hot accent instead of the cool one.
    if (look != TLook::Disabled) {
        cairo_rectangle(cr, -1000, y + 1.5, 3000, 1);
        SetColor(cr, pal::White, look == TLook::Hover ? 0.5 : 0.2);
        cairo_fill(cr);
        cairo_rectangle(cr, -1000, y + h - 2.5, 3000, 1.5);
        SetColor(cr, look == TLook::Hover ? pal::AccentHot : pal::Cool, look == TLook::Hover ? 0.5 : 0.2);
        cairo_fill(cr);
    }
    cairo_restore(cr);

    // With integer plate edges, a 1-pixel stroke inset by half a pixel covers whole pixels instead
    // of blurring across two.
    outline(cr, 0.5);
    SetColor(cr, border, look == TLook::Rest ? 0.9 : 1.0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void ButtonPlate(cairo_t* cr, double x, double y, double w, double h, double r, TLook look, double glow) {
    ShapedPlate(
        cr,
        [=](cairo_t* c, double in) {
            RoundedRect(c, x + in, y + in, w - 2 * in, h - 2 * in, std::max(0.0, r - in));
        },
        y, h, look, glow);
}

// Rest uses the normal text colour; Hover and Disabled use their own menu palette colours.
TRgb LabelColor(TLook look) {
    return look == TLook::Rest ? pal::Text : look == TLook::Hover ? mpal::HoverText : mpal::OffText;
}

// The plate is inset from the image edges to leave room for the hover glow, whose spread is the
// smaller inset plus 1. Its corner radius is 30% of the plate height, capped at 7. For example, a
// 149 x 40 image with insets 6 and 5 gives a 137 x 30 plate, radius 7 and glow 6.
void TextButton(cairo_t* cr, double w, double h, double insetX, double insetY, const std::string& label,
                double fontSize, TLook look) {
    double pw = w - 2 * insetX, ph = h - 2 * insetY;
    ButtonPlate(cr, insetX, insetY, pw, ph, std::min(7.0, ph * 0.3), look, std::min(insetX, insetY) + 1);
    TFont font = ButtonFont(fontSize);
    // The label sits half a pixel below the exact centre. Only the Rest look casts a text shadow,
    // and Disabled text is drawn at 0.85 opacity.
    if (look == TLook::Hover)
        TextMid(cr, label, font, w / 2, h / 2 + 0.5, TAlign::Center, LabelColor(look));
    else if (look == TLook::Rest)
        TextMidShadowed(cr, label, font, w / 2, h / 2 + 0.5, TAlign::Center, LabelColor(look));
    else
        TextMid(cr, label, font, w / 2, h / 2 + 0.5, TAlign::Center, LabelColor(look), 0.85);
}

// Text, gap and icon are measured as one group, and the group is centred in the image.
void IconTextButton(cairo_t* cr, double w, double h, double insetX, double insetY, const std::string& label,
                    double fontSize, TIcon icon, bool iconAfter, TLook look) {
    double pw = w - 2 * insetX, ph = h - 2 * insetY;
    ButtonPlate(cr, insetX, insetY, pw, ph, std::min(7.0, ph * 0.3), look, std::min(insetX, insetY) + 1);
    TFont font = ButtonFont(fontSize);
    // Worked example: at 12 points the icon is 12.6 and the gap 5.4. With a text width of 40 in a
    // 149-wide image, the group is 58 wide and starts at 45.5.
    double iconSize = fontSize * 1.05, gap = fontSize * 0.45;
    double textW = MeasureText(cr, label, font).Width;
    double total = textW + gap + iconSize;
    double left = w / 2 - total / 2, cy = h / 2 + 0.5;
    // Continuing that example: with the icon after the text, the text starts at 45.5 and the icon
    // centre is at 97.2; with the icon first, the icon centre is at 51.8 and the text starts at
    // 63.5.
    double textX = iconAfter ? left : left + iconSize + gap;
    double iconX = iconAfter ? left + textW + gap + iconSize / 2 : left + iconSize / 2;
    TRgb color = LabelColor(look);
    if (look == TLook::Rest)
        TextMidShadowed(cr, label, font, textX, cy, TAlign::Left, color);
    else
        TextMid(cr, label, font, textX, cy, TAlign::Left, color, look == TLook::Disabled ? 0.85 : 1);
    // Icon draws with whatever source is current, so the colour is set just before it. A resting
    // button gets a hot-accent icon.
    SetColor(cr, look == TLook::Rest ? pal::AccentHot : color);
    Icon(cr, icon, iconX, cy, iconSize);
}

// Draws a centred row of key caps, each followed by its meaning. The first pass measures the whole
// row so the second pass can start at its left edge. An empty list draws nothing.
void KeyHints(cairo_t* cr, double cx, double cy,
              const std::vector<std::pair<std::string, std::string>>& hints) {
    TFont key = ButtonFont(8);
    // The key caps use a tighter fixed spacing than ButtonFont's 8% of size.
    key.LetterSpacing = 0.5;
    TFont text = LabelFont(9);
    const double capH = 15, pad = 5, gap = 6, between = 18;
    // Measure the whole row first so it can be centred.
    double total = 0;
    for (const auto& [k, t] : hints)
        total += MeasureText(cr, k, key).Width + 2 * pad + gap + MeasureText(cr, t, text).Width + between;
    // No trailing space follows the last hint. For one hint whose key is 30 wide and whose text is
    // 25 wide, the total is 30 + 10 + 6 + 25 = 71, so the row starts at cx - 35.5.
    total -= between;
    double x = cx - total / 2;
    for (const auto& [k, t] : hints) {
        // The cap is the key text plus 5 on each side, 15 tall and centred on cy.
        double kw = MeasureText(cr, k, key).Width + 2 * pad;
        RoundedRect(cr, x, cy - capH / 2, kw, capH, 3);
        FillVertical(cr, cy - capH / 2, cy + capH / 2, Rgb(70, 78, 98), Rgb(38, 43, 56));
        SetColor(cr, pal::Border, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_rectangle(cr, x + 2, cy + capH / 2 - 2, kw - 4, 1);
        SetColor(cr, pal::Black, 0.5);
        cairo_fill(cr);
        // The key letters sit half a pixel above cy inside the cap.
        TextMid(cr, k, key, x + kw / 2, cy - 0.5, TAlign::Center, pal::White);
        x += kw + gap;
        TextMidShadowed(cr, t, text, x, cy, TAlign::Left, pal::TextDim);
        x += MeasureText(cr, t, text).Width + between;
    }
}

// Draws a w x h panel at the origin with corner radius 12, in layers. First the body gradient;
// then, under a clip to the rounded shape, grain, glow, brushing, the title band, its rule, its
// shadow and the chevrons. After the clip is released come the title and the two borders. The
// title font is 55% of the band height, capped at 22: a band of 36 gives 19.8, and a band of 40
// gives 22.
void Panel(cairo_t* cr, double w, double h, double band, const std::string& title) {
    const double r = 12;
    // Body: near-black blue with a soft light falling from the top-left.
    RoundedRect(cr, 0, 0, w, h, r);
    FillVertical(cr, 0, h, Rgb(30, 35, 47), Rgb(17, 20, 28));
    cairo_new_path(cr);
    cairo_save(cr);
    RoundedRect(cr, 0, 0, w, h, r);
    cairo_clip(cr);
    // The seed depends on the panel size, so panels of one size share the same grain and panels of
    // different sizes differ. With `fine` at 0, only the smooth blotchy layer shows.
    Grain(cr, 0, 0, int(w), int(h), 0x9A11 + uint32_t(w * 7 + h), 0.0, 0.035, 40);
    Glow(cr, w * 0.18, h * 0.1, w * 0.55, Rgb(90, 110, 150), 0.10);
    // Fine diagonal brushing, barely visible, so the body reads as a material and not a flat fill.
    cairo_set_line_width(cr, 1);
    // Each line runs from (d, h) up to (d + h, 0) at 45 degrees, 6 apart. Starting d at -h lets
    // the lines that begin left of the panel still cross its lower-left part. All the lines are
    // stroked together, at a very low alpha.
    for (double d = -h; d < w; d += 6) {
        cairo_move_to(cr, d, h);
        cairo_line_to(cr, d + h, 0);
    }
    SetColor(cr, pal::White, 0.012);
    cairo_stroke(cr);

    // Title band.
    cairo_rectangle(cr, 0, 0, w, band);
    // Over the band gradient, the top 45% of the band is lightened with white at 0.04.
    FillVertical(cr, 0, band, Rgb(50, 58, 78), Rgb(32, 38, 52));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, band * 0.45);
    FillVertical(cr, 0, band * 0.45, Rgb(255, 255, 255), Rgb(255, 255, 255), 0.04);
    cairo_new_path(cr);
    // Orange rule under the band, brightest in the middle.
    cairo_pattern_t* rule = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(rule, 0, pal::Accent.R, pal::Accent.G, pal::Accent.B, 0.15);
    cairo_pattern_add_color_stop_rgba(rule, 0.5, pal::AccentHot.R, pal::AccentHot.G, pal::AccentHot.B, 1);
    cairo_pattern_add_color_stop_rgba(rule, 1, pal::Accent.R, pal::Accent.G, pal::Accent.B, 0.15);
    cairo_set_source(cr, rule);
    cairo_rectangle(cr, 0, band - 1, w, 2);
    cairo_fill(cr);
    cairo_pattern_destroy(rule);
    // A 7-pixel shadow below the rule fades from 0.35 black to nothing.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, band + 1, 0, band + 8);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0);
    cairo_set_source(cr, shade);
    cairo_rectangle(cr, 0, band + 1, w, 7);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // Speed chevrons at both ends of the band.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 3; ++i) {
            // Three chevrons per side, 9 apart, starting 16 from the edge. Both sides point
            // towards the middle, span 30% to 70% of the band height, and fade from 0.85 to 0.35
            // as they go inwards.
            double x0 = side == 0 ? 16 + i * 9 : w - 16 - i * 9;
            double dir = side == 0 ? 1 : -1;
            cairo_move_to(cr, x0, band * 0.3);
            cairo_line_to(cr, x0 + dir * 6, band * 0.5);
            cairo_line_to(cr, x0, band * 0.7);
            SetColor(cr, pal::Accent, 0.85 - i * 0.25);
            cairo_set_line_width(cr, 2.2);
            cairo_stroke(cr);
        }
    // Releasing the clip here lets the title shadow and the border strokes reach the panel edge.
    cairo_restore(cr);

    // The title is ink-centred in the band, so letters without descenders still look vertically
    // centred.
    TFont font = TitleFont(std::min(22.0, band * 0.55));
    TextMidShadowed(cr, title, font, w / 2, band / 2, TAlign::Center, pal::White);

    // Borders: a dark outer line and a thin light inner line, brighter at the top.
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
    // The outer border sits half a pixel in, so it covers the outermost ring of pixels.
    SetColor(cr, pal::Black, 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The inner border is one pixel further in, with its radius reduced by 1 so that it follows
    // the outer curve. It fades from 0.95 at the top to 0.45 at the bottom.
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, r - 1);
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(edge, 0, pal::Border.R, pal::Border.G, pal::Border.B, 0.95);
    cairo_pattern_add_color_stop_rgba(edge, 1, pal::Border.R, pal::Border.G, pal::Border.B, 0.45);
    cairo_set_source(cr, edge);
    cairo_stroke(cr);
    cairo_pattern_destroy(edge);
}

// A sunken area: the fill is darker at the top than at the bottom, an inner shadow darkens the top
// edge, and the edge line turns from dark at the top to a light blue-grey at the bottom.
void Well(cairo_t* cr, double x, double y, double w, double h, double r) {
    RoundedRect(cr, x, y, w, h, r);
    FillVertical(cr, y, y + h, Rgb(6, 7, 11), Rgb(14, 17, 24));
    cairo_new_path(cr);
    // Inner shadow along the top edge, light catching the bottom edge.
    cairo_save(cr);
    RoundedRect(cr, x, y, w, h, r);
    cairo_clip(cr);
    // Painting under the clip covers only the well's shape. Cairo's default padding of linear
    // gradients keeps everything below the 6-pixel shadow at zero alpha.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + 6);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // The edge is stroked half a pixel in, so its 1-pixel width lands on whole pixels.
    RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(edge, 0, 0, 0, 0, 0.8);
    cairo_pattern_add_color_stop_rgba(edge, 1, 0.55, 0.62, 0.75, 0.45);
    cairo_set_source(cr, edge);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_pattern_destroy(edge);
}

// Labels are always shadowed, ink-centred on cy and set in LabelFont.
void Label(cairo_t* cr, const std::string& text, double x, double cy, TAlign align, double size, TRgb color) {
    TextMidShadowed(cr, text, LabelFont(size), x, cy, align, color);
}

// The line is 1 pixel tall and reaches full alpha only over its middle 60%. From x 20 to 476, for
// example, it is full from 111.2 to 384.8 and fades out towards both ends.
void Rule(cairo_t* cr, double x0, double x1, double y, TRgb color, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, color.R, color.G, color.B, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.2, color.R, color.G, color.B, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.8, color.R, color.G, color.B, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, color.R, color.G, color.B, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x0, y, x1 - x0, 1);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

namespace {

// Smooth value noise on a lattice of `cell` pixels, in 0..1.
class TValueNoise {
  public:
    // The lattice has three more points than whole cells in each direction, so interpolation at
    // the far edge still has a point beyond it. With w 496, h 243 and cell 40 the lattice is 15 x
    // 9.
    TValueNoise(int w, int h, double cell, uint32_t seed)
        : Cell(cell), Cols(int(w / cell) + 3), Rows(int(h / cell) + 3), Values(size_t(Cols) * Rows) {
        TRandom rnd(seed);
        for (auto& v : Values) v = float(rnd.Unit());
    }
    // Finds the cell that holds (x, y) and blends its four corner values. The weights are eased,
    // so the noise has no visible creases along the lattice lines.
    double At(double x, double y) const {
        double gx = x / Cell, gy = y / Cell;
        int ix = int(gx), iy = int(gy);
        double fx = gx - ix, fy = gy - iy;
        // The smoothstep curve 3f² - 2f³ keeps 0.5 at 0.5 but turns 0.25 into 0.15625, which
        // flattens the slope at each lattice point.
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        double a = V(ix, iy), b = V(ix + 1, iy), c = V(ix, iy + 1), d = V(ix + 1, iy + 1);
        // Expanded bilinear interpolation: at fx = fy = 0 the result is `a`, and at fx = fy = 1 it
        // is `d`.
        return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
    }

  private:
    // Indices are clamped only from above. The coordinates Grain passes are never negative.
    double V(int x, int y) const {
        return Values[size_t(std::min(y, Rows - 1)) * Cols + std::min(x, Cols - 1)];
    }
    double Cell;
    int Cols, Rows;
    std::vector<float> Values;
};

} // namespace

// Returns early for an empty or negative area. Otherwise it builds the grain in two off-screen
// images and paints both at (x, y) through the current clip.
void Grain(cairo_t* cr, int x, int y, int w, int h, uint32_t seed, double fine, double coarse, double cell,
           int dot) {
    if (w <= 0 || h <= 0) return;
    // Two layers: white where the noise is above the middle, black where it is below, each with
    // premultiplied alpha, so the grain lightens and darkens whatever lies under it.
    cairo_surface_t* light = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_t* dark = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Pixels are written straight into the image memory: flush before writing, step rows by the
    // stride, and mark the images dirty afterwards so cairo picks up the change.
    cairo_surface_flush(light);
    cairo_surface_flush(dark);
    unsigned char* lp = cairo_image_surface_get_data(light);
    unsigned char* dp = cairo_image_surface_get_data(dark);
    int ls = cairo_image_surface_get_stride(light), ds = cairo_image_surface_get_stride(dark);
    // There are two smooth fields: blotches at the given cell size, and detail at 31% of it, both
    // at least 2 pixels. Their seeds differ from each other and from the fine-noise generator, so
    // the three layers are independent.
    TValueNoise blotches(w, h, std::max(2.0, cell), seed ^ 0x51ED);
    TValueNoise detail(w, h, std::max(2.0, cell * 0.31), seed ^ 0xA77);
    TRandom rnd(seed);
    dot = std::max(1, dot);
    // The fine noise is drawn in dots of dot x dot pixels: one value per dot, repeated.
    std::vector<float> fineRow(size_t(w / dot + 1));
    for (int j = 0; j < h; ++j) {
        auto* lrow = reinterpret_cast<uint32_t*>(lp + size_t(j) * ls);
        auto* drow = reinterpret_cast<uint32_t*>(dp + size_t(j) * ds);
        // The row of fine values is redrawn only every `dot` rows, so each dot x dot block shares
        // one value.
        if (j % dot == 0)
            for (auto& v : fineRow) v = float((rnd.Unit() - 0.5) * 2 * fine);
        for (int i = 0; i < w; ++i) {
            // The smooth part is weighted 70/30 and stays within ±coarse. At Panel's coarse of
            // 0.035, the largest alpha is int(0.035 × 255 + 0.5) = 9.
            double n = fineRow[size_t(i / dot)] +
                       ((blotches.At(i, j) - 0.5) * 0.7 + (detail.At(i, j) - 0.5) * 0.3) * 2 * coarse;
            int a = int(std::min(1.0, std::fabs(n)) * 255 + 0.5);
            // In cairo's premultiplied ARGB32, a light pixel is white scaled by its alpha (the
            // multiplier copies `a` into all three colour bytes), and a dark pixel is black with
            // the same alpha.
            uint32_t px = uint32_t(a) << 24 | (n > 0 ? uint32_t(a) * 0x010101u : 0);
            lrow[i] = n > 0 ? px : 0;
            drow[i] = n < 0 ? px : 0;
        }
    }
    // Each pixel has opacity in at most one of the two images, and a value of exactly 0 leaves
    // both transparent.
    cairo_surface_mark_dirty(light);
    cairo_surface_mark_dirty(dark);
    cairo_set_source_surface(cr, light, x, y);
    cairo_paint(cr);
    cairo_set_source_surface(cr, dark, x, y);
    cairo_paint(cr);
    cairo_surface_destroy(light);
    cairo_surface_destroy(dark);
}

// Darkens the image towards its corners. Inside 35% of the half-diagonal nothing changes, the
// darkening reaches 45% of `strength` at 60% of the way out, and full strength at the corners.
void Vignette(cairo_t* cr, double w, double h, double strength) {
    double r = std::hypot(w, h) / 2;
    // For 496 x 243, r is about 276.2, so the clear centre has a radius of about 96.7, and the 0.6
    // stop falls at about 204.4.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, r * 0.35, w / 2, h / 2, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0, 0, 0, strength * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

namespace {

// The path is built in a rotated frame and the frame is restored before stroking. Cairo keeps the
// path where it was drawn, while the stroke width is not rotated. At angle 0 the tip points right,
// 0.22 s ahead of the centre, with the arms 0.32 s behind it.
void Chevron(cairo_t* cr, double cx, double cy, double s, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -s * 0.32, -s * 0.4);
    cairo_line_to(cr, s * 0.22, 0);
    cairo_line_to(cr, -s * 0.32, s * 0.4);
    cairo_restore(cr);
    cairo_set_line_width(cr, s * 0.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void Gear(cairo_t* cr, double cx, double cy, double s) {
    const int teeth = 8;
    double ro = s * 0.5, ri = s * 0.37;
    cairo_new_sub_path(cr);
    for (int i = 0; i < teeth * 4; ++i) {
        double a = 2 * M_PI * (i - 0.5) / (teeth * 4);
        double r = (i % 4 == 1 || i % 4 == 2) ? ro : ri;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The hole runs against the outline's direction, so under cairo's default winding fill rule it
    // is left unfilled.
    cairo_arc_negative(cr, cx, cy, s * 0.16, 2 * M_PI, 0);
    cairo_fill(cr);
}

} // namespace

// Draws a pictogram about s pixels across, centred on (cx, cy), in the caller's current source.
// Line width, caps and joins are set here and restored on exit.
void Icon(cairo_t* cr, TIcon icon, double cx, double cy, double s) {
    cairo_save(cr);
    // Text drawing leaves a current point behind; an arc would join it with a stray line.
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke width is 13% of s but at least 1.4: s 15 gives 1.95, and s 7 gives 1.4.
    const double lw = std::max(1.4, s * 0.13);
    cairo_set_line_width(cr, lw);
    switch (icon) {
    case TIcon::Play:
        cairo_move_to(cr, cx - s * 0.3, cy - s * 0.42);
        cairo_line_to(cr, cx + s * 0.42, cy);
        cairo_line_to(cr, cx - s * 0.3, cy + s * 0.42);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case TIcon::Gear:
        Gear(cr, cx, cy, s);
        break;
    // The ring is stroked before InkBox, so no path is open when InkBox measures.
    case TIcon::Help: {
        cairo_arc(cr, cx, cy, s * 0.46, 0, 2 * M_PI);
        cairo_stroke(cr);
        TFont font{"DejaVu Sans", s * 0.72, true};
        double top = 0, height = 0;
        InkBox(cr, "?", font, top, height);
        TextPath(cr, "?", font, cx + 0.3, cy - top - height / 2, TAlign::Center);
        cairo_fill(cr);
        break;
    }
    case TIcon::Trophy:
        // Cup, two handles, stem and base.
        cairo_move_to(cr, cx - s * 0.3, cy - s * 0.45);
        cairo_line_to(cr, cx + s * 0.3, cy - s * 0.45);
        cairo_curve_to(cr, cx + s * 0.3, cy - s * 0.02, cx + s * 0.15, cy + s * 0.1, cx, cy + s * 0.1);
        cairo_curve_to(cr, cx - s * 0.15, cy + s * 0.1, cx - s * 0.3, cy - s * 0.02, cx - s * 0.3,
                       cy - s * 0.45);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_set_line_width(cr, lw * 0.8);
        // The left handle runs from the bottom round through the far left, and the right handle
        // runs the other way round through the far right. Each is stroked on its own, so no line
        // joins them.
        cairo_arc(cr, cx - s * 0.3, cy - s * 0.25, s * 0.14, M_PI / 2, 3 * M_PI / 2);
        cairo_stroke(cr);
        cairo_arc_negative(cr, cx + s * 0.3, cy - s * 0.25, s * 0.14, M_PI / 2, -M_PI / 2);
        cairo_stroke(cr);
        cairo_rectangle(cr, cx - s * 0.06, cy + s * 0.08, s * 0.12, s * 0.2);
        cairo_fill(cr);
        RoundedRect(cr, cx - s * 0.25, cy + s * 0.28, s * 0.5, s * 0.16, s * 0.03);
        cairo_fill(cr);
        break;
    case TIcon::Globe:
        cairo_arc(cr, cx, cy, s * 0.45, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_set_line_width(cr, lw * 0.7);
        Ellipse(cr, cx, cy, s * 0.19, s * 0.45);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - s * 0.45, cy);
        cairo_line_to(cr, cx + s * 0.45, cy);
        cairo_move_to(cr, cx - s * 0.38, cy - s * 0.22);
        cairo_line_to(cr, cx + s * 0.38, cy - s * 0.22);
        cairo_move_to(cr, cx - s * 0.38, cy + s * 0.22);
        cairo_line_to(cr, cx + s * 0.38, cy + s * 0.22);
        cairo_stroke(cr);
        break;
    case TIcon::Power:
        // The ring is open for 1.4 radians around the top, where the vertical bar stands.
        cairo_arc(cr, cx, cy + s * 0.04, s * 0.4, -M_PI / 2 + 0.7, 3 * M_PI / 2 - 0.7);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, cy - s * 0.5);
        cairo_line_to(cr, cx, cy - s * 0.02);
        cairo_stroke(cr);
        break;
    case TIcon::Check:
        cairo_set_line_width(cr, lw * 1.3);
        cairo_move_to(cr, cx - s * 0.38, cy + s * 0.02);
        cairo_line_to(cr, cx - s * 0.1, cy + s * 0.3);
        cairo_line_to(cr, cx + s * 0.4, cy - s * 0.32);
        cairo_stroke(cr);
        break;
    case TIcon::Cross:
        cairo_set_line_width(cr, lw * 1.3);
        cairo_move_to(cr, cx - s * 0.3, cy - s * 0.3);
        cairo_line_to(cr, cx + s * 0.3, cy + s * 0.3);
        cairo_move_to(cr, cx + s * 0.3, cy - s * 0.3);
        cairo_line_to(cr, cx - s * 0.3, cy + s * 0.3);
        cairo_stroke(cr);
        break;
    case TIcon::Up:
        // Each arrow chevron is shifted 0.05 s back against the way it points.
        Chevron(cr, cx, cy + s * 0.05, s, -M_PI / 2);
        break;
    case TIcon::Down:
        Chevron(cr, cx, cy - s * 0.05, s, M_PI / 2);
        break;
    case TIcon::Left:
        Chevron(cr, cx + s * 0.05, cy, s, M_PI);
        break;
    case TIcon::Right:
        Chevron(cr, cx - s * 0.05, cy, s, 0);
        break;
    case TIcon::Plus:
        cairo_set_line_width(cr, lw * 1.3);
        cairo_move_to(cr, cx - s * 0.36, cy);
        cairo_line_to(cr, cx + s * 0.36, cy);
        cairo_move_to(cr, cx, cy - s * 0.36);
        cairo_line_to(cr, cx, cy + s * 0.36);
        cairo_stroke(cr);
        break;
    case TIcon::Minus:
        cairo_set_line_width(cr, lw * 1.3);
        cairo_move_to(cr, cx - s * 0.36, cy);
        cairo_line_to(cr, cx + s * 0.36, cy);
        cairo_stroke(cr);
        break;
    case TIcon::Trash:
        cairo_move_to(cr, cx - s * 0.38, cy - s * 0.3);
        cairo_line_to(cr, cx + s * 0.38, cy - s * 0.3);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - s * 0.1, cy - s * 0.3);
        cairo_line_to(cr, cx - s * 0.1, cy - s * 0.42);
        cairo_line_to(cr, cx + s * 0.1, cy - s * 0.42);
        cairo_line_to(cr, cx + s * 0.1, cy - s * 0.3);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - s * 0.3, cy - s * 0.2);
        cairo_line_to(cr, cx - s * 0.24, cy + s * 0.45);
        cairo_line_to(cr, cx + s * 0.24, cy + s * 0.45);
        cairo_line_to(cr, cx + s * 0.3, cy - s * 0.2);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case TIcon::User:
        cairo_arc(cr, cx, cy - s * 0.2, s * 0.2, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_move_to(cr, cx - s * 0.4, cy + s * 0.45);
        cairo_curve_to(cr, cx - s * 0.4, cy + s * 0.05, cx - s * 0.2, cy + s * 0.04, cx, cy + s * 0.04);
        cairo_curve_to(cr, cx + s * 0.2, cy + s * 0.04, cx + s * 0.4, cy + s * 0.05, cx + s * 0.4,
                       cy + s * 0.45);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case TIcon::Flag: {
        // A chequered flag on a pole, waving.
        cairo_move_to(cr, cx - s * 0.38, cy + s * 0.48);
        cairo_line_to(cr, cx - s * 0.38, cy - s * 0.45);
        cairo_stroke(cr);
        // The flag is a grid of 4 columns by 3 rows. Only the cells where i + j is even are
        // filled, which gives 6 squares.
        const int n = 4;
        double fx = cx - s * 0.36, fy = cy - s * 0.45, fw = s * 0.8, fh = s * 0.55;
        for (int j = 0; j < n - 1; ++j)
            for (int i = 0; i < n; ++i) {
                if ((i + j) % 2) continue;
                double x0 = fx + fw * i / n, x1 = fx + fw * (i + 1) / n;
                // Each column edge is offset by the sine of its own index, so neighbouring cells
                // share edge heights and the wave stays continuous.
                double wave0 = std::sin(i * 1.3) * s * 0.05, wave1 = std::sin((i + 1) * 1.3) * s * 0.05;
                double y0 = fy + fh * j / (n - 1), y1 = fy + fh * (j + 1) / (n - 1);
                cairo_move_to(cr, x0, y0 + wave0);
                cairo_line_to(cr, x1, y0 + wave1);
                cairo_line_to(cr, x1, y1 + wave1);
                cairo_line_to(cr, x0, y1 + wave0);
                cairo_close_path(cr);
            }
        cairo_fill(cr);
        cairo_set_line_width(cr, lw * 0.5);
        cairo_move_to(cr, fx, fy);
        // The outline follows the same wave along the top, runs down the right end, and returns
        // along the bottom edge.
        for (int i = 1; i <= n; ++i) cairo_line_to(cr, fx + fw * i / n, fy + std::sin(i * 1.3) * s * 0.05);
        cairo_line_to(cr, fx + fw, fy + fh + std::sin(n * 1.3) * s * 0.05);
        for (int i = n - 1; i >= 0; --i)
            cairo_line_to(cr, fx + fw * i / n, fy + fh + std::sin(i * 1.3) * s * 0.05);
        cairo_close_path(cr);
        cairo_stroke(cr);
        break;
    }
    case TIcon::BrokenHeart: {
        // A heart split by a zigzag crack, its two halves pushed slightly apart.
        for (double side : {-1.0, 1.0}) {
            cairo_save(cr);
            // Each half moves 0.05 s outwards, which opens a 0.1 s gap along the crack.
            cairo_translate(cr, side * s * 0.05, 0);
            cairo_move_to(cr, cx, cy - s * 0.22);
            cairo_line_to(cr, cx + side * s * 0.08, cy - s * 0.05);
            cairo_line_to(cr, cx - side * s * 0.06, cy + s * 0.1);
            cairo_line_to(cr, cx + side * s * 0.03, cy + s * 0.25);
            cairo_line_to(cr, cx, cy + s * 0.42);
            cairo_curve_to(cr, cx + side * s * 0.2, cy + s * 0.25, cx + side * s * 0.5, cy + s * 0.05,
                           cx + side * s * 0.5, cy - s * 0.15);
            cairo_curve_to(cr, cx + side * s * 0.5, cy - s * 0.42, cx + side * s * 0.12, cy - s * 0.48, cx,
                           cy - s * 0.22);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        break;
    }
    case TIcon::Clock:
        cairo_arc(cr, cx, cy, s * 0.44, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, cy - s * 0.28);
        cairo_line_to(cr, cx, cy);
        cairo_line_to(cr, cx + s * 0.2, cy + s * 0.12);
        cairo_stroke(cr);
        break;
    case TIcon::Send:
        // A paper dart pointing up and right.
        cairo_move_to(cr, cx - s * 0.45, cy + s * 0.02);
        cairo_line_to(cr, cx + s * 0.45, cy - s * 0.4);
        cairo_line_to(cr, cx + s * 0.12, cy + s * 0.44);
        cairo_line_to(cr, cx - s * 0.02, cy + s * 0.12);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case TIcon::Screen:
        RoundedRect(cr, cx - s * 0.45, cy - s * 0.38, s * 0.9, s * 0.58, s * 0.06);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, cy + s * 0.2);
        cairo_line_to(cr, cx, cy + s * 0.36);
        cairo_move_to(cr, cx - s * 0.22, cy + s * 0.4);
        cairo_line_to(cr, cx + s * 0.22, cy + s * 0.4);
        cairo_stroke(cr);
        break;
    case TIcon::Note:
        // Both note heads are filled first; the stems and the beam are then stroked as one path.
        Ellipse(cr, cx - s * 0.2, cy + s * 0.28, s * 0.16, s * 0.12);
        Ellipse(cr, cx + s * 0.3, cy + s * 0.18, s * 0.16, s * 0.12);
        cairo_fill(cr);
        cairo_move_to(cr, cx - s * 0.05, cy + s * 0.28);
        cairo_line_to(cr, cx - s * 0.05, cy - s * 0.38);
        cairo_line_to(cr, cx + s * 0.45, cy - s * 0.48);
        cairo_line_to(cr, cx + s * 0.45, cy + s * 0.18);
        cairo_stroke(cr);
        break;
    case TIcon::Speaker:
        cairo_move_to(cr, cx - s * 0.45, cy - s * 0.14);
        cairo_line_to(cr, cx - s * 0.25, cy - s * 0.14);
        cairo_line_to(cr, cx + s * 0.02, cy - s * 0.38);
        cairo_line_to(cr, cx + s * 0.02, cy + s * 0.38);
        cairo_line_to(cr, cx - s * 0.25, cy + s * 0.14);
        cairo_line_to(cr, cx - s * 0.45, cy + s * 0.14);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_set_line_width(cr, lw * 0.8);
        // Two sound arcs, each spanning ±0.8 radians around the horizontal, sit to the right of
        // the cone.
        cairo_arc(cr, cx + s * 0.02, cy, s * 0.2, -0.8, 0.8);
        cairo_stroke(cr);
        cairo_arc(cr, cx + s * 0.02, cy, s * 0.38, -0.8, 0.8);
        cairo_stroke(cr);
        break;
    case TIcon::Chat:
        RoundedRect(cr, cx - s * 0.45, cy - s * 0.38, s * 0.9, s * 0.6, s * 0.14);
        cairo_fill(cr);
        cairo_move_to(cr, cx - s * 0.22, cy + s * 0.18);
        cairo_line_to(cr, cx - s * 0.3, cy + s * 0.45);
        cairo_line_to(cr, cx + s * 0.02, cy + s * 0.18);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case TIcon::Star:
        Star(cr, cx, cy + s * 0.04, 5, s * 0.5, s * 0.22);
        cairo_fill(cr);
        break;
    // A shaft with a smaller chevron at its end; Back mirrors this to the left.
    case TIcon::Next:
        cairo_move_to(cr, cx - s * 0.4, cy);
        cairo_line_to(cr, cx + s * 0.3, cy);
        cairo_stroke(cr);
        Chevron(cr, cx + s * 0.18, cy, s * 0.8, 0);
        break;
    case TIcon::Back:
        cairo_move_to(cr, cx + s * 0.4, cy);
        cairo_line_to(cr, cx - s * 0.3, cy);
        cairo_stroke(cr);
        Chevron(cr, cx - s * 0.18, cy, s * 0.8, M_PI);
        break;
    }
    cairo_restore(cr);
}

// The layers go from back to front: glow (1.9 radii), a disc lit from its upper left, a 3-pixel
// ring, a highlight arc at the upper left, then the white icon at half the diameter. With d 50,
// the ring spans radii 22 to 25, so it meets the disc edge, and the icon is 25 across.
void IconBadge(cairo_t* cr, TIcon icon, double cx, double cy, double d, TRgb ring) {
    double r = d / 2;
    Glow(cr, cx, cy, r * 1.9, ring, 0.35);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* disc = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(disc, 0, 0.17, 0.2, 0.27);
    cairo_pattern_add_color_stop_rgb(disc, 1, 0.04, 0.05, 0.08);
    cairo_set_source(cr, disc);
    cairo_fill(cr);
    cairo_pattern_destroy(disc);
    cairo_arc(cr, cx, cy, r - 1.5, 0, 2 * M_PI);
    SetColor(cr, ring);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r - 4, M_PI * 1.05, M_PI * 1.6);
    SetColor(cr, pal::White, 0.35);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    SetColor(cr, pal::White);
    Icon(cr, icon, cx, cy, d * 0.5);
}

// Stacks a 50-pixel badge, a 16-point question and an optional note, all centred on cx at the
// given heights.
void DialogBody(cairo_t* cr, double cx, double badgeY, TIcon icon, TRgb ring, const std::string& question,
                double questionY, const std::string& note, double noteY) {
    IconBadge(cr, icon, cx, badgeY, 50, ring);
    TFont q = LabelFont(16);
    q.LetterSpacing = 0.5;
    TextMidShadowed(cr, question, q, cx, questionY, TAlign::Center, pal::White);
    // An empty note draws nothing, leaving only the badge and the question.
    if (!note.empty()) {
        TFont n{"DejaVu Sans", 11.5};
        TextMidShadowed(cr, note, n, cx, noteY, TAlign::Center, pal::TextDim);
    }
}

void Headline(cairo_t* cr, const std::string& text, double cx, double cy, double size, TRgb top, TRgb bottom,
              TRgb halo) {
    TFont font{"DejaVu Sans", size, true, false, true, size * 0.02};
    double inkTop, inkHeight;
    InkBox(cr, text, font, inkTop, inkHeight);
    // The layout top is chosen so that the ink box is centred on cy, as in TextMid.
    double y = cy - inkTop - inkHeight / 2;
    cairo_save(cr);
    // The matrix maps x to x - 0.2 y + 0.2 cy. Rows at cy stay in place, and rows above lean
    // right: 10 above cy shifts 2 to the right.
    cairo_matrix_t slant = {1, 0, -0.2, 1, 0.2 * cy, 0};
    cairo_transform(cr, &slant);
    TextPath(cr, text, font, cx, y, TAlign::Center);
    // PathGlow uses up the text path, so it is built again for the outline and the fill.
    PathGlow(cr, size * 0.35, halo, 0.55);
    TextPath(cr, text, font, cx, y, TAlign::Center);
    cairo_set_line_width(cr, std::max(2.0, size * 0.1));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, Rgb(10, 6, 4), 0.95);
    // The outline is stroked before the fill, so the fill covers its inner half and only the outer
    // half shows.
    cairo_stroke_preserve(cr);
    // The gradient spans exactly the ink height, because the text was placed with its ink centred
    // on cy.
    FillVertical(cr, cy - inkHeight / 2, cy + inkHeight / 2, top, bottom);
    cairo_new_path(cr);
    cairo_save(cr);
    TextPath(cr, text, font, cx, y, TAlign::Center);
    cairo_clip(cr);
    // Under a clip to the glyphs, a thin white band 22% of the ink height above the centre puts a
    // gloss line across the letters; it is 4% of the size thick, and at least 1.
    cairo_rectangle(cr, cx - 1000, cy - inkHeight * 0.22, 2000, std::max(1.0, size * 0.04));
    SetColor(cr, pal::White, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_restore(cr);
}

} // namespace menu
