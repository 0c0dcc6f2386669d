// Recorded games: --record writes a game's replay, --verify re-runs it to the score of its trace
// (and to another with one step changed) and refuses damaged files with one line; watching one
// (--replay, or a row of the high-score table) shows the frames of the recorded run.
#include "harness.h"

#include "persist/config_file.h"
#include "persist/replay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A level-3 ride (seed 1): throttle and fire from the start, two swerves, then into the wall
// for good: three falls, and the game is over with 50 points.
const std::string Ride =
    "1 down 38\n300 down 17\n1400 down 39\n1430 up 39\n1700 down 37\n1730 up 37\n2000 down 39\n";
const std::vector<std::string> RideArgs = {"--seed", "1", "--race", "3", "--record", "game.replay"};

// "score=S level=L ticks=T" as the trace has it: the race line of the tick the game ended in.
std::string ResultInTrace(const std::vector<std::string>& trace) {
    for (size_t i = 0; i < trace.size(); ++i) {
        const std::string& line = trace[i];
        if (line.find(" enter gsGameOver") == std::string::npos &&
            line.find(" enter gsTimesUp") == std::string::npos)
            continue;
        const std::string tick = line.substr(0, line.find(' '));
        for (size_t j = i; j < trace.size(); ++j) {
            const std::string& race = trace[j];
            if (race.rfind(tick + " race ", 0) != 0) continue;
            auto field = [&](const std::string& key) {
                const size_t at = race.find(" " + key + "=") + key.size() + 2;
                return race.substr(at, race.find(' ', at) - at);
            };
            return "score=" + field("score") + " level=" + field("level") + " ticks=" + tick;
        }
    }
    return "(no end in the trace)";
}

TLoopStep Step(TLoopStep::TKind kind, TInputEvent::TKind input = TInputEvent::KeyDown, int code = 0) {
    TLoopStep step;
    step.Kind = kind;
    step.Event.Kind = input;
    step.Event.Code = code;
    return step;
}

// The replay with `change` applied to each step, `before` put first and `after` last; the
// header as it was.
template <class F>
std::string Rewritten(const std::string& bytes, F change, const std::vector<TLoopStep>& before = {},
                      const std::vector<TLoopStep>& after = {}) {
    TReplay replay;
    std::string reason;
    EXPECT_TRUE(ReadReplay(bytes, replay, reason)) << reason;
    TReplayWriter writer;
    for (const TLoopStep& s : before) writer.Add(s);
    TReplaySteps steps(replay.Steps);
    for (TLoopStep step; steps.Next(step);) writer.Add(change(step));
    for (const TLoopStep& s : after) writer.Add(s);
    return writer.Finish(replay.Header);
}

TLoopStep Same(const TLoopStep& step) {
    return step;
}

class RecordedGames : public ::testing::Test {
  protected:
    // One recorded ride for the suite.
    static void SetUpTestSuite() {
        Game = new TGameFolder();
        std::vector<std::string> args = RideArgs;
        args.insert(args.end(), {"--ticks", "2330"});
        Run = new TRunResult(Game->Run(args, Ride));
        Bytes = Game->Read("game.replay");
    }
    static void TearDownTestSuite() {
        delete Run;
        delete Game;
    }
    static TGameFolder* Game;
    static TRunResult* Run;
    static std::string Bytes;

    TRunResult Verify(const std::string& bytes) const {
        Game->Write("check.replay", bytes);
        return Game->Run({"--verify", "check.replay"});
    }
};
TGameFolder* RecordedGames::Game = nullptr;
TRunResult* RecordedGames::Run = nullptr;
std::string RecordedGames::Bytes;

TEST_F(RecordedGames, VerifyToTheScoreOfTheirTraceAndNotWithOneStepChanged) {
    ASSERT_EQ(Run->ExitCode, 0) << Run->Stderr;
    const std::string result = ResultInTrace(Run->Trace);
    ASSERT_NE(result.find("score=50 level=3"), std::string::npos) << result;

    TRunResult verified = Verify(Bytes);
    EXPECT_EQ(verified.ExitCode, 0);
    EXPECT_EQ(verified.Stdout, result + "\n");
    // From standard input, as the score server pipes it.
    const std::string command =
        "cd '" + Game->Path() + "' && '" + GAME_DIR + "/vorlatch' --verify - < game.replay > piped.txt";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(Game->Read("piped.txt"), result + "\n");

    // The fire key pressed as another key: no shot, another game.
    bool changed = false;
    const std::string other = Rewritten(Bytes, [&](TLoopStep s) {
        if (!changed && s.Kind == TLoopStep::Input && s.Event.Kind == TInputEvent::KeyDown &&
            s.Event.Code == 17) {
            s.Event.Code = 16;
            changed = true;
        }
        return s;
    });
    ASSERT_TRUE(changed);
    TRunResult otherRun = Verify(other);
    EXPECT_NE(otherRun.Stdout, result + "\n");
    EXPECT_EQ(std::count(otherRun.Stdout.begin(), otherRun.Stdout.end(), '\n'), 1) << otherRun.Stdout;
}

