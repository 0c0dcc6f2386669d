// The mouse cursor ("mousecursor", 40 x 42, six frames): an arrow whose tip is the tile's
// top-left corner (the game draws the tile at the mouse), with a glint running down its edge.
#include "artgen.h"
#include "common.h"

using namespace art;

namespace {

void ArrowPath(cairo_t* cr) {
    cairo_move_to(cr, 1.5, 1.5);
    cairo_line_to(cr, 1.5, 29);
    cairo_line_to(cr, 8.5, 22.5);
    cairo_line_to(cr, 14, 34);
    cairo_line_to(cr, 19.5, 31.5);
    cairo_line_to(cr, 14, 20.5);
    cairo_line_to(cr, 23.5, 20.5);
    cairo_close_path(cr);
}

void DrawCursor(cairo_t* cr, int frame) {
    // Shadow, offset down-right.
    cairo_save(cr);
    cairo_translate(cr, 2.5, 3);
    ArrowPath(cr);
    SetColor(cr, pal::Black, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);

    ArrowPath(cr);
    FillVertical(cr, 0, 34, pal::AccentHot, Shade(pal::Accent, -0.2));
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, Rgb(30, 20, 10));
    cairo_stroke(cr);

    // The glint slides along the arrow's left edge, one step a frame.
    cairo_save(cr);
    ArrowPath(cr);
    cairo_clip(cr);
    double y = 2 + frame * 5.5;
    Glow(cr, 4, y, 7, pal::White, 0.85);
    cairo_restore(cr);
}

} // namespace

ARTGEN_FAMILY(cursor) {
    AddImage(TArchiveId::Menu, "mousecursor", 40, 42, 6, DrawCursor);
}
