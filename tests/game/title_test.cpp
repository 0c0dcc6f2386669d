// The title screen in the real binary: its timing, where it leads, and what it shows.
#include "harness.h"

#include "persist/config_file.h"
#include "platform/oil_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

TEST(Title, FadesInCentredAndLeadsToTheFirstPlayerScreenWithoutPlayers) {
    TGameFolder game;
    TRunResult run =
        game.Run({"--seed", "1", "--ticks", "460", "--shot", "150:mid.png", "--shot", "300:full.png"},
                 // Keys and clicks do not shorten the title; closing the window is refused.
                 "40 key 27\n60 click 400 300\n100 close\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    std::vector<std::string> expected = {"0 enter gsLogo", "450 leave gsLogo", "450 enter gsAddPlayer"};
    EXPECT_EQ(Events(run.Trace, "enter").size() + Events(run.Trace, "leave").size(), 3u);
    EXPECT_TRUE(HasInOrder(run.Trace, expected));
    EXPECT_TRUE(Events(run.Trace, "quit").empty());

    TPicture mid = game.Picture("mid.png"), full = game.Picture("full.png");
    ASSERT_EQ(full.Width, 800);
    ASSERT_EQ(full.Height, 600);
    // Black around the logo, and the logo brighter at tick 300 than half-way through its fade.
    EXPECT_EQ(full.At(100, 100), 0u);
    EXPECT_EQ(full.At(700, 500), 0u);
    int brightMid = 0, brightFull = 0, left = 800, right = 0, top = 600, bottom = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 60; x < 800; ++x) { // the cursor sits in the top-left corner
            brightMid += mid.Level(x, y) > 40;
            if (full.Level(x, y) > 40) {
                ++brightFull;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    EXPECT_GT(brightFull, 10000);
    EXPECT_LT(brightMid, brightFull * 0.9);
    EXPECT_NEAR((left + right) / 2.0, 400, 12);
    EXPECT_NEAR((top + bottom) / 2.0, 300, 12);
}

// The menu archive decodes while the first frame is drawn; a picture that cannot be decoded is
// still reported before any race: just after that frame, or before a race started at once.
TEST(Title, DamagedMenuArchiveIsReportedBeforeAnyRace) {
    TGameFolder game;
    namespace fs = std::filesystem;
    // A Data folder of its own: the race archive and the icon linked, the menu archive copied
    // with a valid index and garbage for its last picture, which only decoding finds out.
    fs::remove(game.Path("Data"));
    fs::create_directory(game.Path("Data"));
    for (const char* name : {"data2.oil", "vorlatch.png"})
        fs::create_symlink(std::string(GAME_DIR) + "/Data/" + name, game.Path("Data/") + name);
    std::ifstream in(std::string(GAME_DIR) + "/Data/data1.oil", std::ios::binary);
    std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<oil::TEntry> entries;
    std::string error;
    ASSERT_TRUE(oil::ReadIndex(file, entries, error)) << error;
    const oil::TEntry& last = entries.back();
    for (uint64_t i = 40; i < last.DataLength; ++i) file[last.DataOffset + i] = uint8_t(i * 7);
    std::ofstream(game.Path("Data/data1.oil"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

    auto messages = [](const TRunResult& run) {
        std::vector<int> at;
        for (size_t i = 0; i < run.Trace.size(); ++i)
            if (run.Trace[i].find(" message Cannot be loaded") != std::string::npos) at.push_back(int(i));
        return at;
    };
    // The menus cannot be drawn without the picture: the game names the file and ends cleanly.
    TRunResult title = game.Run({"--ticks", "40"});
    EXPECT_EQ(title.ExitCode, 1) << title.Stderr;
    ASSERT_EQ(messages(title).size(), 1u);
    EXPECT_EQ(title.Trace[size_t(messages(title)[0])].rfind("2 message", 0), 0u)
        << "once the first frame is shown";
    EXPECT_NE(title.Trace[size_t(messages(title)[0])].find("/Data/data1.oil"), std::string::npos);
    EXPECT_NE(title.Stderr.find("data1.oil: the picture of " + last.Name), std::string::npos) << title.Stderr;
    EXPECT_EQ(title.Trace.back(), "2 quit");

    TRunResult race = game.Run({"--race", "1", "--ticks", "5"});
    EXPECT_EQ(race.ExitCode, 1) << race.Stderr;
    ASSERT_EQ(messages(race).size(), 1u);
    EXPECT_EQ(FindLine(race.Trace, "0 enter gsRace"), -1) << "no race without the menu pictures";
}

TEST(Title, BadCommandLineIsRefused) {
    TGameFolder game;
    for (auto args : std::vector<std::vector<std::string>>{{"--ticks", "x"}, {"--shot", "12"}, {"--bogus"}}) {
        TRunResult run = game.Run(args);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_NE(run.Stderr.find("usage"), std::string::npos);
    }
}

} // namespace

namespace {

TEST(Title, MenuMusicStartsWhenTheWindowShowsAndStopsAtOnceWhenMusicIsOff) {
    TGameFolder game;
    TRunResult run = game.Run({"--ticks", "5"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(Events(run.Trace, "music"), std::vector<std::string>{"0 music start menumusic"});
    EXPECT_EQ(run.Trace.front(), "0 music start menumusic");

    TGameSettings settings;
    TPlayerData players;
    settings.MusicOn = false;
    game.Write("Config.cfg", FormatConfig(settings, players));
    run = game.Run({"--ticks", "5"});
    EXPECT_EQ(Events(run.Trace, "music"),
              (std::vector<std::string>{"0 music start menumusic", "0 music stop menumusic"}));
}

} // namespace
