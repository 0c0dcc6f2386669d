// The score server as a program on loopback: its command line, the log, a restart that keeps
// scores and honours tokens, floods, slow clients, oversized requests and hidden names.
#include "../unit/scratch_folder.h"
#include "online_helpers.h"
#include "pg_cluster.h"

#include "persist/score_protocol.h"
#include "persist/text_codec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string Hello = "/cgi/version.pl?version&prg=Vorlatch";
const std::string Page = "/cgi/version.pl?prg=Vorlatch&show&type=0";

std::string Submission(const std::string& name, long score, const std::string& token, char key = 'V') {
    return std::string(ScoreScriptPath) + "?" + SubmissionQueryPrefix +
           EncodeText(BuildScorePayload(name, score, key, token, ""));
}

std::string FreshToken(int port) {
    return CutToken(RawGet(port, Hello).Body);
}

} // namespace

TEST(ScoreServerProgram, CommandLine) {
    ScratchFolder dir;
    const std::string db = "sqlite:" + dir.Path("scores.db");
    std::string err;
    EXPECT_EQ(RunScoresTool({"--version"}, err), 0);
    EXPECT_EQ(RunScoresTool({"--help"}, err), 0);
    EXPECT_EQ(RunScoresTool({"--bogus"}, err), 2);
    EXPECT_NE(err.find("usage:"), std::string::npos);
    EXPECT_EQ(RunScoresTool({"--db", db, "--listen", "nohost"}, err), 2);
    EXPECT_EQ(RunScoresTool({"--db", "mysql:x"}, err), 1);
    EXPECT_EQ(RunScoresTool({"--key", "VV"}, err), 2);
    EXPECT_EQ(RunScoresTool({"--connections", "0"}, err), 2);
    EXPECT_EQ(RunScoresTool({"--db", "postgresql:host=/nonexistent"}, err), 1);
    EXPECT_EQ(RunScoresTool({"--db", db, "--db-timeout", "0"}, err), 2);
    EXPECT_EQ(RunScoresTool({"--db", db, "--verifiers", "0"}, err), 2);
    EXPECT_EQ(RunScoresTool({"--db", db, "--verifier", dir.Path("")}, err), 1);
    EXPECT_NE(err.find("no program vorlatch"), std::string::npos) << err;
    // A start that fails on a busy port leaves no database or secret behind.
    TScoreServerProcess busy(dir.Path(""));
    ASSERT_TRUE(busy.Running()) << busy.Log();
    ScratchFolder other;
    EXPECT_EQ(RunScoresTool({"--listen", "127.0.0.1:" + std::to_string(busy.Port()), "--db",
                             "sqlite:" + other.Path("scores.db")},
                            err),
              1);
    EXPECT_NE(err.find("cannot listen"), std::string::npos) << err;
    EXPECT_NE(access(other.Path("scores.db").c_str(), F_OK), 0);
    EXPECT_NE(access(other.Path("scores.db.secret").c_str(), F_OK), 0);
}

TEST(ScoreServerProgram, RestartKeepsScoresAndHonoursItsTokens) {
    ScratchFolder dir;
    std::string early, used;
    {
        TScoreServerProcess server(dir.Path(""));
        ASSERT_TRUE(server.Running()) << server.Log();
        used = FreshToken(server.Port());
        early = FreshToken(server.Port());
        ASSERT_EQ(RawGet(server.Port(), Submission("Ann", 500, used)).Body, "OK");
        EXPECT_EQ(server.Stop(), 0);
        std::string log = server.Log();
        // One line per request with its kind and status, and never a token.
        EXPECT_NE(log.find(" 127.0.0.1 handshake 200\n"), std::string::npos) << log;
        EXPECT_NE(log.find(" 127.0.0.1 submission 200\n"), std::string::npos) << log;
        EXPECT_EQ(log.find(used.substr(8, 32)), std::string::npos);
        EXPECT_EQ(log.find(early.substr(8, 32)), std::string::npos);
    }
    TScoreServerProcess server(dir.Path(""));
    ASSERT_TRUE(server.Running()) << server.Log();
    EXPECT_EQ(RawGet(server.Port(), Submission("Ann", 500, used)).Body, "ERROR used token");
    EXPECT_EQ(RawGet(server.Port(), Submission("Bo", 700, early)).Body, "OK");
    EXPECT_EQ(RawGet(server.Port(), Submission("Bo", 700, early)).Status, 409);
    std::string page = RawGet(server.Port(), Page).Body;
    EXPECT_NE(page.find(">Ann<"), std::string::npos);
    EXPECT_NE(page.find(">Bo<"), std::string::npos);
    EXPECT_EQ(server.Stop(), 0);
}

