// The four help pages of the menu archive ("scr_help" to "scr_help4", 496 x 243): the controls,
// the pickups, what lies on the road, and the opponents with the scoring. Every picture on them
// is drawn by the same functions as the race's own images, so the help shows the game as it is.
#include "artgen.h"
#include "common.h"
#include "menu_style.h"
#include "props.h"
#include "road_art.h"
#include "vehicle_art.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace art;
using namespace menu;

namespace {

constexpr int PageW = 496, PageH = 243;
constexpr double Band = 36;
constexpr int PageCount = 4;
// The game puts "b_prev", "b_back" and "b_next" (111 x 36) across x 72..400 from y 197; the
// pages keep everything above this rule, and only the corners beside the buttons carry art.
constexpr double FootRule = 192;
constexpr double ButtonsLeft = 72, ButtonsRight = 400, ButtonsTop = 197, ButtonsH = 36;

// ---- Text ------------------------------------------------------------------------------------

// Body text: a plain face, large and bright enough to read at 1:1 over the dark panel.
TFont BodyFont(double size = 10.5) {
    return TFont{"DejaVu Sans", size};
}

// A heading of an item: bold capitals in the item's colour.
void ItemName(cairo_t* cr, const std::string& text, double x, double cy, TRgb color, double size = 10.5) {
    TextMidShadowed(cr, text, LabelFont(size), x, cy, TAlign::Left, color);
}

void BodyLine(cairo_t* cr, const std::string& text, double x, double cy, TAlign align = TAlign::Left,
              double size = 10.5, TRgb color = pal::Text) {
    TextMidShadowed(cr, text, BodyFont(size), x, cy, align, color);
}

// Body text wrapped at `width`, its first line's top at y.
void BodyBlock(cairo_t* cr, const std::string& text, double x, double y, double width, double size = 10) {
    DrawTextShadowed(cr, text, BodyFont(size), x, y, TAlign::Left, pal::Text, 1.0, width);
}

// A colour lifted towards white, so small coloured text stays legible on the dark body.
TRgb Readable(TRgb c) {
    return Mix(c, pal::White, 0.35);
}

// ---- Frame of every page ---------------------------------------------------------------------

// The rule above the buttons, a help badge in the free corner left of them and the page count
// with one pip per page in the corner right of them.
void Footer(cairo_t* cr, int page) {
    Rule(cr, 16, PageW - 16, FootRule, pal::Border, 0.22);
    const double cy = ButtonsTop + ButtonsH / 2;
    IconBadge(cr, TIcon::Help, ButtonsLeft / 2 + 1, cy, 28, pal::Cool);

    const double cx = (ButtonsRight + PageW) / 2;
    TFont count = LabelFont(10);
    TextMidShadowed(cr, std::to_string(page) + " / " + std::to_string(PageCount), count, cx, cy - 7,
                    TAlign::Center, pal::Text);
    const double pipW = 10, pipGap = 4, total = PageCount * pipW + (PageCount - 1) * pipGap;
    for (int i = 0; i < PageCount; ++i) {
        double x = cx - total / 2 + i * (pipW + pipGap);
        RoundedRect(cr, x, cy + 5, pipW, 4, 2);
        if (i + 1 == page) {
            SetColor(cr, pal::Accent);
            cairo_fill_preserve(cr);
            PathGlow(cr, 3, pal::Accent, 0.5);
        } else {
            SetColor(cr, pal::TextDim, 0.35);
            cairo_fill(cr);
        }
    }
}

// ---- Key caps --------------------------------------------------------------------------------

// A keyboard key seen from a little above: a dark skirt, a lighter top face lit from above and
// the legend in white. Returns nothing; (x, y, w, h) is the whole cap.
void KeyCapBody(cairo_t* cr, double x, double y, double w, double h) {
    RoundedRect(cr, x + 1, y + 2, w, h, 4);
    SetColor(cr, pal::Black, 0.55);
    cairo_fill(cr);
    RoundedRect(cr, x, y, w, h, 4);
    FillVertical(cr, y, y + h, Rgb(46, 52, 68), Rgb(22, 25, 34));
    cairo_new_path(cr);
    RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 4);
    SetColor(cr, Rgb(10, 12, 18), 0.9);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The top face, inset more at the bottom where the skirt shows.
    RoundedRect(cr, x + 2.5, y + 1.5, w - 5, h - 5.5, 3);
    FillVertical(cr, y + 1.5, y + h - 4, Rgb(104, 114, 138), Rgb(62, 69, 88));
    cairo_new_path(cr);
    RoundedRect(cr, x + 3, y + 2, w - 6, h - 6.5, 2.5);
    SetColor(cr, pal::White, 0.18);
    cairo_stroke(cr);
}

