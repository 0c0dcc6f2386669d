// The flat pictograms of the race props (coin, weapons, wrench, heart, fuel can, rocket,
// shield, fuel pump). Each is drawn in a 100-unit design box centred on the origin as solid
// parts minus cut-outs, then used as a mask for whatever source the caller has set.
#include "props.h"

#include <cmath>

namespace art {
namespace {

// Drawing context of one pictogram: solid parts are added, holes cut, both in design units.
struct TPicto {
    cairo_t* Cr;
    // Add fills the current path with the opaque black source set by FillPictogram under OVER, so
    // parts join into one mask. cairo_fill consumes the path, so each part is built fresh before
    // its Add or Cut.
    void Add() { cairo_fill(Cr); }
    void Cut() {
        // CLEAR erases whatever the path covers to full transparency, whatever the source is. OVER
        // is put back at once so the next Add paints again. A cut only removes what was added
        // before it, and a later Add over the same spot fills it back in.
        cairo_set_operator(Cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(Cr);
        cairo_set_operator(Cr, CAIRO_OPERATOR_OVER);
    }
    // Clears a band of the given width centred on the path, for grooves and ring cuts. The round
    // line cap that FillPictogram sets rounds the open ends, as in the fuel can's cross.
    void CutStroke(double width) {
        cairo_set_operator(Cr, CAIRO_OPERATOR_CLEAR);
        cairo_set_line_width(Cr, width);
        cairo_stroke(Cr);
        cairo_set_operator(Cr, CAIRO_OPERATOR_OVER);
    }
    // The width set here stays on the context, but each stroking helper sets its own width first.
    void AddStroke(double width) {
        cairo_set_line_width(Cr, width);
        cairo_stroke(Cr);
    }
    // Takes two corners rather than a size. For example, Rect(-24, -10, 4, 5, 2) becomes
    // RoundedRect at (-24, -10), 28 wide and 15 high, with corner radius 2.
    void Rect(double x0, double y0, double x1, double y1, double r = 0) {
        RoundedRect(Cr, x0, y0, x1 - x0, y1 - y0, r);
    }
    // Reads a flat list x0, y0, x1, y1, ...: it moves to the first pair, draws lines to the rest
    // and closes the shape. The loop test i + 1 < size drops an odd trailing value. At least one
    // pair is expected, since p[0] and p[1] are always read.
    void Poly(std::initializer_list<double> xy) {
        auto p = xy.begin();
        cairo_move_to(Cr, p[0], p[1]);
        for (size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(Cr, p[i], p[i + 1]);
        cairo_close_path(Cr);
    }
    // The new sub-path keeps the arc from being joined by a line to any current point, so circles
    // can follow other path pieces.
    void Circle(double x, double y, double r) {
        cairo_new_sub_path(Cr);
        cairo_arc(Cr, x, y, r, 0, 2 * M_PI);
    }
};

// A disc of radius 48, then a 5-wide ring cut on radius 41, which clears 38.5..43.5 and leaves a
// separate outer rim. The dollar sign is measured, placed at y = -height / 2 and cut through the
// face.
void Coin(TPicto& p) {
    p.Circle(0, 0, 48);
    p.Add();
    p.Circle(0, 0, 41);
    p.CutStroke(5);
    TFont font{"DejaVu Sans", 64, true};
    TTextSize ts = MeasureText(p.Cr, "$", font);
    TextPath(p.Cr, "$", font, 0, -ts.Height / 2, TAlign::Center);
    p.Cut();
}

void Shotgun(TPicto& p) {
    // The translation shifts every part 3 units up. It does not outlast the pictogram, because
    // FillPictogram's group push and pop save and restore the state.
    cairo_translate(p.Cr, 0, -3);
    p.Rect(-24, -10, 4, 5, 2); // receiver
    p.Add();
    p.Rect(0, -10, 50, -2, 1.5); // barrel
    p.Add();
    p.Rect(0, 0, 46, 5, 1.5); // magazine tube
    p.Add();
    p.Rect(8, -3, 32, 9, 3); // pump
    p.Add();
    p.Poly({-22, -7, -50, -3, -50, 15, -44, 16, -20, 5}); // stock
    p.Add();
    p.Rect(-16, 2, -4, 13, 5); // trigger guard
    p.Add();
    // This hole is cut after the guard, which leaves a ring. It also removes anything added
    // earlier in that area, such as the receiver's bottom edge between y 4 and 5.
    p.Rect(-13, 4, -7, 10, 2);
    p.Cut();
    // The grooves are 2 units wide at x 13, 19 and 25. They run from y -1, so they also notch the
    // magazine tube (y 0..5).
    for (double x : {13.0, 19.0, 25.0}) { // grooves of the pump
        p.Rect(x, -1, x + 2, 9);
        p.Cut();
    }
}

void Rifle(TPicto& p) {
    // Every part of the rifle is added and none is cut, so the order of its parts does not change
    // the result.
    p.Rect(8, -4, 50, 0, 1); // barrel
    p.Add();
    p.Rect(-8, -6, 26, 3, 2); // handguard
    p.Add();
    p.Rect(-24, -7, -6, 4, 1); // receiver
    p.Add();
    p.Rect(-20, -15, 6, -9, 3); // scope
    p.Add();
    p.Rect(-24, -16, -18, -8, 2);
    p.Add();
    p.Rect(2, -17, 9, -7, 2);
    p.Add();
    p.Rect(-14, -10, -11, -6);
    p.Add();
    p.Rect(-3, -10, 0, -6);
    p.Add();
    p.Poly({-18, 3, -10, 3, -7, 15, -14, 16}); // magazine
    p.Add();
    p.Poly({-28, 2, -22, 2, -24, 13, -30, 12}); // grip
    p.Add();
    p.Poly({-26, -6, -50, -5, -50, 9, -45, 9, -26, 3}); // stock
    p.Add();
}

void Pistol(TPicto& p) {
    cairo_translate(p.Cr, 2, -2);
    p.Rect(-42, -32, 50, -10, 4); // slide
    p.Add();
    p.Poly({-42, -12, -14, -12, -20, 34, -48, 31}); // grip
    p.Add();
    p.Rect(-16, -12, 10, 12, 8); // trigger guard
    p.Add();
    p.Rect(-12, -8, 4, 6, 4);
    p.Cut();
    // Three 3-wide slots at x -36, -30 and -24, each 15 high, inside the slide's y range of
    // -32..-10.
    for (double x : {-36.0, -30.0, -24.0}) { // slide serrations
        p.Rect(x, -29, x + 3, -14);
        p.Cut();
    }
}

void Bazooka(TPicto& p) {
    p.Rect(-44, -8, 42, 8, 2); // tube
    p.Add();
    p.Poly({38, -8, 50, -13, 50, 13, 38, 8}); // muzzle bell
    p.Add();
    p.Poly({-50, -11, -42, -8, -42, 8, -50, 11}); // rear bell
    p.Add();
    p.Rect(-6, -15, 4, -6, 1); // sight
    p.Add();
    p.Poly({-10, 6, -2, 6, -6, 22, -14, 21}); // grips
    p.Add();
    p.Poly({14, 6, 20, 6, 18, 17, 12, 17});
    p.Add();
    // The groove is cut last, so it goes through the tube. The grips start at y 6, outside its
    // -3..3 band, and stay whole.
    p.Rect(-30, -3, 26, 3, 1.5); // a groove along the tube
    p.Cut();
}

void Wrench(TPicto& p) {
    // The rotation lays the whole wrench on the diagonal. The jaw slot (x 30..60) is cut before
    // the ring end is added, and the ring end sits at x -38, clear of the slot.
    cairo_rotate(p.Cr, -M_PI / 4);
    p.Rect(-38, -8, 30, 8, 4); // handle
    p.Add();
    p.Circle(36, 0, 17); // open jaw
    p.Add();
    p.Rect(30, -7, 60, 7);
    p.Cut();
    p.Circle(-38, 0, 13); // ring end
    p.Add();
    p.Circle(-38, 0, 6.5);
    p.Cut();
}

void Heart(TPicto& p) {
    cairo_t* cr = p.Cr;
    cairo_translate(cr, 0, 1);
    // One closed outline: from the bottom tip (0, 44) up the left lobe to the notch at (0, -30),
    // then mirrored down the right lobe.
    cairo_move_to(cr, 0, 44);
    cairo_curve_to(cr, -8, 36, -50, 12, -50, -16);
    cairo_curve_to(cr, -50, -36, -36, -46, -22, -46);
    cairo_curve_to(cr, -10, -46, -2, -38, 0, -30);
    cairo_curve_to(cr, 2, -38, 10, -46, 22, -46);
    cairo_curve_to(cr, 36, -46, 50, -36, 50, -16);
    cairo_curve_to(cr, 50, 12, 8, 36, 0, 44);
    cairo_close_path(cr);
    p.Add();
}

void FuelCan(TPicto& p) {
    cairo_translate(p.Cr, 5, 2);
    p.Poly({-18, -48, -44, -34, -38, -26, -12, -40}); // spout
    p.Add();
    p.Rect(-32, -36, 34, 48, 9); // body
    p.Add();
    p.Rect(-4, -30, 24, -19, 4); // handle opening
    p.Cut();
    // Each move_to starts a separate stroke, so one 7-wide CutStroke cuts both bars of the cross.
    cairo_move_to(p.Cr, -18, -6);
    cairo_line_to(p.Cr, 20, 36);
    cairo_move_to(p.Cr, 20, -6);
    cairo_line_to(p.Cr, -18, 36);
    p.CutStroke(7); // pressed cross of the side
}

void Rocket(TPicto& p) {
    cairo_t* cr = p.Cr;
    cairo_rotate(cr, M_PI / 4);
    // This translation comes after the rotation, so it moves along the tilted axis of the rocket.
    cairo_translate(cr, 0, 2);
    cairo_move_to(cr, 0, -50); // nose and body
    cairo_curve_to(cr, 12, -38, 14, -24, 13, -8);
    cairo_line_to(cr, 13, 26);
    cairo_line_to(cr, -13, 26);
    cairo_line_to(cr, -13, -8);
    cairo_curve_to(cr, -14, -24, -12, -38, 0, -50);
    cairo_close_path(cr);
    p.Add();
    p.Poly({13, 4, 28, 24, 28, 36, 13, 24}); // fins
    p.Add();
    p.Poly({-13, 4, -28, 24, -28, 36, -13, 24});
    p.Add();
    cairo_move_to(cr, -8, 30); // exhaust flame
    cairo_curve_to(cr, -8, 40, -2, 44, 0, 50);
    cairo_curve_to(cr, 2, 44, 8, 40, 8, 30);
    cairo_close_path(cr);
    p.Add();
    // The window is cut last, so it stays a hole in the body that the earlier parts cannot cover.
    p.Circle(0, -16, 6.5); // window
    p.Cut();
}

// Every coordinate is scaled by s about the origin. For example, s = 0.72 puts the bottom tip at
// 48 * 0.72 = 34.56.
void ShieldPath(cairo_t* cr, double s) {
    cairo_move_to(cr, 0, -46 * s);
    cairo_curve_to(cr, 16 * s, -36 * s, 30 * s, -34 * s, 42 * s, -34 * s);
    cairo_line_to(cr, 42 * s, -6 * s);
    cairo_curve_to(cr, 42 * s, 20 * s, 24 * s, 38 * s, 0, 48 * s);
    cairo_curve_to(cr, -24 * s, 38 * s, -42 * s, 20 * s, -42 * s, -6 * s);
    cairo_line_to(cr, -42 * s, -34 * s);
    cairo_curve_to(cr, -30 * s, -34 * s, -16 * s, -36 * s, 0, -46 * s);
    cairo_close_path(cr);
}

void Shield(TPicto& p) {
    cairo_translate(p.Cr, 0, -1);
    ShieldPath(p.Cr, 1.0);
    p.Add();
    // The translation applies only while the path is built, because cairo keeps path points in
    // device space. The stroke width after the restore is taken in the restored units.
    cairo_save(p.Cr);
    cairo_translate(p.Cr, 0, 1);
    ShieldPath(p.Cr, 0.72);
    cairo_restore(p.Cr);
    p.CutStroke(6);
    // The right half of the inner field is cut back a little, as a bevel catching less light.
    cairo_save(p.Cr);
    cairo_translate(p.Cr, 0, 1);
    ShieldPath(p.Cr, 0.56);
    cairo_restore(p.Cr);
    // Clips to the 0.56 copy of the outline, so the right-half rectangle below only reaches the
    // inner field.
    cairo_clip(p.Cr);
    p.Rect(0, -50, 50, 50);
    // DEST_OUT multiplies the mask's alpha by 1 - 0.45 = 0.55 where the rectangle is filled. The
    // opaque black source, OVER and the full clip are restored afterwards for any later drawing.
    cairo_set_operator(p.Cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source_rgba(p.Cr, 0, 0, 0, 0.45);
    cairo_fill(p.Cr);
    cairo_set_source_rgba(p.Cr, 0, 0, 0, 1);
    cairo_set_operator(p.Cr, CAIRO_OPERATOR_OVER);
    cairo_reset_clip(p.Cr);
}

void FuelPump(TPicto& p) {
    cairo_translate(p.Cr, -1, 0);
    p.Rect(-34, -42, 10, 44, 5); // column
    p.Add();
    p.Rect(-42, 38, 18, 50, 2); // base
    p.Add();
    p.Rect(-26, -34, 2, -14, 2); // display
    p.Cut();
    cairo_move_to(p.Cr, 8, -24); // hose
    cairo_curve_to(p.Cr, 40, -26, 38, -4, 38, 22);
    // With round caps, the 6-wide hose has rounded ends where it meets the column and the nozzle.
    p.AddStroke(6);
    p.Poly({30, 18, 44, 18, 44, 30, 34, 36}); // nozzle
    p.Add();
}

} // namespace

// Only 1, 2 and 3 pick other weapons. Every other value, including 0 and negatives, gives the
// pistol.
TPictogram WeaponPictogram(int weapon) {
    switch (weapon) {
    case 1:
        return TPictogram::Shotgun;
    case 2:
        return TPictogram::Rifle;
    case 3:
        return TPictogram::Bazooka;
    default:
        return TPictogram::Pistol;
    }
}

void FillPictogram(cairo_t* cr, TPictogram icon, double cx, double cy, double size, double angle) {
    // The caller's source is referenced so it survives the group and the black source set below.
    // It is released at the end.
    cairo_pattern_t* source = cairo_pattern_reference(cairo_get_source(cr));
    // The alpha-only group collects the mask. The push also saves the state, so the transforms,
    // fill rule and line cap set for the drawing are undone by the pop.
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle * M_PI / 180);
    // The 100-unit design box is scaled to `size` pixels. For example, size 40 gives 0.4, so the
    // coin's radius of 48 becomes 19.2 px around (cx, cy), after turning by `angle` degrees.
    cairo_scale(cr, size / 100, size / 100);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    TPicto p{cr};
    // An icon value without a case leaves the group empty, so the mask paints nothing.
    switch (icon) {
    case TPictogram::Coin:
        Coin(p);
        break;
    case TPictogram::Shotgun:
        Shotgun(p);
        break;
    case TPictogram::Rifle:
        Rifle(p);
        break;
    case TPictogram::Wrench:
        Wrench(p);
        break;
    case TPictogram::Heart:
        Heart(p);
        break;
    case TPictogram::FuelCan:
        FuelCan(p);
        break;
    case TPictogram::Rocket:
        Rocket(p);
        break;
    case TPictogram::Shield:
        Shield(p);
        break;
    case TPictogram::Pistol:
        Pistol(p);
        break;
    case TPictogram::Bazooka:
        Bazooka(p);
        break;
    case TPictogram::FuelPump:
        FuelPump(p);
        break;
    }
    cairo_pattern_t* mask = cairo_pop_group(cr);
    cairo_set_source(cr, source);
    // Paints the caller's source only where the pictogram's alpha lies, at that alpha.
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_pattern_destroy(source);
}

} // namespace art
