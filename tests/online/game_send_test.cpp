// The whole path in the real game binary, headless: a time's-up game, "send" on the result
// screen, the score in the server's table, and its replay verified by the game itself at the
// server. The sender itself is tested against the real server in score_sender_test.cpp.
#include "../unit/scratch_folder.h"
#include "harness.h"
#include "online_helpers.h"
#include "pg_cluster.h"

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

// Runs a time's-up game with the given server and clicks "send" 30 ticks into gsSendScore;
// the game's replay goes to `record` too when it is given.
TRunResult PlayAndSend(const TGameFolder& game, const std::string& server, const std::string& record = "") {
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
    std::vector<std::string> args = {"--seed", "5",       "--race",
                                     "1",      "--ticks", std::to_string(yourScore + 270)};
    if (!record.empty()) args.insert(args.end(), {"--record", record});
    TRunResult run = game.Run(args, script);
    unsetenv("VORLATCH_SCORE_SERVER");
    return run;
}

} // namespace

// The game's score and replay end verified by the server's verifier, which is the game in its
// build folder; the same replay made to claim another score or name is refused, and a score
// without a replay stays unverified. Then the same on PostgreSQL from the recorded replay.
TEST(GameSendsScore, TimesUpSendEndsVerifiedOnThePage) {
    ScratchFolder serverDir;
    TScoreServerProcess server(serverDir.Path(""), {"--verifier", GAME_DIR});
    ASSERT_TRUE(server.Running()) << server.Log();
    TGameFolder game;
    TRunResult run = PlayAndSend(game, server.Url(), game.Path("ann.replay"));
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    ASSERT_GE(TickOf(run.Trace, " enter gsTimesUp"), 0);
    long click = TickOf(run.Trace, "/cgi/version.pl?version&prg=Vorlatch");
    ASSERT_GE(click, 0) << "the send button sent nothing";
    // Headless, the submission goes out at the next tick, and the replay right after its answer.
    EXPECT_EQ(HttpTick(run.Trace, "&inf="), click + 1);
    EXPECT_EQ(HttpTick(run.Trace, "?replay&prg=Vorlatch&p="), click + 1);
    EXPECT_EQ(Events(run.Trace, "message").size(), 0u);
    const int port = server.Port();
    const std::string json = "/cgi/version.pl?prg=Vorlatch&show&type=0&format=json";
    ASSERT_TRUE(Within(
        60,
        [&] { return RowOf(RawGet(port, json).Body, "Ann").find("\"verified\":true") != std::string::npos; }))
        << RawGet(port, json).Body << server.Log();
    std::string page = RawGet(port, "/cgi/version.pl?prg=Vorlatch&show&type=0").Body;
    EXPECT_NE(page.find(">Ann<"), std::string::npos) << page;
    EXPECT_NE(page.find("title=\"verified\""), std::string::npos) << page;

    // The score the game reached, as the page has it.
    std::string annRow = RowOf(RawGet(port, json).Body, "Ann");
    const long score = std::atol(annRow.c_str() + annRow.find("\"score\":") + 8);
    const std::string replay = game.Read("ann.replay");
    ASSERT_FALSE(replay.empty());
    auto judged = [&](int p, const std::string& name, long claimed, bool withReplay) {
        std::string token = Submit(p, name, claimed);
        if (token.empty()) return std::string("not stored");
        if (withReplay && Upload(p, token, replay).Status != 200) return std::string("replay not taken");
        std::string row;
        Within(60, [&] {
            row = RowOf(RawGet(p, json).Body, name);
            return !withReplay || row.empty() || row.find("\"verified\":true") != std::string::npos;
        });
        return row.empty()                                          ? std::string("hidden")
               : row.find("\"verified\":true") != std::string::npos ? "verified"
                                                                    : "unverified";
    };
    EXPECT_EQ(judged(port, "Bea", score, true), "hidden");            // another player's game
    EXPECT_EQ(judged(port, "Cal", score + 100, false), "unverified"); // an invented score
    EXPECT_EQ(server.Stop(), 0);

    TPgCluster cluster;
    ASSERT_TRUE(cluster.Running()) << cluster.Problem();
    TScoreServerProcess pg(serverDir.Path(""), {"--db", cluster.Spec(), "--secret",
                                                serverDir.Path("pg.secret"), "--verifier", GAME_DIR});
    ASSERT_TRUE(pg.Running()) << pg.Log();
    EXPECT_EQ(judged(pg.Port(), "Ann", score, true), "verified") << pg.Log();
    EXPECT_EQ(judged(pg.Port(), "Ann", score + 1, true), "verified"); // refused: the verified one shows
    EXPECT_NE(pg.Log().find(" refused "), std::string::npos) << pg.Log();
    EXPECT_EQ(judged(pg.Port(), "Cal", score + 100, false), "unverified");
    EXPECT_EQ(pg.Stop(), 0);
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
