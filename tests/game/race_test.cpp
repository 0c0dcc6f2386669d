// The race in the real binary, headless: the countdown, the clock, pause and quitting, crashes,
// respawns and game over, running out of time, and the finish, checked through the trace (the
// "race" lines and state changes) and screenshots.
#include "harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Virtual-key codes the scripts use.
constexpr int Escape = 27, Up = 38, Right = 39, KeyP = 80;

// Builds one script line as "tick what code". For example, Line(10, "down", 38) gives "10 down
// 38\n". Each test joins several of these into one script.
std::string Line(int tick, const std::string& what, int code) {
    return std::to_string(tick) + " " + what + " " + std::to_string(code) + "\n";
}

// Builds a mouse click in the same script format. For example, ClickAt(450, 326, 359) gives "450
// click 326 359\n".
std::string ClickAt(int tick, int x, int y) {
    return std::to_string(tick) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A value of a "race" trace line ("clock" gives hundredths left).
struct TRaceLine {
    // Tick stays -1 unless a trace line parses into it, so a default TRaceLine never matches a
    // real tick in LineAt.
    int Tick = -1;
    int Level = 0, Hundredths = 0, Score = 0, Lives = 0, Health = 0, WayPoint = 0, Cars = 0;
    double Speed = 0;
};

// Keeps only trace lines where all 11 fields of the full "race" format parse; any other line is
// dropped. The kept lines stay in trace order.
std::vector<TRaceLine> RaceLines(const std::vector<std::string>& trace) {
    std::vector<TRaceLine> lines;
    for (const std::string& text : trace) {
        TRaceLine r;
        int minutes = 0, seconds = 0, hundredths = 0;
        if (std::sscanf(
                text.c_str(),
                "%d race level=%d clock=%d:%d.%d score=%d lives=%d health=%d speed=%lf waypoint=%d cars=%d",
                &r.Tick, &r.Level, &minutes, &seconds, &hundredths, &r.Score, &r.Lives, &r.Health, &r.Speed,
                &r.WayPoint, &r.Cars) == 11) {
            // Converts m:ss.hh to hundredths. For example, clock=1:20.00 gives 1*6000 + 20*100 + 0
            // = 8000, which is the level-1 start value checked below.
            r.Hundredths = minutes * 6000 + seconds * 100 + hundredths;
            lines.push_back(r);
        }
    }
    return lines;
}

// Returns the first parsed line for that tick, or null if there is none. The pointer points into
// `lines`, so it is valid only while that vector lives unchanged.
const TRaceLine* LineAt(const std::vector<TRaceLine>& lines, int tick) {
    for (const TRaceLine& r : lines)
        if (r.Tick == tick) return &r;
    return nullptr;
}

// How many pixels differ clearly between two shots inside a box.
int Changed(const TPicture& a, const TPicture& b, int left, int top, int right, int bottom) {
    int changed = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (std::abs(a.Level(x, y) - b.Level(x, y)) > 24) ++changed;
    return changed;
}

// Pixels near the level title's green (0, 160, 98) inside a box.
int GreenPixels(const TPicture& shot, int left, int top, int right, int bottom) {
    int green = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            uint32_t c = shot.At(x, y);
            // Reads the colour as 0xRRGGBB from the low 24 bits; the top byte is ignored.
            int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
            // Accepts a band around the title green rather than the exact value. For example, (0,
            // 160, 98) passes every bound.
            if (r < 40 && g > 130 && g < 190 && b > 70 && b < 130) ++green;
        }
    return green;
}

