// Race benchmarks, headless at level 12 with the throttle held: simulation ticks per second
// without drawing, and the p50/p99 time of a drawn race tick on the software renderer (the
// budget of a tick is 11.1 ms). A race that ends (finish, game over) is started again.
#include "platform/app.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "shell/race_flow.h"
#include "shell/unit_pr.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <unistd.h>
#include <vector>

namespace {

constexpr int BenchLevel = 12;

TAppOptions RaceOptions() {
    TAppOptions options;
    options.Headless = true;
    options.HasSeed = true;
    options.Seed = 7;
    options.RaceLevel = BenchLevel;
    return options;
}

// One race tick with Up held; a race that has ended is started again at the same level.
void RaceTick(TForm1& form) {
    if (form.GameState != gsRace && form.GameState != gsCrash) {
        form.LeaveState(form.GameState);
        form.LeaveState(gsRace);
        form.RaceFlow->StartAtLevel(BenchLevel);
    }
    form.KeyHeld[vk::Up] = 1;
    form.Tick();
}

void RaceTicks(benchmark::State& state, bool draw) {
    if (chdir(GAME_DIR) != 0) state.SkipWithError("no game folder");
    TApplication app(RaceOptions());
    if (!app.Initialize()) state.SkipWithError("SDL did not start");
    TForm1 form(app);
    form.FormShow();
    form.OmegaScreen1.SetDrawEnabled(draw);
    // Past the countdown, so the bike drives.
    for (int i = 0; i < 320; ++i) RaceTick(form);
    std::vector<double> times;
    times.reserve(1 << 16);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        RaceTick(form);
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

void BM_RaceTickLevel12WithDrawing(benchmark::State& state) {
    RaceTicks(state, true);
}
void BM_RaceTickLevel12WithoutDrawing(benchmark::State& state) {
    RaceTicks(state, false);
}

} // namespace

BENCHMARK(BM_RaceTickLevel12WithDrawing)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceTickLevel12WithoutDrawing)->MinTime(2.0)->Unit(benchmark::kMicrosecond);
