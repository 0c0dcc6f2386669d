// The application loop (see app.h). Clock values are counted in units of 1/9000 s, so a
// frame (1/90 s = 100 units) and a 10 ms timer step (90 units) are both whole numbers and the
// headless clock stays exact: 90 ticks fire a 10 ms timer exactly 100 times.
#include "platform/app.h"

#include "build_identity.h"

#include "platform/files.h"
#include "platform/font.h"
#include "platform/gamepad.h"
#include "platform/keys.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "platform/trace.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <stdexcept>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

// Whether AddressSanitizer is built in (gcc says so one way, clang another).
#if defined(__SANITIZE_ADDRESS__)
#define VORLATCH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLATCH_ASAN 1
#endif
#endif
#ifdef VORLATCH_ASAN
// The sanitizer runtime's own count of live heap bytes (its header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int64_t UnitsPerSecond = 9000;
constexpr int64_t FrameUnits = UnitsPerSecond / TApplication::TicksPerSecond;
// After a long stall (a modal message box) a timer catches up at most this many steps.
constexpr int MaxCatchUp = 100;
// How many ticks the loop may fall behind its grid before it gives the backlog up.
constexpr int64_t MaxBehindTicks = 4;

TApplication* Current = nullptr;
int64_t SimulatedClock = 0;

// The termination signal that arrived, 0 for none. The handler only sets it (that is all a
// signal handler may safely do); the loop sees it and the form closes the game at its own pace.
volatile std::sig_atomic_t PendingSignal = 0;

extern "C" void NoteTerminationSignal(int signal) {
    PendingSignal = signal;
}

void RouteTerminationSignals() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = NoteTerminationSignal;
    sigemptyset(&action.sa_mask);
    // A second signal, while the first is being served, ends the program at once as usual.
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int64_t RealClock() {
    static const uint64_t frequency = SDL_GetPerformanceFrequency();
    return int64_t((__int128)SDL_GetPerformanceCounter() * UnitsPerSecond / frequency);
}

int64_t Now() {
    return Current && Current->Options().Headless ? SimulatedClock : RealClock();
}

