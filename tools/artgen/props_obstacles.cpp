// The road obstacles, seen from straight above with light from the top-left: the puddle and
// the manholes ("luga", "kolodec1", "kolodec2"), the bomb ("bomb"), the spike strip ("shipi"),
// the barrier that breaks once ("barier", 5 frames) and the props that tumble away when hit
// ("boxes", "boxes2" 5 frames; "mark", "can1", "can2" 6 frames, each a seamless loop).
#include "artgen.h"
#include "props.h"
#include "props_solids.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

using namespace art;

namespace {

// Colours of the props.
const TRgb Pine = Rgb(200, 150, 88), PineDark = Rgb(150, 102, 52);
const TRgb Kraft = Rgb(186, 142, 94), Tape = Rgb(214, 190, 140);
const TRgb ConeOrange = Rgb(255, 112, 24), Reflective = Rgb(244, 244, 238), Rubber = Rgb(40, 40, 46);
const TRgb DrumBlue = Rgb(36, 88, 168), DrumYellow = Rgb(228, 182, 30);
const TRgb BarrierRed = Rgb(214, 38, 38), BarrierWhite = Rgb(242, 242, 236), Steel = Rgb(78, 82, 90);
const TRgb Iron = Rgb(78, 74, 70), Concrete = Rgb(112, 110, 104);

// A closed wobbly outline around (cx, cy): an ellipse whose radius wanders with a few waves.
void BlobPath(cairo_t* cr, double cx, double cy, double rx, double ry, double scale, uint32_t seed) {
    TRandom rnd(seed);
    double phase[3] = {rnd.Range(0, 6.3), rnd.Range(0, 6.3), rnd.Range(0, 6.3)};
    const int steps = 96;
    for (int i = 0; i <= steps; ++i) {
        double a = 2 * M_PI * i / steps;
        double k = 1 + 0.09 * std::sin(2 * a + phase[0]) + 0.07 * std::sin(3 * a + phase[1]) +
                   0.04 * std::sin(5 * a + phase[2]);
        double x = cx + std::cos(a) * rx * k * scale, y = cy + std::sin(a) * ry * k * scale;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// ---- Puddle and manholes --------------------------------------------------------------------

// The puddle's outline: a main pool and a smaller lobe run into it, grown by `grow` pixels.
void PuddlePath(cairo_t* cr, double dx, double dy, double grow) {
    BlobPath(cr, 26 + dx, 22 + dy, 21 + grow, 15.5 + grow, 1.0, 11);
    BlobPath(cr, 40 + dx, 30 + dy, 12 + grow, 9 + grow, 1.0, 12);
}

void DrawPuddle(cairo_t* cr, int) {
    // Wet asphalt around the water, darker than the dry road, and a few splashes.
    PuddlePath(cr, 0, 0, 4);
    SetColor(cr, pal::Black, 0.16);
    cairo_fill(cr);
    PuddlePath(cr, 0, 0, 1.8);
    SetColor(cr, pal::Black, 0.16);
    cairo_fill(cr);
    for (auto [x, y, r] : {std::array<double, 3>{5, 36, 2.4}, {50, 9, 2.2}, {56, 22, 1.5}, {8, 6, 1.4}}) {
        CirclePath(cr, x, y, r);
        SetColor(cr, Rgb(70, 86, 106), 0.8);
        cairo_fill(cr);
    }
    // The water mirrors the sky: light blue-grey towards the top-left, deeper to the far bank.
    PuddlePath(cr, 0, 0, 0);
    SetLinear(cr, 6, 6, 52, 42,
              {{0, {0.62, 0.70, 0.80}, 0.9}, {0.5, {0.38, 0.46, 0.58}, 0.9}, {1, {0.20, 0.26, 0.36}, 0.92}});
    cairo_fill(cr);
    cairo_save(cr);
    PuddlePath(cr, 0, 0, 0);
    cairo_clip(cr);
    Glow(cr, 20, 16, 20, Rgb(220, 232, 245), 0.35);
    // Inside the water, the band between the outline and the outline shifted by (dx, dy).
    auto edge = [&](double dx, double dy, TRgb color, double alpha) {
        cairo_push_group(cr);
        SetColor(cr, color, alpha);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        PuddlePath(cr, dx, dy, 0);
        cairo_fill(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    };
    edge(1.5, 1.8, Rgb(20, 26, 36), 0.45); // the near (top-left) bank shades the water's edge
    // Reflections of clouds: soft light streaks.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (auto [x0, y0, len, w, a] : {std::array<double, 5>{10, 18, 18, 4, 0.2},
                                     {12, 17, 12, 1.6, 0.45},
                                     {25, 12, 10, 1.2, 0.3},
                                     {34, 30, 10, 1.4, 0.2}}) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x0 + len, y0 - len * 0.4);
        SetColor(cr, pal::White, a);
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    }
    edge(-1.2, -1.4, Rgb(200, 218, 236), 0.35); // the far bank catches the light
    cairo_restore(cr);
}

