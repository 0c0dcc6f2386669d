// A race for unit tests of the world: the real race pictures (for their sizes), a silent sound
// list, and the player spawned where the level build puts it. Sounds played are read back from
// the trace.
#pragma once

#include "platform/app.h"
#include "platform/image_list.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/trace.h"
#include "shell/game_state.h"
#include "shell/sound_list.h"
#include "vehicles/player.h"
#include "world/dashboard.h"
#include "world/race.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// The race pictures, loaded once for the whole run.
inline TOmegaImageList& WorldImages() {
    static TOmegaImageList images(nullptr);
    static bool loaded = images.LoadFromFile(std::string(GAME_DIR) + "/Data/data2.oil");
    (void)loaded;
    return images;
}

class WorldFixture : public ::testing::Test {
  protected:
    TOmegaSprite Engine;
    TOmegaImageList MenuImages{nullptr};
    TOmegaSound3D Sound;
    TTimer RaceTimer;
    TKeyState Keys;
    uint8_t GameState = gsRace;
    int DelayTicks = 0;
    TRace R{Engine, WorldImages(), MenuImages, Sound, RaceTimer, Keys, GameState, DelayTicks};
    std::string TracePath = ::testing::TempDir() + "world_sounds.trace";

    void SetUp() override {
        ASSERT_GT(WorldImages().Count(), 0);
        RestoreDashboardBars(R);
        RegisterGameSounds(Sound); // no audio path: plays are only traced
        R.ResetLevelSettings();
        Randomize(1234);
        TraceOpen(TracePath);
    }
    void TearDown() override {
        TraceClose();
        std::remove(TracePath.c_str());
    }

    // A player as the level build makes it, made the race's player.
    TPlayer* MakePlayer() {
        R.Player = Engine.Spawn<TPlayer>(396.0, 460.0, std::string("player"), -90.0);
        return R.Player;
    }

    // The names of the sounds played since the last call.
    std::vector<std::string> SoundsPlayed() {
        TraceClose();
        std::vector<std::string> names;
        std::ifstream in(TracePath);
        std::string tick, event, name;
        while (in >> tick >> event >> name)
            if (event == "sound") names.push_back(name);
        TraceOpen(TracePath);
        return names;
    }

    template <class T> std::vector<T*> All() {
        std::vector<T*> found;
        for (int i = 0; i < Engine.Count(); ++i)
            if (auto* s = dynamic_cast<T*>(Engine.Items(i))) found.push_back(s);
        return found;
    }
};