TEST(ScoreServerProgram, FloodFromOneAddressIsRefusedAndStoresNothing) {
    ScratchFolder dir;
    TScoreServerProcess server(dir.Path(""));
    ASSERT_TRUE(server.Running()) << server.Log();
    std::vector<std::string> tokens;
    for (int i = 0; i < 10; ++i) {
        TRawAnswer a = RawGet(server.Port(), Hello);
        EXPECT_EQ(a.Status, 200);
        tokens.push_back(CutToken(a.Body));
    }
    EXPECT_EQ(RawGet(server.Port(), Hello).Status, 429);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(RawGet(server.Port(), Submission("P" + std::to_string(i), i, tokens[size_t(i)])).Status,
                  200);
    EXPECT_EQ(RawGet(server.Port(), Submission("Late", 1, tokens[0])).Status, 429);
    std::string json = RawGet(server.Port(), Page + "&format=json").Body;
    EXPECT_NE(json.find("\"name\":\"P9\""), std::string::npos);
    EXPECT_EQ(json.find("Late"), std::string::npos);
    EXPECT_EQ(server.Stop(), 0);
}

TEST(ScoreServerProgram, SlowClientsCannotStarveOthers) {
    ScratchFolder dir;
    TScoreServerProcess server(dir.Path(""), {"--rate", "1000"});
    ASSERT_TRUE(server.Running()) << server.Log();
    // Another address opens more connections than it may and drips a request into each.
    std::vector<int> slow;
    for (int i = 0; i < 40; ++i) {
        int fd = ConnectFrom("127.0.0.2", server.Port());
        ASSERT_GE(fd, 0);
        slow.push_back(fd);
    }
    const std::string drip = "GET /cgi/version.pl?version&prg=Vorlatch HTTP/1.1\r\nHost: x\r\n";
    for (size_t step = 0; step < 10; ++step) {
        for (int fd : slow) send(fd, drip.data() + step, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        EXPECT_EQ(RawGet(server.Port(), Hello).Status, 200) << step;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Connections beyond the per-address limit were closed without an answer.
    int closed = 0;
    for (int fd : slow) {
        char c;
        if (recv(fd, &c, 1, MSG_DONTWAIT) == 0) ++closed;
        close(fd);
    }
    EXPECT_GE(closed, 8);
    EXPECT_EQ(server.Stop(), 0);
}

TEST(ScoreServerProgram, RefusesOversizedAndStrangeRequests) {
    ScratchFolder dir;
    TScoreServerProcess server(dir.Path(""));
    ASSERT_TRUE(server.Running()) << server.Log();
    std::string token = FreshToken(server.Port());
    ASSERT_EQ(RawGet(server.Port(), Submission("Keep", 9, token)).Body, "OK");
    EXPECT_EQ(RawGet(server.Port(), Hello + "&" + std::string(5000, 'x')).Status, 414);
    // Far beyond the connection's memory: refused by the HTTP layer, or the connection dropped.
    int huge = RawGet(server.Port(), Hello + "&" + std::string(100000, 'x')).Status;
    EXPECT_TRUE(huge == 0 || huge == 414 || huge == 431) << huge;
    EXPECT_EQ(RawGet(server.Port(), Hello, "POST").Status, 404);
    EXPECT_EQ(RawGet(server.Port(), "/cgi/version.pl?hs&prg=Vorlatch&inf=" + std::string(600, 'Q')).Status,
              400);
    EXPECT_EQ(RawGet(server.Port(), Submission("Keep", 9, token, 'X')).Status, 403);
    // A NUL byte in the target would cut it short for the reader: refused whole, as a proxy would.
    std::string fresh = FreshToken(server.Port());
    EXPECT_EQ(RawGet(server.Port(), Submission("Nul", 5, fresh) + std::string("\0&prg=Other", 11)).Status,
              400);
    EXPECT_EQ(RawGet(server.Port(), Page + std::string("\0&prg=Other", 11)).Status, 400);
    // HEAD asks for headers only: it stores nothing, and the token stays good.
    EXPECT_NE(RawGet(server.Port(), Submission("Head", 6, fresh), "HEAD").Status, 200);
    EXPECT_EQ(RawGet(server.Port(), Submission("Late", 7, fresh)).Body, "OK");
    EXPECT_EQ(RawGet(server.Port(), "/cgi/version.pl?prg=Nope&show&type=0").Status, 404);
    std::string page = RawGet(server.Port(), Page).Body;
    EXPECT_NE(page.find(">Keep<"), std::string::npos);
    EXPECT_NE(page.find(">Late<"), std::string::npos);
    EXPECT_EQ(page.find(">Nul<"), std::string::npos);
    EXPECT_EQ(page.find(">Head<"), std::string::npos);
    EXPECT_EQ(server.Stop(), 0);
}

TEST(ScoreServerProgram, HideAndUnhideKeepTheRows) {
    ScratchFolder dir;
    std::string db = "sqlite:" + dir.Path("scores.db");
    {
        TScoreServerProcess server(dir.Path(""));
        ASSERT_TRUE(server.Running()) << server.Log();
        ASSERT_EQ(RawGet(server.Port(), Submission("Rude", 900, FreshToken(server.Port()))).Body, "OK");
        ASSERT_EQ(RawGet(server.Port(), Submission("rude", 800, FreshToken(server.Port()))).Body, "OK");
        ASSERT_EQ(RawGet(server.Port(), Submission("Nice", 100, FreshToken(server.Port()))).Body, "OK");
        ASSERT_EQ(RawGet(server.Port(), Submission("Fake", 999, FreshToken(server.Port()))).Body, "OK");
        EXPECT_EQ(server.Stop(), 0);
    }
    std::string err;
    // A name with spaces around it matches the trimmed stored one, whatever its case; the tool
    // says what it matched.
    ASSERT_EQ(RunScoresTool({"--db", db, "--hide", " RUDE"}, err), 0) << err;
    EXPECT_NE(err.find("matches Rude, rude"), std::string::npos) << err;
    ASSERT_EQ(RunScoresTool({"--db", db, "--hide", "Nobody"}, err), 0) << err;
    EXPECT_NE(err.find("no stored score has this name"), std::string::npos) << err;
    // Refused: an empty name, and a mistyped database path (nothing is created there).
    EXPECT_EQ(RunScoresTool({"--db", db, "--hide", ""}, err), 2);
    EXPECT_EQ(RunScoresTool({"--db", db + "x", "--hide", "Rude"}, err), 1);
    EXPECT_NE(access(dir.Path("scores.dbx").c_str(), F_OK), 0);
    EXPECT_NE(access(dir.Path("scores.dbx.secret").c_str(), F_OK), 0);
    std::string fakeId;
    {
        TScoreServerProcess server(dir.Path(""));
        std::string page = RawGet(server.Port(), Page).Body;
        EXPECT_EQ(page.find(">Rude<"), std::string::npos);
        EXPECT_EQ(page.find(">rude<"), std::string::npos);
        EXPECT_NE(page.find(">Nice<"), std::string::npos);
        std::string json = RawGet(server.Port(), Page + "&format=json").Body;
        size_t at = json.find("\"id\":", json.find("\"Fake\""));
        ASSERT_NE(at, std::string::npos) << json;
        fakeId = json.substr(at + 5, json.find(',', at) - at - 5);
    }
    // A forged score goes by its id.
    ASSERT_EQ(RunScoresTool({"--db", db, "--remove", fakeId}, err), 0) << err;
    EXPECT_EQ(RunScoresTool({"--db", db, "--remove", fakeId}, err), 1);
    ASSERT_EQ(RunScoresTool({"--db", db, "--unhide", "rude"}, err), 0) << err;
    TScoreServerProcess server(dir.Path(""));
    std::string json = RawGet(server.Port(), Page + "&format=json").Body;
    EXPECT_NE(json.find("{\"rank\":1,\"name\":\"Rude\",\"score\":900"), std::string::npos) << json;
    EXPECT_EQ(json.find("Fake"), std::string::npos) << json;
}

// Several servers on one PostgreSQL database with one secret: a token from one is good once at
// any of them; while the database is down submissions and the table get 503 and the server stays up, and the
// same submission succeeds once it is back.
TEST(ScoreServerProgram, TwoServersShareOnePostgresDatabase) {
    TPgCluster cluster;
    ASSERT_TRUE(cluster.Running()) << cluster.Problem();
    ScratchFolder a, b;
    const std::vector<std::string> shared = {"--db", cluster.Spec(), "--secret", a.Path("shared.secret")};
    TScoreServerProcess one(a.Path(""), shared);
    ASSERT_TRUE(one.Running()) << one.Log();
    TScoreServerProcess two(b.Path(""), shared);
    ASSERT_TRUE(two.Running()) << two.Log();
    std::string token = FreshToken(one.Port());
    EXPECT_EQ(RawGet(two.Port(), Submission("Ann", 321, token)).Body, "OK");
    EXPECT_EQ(RawGet(one.Port(), Submission("Ann", 321, token)).Status, 409);
    EXPECT_NE(RawGet(one.Port(), Page).Body.find(">Ann<"), std::string::npos);

    std::string later = FreshToken(two.Port());
    // The table rendered after Ann's score is good for a second; past it, the page needs the database.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_TRUE(cluster.Stop());
    EXPECT_EQ(RawGet(one.Port(), Submission("Bo", 654, later)).Status, 503);
    EXPECT_EQ(RawGet(two.Port(), Page + "&format=json").Status, 503);
    ASSERT_TRUE(cluster.Start());
    EXPECT_EQ(RawGet(one.Port(), Submission("Bo", 654, later)).Body, "OK");
    std::string json = RawGet(two.Port(), Page + "&format=json").Body;
    EXPECT_NE(json.find("{\"rank\":1,\"name\":\"Bo\",\"score\":654"), std::string::npos) << json;
    EXPECT_NE(json.find("{\"rank\":2,\"name\":\"Ann\",\"score\":321"), std::string::npos) << json;
    EXPECT_EQ(one.Stop(), 0);
    EXPECT_EQ(two.Stop(), 0);
}

// The server on each database, many players at once: every connection is kept open across its
// requests, and every submission sent together with others is answered OK after its commit and
// shows on the page; a replayed token is refused.
class ScoreServerBackends : public ::testing::TestWithParam<std::string> {};

INSTANTIATE_TEST_SUITE_P(Backends, ScoreServerBackends, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST_P(ScoreServerBackends, ConcurrentPlayersOnKeptConnectionsAreAllStored) {
    std::unique_ptr<TPgCluster> cluster;
    ScratchFolder dir;
    std::vector<std::string> extra = {"--rate", "1000"};
    if (GetParam() == "postgresql") {
        cluster = std::make_unique<TPgCluster>();
        ASSERT_TRUE(cluster->Running()) << cluster->Problem();
        extra.insert(extra.end(), {"--db", cluster->Spec(), "--secret", dir.Path("shared.secret")});
    }
    TScoreServerProcess server(dir.Path(""), extra);
    ASSERT_TRUE(server.Running()) << server.Log();
    constexpr int Players = 16, Rounds = 5;
    std::atomic<int> ok{0};
    std::string replayed;
    std::mutex replayedLock;
    std::vector<std::thread> players;
    for (int p = 0; p < Players; ++p)
        players.emplace_back([&, p] {
            TKeepAliveClient client(server.Port());
            for (int round = 0; round < Rounds; ++round) {
                std::string token = CutToken(client.Get(Hello).Body);
                TRawAnswer a = client.Get(Submission("P" + std::to_string(p) + "_" + std::to_string(round),
                                                     100 * p + round, token));
                if (a.Status == 200 && a.Body == "OK") ++ok;
                std::lock_guard<std::mutex> hold(replayedLock);
                replayed = token;
            }
        });
    for (auto& player : players) player.join();
    EXPECT_EQ(ok.load(), Players * Rounds);
    EXPECT_EQ(RawGet(server.Port(), Submission("Again", 1, replayed)).Status, 409);
    std::string json = RawGet(server.Port(), Page + "&format=json").Body;
    size_t rows = 0;
    for (size_t at = json.find("\"rank\""); at != std::string::npos; at = json.find("\"rank\"", at + 1))
        ++rows;
    EXPECT_EQ(rows, size_t(Players * Rounds));
    EXPECT_EQ(json.find("Again"), std::string::npos);
    EXPECT_EQ(server.Stop(), 0);
}