// A round cast-iron cover in its frame, centred on (cx, cy).
void DrawManholeCover(cairo_t* cr, double cx, double cy) {
    // Concrete collar with grit.
    CirclePath(cr, cx, cy, 17);
    SetColor(cr, pal::Black, 0.35);
    cairo_fill(cr);
    CirclePath(cr, cx, cy, 16.4);
    SetLinear(cr, cx - 16, cy - 16, cx + 16, cy + 16,
              {{0, Shade(Concrete, 0.18)}, {1, Shade(Concrete, -0.3)}});
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    Speckle(cr, cx - 17, cy - 17, 34, 34, 71, 90, 1.1, 0.22);
    cairo_restore(cr);
    // Iron frame.
    CirclePath(cr, cx, cy, 13.8);
    SetLinear(cr, cx - 14, cy - 14, cx + 14, cy + 14, {{0, {0.20, 0.19, 0.18}}, {1, {0.52, 0.50, 0.47}}});
    cairo_fill(cr);
    // The cover, a hair lower than the frame: its top-left edge lies in shadow.
    CirclePath(cr, cx, cy, 12.4);
    SetColor(cr, Rgb(22, 20, 19));
    cairo_fill(cr);
    CirclePath(cr, cx + 0.5, cy + 0.6, 11.9);
    SetRadial(cr, cx - 4, cy - 5, 1, cx, cy, 13, {{0, Shade(Iron, 0.25)}, {1, Shade(Iron, -0.35)}});
    cairo_fill(cr);
    // Raised checker studs, each lit on its top-left.
    cairo_save(cr);
    CirclePath(cr, cx + 0.5, cy + 0.6, 9.6);
    cairo_clip(cr);
    for (int gy = -5; gy <= 5; ++gy)
        for (int gx = -5; gx <= 5; ++gx) {
            if ((gx + gy) % 2 != 0) continue;
            double x = cx + 0.5 + gx * 2.2, y = cy + 0.6 + gy * 2.2;
            cairo_rectangle(cr, x - 0.8, y - 0.8, 1.6, 1.6);
            SetColor(cr, Rgb(24, 22, 21), 0.8);
            cairo_fill(cr);
            cairo_rectangle(cr, x - 1.1, y - 1.1, 1.5, 1.5);
            SetColor(cr, Shade(Iron, 0.45), 0.7);
            cairo_fill(cr);
        }
    cairo_restore(cr);
    CirclePath(cr, cx + 0.5, cy + 0.6, 10.4);
    SetColor(cr, Rgb(30, 28, 26), 0.9);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Two lifting slots.
    for (double s : {-1.0, 1.0}) {
        RoundedRect(cr, cx + 0.5 + s * 7.2 - 1.6, cy + 0.6 - 0.9, 3.2, 1.8, 0.9);
        SetColor(cr, Rgb(10, 9, 9));
        cairo_fill(cr);
    }
    // A touch of rust.
    cairo_save(cr);
    CirclePath(cr, cx, cy, 12.4);
    cairo_clip(cr);
    TRandom rnd(5);
    for (int i = 0; i < 6; ++i) {
        Glow(cr, cx + rnd.Range(-10, 10), cy + rnd.Range(-10, 10), rnd.Range(2, 4), Rgb(150, 80, 40), 0.25);
    }
    cairo_restore(cr);
}

