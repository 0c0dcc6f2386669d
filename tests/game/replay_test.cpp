// Replays: recorded scripts with a seed, run again on every test run; the trace must come out
// exactly as recorded. scripts/update-replays.sh records the expected traces again (review
// the diff like code). The first line of a script gives its options: "# args: --seed N ...".
#include "harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Replays, EveryRecordedRunRepeatsItsTrace) {
    fs::path folder = fs::path(SOURCE_DIR) / "tests" / "replays";
    int replays = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".script") continue;
        ++replays;
        std::string script = Slurp(entry.path());
        std::string first = script.substr(0, script.find('\n'));
        ASSERT_EQ(first.rfind("# args: ", 0), 0u) << entry.path();
        std::vector<std::string> args;
        std::istringstream words(first.substr(8));
        for (std::string word; words >> word;) args.push_back(word);

        TGameFolder game;
        TRunResult run = game.Run(args, script);
        ASSERT_EQ(run.ExitCode, 0) << entry.path() << run.Stderr;
        fs::path expectedPath = entry.path();
        expectedPath.replace_extension(".trace");
        std::vector<std::string> expected = SplitLines(Slurp(expectedPath));
        for (size_t i = 0; i < std::max(expected.size(), run.Trace.size()); ++i) {
            std::string want = i < expected.size() ? expected[i] : "(end)";
            std::string got = i < run.Trace.size() ? run.Trace[i] : "(end)";
            if (want != got) {
                ADD_FAILURE() << entry.path().filename() << " differs at line " << i + 1 << ": expected \""
                              << want << "\", got \"" << got << "\"";
                break;
            }
        }
    }
    EXPECT_GE(replays, 2);
}

} // namespace