bool ParseLong(const std::string& text, long& out) {
    try {
        size_t used = 0;
        out = std::stol(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// The options whose value is a file name, taken as given.
struct TFileOption {
    const char* Name;
    std::string TAppOptions::*Field;
};
constexpr TFileOption FileOptions[] = {
    {"--script", &TAppOptions::ScriptFile}, {"--trace", &TAppOptions::TraceFile},
    {"--stats", &TAppOptions::StatsFile},   {"--timing", &TAppOptions::TimingFile},
    {"--record", &TAppOptions::RecordFile}, {"--replay", &TAppOptions::ReplayFile},
    {"--verify", &TAppOptions::VerifyFile},
};

const TFileOption* FileOption(const std::string& arg) {
    for (const TFileOption& option : FileOptions)
        if (arg == option.Name) return &option;
    return nullptr;
}

} // namespace

TApplication* Application() {
    return Current;
}

bool ParseCommandLine(int argc, char** argv, TAppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        long n = 0;
        if (const TFileOption* file = FileOption(arg)) {
            if (!value(o.*(file->Field))) return false;
        } else if (arg == "--help") {
            o.ShowHelp = true;
        } else if (arg == "--version") {
            o.ShowVersion = true;
        } else if (arg == "--headless") {
            o.Headless = true;
        } else if (arg == "--windowed") {
            o.Windowed = true;
        } else if (arg == "--seed") {
            if (!value(v) || !ParseLong(v, n) || n < 0) return error = "--seed needs a number", false;
            o.HasSeed = true;
            o.Seed = uint64_t(n);
        } else if (arg == "--ticks") {
            if (!value(v) || !ParseLong(v, n) || n < 1)
                return error = "--ticks needs a positive number", false;
            o.Ticks = n;
        } else if (arg == "--race") {
            if (!value(v) || !ParseLong(v, n) || n < 1 || n > 1000)
                return error = "--race needs a level number", false;
            o.RaceLevel = int(n);
        } else if (arg == "--autopilot") {
            o.Autopilot = true;
        } else if (arg == "--shot") {
            if (!value(v)) return false;
            size_t colon = v.find(':');
            if (colon == std::string::npos || !ParseLong(v.substr(0, colon), n) || n < 1 ||
                colon + 1 >= v.size())
                return error = "--shot needs TICK:FILE.png", false;
            o.Shots.push_back({n, v.substr(colon + 1)});
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (!o.ReplayFile.empty() + !o.VerifyFile.empty() + (o.RaceLevel > 0) > 1)
        return error = "--replay, --verify and --race go one at a time", false;
    // A verification is a headless run by nature: nothing is shown or heard.
    if (!o.VerifyFile.empty()) o.Headless = true;
    return true;
}

std::string CommandLineHelp() {
    std::string text = "usage: vorlatch [OPTION]...\n"
                       "Vorlatch, a top-down car-combat racing game. It runs in its game folder, the\n"
                       "current folder: Data/, Sounds/ and Fonts/ there, Config.cfg kept there.\n\n";
    for (const TOptionHelp& option : CommandLineOptions) {
        std::string usage = option.Usage;
        text +=
            "  " + usage + std::string(usage.size() < 22 ? 22 - usage.size() : 1, ' ') + option.Text + "\n";
    }
    return text;
}

const char* GameVersion() {
    return VORLATCH_VERSION;
}

const char* BuildIdentity() {
    return VORLATCH_BUILD_IDENTITY;
}

std::string ScreenshotName(int64_t when, int copy) {
    std::time_t t = std::time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string("screenshot-") + stamp + (copy > 1 ? "-" + std::to_string(copy) : std::string()) +
           ".png";
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled && !On) Last = Now();
    On = enabled;
}

TApplication::TApplication(TAppOptions options) : Opts(std::move(options)) {
    Current = this;
}

TApplication::~TApplication() {
    if (Timing) std::fclose(Timing);
    if (LockFd >= 0) close(LockFd);
    Pads.reset();
    ReleaseFontCache();
    if (SdlStarted) {
        IMG_Quit();
        SDL_Quit();
    }
    TraceClose();
    if (Current == this) Current = nullptr;
}

bool TApplication::Initialize() {
    if (Opts.Headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SetHeadless(true);
    }
    // TERM, INT and HUP come to the loop as a shutdown (the game saves and closes); SDL must not
    // turn them into close requests, which the game refuses outside its exit screen.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    RouteTerminationSignals();
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "vorlatch: cannot start SDL: %s\n", SDL_GetError());
        return false;
    }
    SdlStarted = true;
    IMG_Init(IMG_INIT_PNG);
    // Headless input comes from the script alone.
    if (!Opts.Headless) {
        Pads = std::make_unique<TGamepads>();
        if (!Pads->Open()) Pads.reset();
    }
    SDL_StopTextInput();
    if (Opts.HasSeed)
        Randomize(Opts.Seed);
    else
        RandomizeFromClock();
    if (!Opts.TraceFile.empty()) TraceOpen(Opts.TraceFile);
    if (!Opts.TimingFile.empty()) {
        Timing = std::fopen(Opts.TimingFile.c_str(), "w");
        if (!Timing)
            std::fprintf(stderr, "vorlatch: cannot write the timing to %s\n", Opts.TimingFile.c_str());
    }
    if (!Opts.ScriptFile.empty()) {
        std::ifstream in(Opts.ScriptFile);
        if (!in) {
            std::fprintf(stderr, "vorlatch: cannot read the script %s\n", Opts.ScriptFile.c_str());
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!ParseScript(text.str(), Script, error)) {
            std::fprintf(stderr, "vorlatch: %s: %s\n", Opts.ScriptFile.c_str(), error.c_str());
            return false;
        }
    }
    return true;
}

bool TApplication::LockGameFolder(std::string& error) {
    const int fd = open(LockFileName, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = std::string("cannot open ") + LockFileName + ": " + std::strerror(errno);
        return false;
    }
    int result;
    do result = flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int reason = errno;
        close(fd);
        if (reason == EWOULDBLOCK) {
            char* cwd = getcwd(nullptr, 0);
            error = std::string("Vorlatch is already running in the game folder ") + (cwd ? cwd : ".") +
                    ". Only one copy of the game can keep its players and scores there at a time.";
            std::free(cwd);
        } else {
            error = std::string("cannot lock ") + LockFileName + ": " + std::strerror(reason);
        }
        return false;
    }
    // Held, not closed, until the process ends: the system lets go of it even after a crash.
    LockFd = fd;
    return true;
}

void TApplication::CheckShutdownSignal(TAppHandler& handler) {
    if (PendingSignal == 0 || Terminated) return;
    PendingSignal = 0;
    int code = 1;
    Guarded([&] { code = handler.ShutdownRequested(); });
    Terminate(code);
}

void TApplication::StartTextInput() {
    if (SdlStarted) SDL_StartTextInput();
}

void TApplication::StopTextInput() {
    if (SdlStarted) SDL_StopTextInput();
}

void ShowError(const char* text) {
    ShowMessage(text);
}

