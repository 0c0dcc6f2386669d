// cfg: looks inside Config.cfg. "cfg decode FILE" prints every line decoded as it stands
// (fill included), "cfg encode TEXT" prints the symbols the game would write for TEXT.
#include "persist/config_file.h"
#include "persist/text_codec.h"
#include "platform/files.h"

#include <cstdio>
#include <string>

namespace {

// Printable ASCII as it is; every other byte, and the backslash itself, as \xNN, so that the
// output always reads back to the same bytes.
std::string Escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c <= 0x7E && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

int Usage() {
    std::fprintf(stderr, "usage: cfg decode FILE   print each line of FILE decoded: number, tab, text\n"
                         "       cfg encode TEXT   print the encoded form of TEXT\n"
                         "Bytes outside printable ASCII, and the backslash, print as \\xNN.\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    const std::string command = argv[1];
    if (command == "encode") {
        std::printf("%s\n", EncodeText(argv[2]).c_str());
        return 0;
    }
    if (command != "decode") return Usage();
    std::string data;
    std::string error;
    if (!ReadWholeFile(argv[2], data, error)) {
        std::fprintf(stderr, "cfg: %s\n", error.c_str());
        return 1;
    }
    int number = 0;
    for (std::string_view line : SplitConfigLines(data))
        std::printf("%d\t%s\n", ++number, Escaped(DecodeText(std::string(line))).c_str());
    return 0;
}
