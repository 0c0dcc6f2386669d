// Checks the road's pictures in the race archive against the geometry the level lays them by:
// segments that the road plan can stack meet without a seam, asphalt covers the band the code
// treats as road, scenery tiles repeat seamlessly where the game lays them, walls fill their
// collision boxes and roadside plants stay inside the circle their random turn sweeps.
#include "platform/oil_archive.h"
#include "world/segment_kinds.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

struct TPicture {
    int Width = 0, Height = 0, TileWidth = 0, TileHeight = 0;
    std::vector<uint32_t> Pixels; // premultiplied ARGB
    double Alpha(int x, int y) const {
        if (x < 0 || y < 0 || x >= Width || y >= Height) return 0;
        return (Pixels[size_t(y * Width + x)] >> 24) / 255.0;
    }
    // Colour channel c (0 red, 1 green, 2 blue) of an opaque pixel, 0..1.
    double Channel(int x, int y, int c) const {
        return ((Pixels[size_t(y * Width + x)] >> (16 - 8 * c)) & 255) / 255.0;
    }
};

struct TPngSource {
    const uint8_t* Data;
    size_t Left;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto* src = static_cast<TPngSource*>(closure);
    if (length > src->Left) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, src->Data, length);
    src->Data += length;
    src->Left -= length;
    return CAIRO_STATUS_SUCCESS;
}

const std::map<std::string, TPicture>& RaceArchive() {
    static std::map<std::string, TPicture> pictures = [] {
        std::map<std::string, TPicture> out;
        std::ifstream in(std::string(GAME_DIR) + "/Data/data2.oil", std::ios::binary);
        std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<oil::TEntry> entries;
        std::string error;
        if (!oil::ReadIndex(file, entries, error)) return out;
        for (const auto& e : entries) {
            TPngSource src{file.data() + e.DataOffset, size_t(e.DataLength)};
            cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadPng, &src);
            if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
                TPicture p;
                p.Width = cairo_image_surface_get_width(s);
                p.Height = cairo_image_surface_get_height(s);
                p.TileWidth = int(e.TileWidth);
                p.TileHeight = int(e.TileHeight);
                cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.Width, p.Height);
                cairo_t* cr = cairo_create(argb);
                cairo_set_source_surface(cr, s, 0, 0);
                cairo_paint(cr);
                cairo_destroy(cr);
                cairo_surface_flush(argb);
                p.Pixels.resize(size_t(p.Width * p.Height));
                for (int y = 0; y < p.Height; ++y)
                    std::memcpy(&p.Pixels[size_t(y * p.Width)],
                                cairo_image_surface_get_data(argb) + y * cairo_image_surface_get_stride(argb),
                                size_t(p.Width) * 4);
                cairo_surface_destroy(argb);
                out[e.Name] = std::move(p);
            }
            cairo_surface_destroy(s);
        }
        return out;
    }();
    return pictures;
}

const TPicture& Picture(const std::string& name) {
    static const TPicture none;
    auto it = RaceArchive().find(name);
    return it == RaceArchive().end() ? none : it->second;
}

// The segment kinds as the level lays them: the game's own table.
const auto& Kinds = SegmentKinds;

