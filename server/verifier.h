// Verifying replays: the game's own `vorlatch --verify -` re-runs each stored replay in a child
// process with limits on processor time, memory, output and wall-clock time, without network,
// inherited descriptors or the server's environment. A bounded pool of threads, each running
// one child at a time, takes pending verifications from the store (with a lease, so several
// servers on one PostgreSQL database share them and a dead server's work is taken up again).
#pragma once

#include "store.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The largest replay the server takes; the game never sends more.
constexpr size_t MaxReplayBytes = 256 * 1024;

struct TVerifierSettings {
    std::string Dir;         // the game's folder: DIR/vorlatch runs with DIR as working directory
    int Workers = 1;         // children at once
    int TimeoutSeconds = 30; // wall-clock time, and processor time, of one verification
    size_t MemoryBytes = size_t(2) << 30; // address space of the child (not in sanitizer builds)
    size_t OutputBytes = 4096;            // more standard output than this is no verdict
};

// How one child ended.
struct TVerifierRun {
    enum { Exited, Signalled, TimedOut, OutputLimit, NotStarted, Stopped } How = NotStarted;
    int Code = 0; // the exit code or the signal
    std::string Output;
    std::string Why; // NotStarted: what failed
};

// Runs DIR/vorlatch --verify - with `replay` on its standard input, within the limits. Ends
// the child's whole process group when it is done, over a limit, or `stop` becomes true. The
// caller ignores SIGPIPE (as the server does): a child may stop reading its input early.
TVerifierRun RunVerifier(const TVerifierSettings& settings, const std::string& replay,
                         const std::atomic<bool>* stop = nullptr);

// The player's name in a replay's header ("name NAME", "\\" and "\xHH" escapes undone);
// false when the header has none before its "data" line.
bool ReplayName(const std::string& replay, std::string& name);

struct TVerdict {
    TVerification State = TVerification::Unverified;
    std::string Reason;
};

// The verdict on a stored score (`name`, `score`) from its replay's run: verified when the
// replay reproduces the score for the same name; refused when it is damaged, unfinished, or
// reproduces another score or name; unverified when it could not say (another build, a crash,
// a limit).
TVerdict Judge(const TVerifierRun& run, const std::string& replay, const std::string& name, long long score);

class TVerifierPool {
  public:
    // `judged` runs after each verdict stored (a verified or refused score changes the table);
    // `log` takes one line of the server's log.
    TVerifierPool(TScoreStore& store, TVerifierSettings settings, std::function<void(TVerification)> judged,
                  std::function<void(const std::string&)> log);
    // Ends the children under way (their replays stay pending) and the threads.
    ~TVerifierPool();
    TVerifierPool(const TVerifierPool&) = delete;
    TVerifierPool& operator=(const TVerifierPool&) = delete;

    // A replay was stored: a waiting thread looks at once (else within a second).
    void Wake();

  private:
    void Work();
    static constexpr int LookEveryMs = 1000;
    TScoreStore& Store;
    TVerifierSettings Settings;
    std::function<void(TVerification)> Judged;
    std::function<void(const std::string&)> Log;
    std::atomic<bool> Stopping{false};
    std::mutex Lock;
    std::condition_variable WakeUp;
    unsigned Wakes = 0;
    std::vector<std::thread> Threads;
};
