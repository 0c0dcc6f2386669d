// musicgen: composes the game's three pieces and writes them as extended modules into the
// game folder's Sounds directory. Usage: musicgen OUTPUT_DIR [--report]
#include "songs.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: musicgen OUTPUT_DIR [--report]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const bool report = argc > 2 && std::string(argv[2]) == "--report";
    // Pieces are composed, saved and reported in table order, so 1.xm is the menu theme, 2.xm the
    // race music and 3.xm the lament.
    const struct {
        const char* File;
        xm::TModule (*Compose)();
    } pieces[] = {{"1.xm", music::MenuMusic}, {"2.xm", music::GameMusic}, {"3.xm", music::LoseMusic}};
    // The first exception from composing or saving ends the loop: files already saved stay
    // written, later pieces are skipped, and the message goes to stderr with exit code 1.
    try {
        for (const auto& piece : pieces) {
            xm::TModule m = piece.Compose();
            xm::Save(dir + "/" + piece.File, m);
            if (report)
                std::printf("%s  %5.1f s  %zu orders, %zu patterns, %zu instruments, %zu bytes\n", piece.File,
                            xm::Duration(m), m.Order.size(), m.Patterns.size(), m.Instruments.size(),
                            xm::Encode(m).size());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "musicgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
