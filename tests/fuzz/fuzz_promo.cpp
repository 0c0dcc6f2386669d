// Fuzz target: the promotion page's parser never crashes, and a valid page ends with its exit button.
#include "menus/promo_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TPromoPage page = ParsePromoPage(std::string(reinterpret_cast<const char*>(data), size),
                                     [](const std::string& file) { return file.size() % 7 != 3; });
    if (page.Valid && (page.Buttons.empty() || page.Buttons.back().Action != "exit" || page.Countdown < 0))
        __builtin_trap();
    return 0;
}
