// The desktop's keys and window events in the real binary: Alt+Enter with the options screen
// following it, F12 screenshots, the focus leaving the window, and the command line.
#include "harness.h"

#include "persist/config_file.h"
#include "platform/app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <set>

namespace {

std::string ConfigWithAnn() {
    TGameSettings settings;
    TPlayerData players;
    players.Players[0].PlayerName = players.CurrentPlayerName = "Ann";
    players.PlayerCount = 1;
    return FormatConfig(settings, players);
}

std::string Line(int tick, const std::string& event) {
    return std::to_string(tick) + " " + event + "\n";
}

// Alt held from `tick`, Enter pressed and released, Alt let go two ticks later.
std::string AltEnter(int tick) {
    return Line(tick, "down 18") + Line(tick, "key 13") + Line(tick + 2, "up 18");
}

// The trace lines of the ticks from..to.
std::vector<std::string> Between(const std::vector<std::string>& trace, int from, int to) {
    std::vector<std::string> lines;
    for (const auto& line : trace) {
        int tick = std::stoi(line);
        if (tick >= from && tick <= to) lines.push_back(line);
    }
    return lines;
}

const std::string OptionsButton = "460 click 169 217\n";

TEST(Desktop, AltEnterSwitchesTheScreenAndTheOptionsFollowIt) {
    TGameFolder game;
    game.Write("Config.cfg", ConfigWithAnn());
    // Full screen from the main menu; in the options screen back to the window and full again;
    // Escape leaves the options, which saves them.
    std::string script = AltEnter(455) + OptionsButton + AltEnter(475) + AltEnter(485) + Line(495, "key 27");
    TRunResult run = game.Run(
        {"--ticks", "500", "--shot", "470:full.png", "--shot", "480:window.png", "--shot", "490:again.png"},
        script);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(HasInOrder(run.Trace, {"460 enter gsOptions", "496 leave gsOptions", "496 save Config.cfg"}));
    // Alt+Enter makes no sound and its Enter acts on no screen.
    EXPECT_EQ(Between(run.Trace, 461, 495), std::vector<std::string>{});
    TGameSettings saved;
    TPlayerData players;
    std::vector<std::string> problems;
    ParseConfig(game.Read("Config.cfg"), saved, players, problems);
    EXPECT_TRUE(saved.FullScreenOption);

    // The options screen's toggle shows the screen mode of the moment, and the full-screen
    // picture is the whole 800 x 600 screen.
    TPicture on = ArchiveFrame("data1.oil", "b_on", 1), off = ArchiveFrame("data1.oil", "b_off", 1);
    TPicture full = game.Picture("full.png"), window = game.Picture("window.png"),
             again = game.Picture("again.png");
    EXPECT_EQ(full.Width, 800);
    EXPECT_EQ(full.Height, 600);
    EXPECT_GT(FrameMatch(full, on, 552, 200), 0.9);
    EXPECT_GT(FrameMatch(window, off, 552, 200), 0.9);
    EXPECT_GT(FrameMatch(again, on, 552, 200), 0.9);
    EXPECT_GT(FrameMatch(full, ArchiveFrame("data1.oil", "scr_opt", 0), 166, 164), 0.8);
}

TEST(Desktop, TheEnterOfAltEnterDoesNotConfirmTheQuitDialog) {
    TGameFolder game;
    game.Write("Config.cfg", ConfigWithAnn());
    // Escape opens the quit dialog; Alt+Enter with Enter repeating and let go after Alt; then a
    // plain Enter quits.
    std::string script = Line(455, "key 27") + Line(469, "down 18") + Line(470, "down 13") +
                         Line(471, "down 13") + Line(472, "up 18") + Line(473, "up 13") + Line(480, "key 13");
    TRunResult run = game.Run({"--ticks", "600"}, script);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(
        HasInOrder(run.Trace, {"456 enter gsExitTheGame", "481 save Config.cfg", "481 leave gsExitTheGame"}));
    EXPECT_EQ(Between(run.Trace, 457, 480), std::vector<std::string>{});
}

TEST(Desktop, F12SavesTheFrameWithoutTouchingTheGameAndNeverOverwrites) {
    TGameFolder game;
    game.Write("Config.cfg", ConfigWithAnn());
    // Pictures already taken in every second the run may fall in: none may be replaced.
    int64_t now = int64_t(std::time(nullptr));
    for (int64_t t = now; t < now + 120; ++t) game.Write(ScreenshotName(t, 1), "taken before");
    // Two presses within one tick (so most likely within one second), then a third.
    TRunResult run = game.Run({"--ticks", "480"}, Line(470, "key 123") + Line(470, "up 123") +
                                                      Line(470, "down 123") + Line(475, "key 123"));
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    std::vector<std::string> around = Between(run.Trace, 465, 480);
    ASSERT_EQ(around.size(), 3u) << ::testing::PrintToString(around); // the saves alone: no cue, no state
    std::set<std::string> names;
    for (const auto& line : around) {
        ASSERT_EQ(line.find(" save screenshot-"), line.find(' ')) << line;
        std::string name = line.substr(line.find("screenshot-"));
        names.insert(name);
        // screenshot-YYYYMMDD-HHMMSS-N.png: the plain name was taken.
        EXPECT_EQ(name.size(), 32u) << name;
        TPicture shot = game.Picture(name);
        ASSERT_EQ(shot.Width, 800) << name;
        EXPECT_GT(FrameMatch(shot, ArchiveFrame("data1.oil", "b_stgame", 0), 163, 152), 0.9) << name;
    }
    EXPECT_EQ(names.size(), 3u);
    for (int64_t t = now; t < now + 120; ++t) EXPECT_EQ(game.Read(ScreenshotName(t, 1)), "taken before");
}

TEST(Desktop, LosingTheFocusDropsTheReleaseOfAKeyHeldMeanwhile) {
    TGameFolder game;
    game.Write("Config.cfg", ConfigWithAnn());
    // Enter held in the quit dialog when the window loses the focus: the system lets it go,
    // and that release must not quit. Focus back, Escape still works.
    std::string script = Line(455, "key 27") + Line(470, "down 13") + Line(475, "up 13") +
                         Line(475, "focus-lost") + Line(480, "focus-gained") + Line(490, "key 27");
    TRunResult run = game.Run({"--ticks", "500"}, script);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(Between(run.Trace, 457, 490), std::vector<std::string>{});
    EXPECT_TRUE(HasInOrder(run.Trace,
                           {"456 enter gsExitTheGame", "491 leave gsExitTheGame", "491 enter gsMainMenu"}));
    EXPECT_FALSE(game.Exists("Config.cfg.tmp"));
}

TEST(Desktop, CommandLineHelpVersionAndUnknownOptions) {
    TGameFolder game;
    const std::string program = std::string(GAME_DIR) + "/vorlatch";
    TRunResult help = game.RunTool(program, {"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    for (const char* option : {"--help", "--version", "--windowed", "--headless", "--seed N", "--ticks N",
                               "--script FILE", "--shot TICK:FILE.png", "--trace FILE|-", "--race LEVEL"})
        EXPECT_NE(help.Stdout.find("\n  " + std::string(option) + " "), std::string::npos) << option;

    TRunResult version = game.RunTool(program, {"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Stdout.rfind("vorlatch ", 0), 0u) << version.Stdout;
    EXPECT_EQ(std::count(version.Stdout.begin(), version.Stdout.end(), '\n'), 1);

    TRunResult bad = game.RunTool(program, {"--windowed", "--fullscreen"});
    EXPECT_EQ(bad.ExitCode, 2);
    EXPECT_EQ(bad.Stderr.substr(0, bad.Stderr.find('\n')), "vorlatch: unknown option --fullscreen");
    EXPECT_NE(bad.Stderr.find(help.Stdout), std::string::npos); // followed by the help
    EXPECT_TRUE(bad.Stdout.empty());
    EXPECT_FALSE(game.Exists("Config.cfg"));
}

} // namespace
