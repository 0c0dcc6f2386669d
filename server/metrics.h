// The server's counters for /metrics (the Prometheus text format) and what /healthz answers.
// Counting is a few relaxed atomic additions per request: no lock on the way of an answer.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class TServerMetrics {
  public:
    static constexpr const char* Kinds[] = {"handshake", "submission", "replay", "page",
                                            "json",      "health",     "other"};
    static constexpr int KindCount = 7;
    static constexpr int Statuses[] = {200, 400, 403, 404, 405, 409, 413, 414, 429, 503, 0}; // 0: any other
    static constexpr int StatusCount = 11;
    static constexpr const char* Verdicts[] = {"unverified", "pending", "verified", "refused"};
    static constexpr double AnswerBuckets[] = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1,
                                               0.25,  0.5,    1,     2.5,  5,     10};
    static constexpr int AnswerBucketCount = 13;
    static constexpr int BatchBuckets[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512};
    static constexpr int BatchBucketCount = 10;

    // One answered request of `kind` (as logged) with `status`, `ms` after it was complete.
    void Answered(const char* kind, int status, int64_t ms);
    // One batch of `scores` given to the database; `committed` when any of it was stored.
    void Batch(size_t scores, bool committed);
    // A replay's verification ended with `state` (a TVerification: 0 unverified, 2 verified,
    // 3 refused).
    void Verdict(int state) { VerdictCounts[state & 3].fetch_add(1, std::memory_order_relaxed); }
    // A failed call to the database (a batch, a read of the table, a check).
    void DatabaseError() { DbErrors.fetch_add(1, std::memory_order_relaxed); }

    // The text for GET /metrics, with the figures only the caller knows.
    std::string Render(size_t openConnections, bool storageOk) const;

  private:
    std::atomic<uint64_t> Requests[KindCount][StatusCount] = {};
    std::atomic<uint64_t> AnswerCounts[AnswerBucketCount + 1] = {}; // the last: above every bucket
    std::atomic<uint64_t> AnswerMicros{0};
    std::atomic<uint64_t> Batches[BatchBucketCount + 1] = {};
    std::atomic<uint64_t> BatchScores{0};
    std::atomic<uint64_t> Commits{0};
    std::atomic<uint64_t> DbErrors{0};
    std::atomic<uint64_t> VerdictCounts[4] = {};
};
