// The image archive format (.oil): an index of named images, each a PNG picture cut into
// tiles of a fixed size. Pure C++ with no SDL, shared by the game's image list and the
// build-time tools that write and inspect archives. docs/oil-format.md describes the bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oil {

// Limits that every archive must respect; the reader rejects anything beyond them.
constexpr uint32_t MaxImages = 4096;
constexpr uint32_t MaxSide = 16384;
constexpr uint32_t MaxNameLength = 255;

// One image as stored: the picture is Width x Height pixels, cut into tiles of
// TileWidth x TileHeight, frames counted row by row from the top-left tile.
struct TEntry {
    std::string Name;
    uint32_t Width = 0, Height = 0;
    uint32_t TileWidth = 0, TileHeight = 0;
    uint64_t DataOffset = 0, DataLength = 0; // the PNG bytes, from the start of the file
};

// An image to write: its PNG bytes (of exactly Width x Height pixels) and tile size.
struct TImage {
    std::string Name;
    uint32_t Width = 0, Height = 0;
    uint32_t TileWidth = 0, TileHeight = 0;
    std::vector<uint8_t> Png;
};

// Reads and checks the index of an archive held in memory: magic, version, counts, names,
// sizes, tile sizes and data ranges, and that each PNG's own header states the indexed size.
// On any defect returns false with a short reason in `error`, and `entries` is left empty.
bool ReadIndex(const std::vector<uint8_t>& file, std::vector<TEntry>& entries, std::string& error);

// Serialises images into archive bytes, in the order given.
std::vector<uint8_t> Write(const std::vector<TImage>& images);

// Width and height from a PNG's IHDR chunk; false when the bytes are not a PNG header.
bool PngSize(const uint8_t* data, uint64_t length, uint32_t& width, uint32_t& height);

} // namespace oil
