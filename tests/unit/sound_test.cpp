// The sound component on SDL's dummy audio driver: plays trace and can be heard ending, files
// that cannot be read stay silent and are told once, name errors carry the game's messages, every module of
// the game loads and loops, a full set of channels gives way to new sounds, and a machine without audio runs
// silent.
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/trace.h"
#include "shell/sound_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string Game = GAME_DIR;

// Each test opens the dummy device and records the trace into a scratch file.
class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string pattern = (fs::temp_directory_path() / "vorlatch-sound-XXXXXX").string();
        Dir = mkdtemp(pattern.data());
        TraceOpen((Dir / "trace.txt").string());
    }
    void TearDown() override {
        TraceClose();
        fs::remove_all(Dir);
    }
    std::vector<std::string> TraceLines() {
        std::ifstream in(Dir / "trace.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    fs::path Dir;
};

// The message of the runtime_error `action` throws ("" when it throws none).
template <class F> std::string ErrorOf(F action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST_F(SoundTest, PlayTracesAndSoundsUntilTheEffectEnds) {
    TOmegaSound3D sound;
    sound.CreateAudioPath();
    ASSERT_TRUE(sound.AudioAvailable());
    sound.AddSound("coin", Game + "/Sounds/coin.wav", 100);
    sound.AddSound("check", Game + "/Sounds/check1.wav", 100);
    EXPECT_FALSE(sound.SoundPlaying("coin"));
    sound.PlaySound("coin");
    EXPECT_TRUE(sound.SoundPlaying("coin"));
    EXPECT_FALSE(sound.SoundPlaying("check")) << "another sound is not playing";
    // Counted in game ticks: a run faster than real time hears the same.
    long tick = 0;
    while (sound.SoundPlaying("coin") && tick < 270) TraceSetTick(++tick);
    EXPECT_GT(tick, 1) << "the coin stopped at once";
    EXPECT_LT(tick, 270) << "the coin never stopped";
    TraceSetTick(0);
    EXPECT_EQ(TraceLines(), std::vector<std::string>{"0 sound coin"});
}

TEST_F(SoundTest, UnreadableFilesStaySilentAndNamesCarryTheGameMessages) {
    SetHeadless(true);
    TOmegaSound3D sound;
    sound.CreateAudioPath();
    const std::string lost = (Dir / "no-such-sound.wav").string();
    sound.AddSound("lost", lost, 100);
    sound.AddModule("lostmusic", (Dir / "no-such-module.xm").string());
    // Silent, and told once in the run: the first file that cannot be read.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ErrorOf([&] { sound.PlaySound("lost"); }), "");
        EXPECT_EQ(ErrorOf([&] { sound.StartMusic("lostmusic"); }), "");
    }
    EXPECT_FALSE(sound.SoundPlaying("lost"));
    EXPECT_FALSE(sound.MusicPlaying("lostmusic"));
    EXPECT_EQ(TraceLines(),
              (std::vector<std::string>{
                  "0 sound lost",
                  "0 message Error loading sound: " + lost + ". The game goes on without this sound.",
                  "0 music start lostmusic", "0 sound lost", "0 music start lostmusic"}));
    EXPECT_EQ(ErrorOf([&] { sound.PlaySound("nameless"); }), "Error playing sound");
    EXPECT_EQ(ErrorOf([&] { sound.StopMusic("nameless"); }), "Error stopping .mod sound buffer");
    EXPECT_EQ(ErrorOf([&] { sound.StopMusic("lostmusic"); }), "")
        << "stopping a module never loaded is no error";
}

TEST_F(SoundTest, EveryGameModuleLoadsLoopsStopsAndReleases) {
    TOmegaSound3D sound;
    sound.CreateAudioPath();
    for (const TModuleListEntry& e : GameModuleList) sound.AddModule(e.Name, Game + "/" + e.File);
    std::vector<std::string> expected;
    for (const TModuleListEntry& e : GameModuleList) {
        SCOPED_TRACE(e.Name);
        sound.StartMusic(e.Name);
        EXPECT_TRUE(sound.MusicPlaying(e.Name));
        sound.StartMusic(e.Name); // already playing: goes on
        EXPECT_TRUE(sound.MusicPlaying(e.Name));
        sound.StopMusic(e.Name);
        EXPECT_FALSE(sound.MusicPlaying(e.Name));
        expected.insert(expected.end(),
                        {"0 music start " + std::string(e.Name), "0 music start " + std::string(e.Name),
                         "0 music stop " + std::string(e.Name)});
    }
    // Starting one module replaces another; releasing frees it, and it can start again later.
    sound.StartMusic("menumusic");
    sound.StartMusic("gamemusic");
    EXPECT_FALSE(sound.MusicPlaying("menumusic"));
    EXPECT_TRUE(sound.MusicPlaying("gamemusic"));
    sound.ReleaseMusic("gamemusic");
    EXPECT_FALSE(sound.MusicPlaying("gamemusic"));
    sound.StartMusic("gamemusic");
    EXPECT_TRUE(sound.MusicPlaying("gamemusic"));
    expected.insert(expected.end(), {"0 music start menumusic", "0 music start gamemusic",
                                     "0 music release gamemusic", "0 music start gamemusic"});
    EXPECT_EQ(TraceLines(), expected);
}

TEST_F(SoundTest, AFullMixerGivesWayToTheNewestSound) {
    TOmegaSound3D sound;
    sound.CreateAudioPath();
    sound.AddSound("exp", Game + "/Sounds/exp.wav", 100);
    sound.AddSound("coin", Game + "/Sounds/coin.wav", 100);
    for (int i = 0; i < 40; ++i) sound.PlaySound("exp"); // more than the 32 channels
    EXPECT_NO_THROW(sound.PlaySound("coin"));
    EXPECT_TRUE(sound.SoundPlaying("coin"));
    sound.SetSoundVolume(80);
    EXPECT_TRUE(sound.SoundPlaying("exp"));
}

TEST_F(SoundTest, WithoutAnAudioDeviceEverythingIsSilentButTraced) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    std::string previous = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        TOmegaSound3D sound;
        testing::internal::CaptureStderr();
        sound.CreateAudioPath();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(sound.AudioAvailable());
        EXPECT_NE(said.find("without sound"), std::string::npos) << said;
        sound.AddSound("lost", "Sounds/no-such-sound.wav", 100);
        sound.AddModule("lostmusic", "Sounds/no-such-module.xm");
        EXPECT_NO_THROW(sound.PlaySound("lost"));
        EXPECT_FALSE(sound.SoundPlaying("lost"));
        EXPECT_NO_THROW(sound.StartMusic("lostmusic"));
        EXPECT_FALSE(sound.MusicPlaying("lostmusic"));
        EXPECT_NO_THROW(sound.ReleaseMusic("lostmusic"));
    }
    if (saved)
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(TraceLines(), (std::vector<std::string>{"0 sound lost", "0 music start lostmusic",
                                                      "0 music release lostmusic"}));
}

TEST(SoundList, RegistersEveryEffectAndModuleOfTheGame) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TOmegaSound3D sound;
    sound.CreateAudioPath();
    RegisterGameSounds(sound);
    // The files are relative to the game folder, as the game runs from there.
    fs::path previous = fs::current_path();
    fs::current_path(Game);
    for (const TSoundListEntry& e : GameSoundList) EXPECT_NO_THROW(sound.PlaySound(e.Name)) << e.Name;
    for (const TModuleListEntry& e : GameModuleList) EXPECT_NO_THROW(sound.StartMusic(e.Name)) << e.Name;
    fs::current_path(previous);
}

} // namespace
