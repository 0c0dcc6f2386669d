// The finish and the start: the finish line's trigger area ("fline", never shown), the marker
// the player sees at the finish ("zapravka": a fuel stop with a checkered line on both road
// sides) and the three countdown words ("r_s_g": READY, STEADY, GO!).
#include "artgen.h"
#include "props.h"

#include <cmath>
#include <string>

using namespace art;

namespace {

// ---- Finish line --------------------------------------------------------------------------------

// The trigger spans the narrow road from wall to wall (walls stand 250 pixels either side of
// the centre line) and is deep enough that the bike cannot jump it in one frame.
constexpr int LineW = 500, LineH = 40;

// The marker is centred 105 pixels left of and 130 above the line's centre. Its picture is
// laid out around those offsets: the road's centre line runs down x = MarkerW / 2 + 105 and the
// finish line lies across y = MarkerH / 2 + 130. The road is drawn above the marker, so only
// the verges beside the asphalt (142 pixels either side of the centre line) show it.
constexpr int MarkerW = 600, MarkerH = 320;
constexpr double RoadX = MarkerW / 2.0 + 105, LineY = MarkerH / 2.0 + 130;
constexpr double AsphaltHalf = 142;

void Checkers(cairo_t* cr, double x, double y, double w, double h, double cell) {
    cairo_rectangle(cr, x, y, w, h);
    SetColor(cr, Rgb(246, 246, 242));
    cairo_fill(cr);
    for (int row = 0; row * cell < h; ++row)
        for (int col = 0; col * cell < w; ++col)
            if ((row + col) % 2 == 0)
                cairo_rectangle(cr, x + col * cell, y + row * cell, std::min(cell, w - col * cell),
                                std::min(cell, h - row * cell));
    SetColor(cr, Rgb(24, 24, 28));
    cairo_fill(cr);
}

void DrawLine(cairo_t* cr, int) {
    Checkers(cr, 0, 0, LineW, LineH, 10);
}

// A post of the finish gantry seen from above: a steel cap with a red beacon, and a
// checkered flag streaming back along the verge towards the approaching rider.
void GantryPost(cairo_t* cr, double x, double y) {
    RoundedRect(cr, x - 8 + 6, y - 8 + 8, 16, 16, 3); // shadow of the tall post
    SetColor(cr, pal::Black, 0.35);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, x, y + 4);
    cairo_move_to(cr, -9, 0);
    cairo_curve_to(cr, -5, 10, -12, 18, -8, 30);
    cairo_line_to(cr, 10, 30);
    cairo_curve_to(cr, 6, 18, 13, 10, 9, 0);
    cairo_close_path(cr);
    cairo_path_t* flag = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 3, 3);
    SetColor(cr, pal::Black, 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_append_path(cr, flag);
    cairo_clip(cr);
    Checkers(cr, -13, 0, 26, 31, 5.2);
    SetLinear(cr, 0, 0, 0, 30,
              {{0, {1, 1, 1}, 0.15}, {0.35, {0, 0, 0}, 0.3}, {0.65, {1, 1, 1}, 0.2}, {1, {0, 0, 0}, 0.3}});
    cairo_paint(cr);
    cairo_reset_clip(cr);
    cairo_append_path(cr, flag);
    SetColor(cr, pal::Black, 0.6);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_path_destroy(flag);
    cairo_restore(cr);
    RoundedRect(cr, x - 8, y - 8, 16, 16, 3);
    SetLinear(cr, x - 8, y - 8, x + 8, y + 8, {{0, {0.92, 0.94, 0.97}}, {1, {0.36, 0.39, 0.45}}});
    cairo_fill(cr);
    Glow(cr, x, y, 8, Rgb(255, 60, 40), 0.7);
    CirclePath(cr, x, y, 3);
    SetColor(cr, Rgb(255, 200, 180));
    cairo_fill(cr);
}

