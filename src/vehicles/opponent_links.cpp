// STUB: until the road obstacles arrive, the marker is a plain sprite with the pickup's picture
// and the draw follows the same rule; both become one-line calls into the obstacles then.
#include "vehicles/opponent_links.h"

#include "platform/random.h"
#include "platform/sprite.h"
#include "world/race.h"
#include "world/z_layers.h"

TSprite* SpawnBonusMarker(TOmegaSprite* engine, double centreX, double centreY, int kind) {
    static const char* const names[12] = {"money", "shotgun", "rifle", nullptr,   nullptr, "repair",
                                          "life",  "oil",     nullptr, "bazooka", nullptr, "shield"};
    TSprite* marker = engine->Spawn<TSprite>();
    if (kind >= 0 && kind < 12 && names[kind]) marker->SetImage(Race->Image(names[kind]));
    marker->SetName("bonusimage");
    marker->CenterX = marker->CenterY = 0.5f;
    marker->SetZ(zl::BonusImage);
    marker->SetX(float(centreX - marker->Width / 2.0));
    marker->SetY(float(centreY - marker->Height / 2.0));
    return marker;
}

int DrawCarriedBonusKind() {
    const TLevelSettings& s = Race->LevelSettings;
    bool item = s.WeaponTier == 0;
    if (!item) {
        int roll = Random(1000);
        item = roll >= 1 && roll <= s.ItemChance;
    }
    if (item) {
        int r = Random(1000);
        if (r <= 250) return 0;
        if (r <= 470) return 5;
        if (r <= 710) return 7;
        if (r <= 990) return 11;
        return 6;
    }
    int r = Random(200);
    if (s.WeaponTier == 1) return 1;
    if (s.WeaponTier == 2) return r <= 100 ? 1 : 2;
    return r <= 60 ? 1 : (r <= 120 ? 2 : 9);
}
