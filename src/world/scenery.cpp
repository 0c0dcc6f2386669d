// Trees and walls (see scenery.h).
#include "world/scenery.h"

#include "platform/random.h"
#include "vehicles/player.h"
#include "world/race.h"
#include "world/road.h"
#include "world/wall_layouts.h"
#include "world/world_sprite.h"
#include "world/z_layers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A point relative to a segment's entry centre line and bottom edge.
struct TSpot {
    // Dy is negative because ahead of the bottom edge is up the screen.
    int Dx, Dy;
};

// The narrow road's trees come in one of two arrangements per side.
constexpr std::array<std::array<TSpot, 3>, 2> NarrowRightTrees{{
    {{{370, -75}, {300, -225}, {430, -150}}},
    {{{300, -75}, {370, -225}, {430, -150}}},
}};
// These are mirror images of the right-hand arrangements.
constexpr std::array<std::array<TSpot, 3>, 2> NarrowLeftTrees{{
    {{{-430, -150}, {-370, -75}, {-300, -225}}},
    {{{-300, -75}, {-370, -225}, {-430, -150}}},
}};

struct TTreeLayout {
    // How many of Spots are used.
    int Count;
    std::array<TSpot, 6> Spots;
};
// Kinds 1 to 6 (kind 0 draws its arrangement above).
constexpr std::array<TTreeLayout, 7> TreeLayouts{{
    {0, {}},
    {4, {{{400, -75}, {400, -225}, {-370, -75}, {-420, -225}}}},
    {6, {{{430, -75}, {480, -225}, {-460, -75}, {-460, -225}, {0, -75}, {0, -225}}}},
    {4, {{{460, -75}, {560, -225}, {-460, -75}, {-560, -225}}}},
    {4, {{{460, -75}, {560, -225}, {-490, -75}, {-660, -225}}}},
    {4, {{{460, -75}, {560, -225}, {-460, -75}, {-560, -225}}}},
    {4, {{{460, -75}, {560, -225}, {-490, -75}, {-660, -225}}}},
}};

// The trees' Y limit is lower than the walls': they are small and leave sooner.
constexpr float TreeRemoveY = 2000;

void Tree(TOmegaSprite& engine, double ex, double by, TSpot s) {
    // The caller draws the angle before the tree draws its own picture and jitter.
    double angle = Random(360);
    engine.Spawn<TRoadPaint>(ex + s.Dx, by + s.Dy, angle);
}

} // namespace

void LayTrees(TOmegaSprite& engine, int kind, double ex, double by) {
    if (kind == NarrowStraight) {
        // Each side makes its own draw, so the two sides pick their arrangements independently.
        for (TSpot s : NarrowRightTrees[Random(10) <= 5 ? 0 : 1]) Tree(engine, ex, by, s);
        for (TSpot s : NarrowLeftTrees[Random(10) <= 5 ? 0 : 1]) Tree(engine, ex, by, s);
        return;
    }
    // Kind 0 was handled above, so its empty layout entry is never reached here.
    const TTreeLayout& layout = TreeLayouts[size_t(std::clamp(kind, 0, 6))];
    for (int i = 0; i < layout.Count; ++i) Tree(engine, ex, by, layout.Spots[size_t(i)]);
}

void LayWalls(TOmegaSprite& engine, int kind, double ex, double by) {
    const TWallLayout& layout = WallLayouts[size_t(std::clamp(kind, 0, 6))];
    for (int i = 0; i < layout.Count; ++i) {
        const TWallPlace& w = layout.Walls[size_t(i)];
        // Walls are placed by their centre. A negative Y puts the wall ahead of the bottom edge.
        engine.Spawn<TRoadRock>(ex + w.X, by + w.Y, w.Type, double(w.Angle));
    }
}

TRoadPaint::TRoadPaint(TOmegaSprite* engine, double x, double y, double angle) : TSprite(engine) {
    int theme = Race ? std::clamp(Race->LevelSettings.SceneryTheme, 0, 2) : 0;
    // The theme digit (index 5) and the variant digit (index 7) are written into this buffer.
    // Theme 2 with the second variant gives "trees3_2".
    char image[] = "trees1_1";
    image[5] = char('1' + theme);
    image[7] = Random(7) <= 3 ? '1' : '2';
    SetImage(Race ? Race->Image(image) : nullptr);
    SetName("flowers");
    // The picture frame is drawn at random as well.
    SetPatternIndex(Random(6));
    Angle = float(angle);
    CenterX = 0.5f;
    CenterY = 0.5f;
    SetZ(zl::Tree);
    // Each axis is shifted by 20 - Random(40) pixels.
    double jx = 20 - Random(40);
    double jy = 20 - Random(40);
    world::CentreSprite(*this, x + jx, y + jy);
}