// The fuel stop's canopy roof, seen from above: white panels with an orange fascia, the
// checkered flag and the word FINISH facing the approaching rider.
void Canopy(cairo_t* cr, double x, double y, double w, double h) {
    RoundedRect(cr, x + 9, y + 11, w, h, 4); // shadow on the ground
    SetColor(cr, pal::Black, 0.32);
    cairo_fill(cr);
    RoundedRect(cr, x, y, w, h, 4);
    SetColor(cr, pal::Accent);
    cairo_fill(cr);
    RoundedRect(cr, x + 5, y + 5, w - 10, h - 10, 2);
    FillVertical(cr, y, y + h, Rgb(246, 247, 250), Rgb(196, 202, 212));
    cairo_new_path(cr);
    cairo_save(cr);
    RoundedRect(cr, x + 5, y + 5, w - 10, h - 10, 2);
    cairo_clip(cr);
    for (double py = y + 5 + 14; py < y + h - 5; py += 14) { // roof panel seams
        cairo_move_to(cr, x + 5, py);
        cairo_line_to(cr, x + w - 5, py);
    }
    SetColor(cr, Rgb(150, 156, 168), 0.6);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Fascia lit on its top-left edges.
    RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 4);
    SetLinear(cr, x, y, x + w, y + h, {{0, {1, 0.85, 0.6}, 0.9}, {1, {0.5, 0.2, 0.0}, 0.9}});
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    const double cx = x + w / 2;
    // Checkered flag on a dark disc, then the word and the fuel sign.
    CirclePath(cr, cx, y + 40, 24);
    SetColor(cr, Rgb(28, 30, 36));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - 14, y + 24);
    cairo_move_to(cr, 4, 2);
    cairo_curve_to(cr, 12, -2, 18, 6, 28, 2);
    cairo_line_to(cr, 28, 22);
    cairo_curve_to(cr, 18, 26, 12, 18, 4, 22);
    cairo_close_path(cr);
    cairo_clip(cr);
    Checkers(cr, 4, 0, 24, 26, 4.8);
    cairo_restore(cr);
    cairo_move_to(cr, cx - 10, y + 24);
    cairo_line_to(cr, cx - 10, y + 58);
    SetColor(cr, Rgb(230, 232, 236));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    TFont word{"Liberation Sans", 19, true, true};
    TextPath(cr, "FINISH", word, cx, y + 72, TAlign::Center);
    SetColor(cr, Rgb(24, 26, 32));
    cairo_fill(cr);
    TFont small{"DejaVu Sans Condensed", 9, true};
    DrawText(cr, "FUEL STOP", small, cx, y + 96, TAlign::Center, Shade(pal::Accent, -0.15));
    SetColor(cr, pal::Accent);
    FillPictogram(cr, TPictogram::FuelPump, cx, y + h - 34, 34);
}

