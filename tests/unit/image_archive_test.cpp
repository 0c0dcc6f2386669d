// The image archive: what the writer produces reads back, and every kind of damage to a file
// is caught by the reader and by the image list, which then reports the load error and stays
// empty rather than crashing.
#include "platform/image_list.h"
#include "platform/oil_archive.h"
#include "platform/screen.h"
#include "platform/trace.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A real archive made by the build: the menu images.
std::vector<uint8_t> MenuArchive() {
    return ReadAll(std::string(GAME_DIR) + "/Data/data1.oil");
}

TEST(ImageArchive, BuiltArchiveReadsAndRewritesToTheSameBytes) {
    std::vector<uint8_t> file = MenuArchive();
    std::vector<oil::TEntry> entries;
    std::string error;
    ASSERT_TRUE(oil::ReadIndex(file, entries, error)) << error;
    ASSERT_GE(entries.size(), 2u);
    std::vector<oil::TImage> images;
    for (const auto& e : entries) {
        oil::TImage image{e.Name, e.Width, e.Height, e.TileWidth, e.TileHeight, {}};
        image.Png.assign(file.begin() + long(e.DataOffset), file.begin() + long(e.DataOffset + e.DataLength));
        images.push_back(image);
    }
    EXPECT_EQ(oil::Write(images), file);
}

// Damages the first entry of a valid archive in one way each and expects the reader to refuse.
TEST(ImageArchive, ReaderRefusesEveryDamagedIndex) {
    const std::vector<uint8_t> good = MenuArchive();
    std::vector<oil::TEntry> entries;
    std::string error;
    ASSERT_TRUE(oil::ReadIndex(good, entries, error));
    const size_t nameLength = entries[0].Name.size();
    const size_t sizes = 12 + 2 + nameLength; // first entry's Width field
    auto put32 = [](std::vector<uint8_t>& f, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    const struct {
        const char* What;
        std::function<void(std::vector<uint8_t>&)> Damage;
    } cases[] = {
        {"empty", [](auto& f) { f.clear(); }},
        {"bad magic", [](auto& f) { f[0] = 'X'; }},
        {"bad version", [&](auto& f) { put32(f, 4, 7); }},
        {"huge count", [&](auto& f) { put32(f, 8, 0xFFFFFFFF); }},
        {"count beyond the index", [&](auto& f) { put32(f, 8, uint32_t(entries.size() + 1)); }},
        {"zero name length", [](auto& f) { f[12] = 0, f[13] = 0; }},
        {"truncated index", [&](auto& f) { f.resize(sizes + 3); }},
        {"zero width", [&](auto& f) { put32(f, sizes, 0); }},
        {"tile wider than the picture", [&](auto& f) { put32(f, sizes + 8, 100000); }},
        {"zero tile height", [&](auto& f) { put32(f, sizes + 12, 0); }},
        {"data offset past the end", [&](auto& f) { put32(f, sizes + 16, 0x7FFFFFFF); }},
        {"data length past the end", [&](auto& f) { put32(f, sizes + 24, 0x7FFFFFFF); }},
        {"size that does not match the picture", [&](auto& f) { put32(f, sizes, entries[0].Width + 1); }},
        {"truncated data", [&](auto& f) { f.resize(f.size() - 1); }},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> file = good;
        c.Damage(file);
        std::vector<oil::TEntry> out;
        EXPECT_FALSE(oil::ReadIndex(file, out, error)) << c.What;
        EXPECT_TRUE(out.empty()) << c.What;
    }
}

TEST(ImageList, DamagedOrMissingFileReportsTheLoadErrorAndLeavesTheListEmpty) {
    std::string dir = testing::TempDir();
    std::string trace = dir + "image_list_trace.txt";
    TraceOpen(trace);
    TOmegaImageList list(nullptr);
    EXPECT_FALSE(list.LoadFromFile(dir + "no-such-file.oil"));
    EXPECT_EQ(list.Count(), 0);

    // A valid index whose picture bytes are garbage: only decoding can find this out.
    std::vector<uint8_t> file = MenuArchive();
    std::vector<oil::TEntry> entries;
    std::string error;
    ASSERT_TRUE(oil::ReadIndex(file, entries, error));
    const auto& last = entries.back();
    for (uint64_t i = 40; i < last.DataLength; ++i) file[last.DataOffset + i] = uint8_t(i * 7);
    WriteAll(dir + "garbled.oil", file);
    EXPECT_FALSE(list.LoadFromFile(dir + "garbled.oil"));
    EXPECT_EQ(list.Count(), 0);

    ASSERT_TRUE(list.LoadFromFile(std::string(GAME_DIR) + "/Data/data1.oil"));
    EXPECT_EQ(list.Count(), int(entries.size()));
    TraceClose();
    std::ifstream in(trace);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The message names the file where it was looked for, and why.
    const std::string prefix = "0 message Cannot be loaded - file error or file crypted! " + dir;
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), prefix + "no-such-file.oil: cannot open the file.\n");
    EXPECT_EQ(text.substr(text.find('\n') + 1, prefix.size() + 13), prefix + "garbled.oil: ") << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

