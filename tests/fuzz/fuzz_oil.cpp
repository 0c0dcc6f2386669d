// Fuzz target: the image archive's index reader must refuse damage without reading out of bounds.
#include "platform/oil_archive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size);
    std::vector<oil::TEntry> entries;
    std::string error;
    if (oil::ReadIndex(file, entries, error))
        for (const auto& e : entries)
            if (e.DataOffset + e.DataLength > size || e.TileWidth > e.Width || e.TileHeight > e.Height)
                __builtin_trap();
    return 0;
}