void DrawManholePlain(cairo_t* cr, int) {
    DrawManholeCover(cr, 18, 18);
}

// The slippery manhole: the cover sits at the edge of a spread of oil with a rainbow sheen,
// the oil run out downhill to the bottom-right.
void DrawManholeSlick(cairo_t* cr, int) {
    const double ox = 25, oy = 26; // centre of the oil
    auto slick = [&] {
        BlobPath(cr, ox, oy, 19, 17, 1.0, 29);
        CirclePath(cr, ox - 19, oy + 14, 1.8);
        CirclePath(cr, ox + 17, oy - 19, 1.4);
        CirclePath(cr, ox + 20, oy + 4, 1.1);
    };
    slick();
    SetColor(cr, Rgb(8, 8, 12), 0.72);
    cairo_fill(cr);
    cairo_save(cr);
    slick();
    cairo_clip(cr);
    const TRgb sheen[] = {Rgb(150, 80, 220), Rgb(40, 170, 210), Rgb(90, 210, 130), Rgb(230, 190, 60)};
    for (int i = 0; i < 4; ++i) {
        BlobPath(cr, ox + 1 - i * 0.8, oy - 1 + i * 0.6, 19, 17, 0.96 - i * 0.1, 31 + i);
        SetColor(cr, sheen[i], 0.32);
        cairo_set_line_width(cr, 3.4);
        cairo_stroke(cr);
    }
    Glow(cr, ox + 4, oy + 2, 14, Rgb(180, 160, 255), 0.22);
    cairo_restore(cr);
    const double cx = 19, cy = 19;
    DrawManholeCover(cr, cx, cy);
    // The oil wets the cover too.
    CirclePath(cr, cx, cy, 13.8);
    SetLinear(cr, cx - 12, cy - 12, cx + 12, cy + 12,
              {{0, {0.6, 0.4, 0.9}, 0.2}, {0.5, {0.2, 0.8, 0.8}, 0.08}, {1, {0.9, 0.8, 0.2}, 0.16}});
    cairo_fill(cr);
}

// ---- Bomb and spikes ------------------------------------------------------------------------

