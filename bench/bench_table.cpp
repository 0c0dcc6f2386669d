// The frame-budget table: every goal of the game's speed measured side by side in one run and
// printed as one table (figure, goal, met). scripts/bench.sh builds it and runs it under X.
//  - simulation ticks per second, level 12 with opponents, nothing drawn;
//  - the drawn race tick (software renderer), p50 and p99 over an autopilot race;
//  - the platform's overhead: the same frames' draw calls, recorded by the platform and replayed
//    straight through SDL, our drawing time over the bare replay's;
//  - start-up to the first presented frame in a window over a bare SDL program's;
//  - peak resident memory of a headless level-12 race;
//  - the window's tick rate and p99 tick interval over 10 s.
// Timings are wall-clock; each is the best (or, for the process rows, the median) of a few
// repeats, as the machine is shared.
#include "bench_race.h"
#include "platform/frame_record.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[size_t(q * double(values.size() - 1))];
}

// Ticks per second without drawing: the best of `repeats` runs of `ticks` ticks.
double SimulationRate(int ticks, int repeats) {
    double best = 0;
    for (int r = 0; r < repeats; ++r) {
        TBenchRace run(false);
        auto start = Clock::now();
        for (int i = 0; i < ticks; ++i) run.Tick();
        best = std::max(best, ticks / Since(start));
    }
    return best;
}

// The processor time of this thread, which a tick pre-empted by other programs does not inflate.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

struct TDrawnFigures {
    double P50Ms = 0, P99Ms = 0, CpuP99Ms = 0;
    double OverheadRatio = 0, PlatformMsPerFrame = 0, BareMsPerFrame = 0;
};

// Replays one frame's recorded calls straight through SDL.
void ReplayFrame(SDL_Renderer* renderer, const std::vector<TRecordedDraw>& calls) {
    for (const TRecordedDraw& d : calls) {
        switch (d.Kind) {
        case TRecordedDraw::Clear:
            SDL_SetRenderDrawColor(renderer, d.R, d.G, d.B, d.A);
            SDL_RenderClear(renderer);
            break;
        case TRecordedDraw::Present:
            SDL_RenderPresent(renderer);
            break;
        case TRecordedDraw::Copy: {
            auto* texture = static_cast<SDL_Texture*>(d.Texture);
            SDL_SetTextureColorMod(texture, d.R, d.G, d.B);
            SDL_SetTextureAlphaMod(texture, d.A);
            SDL_SetTextureBlendMode(texture, SDL_BlendMode(d.Blend));
            SDL_SetTextureScaleMode(texture, SDL_ScaleMode(d.ScaleMode));
            const SDL_Rect src = {d.SrcX, d.SrcY, d.SrcW, d.SrcH};
            const SDL_FRect dst = {d.DstX, d.DstY, d.DstW, d.DstH};
            const SDL_FPoint centre = {d.CentreX, d.CentreY};
            if (d.Angle == 0 && d.Flip == 0 && !d.HasCentre)
                SDL_RenderCopyF(renderer, texture, d.WholeSource ? nullptr : &src, &dst);
            else
                SDL_RenderCopyExF(renderer, texture, d.WholeSource ? nullptr : &src, &dst, d.Angle,
                                  d.HasCentre ? &centre : nullptr, SDL_RendererFlip(d.Flip));
            break;
        }
        }
    }
}

// The drawn tick's p50 and p99 over `ticks` ticks; then as many ticks again with the platform
// recording, each frame replayed at once through bare SDL, for the overhead ratio.
TDrawnFigures Drawn(int ticks) {
    TDrawnFigures f;
    {
        TBenchRace run(true);
        std::vector<double> ms, cpu;
        ms.reserve(size_t(ticks));
        cpu.reserve(size_t(ticks));
        for (int i = 0; i < ticks; ++i) {
            auto start = Clock::now();
            const double cpuStart = ThreadCpuMs();
            run.Tick();
            cpu.push_back(ThreadCpuMs() - cpuStart);
            ms.push_back(Since(start) * 1000);
        }
        f.P50Ms = Quantile(ms, 0.5);
        f.P99Ms = Quantile(ms, 0.99);
        f.CpuP99Ms = Quantile(cpu, 0.99);
    }
    TBenchRace run(true);
    SetFrameRecording(true);
    // Per frame, so that a frame stretched by another process on the machine weighs no more
    // than any other: the ratio is of the medians.
    std::vector<double> bare, ours;
    for (int i = 0; i < ticks; ++i) {
        const double before = RecordedPlatformSeconds();
        run.Tick();
        const double platform = RecordedPlatformSeconds() - before;
        const auto& calls = RecordedFrameCalls();
        if (calls.empty() || calls.back().Kind != TRecordedDraw::Present) continue;
        auto start = Clock::now();
        ReplayFrame(static_cast<SDL_Renderer*>(run.Renderer()), calls);
        bare.push_back(Since(start) * 1000);
        ours.push_back(platform * 1000);
    }
    SetFrameRecording(false);
    f.PlatformMsPerFrame = Quantile(ours, 0.5);
    f.BareMsPerFrame = Quantile(bare, 0.5);
    f.OverheadRatio = f.BareMsPerFrame > 0 ? f.PlatformMsPerFrame / f.BareMsPerFrame : 0;
    return f;
}

