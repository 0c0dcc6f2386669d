// Writes 16-bit PCM mono WAV files: the format every sound effect of the game is stored in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

// Writes `samples` as a RIFF/WAVE file (PCM, 16 bits, one channel, `rate` Hz).
// Throws std::runtime_error when the file cannot be written.
void WriteWav(const std::string& path, const std::vector<int16_t>& samples, int rate);

} // namespace sfx
