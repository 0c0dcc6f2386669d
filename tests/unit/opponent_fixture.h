// A race without a window for the opponents' tests: an engine, empty image lists with the
// vehicle pictures' sizes, a silent sound list of the race's cues, the player, a straight road of
// way points and the spawn lines. The trace goes to a scratch file so cues can be read back.
#pragma once

#include "platform/app.h"
#include "platform/image_list.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "platform/trace.h"
#include "scratch_folder.h"
#include "shell/game_state.h"
#include "shell/key_state.h"
#include "state_host_stub.h"
#include "vehicles/player.h"
#include "vehicles/spawner.h"
#include "world/race.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

class OpponentFixture : public TStateHostStub {
  public:
    explicit OpponentFixture(int wayPoints = 40) {
        for (const char* name : {"gun", "shotgun", "rifle", "bazooka", "pula", "exp", "carcrush", "siren",
                                 "coin", "weapon", "repair", "life", "oil", "shield", "time"})
            Sound.AddSound(name, "Sounds/none.wav", 100);
        // Sizes only; the pictures stay transparent.
        AddImage("car1", 40, 80, 5);
        AddImage("car2", 40, 80, 5);
        AddImage("car3", 44, 86, 5);
        AddImage("car4", 44, 86, 5);
        AddImage("car5", 46, 90, 5);
        AddImage("trucks", 54, 120, 4);
        AddImage("policecar", 44, 90, 2);
        AddImage("biker1", 60, 90, 7);
        for (const char* name : {"pula2", "pula2_2", "pula2_3", "enemyline", "money", "shield"})
            AddImage(name, 8, 8, 1);
        RaceObject = std::make_unique<TRace>(Engine, Images, MenuImages, Sound, Timer, Keys, *this);
        TraceOpen(Scratch.Path("trace.txt"));
        Race->LevelNumber = 1;
        Race->WayPointCount = wayPoints;
        for (int i = 1; i <= wayPoints; ++i) Race->WayPoints[size_t(i)] = {400, 310.0 - 300 * i, i, 0};
        Race->Player = Engine.Spawn<TPlayer>(396.0, 460.0, std::string("player"), -90.0);
        Race->SpawnLines = Engine.Spawn<TEnemyLines>(400.0, 0.0);
    }
    ~OpponentFixture() { TraceClose(); }
    OpponentFixture(const OpponentFixture&) = delete;
    OpponentFixture& operator=(const OpponentFixture&) = delete;

    // The sounds played since the fixture was made (or since the last call), in order.
    std::vector<std::string> TakeSounds() {
        std::ifstream in(Scratch.Path("trace.txt"));
        std::vector<std::string> sounds;
        size_t line = 0;
        for (std::string text; std::getline(in, text); ++line) {
            auto at = text.find(" sound ");
            if (line >= SoundLinesRead && at != std::string::npos) sounds.push_back(text.substr(at + 7));
        }
        SoundLinesRead = line;
        return sounds;
    }

    // One race tick's sprite work: free the dead, then move everyone but the player, whose
    // scroll the tests set by hand. Sprites made meanwhile move from the next tick.
    void Tick() {
        Engine.DeadClear();
        std::vector<TSprite*> sprites;
        for (int i = 0; i < Engine.Count(); ++i) sprites.push_back(Engine.Items(i));
        for (TSprite* sprite : sprites)
            if (sprite != Race->Player) sprite->DoMove(0);
    }

    // Declared first so it goes last: the engine's sprites reach the race while they are freed.
    std::unique_ptr<TRace> RaceObject;
    TOmegaSound3D Sound;
    TOmegaImageList Images{nullptr}, MenuImages{nullptr};
    TTimer Timer;
    TKeyState Keys;
    TOmegaSprite Engine;
    ScratchFolder Scratch;

  private:
    void AddImage(const std::string& name, int tileW, int tileH, int frames) {
        Images.AddPixels(name, tileW * frames, tileH, tileW, tileH,
                         std::vector<uint32_t>(size_t(tileW * frames * tileH), 0));
    }
    size_t SoundLinesRead = 0;
};