// A scratch game folder: links to the built one's data, so the runs write their files apart.
struct TScratchFolder {
    std::string Path;
    TScratchFolder() {
        char name[] = "/tmp/vorlatch-bench-XXXXXX";
        if (mkdtemp(name)) Path = name;
        for (const char* sub : {"Data", "Sounds", "Fonts"})
            if (symlink((std::string(GAME_DIR) + "/" + sub).c_str(), (Path + "/" + sub).c_str()) != 0)
                std::perror("bench_table: symlink");
    }
    ~TScratchFolder() {
        std::error_code ignored;
        if (!Path.empty()) std::filesystem::remove_all(Path, ignored); // the links, not their targets
    }
};

struct TChild {
    int Status = -1;
    long MaxRssKb = 0;
    std::string Output;
};

// Runs a program in `folder` with SDL's dummy sound, its standard output kept.
TChild Run(const std::string& folder, std::vector<std::string> args) {
    TChild child;
    const std::string out = folder + "/stdout.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The in-process races chose SDL's offscreen driver; the children choose their own.
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string cwd(4096, '\0');
    if (!getcwd(cwd.data(), cwd.size())) cwd.clear();
    if (chdir(folder.c_str()) != 0) return child;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) std::perror("bench_table: chdir");
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return child;
    // A run that hangs (a message box waiting for a click) is ended after two minutes.
    rusage usage{};
    for (int waited = 0;; ++waited) {
        const pid_t done = wait4(pid, &child.Status, WNOHANG, &usage);
        if (done == pid) {
            child.MaxRssKb = usage.ru_maxrss;
            break;
        }
        if (done < 0) break;
        if (waited == 12000) {
            std::fprintf(stderr, "bench_table: %s did not finish; ended\n", args[0].c_str());
            kill(pid, SIGKILL);
        }
        usleep(10000);
    }
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    child.Output = text.str();
    return child;
}

