// The whole path in the real game binary, headless: a time's-up game, "send" on the result
// screen, the score in the server's table. The sender itself is tested against the real server
// in score_sender_test.cpp.
#include "../unit/scratch_folder.h"
#include "harness.h"
#include "online_helpers.h"

#include <gtest/gtest.h>

#include "persist/config_file.h"

#include <cstdlib>

namespace {

// The centres of the final score's "next" and of the send button, in virtual-screen coordinates.
constexpr int NextButtonX = 343 + 55, NextButtonY = 349 + 18;
constexpr int SendButtonX = 272 + 74, SendButtonY = 349 + 20;
// A first race at level 1 whose clock (1:20 from tick 301) runs out with nobody at the
// controls, and the time's-up screen's 500 ticks.
constexpr long RaceTicks = 300 + 90 * 80 + 600;

// The tick of the first http line holding `part`, or -1.
long HttpTick(const std::vector<std::string>& trace, const std::string& part) {
    for (const std::string& line : Events(trace, "http"))
        if (line.find(part) != std::string::npos) return std::atol(line.c_str());
    return -1;
}

// The tick of the first trace line that ends with `suffix`, or -1.
long TickOf(const std::vector<std::string>& trace, const std::string& suffix) {
    for (const std::string& line : trace)
        if (line.size() >= suffix.size() &&
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            return std::atol(line.c_str());
    return -1;
}

// Runs a time's-up game with the given server and clicks "send" 30 ticks into gsSendScore.
TRunResult PlayAndSend(const TGameFolder& game, const std::string& server) {
    setenv("VORLATCH_SCORE_SERVER", server.c_str(), 1);
    TGameSettings settings;
    TPlayerData players;
    players.Players[0].PlayerName = players.CurrentPlayerName = "Ann";
    players.PlayerCount = 1;
    game.Write("Config.cfg", FormatConfig(settings, players));
    TRunResult first = game.Run({"--seed", "5", "--race", "1", "--ticks", std::to_string(RaceTicks)});
    long yourScore = TickOf(first.Trace, " enter gsYourScore");
    if (yourScore < 0) return first;
    // "next" shows on the final score's 202nd tick; then the send screen.
    std::string script = std::to_string(yourScore + 210) + " click " + std::to_string(NextButtonX) + " " +
                         std::to_string(NextButtonY) + "\n" + std::to_string(yourScore + 240) + " click " +
                         std::to_string(SendButtonX) + " " + std::to_string(SendButtonY) + "\n";
    TRunResult run =
        game.Run({"--seed", "5", "--race", "1", "--ticks", std::to_string(yourScore + 270)}, script);
    unsetenv("VORLATCH_SCORE_SERVER");
    return run;
}

} // namespace

TEST(GameSendsScore, TimesUpSendListsThePlayerOnThePage) {
    ScratchFolder serverDir;
    TScoreServerProcess server(serverDir.Path(""));
    ASSERT_TRUE(server.Running()) << server.Log();
    TGameFolder game;
    TRunResult run = PlayAndSend(game, server.Url());
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    ASSERT_GE(TickOf(run.Trace, " enter gsTimesUp"), 0);
    long click = TickOf(run.Trace, "/cgi/version.pl?version&prg=Vorlatch");
    ASSERT_GE(click, 0) << "the send button sent nothing";
    // Headless, the submission goes out at the next tick.
    EXPECT_EQ(HttpTick(run.Trace, "&inf="), click + 1);
    EXPECT_EQ(Events(run.Trace, "message").size(), 0u);
    std::string page = RawGet(server.Port(), "/cgi/version.pl?prg=Vorlatch&show&type=0").Body;
    std::string json = RawGet(server.Port(), "/cgi/version.pl?prg=Vorlatch&show&type=0&format=json").Body;
    EXPECT_NE(page.find(">Ann<"), std::string::npos) << page;
    EXPECT_NE(json.find("\"rank\":1"), std::string::npos) << json;
    EXPECT_NE(json.find("Ann"), std::string::npos) << json;
}

TEST(GameSendsScore, StoppedServerGivesTheMessage) {
    ScratchFolder serverDir;
    std::string url;
    {
        TScoreServerProcess server(serverDir.Path(""));
        ASSERT_TRUE(server.Running()) << server.Log();
        url = server.Url();
    }
    TGameFolder game;
    TRunResult run = PlayAndSend(game, url);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    long click = TickOf(run.Trace, "/cgi/version.pl?version&prg=Vorlatch");
    ASSERT_GE(click, 0);
    EXPECT_GE(FindLine(run.Trace, std::to_string(click + 1) + " message Can't connect to server!"), 0);
    EXPECT_EQ(HttpTick(run.Trace, "&inf="), -1);
}
