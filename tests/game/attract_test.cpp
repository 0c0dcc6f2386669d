// Attract mode in the real binary: thirty idle seconds on the main menu start a demo race that
// input ends at once, and a demo leaves Config.cfg exactly as it was.
#include "harness.h"

#include "persist/config_file.h"

#include <gtest/gtest.h>

namespace {

TEST(AttractMode, IdleMenuStartsADemoThatAnyInputEndsAndThatSavesNothing) {
    TGameFolder game;
    TGameSettings settings;
    TPlayerData players;
    players.Players[0].PlayerName = players.CurrentPlayerName = "Ann";
    players.PlayerCount = 1;
    const std::string config = FormatConfig(settings, players);
    game.Write("Config.cfg", config);
    // The menu opens at tick 450; a mouse movement at 2000 starts the 30 seconds (2700 ticks)
    // over, and the demo starts on the 2700th idle tick after it, 4699. A key at 4800 ends it.
    TRunResult run = game.Run({"--seed", "3", "--ticks", "4850", "--shot", "4790:demo.png"},
                              "2000 mouse 300 300\n4800 key 65\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(FindLine(run.Trace, "3150 enter gsRace"), -1) << "the mouse movement was not counted";
    EXPECT_TRUE(HasInOrder(run.Trace, {"450 enter gsMainMenu", "4699 leave gsMainMenu", "4699 enter gsRace",
                                       "4800 leave gsRace", "4800 enter gsMainMenu"}));
    EXPECT_TRUE(Events(run.Trace, "save").empty());
    EXPECT_EQ(game.Read("Config.cfg"), config) << "a demo changes nothing of the player's";
    // "DEMO" in the race title's green at the top of the screen.
    TPicture shot = game.Picture("demo.png");
    int green = 0;
    for (int y = 15; y < 60; ++y)
        for (int x = 330; x < 470; ++x) {
            uint32_t c = shot.At(x, y);
            if ((c >> 16 & 0xFF) < 40 && (c >> 8 & 0xFF) > 130 && (c & 0xFF) > 70 && (c & 0xFF) < 130)
                ++green;
        }
    EXPECT_GT(green, 40);
}

} // namespace
