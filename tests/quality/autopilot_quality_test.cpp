// How well the autopilot rides: level 1 on seeds 1 to 10, three lives, must reach the finish
// in at least 8. The soak and the game tests lean on a driver that gets somewhere.
#include "harness.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace {

// Whether the race-over screen came before the game ended.
bool Finished(const std::vector<std::string>& trace) {
    for (const std::string& line : trace) {
        if (line.find(" enter gsRaceOver") != std::string::npos) return true;
        if (line.find(" enter gsGameOver") != std::string::npos) return false;
    }
    return false;
}

TEST(AutopilotQuality, FinishesLevelOneOnAtLeastEightSeedsOfTen) {
    // Two games at a time, one a core.
    std::vector<int> finished;
    for (int first = 1; first <= 10; first += 2) {
        std::vector<std::future<bool>> runs;
        for (int seed = first; seed < first + 2; ++seed)
            runs.push_back(std::async(std::launch::async, [seed] {
                TGameFolder game;
                TRunResult run = game.Run(
                    {"--seed", std::to_string(seed), "--race", "1", "--ticks", "5000", "--autopilot"});
                EXPECT_EQ(run.ExitCode, 0) << "seed " << seed << ": " << run.Stderr;
                return Finished(run.Trace);
            }));
        for (int i = 0; i < 2; ++i)
            if (runs[size_t(i)].get()) finished.push_back(first + i);
    }
    std::string seeds;
    for (int s : finished) seeds += " " + std::to_string(s);
    EXPECT_GE(finished.size(), 8u) << "finished on seeds" << seeds;
}

} // namespace
