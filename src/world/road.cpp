// Road segments and background tiles (see road.h).
#include "world/road.h"

#include "platform/random.h"
#include "vehicles/player.h"
#include "world/ground_point.h"
#include "world/obstacles.h"
#include "world/race.h"
#include "world/scenery.h"
#include "world/world_sprite.h"
#include "world/z_layers.h"

#include <algorithm>

namespace {
// Scenery tile pictures, indexed by the theme clamped to 0..2.
constexpr std::array<const char*, 3> BackImages{"back1", "back2", "back3"};

// True when the 4x4 square around the point's position touches the area.
bool SquareTouches(const TGroundPoint* point, const TQuad& area) {
    if (!point) return false;
    double x = point->X, y = point->Y;
    // The square's corners, in the same outline order that SpriteRect uses.
    TQuad square{{{x - 2, y - 2}, {x - 2, y + 2}, {x + 2, y + 2}, {x + 2, y - 2}}};
    return QuadsOverlap(square, area);
}
} // namespace

TRoadPart::TRoadPart(TOmegaSprite* engine, double entryX, double bottomY, int kind, bool obstacles)
    : TSprite(engine) {
    // The kind is clamped, so every table below is indexed in range even for a bad kind.
    Kind = std::clamp(kind, 0, int(RoadKinds.size()) - 1);
    SetZ(zl::Road);
    const TRoadKind& k = RoadKinds[size_t(Kind)];
    const TSegmentGeometry& geometry = SegmentKinds[size_t(Kind)];
    int theme = Race ? Race->LevelSettings.SceneryTheme : 0;
    // Each tile's top edge is level with the segment's top edge, at bottomY - SegmentHeight, and
    // offset sideways from the entry centre line by the kind's BackOffsets.
    for (int i = 0; i < k.BackCount; ++i)
        engine->Spawn<TRoadBack>(entryX + k.BackOffsets[size_t(i)], bottomY - SegmentHeight, theme);
    SetImage(Race ? Race->Image(geometry.Image) : nullptr);
    SetName(k.SpriteName);
    SetPatternIndex(0);
    Angle = 0;
    HalfWidth = geometry.HalfWidth;
    LayWalls(*engine, Kind, entryX, bottomY);
    LayTrees(*engine, Kind, entryX, bottomY);
    // The lane is drawn whether or not the segment may carry obstacles.
    int lane = Random(4);
    // The obstacle group is centred halfway up the segment, on the drawn lane's offset for this
    // kind.
    if (obstacles) PlaceObstacles(*engine, entryX + LaneOffsets[lane][Kind], bottomY - SegmentHeight / 2.0);
    EntryX = geometry.Entry;
    ExitX = geometry.Exit;
    // The sprite's X is its left edge, so the picture's entry column is subtracted. Kind 0 laid at
    // entryX 400 gets X = 400 - 142 = 258.
    SetX(float(entryX - EntryX));
    SetY(float(bottomY - SegmentHeight));
}

TRoadPart::~TRoadPart() {
    // A segment that is removed must not stay as the race's LastSegment, or the race would keep a
    // dangling pointer.
    if (Race && Race->LastSegment == this) Race->LastSegment = nullptr;
}

TQuad TRoadPart::DrivableArea() const {
    double x = X, y = Y, h = Height;
    // The top edge (y) uses the exit column and the bottom edge (y + h) uses the entry column. For
    // kind 3 at X = 0 the corners are 545/547 on the right and 5/7 on the left.
    return {{{x + ExitX + HalfWidth, y},
             {x + EntryX + HalfWidth, y + h},
             {x + EntryX - HalfWidth, y + h},
             {x + ExitX - HalfWidth, y}}};
}

void TRoadPart::TestGroundPoints() {
    TPlayer* p = world::RacePlayer();
    if (!p) return;
    TQuad area = DrivableArea();
    // Only ever set: the bike clears its points after reading them.
    if (SquareTouches(p->FrontGroundPoint, area)) p->FrontGroundPoint->OnRoad = true;
    if (SquareTouches(p->CentreGroundPoint, area)) p->CentreGroundPoint->OnRoad = true;
}

void TRoadPart::DoMove(int) {
    world::ScrollWithPlayer(*this);
    TestGroundPoints();
    if (Y > RoadRemoveY) Dead();
}

TRoadBack::TRoadBack(TOmegaSprite* engine, double x, double y, int theme) : TSprite(engine) {
    SetImage(Race ? Race->Image(BackImages[size_t(std::clamp(theme, 0, 2))]) : nullptr);
    SetName("roadback");
    SetPatternIndex(0);
    SetAlpha(255);
    SetZ(zl::RoadBack);
    ScaleY = 1.1f; // a tenth taller than the picture, so neighbouring rows overlap
    SetX(float(x));
    SetY(float(y));
}

void TRoadBack::DoMove(int) {
    const TPlayer* p = world::RacePlayer();
    if (p) {
        // Scroll and the previous frame's push are added in one float step, unlike
        // ScrollWithPlayer, which stores the position twice.
        SetX(float(X + (p->ScrollX + p->LastPushX)));
        SetY(float(Y + (p->ScrollY + p->LastPushY)));
    }
    if (Y > RoadRemoveY) Dead();
}
