// Game-test harness: runs the real game binary headless in a fresh temporary folder that
// holds links to the game's data, and reads back its trace, files and screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A program to start: Args[0] is its path (searched in PATH when SearchPath), run in Dir
// (empty: where the tests run) with its standard streams on the named files.
struct TProcessSpec {
    std::vector<std::string> Args;
    std::string Dir;
    std::string In = "/dev/null", Out = "/dev/null", Err = "/dev/null";
    bool SearchPath = false;
};

// Starts the program and returns its process id. Safe from a test with threads running:
// everything is made before fork, so the child only changes folder, moves descriptors and
// executes (an allocation there can wait forever on a lock another thread held at fork).
int StartProcess(const TProcessSpec& spec);

struct TRunResult {
    int ExitCode = -1;
    bool TimedOut = false;
    std::vector<std::string> Trace; // lines of the trace, when one was asked for
    std::string Stdout, Stderr;
};

// A PNG screenshot (or an archive image) as 0xRRGGBB pixels, with their opacity.
struct TPicture {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;
    std::vector<uint8_t> Alpha;
    // 0 outside the picture (and for a picture that could not be read).
    uint32_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= Width || y >= Height) return 0;
        return Pixels[size_t(y) * size_t(Width) + size_t(x)];
    }
    // Brightness 0..255 of a pixel (the mean of its three channels).
    int Level(int x, int y) const;
};

class TGameFolder {
  public:
    // A new empty folder with Data/, Sounds/ and Fonts/ linked from the built game folder.
    TGameFolder();
    ~TGameFolder();
    TGameFolder(const TGameFolder&) = delete;
    TGameFolder& operator=(const TGameFolder&) = delete;

    std::string Path(const std::string& name = std::string()) const { return Dir + "/" + name; }
    void Write(const std::string& name, const std::string& content) const;
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

    // Runs `vorlatch --headless --trace trace.txt [--script script.txt] ARGS` in the folder
    // (the script is written first when not empty) and waits for it to end.
    TRunResult Run(const std::vector<std::string>& args, const std::string& script = std::string(),
                   int timeoutSeconds = 120) const;
    // Runs another program of the build (a tool) in the folder.
    TRunResult RunTool(const std::string& program, const std::vector<std::string>& args) const;

    TPicture Picture(const std::string& name) const;

  private:
    std::string Dir;
};

// The game running headless in the background in a game folder, for tests that act on it
// while it runs (a signal, a second copy on the same folder). Killed if still running when
// destroyed.
class TBackgroundRun {
  public:
    TBackgroundRun(const TGameFolder& game, const std::vector<std::string>& args,
                   const std::string& traceName = "trace.txt");
    ~TBackgroundRun();
    TBackgroundRun(const TBackgroundRun&) = delete;
    TBackgroundRun& operator=(const TBackgroundRun&) = delete;

    // Waits until a line of the trace contains `pattern`; false when the time runs out or the
    // program ends first.
    bool WaitForLine(const std::string& pattern, int timeoutSeconds = 60);
    void Signal(int signal);
    // Waits for the end and reads the trace (an exit code of 128 + N: killed by signal N).
    TRunResult Wait(int timeoutSeconds = 60);

  private:
    const TGameFolder& Game;
    std::string TraceName;
    int Pid = -1;
};

// One frame of an image of a built archive ("data1.oil" or "data2.oil").
TPicture ArchiveFrame(const std::string& archive, const std::string& image, int frame);
// The share of the frame's opaque pixels that the screenshot shows unchanged with the frame's
// top-left corner at (x, y): 1 when exactly that frame is drawn there.
double FrameMatch(const TPicture& shot, const TPicture& frame, int x, int y);

// Index of the first trace line equal to `line` at or after `from`, or -1.
int FindLine(const std::vector<std::string>& trace, const std::string& line, int from = 0);
// True when the lines occur in this order (other lines may come between).
bool HasInOrder(const std::vector<std::string>& trace, const std::vector<std::string>& lines);
// Lines whose event (second word) is `event`, e.g. "sound".
std::vector<std::string> Events(const std::vector<std::string>& trace, const std::string& event);
// A Config.cfg with the given players (the first one current unless said otherwise).
std::string ConfigWith(const std::vector<std::string>& names, int current = 0);
