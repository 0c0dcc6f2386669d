// The game-test harness (see harness.h): fork and exec of the built binary, a time limit,
// and PNG reading through SDL_image.
#include "harness.h"

#include "persist/config_file.h"
#include "platform/oil_archive.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A missing or unreadable file gives an empty string rather than an error, which callers rely on
// for absent traces.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits on newlines; a final line without a newline is kept, and a trailing newline adds no empty
// line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// The program path becomes argv[0], followed by the arguments; output and error go to the given
// files, truncated.
pid_t Spawn(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
            const std::string& out, const std::string& err) {
    TProcessSpec spec;
    spec.Args = {program};
    spec.Args.insert(spec.Args.end(), args.begin(), args.end());
    spec.Dir = dir;
    spec.Out = out;
    spec.Err = err;
    return StartProcess(spec);
}

// Waits for the program to end (killing it after the time limit) and collects its output.
TRunResult Reap(pid_t pid, const std::string& out, const std::string& err, int timeoutSeconds) {
    TRunResult result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    // Polls every 5 ms; past the deadline the process is killed and then reaped with a blocking
    // wait so no zombie remains.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.TimedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A normal exit gives its status, and a death by signal gives 128 plus the signal, so a
    // time-out kill by SIGKILL shows as 137.
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.Stdout = Slurp(out);
    result.Stderr = Slurp(err);
    return result;
}

TRunResult Execute(const std::string& dir, const std::string& program, const std::vector<std::string>& args,
                   int timeoutSeconds) {
    // Both output files live in the folder and are overwritten by each run that uses them.
    const std::string out = dir + "/.stdout", err = dir + "/.stderr";
    return Reap(Spawn(dir, program, args, out, err), out, err, timeoutSeconds);
}

} // namespace

