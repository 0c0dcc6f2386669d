// What the score server answers: one request target and client address in, one response
// out. No sockets here, so the whole protocol is testable without a network.
#pragma once

#include "rate_limit.h"
#include "store.h"
#include "tokens.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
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
};

struct TServiceSettings {
    char Key = 'V';         // the submission key character the game sends
    int RatePerMinute = 10; // handshakes, and submissions, per address and minute
};

class TScoreService {
  public:
    TScoreService(TScoreStore& store, const TTokenIssuer& tokens, TServiceSettings settings);

    // `method` and `target` as received; `address` the client's socket address; `now` seconds
    // since 1970; `nowMs` monotonic milliseconds for the rate limits. Waits for a submission's
    // commit.
    TResponse Handle(const std::string& method, const std::string& target, const std::string& address,
                     int64_t now, int64_t nowMs);
    // The same in two steps, for a server that must not wait: true with the answer in
    // `answer`, or false with a score to store in `entry`; then StoreLater(entry) stores it
    // with the other scores that come meanwhile and hands `later` the answer once their batch
    // committed, on the writer's thread.
    bool Begin(const std::string& method, const std::string& target, const std::string& address, int64_t now,
               int64_t nowMs, TResponse& answer, TScoreEntry& entry);
    void StoreLater(TScoreEntry entry, std::function<void(TResponse)> later);

  private:
    // A submission's answer when it is refused before the store (true), else the score to store.
    bool Check(const std::string& inf, int64_t now, TResponse& answer, TScoreEntry& entry);
    TResponse AnswerFor(TStoreResult result);
    // The page (or its JSON) as rendered at most PageCacheMs ago and not older than this
    // server's last stored score; names hidden meanwhile leave within that time.
    // False when the store cannot be read.
    bool CachedTable(bool json, int64_t nowMs, std::string& body);

    static constexpr int64_t PageCacheMs = 1000;
    std::mutex CacheLock;
    struct TCached {
        std::string Body;
        int64_t RenderedMs = 0;
        bool Valid = false;
    } Cache[2];
    uint64_t Generation = 0; // bumped by every stored score

    TScoreStore& Store;
    const TTokenIssuer& Tokens;
    TServiceSettings Settings;
    TRateLimiter Limits;
    TScoreWriter Writer; // last: stopped first, while everything its answers use is still there
};
