// Race benchmarks, headless at level 12 ridden by the autopilot, without and with opponents:
// simulation ticks per second without drawing, and the p50/p99 time of a drawn race tick on
// the software renderer (the budget of a tick is 11.1 ms). A race that ends is started again.
#include "bench_race.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <unistd.h>
#include <vector>

namespace {

void RaceTicks(benchmark::State& state, bool draw, bool opponents) {
    if (chdir(GAME_DIR) != 0) state.SkipWithError("no game folder");
    TBenchRace race(draw, opponents);
    if (!race.Ok) state.SkipWithError("SDL did not start");
    std::vector<double> times;
    times.reserve(1 << 16);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        race.Tick();
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    auto at = [&times](double q) {
        return times.empty() ? 0.0 : times[size_t(q * double(times.size() - 1))];
    };
    state.counters["ticks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
}

void BM_RaceTickLevel12Drawn(benchmark::State& state) {
    RaceTicks(state, true, false);
}
void BM_RaceTickLevel12NotDrawn(benchmark::State& state) {
    RaceTicks(state, false, false);
}
void BM_RaceTickLevel12OpponentsDrawn(benchmark::State& state) {
    RaceTicks(state, true, true);
}
void BM_RaceTickLevel12OpponentsNotDrawn(benchmark::State& state) {
    RaceTicks(state, false, true);
}

} // namespace

BENCHMARK(BM_RaceTickLevel12Drawn)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceTickLevel12NotDrawn)->MinTime(2.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceTickLevel12OpponentsDrawn)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceTickLevel12OpponentsNotDrawn)->MinTime(2.0)->Unit(benchmark::kMicrosecond);