void KeyCap(cairo_t* cr, double x, double y, double w, double h, const std::string& legend) {
    KeyCapBody(cr, x, y, w, h);
    TFont font = ButtonFont(h > 24 ? 10.5 : 9.5);
    font.LetterSpacing = 0.4;
    TextMidShadowed(cr, legend, font, x + w / 2, y + (h - 4) / 2 + 0.5, TAlign::Center, pal::White);
}

// The width a key cap needs for its legend.
double KeyWidth(cairo_t* cr, const std::string& legend, double h) {
    TFont font = ButtonFont(h > 24 ? 10.5 : 9.5);
    font.LetterSpacing = 0.4;
    return std::max(h + 2, MeasureText(cr, legend, font).Width + 14);
}

// An arrow key: the cap with a solid arrow pointing `angle` radians clockwise from up.
void ArrowKey(cairo_t* cr, double cx, double cy, double size, double angle) {
    KeyCapBody(cr, cx - size / 2, cy - size / 2, size, size);
    cairo_save(cr);
    cairo_translate(cr, cx, cy - 2);
    cairo_rotate(cr, angle);
    const double s = size * 0.24;
    cairo_move_to(cr, 0, -s * 1.15);
    cairo_line_to(cr, s, 0);
    cairo_line_to(cr, s * 0.36, 0);
    cairo_line_to(cr, s * 0.36, s * 1.05);
    cairo_line_to(cr, -s * 0.36, s * 1.05);
    cairo_line_to(cr, -s * 0.36, 0);
    cairo_line_to(cr, -s, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
    cairo_path_t* arrow = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, 1);
    SetColor(cr, pal::Black, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_append_path(cr, arrow);
    SetColor(cr, pal::White);
    cairo_fill(cr);
    cairo_path_destroy(arrow);
}

// ---- Page 1: controls ------------------------------------------------------------------------

// A label on a dark translucent tag, so it reads over the road picture; (x, cy) is the tag's
// left end (or centre, with `centred`) on its middle line.
void Tag(cairo_t* cr, const std::string& name, const std::string& text, double x, double cy,
         bool centred = false) {
    TFont nameFont = LabelFont(10), textFont = BodyFont(10);
    // Either a name over one line of text, or text alone on one or two lines.
    double w = std::max(name.empty() ? 0 : MeasureText(cr, name, nameFont).Width,
                        text.empty() ? 0 : MeasureText(cr, text, textFont).Width);
    double h = name.empty() || text.empty() ? 15 : 28, left = centred ? x - w / 2 - 5 : x;
    if (name.empty() && text.find('\n') != std::string::npos) h = 28;
    RoundedRect(cr, left, cy - h / 2, w + 10, h, 4);
    SetColor(cr, Rgb(6, 8, 12), 0.72);
    cairo_fill(cr);
    if (name.empty()) {
        DrawTextShadowed(cr, text, textFont, left + 5, cy - h / 2 + 1.5, TAlign::Left, pal::Text);
        return;
    }
    TextMidShadowed(cr, name, nameFont, left + 5, text.empty() ? cy : cy - 6, TAlign::Left, pal::AccentHot);
    if (!text.empty()) TextMidShadowed(cr, text, textFont, left + 5, cy + 7, TAlign::Left, pal::Text);
}

void ControlsPage(cairo_t* cr) {
    Panel(cr, PageW, PageH, Band, "CONTROLS");

    // Left: the bike on a strip of road between verges, the arrow keys around it where they push it.
    const double wellX = 14, wellY = 44, wellW = 226, wellH = 144;
    Well(cr, wellX, wellY, wellW, wellH, 8);
    const double bikeCx = 127, bikeCy = 114;
    cairo_save(cr);
    RoundedRect(cr, wellX + 1, wellY + 1, wellW - 2, wellH - 2, 7);
    cairo_clip(cr);
    const double groundScale = 0.5, roadScale = 0.21;
    cairo_save(cr);
    cairo_translate(cr, wellX, wellY);
    cairo_scale(cr, groundScale, groundScale);
    art::road::DrawGroundPatch(cr, 0, int(wellW / groundScale) + 2, int(wellH / groundScale) + 2);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, bikeCx - 142 * roadScale, wellY - 20);
    cairo_scale(cr, roadScale, roadScale);
    art::road::DrawNarrowRoadPiece(cr, int((wellH + 20) / roadScale) + 2);
    cairo_restore(cr);
    // Night falls away from the bike, so the keys and tags stand out.
    cairo_pattern_t* dim = cairo_pattern_create_radial(bikeCx, bikeCy, 24, bikeCx, bikeCy, 130);
    cairo_pattern_add_color_stop_rgba(dim, 0, 0, 0, 0, 0.3);
    cairo_pattern_add_color_stop_rgba(dim, 1, 0, 0, 0, 0.75);
    cairo_set_source(cr, dim);
    cairo_paint(cr);
    cairo_pattern_destroy(dim);
    Glow(cr, bikeCx, bikeCy - 40, 40, Rgb(255, 230, 170), 0.12); // the headlight on the road
    cairo_restore(cr);
    DrawVehicleIcon(cr, -1, 0, bikeCx - 24, bikeCy - 33, 48, 66);

    const double key = 28, sideDx = 52, sideCy = bikeCy - 8, upCy = 62, downCy = 168;
    ArrowKey(cr, bikeCx, upCy, key, 0);
    ArrowKey(cr, bikeCx, downCy, key, M_PI);
    ArrowKey(cr, bikeCx - sideDx, sideCy, key, -M_PI / 2);
    ArrowKey(cr, bikeCx + sideDx, sideCy, key, M_PI / 2);
    Tag(cr, "ACCELERATE", "", bikeCx + key / 2 + 6, upCy - 1);
    Tag(cr, "BRAKE", "then reverse", bikeCx + key / 2 + 6, downCy - 1);
    Tag(cr, "STEER", "", bikeCx - sideDx, sideCy + 25, true);
    Tag(cr, "STEER", "", bikeCx + sideDx, sideCy + 25, true);
    Tag(cr, "", "steer only\nwhile moving", wellX + 6, downCy - 1);

    // Right: the other keys, one row each.
    struct TRow {
        const char* Keys[2];
        const char* Name;
        const char* Text;
    };
    const TRow rows[] = {
        {{"CTRL", nullptr}, "FIRE", "hold to keep shooting"},
        {{"SPACE", nullptr}, "HANDBRAKE", "skid round sharp bends"},
        {{"H", "NUM 8"}, "HORN", nullptr},
        {{"P", "F1"}, "PAUSE", nullptr},
        {{"ESC", nullptr}, "QUIT", "leave the race"},
    };
    const double capsRight = 338, textX = 348, rowH = 28.5, capH = 22;
    double cy = 58;
    for (const TRow& row : rows) {
        double x = capsRight;
        for (int i = 1; i >= 0; --i) {
            if (!row.Keys[i]) continue;
            double w = KeyWidth(cr, row.Keys[i], capH);
            x -= w;
            KeyCap(cr, x, cy - capH / 2 + 1, w, capH, row.Keys[i]);
            if (i == 1) {
                x -= 14;
                TextMidShadowed(cr, "or", BodyFont(10), x + 7, cy - 1, TAlign::Center, pal::TextDim);
            }
        }
        if (row.Text) {
            ItemName(cr, row.Name, textX, cy - 6, pal::AccentHot);
            BodyLine(cr, row.Text, textX, cy + 7, TAlign::Left, 10);
        } else {
            ItemName(cr, row.Name, textX, cy, pal::AccentHot);
        }
        cy += rowH;
    }
    Footer(cr, 1);
}

