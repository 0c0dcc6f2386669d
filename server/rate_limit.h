// Per-address request limits: at most so many requests of a kind in any minute from one
// client address (the socket's, never a header). Safe to share between threads.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

class TRateLimiter {
  public:
    // `perMinute` requests of each kind per address in any 60 s window.
    explicit TRateLimiter(int perMinute) : Limit(perMinute) {}

    // Counts a request of `kind` (a small number) from `address` at `nowMs` (any monotonic
    // milliseconds) and says whether it is within the limit. Refused requests do not count.
    bool Allow(const std::string& address, int kind, int64_t nowMs);

  private:
    int Limit;
    std::mutex Lock;
    std::unordered_map<std::string, std::deque<int64_t>> Recent; // key: kind and address
    int64_t LastSweep = 0;
};