TEST(RoadArt, ImagesHaveTheTileSizesTheGameUses) {
    struct TCase {
        const char* Name;
        int TileWidth, TileHeight, Frames;
    };
    const TCase cases[] = {{"r_str", 292, 300, 1},    {"r_str2", 550, 300, 1},   {"r_str3", 694, 300, 1},
                           {"r_str1-2", 550, 300, 1}, {"r_str2-1", 550, 300, 1}, {"r_str1-3", 694, 300, 1},
                           {"r_str3-1", 694, 300, 1}, {"back1", 800, 280, 1},    {"back2", 800, 280, 1},
                           {"back3", 800, 280, 1},    {"wall1", 20, 150, 1},     {"wall2", 20, 150, 1},
                           {"razdel", 128, 40, 2},    {"groundpoint", 4, 4, 1},  {"trees1_1", 80, 80, 6},
                           {"trees1_2", 80, 80, 6},   {"trees2_1", 80, 80, 6},   {"trees2_2", 80, 80, 6},
                           {"trees3_1", 80, 80, 6},   {"trees3_2", 80, 80, 6}};
    for (const auto& c : cases) {
        const TPicture& p = Picture(c.Name);
        ASSERT_GT(p.Width, 0) << c.Name << " missing";
        EXPECT_EQ(p.TileWidth, c.TileWidth) << c.Name;
        EXPECT_EQ(p.TileHeight, c.TileHeight) << c.Name;
        EXPECT_EQ((p.Width / p.TileWidth) * (p.Height / p.TileHeight), c.Frames) << c.Name;
    }
}

// Every pair (lower, upper) the road plan can stack, including the closing of a plan that ends
// just after a wide or divided run opened.
TEST(RoadArt, StackedSegmentsMeetWithoutASeam) {
    const int pairs[][2] = {{0, 0}, {0, 3}, {0, 5}, {3, 1}, {1, 1}, {1, 4}, {4, 0},
                            {5, 2}, {2, 2}, {2, 6}, {6, 0}, {3, 4}, {5, 6}};
    for (const auto& pair : pairs) {
        const TSegmentGeometry &lower = Kinds[size_t(pair[0])], &upper = Kinds[size_t(pair[1])];
        const TPicture &a = Picture(lower.Image), &b = Picture(upper.Image);
        ASSERT_GT(a.Width, 0);
        ASSERT_GT(b.Width, 0);
        // The upper picture sits so that its entry meets the lower one's exit.
        const int shift = lower.Exit - upper.Entry;
        int shapeBreaks = 0, compared = 0;
        double seam = 0, within = 0;
        for (int x = -10; x < a.Width + 10; ++x) {
            double alphaA = a.Alpha(x, 0), alphaB = b.Alpha(x - shift, b.Height - 1);
            if (std::abs(alphaA - alphaB) > 0.3) ++shapeBreaks;
            if (alphaA < 1 || alphaB < 1 || a.Alpha(x, 1) < 1) continue;
            for (int c = 0; c < 3; ++c) {
                seam += std::abs(a.Channel(x, 0, c) - b.Channel(x - shift, b.Height - 1, c));
                within += std::abs(a.Channel(x, 0, c) - a.Channel(x, 1, c));
            }
            ++compared;
        }
        // Walls of the transitions stand a pixel or two off the straights' walls (the layout
        // places them so); elsewhere the outline continues exactly.
        EXPECT_LE(shapeBreaks, 4) << lower.Image << " under " << upper.Image;
        ASSERT_GT(compared, 200);
        // Across the seam the surface differs no more than between two rows of one picture.
        EXPECT_LT(seam, within * 1.25) << lower.Image << " under " << upper.Image;
    }
}

// Extent of the opaque run through column x in row y.
void OpaqueRun(const TPicture& p, int x, int y, int& left, int& right) {
    left = right = x;
    while (p.Alpha(left - 1, y) > 0.5) --left;
    while (p.Alpha(right + 1, y) > 0.5) ++right;
    ++right; // one past the last opaque pixel
}