void DrawBomb(cairo_t* cr, int) {
    const double cx = 14.5, cy = 17.5, r = 10.5;
    // Shadow on the road.
    for (int i = 0; i < 3; ++i) {
        CirclePath(cr, cx + 2.8, cy + 3.2, r + 0.8 - i * 0.8);
        SetColor(cr, pal::Black, 0.14);
        cairo_fill(cr);
    }
    // Iron ball.
    CirclePath(cr, cx, cy, r);
    SetRadial(cr, cx - 4, cy - 4.5, 0.5, cx, cy, r,
              {{0, {0.52, 0.55, 0.62}}, {0.35, {0.20, 0.21, 0.25}}, {1, {0.04, 0.04, 0.06}}});
    cairo_fill(cr);
    // A riveted seam around the ball.
    cairo_save(cr);
    CirclePath(cr, cx, cy, r);
    cairo_clip(cr);
    Ellipse(cr, cx, cy, r, r * 0.38);
    SetColor(cr, pal::White, 0.12);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    for (int i = 0; i < 7; ++i) {
        double a = M_PI * (0.15 + 0.7 * i / 6.0);
        CirclePath(cr, cx - std::cos(a) * r, cy + std::sin(a) * r * 0.38, 0.7);
        SetColor(cr, pal::White, 0.3);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    Ellipse(cr, cx - 4, cy - 4.5, 3.2, 2.2);
    SetColor(cr, pal::White, 0.55);
    cairo_fill(cr);
    // Brass fuse cap at the top-right, the fuse curling away with its spark.
    cairo_save(cr);
    cairo_translate(cr, cx + 7, cy - 7);
    cairo_rotate(cr, M_PI / 4);
    RoundedRect(cr, -3.6, -2.4, 7.2, 4.8, 1.2);
    SetLinear(cr, -3.6, -2.4, 3.6, 2.4, {{0, {0.95, 0.82, 0.45}}, {1, {0.45, 0.33, 0.12}}});
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_move_to(cr, cx + 9, cy - 9);
    cairo_curve_to(cr, cx + 12, cy - 13, cx + 9, cy - 15, cx + 13, cy - 16.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, Rgb(60, 46, 30));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke_preserve(cr);
    SetColor(cr, Rgb(214, 186, 134));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    Glow(cr, cx + 13.5, cy - 16.5, 5, Rgb(255, 170, 40), 0.9);
    Star(cr, cx + 13.5, cy - 16.5, 5, 3.2, 1.1, 0.3);
    SetColor(cr, Rgb(255, 246, 190));
    cairo_fill(cr);
}

void DrawSpikes(cairo_t* cr, int) {
    const double y0 = 6.5, y1 = 17.5;
    // Shadow, then the folding steel frame.
    RoundedRect(cr, 5, y0 + 2, 72, y1 - y0, 3);
    SetColor(cr, pal::Black, 0.3);
    cairo_fill(cr);
    RoundedRect(cr, 3, y0, 74, y1 - y0, 3);
    FillVertical(cr, y0, y1, Rgb(96, 100, 108), Rgb(40, 42, 48));
    cairo_new_path(cr);
    cairo_save(cr);
    RoundedRect(cr, 3, y0, 74, y1 - y0, 3);
    cairo_clip(cr);
    cairo_set_line_width(cr, 1.1);
    for (double x = 8; x < 74; x += 8) { // scissor links
        cairo_move_to(cr, x - 4, y0);
        cairo_line_to(cr, x + 4, y1);
        cairo_move_to(cr, x + 4, y0);
        cairo_line_to(cr, x - 4, y1);
    }
    SetColor(cr, Rgb(22, 24, 28), 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Yellow and black grips at both ends.
    for (double x : {3.0, 69.0}) {
        cairo_save(cr);
        RoundedRect(cr, x, y0 - 1, 8, y1 - y0 + 2, 2.5);
        cairo_clip_preserve(cr);
        SetColor(cr, Rgb(240, 196, 30));
        cairo_fill(cr);
        cairo_set_line_width(cr, 2);
        for (double s = x - 12; s < x + 12; s += 4.5) {
            cairo_move_to(cr, s, y1 + 2);
            cairo_line_to(cr, s + 12, y0 - 2);
        }
        SetColor(cr, Rgb(20, 20, 20));
        cairo_stroke(cr);
        RoundedRect(cr, x + 0.5, y0 - 0.5, 7, y1 - y0 + 1, 2.5);
        SetColor(cr, pal::White, 0.25);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // Two staggered rows of steel spikes, each a four-sided point lit from the top-left.
    for (int row = 0; row < 2; ++row)
        for (double x = 14.5 + row * 3.5; x < 67; x += 7) {
            double y = row == 0 ? 9.6 : 14.4, s = 2.9;
            auto facet = [&](double ax, double ay, double bx, double by, TRgb c) {
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + ax, y + ay);
                cairo_line_to(cr, x + bx, y + by);
                cairo_close_path(cr);
                SetColor(cr, c);
                cairo_fill(cr);
            };
            cairo_move_to(cr, x + s + 1.4, y + 1.2); // shadow
            cairo_line_to(cr, x + 1.2, y + s + 1.4);
            cairo_line_to(cr, x - s + 1, y + 1);
            cairo_line_to(cr, x + 1, y - s + 1);
            cairo_close_path(cr);
            SetColor(cr, pal::Black, 0.4);
            cairo_fill(cr);
            facet(-s, 0, 0, -s, Rgb(246, 248, 252));
            facet(0, -s, s, 0, Rgb(176, 184, 196));
            facet(-s, 0, 0, s, Rgb(140, 148, 160));
            facet(0, s, s, 0, Rgb(62, 66, 76));
        }
}

// ---- Solids: barrier, crates, cones, drums --------------------------------------------------

// Red and white diagonal stripes on a rail, continued from `offset` so broken halves line up.
TDecalFn RailStripes(double offset) {
    return [offset](cairo_t* cr, double w, double h) {
        SetColor(cr, BarrierWhite);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        const double pitch = 12;
        for (double k = std::floor((offset - h - pitch) / pitch); k * pitch - offset < w + h; ++k) {
            double x = k * pitch - offset;
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x + pitch / 2, 0);
            cairo_line_to(cr, x + pitch / 2 - h, h);
            cairo_line_to(cr, x - h, h);
            cairo_close_path(cr);
        }
        SetColor(cr, BarrierRed);
        cairo_fill(cr);
        // The reflective sheet's edge.
        cairo_rectangle(cr, 0, 0, w, 0.8);
        SetColor(cr, pal::White, 0.5);
        cairo_fill(cr);
    };
}

// One half of the barrier's rail (left: side -1, right: +1) with its lamp, `length` long from
// the centre gap outwards, in model units with the rail's outer end at x = side * 39.
TSolid RailHalf(int side, double length) {
    const double w = length, d = 10, h = 2.2;
    const TRgb body[6] = {BarrierWhite, Steel, BarrierWhite, BarrierWhite, BarrierWhite, BarrierWhite};
    // The decal of the top continues the stripes of the whole rail: the left half starts at 0.
    TDecalFn decals[6] = {
        RailStripes(side < 0 ? 0 : 78 - w), nullptr, RailStripes(0), RailStripes(0), nullptr, nullptr};
    TSolid half;
    half.Add(Box(w, d, h, body, decals), TXform::Move(side * (39 - w / 2), 0, 0));
    // Amber warning lamp on the outer end.
    TSolid lamp = Cylinder(2.6, 2.6, {0, 3.2}, {Rgb(255, 168, 30)}, 14, Rgb(255, 200, 90), Rgb(255, 200, 90));
    half.Add(lamp, TXform::Move(side * 35.5, 0, h));
    return half;
}

// A-frame trestle: two legs spreading from the rail to the ground, and their feet.
TSolid Trestle() {
    TSolid t;
    for (double s : {-1.0, 1.0}) {
        TSolid leg = Box(3, 2.4, 21, Steel);
        t.Add(leg, TXform::Move(0, s * 9.2, 0).Then(TXform::TurnX(-s * 25)));
        t.Add(Box(5, 3.5, 1.4, Rgb(50, 52, 58)), TXform::Move(0, s * 9.6, 0));
    }
    return t;
}

// The barrier: a striped rail on two trestles; hit, it snaps in the middle and the halves
// swing forward (up the screen) about their trestles and drop to the road, shedding splinters.
void DrawBarrier(cairo_t* cr, int frame) {
    const double railZ = 18;
    const double swing[] = {0, 7, 15, 23, 29}; // degrees each half turns forward
    const double droop[] = {0, 6, 14, 22, 28}; // degrees each half tips towards the road
    const double sink[] = {0, 1, 3, 5, 6};     // how far the trestles lean over
    TSolid s;
    for (int side : {-1, 1}) {
        double pivot = side * 32;
        TSolid half = RailHalf(side, frame == 0 ? 39 : 38);
        // Turn about the trestle: forward (towards -y) and down at the broken end.
        TXform xf = TXform::Move(pivot, 0, railZ)
                        .Then(TXform::TurnZ(side * swing[frame]))
                        .Then(TXform::TurnY(-side * droop[frame]))
                        .Then(TXform::Move(-pivot, 0, 0));
        s.Add(half, xf);
        s.Add(Trestle(), TXform::Move(pivot, 0, 0).Then(TXform::TurnX(sink[frame] * side)));
    }
    if (frame > 0) {
        // Splinters thrown forward from the break, spreading and settling frame by frame.
        TRandom rnd(17);
        for (int i = 0; i < 9; ++i) {
            double dx = rnd.Range(-1, 1), dy = -rnd.Range(0.2, 1), turn = rnd.Range(0, 180);
            double len = rnd.Range(3, 6.5);
            if (i >= 3 + frame * 2) continue;
            double t = frame / 4.0;
            double z = std::max(0.0, railZ * (1 - t * 1.3) + rnd.Range(-2, 2));
            TRgb c = i % 3 == 0 ? BarrierRed : i % 3 == 1 ? BarrierWhite : Pine;
            s.Add(Box(len, 1.3, 1.0, c),
                  TXform::Move(dx * 16 * t + rnd.Range(-2, 2), dy * 20 * t - 3, z).Then(TXform::TurnZ(turn)));
        }
    }
    RenderSolid(cr, s, 44, 23);
}

// Planks of a wooden crate face: a frame of boards, a diagonal brace, grain and nails.
void CrateFace(cairo_t* cr, double w, double h) {
    const double b = w * 0.15;
    SetColor(cr, Shade(Pine, 0.05));
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.5);
    for (double y = b + 2.2; y < h - b; y += 2.8) { // boards of the fill, and their gaps
        cairo_move_to(cr, b, y);
        cairo_line_to(cr, w - b, y);
    }
    SetColor(cr, PineDark, 0.45);
    cairo_stroke(cr);
    // Diagonal brace.
    cairo_move_to(cr, b, h - b - b * 0.6);
    cairo_line_to(cr, b + b * 0.6, h - b);
    cairo_line_to(cr, w - b, b + b * 0.6);
    cairo_line_to(cr, w - b - b * 0.6, b);
    cairo_close_path(cr);
    SetColor(cr, Shade(Pine, -0.08));
    cairo_fill_preserve(cr);
    SetColor(cr, PineDark, 0.8);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    // Frame boards.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_rectangle(cr, b, b, w - 2 * b, h - 2 * b);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetColor(cr, Shade(Pine, -0.14));
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_rectangle(cr, b, b, w - 2 * b, h - 2 * b);
    SetColor(cr, PineDark, 0.9);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    for (double x : {b / 2, w - b / 2})
        for (double y : {b / 2, h - b / 2}) {
            CirclePath(cr, x, y, 0.55);
            SetColor(cr, Rgb(60, 50, 40));
            cairo_fill(cr);
        }
}

