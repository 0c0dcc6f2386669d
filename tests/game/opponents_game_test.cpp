// Opponents in the real binary, headless: police with lights and siren, shots that wreck cars
// and pay their reward, and the slot count in the race trace. They need the race flow and
// --race; until those are in the build they stay disabled (the  prefix).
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

// Up held from the first tick, so the bike drives as soon as the start signal frees it; with
// `fire` the fire key is held too.
std::string DriveScript(bool fire) {
    std::string script = "1 down 38\n";
    if (fire) script += "1 down 17\n";
    return script;
}

TEST(Opponents, PoliceAtLevelTwelveWailAndTheCountStaysInItsSlots) {
    TGameFolder game;
    TRunResult run = game.Run({"--seed", "5", "--race", "12", "--ticks", "6000"}, DriveScript(false), 300);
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

TEST(Opponents, ShotsWreckCarsAndTheScoreRisesByTheirRewards) {
    TGameFolder game;
    TRunResult run = game.Run({"--seed", "9", "--race", "7", "--ticks", "5000"}, DriveScript(true), 300);
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    bool crushed = false;
    for (const std::string& line : Events(run.Trace, "sound"))
        crushed = crushed || line.find(" sound carcrush") != std::string::npos;
    EXPECT_TRUE(crushed) << "no car was wrecked";
    long first = -1, last = -1;
    for (const std::string& line : Events(run.Trace, "race")) {
        long score = RaceValue(line, "score");
        if (first < 0) first = score;
        last = score;
    }
    // Every reward is at least 50.
    EXPECT_GE(last - first, 50);
}

} // namespace
