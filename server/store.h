// Where the scores live, behind one small interface so that another database can take the
// place of SQLite. A backend is shared by the server's threads and must be safe for that.
#pragma once

#include "metrics.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct TScoreEntry {
    std::string Name;
    long long Score = 0;
    std::string Text;
    int64_t Created = 0; // seconds since 1970
    std::string TokenId; // a score per token: the store refuses a second one
};

enum class TStoreResult { Stored, TokenUsed, Failed };

// One row of the world table: a name's best score (the earliest of equal ones).
struct TTableRow {
    std::string Name;
    long long Score = 0;
    std::string Text;
    int64_t Created = 0;
    long long Id = 0;      // the stored score's id, for --remove
    bool Verified = false; // its replay reproduced it
};

// What the server knows of a score's replay. Refused scores (their replay disagrees) never
// show; the others show, verified ones marked.
enum class TVerification { Unverified = 0, Pending = 1, Verified = 2, Refused = 3 };

// A replay's fate at the store: kept for its submission, or why not.
enum class TReplayResult { Stored, NoSubmission, HasReplay, Failed };

// A pending verification handed to one verifier, with what its replay must reproduce.
struct TReplayJob {
    long long Id = 0; // the score's id
    std::string Name;
    long long Score = 0;
    std::string Replay;
    int Tries = 0; // how often it was taken, this time included
};

class TScoreStore {
  public:
    virtual ~TScoreStore() = default;
    // Stores scores in one transaction with one sync, each using up its token; `results[i]`
    // answers `entries[i]`. A score refused (its token used, in the database or earlier in
    // the batch) refuses that score alone. Stored means durable: the row survives a crash or a
    // power cut from the moment this returns.
    virtual void StoreBatch(const std::vector<const TScoreEntry*>& entries,
                            std::vector<TStoreResult>& results) = 0;
    // One score alone (see TScoreWriter for scores that arrive together).
    TStoreResult Store(const TScoreEntry& entry) {
        std::vector<TStoreResult> results;
        StoreBatch({&entry}, results);
        return results.empty() ? TStoreResult::Failed : results[0];
    }
    // The best score of each name not hidden, highest first (equal scores: the earlier first),
    // at most `limit` rows. False when the store cannot be read (the database is down).
    // Refused scores are never read; `verifiedOnly` reads each name's best verified score.
    virtual bool ReadTop(int limit, std::vector<TTableRow>& rows, bool verifiedOnly = false) = 0;
    // ReadTop, with no rows on a failure.
    std::vector<TTableRow> Top(int limit, bool verifiedOnly = false) {
        std::vector<TTableRow> rows;
        if (!ReadTop(limit, rows, verifiedOnly)) rows.clear();
        return rows;
    }
    // Keeps `replay` for the stored score of token `tokenId` (one per score), durably, and
    // marks the score pending. `now` seconds since 1970.
    virtual TReplayResult StoreReplay(const std::string& tokenId, const std::string& replay, int64_t now) = 0;
    // Leases one pending verification until `now` + `leaseSeconds` (another server may take
    // it after that, should this one die mid-way); false when none is waiting or on a failure.
    // A replay taken `MaxReplayTries` times already is given up (left unverified) instead.
    virtual bool TakeReplay(int64_t now, int leaseSeconds, TReplayJob& job) = 0;
    // The verifier's verdict on score `id`: Verified, Refused or Unverified, and why. A refused
    // score leaves the table: its name's best row is made again from the name's other scores.
    virtual bool FinishReplay(long long id, TVerification state, const std::string& reason) = 0;
    // The state and reason of score `id`, for the tests and the operator; false when none.
    virtual bool ReadVerification(long long id, TVerification& state, std::string& reason) = 0;
    // Takes a name off the table, or puts it back; its rows stay. Names match whatever their
    // case ("Bob" hides "bob" too). False on a storage failure.
    virtual bool SetHidden(const std::string& name, bool hidden) = 0;
    // The stored names that `name` matches (whatever their case). False on a storage failure.
    virtual bool NamesLike(const std::string& name, std::vector<std::string>& names) = 0;
    // Deletes one stored score by its id; its name's best row is made again from the rest.
    // 1 when deleted, 0 when there is no such score, -1 on a storage failure.
    virtual int RemoveScore(long long id) = 0;
    // Whether a score could be stored now. A quick look (the database answers, its files are
    // writable, the disk has room); `thorough` also writes, to see a failed store recover.
    virtual bool Probe(bool thorough) = 0;
    // The database's last error, for the log.
    std::string LastError() {
        std::lock_guard<std::mutex> hold(ErrorLock);
        return Error;
    }

