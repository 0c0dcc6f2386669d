// What the score server answers: one request target and client address in, one response
// out. No sockets here, so the whole protocol is testable without a network.
#pragma once

#include "metrics.h"
#include "payload.h"
#include "rate_limit.h"
#include "store.h"
#include "tokens.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

constexpr const char* ServerName = "vorlatch-scores";
constexpr const char* ServerVersion = "1.0.0";
// Longer request targets are refused (414) before anything reads them.
constexpr size_t MaxTargetLength = 4096;
// The world table's length.
constexpr int TableRows = 100;

struct TResponse {
    int Status = 404;
    std::string ContentType = "text/plain; charset=us-ascii";
    std::string Body;
    std::vector<std::pair<std::string, std::string>> Headers;
    // For the log: handshake, submission, page, json or other.
    const char* Kind = "other";
    // Why a 503 was answered (the database's error), for the log only.
    std::string Why;
};

// What a request still needs once its checks passed: a score to store, or the table to read.
// Both wait on threads of their own, never on the thread that serves connections.
struct TPending {
    enum { Score, Page, Json, Replay } Kind = Score;
    TScoreEntry Entry;
    int64_t NowMs = 0;
    // A replay: the token of its submission and, once read, the body. It holds one of the
    // upload places until it is stored or refused (ReleaseUpload).
    std::string TokenId;
    std::string Bytes;
    int64_t Now = 0;
};

struct TServiceSettings {
    char Key = 'V';               // the submission key character the game sends
    int RatePerMinute = 10;       // handshakes, submissions and replays, per address and minute
    bool RequireVerified = false; // the table shows verified scores only
    int ReplayPlaces = 32;        // replays read or waiting to be stored at once; beyond them 503
};

class TScoreService {
  public:
    TScoreService(TScoreStore& store, const TTokenIssuer& tokens, TServiceSettings settings);
    ~TScoreService();

    // `method` and `target` as received; `address` the client's socket address; `now` seconds
    // since 1970; `nowMs` monotonic milliseconds for the rate limits. Waits for a submission's
    // commit.
    TResponse Handle(const std::string& method, const std::string& target, const std::string& address,
                     int64_t now, int64_t nowMs);
    // The same in two steps, for a server that must not wait: true with the answer in
    // `answer`, or false with what is left to do in `pending`; then Finish(pending) stores the
    // score with the other scores that come meanwhile, or reads the table for all pages asked
    // for meanwhile, and hands `later` the answer on the writer's or the reader's thread.
    bool Begin(const std::string& method, const std::string& target, const std::string& address, int64_t now,
               int64_t nowMs, TResponse& answer, TPending& pending);
    void Finish(TPending pending, std::function<void(TResponse)> later);
    // A replay's upload ended before it was handed to Finish (refused, cut off): its place is free.
    void ReleaseUpload() { UploadsHeld.fetch_sub(1); }
    // Runs on the replay writer's thread after each replay stored (the verifiers look at once).
    void OnReplayStored(std::function<void()> stored) { ReplayStored = std::move(stored); }
    // A verdict changed what the table shows: the next page is read anew.
    void TableChanged();
    // Whether a score sent now could be stored (see TScoreWriter::StorageOk).
    bool StorageOk() const { return Writer.StorageOk(); }
    TServerMetrics& Metrics() { return Counters; }
    // GET /healthz, for load balancers: 200 while a score could be stored, else 503. Answered
    // from what the storage checks found (at most a second old), never waiting for the database.
    TResponse Health() const;

  private:
    // A page answer around a rendered table.
    static TResponse PageAnswer(bool json, std::string body);
    void ReadPages();
    // Stores the replays handed over, one after another, and answers each.
    void WriteReplays();
    // The refusal of a replay's upload before its body is read (true), or its place taken.
    bool CheckReplay(const TScoreQuery& query, const std::string& address, int64_t now, int64_t nowMs,
                     TResponse& answer, TPending& pending);
    // After a batch, before its scores are answered: when a stored score may be on the table,
    // the table is read and rendered anew here, once per batch, so that pages keep being
    // answered from the rendered table while scores arrive, and a player who got OK finds
    // the score on the page.
    void AfterBatch(const std::vector<const TScoreEntry*>& entries, const std::vector<TStoreResult>& results);
    // A submission's answer when it is refused before the store (true), else the score to store.
    bool Check(const std::string& inf, int64_t now, TResponse& answer, TScoreEntry& entry);
    TResponse AnswerFor(TStoreResult result);
    // The page (or its JSON) as rendered at most PageCacheMs ago and not older than this
    // server's last stored score that made the table; names hidden meanwhile leave within that
    // time. False when it must be read again.
    bool CachedTable(bool json, int64_t nowMs, std::string& body);

    static constexpr int64_t PageCacheMs = 1000;
    std::mutex CacheLock;
    struct TCached {
        std::string Body;
        int64_t RenderedMs = 0;
        bool Valid = false;
    } Cache[2];
    uint64_t Generation = 0;           // bumped by every batch that may change the table
    std::atomic<int64_t> LastNowMs{0}; // the latest request's time, for the batch's rendering
    // The table as last read: a score below its last row, with a full table, leaves it as is.
    size_t ShownRows = 0;
    long long LowestShown = 0;

    // Pages waiting for the table to be read, and the thread that reads it once for them all.
    std::mutex PageLock;
    std::condition_variable PageWake;
    std::vector<std::pair<TPending, std::function<void(TResponse)>>> PageQueue;
    bool PageStopping = false;
    std::thread PageReader;

    // Replays to store, and the thread that stores them; places taken by uploads under way.
    std::mutex ReplayLock;
    std::condition_variable ReplayWake;
    std::vector<std::pair<TPending, std::function<void(TResponse)>>> ReplayQueue;
    bool ReplayStopping = false;
    std::thread ReplayWriter;
    std::atomic<int> UploadsHeld{0};
    std::function<void()> ReplayStored;

    TScoreStore& Store;
    const TTokenIssuer& Tokens;
    TServiceSettings Settings;
    TRateLimiter Limits;
    TServerMetrics Counters;
    TScoreWriter Writer; // last: stopped first, while everything its answers use is still there
};
