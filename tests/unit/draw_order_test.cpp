// What the race draws over what: the orderings a player sees, checked on the sprites themselves
// (the layers' numbers live in world/z_layers.h and nowhere else).
#include "world_fixture.h"

#include "world/dashboard.h"
#include "world/effects.h"
#include "world/finish.h"
#include "world/obstacles.h"
#include "world/road.h"
#include "world/scenery.h"
#include "world/z_layers.h"

#include <functional>
#include <map>
#include <string>

namespace {

using DrawOrderTest = WorldFixture;

TEST_F(DrawOrderTest, TheRaceDrawsEachThingOverWhatItLiesOn) {
    TPlayer* bike = MakePlayer();
    const std::map<std::string, std::function<TSprite*()>> make{
        {"scenery tile", [&] { return Engine.Spawn<TRoadBack>(0.0, 0.0, 0); }},
        {"wall", [&] { return Engine.Spawn<TRoadRock>(100.0, 100.0, 0, 0.0); }},
        {"road", [&] { return Engine.Spawn<TRoadPart>(400.0, 410.0, int(NarrowStraight), false); }},
        {"obstacle", [&] { return Engine.Spawn<TBonus>(400.0, 300.0, int(okPuddle)); }},
        {"bike's shadow", [&] { return bike->Shadow; }},
        {"exhaust smoke", [&] { return Engine.Spawn<TSmoke>(100.0, 100.0); }},
        {"bike", [&] { return bike; }},
        {"carried pickup", [&] { return Engine.Spawn<TBonusImage>(100.0, 100.0, int(pkMoney)); }},
        {"flame", [&] { return Engine.Spawn<TPlamya>(100.0, 100.0); }},
        {"dashboard's lowest piece", [&] { return Engine.Spawn<TPanel>(560.0, 471.0, 1); }},
        {"dashboard housing", [&] { return Engine.Spawn<TPanel>(451.0, 471.0, 0); }},
        {"countdown", [&] { return Engine.Spawn<TWords>(0); }},
    };
    // Below, then above.
    const struct {
        const char *Below, *Above;
    } orders[] = {
        {"scenery tile", "wall"},
        {"wall", "road"}, // the road's pictures leave room for the walls
        {"road", "obstacle"},
        {"obstacle", "bike's shadow"},
        {"bike's shadow", "bike"},
        {"exhaust smoke", "bike"},
        {"bike", "carried pickup"},
        {"bike", "flame"},
        {"flame", "dashboard's lowest piece"},
        {"dashboard's lowest piece", "dashboard housing"},
        {"dashboard housing", "countdown"},
    };
    std::map<std::string, int> z;
    for (const auto& [name, spawn] : make) {
        TSprite* sprite = spawn();
        ASSERT_NE(sprite, nullptr) << name;
        z[name] = sprite->Z;
    }
    for (const auto& order : orders)
        EXPECT_LT(z.at(order.Below), z.at(order.Above)) << order.Below << " / " << order.Above;
    // The menus' own panels, lights and cursor lie above every race picture.
    EXPECT_LT(zl::RacePanel, zl::Cursor);
    EXPECT_LT(zl::MenuPanel, zl::MenuLight);
    EXPECT_LT(zl::MenuLight, zl::MenuFront);
    EXPECT_LT(zl::MenuFront, zl::ChooseLine);
}

} // namespace
