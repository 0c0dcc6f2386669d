// Sending a score from the game's side over real HTTP: against the real score server on a
// free loopback port, against a stopped one, and against fake servers with every fault a
// network can show. The sender must end every case, give the message exactly when the
// handshake fails, and never hold the ticks up outside headless runs.
#include "../unit/scratch_folder.h"
#include "online_helpers.h"

#include "persist/online_scores.h"
#include "persist/score_protocol.h"
#include "persist/text_codec.h"
#include "platform/system.h"
#include "platform/trace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace {

const std::string CantConnect = "message Can't connect to server!";

// Traces into a scratch file with the server's address set, as a headless game would.
class ScoreSenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetHeadless(true);
        TraceOpen(Dir.Path("trace.txt"));
    }
    void TearDown() override {
        TraceClose();
        unsetenv("VORLATCH_SCORE_SERVER");
    }
    void UseServer(const std::string& url) { setenv("VORLATCH_SCORE_SERVER", url.c_str(), 1); }
    std::vector<std::string> Trace() {
        std::vector<std::string> lines;
        std::istringstream in(ScratchFolder::Read(Dir.Path("trace.txt")));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Ticks the way the form does, without waiting, until the sender is idle; the number of ticks.
    long TickUntilIdle(TScoreSender& sender) {
        long tick = 0;
        while (sender.Busy() && tick < 100000) {
            TraceSetTick(++tick);
            sender.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return tick;
    }
    ScratchFolder Dir;
};

std::string Fields(const std::vector<std::string>& trace, const std::string& event) {
    std::string out;
    for (const std::string& line : trace) {
        std::istringstream in(line);
        std::string tick, name;
        in >> tick >> name;
        if (name == event) out += (out.empty() ? "" : ";") + line.substr(tick.size() + 1 + name.size() + 1);
    }
    return out;
}

} // namespace

TEST_F(ScoreSenderTest, ScoreReachesTheRealServerAndItsTable) {
    ScratchFolder serverDir;
    TScoreServerProcess server(serverDir.Path(""));
    ASSERT_TRUE(server.Running()) << server.Log();
    UseServer(server.Url());
    {
        // Headless: each answer is taken at the next tick boundary, so the trace repeats.
        TScoreSender sender(true);
        TraceSetTick(7);
        sender.Send("Ann|=", 1234, "hello <b>");
        EXPECT_TRUE(sender.Busy());
        TraceSetTick(8);
        sender.Poll();
        EXPECT_FALSE(sender.Busy());
    }
    std::vector<std::string> trace = Trace();
    ASSERT_EQ(trace.size(), 2u) << Fields(trace, "message");
    EXPECT_EQ(trace[0], "7 http " + server.Url() + "/cgi/version.pl?version&prg=Vorlatch");
    const std::string prefix = "8 http " + server.Url() + "/cgi/version.pl?hs&prg=Vorlatch&inf=";
    ASSERT_EQ(trace[1].rfind(prefix, 0), 0u) << trace[1];
    std::string payload = DecodeText(trace[1].substr(prefix.size()));
    EXPECT_EQ(payload.rfind("type=0|name=Ann|=|score=1234|key=V|p=", 0), 0u) << payload;

    TRawAnswer page = RawGet(server.Port(), "/cgi/version.pl?prg=Vorlatch&show&type=0");
    EXPECT_EQ(page.Status, 200);
    EXPECT_NE(page.Body.find("<td class=\"n\">Ann|=</td><td class=\"r\">1234</td><td>hello &lt;b&gt;</td>"),
              std::string::npos)
        << page.Body;
    TRawAnswer json = RawGet(server.Port(), "/cgi/version.pl?prg=Vorlatch&show&type=0&format=json");
    EXPECT_NE(
        json.Body.find("{\"rank\":1,\"name\":\"Ann|=\",\"score\":1234,\"text\":\"hello \\u003cb\\u003e\""),
        std::string::npos)
        << json.Body;
    EXPECT_EQ(server.Stop(), 0);
}

TEST_F(ScoreSenderTest, StoppedServerGivesTheMessage) {
    ScratchFolder serverDir;
    std::string url;
    {
        TScoreServerProcess server(serverDir.Path(""));
        ASSERT_TRUE(server.Running()) << server.Log();
        url = server.Url();
        EXPECT_EQ(server.Stop(), 0);
    }
    UseServer(url);
    TScoreSender sender(true);
    TraceSetTick(3);
    sender.Send("Ann", 1234, "");
    TraceSetTick(4);
    sender.Poll();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"3 http " + url + "/cgi/version.pl?version&prg=Vorlatch",
                                                 "4 " + CantConnect}));
}