void TRoadPaint::DoMove(int) {
    world::ScrollWithPlayer(*this);
    // Trees are removed at their own, nearer limit (TreeRemoveY, not RoadRemoveY).
    if (Y > TreeRemoveY) Dead();
}

TRoadRock::TRoadRock(TOmegaSprite* engine, double x, double y, int wallType, double angle)
    : TSprite(engine), WallType(std::clamp(wallType, 0, 3)), WallAngle(angle) {
    const TWallPicture& picture = WallPictures[size_t(WallType)];
    SetImage(Race ? Race->Image(picture.Image) : nullptr);
    SetName("roadrock");
    SetPatternIndex(picture.Frame);
    SetZ(zl::Wall);
    CenterX = 0.5f;
    CenterY = 0.5f;
    Angle = float(WallAngle);
    world::CentreSprite(*this, x, y);
    // Until the first DoMove, Quad holds the unturned rectangle; DoMove replaces it with the
    // turned one.
    Quad = world::SpriteRect(*this);
    // The corner directions come from the size that the image just set.
    CornerAngles = world::RectCornerAngles(Width, Height);
}

void TRoadRock::DoMove(int) {
    world::ScrollWithPlayer(*this);
    // The turned corners are recomputed only when the angle, size or corner directions change;
    // otherwise only the centre is added.
    Quad = Turned.Corners(*this, CornerAngles);
    TPlayer* p = world::RacePlayer();
    // In every frame of contact, crashing or not, blinking or not.
    Touching = p && QuadsOverlap(p->Corners, Quad);
    if (Touching) WallResponse();
    if (Y > RoadRemoveY) Dead();
}

void TRoadRock::WallResponse() {
    TPlayer* p = world::RacePlayer();
    if (!p || !Race) return;
    double s = p->Speed, d = p->Course;
    TPointD from = p->Centre(), to = world::SpriteCentre(*this);
    // n is the unit vector from the bike's centre to the wall's centre, or (1, 1) when the two
    // centres coincide.
    double nx = 1, ny = 1;
    double dist = std::hypot(to.X - from.X, to.Y - from.Y);
    if (dist > 0) {
        nx = (to.X - from.X) / dist;
        ny = (to.Y - from.Y) / dist;
    }
    // u is the unit vector of the bike's course, or (1, 1) while the bike is stopped.
    double ux = 1, uy = 1;
    if (s != 0) {
        ux = std::cos(d * world::DegToRad);
        uy = std::sin(d * world::DegToRad);
    }
    // The world moves by +n, which carries the wall away from the bike by one to two pixels on
    // each axis, more on the axis the bike is travelling along.
    Race->ShiftWorld((std::fabs(ux) + 1) * nx, (std::fabs(uy) + 1) * ny);
    // With unit vectors the cross term lies in -1..1, so the turn is 0 to 8 degrees. With u = (1,
    // 0) and n = (0, 1) the cross term is -1, giving a turn of 8. With n = (0, -1) the turn is 0.
    double turn = 4 - 4 * (nx * uy - ny * ux);
    double a = Angle * world::DegToRad;
    // The sign of the speed times u's projection on (sin a, cos a) of the wall's angle decides
    // which way the bike turns.
    if (s * (ux * std::sin(a) + uy * std::cos(a)) >= 0) {
        p->Course += turn;
        p->Heading += turn;
    } else {
        p->Course -= turn;
        p->Heading -= turn;
    }
    // Riding head-on into the wall (dot product 1) keeps 0.45 of the speed, so 10 becomes 4.5.
    // Riding away (dot product -1) would give 1.45, but the next line caps it at the current
    // speed.
    double slowed = s * (0.95 - (nx * ux + ny * uy) / 2);
    if (slowed > s) slowed = s;
    // For a negative speed, this line and the one above together leave the speed unchanged.
    if (s < 0 && slowed < s) slowed = s;
    p->Speed = slowed;
    // Only the first crash request of a tick records its cause, so a wall request after a car
    // request keeps Car.
    Race->RequestCrash(TRace::TCrashCause::Wall);
}
