// Sliding one-minute windows per address and kind (see rate_limit.h).
#include "rate_limit.h"

namespace {
constexpr int64_t WindowMs = 60 * 1000;
}

bool TRateLimiter::Allow(const std::string& address, int kind, int64_t nowMs) {
    std::lock_guard<std::mutex> hold(Lock);
    // Addresses quiet for a minute are forgotten, so the table stays as small as the traffic.
    if (nowMs - LastSweep >= WindowMs) {
        for (auto it = Recent.begin(); it != Recent.end();)
            if (it->second.empty() || nowMs - it->second.back() >= WindowMs)
                it = Recent.erase(it);
            else
                ++it;
        LastSweep = nowMs;
    }
    std::deque<int64_t>& times = Recent[std::to_string(kind) + " " + address];
    while (!times.empty() && nowMs - times.front() >= WindowMs) times.pop_front();
    if (int(times.size()) >= Limit) return false;
    times.push_back(nowMs);
    return true;
}
