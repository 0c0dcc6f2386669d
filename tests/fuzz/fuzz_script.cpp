// Fuzz target: the input script parser accepts or refuses, never crashes, and keeps its ranges.
#include "platform/script.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TScript script;
    std::string error;
    if (ParseScript(std::string(reinterpret_cast<const char*>(data), size), script, error))
        for (const auto& [tick, events] : script)
            for (const auto& e : events)
                if (tick < 1 || ((e.Kind == TInputEvent::KeyDown || e.Kind == TInputEvent::KeyUp) &&
                                 (e.Code < 0 || e.Code > 255)))
                    __builtin_trap();
    return 0;
}