// ---- Page 2: pickups -------------------------------------------------------------------------

void PickupsPage(cairo_t* cr) {
    Panel(cr, PageW, PageH, Band, "PICKUPS");

    // Left: a truck with its pickup, as it drives in the race, and how to win what it carries.
    const double wellX = 14, wellY = 44, wellW = 108, wellH = 144;
    Well(cr, wellX, wellY, wellW, wellH, 8);
    const double truckCx = wellX + wellW / 2;
    DrawVehicleIcon(cr, 5, 1, truckCx - 20, 50, 40, 90);
    cairo_save(cr);
    cairo_translate(cr, truckCx - 15, 97);
    DrawPickupIcon(cr, pkShield, 30, 2);
    cairo_restore(cr);
    TextMidShadowed(cr, "ON TRUCKS", LabelFont(10), truckCx, 150, TAlign::Center, pal::AccentHot);
    TextMidShadowed(cr, "Wreck the truck", BodyFont(10), truckCx, 164, TAlign::Center, pal::Text);
    TextMidShadowed(cr, "to take its pickup", BodyFont(10), truckCx, 177, TAlign::Center, pal::Text);

    struct TItem {
        int Kind;
        const char* Name;
        const char* Text;
    };
    const TItem items[] = {
        {pkMoney, "MONEY", "+100 points"},       {pkShotgun, "SHOTGUN", "four pellets, 9 seconds"},
        {pkOil, "FUEL", "+10 s on the clock"},   {pkRifle, "RIFLE", "rapid fire, 11 seconds"},
        {pkRepair, "REPAIR", "+30 health"},      {pkBazooka, "BAZOOKA", "rockets, 11 seconds"},
        {pkLife, "EXTRA LIFE", "one more life"}, {pkShield, "SHIELD", "no damage for 8 s"},
    };
    const double colX[2] = {134, 312}, rowH = 35, badge = 31;
    for (int i = 0; i < 8; ++i) {
        double x = colX[i % 2], cy = 62 + rowH * (i / 2);
        cairo_save(cr);
        cairo_translate(cr, x, cy - badge / 2);
        DrawPickupIcon(cr, items[i].Kind, badge, 0);
        cairo_restore(cr);
        ItemName(cr, items[i].Name, x + badge + 8, cy - 6.5, Readable(PickupColor(items[i].Kind)));
        BodyLine(cr, items[i].Text, x + badge + 8, cy + 7, TAlign::Left, 10);
    }
    Footer(cr, 2);
}