// Kraft cardboard: packing tape across the middle over the flap seam, and a printed mark.
void CartonFace(cairo_t* cr, double w, double h) {
    SetColor(cr, Kraft);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_rectangle(cr, w / 2 - 3.4, 0, 6.8, h);
    SetColor(cr, Tape, 0.9);
    cairo_fill(cr);
    cairo_move_to(cr, w / 2, 0);
    cairo_line_to(cr, w / 2, h);
    SetColor(cr, Rgb(120, 90, 55), 0.5);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, w / 2 - 3.4, 0, 1.2, h);
    SetColor(cr, pal::White, 0.28);
    cairo_fill(cr);
    // "This side up" arrows printed on one flap.
    cairo_set_line_width(cr, 0.9);
    for (double x : {w * 0.16, w * 0.28}) {
        cairo_move_to(cr, x, h * 0.62);
        cairo_line_to(cr, x, h * 0.36);
        cairo_move_to(cr, x - 1.6, h * 0.45);
        cairo_line_to(cr, x, h * 0.34);
        cairo_line_to(cr, x + 1.6, h * 0.45);
    }
    SetColor(cr, Rgb(60, 40, 25), 0.75);
    cairo_stroke(cr);
    cairo_rectangle(cr, w * 0.68, h * 0.3, w * 0.22, h * 0.3);
    SetColor(cr, Rgb(238, 232, 220), 0.9);
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        cairo_rectangle(cr, w * 0.7 + i * w * 0.03, h * 0.36, w * 0.015 * (1 + i % 2), h * 0.16);
    }
    SetColor(cr, Rgb(30, 30, 30), 0.85);
    cairo_fill(cr);
}