int StartProcess(const TProcessSpec& spec) {
    std::vector<char*> argv;
    // The pointers refer into spec.Args, so spec must outlive the exec; argv ends with the null
    // that execv requires.
    for (const std::string& a : spec.Args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // All three files are opened before forking so failures show up in the parent; O_CLOEXEC keeps
    // them out of any other child, and dup2 gives the child copies without that flag.
    const int in = open(spec.In.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = open(spec.Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open(spec.Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const char* dir = spec.Dir.empty() ? nullptr : spec.Dir.c_str();
    // If any open fails, no fork happens and pid stays -1, so the files that did open are closed
    // below and an exception is thrown.
    pid_t pid = in >= 0 && out >= 0 && err >= 0 ? fork() : -1;
    if (pid == 0) {
        // Exit codes 126 and 127 tell a failed setup apart from a failed exec, following the
        // shell's convention.
        if ((dir && chdir(dir) != 0) || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
            dup2(err, STDERR_FILENO) < 0)
            _exit(126);
        if (spec.SearchPath)
            execvp(argv[0], argv.data());
        else
            execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent's copies are closed in every case, since the child holds its own after dup2.
    for (int fd : {in, out, err})
        if (fd >= 0) close(fd);
    if (pid < 0) throw std::runtime_error("cannot start " + spec.Args[0]);
    return pid;
}

int TPicture::Level(int x, int y) const {
    uint32_t c = At(x, y);
    // The mean of the three channels, for example pure red (255, 0, 0) gives 85.
    return int(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
}

TGameFolder::TGameFolder() {
    // mkdtemp replaces the trailing XXXXXX in place with unique characters, so it needs a writable
    // buffer ending in a null.
    std::string pattern = (fs::temp_directory_path() / "vorlatch-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    Dir = buffer.data();
    // Links to the built game's asset folders let it find its data while everything it writes
    // stays in this temporary folder.
    for (const char* name : {"Data", "Sounds", "Fonts"})
        fs::create_directory_symlink(fs::path(GAME_DIR) / name, fs::path(Dir) / name);
}

TGameFolder::~TGameFolder() {
    std::error_code ignored;
    // remove_all deletes the links themselves, not the linked asset folders; the error_code form
    // keeps the destructor from throwing.
    fs::remove_all(Dir, ignored);
}

void TGameFolder::Write(const std::string& name, const std::string& content) const {
    // Parent folders are created first, so nested names can be written.
    fs::create_directories((fs::path(Dir) / name).parent_path());
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out << content;
}

std::string TGameFolder::Read(const std::string& name) const {
    return Slurp(Path(name));
}

bool TGameFolder::Exists(const std::string& name) const {
    return fs::exists(Path(name));
}

TRunResult TGameFolder::Run(const std::vector<std::string>& args, const std::string& script,
                            int timeoutSeconds) const {
    // Test arguments come after these defaults; a script, when given, is written into the folder
    // and passed by a relative name, since the game runs with the folder as its working directory.
    std::vector<std::string> all = {"--headless", "--trace", "trace.txt"};
    if (!script.empty()) {
        Write("script.txt", script);
        all.push_back("--script");
        all.push_back("script.txt");
    }
    all.insert(all.end(), args.begin(), args.end());
    // A stale trace is removed first, so a run that writes no trace gives an empty Trace rather
    // than the last run's lines.
    fs::remove(Path("trace.txt"));
    TRunResult result = Execute(Dir, std::string(GAME_DIR) + "/vorlatch", all, timeoutSeconds);
    result.Trace = Lines(Read("trace.txt"));
    return result;
}

TBackgroundRun::TBackgroundRun(const TGameFolder& game, const std::vector<std::string>& args,
                               const std::string& traceName)
    : Game(game), TraceName(traceName) {
    // Output files named after the trace let several background runs share one folder.
    std::vector<std::string> all = {"--headless", "--trace", traceName};
    all.insert(all.end(), args.begin(), args.end());
    fs::remove(game.Path(traceName));
    Pid = Spawn(game.Path(), std::string(GAME_DIR) + "/vorlatch", all, game.Path(traceName + ".stdout"),
                game.Path(traceName + ".stderr"));
}

TBackgroundRun::~TBackgroundRun() {
    // A run that was never waited for is killed and reaped here.
    if (Pid > 0) {
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
    }
}

bool TBackgroundRun::WaitForLine(const std::string& pattern, int timeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // The whole trace is read again on each poll and searched for the pattern anywhere in a
        // line.
        for (const std::string& line : Lines(Game.Read(TraceName)))
            if (line.find(pattern) != std::string::npos) return true;
        // Ended: left waitable for Wait.
        siginfo_t info{};
        // WNOWAIT checks whether the process ended without reaping it, so Wait can still collect
        // its exit status.
        if (waitid(P_PID, id_t(Pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == Pid)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void TBackgroundRun::Signal(int signal) {
    if (Pid > 0) kill(Pid, signal);
}

TRunResult TBackgroundRun::Wait(int timeoutSeconds) {
    TRunResult result;
    if (Pid > 0)
        result =
            Reap(Pid, Game.Path(TraceName + ".stdout"), Game.Path(TraceName + ".stderr"), timeoutSeconds);
    // Clearing Pid keeps the destructor from signalling a process that has already been reaped.
    Pid = -1;
    result.Trace = Lines(Game.Read(TraceName));
    return result;
}

TRunResult TGameFolder::RunTool(const std::string& program, const std::vector<std::string>& args) const {
    // Runs any program in the folder with a 60-second limit, without the game's headless and trace
    // options.
    return Execute(Dir, program, args, 60);
}

namespace {

// Takes ownership of the loaded surface and frees it; a null or unconvertible surface gives an
// empty picture.
TPicture FromSurface(SDL_Surface* loaded) {
    TPicture picture;
    if (!loaded) return picture;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return picture;
    picture.Width = rgba->w;
    picture.Height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch because a row may be padded beyond 4 * width bytes.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            // RGBA32 stores bytes as R, G, B, A in memory, packed here as 0xRRGGBB with the alpha
            // kept in its own array.
            picture.Pixels.push_back(uint32_t(row[x * 4]) << 16 | uint32_t(row[x * 4 + 1]) << 8 |
                                     row[x * 4 + 2]);
            picture.Alpha.push_back(row[x * 4 + 3]);
        }
    }
    SDL_FreeSurface(rgba);
    return picture;
}

} // namespace

TPicture TGameFolder::Picture(const std::string& name) const {
    return FromSurface(IMG_Load(Path(name).c_str()));
}

TPicture ArchiveFrame(const std::string& archive, const std::string& image, int frame) {
    std::string bytes = Slurp(std::string(GAME_DIR) + "/Data/" + archive);
    std::vector<uint8_t> file(bytes.begin(), bytes.end());
    std::vector<oil::TEntry> entries;
    std::string error;
    if (!oil::ReadIndex(file, entries, error)) return {};
    for (const auto& e : entries) {
        if (e.Name != image) continue;
        TPicture whole =
            FromSurface(IMG_Load_RW(SDL_RWFromConstMem(file.data() + e.DataOffset, int(e.DataLength)), 1));
        int columns = int(e.Width / e.TileWidth);
        // Frames run left to right, then down; for an 8 x 4 image with 4 x 4 tiles there are 2
        // columns, and frame 1 starts at left 4, top 0.
        int left = int(e.TileWidth) * (frame % columns), top = int(e.TileHeight) * (frame / columns);
        TPicture tile;
        tile.Width = int(e.TileWidth);
        tile.Height = int(e.TileHeight);
        for (int y = 0; y < tile.Height; ++y)
            for (int x = 0; x < tile.Width; ++x) {
                size_t at = size_t(top + y) * size_t(whole.Width) + size_t(left + x);
                tile.Pixels.push_back(whole.Pixels[at]);
                tile.Alpha.push_back(whole.Alpha[at]);
            }
        return tile;
    }
    return {};
}

double FrameMatch(const TPicture& shot, const TPicture& frame, int x, int y) {
    int opaque = 0, same = 0;
    for (int fy = 0; fy < frame.Height; ++fy)
        for (int fx = 0; fx < frame.Width; ++fx) {
            size_t at = size_t(fy) * size_t(frame.Width) + size_t(fx);
            int sx = x + fx, sy = y + fy;
            // Only fully opaque frame pixels that land on the screen count, so soft edges and
            // clipped parts don't lower the score.
            if (frame.Alpha[at] != 255 || sx < 0 || sy < 0 || sx >= shot.Width || sy >= shot.Height) continue;
            ++opaque;
            uint32_t a = frame.Pixels[at], b = shot.At(sx, sy);
            bool close = true;
            for (int shift : {0, 8, 16})
                close = close && std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) <= 3;
            same += close;
        }
    // For example, 93 matching out of 100 counted pixels gives 0.93; a frame with no counted
    // pixels gives 0.
    return opaque == 0 ? 0 : double(same) / opaque;
}

int FindLine(const std::vector<std::string>& trace, const std::string& line, int from) {
    // A negative start is treated as 0; a match must be the whole line.
    for (size_t i = size_t(std::max(0, from)); i < trace.size(); ++i)
        if (trace[i] == line) return int(i);
    return -1;
}

bool HasInOrder(const std::vector<std::string>& trace, const std::vector<std::string>& lines) {
    int at = 0;
    for (const auto& line : lines) {
        // Each line is searched after the previous match, so the lines must appear in this order,
        // though other lines may lie between them.
        at = FindLine(trace, line, at);
        if (at < 0) return false;
        ++at;
    }
    return true;
}

std::vector<std::string> Events(const std::vector<std::string>& trace, const std::string& event) {
    std::vector<std::string> out;
    for (const auto& line : trace) {
        size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        size_t end = line.find(' ', space + 1);
        // Matches the second space-separated word, so "496 save Config.cfg" is a "save" event;
        // lines without a space are skipped.
        if (line.compare(space + 1, end == std::string::npos ? std::string::npos : end - space - 1, event) ==
            0)
            out.push_back(line);
    }
    return out;
}

std::string ConfigWith(const std::vector<std::string>& names, int current) {
    TGameSettings settings;
    TPlayerData players;
    for (size_t i = 0; i < names.size(); ++i) players.Players[i].PlayerName = names[i];
    players.PlayerCount = int(names.size());
    players.CurrentPlayerIndex = current;
    // current must index names when names is not empty; with no names the current name is left
    // empty.
    players.CurrentPlayerName = names.empty() ? std::string() : names[size_t(current)];
    return FormatConfig(settings, players);
}