  protected:
    void SetError(const std::string& error) {
        std::lock_guard<std::mutex> hold(ErrorLock);
        Error = error;
        while (!Error.empty() && (Error.back() == '\n' || Error.back() == ' ')) Error.pop_back();
        for (char& c : Error)
            if (c == '\n') c = ' ';
    }

  private:
    std::mutex ErrorLock;
    std::string Error;
};

// The tables' layout, kept in the database's schema_version: a newer server brings an older
// database up to it on start (in one transaction); an older server refuses a newer database.
constexpr int SchemaVersion = 3;
// The refusal of a database of schema `version`, newer than this server's.
std::string NewerSchemaError(int version);

// A replay whose verification was taken this often (its servers died mid-way) stays unverified.
constexpr int MaxReplayTries = 3;

// Every database call is bounded by this time: a stalled database gives 503, never a hang.
constexpr int DefaultDbTimeoutMs = 5000;

// Opens the store named by `databaseAddress`: "sqlite:PATH" (created when missing), or PostgreSQL as
// "postgresql://..." or "postgresql:CONNINFO". Null with a reason in `error` when the address or
// the database is unusable.
// `timeoutMs` bounds every call to the database (connecting, waiting for a lock, a statement).
// `create`: an SQLite file is made when missing and the schema made or upgraded; else (for
// --hide, --remove) a missing file is an error (a mistyped path) and the schema must be this
// server's, so that a database user who may only write the table's rows can change it.
std::unique_ptr<TScoreStore> OpenScoreStore(const std::string& databaseAddress, std::string& error,
                                            int timeoutMs = DefaultDbTimeoutMs, bool create = true);

// The file beside the store that keeps the token secret ("PATH.secret" for "sqlite:PATH");
// empty for a database that is not a file (then --secret names it).
std::string SecretPathFor(const std::string& databaseAddress);

// Group commit: scores that arrive while a batch is being written wait and go together into
// the next one, so many players share one sync. One thread writes; each score's `done` is
// called on it once the score's batch committed (or failed), never before. The same thread
// watches the storage: a failed batch marks it failing, and while it is idle it probes the
// store every second (with a write while failing), so StorageOk() tells whether a score sent
// now could be stored without anyone waiting for the database.
class TScoreWriter {
  public:
    // `metrics`, when given, counts the batches and the database's failures.
    // `afterBatch`, when given, runs on the writer's thread after each batch, before its
    // scores are answered (the service renders the table anew there).
    using TAfterBatch =
        std::function<void(const std::vector<const TScoreEntry*>&, const std::vector<TStoreResult>&)>;
    explicit TScoreWriter(TScoreStore& store, TServerMetrics* metrics = nullptr,
                          TAfterBatch afterBatch = nullptr);
    // Writes what is still queued, then stops.
    ~TScoreWriter();
    TScoreWriter(const TScoreWriter&) = delete;
    TScoreWriter& operator=(const TScoreWriter&) = delete;

    void Add(TScoreEntry entry, std::function<void(TStoreResult)> done);
    bool StorageOk() const { return Healthy.load(std::memory_order_relaxed); }
    // Another reader saw the database fail: failing until a probe finds it back.
    void Failing() {
        Healthy.store(false);
        if (Metrics) Metrics->DatabaseError();
    }

  private:
    void Run();
    static constexpr int ProbeEveryMs = 1000;
    std::atomic<bool> Healthy{true};
    struct TQueued {
        TScoreEntry Entry;
        std::function<void(TStoreResult)> Done;
    };
    TScoreStore& Store;
    TServerMetrics* Metrics;
    TAfterBatch AfterBatch;
    std::mutex Lock;
    std::condition_variable Wake;
    std::vector<TQueued> Queue;
    bool Stopping = false;
    std::thread Thread;
};
