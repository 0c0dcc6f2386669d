// Whole-game benchmarks on the title screen, headless: ticks per second with and without
// drawing (against the 90 Hz budget), and the time from start to the first presented frame.
#include "platform/app.h"
#include "shell/unit_pr.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <unistd.h>

namespace {

TAppOptions HeadlessOptions() {
    TAppOptions options;
    options.Headless = true;
    options.HasSeed = true;
    options.Seed = 1;
    return options;
}

void TitleTicks(benchmark::State& state, bool draw) {
    if (chdir(GAME_DIR) != 0) state.SkipWithError("no game folder");
    TApplication app(HeadlessOptions());
    if (!app.Initialize()) state.SkipWithError("SDL did not start");
    TForm1 form(app);
    form.FormShow();
    form.OmegaScreen1.SetDrawEnabled(draw);
    for (auto _ : state) {
        // Stay on the title, in its fully faded-in part.
        if (form.MenuTicks >= 440) form.MenuTicks = 300;
        form.Tick();
    }
    state.counters["ticks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TitleTickWithDrawing(benchmark::State& state) {
    TitleTicks(state, true);
}
void BM_TitleTickWithoutDrawing(benchmark::State& state) {
    TitleTicks(state, false);
}

void BM_StartToFirstFrame(benchmark::State& state) {
    if (chdir(GAME_DIR) != 0) state.SkipWithError("no game folder");
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        TApplication app(HeadlessOptions());
        app.Initialize();
        TForm1 form(app);
        form.FormShow();
        form.Tick(); // the first tick presents the first frame
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

} // namespace

BENCHMARK(BM_TitleTickWithDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TitleTickWithoutDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
