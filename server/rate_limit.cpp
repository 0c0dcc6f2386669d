// Sliding one-minute windows per address and kind in a fixed table (see rate_limit.h).
#include "rate_limit.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdint>
#include <cstring>
#include <random>

namespace {

constexpr int64_t WindowMs = 60 * 1000;
constexpr int StripeCount = 16; // locks, so threads seldom wait for each other
constexpr int Probes = 8;       // slots looked at for an address

uint64_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    return x ^ (x >> 33);
}

} // namespace

TRateLimiter::TRateLimiter(int perMinute, size_t slots) : Limit(perMinute) {
    // A secret seed: nobody can pick addresses that crowd one corner of the table.
    std::random_device random;
    Seed = (uint64_t(random()) << 32) ^ random();
    size_t each = std::max<size_t>(Probes, slots / StripeCount);
    for (int i = 0; i < StripeCount; ++i) {
        Stripes.push_back(std::make_unique<TStripe>());
        Stripes.back()->Slots.resize(each);
    }
}

size_t TRateLimiter::MemoryBytes() const {
    size_t bytes = 0;
    for (const auto& stripe : Stripes) bytes += sizeof(TStripe) + stripe->Slots.capacity() * sizeof(TSlot);
    return bytes;
}

uint64_t TRateLimiter::KeyOf(const std::string& address, int kind) const {
    unsigned char bytes[16] = {};
    size_t length = 0;
    in6_addr v6{};
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) {
        std::memcpy(bytes, &v4, 4);
        length = 4;
    } else if (inet_pton(AF_INET6, address.c_str(), &v6) == 1) {
        static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        if (std::memcmp(v6.s6_addr, mapped, 12) == 0) {
            std::memcpy(bytes, v6.s6_addr + 12, 4); // an IPv4 client on an IPv6 socket
            length = 4;
        } else {
            std::memcpy(bytes, v6.s6_addr, 8); // the /64
            length = 8;
        }
    }
    uint64_t key = Mix(Seed ^ uint64_t(kind + 1) * 0x9e3779b97f4a7c15ULL);
    if (length == 0) {
        for (unsigned char c : address) key = Mix(key ^ c);
    } else {
        for (size_t i = 0; i < length; ++i) key = Mix(key ^ bytes[i] ^ (uint64_t(i) << 8));
    }
    return key ? key : 1;
}

bool TRateLimiter::Allow(const std::string& address, int kind, int64_t nowMs) {
    uint64_t key = KeyOf(address, kind);
    TStripe& stripe = *Stripes[key % Stripes.size()];
    const size_t size = stripe.Slots.size();
    const uint32_t now = uint32_t(nowMs);
    // Milliseconds since a moment, safe across the 32-bit wrap (every 49 days).
    auto age = [now](uint32_t then) { return int64_t(uint32_t(now - then)); };
    std::lock_guard<std::mutex> hold(stripe.Lock);
    size_t start = size_t(key / Stripes.size()) % size;
    TSlot* slot = nullptr;
    TSlot* lightest = nullptr;
    int64_t lightestCount = INT64_MAX;
    for (int p = 0; p < Probes; ++p) {
        TSlot& s = stripe.Slots[(start + size_t(p)) % size];
        if (s.Key == key) {
            slot = &s;
            break;
        }
        // A free slot, or one whose last request left the window, may be taken; else the one
        // with the fewest requests goes: a flood of new addresses pushes out its own kind,
        // never a client at its limit.
        if (s.Key == 0 || s.Used == 0 || age(s.Time[(s.First + s.Used - 1) % Marks]) >= WindowMs) {
            if (lightestCount > -1) {
                lightest = &s;
                lightestCount = -1;
            }
            continue;
        }
        int64_t count = 0;
        for (int i = 0; i < s.Used; ++i) count += s.Count[(s.First + i) % Marks];
        if (count < lightestCount) {
            lightest = &s;
            lightestCount = count;
        }
    }
    if (!slot) {
        slot = lightest;
        slot->Key = key;
        slot->First = slot->Used = 0;
    }
    // Moments that left the window no longer count.
    while (slot->Used > 0 && age(slot->Time[slot->First]) >= WindowMs) {
        slot->First = uint8_t((slot->First + 1) % Marks);
        --slot->Used;
    }
    int64_t counted = 0;
    for (int i = 0; i < slot->Used; ++i) counted += slot->Count[(slot->First + i) % Marks];
    if (counted >= Limit) return false;
    int last = (slot->First + slot->Used - 1) % Marks;
    // Above Marks a minute, requests of one step share a moment: the steps are WindowMs /
    // (Marks - 1) long, so Marks moments always reach back past the window.
    const uint32_t step = uint32_t(WindowMs / (Marks - 1));
    if (Limit > Marks && slot->Used > 0 && slot->Time[last] / step == now / step) {
        slot->Time[last] = now;
        ++slot->Count[last];
        return true;
    }
    if (slot->Used == Marks) {
        // Not reached in practice: each moment is of a step of its own, so with Marks of them
        // the oldest has left the window already.
        slot->First = uint8_t((slot->First + 1) % Marks);
        --slot->Used;
    }
    int next = (slot->First + slot->Used) % Marks;
    slot->Time[next] = now;
    slot->Count[next] = 1;
    ++slot->Used;
    return true;
}
