// The verifier pool (see verifier.h). A child is made with fork and exec: between them only
// calls that are safe after fork in a threaded program (system calls, no allocation).
#include "verifier.h"

#include "payload.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORLATCH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VORLATCH_SANITIZED 1
#endif
#endif

namespace {

using TClock = std::chrono::steady_clock;

// Sanitizer builds reserve terabytes of address space for their shadow memory: a limit on the
// address space would stop them at start. There the processor time and the wall clock bound
// the child; its memory is the sanitizer's concern.
#ifdef VORLATCH_SANITIZED
constexpr bool LimitAddressSpace = false;
#else
constexpr bool LimitAddressSpace = true;
#endif

void Limit(int resource, rlim_t value) {
    rlimit r{value, value};
    setrlimit(resource, &r);
}

// In the child, after fork: nothing here allocates or takes a lock.
[[noreturn]] void Child(int in, int out, int null, const char* dir, const char* program, char* const* argv,
                        char* const* envp, const TVerifierSettings& s, int maxFd) {
    setpgid(0, 0);
    // A network namespace of its own leaves the child only a loopback that is down. Without
    // the right to make one (an unprivileged service) it goes on quietly: the game's --verify
    // opens no connections anyway.
    unshare(CLONE_NEWNET);
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(null, 2) < 0) _exit(126);
#ifdef SYS_close_range
    if (syscall(SYS_close_range, 3u, ~0u, 0u) != 0)
#endif
        for (int fd = 3; fd < maxFd; ++fd) close(fd);
    // The server blocks its stop signals in every thread and ignores SIGPIPE: not the child.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    rlim_t seconds = rlim_t(s.TimeoutSeconds);
    rlimit cpu{seconds, seconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    if (LimitAddressSpace) Limit(RLIMIT_AS, rlim_t(s.MemoryBytes));
    Limit(RLIMIT_CORE, 0);
    Limit(RLIMIT_FSIZE, 1 << 20);
    Limit(RLIMIT_NOFILE, 64);
    if (chdir(dir) != 0) _exit(126);
    execve(program, argv, envp);
    _exit(127);
}

void SetNonBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Whether the child has ended, without reaping it (its process group stays reserved).
bool Ended(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// "score=S level=L ticks=T" and the score; false for anything else.
bool ReadSuccess(const std::string& line, long long& score) {
    char rest = 0;
    long long s = 0, level = 0, ticks = 0;
    if (std::sscanf(line.c_str(), "score=%lld level=%lld ticks=%lld%c", &s, &level, &ticks, &rest) != 3)
        return false;
    if (line.find_first_not_of("0123456789 =scorelvtik") != std::string::npos) return false;
    score = s;
    return true;
}

// The verifier's words go into the log and the database: printable ASCII, not too long.
std::string Printable(const std::string& text) {
    std::string out = text.substr(0, 200);
    for (char& c : out)
        if (c < 0x20 || c > 0x7e) c = '?';
    return out;
}

std::string Now() {
    time_t now = time(nullptr);
    struct tm t {};
    gmtime_r(&now, &t);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &t);
    return stamp;
}

} // namespace

