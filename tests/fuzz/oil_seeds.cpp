// Writes small valid image archives, the seed corpus of the archive fuzz target, through the
// archive writer itself: real PNGs (stored, not compressed) of a few sizes and tile cuts.
//   oil_seeds FOLDER
#include "platform/oil_archive.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Computes, one bit at a time, the checksum that ends each PNG chunk; this avoids needing a lookup
// table.
uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // constant is XORed in only after shifting out a 1 bit.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    // Writes the value big-endian, the byte order PNG uses for lengths, sizes and checksums.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// A chunk is its data length, the four type letters, the data, then a checksum taken over the type
// and data only, not the length.
void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    Put32(png, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    Put32(png, Crc32(body.data(), body.size()));
}

// An RGBA PNG of w x h pixels in a simple pattern, its image data in stored deflate blocks.
std::vector<uint8_t> Png(uint32_t w, uint32_t h) {
    std::vector<uint8_t> raw;
    for (uint32_t y = 0; y < h; ++y) {
        // Each row starts with its filter byte, so an image of w x h pixels gives h * (1 + 4w)
        // bytes, for example 5 bytes for 1 x 1.
        raw.push_back(0); // no filter
        for (uint32_t x = 0; x < w; ++x) {
            raw.push_back(uint8_t(x * 40));
            raw.push_back(uint8_t(y * 40));
            raw.push_back(uint8_t((x + y) * 20));
            raw.push_back(uint8_t(x == y ? 128 : 255));
        }
    }
    std::vector<uint8_t> z{0x78, 0x01};
    size_t at = 0;
    do {
        // A stored block holds at most 65535 bytes, so longer data is split; the do-while still
        // writes one empty final block when the data is empty.
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        // Block header byte 1 marks the final block; it is followed by the length and its
        // complement, each little-endian, so 5 bytes gives 05 00 FA FF.
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
    } while (at < raw.size());
    // Running sums for the zlib stream's Adler-32 trailer, taken over the uncompressed bytes and
    // appended big-endian as b then a.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, w);
    Put32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

oil::TImage Image(const std::string& name, uint32_t w, uint32_t h, uint32_t tw, uint32_t th) {
    return {name, w, h, tw, th, Png(w, h)};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: oil_seeds FOLDER\n");
        return 2;
    }
    // The archives are an empty one, a single 1 x 1 image, one image cut into two tiles, and three
    // images with different tile cuts.
    const std::vector<std::vector<oil::TImage>> archives{
        {},
        {Image("a", 1, 1, 1, 1)},
        {Image("tiles", 8, 4, 4, 4)},
        {Image("bike", 6, 6, 3, 2), Image("road", 4, 8, 4, 8), Image("x", 2, 2, 1, 1)},
    };
    int written = 0;
    for (size_t i = 0; i < archives.size(); ++i) {
        // The archive writer builds the bytes, so each seed has the layout the index reader
        // expects.
        const std::vector<uint8_t> bytes = oil::Write(archives[i]);
        const std::string path = std::string(argv[1]) + "/seed" + std::to_string(i) + ".oil";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        // A file that cannot be opened, or a short write, stops the run with exit code 1; files
        // already written are kept.
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
            std::fprintf(stderr, "oil_seeds: cannot write %s\n", path.c_str());
            if (f) std::fclose(f);
            return 1;
        }
        std::fclose(f);
        ++written;
    }
    std::printf("%d archives in %s\n", written, argv[1]);
    return 0;
}
