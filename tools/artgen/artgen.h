// artgen's core: image families register themselves, draw their tiles into Cairo contexts,
// and the core packs every image into the menu archive (data1.oil) or the race archive
// (data2.oil). Each family lives in its own source file and uses the helpers of common.h.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

namespace art {

enum class TArchiveId { Menu, Race };

// Draws one tile: the context is translated to the tile's top-left corner and clipped to it;
// the tile starts fully transparent.
using TFrameFn = std::function<void(cairo_t* cr, int frame)>;

// Draws a whole picture at once; the picture starts fully transparent.
using TPictureFn = std::function<void(cairo_t* cr)>;

// Adds an image of `frames` tiles of tileWidth x tileHeight, laid out in as few rows as keep
// the picture at most 4096 pixels wide, so that columns x rows equals `frames` exactly.
void AddImage(TArchiveId archive, const std::string& name, int tileWidth, int tileHeight, int frames,
              const TFrameFn& draw);

// Adds an image drawn as one picture of width x height and cut into tiles of the given size.
void AddPicture(TArchiveId archive, const std::string& name, int width, int height, int tileWidth,
                int tileHeight, const TPictureFn& draw);

// Adds a picture of the example promotion page: a PNG file of width x height written into
// the promotion folder when artgen runs with --promo (and ignored otherwise).
void AddPromoPicture(const std::string& file, int width, int height, const TPictureFn& draw);

// Adds one size of the program's icon: a square PNG file written into the icon folder when
// artgen runs with --icons (and ignored otherwise).
void AddIconPicture(const std::string& file, int size, const TPictureFn& draw);

// Families run in name order, so the archives come out byte for byte the same every build.
int RegisterFamily(const char* name, void (*build)());

} // namespace art

// Declares and registers an image family: ARTGEN_FAMILY(menus_buttons) { art::AddImage(...); }
#define ARTGEN_FAMILY(id)                                                                                    \
    static void id##_Build();                                                                                \
    [[maybe_unused]] static const int id##_Registered = art::RegisterFamily(#id, id##_Build);                \
    static void id##_Build()
