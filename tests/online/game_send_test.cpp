// The whole path in the real game binary, headless: a time's-up game, "send" on the result
// screen, the score in the server's table. Disabled until the race and its result screens are
// merged (gsTimesUp, gsSendScore and its "b_yes1" button); the sender itself is tested against
// the real server in score_sender_test.cpp. To finish: set SendButton to the centre of
// "b_yes1" on gsSendScore and remove DISABLED_.
#include "../unit/scratch_folder.h"
#include "harness.h"
#include "online_helpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The centre of the send button of gsSendScore, in virtual-screen coordinates.
constexpr int SendButtonX = 0, SendButtonY = 0;
// A first race at level 1 whose clock runs out with nobody at the controls.
constexpr long RaceTicks = 90 * 200;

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
    game.Write("Config.cfg", "");
    TRunResult first = game.Run({"--seed", "5", "--race", "1", "--ticks", std::to_string(RaceTicks)});
    long sendScreen = TickOf(first.Trace, " enter gsSendScore");
    if (sendScreen < 0) return first;
    std::string script = std::to_string(sendScreen + 30) + " click " + std::to_string(SendButtonX) + " " +
                         std::to_string(SendButtonY) + "\n";
    TRunResult run =
        game.Run({"--seed", "5", "--race", "1", "--ticks", std::to_string(sendScreen + 60)}, script);
    unsetenv("VORLATCH_SCORE_SERVER");
    return run;
}

} // namespace

TEST(GameSendsScore, DISABLED_TimesUpSendListsThePlayerOnThePage) {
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
    EXPECT_EQ(TickOf(run.Trace, "&inf="), click);
    EXPECT_EQ(Events(run.Trace, "message").size(), 0u);
    std::string page = RawGet(server.Port(), "/cgi/version.pl?prg=Vorlatch&show&type=0").Body;
    std::string json = RawGet(server.Port(), "/cgi/version.pl?prg=Vorlatch&show&type=0&format=json").Body;
    // The player of a fresh Config.cfg; the score of the run's last race line.
    EXPECT_NE(page.find("<td class=\"n\">"), std::string::npos) << page;
    EXPECT_NE(json.find("\"rank\":1"), std::string::npos) << json;
}

TEST(GameSendsScore, DISABLED_StoppedServerGivesTheMessage) {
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
    EXPECT_EQ(TickOf(run.Trace, "&inf="), -1);
}