// ---- Page 3: the road ------------------------------------------------------------------------

// A box for the pictures of one item: the well they stand in.
void PictureWell(cairo_t* cr, double x, double y, double w, double h) {
    Well(cr, x, y, w, h, 6);
}

void ObstacleAt(cairo_t* cr, int kind, double cx, double cy, double size, int variant = 0, int frame = 0) {
    cairo_save(cr);
    cairo_translate(cr, cx - size / 2, cy - size / 2);
    DrawObstacle(cr, kind, size, variant, frame);
    cairo_restore(cr);
}

// A wall piece lying across the picture (the race stands it along the road).
void WallAt(cairo_t* cr, int type, double cx, double cy, double length) {
    double scale = length / art::road::WallLength;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -M_PI / 2);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -art::road::WallWidth / 2.0, -art::road::WallLength / 2.0);
    art::road::DrawWall(cr, type);
    cairo_restore(cr);
}

// The finish as the rider sees it: the fuel stop's canopy beside the road (white roof, orange
// fascia, the pump sign) and the checkered line running across.
void FinishPicture(cairo_t* cr, double x, double y, double w, double h) {
    const double cell = 5, lineH = 10, lineY = y + h * 0.62 - lineH / 2;
    cairo_rectangle(cr, x, lineY, w, lineH);
    SetColor(cr, Rgb(246, 246, 242));
    cairo_fill(cr);
    for (int row = 0; row * cell < lineH; ++row)
        for (int col = 0; col * cell < w; ++col)
            if ((row + col) % 2 == 0) cairo_rectangle(cr, x + col * cell, lineY + row * cell, cell, cell);
    SetColor(cr, Rgb(24, 24, 28));
    cairo_fill(cr);
    const double cw = 22, ch = h - 6, cx = x + 4, cy = y + 3;
    RoundedRect(cr, cx + 2, cy + 3, cw, ch, 3);
    SetColor(cr, pal::Black, 0.45);
    cairo_fill(cr);
    RoundedRect(cr, cx, cy, cw, ch, 3);
    SetColor(cr, pal::Accent);
    cairo_fill(cr);
    RoundedRect(cr, cx + 2.5, cy + 2.5, cw - 5, ch - 5, 1.5);
    FillVertical(cr, cy, cy + ch, Rgb(246, 247, 250), Rgb(196, 202, 212));
    cairo_new_path(cr);
    SetColor(cr, pal::Accent);
    FillPictogram(cr, TPictogram::FuelPump, cx + cw / 2, cy + ch / 2, 18);
}

