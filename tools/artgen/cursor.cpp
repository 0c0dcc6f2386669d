// The mouse cursor ("mousecursor", 40 x 42, six frames): a bevelled orange arrow whose tip is
// the tile's top-left corner (the game draws the tile at the mouse), with a cyan edge light
// and a glint that runs down the arrow and fades, one step every frame.
#include "artgen.h"
#include "common.h"

#include <cmath>

using namespace art;

namespace {

void ArrowPath(cairo_t* cr) {
    cairo_move_to(cr, 1.5, 1.5);
    cairo_line_to(cr, 1.5, 27);
    cairo_line_to(cr, 8, 21.2);
    cairo_line_to(cr, 13.2, 32.2);
    cairo_line_to(cr, 18.4, 29.8);
    cairo_line_to(cr, 13.3, 19.2);
    cairo_line_to(cr, 22, 19);
    cairo_close_path(cr);
}

// The lit half of the bevel: the arrow's left side, split along the line from the tip.
void LitHalfPath(cairo_t* cr) {
    cairo_move_to(cr, 1.5, 1.5);
    cairo_line_to(cr, 1.5, 27);
    cairo_line_to(cr, 8, 21.2);
    cairo_line_to(cr, 10.6, 26.7);
    cairo_line_to(cr, 10.4, 19.1);
    cairo_close_path(cr);
}

void DrawCursor(cairo_t* cr, int frame) {
    // Soft shadow, offset down-right.
    for (int i = 3; i >= 1; --i) {
        cairo_save(cr);
        cairo_translate(cr, 2.5, 3);
        ArrowPath(cr);
        cairo_restore(cr);
        SetColor(cr, pal::Black, 0.14);
        cairo_set_line_width(cr, i * 1.6);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }

    ArrowPath(cr);
    FillVertical(cr, 0, 32, Rgb(255, 150, 40), Rgb(200, 78, 0));
    cairo_new_path(cr);
    LitHalfPath(cr);
    FillVertical(cr, 0, 27, Rgb(255, 222, 150), Rgb(255, 150, 40));
    cairo_new_path(cr);

    // Edge light along the left side, in the cool accent.
    cairo_move_to(cr, 3, 5);
    cairo_line_to(cr, 3, 22);
    SetColor(cr, Rgb(170, 240, 255), 0.75);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    // The glint runs from the tip towards the tail over the first frames, then rests.
    cairo_save(cr);
    ArrowPath(cr);
    cairo_clip(cr);
    double t = frame / 5.0;
    Glow(cr, 2 + t * 11, 2 + t * 22, 7, pal::White, 0.9 * (1 - t * 0.6));
    cairo_restore(cr);

    ArrowPath(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    SetColor(cr, Rgb(26, 14, 4));
    cairo_stroke(cr);
}

} // namespace

ARTGEN_FAMILY(cursor) {
    AddImage(TArchiveId::Menu, "mousecursor", 40, 42, 6, DrawCursor);
}
