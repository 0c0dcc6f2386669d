// Replays at the score server: uploads bound to stored submissions, verification by the game's
// --verify in limited child processes, and what the table then shows, on both databases. The
// verifier here is a stand-in script (verifier/vorlatch) that honours the game's contract and
// answers as the replay's "act" line asks; ReplayOf and VerifierDir are the two places to
// change for the real game.
#include "../unit/scratch_folder.h"
#include "backend_test.h"
#include "online_helpers.h"
#include "pg_cluster.h"

#include "persist/online_scores.h"
#include "persist/score_protocol.h"
#include "persist/text_codec.h"
#include "platform/system.h"
#include "verifier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string Hello = "/cgi/version.pl?version&prg=Vorlatch";
const std::string Json = "/cgi/version.pl?prg=Vorlatch&show&type=0&format=json";
const std::string Page = "/cgi/version.pl?prg=Vorlatch&show&type=0";

std::string VerifierDir() {
    return ONLINE_SOURCE_DIR "/verifier";
}

// A replay for the stand-in: the game's header, the score its game ends with, and what the
// stand-in should do instead ("hang", "flood", "crash", "fail REASON").
std::string ReplayOf(const std::string& name, long score, const std::string& act = "") {
    return "VORLATCH-REPLAY 1\nbuild test\nseed 1\nlevel 1\nname " + name + "\nscore " +
           std::to_string(score) + "\n" + (act.empty() ? "" : "act " + act + "\n") + "data\n" +
           std::string(300, 'x');
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class ReplayServer : public TBackendTest {
  protected:
    // Later options win: `extra` goes last.
    std::vector<std::string> Args(const std::vector<std::string>& extra = {}) {
        std::vector<std::string> all = {"--rate", "100000"};
        for (const std::string& a : DatabaseArgs()) all.push_back(a);
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, ReplayServer, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

} // namespace

// The verdicts from the verifier's answers, and the header's name as the game escapes it.
TEST(ReplayVerdicts, FollowTheVerifiersAnswer) {
    using V = TVerification;
    auto exited = [](int code, std::string out) {
        TVerifierRun run;
        run.How = TVerifierRun::Exited;
        run.Code = code;
        run.Output = std::move(out);
        return run;
    };
    const std::string replay = "VORLATCH-REPLAY 1\nname  Ann\\\\\\x7c \ndata\nname Bob\n";
    std::string name;
    ASSERT_TRUE(ReplayName(replay, name));
    EXPECT_EQ(name, " Ann\\| ");
    EXPECT_FALSE(ReplayName("VORLATCH-REPLAY 1\ndata\nname Ann\n", name));
    EXPECT_FALSE(ReplayName("name A\\q\n", name));
    TVerifierRun signalled;
    signalled.How = TVerifierRun::Signalled;
    signalled.Code = SIGSEGV;
    TVerifierRun late;
    late.How = TVerifierRun::TimedOut;
    struct Case {
        TVerifierRun Run;
        V State;
    } cases[] = {
        {exited(0, "score=1234 level=3 ticks=900\n"), V::Verified},
        {exited(0, "score=1235 level=3 ticks=900\n"), V::Refused},
        {exited(0, "score=1234 level=3 ticks=900\nscore=1234 level=3 ticks=900\n"), V::Unverified},
        {exited(0, "score=1234\n"), V::Unverified},
        {exited(1, "damaged: cut short\n"), V::Refused},
        {exited(1, "unfinished: no final score\n"), V::Refused},
        {exited(1, "other-build: recorded by 1.2\n"), V::Unverified},
        {exited(1, "whatever\n"), V::Unverified},
        {exited(2, "damaged: x\n"), V::Unverified},
        {signalled, V::Unverified},
        {late, V::Unverified},
    };
    for (const Case& c : cases)
        EXPECT_EQ(int(Judge(c.Run, replay, "Ann\\|", 1234).State), int(c.State)) << c.Run.Output;
    // The same run for another player's name is refused.
    EXPECT_EQ(int(Judge(exited(0, "score=1234 level=3 ticks=900\n"), replay, "Ann", 1234).State),
              int(V::Refused));
}

// The game's sender delivers a score and its replay, which ends verified; a score sent by
// hand stays unverified; a replay that disagrees is refused and hides nothing else of the
// name; a verifier that hangs or floods its output is ended at its limits.
TEST_P(ReplayServer, ScoresEndVerifiedRefusedOrUnverified) {
    TScoreServerProcess server(Dir.Path(""), Args({"--verifier", VerifierDir(), "--verify-seconds", "2"}));
    ASSERT_TRUE(server.Running()) << server.Log();
    const int port = server.Port();
    {
        SetHeadless(true);
        setenv("VORLATCH_SCORE_SERVER", server.Url().c_str(), 1);
        TScoreSender sender(true);
        sender.Send("Ann", 1234, "hi", ReplayOf("Ann", 1234));
        sender.Poll();
        unsetenv("VORLATCH_SCORE_SERVER");
    }
    ASSERT_FALSE(Submit(port, "Bob", 999).empty());
    // Cid's best score is refused: his earlier, lower one takes its place.
    ASSERT_FALSE(Submit(port, "Cid", 300).empty());
    std::string cid = Submit(port, "Cid", 5000);
    EXPECT_EQ(Upload(port, cid, ReplayOf("Cid", 4000)).Status, 200);
    std::string eve = Submit(port, "Eve", 800);
    EXPECT_EQ(Upload(port, eve, ReplayOf("Mallory", 800)).Status, 200);
    std::string dee = Submit(port, "Dee", 700), fay = Submit(port, "Fay", 600),
                gus = Submit(port, "Gus", 500);
    // The hanging stand-in leaves a process of its own behind: its whole group must go.
    const std::string sleeper = std::to_string(600 + getpid() % 1000);
    EXPECT_EQ(Upload(port, dee, ReplayOf("Dee", 700, "hang " + sleeper)).Status, 200);
    EXPECT_EQ(Upload(port, fay, ReplayOf("Fay", 600, "flood")).Status, 200);
    EXPECT_EQ(Upload(port, gus, ReplayOf("Gus", 500, "fail damaged")).Status, 200);

    // As root the server can give the verifier a network of its own (else it goes on without).
    const bool offline = geteuid() == 0;
    if (offline) {
        std::string hal = Submit(port, "Hal", 400);
        EXPECT_EQ(Upload(port, hal, ReplayOf("Hal", 400, "offline")).Status, 200);
    }
    ASSERT_TRUE(Within(20, [&] { return Count(server.Log(), " verify ") >= 6u + offline; })) << server.Log();
    std::string json = RawGet(port, Json).Body;
    EXPECT_NE(RowOf(json, "Ann").find("\"score\":1234,\"text\":\"hi\""), std::string::npos) << json;
    EXPECT_NE(RowOf(json, "Ann").find("\"verified\":true"), std::string::npos) << json;
    EXPECT_NE(RowOf(json, "Bob").find("\"verified\":false"), std::string::npos) << json;
    EXPECT_NE(RowOf(json, "Cid").find("\"score\":300,"), std::string::npos) << json;
    EXPECT_EQ(RowOf(json, "Eve"), "");
    EXPECT_EQ(RowOf(json, "Gus"), "");
    EXPECT_NE(RowOf(json, "Dee").find("\"verified\":false"), std::string::npos) << json;
    EXPECT_NE(RowOf(json, "Fay").find("\"verified\":false"), std::string::npos) << json;
    std::string log = server.Log();
    EXPECT_NE(log.find("ms: time limit"), std::string::npos) << log;
    EXPECT_NE(log.find("ms: output limit"), std::string::npos) << log;
    EXPECT_EQ(Count(log, " refused "), 3u) << log;
    EXPECT_EQ(Count(log, " verified "), 1u + offline) << log;
    EXPECT_NE(std::system(("pgrep -x -f 'sleep " + sleeper + "' >/dev/null").c_str()), 0);
    std::string page = RawGet(port, Page).Body;
    EXPECT_NE(page.find("<td class=\"n\">Ann</td><td class=\"r\"><span class=\"v\" title=\"verified\">"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<td class=\"n\">Bob</td><td class=\"r\">999</td>"), std::string::npos) << page;
    EXPECT_EQ(server.Stop(), 0);

    // Only what was verified, when asked.
    TScoreServerProcess strict(Dir.Path(""), Args({"--require-verified"}));
    ASSERT_TRUE(strict.Running()) << strict.Log();
    json = RawGet(strict.Port(), Json).Body;
    EXPECT_NE(RowOf(json, "Ann"), "") << json;
    EXPECT_EQ(Count(json, "\"rank\""), 1u + offline) << json;
    EXPECT_EQ(strict.Stop(), 0);
}

// Every bad upload gets the agreed code, and nothing it sent is kept.
TEST_P(ReplayServer, BadUploadsAreRefused) {
    TScoreServerProcess server(Dir.Path(""), Args());
    ASSERT_TRUE(server.Running()) << server.Log();
    const int port = server.Port();
    std::string token = Submit(port, "Ann", 100);
    std::string unused = CutToken(RawGet(port, Hello).Body);
    ASSERT_FALSE(token.empty());
    const std::string replay = ReplayOf("Ann", 100);
    std::string forged = token;
    forged[forged.size() - 1] = forged.back() == '0' ? '1' : '0';
    EXPECT_EQ(Upload(port, forged, replay).Status, 403);
    EXPECT_EQ(Upload(port, unused, replay).Status, 404);
    EXPECT_EQ(Upload(port, token, "").Status, 400);
    // Too large: by its length before a byte is read, and by what arrives when it has none.
    EXPECT_EQ(Exchange(port, PostHead(ReplayTarget(token), MaxReplayBytes + 1)).Status, 413);
    std::string chunked = "POST " + ReplayTarget(token) +
                          " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 5; ++i) chunked += "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    TRawAnswer big = Exchange(port, chunked + "0\r\n\r\n");
    EXPECT_EQ(big.Status, 413) << big.Body;
    EXPECT_EQ(
        Exchange(port, "GET " + ReplayTarget(token) + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
            .Status,
        404);
    EXPECT_EQ(Upload(port, token, replay).Status, 200);
    EXPECT_EQ(Upload(port, token, replay).Status, 409);
    EXPECT_EQ(server.Stop(), 0);

    // Uploads count against the client's rate like submissions.
    TScoreServerProcess limited(Dir.Path(""), Args({"--rate", "3"}));
    ASSERT_TRUE(limited.Running()) << limited.Log();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Upload(limited.Port(), unused, replay).Status, 404);
    EXPECT_EQ(Upload(limited.Port(), unused, replay).Status, 429);
    EXPECT_EQ(limited.Stop(), 0);
}

// More replays at once than the server holds: the rest get 503 before their bodies are read,
// handshakes and pages are answered meanwhile, and every replay answered OK is verified.
TEST_P(ReplayServer, AFloodOfReplaysLosesNothing) {
    TScoreServerProcess server(Dir.Path(""), Args({"--replay-queue", "2", "--verifier", VerifierDir()}));
    ASSERT_TRUE(server.Running()) << server.Log();
    const int port = server.Port();
    std::vector<std::string> tokens;
    for (int i = 0; i < 12; ++i) tokens.push_back(Submit(port, "P" + std::to_string(i), 100 + i));
    // Two uploads hold the places, their bodies half sent.
    std::vector<int> held;
    std::vector<std::string> rests;
    for (int i = 0; i < 2; ++i) {
        std::string replay = ReplayOf("P" + std::to_string(i), 100 + i);
        std::string request = PostHead(ReplayTarget(tokens[size_t(i)]), replay.size()) + replay;
        int fd = ConnectFrom("127.0.0.1", port);
        ASSERT_GE(fd, 0);
        ASSERT_GT(send(fd, request.data(), request.size() - 10, MSG_NOSIGNAL), 0);
        held.push_back(fd);
        rests.push_back(request.substr(request.size() - 10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Upload(port, tokens[2], ReplayOf("P2", 102)).Status, 503);
    EXPECT_EQ(RawGet(port, Hello).Status, 200);
    EXPECT_EQ(RawGet(port, Page).Status, 200);
    for (size_t i = 0; i < held.size(); ++i) {
        ASSERT_GT(send(held[i], rests[i].data(), rests[i].size(), MSG_NOSIGNAL), 0);
        char answer[256] = {};
        timeval limit{10, 0};
        setsockopt(held[i], SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        EXPECT_GT(recv(held[i], answer, sizeof answer - 1, 0), 0);
        EXPECT_EQ(std::string(answer).rfind("HTTP/1.1 200", 0), 0u) << answer;
        close(held[i]);
    }
    // The others at once from several threads: each is stored or refused, none lost.
    std::atomic<int> ok{2};
    std::vector<std::thread> threads;
    for (size_t i = 3; i < tokens.size(); ++i)
        threads.emplace_back([&, i] {
            int status = Upload(port, tokens[i], ReplayOf("P" + std::to_string(i), long(100 + i))).Status;
            EXPECT_TRUE(status == 200 || status == 503) << status;
            if (status == 200) ++ok;
        });
    for (std::thread& t : threads) t.join();
    ASSERT_TRUE(Within(20, [&] { return Count(server.Log(), " verify ") >= size_t(ok.load()); }))
        << server.Log();
    std::string json = RawGet(port, Json).Body;
    EXPECT_EQ(Count(json, "\"verified\":true"), size_t(ok.load())) << json;
    EXPECT_EQ(Count(server.Log(), " verified "), size_t(ok.load()));
    EXPECT_EQ(server.Stop(), 0);
}

// Two servers on one PostgreSQL database share a burst of replays: each verified once.
TEST(ReplayServers, TwoOnOnePostgresVerifyEachReplayOnce) {
    TPgCluster cluster;
    ASSERT_TRUE(cluster.Running()) << cluster.Problem();
    ScratchFolder dir;
    std::vector<std::string> args = {"--rate",      "100000",
                                     "--db",        cluster.Spec(),
                                     "--secret",    dir.Path("shared.secret"),
                                     "--verifier",  VerifierDir(),
                                     "--verifiers", "2"};
    ScratchFolder otherDir; // each server's log is in its folder
    TScoreServerProcess one(dir.Path(""), args), two(otherDir.Path(""), args);
    ASSERT_TRUE(one.Running() && two.Running()) << one.Log() << two.Log();
    constexpr int Burst = 24;
    for (int i = 0; i < Burst; ++i) {
        int port = i % 2 ? one.Port() : two.Port();
        std::string name = "R" + std::to_string(i);
        std::string token = Submit(port, name, 1000 + i);
        ASSERT_EQ(Upload(port, token, ReplayOf(name, 1000 + i)).Status, 200);
    }
    auto verified = [&] { return Count(one.Log(), " verified ") + Count(two.Log(), " verified "); };
    ASSERT_TRUE(Within(30, [&] { return verified() >= size_t(Burst); })) << one.Log() << two.Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::string logs = one.Log() + two.Log();
    EXPECT_EQ(verified(), size_t(Burst)) << logs;
    // Each score's id once across both logs.
    std::map<std::string, int> seen;
    for (size_t at = logs.find(" verify "); at != std::string::npos; at = logs.find(" verify ", at + 1))
        ++seen[logs.substr(at + 8, logs.find(' ', at + 8) - at - 8)];
    EXPECT_EQ(seen.size(), size_t(Burst));
    for (const auto& [id, times] : seen) EXPECT_EQ(times, 1) << id;
    // Both took part.
    EXPECT_GT(Count(one.Log(), " verified "), 0u);
    EXPECT_GT(Count(two.Log(), " verified "), 0u);
    EXPECT_NE(RowOf(RawGet(one.Port(), Json).Body, "R5").find("\"verified\":true"), std::string::npos);
    EXPECT_EQ(one.Stop(), 0);
    EXPECT_EQ(two.Stop(), 0);
}