// Every way a handshake can fail: the message, no submission, and the ticks go on meanwhile.
TEST_F(ScoreSenderTest, EveryFailedHandshakeGivesTheMessageWhileTheGameTicks) {
    struct Case {
        const char* What;
        std::string Answer;
    } cases[] = {
        {"no OK", HttpResponse(200, "<html>Welcome|a|b|c|d|</html>")},
        {"error status", HttpResponse(500, "OK|a|b|c|tok|")},
        {"not found", HttpResponse(404, "OK|a|b|c|tok|")},
        {"1 MB", HttpResponse(200, "OK|a|b|c|tok|" + std::string(1 << 20, 'x'))},
        {"not HTTP", "garbage\r\n\r\n"},
        {"never answers", ""},
    };
    for (const Case& c : cases) {
        TFakeServer fake({c.Answer});
        UseServer(fake.Url());
        TraceOpen(Dir.Path("trace.txt"));
        TScoreSender sender(false);
        TraceSetTick(0);
        sender.Send("Ann", 1, "");
        long ticks = TickUntilIdle(sender);
        std::vector<std::string> trace = Trace();
        EXPECT_EQ(Fields(trace, "message"), "Can't connect to server!") << c.What;
        EXPECT_EQ(Fields(trace, "http"), fake.Url() + "/cgi/version.pl?version&prg=Vorlatch") << c.What;
        EXPECT_EQ(fake.Targets().size(), 1u) << c.What;
        // A server that never answers costs the request's time-out, during which the game ticks.
        if (c.Answer.empty()) {
            EXPECT_GT(ticks, 100) << c.What;
        }
    }
}

TEST_F(ScoreSenderTest, FailedSubmissionIsSilent) {
    TFakeServer fake({HttpResponse(200, "OK|x|y|z|tok3n|"), HttpResponse(500, "ERROR broken")});
    UseServer(fake.Url());
    TScoreSender sender(false);
    sender.Send("", 77, "");
    TickUntilIdle(sender);
    std::vector<std::string> targets = fake.Targets();
    ASSERT_EQ(targets.size(), 2u);
    std::string inf = targets[1].substr(targets[1].find("inf=") + 4);
    EXPECT_EQ(DecodeText(inf), "type=0|name=|score=77|key=V|p=tok3n|add=|z=00");
    EXPECT_EQ(Fields(Trace(), "message"), "");
}

TEST_F(ScoreSenderTest, AnswerOkAloneSendsAnEmptyToken) {
    TFakeServer fake({HttpResponse(200, "OK"), HttpResponse(200, "OK")});
    UseServer(fake.Url());
    TScoreSender sender(true);
    sender.Send("Ann", 1234, "");
    sender.Poll();
    std::vector<std::string> targets = fake.Targets();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(DecodeText(targets[1].substr(targets[1].find("inf=") + 4)),
              "type=0|name=Ann|score=1234|key=V|p=|add=|z=00");
}

// Quitting during a sending waits for it, bounded by the time-outs, without a message box;
// sendings not yet started are dropped.
TEST_F(ScoreSenderTest, QuittingWaitsAtMostTheTimeOuts) {
    TFakeServer fake({HttpResponse(200, "OK|a|b|c|t|"), ""});
    UseServer(fake.Url());
    auto start = std::chrono::steady_clock::now();
    {
        TScoreSender sender(false);
        sender.Send("Ann", 1, "");
        sender.Send("Bo", 2, "");
        sender.Finish();
        EXPECT_FALSE(sender.Busy());
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2 * 10 + 5);
    EXPECT_EQ(fake.Targets().size(), 2u);
    EXPECT_EQ(Fields(Trace(), "message"), "");
}

// After a submission answered exactly "OK" the game's replay follows, bound to it by the
// handshake's token; with no replay, or any other answer to the submission, nothing follows.
TEST_F(ScoreSenderTest, TheReplayFollowsOnlyAStoredSubmission) {
    struct Case {
        const char* What;
        std::string SubmissionAnswer;
        std::string Replay;
        bool Uploaded;
    } cases[] = {
        {"stored", HttpResponse(200, "OK"), "VORLATCH-REPLAY 1\ndata\n", true},
        {"no replay", HttpResponse(200, "OK"), "", false},
        {"refused", HttpResponse(409, "ERROR used token"), "VORLATCH-REPLAY 1\ndata\n", false},
        {"OK and more", HttpResponse(200, "OK then"), "VORLATCH-REPLAY 1\ndata\n", false},
    };
    for (const Case& c : cases) {
        TFakeServer fake({HttpResponse(200, "OK|a|b|c|t0k3n|"), c.SubmissionAnswer, HttpResponse(200, "OK")});
        UseServer(fake.Url());
        {
            TScoreSender sender(true);
            TraceSetTick(5);
            sender.Send("Ann", 1234, "", c.Replay);
            TraceSetTick(6);
            sender.Poll();
            EXPECT_FALSE(sender.Busy()) << c.What;
        }
        std::vector<std::string> targets = fake.Targets();
        ASSERT_EQ(targets.size(), c.Uploaded ? 3u : 2u) << c.What;
        if (c.Uploaded) {
            EXPECT_EQ(targets[2], "/cgi/version.pl?replay&prg=Vorlatch&p=t0k3n");
            std::vector<std::string> trace = Trace();
            ASSERT_FALSE(trace.empty());
            EXPECT_EQ(trace.back(), "6 http " + fake.Url() + "/cgi/version.pl?replay&prg=Vorlatch&p=t0k3n");
        }
    }
}