void RoadPage(cairo_t* cr) {
    Panel(cr, PageW, PageH, Band, "ON THE ROAD");

    struct TCell {
        const char* Name;
        TRgb Color;
        const char* Text;
    };
    const TRgb danger = Rgb(255, 110, 80), warn = pal::AccentHot, good = Rgb(120, 230, 140);
    const TCell cells[6] = {
        {"SKIDS", warn, "Puddles and oily manhole\ncovers throw you off line"},
        {"KNOCKED FLYING", warn, "Barriers, crates, cones and\ndrums: a scratch at most"},
        {"BOMB", danger, "Explodes: 40 damage,\nand it sends you spinning"},
        {"WALLS", danger, "Touch one and you crash:\nit costs a life"},
        {"SPIKES", danger, "Flat tyres: slow and\nsluggish for 4 seconds"},
        {"FINISH", good, "Reach the checkered line\nat the fuel stop"},
    };
    const double colX[2] = {14, 252}, rowY0 = 44, rowH = 44, picW = 74, picH = 38, textW = 146;
    for (int i = 0; i < 6; ++i) {
        double x = colX[i % 2], y = rowY0 + rowH * (i / 2);
        PictureWell(cr, x, y, picW, picH);
        double tx = x + picW + 8;
        ItemName(cr, cells[i].Name, tx, y + 7, cells[i].Color);
        BodyBlock(cr, cells[i].Text, tx, y + 14, textW, 10);
    }
    auto midX = [&](int i) { return colX[i % 2] + picW / 2; };
    auto midY = [&](int i) { return rowY0 + rowH * (i / 2) + picH / 2; };
    cairo_save(cr);
    // Skids: a puddle and the oily manhole.
    ObstacleAt(cr, 0, midX(0) - 16, midY(0), 36, 0);
    ObstacleAt(cr, 0, midX(0) + 19, midY(0), 32, 1);
    // Breakables: the barrier, a crate, a cone and a drum.
    ObstacleAt(cr, 3, midX(1) - 12, midY(1) - 5, 44, 0);
    ObstacleAt(cr, 4, midX(1) + 24, midY(1) - 6, 22, 0);
    ObstacleAt(cr, 5, midX(1) - 22, midY(1) + 9, 20, 0, 1);
    ObstacleAt(cr, 6, midX(1) + 2, midY(1) + 8, 24, 0, 1);
    ObstacleAt(cr, 1, midX(2), midY(2), 32);
    WallAt(cr, 0, midX(3), midY(3) - 7, 64);
    WallAt(cr, 1, midX(3), midY(3) + 8, 64);
    ObstacleAt(cr, 2, midX(4), midY(4), 66);
    FinishPicture(cr, colX[1] + 1, rowY0 + rowH * 2 + 1, picW - 2, picH - 2);
    cairo_restore(cr);

    // The tip under the grid: what is harmless, and why to stay on the asphalt.
    const double tipCy = rowY0 + 3 * rowH + 7;
    cairo_save(cr);
    cairo_translate(cr, 20, tipCy - 14);
    art::road::DrawPlant(cr, 0, 1, 0, 28);
    cairo_restore(cr);
    ObstacleAt(cr, 0, 58, tipCy, 20, 2);
    BodyLine(cr, "Trees and plain manholes are harmless; off the asphalt you lose grip.", 76, tipCy,
             TAlign::Left, 10);
    Footer(cr, 3);
}

// ---- Page 4: opponents and scoring -----------------------------------------------------------

