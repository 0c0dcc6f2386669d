// TApplication: the program's options, SDL start-up and the one loop that runs the game.
// The loop hands every pending event to the handler (the main form), fires the frame tick on a
// fixed 1/90 s grid (dropping the backlog after a stall), and fires the 10 ms timers once for
// every 10 ms that passed. Headless, the clock is simulated: each tick is exactly 1/90 s.
#pragma once

#include "platform/script.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TOmegaScreen;
class TGamepads;

struct TAppOptions {
    // --help and --version: print and exit.
    bool ShowHelp = false, ShowVersion = false;
    bool Headless = false;
    bool Windowed = false; // never switch to full screen, whatever the settings say
    bool HasSeed = false;
    uint64_t Seed = 0;
    long Ticks = 0; // stop after this tick (0: run until closed)
    std::string ScriptFile;
    std::vector<std::pair<long, std::string>> Shots; // tick, PNG file
    std::string TraceFile;
    int RaceLevel = 0;      // 0: no direct race
    bool Autopilot = false; // the autopilot drives the race and clicks through its screens
    std::string StatsFile;  // sprites, resident memory and heap, once a simulated minute
    std::string TimingFile; // each tick's end and the first present, in monotonic nanoseconds
    std::string RecordFile; // the replay of each game of the run is written here
    std::string ReplayFile; // play this replay and end
    std::string VerifyFile; // re-run this replay without drawing ("-": standard input), print the result
};

// Reads the command line. False with a message in `error` on a bad option.
bool ParseCommandLine(int argc, char** argv, TAppOptions& options, std::string& error);

// One line of --help: the option as typed, and what it does.
struct TOptionHelp {
    const char* Usage;
    const char* Text;
};
// Every option the command line takes, in the order --help lists them (each line fits 80
// columns). A new option gets its line here.
constexpr TOptionHelp CommandLineOptions[] = {
    {"--help", "print this help and exit"},
    {"--version", "print the version and exit"},
    {"--windowed", "stay in a window whatever the options say"},
    {"--headless", "no window, silent sound, simulated clock, no pacing"},
    {"--seed N", "fixed random seed (same seed and script: same run)"},
    {"--ticks N", "stop after tick N and exit 0"},
    {"--script FILE", "scripted input, one event per line"},
    {"--shot TICK:FILE.png", "save the frame of that tick; may be repeated"},
    {"--trace FILE|-", "write the event trace to FILE, or - for stdout"},
    {"--race LEVEL", "start a new game at LEVEL and enter the race; for tests"},
    {"--autopilot", "the autopilot rides and clicks through the screens"},
    {"--stats FILE", "log sprites, resident memory and heap every 5400 ticks"},
    {"--timing FILE", "write the time of every tick and the first frame"},
    {"--record FILE", "also write the replay of the game played to FILE"},
    {"--replay FILE", "watch a replay (Escape ends it)"},
    {"--verify FILE|-", "re-run a replay without drawing, print its score"},
};
// The text --help prints: a usage line and one line per option.
std::string CommandLineHelp();
// The game's version ("1.2.3").
const char* GameVersion();
// What a replay must have been recorded by to play the same: the version and the source's commit
// when built ("0.1.0+1a2b3c4d5e6f", "-dirty" added for uncommitted changes, "+unknown" outside
// a repository).
const char* BuildIdentity();

// A periodic timer fired by the loop (the race clock). Enabling it starts a fresh interval.
class TTimer {
  public:
    void SetEnabled(bool enabled);
    bool Enabled() const { return On; }
    int Interval = 10; // milliseconds
    std::function<void()> OnTimer;

  private:
    friend class TApplication;
    bool On = false;
    int64_t Last = 0;
};

// What the loop calls; the main form implements it.
class TAppHandler {
  public:
    virtual ~TAppHandler() = default;
    virtual void KeyDown(int virtualKey) = 0;
    virtual void KeyUp(int virtualKey) = 0;
    virtual void MouseMove(int x, int y) = 0;
    virtual void MouseDown(int button, int x, int y) = 0;
    virtual void MouseUp(int button, int x, int y) = 0;
    virtual void TextInput(const std::string& text) = 0;
    // The window's close box (or a scripted close): the handler decides and closes itself.
    virtual void CloseRequested() = 0;
    // The frame tick.
    virtual void Tick() = 0;
    // The window lost the keyboard focus or was minimised: keys down now will not be seen going
    // up. The loop has already forgotten its own held keys and pad controls.
    virtual void FocusLost() {}
    virtual void FocusGained() {}
    // Alt+Enter: switch between the window and full screen. The Enter is not delivered as a key.
    virtual void ToggleFullScreenRequested() {}
    // True while the menus are showing, played with the cursor: a pad's stick then moves the
    // cursor and its A button clicks.
    virtual bool PointerMode() const { return true; }
    // The system asked the program to end (SIGTERM, SIGINT or SIGHUP): the handler keeps what
    // is unsaved and closes itself. Returns the process's exit code.
    virtual int ShutdownRequested() { return 0; }
    // During a playback: the player released Escape or asked to close the window.
    virtual void PlaybackInterrupted() {}
    // During a playback: the recorded steps ended (the loop now ticks without input).
    virtual void PlaybackRanOut() {}
};

class TApplication {
  public:
    static constexpr int TicksPerSecond = 90;