// A cube rolling over an edge: five steps of 18 degrees make a seamless quarter turn.
void DrawRollingBox(cairo_t* cr, int frame, double w, double side, TDecalFn face, TRgb color) {
    const TRgb colors[6] = {color, color, color, color, color, color};
    const TDecalFn decals[6] = {face, face, face, face, face, face};
    TSolid box = Box(w, side, side, colors, decals);
    for (auto& f : box.Faces) f.Edges = true;
    TSolid s;
    s.Add(box,
          TXform::Move(0, 0, side / 2).Then(TXform::TurnX(frame * 18.0)).Then(TXform::Move(0, 0, -side / 2)));
    RenderSolid(cr, s, 18, 18);
}

void DrawCrate(cairo_t* cr, int frame) {
    DrawRollingBox(cr, frame, 24, 24, CrateFace, Pine);
}
void DrawCarton(cairo_t* cr, int frame) {
    DrawRollingBox(cr, frame, 26, 23, CartonFace, Kraft);
}

// A traffic cone tumbling end over end, 60 degrees a frame.
void DrawCone(cairo_t* cr, int frame) {
    TSolid cone;
    TSolid base = Box(15, 15, 2.2, Rubber);
    cone.Add(base, TXform());
    cone.Add(Cylinder(6.6, 1.6, {2.2, 8, 11.5, 14.5, 17.5, 22},
                      {ConeOrange, Reflective, ConeOrange, Reflective, ConeOrange}, 20, ConeOrange, Rubber),
             TXform());
    TSolid s;
    s.Add(cone, TXform::Move(0, 0, 11).Then(TXform::TurnX(frame * 60.0)).Then(TXform::Move(0, 0, -11)));
    RenderSolid(cr, s, 14, 14);
}