TEST(Race, CountdownShowsTitleAndWordsAndHandsOverControlAtItsEnd) {
    TGameFolder game;
    // Up is held through most of the countdown: it must not move the bike.
    TRunResult run = game.Run({"--seed", "5", "--race", "1", "--ticks", "400", "--shot", "1:t1.png", "--shot",
                               "50:t50.png", "--shot", "101:t101.png", "--shot", "150:t150.png", "--shot",
                               "250:t250.png", "--shot", "350:t350.png"},
                              Line(10, "down", Up) + Line(280, "up", Up));
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    ASSERT_GE(FindLine(run.Trace, "0 enter gsRace"), 0);
    std::vector<TRaceLine> lines = RaceLines(run.Trace);
    const TRaceLine* at270 = LineAt(lines, 270);
    ASSERT_NE(at270, nullptr);
    EXPECT_EQ(at270->Level, 1);
    EXPECT_EQ(at270->Hundredths, 8000) << "the clock stands still before the start";
    EXPECT_EQ(at270->Speed, 0.0) << "keys do nothing before the start";
    EXPECT_EQ(at270->Lives, 3);
    EXPECT_EQ(at270->Health, 100);
    const TRaceLine* at360 = LineAt(lines, 360);
    ASSERT_NE(at360, nullptr);
    // The clock runs from tick 301: 60 ticks are 66 or 67 hundredths.
    EXPECT_NEAR(at360->Hundredths, 8000 - 66, 2);

    TPicture t1 = game.Picture("t1.png"), t50 = game.Picture("t50.png"), t101 = game.Picture("t101.png");
    EXPECT_EQ(GreenPixels(t1, 300, 240, 500, 290), 0) << "no title before the first countdown tick";
    EXPECT_GT(GreenPixels(t50, 300, 240, 500, 290), 40) << "the level title";
    // All three title checks use the same 200x50 box. It is empty at tick 1, holds the title at
    // tick 50, and is empty again at tick 101.
    EXPECT_EQ(GreenPixels(t101, 300, 240, 500, 290), 0) << "the title is gone after tick 100";
    // The three words, centred at (420, 300), each different.
    TPicture t150 = game.Picture("t150.png"), t250 = game.Picture("t250.png"),
             t350 = game.Picture("t350.png");
    // Each countdown word must replace the previous frame's content in more than 500 pixels of the
    // 400x120 box around (420, 300).
    EXPECT_GT(Changed(t101, t150, 220, 240, 620, 360), 500);
    EXPECT_GT(Changed(t150, t250, 220, 240, 620, 360), 500);
    EXPECT_GT(Changed(t250, t350, 220, 240, 620, 360), 500);
}

TEST(Race, PauseStopsTheClockAndResumesWhereItStood) {
    TGameFolder game;
    // P is pressed at ticks 400 and 700, and each press takes effect one tick later. The expected
    // trace lines therefore name ticks 401 and 701.
    TRunResult run = game.Run({"--seed", "5", "--race", "1", "--ticks", "800", "--shot", "500:pause.png"},
                              Line(400, "key", KeyP) + Line(700, "key", KeyP));
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(HasInOrder(
        run.Trace, {"401 sound check2", "401 enter gsPause", "701 sound check2", "701 leave gsPause"}));
    std::vector<TRaceLine> lines = RaceLines(run.Trace);
    const TRaceLine* paused = LineAt(lines, 401);
    const TRaceLine* later = LineAt(lines, 720);
    ASSERT_NE(paused, nullptr);
    ASSERT_NE(later, nullptr);
    // Tick 450 falls inside the pause, when the race writes no trace line, so no parsed line
    // exists for it.
    EXPECT_EQ(LineAt(lines, 450), nullptr) << "no race lines while paused";
    // Only the 19 ticks after the pause count: about 21 hundredths.
    EXPECT_NEAR(paused->Hundredths - later->Hundredths, 21, 2);
}

