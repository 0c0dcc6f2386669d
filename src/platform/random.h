// The game's one random generator. Seeded once at start-up, from the clock or from --seed,
// so that a headless run with a fixed seed repeats exactly.
#pragma once

#include <cstdint>

void Randomize(uint64_t seed);
// Seeds from the clock; returns the seed used.
uint64_t RandomizeFromClock();
// An integer from 0 to n - 1 (0 when n <= 0).
int Random(int n);
// The generator's whole state: a replay starts from it, and a playback inside the running game
// puts the game's own back afterwards.
uint64_t RandomState();
void SetRandomState(uint64_t state);