    explicit TApplication(TAppOptions options);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Starts SDL (the offscreen video and dummy audio drivers when headless), seeds the random
    // generator and routes SIGTERM, SIGINT and SIGHUP to the loop (see ShutdownRequested). False
    // when SDL cannot start at all.
    bool Initialize();
    // Makes this process the one copy of the game using the current folder: an advisory lock
    // on LockFileName, held until the process ends. False, with `error` saying why, when
    // another copy holds it or the lock cannot be taken.
    bool LockGameFolder(std::string& error);
    static constexpr const char* LockFileName = "Config.cfg.lock";
    // Runs until Terminate() or the last requested tick. Returns the process exit code.
    int Run(TAppHandler& handler, TOmegaScreen& screen);
    // Ends the loop after the event or tick now running; Run then returns `exitCode`.
    void Terminate(int exitCode = 0) {
        Terminated = true;
        ExitCode = exitCode;
    }
    bool IsTerminated() const { return Terminated; }

    void AddTimer(TTimer* timer) { Timers.push_back(timer); }
    // The frame timer is off until the window is shown.
    bool FrameTimerEnabled = false;

    // The mouse in virtual-screen coordinates, and whether the left button is down.
    int MouseX() const { return MouseXPos; }
    int MouseY() const { return MouseYPos; }
    bool MouseLeftDown() const { return LeftDown; }

    // Typed characters arrive only between these calls (while a text box has the focus).
    void StartTextInput();
    void StopTextInput();

    long TickNumber() const { return CurrentTick; }
    // Queues an input event to be delivered before the next tick, as if the player made it.
    void PostEvent(const TInputEvent& e) { Posted.push_back(e); }

    // Recording: every step the loop hands the game from now on (input as delivered, timer
    // firings, ticks) also goes to `recorder`, each before the game acts on it.
    void StartRecording(std::function<void(const TLoopStep&)> recorder) { Recorder = std::move(recorder); }
    void StopRecording() { Recorder = nullptr; }
    bool Recording() const { return bool(Recorder); }
    // Playback: from now on the game's input and timer firings come from `source` (false when
    // it has no more), a tick at each Tick step; the player's own input does nothing but end it
    // (PlaybackInterrupted), and the timers do not fire on the clock.
    void StartPlayback(std::function<bool(TLoopStep&)> source);
    // Back to the player's input; the mouse is where the player left it.
    void StopPlayback();
    bool PlayingBack() const { return Playing; }
    // Ticks the playback has run.
    long PlaybackTicks() const { return PlayedTicks; }
    // A recorded firing of a timer that was not running: the steps do not fit this game.
    bool PlaybackMismatch() const { return Mismatch; }
    // Puts the mouse at a position without an event (a playback's start).
    void PlaceMouse(int x, int y) {
        MouseXPos = x;
        MouseYPos = y;
        LeftDown = false;
    }
    const TAppOptions& Options() const { return Opts; }

    // The default error handler: runs `call`; an error that escapes it is shown in a message
    // box (headless: traced) and the program goes on.
    template <class F> void Guarded(F&& call);

  private:
    void Deliver(TAppHandler& handler, const TInputEvent& event);
    // Hands an event to the game (recorded first when recording).
    void Dispatch(TAppHandler& handler, const TInputEvent& event);
    // The player's input during a playback: Escape's release and a close end it, the mouse is
    // followed for afterwards, the rest is dropped.
    void DuringPlayback(TAppHandler& handler, const TInputEvent& event);
    // The recorded steps up to the next tick; false when they ran out.
    bool PlayStepsBeforeTick(TAppHandler& handler);
    // The keys the window itself answers (Alt+Enter, F12): true when `event` was one of them
    // and must not reach the game.
    bool WindowKey(TAppHandler& handler, const TInputEvent& event);
    // F12: the frame on the screen as screenshot-YYYYMMDD-HHMMSS.png in the game folder.
    void SaveScreenshot();
    void StepGamepads(TAppHandler& handler);
    void FireTimers(int64_t now);
    // When the loop must next run (the next tick or the next timer step), on the loop's clock,
    // and a sleep until then.
    int64_t NextWake(int64_t nextTick) const;
    void SleepUntil(int64_t wake);
    void RunTick(TAppHandler& handler, TOmegaScreen& screen);
    void WriteStats();
    // --timing: "tick N NS" after every tick and "present NS" after the first presented frame,
    // NS on the system's monotonic clock (so another process can compare).
    void WriteTiming(const TOmegaScreen& screen);
    bool PumpEvents(TAppHandler& handler, const TOmegaScreen& screen);

    TAppOptions Opts;
    TScript Script;
    std::vector<TInputEvent> Posted;
    std::vector<TTimer*> Timers;
    // Asks the handler to shut down when a termination signal has arrived.
    void CheckShutdownSignal(TAppHandler& handler);

    bool Terminated = false;
    int ExitCode = 0;
    int LockFd = -1;
    bool SdlStarted = false;
    long CurrentTick = 0;
    int MouseXPos = 0, MouseYPos = 0;
    bool LeftDown = false;
    TOmegaScreen* Screen = nullptr;  // the screen of the ticks, for F12
    std::unique_ptr<TGamepads> Pads; // in a window only
    bool AltDown = false, EnterTaken = false, ShotKeyDown = false;
    std::FILE* Timing = nullptr;
    bool FirstPresentTimed = false;
    std::function<void(const TLoopStep&)> Recorder;
    std::function<bool(TLoopStep&)> PlaybackSource;
    bool Playing = false, RanOut = false, Mismatch = false;
    long PlayedTicks = 0;
    int RealMouseX = 0, RealMouseY = 0;
};

// The name of a screenshot taken at `when` (local time, seconds since the epoch); `copy` 2 and
// up name the further pictures of the same second.
std::string ScreenshotName(int64_t when, int copy);

void ShowError(const char* text);

template <class F> void TApplication::Guarded(F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

// The one application object (set while it exists), for the platform pieces that need the
// mouse or the text-input switch.
TApplication* Application();
