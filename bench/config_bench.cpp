// Config.cfg with ten players: formatting and parsing in memory, and the real load and save
// (the save flushes the file and its folder to disk, which dominates its cost).
#include "persist/config_file.h"
#include "persist/text_codec.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

// Fills the settings, every player slot up to MaxPlayers and every hi-score row, so each benchmark
// works on the fullest config.
void FillFull(TGameSettings& s, TPlayerData& d) {
    s.FullScreenOption = true;
    s.SoundVolume = 4;
    s.AddText = "twelve chars";
    d.CurrentPlayerName = "Player 3";
    for (int i = 0; i < MaxPlayers; ++i) d.Players[i] = {"Player " + std::to_string(i), i};
    d.PlayerCount = MaxPlayers;
    d.CurrentPlayerIndex = 3;
    for (int i = 0; i < HiScoreRowCount; ++i) d.EnterHiScore("Champion " + std::to_string(i), 5000 + i);
}

// A folder of its own under the temporary folder, removed at the end.
struct BenchFolder {
    BenchFolder() {
        // A random number in the folder name keeps runs started at the same time from sharing a
        // folder.
        Folder = std::filesystem::temp_directory_path() /
                 ("vorlatch-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(Folder);
    }
    // Removes the folder together with the config saved in it.
    ~BenchFolder() { std::filesystem::remove_all(Folder); }
    std::string Path() const { return (Folder / ConfigFileName).string(); }
    std::filesystem::path Folder;
};

void BM_FormatConfig(benchmark::State& state) {
    TGameSettings s;
    TPlayerData d;
    FillFull(s, d);
    for (auto _ : state) benchmark::DoNotOptimize(FormatConfig(s, d));
}
BENCHMARK(BM_FormatConfig);

void BM_ParseConfig(benchmark::State& state) {
    TGameSettings s;
    TPlayerData d;
    FillFull(s, d);
    // Formatted once outside the loop, so only parsing is timed.
    const std::string file = FormatConfig(s, d);
    for (auto _ : state) {
        // Fresh objects each iteration, so every parse starts from defaults; their construction is
        // part of the timing.
        TGameSettings s2;
        TPlayerData d2;
        std::vector<std::string> problems;
        benchmark::DoNotOptimize(ParseConfig(file, s2, d2, problems));
    }
    // Reports throughput: iterations times the file's length.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_ParseConfig);

void BM_LoadConfig(benchmark::State& state) {
    BenchFolder folder;
    TGameSettings s;
    TPlayerData d;
    FillFull(s, d);
    // Saved before the loop so each load finds a file, without timing the save.
    SaveConfig(folder.Path(), s, d);
    for (auto _ : state) {
        TGameSettings s2;
        TPlayerData d2;
        benchmark::DoNotOptimize(LoadConfig(folder.Path(), s2, d2));
    }
}
BENCHMARK(BM_LoadConfig);

void BM_SaveConfig(benchmark::State& state) {
    BenchFolder folder;
    TGameSettings s;
    TPlayerData d;
    FillFull(s, d);
    for (auto _ : state) benchmark::DoNotOptimize(SaveConfig(folder.Path(), s, d));
}
// Microseconds, as each save waits for the disk flush.
BENCHMARK(BM_SaveConfig)->Unit(benchmark::kMicrosecond);

void BM_EncodeDecodeName(benchmark::State& state) {
    // One encode and decode round trip of a name with percent signs.
    const std::string name = "Player 10%%%";
    for (auto _ : state) benchmark::DoNotOptimize(DecodeText(EncodeText(name)));
}
BENCHMARK(BM_EncodeDecodeName);

} // namespace