// Loading in two steps: the items exist at once; a picture that cannot be decoded is reported
// when loading finishes, once, and the items (which sprites may hold by then) stay and draw
// nothing. A missing file is reported at once.
TEST(ImageList, LoadingInTwoStepsReportsADamagedPictureWhenItFinishes) {
    std::string dir = testing::TempDir();
    std::string trace = dir + "image_list_two_steps.txt";
    TraceOpen(trace);
    TOmegaImageList list(nullptr);
    EXPECT_FALSE(list.BeginLoading(dir + "no-such-file.oil"));
    EXPECT_EQ(list.Count(), 0);

    std::vector<uint8_t> file = MenuArchive();
    std::vector<oil::TEntry> entries;
    std::string error;
    ASSERT_TRUE(oil::ReadIndex(file, entries, error));
    const auto& first = entries.front();
    for (uint64_t i = 40; i < first.DataLength; ++i) file[first.DataOffset + i] = uint8_t(i * 5);
    WriteAll(dir + "garbled-first.oil", file);
    ASSERT_TRUE(list.BeginLoading(dir + "garbled-first.oil"));
    ASSERT_EQ(list.Count(), int(entries.size()));
    TOmegaImageItem* held = list.Find(entries.back().Name);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Width(), int(entries.back().Width));
    EXPECT_FALSE(list.FinishLoading());
    EXPECT_EQ(list.Count(), int(entries.size()));
    EXPECT_EQ(list.Find(entries.back().Name), held);

    ASSERT_TRUE(list.BeginLoading(std::string(GAME_DIR) + "/Data/data1.oil"));
    EXPECT_TRUE(list.FinishLoading());
    EXPECT_EQ(list.Count(), int(entries.size()));
    TraceClose();
    // One message for the missing file, one for the damaged picture.
    std::ifstream in(trace);
    int messages = 0;
    for (std::string line; std::getline(in, line);)
        messages += line.rfind("0 message Cannot be loaded", 0) == 0;
    EXPECT_EQ(messages, 2);
}

TEST(ImageList, FramesCountRowByRowAndTheTileWidthCanShrink) {
    TOmegaImageList list(nullptr);
    TOmegaImageItem* item = list.AddPixels("bar", 60, 20, 20, 10, std::vector<uint32_t>(60 * 20, 0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->PatternCount(), 6);
    int left = 0, top = 0;
    item->FrameOrigin(4, left, top);
    EXPECT_EQ(left, 20);
    EXPECT_EQ(top, 10);
    item->FrameOrigin(99, left, top);
    EXPECT_EQ(left, 40);
    EXPECT_EQ(top, 10);
    item->SetPatternWidth(7);
    EXPECT_EQ(item->PatternWidth(), 7);
    item->FrameOrigin(0, left, top);
    EXPECT_EQ(left, 0);
    item->SetPatternWidth(0);
    EXPECT_EQ(item->PatternWidth(), 1);
    EXPECT_EQ(list.Find("bar"), item);
    EXPECT_EQ(list.Find("Bar"), nullptr); // names are case-sensitive
}

} // namespace