// The monotonic time of the first "present NS" line of a text, or -1.
long long PresentTime(const std::string& text) {
    std::istringstream lines(text);
    for (std::string word; lines >> word;)
        if (word == "present") {
            long long ns = -1;
            lines >> ns;
            return ns;
        }
    return -1;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct TStartUp {
    double GameMs = 0, BareMs = 0;
};

// Start-up to the first presented frame, the game and the bare program alternately; medians.
TStartUp StartUp(int repeats) {
    std::vector<double> game, bare;
    for (int r = 0; r < repeats; ++r) {
        TScratchFolder folder;
        long long start = MonotonicNs();
        Run(folder.Path,
            {GAME_BINARY, "--windowed", "--ticks", "2", "--timing", folder.Path + "/timing.txt"});
        long long at = PresentTime(Slurp(folder.Path + "/timing.txt"));
        if (at > 0) game.push_back(double(at - start) / 1e6);
        start = MonotonicNs();
        TChild b = Run(folder.Path, {BARE_WINDOW});
        at = PresentTime(b.Output);
        if (at > 0) bare.push_back(double(at - start) / 1e6);
    }
    return {Quantile(game, 0.5), Quantile(bare, 0.5)};
}

// Peak resident memory of a headless level-12 race of `ticks` ticks, drawn.
double PeakMemoryMb(int ticks) {
    TScratchFolder folder;
    TChild c = Run(folder.Path, {GAME_BINARY, "--headless", "--seed", "7", "--race", "12", "--autopilot",
                                 "--ticks", std::to_string(ticks)});
    return c.Status == 0 ? c.MaxRssKb / 1024.0 : -1;
}

struct TWindowRate {
    double TicksPerSecond = 0, P99IntervalMs = 0, Seconds = 0;
};

// The window's ticks over 10 s of a level-12 race, from the first tick after a settling second.
TWindowRate WindowRate() {
    TScratchFolder folder;
    const std::string timing = folder.Path + "/timing.txt";
    Run(folder.Path, {GAME_BINARY, "--windowed", "--seed", "7", "--race", "12", "--autopilot", "--ticks",
                      "1100", "--timing", timing});
    std::vector<long long> at;
    std::istringstream lines(Slurp(timing));
    for (std::string word; lines >> word;) {
        long long tick = 0, ns = 0;
        if (word == "tick" && lines >> tick >> ns) at.push_back(ns);
    }
    TWindowRate w;
    if (at.size() < 200) return w;
    const size_t first = 90;
    const long long end = at[first] + 10000000000LL;
    size_t last = first;
    std::vector<double> intervals;
    while (last + 1 < at.size() && at[last + 1] <= end) {
        intervals.push_back(double(at[last + 1] - at[last]) / 1e6);
        ++last;
    }
    w.Seconds = double(at[last] - at[first]) / 1e9;
    w.TicksPerSecond = w.Seconds > 0 ? double(last - first) / w.Seconds : 0;
    w.P99IntervalMs = Quantile(intervals, 0.99);
    return w;
}

void Row(const char* what, const std::string& figure, const char* goal, bool met) {
    std::printf("| %-52s | %-24s | %-16s | %-4s |\n", what, figure.c_str(), goal, met ? "met" : "MISS");
}

std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    int simTicks = 20000, drawnTicks = 5000, repeats = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const int n = std::atoi(argv[i + 1]);
        if (arg == "--sim-ticks") simTicks = n;
        if (arg == "--drawn-ticks") drawnTicks = n;
        if (arg == "--repeats") repeats = n;
    }
    if (chdir(GAME_DIR) != 0) {
        std::fprintf(stderr, "bench_table: no game folder %s\n", GAME_DIR);
        return 1;
    }
    const bool window = std::getenv("DISPLAY") != nullptr;
    std::fprintf(stderr, "simulation...\n");
    const double rate = SimulationRate(simTicks, repeats);
    std::fprintf(stderr, "drawn race and its bare replay...\n");
    const TDrawnFigures drawn = Drawn(drawnTicks);
    std::fprintf(stderr, "peak memory...\n");
    const double rss = PeakMemoryMb(drawnTicks);
    TStartUp start;
    TWindowRate wr;
    if (window) {
        std::fprintf(stderr, "start-up...\n");
        start = StartUp(std::max(5, repeats));
        std::fprintf(stderr, "window tick rate...\n");
        wr = WindowRate();
    }

    std::printf("| %-52s | %-24s | %-16s | %-4s |\n", "Measure", "Figure", "Goal", "Met");
    std::printf("|%s|%s|%s|%s|\n", std::string(54, '-').c_str(), std::string(26, '-').c_str(),
                std::string(18, '-').c_str(), std::string(6, '-').c_str());
    Row("Simulation, level 12 with opponents, not drawn", Format("%.0f ticks/s", rate), ">= 20000 ticks/s",
        rate >= 20000);
    Row("Drawn race tick, level 12 with opponents, software",
        Format("p50 %.2f ms, p99 %.2f ms", drawn.P50Ms, drawn.P99Ms), "p99 <= 4.4 ms", drawn.P99Ms <= 4.4);
    Row("Platform drawing over bare SDL replay, frame medians",
        Format("%.3f (%.3f / %.3f ms)", drawn.OverheadRatio, drawn.PlatformMsPerFrame, drawn.BareMsPerFrame),
        "<= 1.15", drawn.OverheadRatio > 0 && drawn.OverheadRatio <= 1.15);
    if (window) {
        const double ratio = start.BareMs > 0 ? start.GameMs / start.BareMs : 0;
        Row("Start-up to first presented frame, over bare SDL",
            Format("%.2f (%.0f / %.0f ms)", ratio, start.GameMs, start.BareMs), "<= 1.5",
            ratio > 0 && ratio <= 1.5);
    } else {
        Row("Start-up to first presented frame, over bare SDL", "no X display", "<= 1.5", false);
    }
    Row("Peak resident memory, headless level-12 race", Format("%.1f MB", rss), "<= 150 MB",
        rss > 0 && rss <= 150);
    if (window) {
        Row("Window tick rate over 10 s",
            Format("%.2f ticks/s, p99 %.2f ms", wr.TicksPerSecond, wr.P99IntervalMs), "90 +- 0.5, <= 12.5",
            std::abs(wr.TicksPerSecond - 90) <= 0.5 && wr.P99IntervalMs <= 12.5);
    } else {
        Row("Window tick rate over 10 s", "no X display", "90 +- 0.5, <= 12.5", false);
    }
    std::printf("\nThe drawn tick's p99 in processor time (not stretched by other programs): %.2f ms.\n",
                drawn.CpuP99Ms);
    std::printf("Simulation: best of %d runs of %d ticks. Drawn: %d ticks, then %d more recorded and "
                "replayed. Start-up: medians of %d. Memory: %d drawn ticks. Wall-clock times on a shared "
                "machine.\n",
                repeats, simTicks, drawnTicks, drawnTicks, std::max(5, repeats), drawnTicks);
    return 0;
}
