// The race keeps its footing, in the real binary headless: the bike's way points keep up with it
// wherever it rides, the wrong-way recovery never lands in road already freed, a fall during a
// respawn's blinking is shown whole, nothing riding on a car stays behind when the world jumps,
// and a pause on the crash's last tick respawns on resume without the countdown.
#include "harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Pixels in a box whose colour passes `test(r, g, b)`.
template <class F> int Count(const TPicture& shot, int left, int top, int right, int bottom, F test) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t c = shot.At(x, y);
            if (test(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF))) ++n;
        }
    return n;
}

bool Black(int r, int g, int b) {
    return r < 8 && g < 8 && b < 8;
}
// The bike's cyan paint.
bool BikePaint(int r, int g, int b) {
    return r < 90 && g > 120 && b > 120;
}
// The blue police light's glow (the bike's cyan has far more green).
bool BlueGlow(int r, int g, int b) {
    return b > 150 && b > r + 80 && b > g + 50;
}
// The countdown words' gold.
bool Gold(int r, int g, int b) {
    return r > 200 && g > 110 && g < 225 && b < 100;
}

struct TRacePoint {
    int Tick = 0, WayPoint = 0;
    double Speed = 0;
};
std::vector<TRacePoint> RacePoints(const std::vector<std::string>& trace) {
    std::vector<TRacePoint> points;
    for (const std::string& line : trace) {
        TRacePoint p;
        if (std::sscanf(
                line.c_str(),
                "%d race level=%*d clock=%*d:%*d.%*d score=%*d lives=%*d health=%*d speed=%lf waypoint=%d",
                &p.Tick, &p.Speed, &p.WayPoint) == 3)
            points.push_back(p);
    }
    return points;
}

TEST(Footing, ARiderOffTheRoadKeepsHisWayPointsAndTheWrongWayRecoveryStaysOnDrawnRoad) {
    TGameFolder game;
    // Full throttle from the start: two falls, and the second respawn leaves the bike in the
    // outer lane of a divided road that narrows, so it rides on through the grass beside the
    // road. From 3000 it reverses until the recovery puts it back one way point.
    TRunResult run = game.Run({"--seed", "3", "--race", "1", "--ticks", "3800", "--shot", "3800:back.png"},
                              "1 down 38\n3000 up 38\n3000 down 40\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    ASSERT_GE(FindLine(run.Trace, "1658 leave gsCrash"), 0) << "the ride changed: pick another";
    int at1890 = 0, at2970 = 0;
    for (const TRacePoint& p : RacePoints(run.Trace)) {
        if (p.Tick == 1890) at1890 = p.WayPoint;
        if (p.Tick == 2970) at2970 = p.WayPoint;
    }
    // Some 2500 pixels up the grass: the way points it passed count.
    EXPECT_GE(at2970 - at1890, 6) << "way point " << at1890 << " at tick 1890, " << at2970 << " at 2970";
    const TPicture back = game.Picture("back.png");
    EXPECT_LT(Count(back, 0, 0, 800, 470, Black), 800 * 470 / 20) << "the recovery landed off the laid road";
}

TEST(Footing, TheAutopilotsWayPointsKeepAdvancingThroughALevelOneRace) {
    TGameFolder game;
    // On this road the autopilot rides an outer lane of a divided road for long stretches.
    TRunResult run = game.Run({"--seed", "9", "--race", "1", "--ticks", "2500", "--autopilot"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const std::vector<TRacePoint> points = RacePoints(run.Trace);
    ASSERT_GT(points.size(), 20u);
    // At more than 2 pixels a tick, 540 ticks cover over 1000 pixels: several way points.
    int since = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const bool standing = points[i].WayPoint == points[i - 1].WayPoint && points[i].Speed > 2 &&
                              points[i - 1].Speed > 2 && points[i].Tick > 700; // past the start straight
        since = standing ? since + 1 : 0;
        EXPECT_LT(since, 6) << "way point " << points[i].WayPoint << " still the next at tick "
                            << points[i].Tick;
    }
}

TEST(Footing, AFallWhileBlinkingIsShownWholeAndNoLightStaysBehindAfterTheRespawn) {
    TGameFolder game;
    // The autopilot at level 10: a fall wears out its health (2421), the respawn (2621) starts
    // the blinking, and a wall throws the rider off again while it still blinks (2725).
    TRunResult run =
        game.Run({"--seed", "3", "--race", "10", "--ticks", "2815", "--autopilot", "--shot", "2622:after.png",
                  "--shot", "2623:next.png", "--shot", "2785:fall1.png", "--shot", "2795:fall2.png", "--shot",
                  "2805:fall3.png", "--shot", "2815:fall4.png"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    ASSERT_TRUE(HasInOrder(run.Trace, {"2621 leave gsCrash", "2725 enter gsCrash"}))
        << "the ride changed: pick another";
    // Frames 10 ticks apart: a blinking rider would be missing from every other one.
    for (const char* name : {"fall1.png", "fall2.png", "fall3.png", "fall4.png"})
        EXPECT_GT(Count(game.Picture(name), 340, 370, 460, 480, BikePaint), 150) << "no rider in " << name;
    // A police car was on the screen before the jump and is off it after: its lights go with
    // it, in the first frame as in the next.
    EXPECT_LT(Count(game.Picture("after.png"), 0, 0, 800, 470, BlueGlow), 20) << "a light left behind";
    EXPECT_LT(Count(game.Picture("next.png"), 0, 0, 800, 470, BlueGlow), 20);
}

TEST(Footing, APauseOnTheCrashsLastTickRespawnsOnResumeWithoutACountdownWord) {
    TGameFolder game;
    // Full throttle and hard right: the wall throws the rider off at 469. P comes on the crash's
    // 200th tick (669), when the respawn was due; the race resumes at 701.
    TRunResult run = game.Run({"--seed", "5", "--race", "1", "--ticks", "730", "--shot", "730:resumed.png"},
                              "301 down 38\n301 down 39\n668 key 80\n700 key 80\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    ASSERT_GE(FindLine(run.Trace, "469 enter gsCrash"), 0) << "the ride changed: pick another";
    EXPECT_TRUE(HasInOrder(run.Trace, {"669 enter gsPause", "701 leave gsPause", "702 leave gsCrash"}));
    int crashes = 0;
    for (const std::string& line : Events(run.Trace, "enter"))
        if (line.find("gsCrash") != std::string::npos) ++crashes;
    EXPECT_EQ(crashes, 1) << "the resumed race threw the rider off again";
    EXPECT_LT(Count(game.Picture("resumed.png"), 260, 240, 580, 330, Gold), 100) << "a countdown word";
}

} // namespace
