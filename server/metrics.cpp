// The server's counters (see metrics.h).
#include "metrics.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Requests are counted in a kind-by-status table. A kind not found in Kinds falls to the last row.
// A status not among the first StatusCount - 1 entries falls to the last column, so unknown values
// still get counted. The loops do not stop at a match, so a later equal entry wins.
void TServerMetrics::Answered(const char* kind, int status, int64_t ms) {
    int k = KindCount - 1;
    for (int i = 0; i < KindCount; ++i)
        if (std::strcmp(Kinds[i], kind) == 0) k = i;
    int s = StatusCount - 1;
    for (int i = 0; i < StatusCount - 1; ++i)
        if (Statuses[i] == status) s = i;
    Requests[k][s].fetch_add(1, std::memory_order_relaxed);
    // Negative times are clamped to zero so that the uint64_t cast below cannot wrap around to a
    // huge sum.
    if (ms < 0) ms = 0;
    int b = 0;
    while (b<AnswerBucketCount&& double(ms) / 1000> AnswerBuckets[b]) ++b;
    AnswerCounts[b].fetch_add(1, std::memory_order_relaxed);
    // The sum is kept in whole microseconds (ms times 1000), and Render divides it by 1e6 to get
    // seconds.
    AnswerMicros.fetch_add(uint64_t(ms) * 1000, std::memory_order_relaxed);
}

void TServerMetrics::Batch(size_t scores, bool committed) {
    int b = 0;
    while (b<BatchBucketCount&& int(scores)> BatchBuckets[b]) ++b;
    Batches[b].fetch_add(1, std::memory_order_relaxed);
    BatchScores.fetch_add(scores, std::memory_order_relaxed);
    if (committed) Commits.fetch_add(1, std::memory_order_relaxed);
}

namespace {

void Line(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Output longer than the 255 characters the buffer holds is cut off by vsnprintf rather than
// overflowing. Each call appends exactly one line.
void Line(std::string& out, const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
    out += '\n';
}

// One metric without labels: its help, its type and its value.
void Single(std::string& out, const char* name, const char* type, const char* help,
            unsigned long long value) {
    Line(out, "# HELP %s %s", name, help);
    Line(out, "# TYPE %s %s", name, type);
    Line(out, "%s %llu", name, value);
}

// Each counter is loaded on its own with relaxed order, so one render can mix values taken at
// slightly different moments.
unsigned long long Get(const std::atomic<uint64_t>& value) {
    return (unsigned long long)value.load(std::memory_order_relaxed);
}

} // namespace

// The output is the Prometheus text format: HELP and TYPE lines before each metric family.
std::string TServerMetrics::Render(size_t openConnections, bool storageOk) const {
    std::string out;
    Line(out, "# HELP vorlatch_requests_total Requests answered, by kind and status.");
    Line(out, "# TYPE vorlatch_requests_total counter");
    unsigned long long limited = 0;
    for (int k = 0; k < KindCount; ++k)
        for (int s = 0; s < StatusCount; ++s) {
            unsigned long long n = Get(Requests[k][s]);
            // 429s are summed over all kinds before zero cells are skipped, so the rate-limited
            // total is printed even when it is 0.
            if (Statuses[s] == 429) limited += n;
            // Cells that are still zero are left out of the output.
            if (n == 0) continue;
            if (Statuses[s] == 0)
                Line(out, "vorlatch_requests_total{kind=\"%s\",status=\"other\"} %llu", Kinds[k], n);
            else
                Line(out, "vorlatch_requests_total{kind=\"%s\",status=\"%d\"} %llu", Kinds[k], Statuses[s],
                     n);
        }
    Line(out, "# HELP vorlatch_answer_seconds Time from a complete request to its answer.");
    Line(out, "# TYPE vorlatch_answer_seconds histogram");
    unsigned long long total = 0;
    // Bucket counts are made cumulative by the running total, so the +Inf bucket, reached at b ==
    // AnswerBucketCount, equals the count line.
    for (int b = 0; b <= AnswerBucketCount; ++b) {
        total += Get(AnswerCounts[b]);
        if (b < AnswerBucketCount)
            Line(out, "vorlatch_answer_seconds_bucket{le=\"%g\"} %llu", AnswerBuckets[b], total);
        else
            Line(out, "vorlatch_answer_seconds_bucket{le=\"+Inf\"} %llu", total);
    }
    Line(out, "vorlatch_answer_seconds_sum %.6f", double(Get(AnswerMicros)) / 1e6);
    Line(out, "vorlatch_answer_seconds_count %llu", total);
    Line(out, "# HELP vorlatch_batch_scores Scores per batch given to the database (one transaction each).");
    Line(out, "# TYPE vorlatch_batch_scores histogram");
    total = 0;
    for (int b = 0; b <= BatchBucketCount; ++b) {
        total += Get(Batches[b]);
        if (b < BatchBucketCount)
            Line(out, "vorlatch_batch_scores_bucket{le=\"%d\"} %llu", BatchBuckets[b], total);
        else
            Line(out, "vorlatch_batch_scores_bucket{le=\"+Inf\"} %llu", total);
    }
    Line(out, "vorlatch_batch_scores_sum %llu", Get(BatchScores));
    Line(out, "vorlatch_batch_scores_count %llu", total);
    Single(out, "vorlatch_commits_total", "counter", "Batches committed with at least one score stored.",
           Get(Commits));
    Single(out, "vorlatch_rate_limited_total", "counter", "Requests refused by the per-address limits (429).",
           limited);
    Single(out, "vorlatch_database_errors_total", "counter", "Failed calls to the database.", Get(DbErrors));
    Line(out, "# HELP vorlatch_verifications_total Replays verified by this server, by verdict.");
    Line(out, "# TYPE vorlatch_verifications_total counter");
    for (int v : {0, 2, 3})
        Line(out, "vorlatch_verifications_total{verdict=\"%s\"} %llu", Verdicts[v], Get(VerdictCounts[v]));
    Single(out, "vorlatch_open_connections", "gauge", "Client connections open now.", openConnections);
    Single(out, "vorlatch_storage_ok", "gauge", "1 when a score sent now could be stored.",
           storageOk ? 1 : 0);
    return out;
}