bool TApplication::WindowKey(TAppHandler& handler, const TInputEvent& e) {
    bool down = e.Kind == TInputEvent::KeyDown;
    if (e.Code == vk::Menu) {
        AltDown = down;
        return false;
    }
    if (e.Code == vk::Return) {
        // The Enter of Alt+Enter, with its repeats and its release, is the window's alone.
        if (EnterTaken) {
            if (!down) EnterTaken = false;
            return true;
        }
        if (!down || !AltDown) return false;
        EnterTaken = true;
        handler.ToggleFullScreenRequested();
        return true;
    }
    if (e.Code == vk::F1 + 11) {
        if (down && !ShotKeyDown) SaveScreenshot();
        ShotKeyDown = down;
        return true;
    }
    return false;
}

void TApplication::SaveScreenshot() {
    if (!Screen || !Screen->Initialized()) return;
    // A second picture within the same second gets a number rather than replacing the first.
    int64_t now = int64_t(std::time(nullptr));
    std::string name;
    for (int copy = 1;; ++copy) {
        name = ScreenshotName(now, copy);
        if (!PathExists(name)) break;
    }
    if (!Screen->SaveFrame(name)) throw std::runtime_error("Cannot save the screenshot " + name + ".");
    Trace("save", name);
    Screen->ShowNote("Screenshot saved: " + name, 2 * TicksPerSecond);
}

void TApplication::StepGamepads(TAppHandler& handler) {
    if (!Pads) return;
    std::vector<TInputEvent> events;
    Pads->Step(handler.PointerMode(), MouseXPos, MouseYPos, events);
    for (const TInputEvent& e : events) Deliver(handler, e);
}

void TApplication::Deliver(TAppHandler& handler, const TInputEvent& e) {
    Guarded([&] {
        if ((e.Kind == TInputEvent::KeyDown || e.Kind == TInputEvent::KeyUp) && WindowKey(handler, e)) return;
        if (e.Kind == TInputEvent::FocusLost) {
            // No release will come for what is down now: forget it here, and the game its keys.
            AltDown = EnterTaken = ShotKeyDown = false;
            if (Pads) Pads->ForgetHeld();
        }
        if (Playing)
            DuringPlayback(handler, e);
        else
            Dispatch(handler, e);
    });
}

void TApplication::DuringPlayback(TAppHandler& handler, const TInputEvent& e) {
    switch (e.Kind) {
    case TInputEvent::KeyUp:
        if (e.Code == vk::Escape) handler.PlaybackInterrupted();
        break;
    case TInputEvent::Close:
        handler.PlaybackInterrupted();
        break;
    case TInputEvent::MouseMove:
        RealMouseX = e.X;
        RealMouseY = e.Y;
        break;
    default:
        break;
    }
}

void TApplication::Dispatch(TAppHandler& handler, const TInputEvent& e) {
    if (Recorder) {
        TLoopStep step;
        step.Kind = TLoopStep::Input;
        step.Event = e;
        // The press and release take the mouse where the loop has it.
        if (e.Kind == TInputEvent::MouseDown || e.Kind == TInputEvent::MouseUp) {
            step.Event.X = MouseXPos;
            step.Event.Y = MouseYPos;
        }
        Recorder(step);
    }
    switch (e.Kind) {
    case TInputEvent::KeyDown:
        handler.KeyDown(e.Code);
        break;
    case TInputEvent::KeyUp:
        handler.KeyUp(e.Code);
        break;
    case TInputEvent::MouseMove:
        MouseXPos = e.X;
        MouseYPos = e.Y;
        handler.MouseMove(e.X, e.Y);
        break;
    case TInputEvent::MouseDown:
        if (e.Code == 1) LeftDown = true;
        handler.MouseDown(e.Code, MouseXPos, MouseYPos);
        break;
    case TInputEvent::MouseUp:
        if (e.Code == 1) LeftDown = false;
        handler.MouseUp(e.Code, MouseXPos, MouseYPos);
        break;
    case TInputEvent::Text:
        handler.TextInput(e.Chars);
        break;
    case TInputEvent::Close:
        handler.CloseRequested();
        break;
    case TInputEvent::FocusLost:
        handler.FocusLost();
        break;
    case TInputEvent::FocusGained:
        handler.FocusGained();
        break;
    }
}

void TApplication::StartPlayback(std::function<bool(TLoopStep&)> source) {
    PlaybackSource = std::move(source);
    Playing = true;
    RanOut = Mismatch = false;
    PlayedTicks = 0;
    RealMouseX = MouseXPos;
    RealMouseY = MouseYPos;
}