TVerifierRun RunVerifier(const TVerifierSettings& s, const std::string& replay,
                         const std::atomic<bool>* stop) {
    TVerifierRun run;
    const std::string program = s.Dir + "/vorlatch";
    if (access(program.c_str(), X_OK) != 0) {
        run.Why = program + ": " + std::strerror(errno);
        return run;
    }
    // Everything the child needs is made before fork.
    std::vector<std::string> args = {"vorlatch", "--verify", "-"};
    std::vector<std::string> env = {"PATH=/usr/bin:/bin", "LC_ALL=C"};
    for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"})
        if (const char* value = std::getenv(keep)) env.push_back(std::string(keep) + "=" + value);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    long open = sysconf(_SC_OPEN_MAX);
    int maxFd = int(std::min(open > 0 ? open : 1024L, 65536L));

    int in[2] = {-1, -1}, out[2] = {-1, -1};
    int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0 || pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        run.Why = std::string("cannot make pipes: ") + std::strerror(errno);
        for (int fd : {null, in[0], in[1], out[0], out[1]})
            if (fd >= 0) close(fd);
        return run;
    }
    pid_t pid = fork();
    if (pid == 0)
        Child(in[0], out[1], null, s.Dir.c_str(), program.c_str(), argv.data(), envp.data(), s, maxFd);
    close(in[0]);
    close(out[1]);
    close(null);
    if (pid < 0) {
        run.Why = std::string("cannot start a process: ") + std::strerror(errno);
        close(in[1]);
        close(out[0]);
        return run;
    }
    setpgid(pid, pid); // also here, so the group exists whichever side runs first
    SetNonBlocking(in[1]);
    SetNonBlocking(out[0]);
    auto deadline = TClock::now() + std::chrono::seconds(s.TimeoutSeconds);
    size_t written = 0;
    int input = in[1], output = out[0];
    if (replay.empty()) {
        close(input);
        input = -1;
    }
    run.How = TVerifierRun::Exited;
    bool ended = false;
    for (;;) {
        ended = ended || Ended(pid);
        if (ended && output < 0) break;
        if (TClock::now() >= deadline) {
            run.How = TVerifierRun::TimedOut;
            break;
        }
        if (stop && stop->load()) {
            run.How = TVerifierRun::Stopped;
            break;
        }
        if (ended) {
            // The child is gone but something it started still holds its output: end them.
            kill(-pid, SIGKILL);
        }
        pollfd fds[2];
        int count = 0;
        if (output >= 0) fds[count++] = {output, POLLIN, 0};
        if (input >= 0) fds[count++] = {input, POLLOUT, 0};
        if (count == 0) {
            usleep(10000);
            continue;
        }
        if (poll(fds, nfds_t(count), 50) < 0 && errno != EINTR) break;
        if (input >= 0) {
            ssize_t n = write(input, replay.data() + written, replay.size() - written);
            if (n > 0) written += size_t(n);
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == replay.size()) {
                close(input); // the end of the replay (or a child that stopped reading)
                input = -1;
            }
        }
        if (output >= 0) {
            char buffer[4096];
            ssize_t n = read(output, buffer, sizeof buffer);
            if (n > 0) {
                run.Output.append(buffer, size_t(n));
                if (run.Output.size() > s.OutputBytes) {
                    run.How = TVerifierRun::OutputLimit;
                    break;
                }
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                close(output);
                output = -1;
            }
        }
    }
    // The whole group goes, whatever it left running; then the child is reaped.
    kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (input >= 0) close(input);
    if (output >= 0) close(output);
    if (run.How == TVerifierRun::Exited) {
        if (WIFSIGNALED(status)) {
            run.How = TVerifierRun::Signalled;
            run.Code = WTERMSIG(status);
        } else {
            run.Code = WEXITSTATUS(status);
        }
    }
    return run;
}

bool ReplayName(const std::string& replay, std::string& name) {
    size_t at = 0;
    while (at < replay.size()) {
        size_t end = replay.find('\n', at);
        if (end == std::string::npos) return false;
        std::string line = replay.substr(at, end - at);
        at = end + 1;
        if (line == "data") return false;
        if (line.compare(0, 5, "name ") != 0) continue;
        name.clear();
        for (size_t i = 5; i < line.size(); ++i) {
            if (line[i] != '\\') {
                name += line[i];
            } else if (i + 1 < line.size() && line[i + 1] == '\\') {
                name += '\\';
                ++i;
            } else if (i + 3 < line.size() && line[i + 1] == 'x' && std::isxdigit(uint8_t(line[i + 2])) &&
                       std::isxdigit(uint8_t(line[i + 3]))) {
                name += char(std::strtol(line.substr(i + 2, 2).c_str(), nullptr, 16));
                i += 3;
            } else {
                return false;
            }
        }
        return true;
    }
    return false;
}

