// The random generator: a 64-bit permuted congruential generator, so the sequence is the
// same on every machine and library for a given seed.
#include "platform/random.h"

#include <chrono>

namespace {
uint64_t State = 0x853C49E6748FEA9Bull;
constexpr uint64_t Multiplier = 6364136223846793005ull;
constexpr uint64_t Increment = 1442695040888963407ull;

uint32_t Next() {
    uint64_t old = State;
    State = old * Multiplier + Increment;
    uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = uint32_t(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}
} // namespace

void Randomize(uint64_t seed) {
    State = 0;
    Next();
    State += seed;
    Next();
}

uint64_t RandomizeFromClock() {
    uint64_t seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    Randomize(seed);
    return seed;
}

int Random(int n) {
    if (n <= 0) return 0;
    return int((uint64_t(Next()) * uint64_t(n)) >> 32);
}

uint64_t RandomState() {
    return State;
}

void SetRandomState(uint64_t state) {
    State = state;
}
