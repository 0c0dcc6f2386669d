// The title screen in the real binary: its timing, where it leads, and what it shows.
#include "harness.h"

#include "persist/config_file.h"

#include <gtest/gtest.h>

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