TVerdict Judge(const TVerifierRun& run, const std::string& replay, const std::string& name, long long score) {
    auto unverified = [](std::string why) { return TVerdict{TVerification::Unverified, Printable(why)}; };
    auto refused = [](std::string why) { return TVerdict{TVerification::Refused, Printable(why)}; };
    switch (run.How) {
    case TVerifierRun::NotStarted:
        return unverified("the verifier did not start: " + run.Why);
    case TVerifierRun::Stopped:
        return unverified("the server stopped");
    case TVerifierRun::TimedOut:
        return unverified("time limit");
    case TVerifierRun::OutputLimit:
        return unverified("output limit");
    case TVerifierRun::Signalled:
        return unverified(run.Code == SIGXCPU || run.Code == SIGKILL ? "processor time limit"
                                                                     : "signal " + std::to_string(run.Code));
    case TVerifierRun::Exited:
        break;
    }
    // Exactly one line.
    const std::string& out = run.Output;
    if (out.empty() || out.back() != '\n' || out.find('\n') != out.size() - 1)
        return unverified("exit " + std::to_string(run.Code) + " without one line of output");
    std::string line = out.substr(0, out.size() - 1);
    if (run.Code == 0) {
        long long replayed = 0;
        if (!ReadSuccess(line, replayed)) return unverified("unreadable output");
        if (replayed != score)
            return refused("the replay scores " + std::to_string(replayed) + ", not " +
                           std::to_string(score));
        std::string recorded;
        if (!ReplayName(replay, recorded)) return refused("the replay names no player");
        if (StoredName(recorded) != name) return refused("the replay is another player's");
        return {TVerification::Verified, ""};
    }
    if (run.Code != 1) return unverified("exit " + std::to_string(run.Code));
    size_t colon = line.find(':');
    std::string reason = line.substr(0, colon);
    if (colon != std::string::npos && (reason == "damaged" || reason == "unfinished")) return refused(line);
    if (colon != std::string::npos && reason == "other-build") return unverified(line);
    return unverified("unreadable output");
}

TVerifierPool::TVerifierPool(TScoreStore& store, TVerifierSettings settings,
                             std::function<void(TVerification)> judged,
                             std::function<void(const std::string&)> log)
    : Store(store), Settings(std::move(settings)), Judged(std::move(judged)), Log(std::move(log)) {
    for (int i = 0; i < std::max(1, Settings.Workers); ++i) Threads.emplace_back([this] { Work(); });
}

TVerifierPool::~TVerifierPool() {
    {
        std::lock_guard<std::mutex> hold(Lock);
        Stopping = true;
    }
    WakeUp.notify_all();
    for (std::thread& t : Threads) t.join();
}

void TVerifierPool::Wake() {
    {
        std::lock_guard<std::mutex> hold(Lock);
        ++Wakes;
    }
    WakeUp.notify_one();
}

void TVerifierPool::Work() {
    // Longer than a verification may take, so a lease runs out only for a server gone.
    const int leaseSeconds = Settings.TimeoutSeconds + 30;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(Lock);
            if (Stopping) return;
            if (Wakes > 0) --Wakes;
        }
        TReplayJob job;
        if (!Store.TakeReplay(int64_t(time(nullptr)), leaseSeconds, job)) {
            std::unique_lock<std::mutex> hold(Lock);
            WakeUp.wait_for(hold, std::chrono::milliseconds(LookEveryMs),
                            [this] { return Stopping || Wakes > 0; });
            continue;
        }
        auto started = TClock::now();
        TVerifierRun run = RunVerifier(Settings, job.Replay, &Stopping);
        if (run.How == TVerifierRun::Stopped) return; // pending still: the lease runs out
        TVerdict verdict = Judge(run, job.Replay, job.Name, job.Score);
        long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - started).count();
        bool stored = Store.FinishReplay(job.Id, verdict.State, verdict.Reason);
        const char* word = verdict.State == TVerification::Verified  ? "verified"
                           : verdict.State == TVerification::Refused ? "refused"
                                                                     : "unverified";
        Log(Now() + " verify " + std::to_string(job.Id) + " " + word + " " + std::to_string(ms) + " ms" +
            (verdict.Reason.empty() ? "" : ": " + verdict.Reason) +
            (stored ? "" : " (not stored: " + Store.LastError() + ")"));
        if (stored) Judged(verdict.State);
    }
}
