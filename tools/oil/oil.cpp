// oil: inspector of .oil image archives.
//   oil list FILE            one line per image: NAME TILEWIDTHxTILEHEIGHT FRAMES
//   oil sheet FILE OUT.png   a contact sheet of every image and frame, labelled by name
#include "platform/oil_archive.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Loads the whole file into `bytes` and returns false only when the file cannot be opened.
bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A cursor over one entry's PNG bytes: `Data` moves forward and `Left` shrinks as cairo pulls
// bytes, so reading stops at the entry's `DataLength`.
struct TPngSource {
    const uint8_t* Data;
    size_t Left;
};

// The cairo read callback. A request longer than what is left fails with a read error instead of
// copying only part, so a truncated PNG shows up as a bad surface status and nothing past the
// entry is read.
cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto* src = static_cast<TPngSource*>(closure);
    if (length > src->Left) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, src->Data, length);
    src->Data += length;
    src->Left -= length;
    return CAIRO_STATUS_SUCCESS;
}

// Counts whole tile columns times whole tile rows, so partial tiles at the right or bottom edge
// are dropped. For example, a 100x64 image with 32x32 tiles gives 3 x 2 = 6 frames.
int Frames(const oil::TEntry& e) {
    return int(e.Width / e.TileWidth) * int(e.Height / e.TileHeight);
}

// Draws 8-pixel squares behind a frame so that transparent pixels stay visible. The last square in
// each row and column is cut to fit `w` and `h`.
void Checker(cairo_t* cr, double x, double y, double w, double h) {
    for (double yy = 0; yy < h; yy += 8)
        for (double xx = 0; xx < w; xx += 8) {
            bool dark = (int(xx / 8) + int(yy / 8)) % 2 == 0;
            cairo_set_source_rgb(cr, dark ? 0.42 : 0.55, dark ? 0.42 : 0.55, dark ? 0.45 : 0.58);
            cairo_rectangle(cr, x + xx, y + yy, std::min(8.0, w - xx), std::min(8.0, h - yy));
            cairo_fill(cr);
        }
}

int Sheet(const std::vector<uint8_t>& file, const std::vector<oil::TEntry>& entries, const char* out) {
    // Sizes in pixels. `maxCell` limits the longer side of a drawn tile.
    const double sheetWidth = 1800, maxCell = 200, pad = 8, label = 16;
    // Lay out first to learn the height.
    struct TCell {
        size_t Entry;
        int Frame;
        double X, Y, Scale;
    };
    std::vector<TCell> cells;
    std::vector<std::pair<double, size_t>> labels;
    double y = pad;
    // The layout runs before any drawing so `y` ends as the sheet's height. Each entry gets a
    // label line, then rows of frames that wrap at the right margin.
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        // Tiles are only ever shrunk. A 400x100 tile gets a scale of 200/400 = 0.5 and is drawn at
        // 200x50, while a 64x64 tile stays at 1.0.
        double scale = std::min(1.0, maxCell / std::max(e.TileWidth, e.TileHeight));
        double cw = e.TileWidth * scale, ch = e.TileHeight * scale;
        labels.push_back({y, i});
        y += label;
        double x = pad;
        for (int f = 0; f < Frames(e); ++f) {
            // The `x > pad` test keeps a cell wider than the sheet on its own row instead of
            // wrapping it under an empty row.
            if (x + cw > sheetWidth - pad && x > pad) {
                x = pad;
                y += ch + pad;
            }
            cells.push_back({i, f, x, y, scale});
            x += cw + pad;
        }
        y += ch + pad * 2;
    }
    // The surface has no alpha channel, so the background and the checker squares give the visible
    // transparency.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(sheetWidth), int(y));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 12);
    for (auto& [ly, i] : labels) {
        const auto& e = entries[i];
        char text[400];
        std::snprintf(text, sizeof text, "%s  %ux%u  %d frames", e.Name.c_str(), e.TileWidth, e.TileHeight,
                      Frames(e));
        cairo_set_source_rgb(cr, 1, 0.8, 0.4);
        cairo_move_to(cr, pad, ly + 12);
        cairo_show_text(cr, text);
    }
    // `size_t(-1)` matches no entry index. Cells are stored in entry order, so each PNG is decoded
    // once and replaced when the entry changes.
    size_t loaded = size_t(-1);
    cairo_surface_t* picture = nullptr;
    for (const auto& c : cells) {
        const auto& e = entries[c.Entry];
        if (loaded != c.Entry) {
            if (picture) cairo_surface_destroy(picture);
            TPngSource src{file.data() + e.DataOffset, size_t(e.DataLength)};
            picture = cairo_image_surface_create_from_png_stream(ReadPng, &src);
            loaded = c.Entry;
        }
        double cw = e.TileWidth * c.Scale, ch = e.TileHeight * c.Scale;
        Checker(cr, c.X, c.Y, cw, ch);
        // When the PNG fails to decode, the cell shows only the checker and its frame number.
        if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
            int columns = int(e.Width / e.TileWidth);
            cairo_save(cr);
            cairo_rectangle(cr, c.X, c.Y, cw, ch);
            cairo_clip(cr);
            cairo_translate(cr, c.X, c.Y);
            cairo_scale(cr, c.Scale, c.Scale);
            // The picture is shifted so the frame's tile lands at the cell's origin. With 3
            // columns, frame 4 is at column 1, row 1, so the picture moves one tile left and one
            // tile up. The clip hides the neighbouring tiles.
            cairo_set_source_surface(cr, picture, -double(e.TileWidth * (c.Frame % columns)),
                                     -double(e.TileHeight * (c.Frame / columns)));
            cairo_paint(cr);
            cairo_restore(cr);
        }
        char number[16];
        std::snprintf(number, sizeof number, "%d", c.Frame);
        cairo_set_font_size(cr, 9);
        cairo_set_source_rgb(cr, 0.6, 1, 1);
        cairo_move_to(cr, c.X + 2, c.Y + ch - 2);
        cairo_show_text(cr, number);
    }
    if (picture) cairo_surface_destroy(picture);
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(sheet, out);
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "oil: cannot write %s\n", out);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Bad usage exits with 2, and read or index errors exit with 1.
    if (argc < 3 || (std::strcmp(argv[1], "list") != 0 && std::strcmp(argv[1], "sheet") != 0) ||
        (std::strcmp(argv[1], "sheet") == 0 && argc < 4)) {
        std::fprintf(stderr, "usage: oil list FILE | oil sheet FILE OUT.png\n");
        return 2;
    }
    std::vector<uint8_t> file;
    std::vector<oil::TEntry> entries;
    std::string error;
    if (!ReadFile(argv[2], file)) {
        std::fprintf(stderr, "oil: cannot read %s\n", argv[2]);
        return 1;
    }
    if (!oil::ReadIndex(file, entries, error)) {
        std::fprintf(stderr, "oil: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    if (std::strcmp(argv[1], "list") == 0) {
        for (const auto& e : entries)
            std::printf("%s %ux%u %d\n", e.Name.c_str(), e.TileWidth, e.TileHeight, Frames(e));
        return 0;
    }
    // The exit code is whatever `Sheet` returns.
    return Sheet(file, entries, argv[3]);
}
