// Reader and writer of the .oil image archive. The reader trusts nothing in the file: every
// count, length and offset is checked against the bytes actually present.
#include "platform/oil_archive.h"

#include <cstring>
#include <set>

namespace oil {
namespace {

constexpr char Magic[4] = {'V', 'O', 'I', 'L'};
constexpr uint32_t Version = 1;

// Reads little-endian integers and raw text from a byte vector, advancing Pos only after a read
// succeeds. Each read first checks that enough bytes remain, so Pos never passes the end and a
// short file just returns false.
class TReader {
  public:
    explicit TReader(const std::vector<uint8_t>& bytes) : Bytes(bytes) {}
    bool U16(uint32_t& v) {
        // Pos never exceeds the size, so this subtraction cannot wrap.
        if (Bytes.size() - Pos < 2) return false;
        v = uint32_t(Bytes[Pos]) | uint32_t(Bytes[Pos + 1]) << 8;
        Pos += 2;
        return true;
    }
    bool U32(uint32_t& v) {
        if (Bytes.size() - Pos < 4) return false;
        v = 0;
        // The loop runs from the highest byte down, so bytes 01 02 03 04 give 0x04030201, the byte
        // order that PutU32 writes.
        for (int i = 3; i >= 0; --i) v = v << 8 | Bytes[Pos + i];
        Pos += 4;
        return true;
    }
    bool U64(uint64_t& v) {
        uint32_t lo, hi;
        if (!U32(lo) || !U32(hi)) return false;
        // Made of two U32 reads, low word first; if either fails, v is left unchanged.
        v = uint64_t(hi) << 32 | lo;
        return true;
    }
    bool Text(uint32_t length, std::string& out) {
        if (Bytes.size() - Pos < length) return false;
        out.assign(reinterpret_cast<const char*>(Bytes.data() + Pos), length);
        Pos += length;
        return true;
    }
    size_t Pos = 0;

  private:
    // Only a reference is kept, so the vector must outlive the reader.
    const std::vector<uint8_t>& Bytes;
};

void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    PutU32(out, uint32_t(v));
    PutU32(out, uint32_t(v >> 32));
}

// Clearing entries means a failed read never leaves a partial list behind. Returning false lets
// callers write `return Fail(...)`.
bool Fail(std::string& error, std::vector<TEntry>& entries, const std::string& why) {
    error = why;
    entries.clear();
    return false;
}

} // namespace

bool PngSize(const uint8_t* data, uint64_t length, uint32_t& width, uint32_t& height) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A PNG's IHDR chunk follows the 8-byte signature and a 4-byte chunk length, so its type sits
    // at 12..15, the width at 16..19 and the height at 20..23. That is why 24 bytes are needed.
    if (length < 24 || std::memcmp(data, signature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    // PNG stores numbers big-endian, unlike the archive's own little-endian fields.
    auto be32 = [&](size_t at) {
        return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 |
               data[at + 3];
    };
    width = be32(16);
    height = be32(20);
    return true;
}

bool ReadIndex(const std::vector<uint8_t>& file, std::vector<TEntry>& entries, std::string& error) {
    entries.clear();
    TReader in(file);
    std::string magic;
    uint32_t version = 0, count = 0;
    if (!in.Text(4, magic) || std::memcmp(magic.data(), Magic, 4) != 0)
        return Fail(error, entries, "not an image archive");
    if (!in.U32(version) || version != Version) return Fail(error, entries, "unknown archive version");
    // The count is capped before the loop, so a corrupt count cannot cause thousands of reads or
    // allocations.
    if (!in.U32(count) || count > MaxImages) return Fail(error, entries, "bad image count");
    std::set<std::string> names;
    for (uint32_t i = 0; i < count; ++i) {
        TEntry e;
        uint32_t nameLength = 0;
        if (!in.U16(nameLength) || nameLength == 0 || nameLength > MaxNameLength)
            return Fail(error, entries, "bad name length");
        if (!in.Text(nameLength, e.Name)) return Fail(error, entries, "truncated index");
        // Only printable ASCII without space (0x21 to 0x7E) is allowed.
        for (unsigned char c : e.Name)
            if (c < 0x21 || c > 0x7E) return Fail(error, entries, "bad character in a name");
        // insert reports false in .second when the name is already present.
        if (!names.insert(e.Name).second) return Fail(error, entries, "duplicate name " + e.Name);
        if (!in.U32(e.Width) || !in.U32(e.Height) || !in.U32(e.TileWidth) || !in.U32(e.TileHeight) ||
            !in.U64(e.DataOffset) || !in.U64(e.DataLength))
            return Fail(error, entries, "truncated index");
        if (e.Width == 0 || e.Height == 0 || e.Width > MaxSide || e.Height > MaxSide)
            return Fail(error, entries, "bad picture size of " + e.Name);
        if (e.TileWidth == 0 || e.TileHeight == 0 || e.TileWidth > e.Width || e.TileHeight > e.Height)
            return Fail(error, entries, "bad tile size of " + e.Name);
        // Comparing the offset first keeps the subtraction from wrapping. For example, with a
        // 100-byte file, offset 90 and length 20, the check 20 > 10 rejects the entry.
        if (e.DataOffset > file.size() || e.DataLength > file.size() - e.DataOffset)
            return Fail(error, entries, "data of " + e.Name + " lies outside the file");
        uint32_t pngWidth = 0, pngHeight = 0;
        if (!PngSize(file.data() + e.DataOffset, e.DataLength, pngWidth, pngHeight) || pngWidth != e.Width ||
            pngHeight != e.Height)
            return Fail(error, entries, "picture of " + e.Name + " does not match its index");
        entries.push_back(std::move(e));
    }
    return true;
}

std::vector<uint8_t> Write(const std::vector<TImage>& images) {
    std::vector<uint8_t> out(Magic, Magic + 4);
    PutU32(out, Version);
    PutU32(out, uint32_t(images.size()));
    // The 12 header bytes (magic, version, count) come first. Each entry adds 2 + name + 32 bytes,
    // so a single image named "ab" puts its PNG at offset 48.
    size_t indexSize = out.size();
    for (const TImage& image : images) indexSize += 2 + image.Name.size() + 4 * 4 + 8 * 2;
    uint64_t offset = indexSize;
    for (const TImage& image : images) {
        PutU16(out, uint32_t(image.Name.size()));
        out.insert(out.end(), image.Name.begin(), image.Name.end());
        PutU32(out, image.Width);
        PutU32(out, image.Height);
        PutU32(out, image.TileWidth);
        PutU32(out, image.TileHeight);
        PutU64(out, offset);
        PutU64(out, image.Png.size());
        offset += image.Png.size();
    }
    // The PNGs are appended in index order, so each one starts at the offset recorded for it
    // above.
    for (const TImage& image : images) out.insert(out.end(), image.Png.begin(), image.Png.end());
    return out;
}

} // namespace oil
