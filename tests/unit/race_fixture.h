// A race object for unit tests: the sprite engine, race and menu image lists holding blank
// pictures of the race images' sizes and frame counts, a silent sound component that knows the
// game's sounds, the race timer, keys and the game state. The global `Race` points at it while
// the fixture lives; the engine, declared after the image lists, frees its sprites before they go.
#pragma once

#include "platform/app.h"
#include "platform/image_list.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "shell/game_state.h"
#include "shell/key_state.h"
#include "shell/sound_list.h"
#include "state_host_stub.h"
#include "world/race.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TRaceFixture : TStateHostStub {
    TOmegaImageList Images{nullptr};
    TOmegaImageList MenuImages{nullptr};
    TOmegaSound3D Sound; // no audio path: plays are traced and otherwise silent
    TTimer RaceTimer;
    TKeyState Keys;
    TOmegaSprite Engine;
    std::unique_ptr<TRace> Object;

    TRaceFixture() {
        RegisterGameSounds(Sound);
        struct TSize {
            const char* Name;
            int TileWidth, TileHeight, Frames;
        };
        static const TSize sizes[] = {
            {"biker1", 60, 85, 7},       {"biker2", 60, 85, 7},      {"biker3", 60, 85, 7},
            {"biker4", 60, 85, 7},       {"biker5", 60, 85, 7},      {"biker_fall", 60, 85, 10},
            {"car1", 44, 86, 5},         {"pula1", 6, 14, 1},        {"pula1_2", 5, 10, 1},
            {"pula1_3", 9, 22, 1},       {"fire1", 24, 24, 3},       {"fire2", 32, 32, 3},
            {"fire3", 32, 32, 3},        {"fire4", 48, 48, 3},       {"smoke", 40, 40, 1},
            {"firesmoke", 64, 64, 1},    {"dim", 32, 32, 5},         {"plamya1", 64, 64, 9},
            {"explose1", 48, 48, 10},    {"explose2", 128, 128, 10}, {"explose3", 96, 96, 10},
            {"policelights", 35, 35, 2}, {"groundpoint", 4, 4, 1},
        };
        for (const TSize& s : sizes) AddBlank(Images, s.Name, s.TileWidth, s.TileHeight, s.Frames);
        AddBlank(MenuImages, "dim", 32, 32, 5);
        Object = std::make_unique<TRace>(Engine, Images, MenuImages, Sound, RaceTimer, Keys, *this);
    }
    // One frame of the race's sprites as the race tick runs them.
    void Tick() {
        Engine.DeadClear();
        Engine.Move(0);
    }

    static void AddBlank(TOmegaImageList& list, const std::string& name, int tileWidth, int tileHeight,
                         int frames) {
        std::vector<uint32_t> pixels(size_t(tileWidth) * size_t(frames) * size_t(tileHeight), 0);
        list.AddPixels(name, tileWidth * frames, tileHeight, tileWidth, tileHeight, pixels);
    }
};