void OpponentsPage(cairo_t* cr) {
    Panel(cr, PageW, PageH, Band, "OPPONENTS & SCORE");

    // The line-up, all at one scale so their sizes compare as on the road, each group with what
    // it does and what wrecking one is worth.
    const double wellX = 14, wellY = 44, wellW = PageW - 28, wellH = 100;
    Well(cr, wellX, wellY, wellW, wellH, 8);
    const double scale = 0.4, iconTop = 48, iconH = 56;
    auto vehicle = [&](int kind, int variant, double cx) {
        TTileSize tile = VehicleTile(kind);
        double w = tile.Width * scale, h = tile.Height * scale;
        DrawVehicleIcon(cr, kind, variant, cx - w / 2, iconTop + (iconH - h) / 2, w, h);
    };
    struct TGroup {
        double Left, Right;
        const char* Name;
        const char* Text;
        const char* Points;
    };
    const TGroup groups[] = {
        {18, 150, "RACERS", "block, swerve and ram",
         "50\xe2\x80\x93"
         "150 points"},
        {150, 250, "GUNNERS", "shoot at you",
         "70\xe2\x80\x93"
         "180 points"},
        {250, 354, "TRUCKS", "carry a pickup",
         "180\xe2\x80\x93"
         "200 points"},
        {354, 478, "POLICE", "fast; ram and aim", "60 points"},
    };
    for (int i = 0; i < 5; ++i) vehicle(i, 0, 34 + i * 24.5);
    vehicle(0, 4, 182);
    vehicle(3, 4, 218);
    vehicle(5, 2, 302);
    cairo_save(cr);
    cairo_translate(cr, 302 - 9, iconTop + iconH * 0.62 - 9);
    DrawPickupIcon(cr, pkMoney, 18, 3);
    cairo_restore(cr);
    vehicle(6, 0, 400);
    vehicle(6, 1, 432);
    for (const TGroup& g : groups) {
        double cx = (g.Left + g.Right) / 2;
        TextMidShadowed(cr, g.Name, LabelFont(10), cx, iconTop + iconH + 8, TAlign::Center, pal::AccentHot);
        TextMidShadowed(cr, g.Text, BodyFont(10), cx, iconTop + iconH + 21, TAlign::Center, pal::Text);
        TextMidShadowed(cr, g.Points, BodyFont(10), cx, iconTop + iconH + 34, TAlign::Center,
                        Readable(pal::Cool));
    }
    for (double x : {150.0, 250.0, 354.0}) {
        cairo_rectangle(cr, x, wellY + 10, 1, wellH - 20);
        SetColor(cr, pal::Border, 0.14);
        cairo_fill(cr);
    }

    // How the score grows and how a game ends.
    struct TLine {
        TIcon Icon;
        TRgb Color;
        const char* Text;
    };
    const TLine lines[] = {
        {TIcon::Trophy, pal::AccentHot, "Wrecks score the points above; money pickups add 100."},
        {TIcon::Clock, pal::Cool, "The clock is your fuel: when it runs out, the game is over."},
        {TIcon::BrokenHeart, Rgb(255, 110, 90),
         "Three lives: a crash into a wall or a car, or no health left, costs one."},
    };
    double cy = wellY + wellH + 10;
    for (const TLine& line : lines) {
        SetColor(cr, line.Color);
        Icon(cr, line.Icon, 26, cy, 12);
        BodyLine(cr, line.Text, 40, cy, TAlign::Left, 10);
        cy += 15;
    }
    Footer(cr, 4);
}

} // namespace

ARTGEN_FAMILY(menu_help) {
    AddImage(TArchiveId::Menu, "scr_help", PageW, PageH, 1, [](cairo_t* cr, int) { ControlsPage(cr); });
    AddImage(TArchiveId::Menu, "scr_help2", PageW, PageH, 1, [](cairo_t* cr, int) { PickupsPage(cr); });
    AddImage(TArchiveId::Menu, "scr_help3", PageW, PageH, 1, [](cairo_t* cr, int) { RoadPage(cr); });
    AddImage(TArchiveId::Menu, "scr_help4", PageW, PageH, 1, [](cairo_t* cr, int) { OpponentsPage(cr); });
}
