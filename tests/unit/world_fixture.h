// A race for unit tests of the world: pictures of the race archive's sizes, a silent sound
// list, and the player spawned where the level build puts it. Sounds played are read back from
// the trace.
#pragma once

#include "platform/app.h"
#include "platform/image_list.h"
#include "platform/oil_archive.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/trace.h"
#include "shell/game_state.h"
#include "shell/key_state.h"
#include "shell/sound_list.h"
#include "state_host_stub.h"
#include "vehicles/player.h"
#include "world/dashboard.h"
#include "world/race.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The race pictures as blank pictures of the archive's sizes and tiles, made once for the whole
// run (decoding the archive would cost every test a second).
inline TOmegaImageList& WorldImages() {
    static TOmegaImageList images(nullptr);
    if (images.Count() == 0) {
        std::ifstream in(std::string(GAME_DIR) + "/Data/data2.oil", std::ios::binary);
        std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<oil::TEntry> entries;
        std::string error;
        if (oil::ReadIndex(file, entries, error))
            for (const oil::TEntry& e : entries)
                images.AddPixels(e.Name, int(e.Width), int(e.Height), int(e.TileWidth), int(e.TileHeight),
                                 std::vector<uint32_t>(size_t(e.Width) * e.Height));
    }
    return images;
}

class WorldFixture : public ::testing::Test, public TStateHostStub {
  protected:
    TOmegaSprite Engine;
    TOmegaImageList MenuImages{nullptr};
    TOmegaSound3D Sound;
    TTimer RaceTimer;
    TKeyState Keys;
    TRace R{Engine, WorldImages(), MenuImages, Sound, RaceTimer, Keys, *this};
    // One file per process: ctest runs tests of this fixture side by side.
    std::string TracePath = ::testing::TempDir() + "world_sounds-" + std::to_string(::getpid()) + ".trace";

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
