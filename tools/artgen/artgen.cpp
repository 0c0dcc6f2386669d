// artgen's entry point and image packing: runs every registered family and writes the two
// archives into the folder given on the command line (replacing them only when complete).
#include "artgen.h"

#include "platform/oil_archive.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

namespace art {
namespace {

struct TFamily {
    std::string Name;
    void (*Build)();
};

// A function-local static, so RegisterFamily calls made from other files' static initializers find
// the vector already constructed, whatever order those files initialize in.
std::vector<TFamily>& Families() {
    static std::vector<TFamily> families;
    return families;
}

// Slot 0 collects Menu images, which become data1.oil; slot 1 collects every other archive id,
// which becomes data2.oil.
std::vector<oil::TImage> Archives[2];
std::string OnlyFamily;
std::string PromoFolder; // set by --promo: only the promotion pictures are written
std::string IconFolder;  // set by --icons: only the icons are written

// Cairo's PNG stream callback: the closure is the byte vector being filled, and each chunk is
// appended in order. It never reports failure.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// A name may appear once per archive, so the same name can still exist once in each of the two
// archives. The flush makes pending drawing reach the pixels before they are encoded.
void Store(TArchiveId archive, const std::string& name, cairo_surface_t* surface, int tileWidth,
           int tileHeight) {
    auto& images = Archives[archive == TArchiveId::Menu ? 0 : 1];
    for (const auto& image : images)
        if (image.Name == name) throw std::runtime_error("image drawn twice: " + name);
    oil::TImage image;
    image.Name = name;
    image.Width = uint32_t(cairo_image_surface_get_width(surface));
    image.Height = uint32_t(cairo_image_surface_get_height(surface));
    image.TileWidth = uint32_t(tileWidth);
    image.TileHeight = uint32_t(tileHeight);
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png_stream(surface, AppendPng, &image.Png) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot encode " + name);
    images.push_back(std::move(image));
}

// Both sides must lie in 1..oil::MaxSide; the name only labels the error message.
cairo_surface_t* NewSurface(int width, int height, const std::string& name) {
    if (width <= 0 || height <= 0 || width > int(oil::MaxSide) || height > int(oil::MaxSide))
        throw std::runtime_error("bad size for " + name);
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

// Writes to path plus ".tmp" and then renames it, so an existing file is replaced only once the
// whole buffer is written. The inner scope closes the stream before the rename.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot replace " + path);
}

} // namespace

// Runs during static initialization through ARTGEN_FAMILY; the returned count only gives the macro
// a value to bind to a static int.
int RegisterFamily(const char* name, void (*build)()) {
    Families().push_back({name, build});
    return int(Families().size());
}

void AddImage(TArchiveId archive, const std::string& name, int tileWidth, int tileHeight, int frames,
              const TFrameFn& draw) {
    if (frames < 1 || tileWidth < 1 || tileHeight < 1) throw std::runtime_error("bad tiles for " + name);
    // The widest layout that keeps the picture within 4096 pixels and fills the grid exactly.
    int columns = 1;
    // Tries column counts from frames downward and takes the first divisor that fits. For example,
    // 10 tiles 60 wide: c=10 gives 600 pixels, so 10 columns and 1 row. 100 tiles 60 wide: c=100
    // gives 6000, too wide, and c=50 gives 3000, so 50 columns and 2 rows.
    for (int c = frames; c >= 1; --c)
        if (frames % c == 0 && c * tileWidth <= 4096) {
            columns = c;
            break;
        }
    int rows = frames / columns;
    cairo_surface_t* surface = NewSurface(columns * tileWidth, rows * tileHeight, name);
    for (int frame = 0; frame < frames; ++frame) {
        // A fresh context per frame keeps one frame's translation and clip out of the next. Frames
        // fill the grid row by row.
        cairo_t* cr = cairo_create(surface);
        cairo_translate(cr, (frame % columns) * tileWidth, (frame / columns) * tileHeight);
        cairo_rectangle(cr, 0, 0, tileWidth, tileHeight);
        cairo_clip(cr);
        draw(cr, frame);
        // The status must be read before cairo_destroy, since the context is gone afterwards.
        cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        if (status != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("drawing " + name + ": " + cairo_status_to_string(status));
    }
    Store(archive, name, surface, tileWidth, tileHeight);
    cairo_surface_destroy(surface);
}

namespace {

// Draws a picture and writes it as a PNG file of its own.
void WritePicture(const std::string& path, int width, int height, const TPictureFn& draw) {
    // Encoding happens only if drawing succeeded, and the surface is freed before any error is
    // thrown.
    cairo_surface_t* surface = NewSurface(width, height, path);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    std::vector<uint8_t> png;
    if (status == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        status = cairo_surface_write_to_png_stream(surface, AppendPng, &png);
    }
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("drawing " + path + ": " + cairo_status_to_string(status));
    WriteFile(path, png);
}

} // namespace

void AddPromoPicture(const std::string& file, int width, int height, const TPictureFn& draw) {
    // Without --promo this does nothing, so families may call it on every run.
    if (!PromoFolder.empty()) WritePicture(PromoFolder + "/" + file, width, height, draw);
}

void AddIconPicture(const std::string& file, int size, const TPictureFn& draw) {
    if (!IconFolder.empty()) WritePicture(IconFolder + "/" + file, size, size, draw);
}

void AddPicture(TArchiveId archive, const std::string& name, int width, int height, int tileWidth,
                int tileHeight, const TPictureFn& draw) {
    cairo_surface_t* surface = NewSurface(width, height, name);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("drawing " + name + ": " + cairo_status_to_string(status));
    Store(archive, name, surface, tileWidth, tileHeight);
    cairo_surface_destroy(surface);
}

} // namespace art

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: artgen OUTPUT_FOLDER [--family NAME] [--time]\n"
                             "       artgen --promo FOLDER   (the example promotion page's pictures)\n"
                             "       artgen --icons FOLDER   (the program's icon at every size)\n");
        return 2;
    }
    std::string folder = argv[1];
    // Promo mode still runs every family, but the check before the archive writes then skips them.
    if (folder == "--promo" && argc >= 3) art::PromoFolder = argv[2];
    if (folder == "--icons" && argc >= 3) {
        art::IconFolder = argv[2];
        // Icon mode runs only the "icon" family unless a later --family names another.
        art::OnlyFamily = "icon";
    }
    bool timing = false;
    // Scans the remaining arguments; unknown ones are ignored, as is a trailing --family with no
    // name.
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--family" && i + 1 < argc)
            art::OnlyFamily = argv[++i];
        else if (arg == "--time")
            timing = true;
    }
    auto& families = art::Families();
    // Sorting by name makes the run order independent of the link and initialization order.
    std::sort(families.begin(), families.end(),
              [](const art::TFamily& a, const art::TFamily& b) { return a.Name < b.Name; });
    try {
        for (const auto& family : families) {
            // A family name that matches nothing runs no family, and the archives are then written
            // empty.
            if (!art::OnlyFamily.empty() && family.Name != art::OnlyFamily) continue;
            auto start = std::chrono::steady_clock::now();
            family.Build();
            if (timing)
                std::printf(
                    "%-24s %6.0f ms\n", family.Name.c_str(),
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count());
        }
        // Runs only after every family has finished, so any thrown error leaves both old archives
        // untouched. data1.oil is replaced before data2.oil is written.
        if (art::PromoFolder.empty() && art::IconFolder.empty()) {
            art::WriteFile(folder + "/data1.oil", oil::Write(art::Archives[0]));
            art::WriteFile(folder + "/data2.oil", oil::Write(art::Archives[1]));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