void TApplication::StopPlayback() {
    if (!Playing) return;
    Playing = false;
    PlaybackSource = nullptr;
    MouseXPos = RealMouseX;
    MouseYPos = RealMouseY;
    LeftDown = false;
    // The timers restart their intervals from now rather than catch up on the playback's time.
    for (TTimer* timer : Timers) timer->Last = Now();
}

bool TApplication::PlayStepsBeforeTick(TAppHandler& handler) {
    TLoopStep step;
    while (Playing && !RanOut && !Terminated) {
        if (!PlaybackSource(step)) {
            RanOut = true;
            Guarded([&] { handler.PlaybackRanOut(); });
            return false;
        }
        if (step.Kind == TLoopStep::Tick) {
            ++PlayedTicks;
            return true;
        }
        if (step.Kind == TLoopStep::Fire) {
            TTimer* timer =
                step.Timer >= 0 && size_t(step.Timer) < Timers.size() ? Timers[size_t(step.Timer)] : nullptr;
            if (timer && timer->On && timer->OnTimer)
                Guarded(timer->OnTimer);
            else
                Mismatch = true;
            continue;
        }
        Guarded([&] { Dispatch(handler, step.Event); });
    }
    return false;
}

bool TApplication::PumpEvents(TAppHandler& handler, const TOmegaScreen& screen) {
    SDL_Event ev;
    while (!Terminated && SDL_PollEvent(&ev)) {
        if (Opts.Headless) continue; // headless input comes from the script only
        std::vector<TInputEvent> padEvents;
        if (Pads && Pads->HandleEvent(ev, handler.PointerMode(), padEvents)) {
            for (const TInputEvent& pe : padEvents) Deliver(handler, pe);
            continue;
        }
        TInputEvent e;
        switch (ev.type) {
        case SDL_QUIT:
            e.Kind = TInputEvent::Close;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            e.Code = VirtualKeyFromSdl(ev.key.keysym.sym);
            if (e.Code < 0) continue;
            e.Kind = ev.type == SDL_KEYDOWN ? TInputEvent::KeyDown : TInputEvent::KeyUp;
            break;
        case SDL_MOUSEMOTION:
            e.Kind = TInputEvent::MouseMove;
            screen.WindowToVirtual(ev.motion.x, ev.motion.y, e.X, e.Y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            TInputEvent move;
            move.Kind = TInputEvent::MouseMove;
            screen.WindowToVirtual(ev.button.x, ev.button.y, move.X, move.Y);
            if (move.X != MouseXPos || move.Y != MouseYPos) Deliver(handler, move);
        }
            e.Kind = ev.type == SDL_MOUSEBUTTONDOWN ? TInputEvent::MouseDown : TInputEvent::MouseUp;
            e.Code = ev.button.button == SDL_BUTTON_LEFT ? 1 : ev.button.button == SDL_BUTTON_RIGHT ? 2 : 3;
            break;
        case SDL_TEXTINPUT:
            e.Kind = TInputEvent::Text;
            e.Chars = ev.text.text;
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                e.Kind = TInputEvent::FocusLost;
            else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                e.Kind = TInputEvent::FocusGained;
            else
                continue;
            break;
        default:
            continue;
        }
        Deliver(handler, e);
    }
    return !Terminated;
}

void TApplication::FireTimers(int64_t now) {
    for (size_t index = 0; index < Timers.size(); ++index) {
        TTimer* timer = Timers[index];
        int64_t step = int64_t(timer->Interval) * UnitsPerSecond / 1000;
        if (step <= 0) continue;
        int fired = 0;
        while (timer->On && !Terminated && now - timer->Last >= step) {
            timer->Last += step;
            if (Recorder) {
                TLoopStep firing;
                firing.Kind = TLoopStep::Fire;
                firing.Timer = int(index);
                Recorder(firing);
            }
            if (timer->OnTimer) Guarded(timer->OnTimer);
            if (++fired >= MaxCatchUp) {
                timer->Last = now;
                break;
            }
        }
    }
}

void TApplication::RunTick(TAppHandler& handler, TOmegaScreen& screen) {
    Screen = &screen;
    StepGamepads(handler);
    if (Recorder) Recorder(TLoopStep());
    ++CurrentTick;
    TraceSetTick(CurrentTick);
    std::string shot;
    for (const auto& [tick, file] : Opts.Shots)
        if (tick == CurrentTick) shot = file;
    if (!shot.empty()) screen.RequestShot(shot);
    Guarded([&] { handler.Tick(); });
    if (Timing) WriteTiming(screen);
    // A tick that presented nothing still gets its picture: what is on the screen now.
    if (screen.ShotPending()) {
        screen.RequestShot(std::string());
        if (!screen.SaveFrame(shot)) std::fprintf(stderr, "vorlatch: cannot save %s\n", shot.c_str());
    }
    if (!Opts.StatsFile.empty() && CurrentTick % (60 * TicksPerSecond) == 0) WriteStats();
}