// The lid of a drum: rolled rim, an embossed ring, two bungs and an optional hazard sign.
TDecalFn DrumLid(TRgb color, bool hazard) {
    return [color, hazard](cairo_t* cr, double w, double) {
        double r = w / 2;
        CirclePath(cr, r, r, r);
        SetColor(cr, Shade(color, -0.25));
        cairo_fill(cr);
        CirclePath(cr, r, r, r * 0.86);
        SetColor(cr, color);
        cairo_fill(cr);
        CirclePath(cr, r, r, r * 0.66);
        SetColor(cr, Shade(color, 0.2), 0.6);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
        for (auto [dx, dy, br] : {std::array<double, 3>{-0.45, -0.4, 0.2}, {0.5, 0.42, 0.13}}) {
            CirclePath(cr, r + dx * r, r + dy * r, br * r);
            SetColor(cr, Shade(color, -0.45));
            cairo_fill(cr);
            CirclePath(cr, r + dx * r - 0.3, r + dy * r - 0.3, br * r * 0.6);
            SetColor(cr, Shade(color, 0.35));
            cairo_fill(cr);
        }
        if (hazard) {
            double s = r * 0.95;
            cairo_move_to(cr, r + 0.1 * r, r - s * 0.42);
            cairo_line_to(cr, r + 0.1 * r + s * 0.5, r + s * 0.42);
            cairo_line_to(cr, r + 0.1 * r - s * 0.5, r + s * 0.42);
            cairo_close_path(cr);
            SetColor(cr, Rgb(20, 20, 20));
            cairo_fill(cr);
            cairo_rectangle(cr, r + 0.1 * r - 0.6, r - s * 0.16, 1.2, s * 0.34);
            cairo_rectangle(cr, r + 0.1 * r - 0.6, r + s * 0.24, 1.2, 1.2);
            SetColor(cr, color);
            cairo_fill(cr);
        }
    };
}

