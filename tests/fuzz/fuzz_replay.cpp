// Fuzz target: the replay reader refuses or accepts any bytes without crashing or allocating
// beyond its limits, and what it accepts plays back as steps within their ranges.
#include "persist/replay.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TReplayHeader header;
    std::string reason;
    ReadReplayHeader(bytes, header, reason);
    TReplay replay;
    if (!ReadReplay(bytes, replay, reason)) return 0;
    if (replay.Steps.size() > MaxReplayStepBytes || replay.Header.Level < 1) __builtin_trap();
    TReplaySteps steps(replay.Steps);
    long ticks = 0;
    for (TLoopStep step; steps.Next(step);) {
        if (step.Kind == TLoopStep::Tick) ++ticks;
        const TInputEvent& e = step.Event;
        if (step.Kind == TLoopStep::Input &&
            (((e.Kind == TInputEvent::KeyDown || e.Kind == TInputEvent::KeyUp) &&
              (e.Code < 0 || e.Code > 255)) ||
             e.Chars.size() > MaxReplayTextBytes))
            __builtin_trap();
    }
    if (ticks != replay.Ticks || !steps.AtEnd()) __builtin_trap();
    return 0;
}
