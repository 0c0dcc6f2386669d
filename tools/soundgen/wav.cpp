// The WAV writer (see wav.h): a 44-byte RIFF header and little-endian samples.
#include "wav.h"

#include <fstream>
#include <stdexcept>

namespace sfx {

namespace {
void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}
} // namespace

void WriteWav(const std::string& path, const std::vector<int16_t>& samples, int rate) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string out = "RIFF";
    Put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4); // size of the format block
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // one channel
    Put(out, uint32_t(rate), 4);
    Put(out, uint32_t(rate) * 2, 4); // bytes per second
    Put(out, 2, 2);                  // bytes per frame
    Put(out, 16, 2);                 // bits per sample
    out += "data";
    Put(out, dataBytes, 4);
    for (int16_t s : samples) Put(out, uint16_t(s), 2);
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), std::streamsize(out.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

} // namespace sfx
