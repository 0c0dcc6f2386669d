// What the desktop asks of the game outside any screen: the command line, screenshot names,
// the scripted window events, and the form letting go of every key when the focus goes.
#include "platform/app.h"
#include "platform/keys.h"
#include "platform/script.h"
#include "scratch_folder.h"
#include "shell/unit_pr.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

bool Parse(std::vector<std::string> args, TAppOptions& options, std::string& error) {
    // argv[0] is the program name, so the real options start at argv[1]. The pointers point into
    // args, which lives until the call returns.
    args.insert(args.begin(), "vorlatch");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ParseCommandLine(int(argv.size()), argv.data(), options, error);
}

TEST(CommandLine, ReadsEveryOptionAndRefusesUnknownOnes) {
    TAppOptions o;
    std::string error;
    // All of these options are accepted together. Only --replay, --verify and --race exclude one
    // another.
    ASSERT_TRUE(Parse({"--help", "--version", "--race", "3", "--windowed", "--timing", "t.txt"}, o, error))
        << error;
    EXPECT_EQ(o.TimingFile, "t.txt");
    EXPECT_TRUE(o.ShowHelp);
    EXPECT_TRUE(o.ShowVersion);
    EXPECT_EQ(o.RaceLevel, 3);
    const struct {
        std::vector<std::string> Args;
        const char* Error;
    } bad[] = {
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"-h"}, "unknown option -h"},
        {{"--seed"}, "--seed needs a number"},
        {{"--timing"}, "--timing needs a value"},
        {{"--race", "0"}, "--race needs a level number"},
        {{"--replay", "a.replay", "--verify", "b.replay"}, "--replay, --verify and --race go one at a time"},
        {{"--verify"}, "--verify needs a value"},
    };
    for (const auto& b : bad) {
        // Fresh options each time, so no earlier case's values leak into the next.
        TAppOptions options;
        EXPECT_FALSE(Parse(b.Args, options, error));
        EXPECT_EQ(error, b.Error);
    }
}

TEST(CommandLine, HelpHasOneLinePerOption) {
    std::string help = CommandLineHelp();
    for (const TOptionHelp& option : CommandLineOptions) {
        // Each option's usage must start a line, indented two spaces and followed by a space. Its
        // Text must appear on that same line.
        size_t at = help.find("\n  " + std::string(option.Usage) + " ");
        ASSERT_NE(at, std::string::npos) << option.Usage;
        size_t end = help.find('\n', at + 1);
        EXPECT_NE(help.substr(at, end - at).find(option.Text), std::string::npos) << option.Usage;
    }
    for (const char* usage : {"--help", "--version", "--race LEVEL", "--shot TICK:FILE.png", "--headless"})
        EXPECT_NE(help.find(usage), std::string::npos) << usage;
    std::istringstream lines(help);
    // No help line may be longer than 80 characters.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(Screenshot, NamesCarryTheLocalTimeAndANumberForMoreInTheSameSecond) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_hour = 3;
    when.tm_min = 4;
    when.tm_sec = 5;
    // -1 leaves daylight saving to mktime, so the time_t converts back to the same local
    // wall-clock time.
    when.tm_isdst = -1;
    int64_t t = int64_t(std::mktime(&when));
    // Number 1 adds no suffix. A second shot in the same second gets "-2".
    EXPECT_EQ(ScreenshotName(t, 1), "screenshot-20260102-030405.png");
    EXPECT_EQ(ScreenshotName(t, 2), "screenshot-20260102-030405-2.png");
    EXPECT_EQ(ScreenshotName(t + 1, 1), "screenshot-20260102-030406.png");
}

TEST(Script, ReadsWindowFocusEvents) {
    TScript script;
    std::string error;
    // Events are keyed by tick, and a "#" starts a comment.
    ASSERT_TRUE(ParseScript("3 focus-lost\n4 focus-gained # back\n", script, error)) << error;
    ASSERT_EQ(script[3].size(), 1u);
    EXPECT_EQ(script[3][0].Kind, TInputEvent::FocusLost);
    ASSERT_EQ(script[4].size(), 1u);
    EXPECT_EQ(script[4][0].Kind, TInputEvent::FocusGained);
    // Extra words after the event, or an unknown event name, are rejected.
    EXPECT_FALSE(ParseScript("3 focus-lost now\n", script, error));
    EXPECT_FALSE(ParseScript("3 focus\n", script, error));
}

// A headless form in a fresh game folder (links to the built data), the working folder
// restored afterwards.
class FormInFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The game finds its data relative to the working folder. The built Data, Sounds and Fonts
        // are therefore linked into the scratch folder, which then becomes the working folder.
        Previous = std::filesystem::current_path();
        for (const char* name : {"Data", "Sounds", "Fonts"})
            std::filesystem::create_directory_symlink(std::filesystem::path(GAME_DIR) / name,
                                                      Folder.Path(name));
        std::filesystem::current_path(Folder.Path(""));
        TAppOptions options;
        options.Headless = true;
        // A fixed seed keeps the game's random choices the same on every run.
        options.HasSeed = true;
        options.Seed = 1;
        App = std::make_unique<TApplication>(options);
        ASSERT_TRUE(App->Initialize());
        Form = std::make_unique<TForm1>(*App);
    }
    void TearDown() override {
        // The form is released before the App it was built from, then the old working folder is
        // restored.
        Form.reset();
        App.reset();
        std::filesystem::current_path(Previous);
    }
    ScratchFolder Folder;
    std::filesystem::path Previous;
    std::unique_ptr<TApplication> App;
    std::unique_ptr<TForm1> Form;
};

TEST_F(FormInFolder, LosingTheFocusReleasesEveryKeyAndPausesOnlyTheRace) {
    const struct {
        uint8_t State;
        bool Paused;
    } cases[] = {
        {gsRace, true}, {gsPause, false}, {gsCrash, false}, {gsMainMenu, false}, {gsAddPlayer, false},
    };
    for (const auto& c : cases) {
        TForm1& f = *Form;
        f.GameState = c.State;
        f.KeyDown(vk::Up);
        f.KeyDown(vk::Control);
        f.KeyDown(vk::Escape);
        f.KeyUp(vk::Escape); // released but not yet taken: dropped as well
        // After this, no key is held and no key is waiting as released. The one exception is P,
        // which is marked released only in the race, to pause it.
        f.FocusLost();
        for (int key = 0; key < 256; ++key) {
            EXPECT_EQ(f.KeyHeld[size_t(key)], 0) << key;
            if (key != vk::KeyP) {
                EXPECT_EQ(f.KeyReleased[size_t(key)], 0) << key;
            }
        }
        EXPECT_EQ(f.KeyReleased[vk::KeyP], c.Paused ? 1 : 0) << int(c.State);
        // A second notice (minimised as well as unfocused) changes nothing.
        f.FocusLost();
        EXPECT_EQ(f.KeyReleased[vk::KeyP], c.Paused ? 1 : 0) << int(c.State);
        // Clears the pause press so the next state starts clean.
        f.ClearKeyReleased();
    }
}

TEST_F(FormInFolder, OnlyTheRaceTakesThePadAwayFromTheCursor) {
    // Every state code up to MaxStateCode is checked. Pointer mode is off only in race, pause and
    // crash.
    for (int code = 0; code <= MaxStateCode; ++code) {
        Form->GameState = uint8_t(code);
        EXPECT_EQ(Form->PointerMode(), code != gsRace && code != gsPause && code != gsCrash) << code;
    }
}

} // namespace