TEST(Race, LosingTheWindowFocusPausesTheRaceUntilThePlayerResumes) {
    TGameFolder game;
    TRunResult run =
        game.Run({"--seed", "5", "--race", "1", "--ticks", "600"}, "400 focus-lost\n450 focus-gained\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    // Focus loss is expected in the trace on its own tick (400), whereas the key presses in the
    // other tests are expected a tick after the script line.
    EXPECT_TRUE(HasInOrder(run.Trace, {"400 sound check2", "400 enter gsPause"}));
    // No "leave" line appears anywhere, so the pause still stands at tick 600 even though focus
    // came back at 450.
    EXPECT_EQ(Events(run.Trace, "leave").size(), 0u) << "the race does not resume by itself";
}

TEST(Race, EscapeAndYesQuitsToTheMenuWithoutAScore) {
    TGameFolder game;
    TRunResult run = game.Run({"--seed", "5", "--race", "1", "--ticks", "520"},
                              Line(400, "key", Escape) + ClickAt(450, 252 + 74, 339 + 20));
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(
        HasInOrder(run.Trace, {"401 sound check2", "401 enter gsMenuExitGame", "450 leave gsMenuExitGame",
                               "450 leave gsRace", "450 enter gsMainMenu"}));
    EXPECT_GE(FindLine(run.Trace, "450 music start menumusic"), 0);
    EXPECT_TRUE(Events(run.Trace, "save").empty()) << "quitting a race records nothing";
}

TEST(Race, WallCrashesCostLivesAndTheLastEndsTheGame) {
    TGameFolder game;
    // Full throttle and hard right from the start: the bike meets the right-hand wall, again
    // after every respawn.
    TRunResult run = game.Run({"--seed", "5", "--race", "1", "--ticks", "2600"},
                              Line(301, "down", Up) + Line(301, "down", Right));
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    std::vector<std::string> enters = Events(run.Trace, "enter");
    int crashes = 0;
    for (const std::string& e : enters)
        if (e.find("gsCrash") != std::string::npos) ++crashes;
    EXPECT_EQ(crashes, 3);
    int deaths = 0;
    for (const std::string& e : Events(run.Trace, "sound"))
        if (e.find(" death") != std::string::npos) ++deaths;
    EXPECT_EQ(deaths, 3);
    std::vector<TRaceLine> lines = RaceLines(run.Trace);
    bool sawTwo = false, sawOne = false;
    for (const TRaceLine& r : lines) {
        sawTwo = sawTwo || r.Lives == 2;
        sawOne = sawOne || r.Lives == 1;
        // No race line ever shows 0 lives, so the third crash must lead to game over rather than
        // to another race.
        EXPECT_GE(r.Lives, 1);
    }
    EXPECT_TRUE(sawTwo && sawOne);
    std::string gameOver, yourScore;
    for (const std::string& e : enters) {
        // Keeps the last matching "enter" line of each kind; std::atoi later reads the tick number
        // at its start.
        if (e.find("gsGameOver") != std::string::npos) gameOver = e;
        if (e.find("gsYourScore") != std::string::npos) yourScore = e;
    }
    ASSERT_FALSE(gameOver.empty());
    ASSERT_FALSE(yourScore.empty());
    // Game over lasts 200 ticks, then the final score.
    EXPECT_EQ(std::atoi(yourScore.c_str()) - std::atoi(gameOver.c_str()), 200);
}

TEST(Race, TheFinishLineLeadsToRaceOverAndTheNextLevelWithLivesAndScoreCarried) {
    TGameFolder game;
    // The autopilot rides level 1 to the end and clicks "next" on the race-over screen.
    TRunResult run = game.Run({"--seed", "2", "--race", "1", "--ticks", "4700", "--autopilot"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    std::string raceOver;
    for (const std::string& e : Events(run.Trace, "enter"))
        if (e.find("gsRaceOver") != std::string::npos) raceOver = e;
    ASSERT_FALSE(raceOver.empty()) << "the finish was not reached";
    const int finished = std::atoi(raceOver.c_str());
    EXPECT_GE(FindLine(run.Trace, std::to_string(finished) + " sound finish"), 0);
    // The button shows on the race-over screen's 352nd tick; a click before it does nothing.
    std::string next;
    for (const std::string& line : run.Trace)
        if (line.find("leave gsRaceOver") != std::string::npos) next = line;
    ASSERT_FALSE(next.empty());
    const int clicked = std::atoi(next.c_str());
    // The button first shows on the race-over screen's 352nd tick, counting the finish tick as the
    // first. The click must therefore come at least 351 ticks after the finish.
    EXPECT_GE(clicked - finished, 351);
    const std::string at = std::to_string(clicked);
    EXPECT_TRUE(HasInOrder(run.Trace, {at + " sound check", at + " leave gsRaceOver", at + " leave gsRace",
                                       at + " enter gsRace"}));
    std::vector<TRaceLine> lines = RaceLines(run.Trace);
    const TRaceLine* before = nullptr;
    const TRaceLine* after = nullptr;
    for (const TRaceLine& r : lines) {
        // `before` ends up as the last race line at or before the finish, and `after` as the first
        // race line after the click.
        if (r.Tick <= finished) before = &r;
        if (r.Tick > clicked && !after) after = &r;
    }
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->Level, 1);
    EXPECT_EQ(after->Level, 2);
    EXPECT_EQ(after->Lives, before->Lives);
    EXPECT_EQ(after->Score, before->Score);
    // 9600 hundredths is 96 seconds, which is 1:36.00.
    EXPECT_EQ(after->Hundredths, 9600) << "level 2 starts with 1:36 on the clock";
}

} // namespace