namespace {
// Bytes the program holds on the heap now. Under AddressSanitizer its allocator answers (the
// C library's does not see those blocks); otherwise the C library's own count.
long HeapKilobytes() {
#ifdef VORLATCH_ASAN
    return long(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
#endif
}
} // namespace

// One line a simulated minute for long runs: "TICK sprites=N rss_kb=K heap_kb=H".
void TApplication::WriteStats() {
    long rss = -1;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmRSS: %ld kB", &rss) == 1) break;
        std::fclose(status);
    }
    std::FILE* out = std::fopen(Opts.StatsFile.c_str(), "a");
    if (!out) {
        std::fprintf(stderr, "vorlatch: cannot write %s\n", Opts.StatsFile.c_str());
        return;
    }
    std::fprintf(out, "%ld sprites=%ld rss_kb=%ld heap_kb=%ld\n", CurrentTick, TSprite::LiveCount(), rss,
                 HeapKilobytes());
    std::fclose(out);
}

void TApplication::WriteTiming(const TOmegaScreen& screen) {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    const long long ns = (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
    if (!FirstPresentTimed && screen.FrameCount() > 0) {
        FirstPresentTimed = true;
        std::fprintf(Timing, "present %lld\n", ns);
    }
    std::fprintf(Timing, "tick %ld %lld\n", CurrentTick, ns);
}

int64_t TApplication::NextWake(int64_t nextTick) const {
    int64_t wake = nextTick;
    for (const TTimer* timer : Timers) {
        const int64_t step = int64_t(timer->Interval) * UnitsPerSecond / 1000;
        if (timer->On && step > 0) wake = std::min(wake, timer->Last + step);
    }
    return wake;
}

void TApplication::SleepUntil(int64_t wake) {
    // One sleep to the moment, rather than polling every millisecond and spinning through the
    // last two: the loop used a whole core that way, and on a busy machine the scheduler then
    // let it wait, so ticks came late. The kernel wakes a sleeper within tens of microseconds.
    const int64_t units = wake - Now();
    if (units <= 0) return;
    timespec t{};
    t.tv_sec = time_t(units / UnitsPerSecond);
    t.tv_nsec = long((units % UnitsPerSecond) * 1000000000 / UnitsPerSecond);
    nanosleep(&t, nullptr);
}

int TApplication::Run(TAppHandler& handler, TOmegaScreen& screen) {
    // Ticks fall on a fixed grid: the next one is due one period after the previous one was
    // due, so a late wake-up does not push every later tick back.
    int64_t nextTick = Now() + FrameUnits;
    while (!Terminated) {
        CheckShutdownSignal(handler);
        if (Terminated) break;
        PumpEvents(handler, screen);
        if (Terminated) break;
        if (Opts.Headless) SimulatedClock += FrameUnits;
        int64_t now = Now();
        // A playback fires the timers where the recording did, not on the clock.
        if (!Playing) FireTimers(now);
        if (Terminated) break;
        bool due = Opts.Headless || now >= nextTick;
        if (!due) {
            SleepUntil(NextWake(nextTick));
            continue;
        }
        nextTick += FrameUnits;
        // Far behind (a stall, a modal box): drop the backlog and restart the grid from now, so
        // the game slows down rather than bursting through the missed ticks.
        if (now - nextTick > MaxBehindTicks * FrameUnits) nextTick = now + FrameUnits;
        // Events posted by the game itself (the autopilot's clicks) come first.
        std::vector<TInputEvent> posted;
        posted.swap(Posted);
        for (const TInputEvent& e : posted) {
            Deliver(handler, e);
            if (Terminated) break;
        }
        if (Terminated) break;
        auto events = Script.find(CurrentTick + 1);
        if (events != Script.end())
            for (const TInputEvent& e : events->second) {
                Deliver(handler, e);
                if (Terminated) break;
            }
        if (Terminated) break;
        if (Playing && !RanOut) PlayStepsBeforeTick(handler);
        if (Terminated) break;
        if (FrameTimerEnabled)
            RunTick(handler, screen);
        else
            ++CurrentTick;
        if (Opts.Ticks > 0 && CurrentTick >= Opts.Ticks) break;
    }
    return ExitCode;
}