TEST_F(RecordedGames, DamagedOtherBuildAndUnfinishedOnesAreRefusedWithOneLine) {
    ASSERT_FALSE(Bytes.empty());
    const size_t body = Bytes.find("\ndata\n") + 6;
    const std::string header = Bytes.substr(0, body);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string copy = Bytes;
        const size_t at = copy.find(from);
        return at == std::string::npos ? std::string("(missing)") : copy.replace(at, from.size(), to);
    };
    const std::string sizeLine = header.substr(header.find("\nsize ") + 1);
    // A body that inflates to more than its size line says: a million tick bytes.
    TReplayWriter big;
    for (int i = 0; i < 1000000; ++i) big.Add(TLoopStep());
    std::string bomb = big.Finish(TReplayHeader());
    bomb.replace(bomb.find("\nsize ") + 1, bomb.find("\ndata\n") - bomb.find("\nsize "), "size 1000");
    // Unfinished: the same ride cut off by the end of the run.
    TGameFolder cut;
    std::vector<std::string> cutArgs = RideArgs;
    cutArgs.insert(cutArgs.end(), {"--ticks", "1000"});
    ASSERT_EQ(cut.Run(cutArgs, Ride).ExitCode, 0);

    const struct {
        const char* What;
        std::string Bytes;
        const char* Reason;
    } cases[] = {
        {"empty", "", "damaged"},
        {"cut in the header", Bytes.substr(0, 40), "damaged"},
        {"cut in the body", Bytes.substr(0, Bytes.size() - 8), "damaged"},
        {"wrong magic", replaced("VORLATCH-REPLAY 1", "VORLATCH-REPLAY 9"), "damaged"},
        {"garbage body", header + std::string(300, 'x'), "damaged"},
        {"huge size", replaced(sizeLine.substr(0, sizeLine.find('\n')), "size 99999999999"), "damaged"},
        {"inflating beyond its size", bomb, "damaged"},
        {"a bad name escape", replaced("\nname ", "\nname \\x"), "damaged"},
        {"input after the final score",
         Rewritten(Bytes, Same, {}, {Step(TLoopStep::Input, TInputEvent::KeyDown, 38)}), "damaged"},
        {"the race clock firing in the countdown", Rewritten(Bytes, Same, {Step(TLoopStep::Fire)}),
         "damaged"},
        {"another build", replaced("\nbuild ", "\nbuild 0.0.1+feedfacecafe "), "other-build"},
        {"unfinished", cut.Read("game.replay"), "unfinished"},
    };
    for (const auto& c : cases) {
        TRunResult run = Verify(c.Bytes);
        EXPECT_EQ(run.ExitCode, 1) << c.What;
        EXPECT_EQ(run.Stdout.rfind(std::string(c.Reason) + ": ", 0), 0u) << c.What << ": " << run.Stdout;
        EXPECT_EQ(std::count(run.Stdout.begin(), run.Stdout.end(), '\n'), 1) << c.What << ": " << run.Stdout;
    }
}

TEST_F(RecordedGames, WatchingShowsTheFramesOfTheRecordedRun) {
    TGameFolder game;
    const std::vector<std::string> shots = {"--shot",     "250:a.png", "--shot",
                                            "1100:b.png", "--shot",    "2200:c.png"};
    std::vector<std::string> args = RideArgs;
    args.insert(args.end(), {"--ticks", "2330"});
    args.insert(args.end(), shots.begin(), shots.end());
    ASSERT_EQ(game.Run(args, Ride).ExitCode, 0);
    fs::rename(game.Path("a.png"), game.Path("rec-a.png"));
    fs::rename(game.Path("b.png"), game.Path("rec-b.png"));
    fs::rename(game.Path("c.png"), game.Path("rec-c.png"));
    std::vector<std::string> watch = {"--replay", "game.replay"};
    watch.insert(watch.end(), shots.begin(), shots.end());
    TRunResult run = game.Run(watch);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    ASSERT_FALSE(run.Trace.empty());
    EXPECT_NE(run.Trace.back().find(" quit"), std::string::npos) << run.Trace.back();
    for (const char* shot : {"a.png", "b.png", "c.png"}) {
        TPicture recorded = game.Picture(std::string("rec-") + shot), watched = game.Picture(shot);
        ASSERT_EQ(recorded.Width, 800) << shot;
        EXPECT_TRUE(recorded.Pixels == watched.Pixels) << shot;
    }
}

