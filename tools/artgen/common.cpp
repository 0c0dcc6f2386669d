// Shared drawing helpers of artgen (see common.h).
#include "common.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace art {

// Interpolates each channel on its own and does not clamp t, so t outside 0..1 extrapolates past a
// or b; for example Mix(Black, White, 0.25) gives 0.25 in every channel.
TRgb Mix(TRgb a, TRgb b, double t) {
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

// The sign picks the target (white for positive, black for negative) and the magnitude is the mix
// fraction; for example Shade(c, -0.62) keeps 0.38 of each channel of c.
TRgb Shade(TRgb c, double amount) {
    return amount >= 0 ? Mix(c, pal::White, amount) : Mix(c, pal::Black, -amount);
}

void SetColor(cairo_t* cr, TRgb c, double alpha) {
    cairo_set_source_rgba(cr, c.R, c.G, c.B, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Clamping to half the shorter side keeps the arcs from overlapping; a 12 x 5 rectangle asked
    // for r = 3 gets r = 2.5, so its ends become half circles.
    r = std::min({r, w / 2, h / 2});
    // A new sub-path keeps the first arc from being joined by a line to whatever the path already
    // holds.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The unit circle is scaled inside save/restore; cairo stores the path in device space, so the
    // ellipse keeps its shape while a later stroke uses the restored matrix and an unscaled line
    // width.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void Star(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Vertices alternate outer and inner radii every pi/points radians, and the -pi/2 puts the
        // first outer tip straight up in cairo's y-down space when turn is 0; five points give a
        // vertex every 36 degrees.
        double a = turn + M_PI * i / points - M_PI / 2;
        double r = i % 2 == 0 ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, TRgb top, TRgb bottom, double alpha) {
    // The gradient runs in user space from y0 to y1, and cairo pads the end colours beyond that
    // span.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.R, top.G, top.B, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.R, bottom.G, bottom.B, alpha);
    cairo_set_source(cr, p);
    // The path is kept, so callers that go on drawing clear it with cairo_new_path first.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void Glow(cairo_t* cr, double cx, double cy, double r, TRgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.R, c.G, c.B, alpha);
    // The middle stop steepens the falloff: with alpha 0.8 the centre is 0.8, 0.45 of the radius
    // is 0.36 and the rim is 0.
    cairo_pattern_add_color_stop_rgba(p, 0.45, c.R, c.G, c.B, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.R, c.G, c.B, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Speckle(cairo_t* cr, double x, double y, double w, double h, uint32_t seed, int count, double size,
             double alpha) {
    // Each speckle takes five draws in a fixed order (x, y, size, light or dark, alpha), so
    // reordering them or changing count reshuffles every later speckle for the same seed.
    TRandom rnd(seed);
    for (int i = 0; i < count; ++i) {
        double px = x + rnd.Unit() * w, py = y + rnd.Unit() * h;
        double s = size * rnd.Range(0.4, 1.0);
        bool light = rnd.Int(2) == 0;
        cairo_set_source_rgba(cr, light ? 1 : 0, light ? 1 : 0, light ? 1 : 0, alpha * rnd.Range(0.3, 1.0));
        cairo_rectangle(cr, px, py, s, s);
        cairo_fill(cr);
    }
}

void Plate(cairo_t* cr, double x, double y, double w, double h, double r, TRgb top, TRgb bottom, TRgb border,
           double borderWidth) {
    RoundedRect(cr, x, y, w, h, r);
    FillVertical(cr, y, y + h, top, bottom);
    // FillVertical keeps its path, so it is cleared here before the highlight path is built.
    cairo_new_path(cr);
    // A soft highlight over the upper half, as if lit from above.
    RoundedRect(cr, x + 1.5, y + 1.5, w - 3, h * 0.48, std::max(0.0, r - 1.5));
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.02);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (borderWidth > 0) {
        // Insetting by half the border width keeps the whole stroke inside the plate's rectangle.
        RoundedRect(cr, x + borderWidth / 2, y + borderWidth / 2, w - borderWidth, h - borderWidth, r);
        SetColor(cr, border);
        cairo_set_line_width(cr, borderWidth);
        cairo_stroke(cr);
    }
}

namespace {

PangoLayout* MakeLayout(cairo_t* cr, const std::string& text, const TFont& font, double wrapWidth,
                        TAlign align) {
    // The caller owns the returned layout and must release it with g_object_unref.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // Fixed font options: no hinting, greyscale anti-aliasing, so output never depends on desktop settings.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    // The layout must be told its context changed, or it keeps the font options it was created
    // with.
    pango_layout_context_changed(layout);
    cairo_font_options_destroy(options);

    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, font.Family.c_str());
    pango_font_description_set_absolute_size(desc, font.Size * PANGO_SCALE);
    // Heavy wins over Bold when both are set.
    pango_font_description_set_weight(desc, font.Heavy  ? PANGO_WEIGHT_ULTRABOLD
                                            : font.Bold ? PANGO_WEIGHT_BOLD
                                                        : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, font.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    if (font.LetterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(int(font.LetterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    // Alignment is only handed to Pango when wrapping; unwrapped text is placed by Anchor instead.
    if (wrapWidth > 0) {
        pango_layout_set_width(layout, int(wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        pango_layout_set_alignment(layout, align == TAlign::Center  ? PANGO_ALIGN_CENTER
                                           : align == TAlign::Right ? PANGO_ALIGN_RIGHT
                                                                    : PANGO_ALIGN_LEFT);
    }
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

// Top-left corner of the layout for the requested anchor.
void Anchor(PangoLayout* layout, double x, double y, TAlign align, double wrapWidth, double& left,
            double& top) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    // When wrapping, Pango aligns each line inside a box wrapWidth wide, so the anchor places that
    // whole box; centred at x = 100 with width 40 the left edge is 80.
    double width = wrapWidth > 0 ? wrapWidth : logical.width / double(PANGO_SCALE);
    left = align == TAlign::Left ? x : align == TAlign::Center ? x - width / 2 : x - width;
    top = y;
}

} // namespace

TTextSize MeasureText(cairo_t* cr, const std::string& text, const TFont& font) {
    PangoLayout* layout = MakeLayout(cr, text, font, 0, TAlign::Left);
    PangoRectangle logical;
    // Logical extents include the font's ascent and descent, and the baseline is measured from the
    // layout's top, so Baseline is larger than the cap height.
    pango_layout_get_extents(layout, nullptr, &logical);
    TTextSize size{logical.width / double(PANGO_SCALE), logical.height / double(PANGO_SCALE),
                   pango_layout_get_baseline(layout) / double(PANGO_SCALE)};
    g_object_unref(layout);
    return size;
}

void DrawText(cairo_t* cr, const std::string& text, const TFont& font, double x, double y, TAlign align,
              TRgb color, double alpha, double wrapWidth) {
    PangoLayout* layout = MakeLayout(cr, text, font, wrapWidth, align);
    double left, top;
    Anchor(layout, x, y, align, wrapWidth, left, top);
    // Save and restore keep the text colour and the current point from leaking into the caller's
    // state.
    cairo_save(cr);
    cairo_move_to(cr, left, top);
    SetColor(cr, color, alpha);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

void DrawTextShadowed(cairo_t* cr, const std::string& text, const TFont& font, double x, double y,
                      TAlign align, TRgb color, double alpha, double wrapWidth) {
    // The shadow is drawn first, 1 right and 1.5 down in black at 55% of the text's alpha, so the
    // text covers all of it except the offset edge.
    DrawText(cr, text, font, x + 1, y + 1.5, align, pal::Black, alpha * 0.55, wrapWidth);
    DrawText(cr, text, font, x, y, align, color, alpha, wrapWidth);
}

void TextPath(cairo_t* cr, const std::string& text, const TFont& font, double x, double y, TAlign align) {
    PangoLayout* layout = MakeLayout(cr, text, font, 0, align);
    double left, top;
    Anchor(layout, x, y, align, 0, left, top);
    cairo_move_to(cr, left, top);
    // The glyph outlines are appended to the current path without saving state, so they take the
    // caller's current transform, and each fill, stroke or clip that consumes the path needs
    // another call.
    pango_cairo_layout_path(cr, layout);
    g_object_unref(layout);
}

} // namespace art