void DrawMarker(cairo_t* cr) {
    // The checkered line across both verges and (hidden under the asphalt) the road itself.
    const double left = RoadX - 250, right = MarkerW;
    cairo_rectangle(cr, left + 3, LineY - 12 + 3, right - left, 24);
    SetColor(cr, pal::Black, 0.25);
    cairo_fill(cr);
    Checkers(cr, left, LineY - 12, right - left, 24, 8);
    cairo_rectangle(cr, left, LineY - 12, right - left, 24);
    SetColor(cr, pal::Black, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Stacked tyres where the line ends at the wall.
    for (auto [tx, ty] : {std::pair<double, double>{left - 12, LineY - 9}, {left - 12, LineY + 9}}) {
        CirclePath(cr, tx + 2, ty + 2.5, 9);
        SetColor(cr, pal::Black, 0.35);
        cairo_fill(cr);
        CirclePath(cr, tx, ty, 9);
        SetColor(cr, Rgb(24, 24, 26));
        cairo_fill(cr);
        CirclePath(cr, tx, ty, 4.2);
        SetColor(cr, Rgb(8, 8, 10));
        cairo_fill(cr);
        CirclePath(cr, tx, ty, 6.8);
        SetColor(cr, Rgb(230, 40, 30));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, tx, ty, 8.2, M_PI, 1.5 * M_PI);
        SetColor(cr, pal::White, 0.3);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // The fuel stop on the verge between the road and the wall, just past the line.
    Canopy(cr, RoadX - 246, 52, 96, 196);
    // The gantry's posts either side of the asphalt.
    GantryPost(cr, RoadX - AsphaltHalf - 16, LineY);
    GantryPost(cr, RoadX + AsphaltHalf + 34, LineY);
}

// ---- Countdown words ----------------------------------------------------------------------------

constexpr int WordW = 420, WordH = 150;

struct TWordLook {
    const char* Text;
    TRgb Color;
};
const TWordLook Words[3] = {
    {"READY", Rgb(255, 64, 48)}, {"STEADY", Rgb(255, 184, 36)}, {"GO!", Rgb(70, 232, 96)}};

// A bold slanted word with a dark outline, a chrome-like fill in its colour and speed streaks,
// over a row of three start lamps of which frame + 1 are lit.
void DrawWord(cairo_t* cr, int frame) {
    const TWordLook& look = Words[frame];
    TFont font{"Liberation Sans", 92, true, true};
    TTextSize ts = MeasureText(cr, look.Text, font);
    double scale = std::min(1.0, (WordW - 40) / ts.Width);
    const double cx = WordW / 2, top = 6;
    cairo_save(cr);
    cairo_translate(cr, cx, top);
    cairo_scale(cr, scale, scale);
    // Streaks trailing to the left, where the word leaves room for them.
    double room = (WordW - ts.Width * scale) / 2 / scale;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 4 && room > 30; ++i) {
        double y = ts.Height * (0.3 + 0.14 * i);
        double x1 = -ts.Width / 2 - 14 + i * 6 - 8, x0 = std::max(-ts.Width / 2 - room + 6, x1 - 70 + i * 12);
        cairo_move_to(cr, x0, y);
        cairo_line_to(cr, x1, y);
        SetColor(cr, look.Color, 0.55 - i * 0.1);
        cairo_set_line_width(cr, 5 - i);
        cairo_stroke(cr);
    }
    // Glow, outline, fill.
    TextPath(cr, look.Text, font, 0, 0, TAlign::Center);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 3; i >= 1; --i) {
        SetColor(cr, look.Color, 0.12);
        cairo_set_line_width(cr, 8 + i * 7);
        cairo_stroke_preserve(cr);
    }
    SetColor(cr, Rgb(12, 12, 16));
    cairo_set_line_width(cr, 10);
    cairo_stroke_preserve(cr);
    double baseline = ts.Baseline;
    // Chrome-like banding: bright sky above the middle, dark horizon just below it.
    SetLinear(cr, 0, baseline - ts.Height * 0.62, 0, baseline,
              {{0, Shade(look.Color, 0.75)},
               {0.48, Shade(look.Color, 0.15)},
               {0.52, Shade(look.Color, -0.35)},
               {1, look.Color}});
    cairo_fill(cr);
    // A bright edge along the top-left of every stroke, inside the letters.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_translate(cr, 2, 3);
    cairo_append_path(cr, path);
    cairo_identity_matrix(cr);
    SetColor(cr, pal::White, 0.55);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_path_destroy(path);
    cairo_restore(cr);

    // Start lamps.
    const double lampY = WordH - 22, gap = 40;
    RoundedRect(cr, cx - gap * 1.5 - 4, lampY - 17, gap * 3 + 8, 34, 17);
    SetColor(cr, Rgb(14, 16, 20), 0.9);
    cairo_fill_preserve(cr);
    SetColor(cr, Rgb(120, 128, 140));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        double lx = cx + (i - 1) * gap;
        bool lit = i <= frame;
        CirclePath(cr, lx, lampY, 12);
        if (lit) {
            Glow(cr, lx, lampY, 20, look.Color, 0.6);
            CirclePath(cr, lx, lampY, 12);
            SetRadial(cr, lx - 4, lampY - 4, 1, lx, lampY, 12,
                      {{0, Shade(look.Color, 0.7)}, {1, look.Color}});
            cairo_fill(cr);
        } else {
            SetColor(cr, Rgb(40, 44, 52));
            cairo_fill(cr);
        }
        Ellipse(cr, lx - 3, lampY - 5, 5, 3);
        SetColor(cr, pal::White, lit ? 0.6 : 0.15);
        cairo_fill(cr);
    }
}

} // namespace

ARTGEN_FAMILY(props_finish) {
    AddImage(TArchiveId::Race, "fline", LineW, LineH, 1, DrawLine);
    AddImage(TArchiveId::Race, "zapravka", MarkerW, MarkerH, 1, [](cairo_t* cr, int) { DrawMarker(cr); });
    // 420 x 150: at the race's largest scale (0.98) the word spans about half the screen.
    AddImage(TArchiveId::Race, "r_s_g", WordW, WordH, 3, DrawWord);
}