// In a window the race clock's timer fires on real time, between ticks as it happens: the replay
// keeps where. Up held throughout, fire for seconds, a pause of a second, then into the wall
// until the game is over (about 16 seconds of real time). It verifies to the score of the run's
// trace, and watched headless it repeats the run's race lines, clock included.
TEST(RecordedGamesInAWindow, VerifyToTheScoreOfTheirTraceAndRepeatItsClock) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    TGameFolder game;
    game.Write("window.txt", "1 down 38\n320 down 17\n400 key 80\n490 key 80\n560 down 39\n");
    const std::string command =
        "cd '" + game.Path() +
        "' && SDL_AUDIODRIVER=dummy LSAN_OPTIONS='suppressions=" SOURCE_DIR
        "/tests/game/window-leaks.supp' xvfb-run -a -s '-screen 0 1024x768x24 -nolisten tcp' '" +
        GAME_DIR +
        "/vorlatch' --windowed --seed 2 --race 1 --script window.txt --record w.replay "
        "--trace window-trace.txt --ticks 1500 > out.txt 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << game.Read("out.txt");
    std::vector<std::string> trace;
    std::istringstream lines(game.Read("window-trace.txt"));
    for (std::string line; std::getline(lines, line);) trace.push_back(line);
    const std::string result = ResultInTrace(trace);
    ASSERT_NE(result.find("score="), std::string::npos) << result;
    const long end = std::stol(result.substr(result.find("ticks=") + 6));
    EXPECT_NE(std::find(trace.begin(), trace.end(), "401 enter gsPause"), trace.end());

    TRunResult verified = game.Run({"--verify", "w.replay"});
    EXPECT_EQ(verified.Stdout, result + "\n");
    auto raceLines = [end](const std::vector<std::string>& from) {
        std::vector<std::string> kept;
        for (const std::string& line : from)
            if (line.find(" race level=") != std::string::npos && std::stol(line) <= end)
                kept.push_back(line);
        return kept;
    };
    TRunResult watched = game.Run({"--replay", "w.replay"});
    EXPECT_EQ(raceLines(watched.Trace), raceLines(trace));
    EXPECT_GT(raceLines(trace).size(), 10u);
}

// The high-score table keeps each row's replay beside Config.cfg, and a click on the row plays
// it: a game from the main menu (Up held when it starts), into the wall until it is over, its
// score (0, in a table of zeros) entered without sending; the row watched for a while, Escape
// back to the table; the table cleared, which lets the replay go.
TEST(HighScoreReplays, TheTableKeepsARowsReplayAndPlaysItWhenClicked) {
    TGameFolder game;
    TGameSettings settings;
    TPlayerData players;
    players.Players[0].PlayerName = players.CurrentPlayerName = "Ann";
    players.PlayerCount = 1;
    for (THiScoreRow& row : players.HiScores) row.ScoreText = "0";
    game.Write("Config.cfg", FormatConfig(settings, players));
    const std::string script = "455 down 38\n460 click 190 165\n900 down 39\n"
                               "2400 click 370 360\n2430 click 440 360\n2460 click 400 246\n3300 key 27\n";
    TRunResult run = game.Run({"--seed", "4", "--ticks", "3320", "--shot", "661:rec1.png", "--shot",
                               "1161:rec2.png", "--shot", "2661:play1.png", "--shot", "3161:play2.png"},
                              script);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    std::string trace;
    for (const std::string& line : run.Trace) trace += line + "\n";
    const size_t watched = trace.find("2460 leave gsHiScores");
    ASSERT_NE(watched, std::string::npos) << trace;
    EXPECT_NE(trace.find("3300 enter gsHiScores", watched), std::string::npos) << trace;
    EXPECT_EQ(trace.find(" save ", watched), std::string::npos) << "a playback saves nothing";
    for (auto [recorded, played] : {std::pair{"rec1.png", "play1.png"}, {"rec2.png", "play2.png"}})
        EXPECT_TRUE(game.Picture(recorded).Pixels == game.Picture(played).Pixels) << played;
    const std::string kept = "replays/00000001.replay";
    ASSERT_TRUE(game.Exists(kept));
    TRunResult verified = game.Run({"--verify", kept});
    EXPECT_EQ(verified.Stdout.rfind("score=0 level=1 ", 0), 0u) << verified.Stdout;

    // The table marks the row; clearing the table lets its replay go.
    TRunResult cleared = game.Run({"--ticks", "520", "--shot", "470:table.png"},
                                  "460 click 40 320\n480 click 390 385\n500 click 270 350\n");
    ASSERT_EQ(cleared.ExitCode, 0);
    TPicture table = game.Picture("table.png");
    int gold = 0;
    for (int y = 240; y < 254; ++y)
        for (int x = 592; x < 610; ++x)
            gold += (table.At(x, y) >> 16) > 150 && ((table.At(x, y) >> 8) & 0xff) > 120 &&
                    (table.At(x, y) & 0xff) < 120;
    EXPECT_GT(gold, 3) << "row 1's mark";
    EXPECT_FALSE(game.Exists(kept));
}

} // namespace