// A steel drum tumbling end over end, 60 degrees a frame: two rolling hoops, and a painted
// band and hazard sign on the yellow one.
void DrawDrum(cairo_t* cr, int frame, TRgb color, bool hazard) {
    TRgb rim = Shade(color, -0.2), hoop = Shade(color, 0.12);
    TRgb band = hazard ? Rgb(26, 26, 28) : color;
    TSolid drum = Cylinder(11, 11, {0, 1.4, 8.6, 10.2, 12.5, 17.5, 19.8, 21.4, 28.6, 30},
                           {rim, color, hoop, color, band, color, hoop, color, rim}, 28, color, rim,
                           DrumLid(color, hazard), DrumLid(Shade(color, -0.15), false));
    TSolid s;
    s.Add(drum, TXform::Move(0, 0, 15).Then(TXform::TurnX(frame * 60.0)).Then(TXform::Move(0, 0, -15)));
    RenderSolid(cr, s, 20, 20);
}

void DrawDrumBlue(cairo_t* cr, int frame) {
    DrawDrum(cr, frame, DrumBlue, false);
}
void DrawDrumYellow(cairo_t* cr, int frame) {
    DrawDrum(cr, frame, DrumYellow, true);
}

struct TObstacleImage {
    const char* Name;
    int Width, Height, Frames;
    void (*Draw)(cairo_t*, int);
};

// Tile sizes (reasons in docs/art/props.md): the collision square of an obstacle follows its
// tile, so each tile hugs its object at rest plus the room its tumble needs.
constexpr TObstacleImage Images[] = {
    {"luga", 60, 48, 1, DrawPuddle},
    {"kolodec1", 36, 36, 1, DrawManholePlain},
    {"kolodec2", 48, 48, 1, DrawManholeSlick},
    {"bomb", 32, 32, 1, DrawBomb},
    {"shipi", 80, 24, 1, DrawSpikes},
    {"barier", 88, 40, 5, DrawBarrier},
    {"boxes2", 36, 36, 5, DrawCrate},
    {"boxes", 36, 36, 5, DrawCarton},
    {"mark", 28, 28, 6, DrawCone},
    {"can1", 40, 40, 6, DrawDrumBlue},
    {"can2", 40, 40, 6, DrawDrumYellow},
};

const TObstacleImage* Find(const char* name) {
    for (const auto& image : Images)
        if (std::string(image.Name) == name) return &image;
    return nullptr;
}

} // namespace

namespace art {

void DrawObstacle(cairo_t* cr, int kind, double size, int variant, int frame) {
    static const char* const names[8] = {"luga", "bomb", "shipi", "barier", "boxes2", "mark", "can1", "can2"};
    if (kind < 0 || kind > 7) return;
    const char* name = names[kind];
    if (kind == 0) name = variant == 1 ? "kolodec2" : variant == 2 ? "kolodec1" : "luga";
    if (kind == 4 && variant == 1) name = "boxes";
    const TObstacleImage* image = Find(name);
    double scale = size / std::max(image->Width, image->Height);
    cairo_save(cr);
    cairo_translate(cr, (size - image->Width * scale) / 2, (size - image->Height * scale) / 2);
    cairo_scale(cr, scale, scale);
    image->Draw(cr, std::clamp(frame, 0, image->Frames - 1));
    cairo_restore(cr);
}

} // namespace art

ARTGEN_FAMILY(props_obstacles) {
    for (const auto& image : Images)
        AddImage(TArchiveId::Race, image.Name, image.Width, image.Height, image.Frames, image.Draw);
}
