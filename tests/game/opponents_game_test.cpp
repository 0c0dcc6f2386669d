// Opponents in the real binary, headless: police with lights and siren, shots that wreck cars
// and pay their reward, a car that throws the rider off, and the slot count in the race trace.
// The autopilot drives, or a script holds the keys.
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The value of `key=` in a race trace line, or -1.
long RaceValue(const std::string& line, const std::string& key) {
    auto at = line.find(" " + key + "=");
    if (at == std::string::npos) return -1;
    return std::stol(line.substr(at + key.size() + 2));
}

TEST(Opponents, PoliceAtLevelTwelveWailAndTheCountStaysInItsSlots) {
    TGameFolder game;
    TRunResult run = game.Run({"--seed", "5", "--race", "12", "--ticks", "3000", "--autopilot"});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    bool siren = false;
    for (const std::string& line : Events(run.Trace, "sound"))
        siren = siren || line.find(" sound siren") != std::string::npos;
    EXPECT_TRUE(siren) << "no police car came on screen";
    long most = 0;
    for (const std::string& line : Events(run.Trace, "race")) {
        long cars = RaceValue(line, "cars");
        ASSERT_GE(cars, 0) << line;
        ASSERT_LE(cars, 13) << line; // MaxEnemyCars at level 12
        most = std::max(most, cars);
    }
    EXPECT_GT(most, 0);
}

// Whether a wreck raised the score by its reward: at least 50, the smallest one.
bool WreckPaid(const std::vector<std::string>& trace) {
    bool crushed = false;
    for (const std::string& line : Events(trace, "sound"))
        crushed = crushed || line.find(" sound carcrush") != std::string::npos;
    long first = -1, last = -1;
    for (const std::string& line : Events(trace, "race")) {
        const long score = RaceValue(line, "score");
        if (first < 0) first = score;
        last = score;
    }
    return crushed && last - first >= 50;
}

// Whether a pickup's cue sounded in the tick its carrier was wrecked.
bool PickupHanded(const std::vector<std::string>& trace) {
    std::string wreckTick;
    for (const std::string& line : Events(trace, "sound")) {
        const std::string tick = line.substr(0, line.find(' '));
        if (line.find(" carcrush") != std::string::npos) wreckTick = tick;
        for (const char* cue : {" coin", " repair", " oil", " life", " shield", " weapon"})
            if (line.find(cue) != std::string::npos && tick == wreckTick) return true;
    }
    return false;
}

// The autopilot rides LEVEL on a few seeds until `seen` holds for a run; which seed shows it
// depends on how the autopilot rides, so several get their chance (the one seen last first).
template <class F> int FirstSeedWhere(const std::string& level, int ticks, F seen) {
    for (int seed : {4, 5, 1, 2, 3, 6}) {
        TGameFolder game;
        TRunResult run = game.Run({"--seed", std::to_string(seed), "--race", level, "--ticks",
                                   std::to_string(ticks), "--autopilot"});
        EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
        if (seen(run.Trace)) return seed;
    }
    return 0;
}

TEST(Opponents, ShotsWreckCarsAndTheScoreRisesByTheirRewards) {
    // The autopilot fires at the cars ahead of it.
    EXPECT_GT(FirstSeedWhere("3", 3100, WreckPaid), 0) << "no wreck paid its reward";
}

TEST(Opponents, AWreckedTrucksPickupReachesTheRider) {
    EXPECT_GT(FirstSeedWhere("3", 3100, PickupHanded), 0) << "no pickup came with a wreck";
}

TEST(Opponents, ACarInTheWayThrowsTheRiderOff) {
    TGameFolder game;
    // Full throttle, no steering: on this road the first thing in the way is a car.
    TRunResult run = game.Run({"--seed", "1", "--race", "4", "--ticks", "1300"}, "1 down 38\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    std::vector<std::string> crashes = Events(run.Trace, "crash");
    ASSERT_FALSE(crashes.empty());
    const std::string tick = crashes[0].substr(0, crashes[0].find(' '));
    EXPECT_EQ(crashes[0], tick + " crash car");
    EXPECT_TRUE(HasInOrder(run.Trace, {tick + " enter gsCrash", tick + " sound death"}));
    long lives = -1;
    for (const std::string& line : Events(run.Trace, "race")) lives = RaceValue(line, "lives");
    EXPECT_EQ(lives, 2) << "the respawn costs a life";
}

TEST(Opponents, SlotsAndSpawnLinesAreFreedAsCarsLeave) {
    TGameFolder game;
    // Ride a little, then stand: the cars drive off the top of the screen and new ones come,
    // far more over the race than there are slots (20).
    TRunResult run = game.Run({"--seed", "1", "--race", "4", "--ticks", "9000"},
                              "1 down 38\n800 up 38\n800 down 40\n1000 up 40\n");
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    long last = 0, arrivals = 0, most = 0, falls = 0;
    for (const std::string& line : Events(run.Trace, "race")) {
        const long cars = RaceValue(line, "cars");
        ASSERT_LE(cars, 6) << line; // MaxEnemyCars at level 4
        if (cars > last) arrivals += cars - last;
        if (cars < last) ++falls;
        most = std::max(most, cars);
        last = cars;
    }
    // A slot or line that stayed taken after its car left would stop the arrivals.
    EXPECT_GT(arrivals, 20) << "arrivals are counted at most once a race line, so at least this many came";
    EXPECT_GT(falls, 5);
    EXPECT_EQ(most, 6);
}

} // namespace
