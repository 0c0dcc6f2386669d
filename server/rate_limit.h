// Per-address request limits: at most so many requests of a kind in any minute from one
// client address (the socket's, never a header; an IPv6 client by its /64, which one host
// usually owns whole). Safe to share between threads. The memory is fixed when made, however
// many addresses come: a full table forgets an address with the fewest recent requests.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TRateLimiter {
  public:
    // `perMinute` requests of each kind per address in any 60 s window; `slots` addresses (of
    // each kind together) remembered at once.
    explicit TRateLimiter(int perMinute, size_t slots = 1 << 14);

    // Counts a request of `kind` (a small number) from `address` at `nowMs` (any monotonic
    // milliseconds) and says whether it is within the limit. Refused requests do not count.
    bool Allow(const std::string& address, int kind, int64_t nowMs);
    // The table's size in bytes, for the operator and the tests.
    size_t MemoryBytes() const;

  private:
    // Up to Marks recent moments per address, each with how many requests it stands for:
    // with a limit of Marks or less every request has its own moment and the window is
    // exact; above it, requests within a fifteenth of the window share one moment (their
    // latest), so the count errs towards refusing, never towards more than the limit.
    static constexpr int Marks = 16;
    struct TSlot {
        uint64_t Key = 0; // 0: free
        uint32_t Time[Marks];
        uint32_t Count[Marks];
        uint8_t First = 0, Used = 0;
    };
    struct TStripe {
        std::mutex Lock;
        std::vector<TSlot> Slots;
    };
    uint64_t KeyOf(const std::string& address, int kind) const;
    int Limit;
    uint64_t Seed;
    std::vector<std::unique_ptr<TStripe>> Stripes;
};