TEST(RoadArt, AsphaltCoversTheDrivableBandOfTheStraights) {
    for (int kind = 0; kind < 3; ++kind) {
        const TSegmentGeometry& k = Kinds[size_t(kind)];
        const TPicture& p = Picture(k.Image);
        ASSERT_GT(p.Width, 0);
        for (int y = 0; y < p.Height; y += 7) {
            int left, right;
            // Start just inside the left and right edges of the band (the divided road's median
            // is clear between its walls, 60 either side of the centre line).
            OpaqueRun(p, k.Entry - k.HalfWidth + 20, y, left, right);
            // The narrow road's band reaches 8 pixels past the picture's left edge.
            EXPECT_NEAR(left, std::max(0, k.Entry - k.HalfWidth), 1) << k.Image << " row " << y;
            int l2, r2;
            OpaqueRun(p, k.Entry + k.HalfWidth - 20, y, l2, r2);
            EXPECT_NEAR(r2, k.Entry + k.HalfWidth, 1) << k.Image << " row " << y;
            if (kind == 2) {
                EXPECT_NEAR(right, k.Entry - 60, 1) << "median, row " << y;
                EXPECT_NEAR(l2, k.Entry + 60, 1) << "median, row " << y;
                EXPECT_EQ(p.Alpha(k.Entry, y), 0) << "median, row " << y;
            } else {
                EXPECT_EQ(right, r2) << k.Image << " row " << y;
            }
        }
    }
}

// The game lays a row of scenery tiles 800 apart for each 300-pixel segment and stretches each
// tile to 1.1 times its height; the tile's texture must therefore repeat every 800 across and
// every 300 / 1.1 down, where the next row's tile takes over.
TEST(RoadArt, SceneryTilesRepeatWhereTheGameLaysThem) {
    for (const char* name : {"back1", "back2", "back3"}) {
        const TPicture& p = Picture(name);
        ASSERT_GT(p.Width, 0);
        double across = 0, neighbours = 0, down = 0, rows = 0;
        for (int y = 0; y < p.Height; ++y)
            for (int c = 0; c < 3; ++c) {
                across += std::abs(p.Channel(p.Width - 1, y, c) - p.Channel(0, y, c));
                neighbours += std::abs(p.Channel(p.Width - 2, y, c) - p.Channel(p.Width - 1, y, c));
            }
        const double period = 300 / 1.1;
        for (int y = 0; y + period + 1 < p.Height; ++y)
            for (int x = 0; x < p.Width; ++x)
                for (int c = 0; c < 3; ++c) {
                    double at = y + period, t = at - std::floor(at);
                    int y0 = int(std::floor(at));
                    double repeat = p.Channel(x, y0, c) * (1 - t) + p.Channel(x, y0 + 1, c) * t;
                    down += std::abs(repeat - p.Channel(x, y, c));
                    rows += std::abs(p.Channel(x, y + 1, c) - p.Channel(x, y, c));
                }
        EXPECT_LT(across, neighbours * 1.25) << name;
        EXPECT_LT(down, rows * 1.25) << name;
    }
}

TEST(RoadArt, WallsFillTheirCollisionBoxes) {
    // The road is cut open exactly where a wall stands (walls lie under the road), so a wall
    // picture with clear pixels would show the ground through the road.
    for (const char* name : {"wall1", "wall2"}) {
        const TPicture& p = Picture(name);
        ASSERT_GT(p.Width, 0);
        for (int y = 0; y < p.Height; ++y)
            for (int x = 0; x < p.Width; ++x)
                ASSERT_EQ(p.Alpha(x, y), 1.0) << name << " at " << x << "," << y;
    }
}

TEST(RoadArt, PlantsStayInsideTheirTurningCircle) {
    // Plants turn to any angle and also grow in the median, 40 either side of its middle.
    for (const char* name : {"trees1_1", "trees1_2", "trees2_1", "trees2_2", "trees3_1", "trees3_2"}) {
        const TPicture& p = Picture(name);
        ASSERT_GT(p.Width, 0);
        int outside = 0;
        for (int y = 0; y < p.Height; ++y)
            for (int x = 0; x < p.Width; ++x) {
                double dx = x % p.TileWidth + 0.5 - p.TileWidth / 2.0;
                double dy = y % p.TileHeight + 0.5 - p.TileHeight / 2.0;
                if (std::hypot(dx, dy) > p.TileWidth / 2.0 && p.Alpha(x, y) >= 0.02) ++outside;
            }
        EXPECT_EQ(outside, 0) << name;
    }
}

} // namespace
