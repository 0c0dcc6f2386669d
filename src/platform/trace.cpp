// The trace writer. Every line is flushed at once, so a trace survives a crash up to the
// event before it.
#include "platform/trace.h"

#include <cstdio>

namespace {
std::FILE* Out = nullptr;
bool OwnsOut = false;
long CurrentTick = 0;
} // namespace

void TraceOpen(const std::string& path) {
    TraceClose();
    if (path == "-") {
        Out = stdout;
        OwnsOut = false;
    } else {
        Out = std::fopen(path.c_str(), "w");
        OwnsOut = Out != nullptr;
        if (!Out) std::fprintf(stderr, "vorlatch: cannot write the trace to %s\n", path.c_str());
    }
}

void TraceClose() {
    if (Out && OwnsOut) std::fclose(Out);
    Out = nullptr;
    OwnsOut = false;
}

bool TraceEnabled() {
    return Out != nullptr;
}

void TraceSetTick(long tick) {
    CurrentTick = tick;
}

long TraceTick() {
    return CurrentTick;
}

void Trace(const std::string& event, const std::string& detail) {
    if (!Out) return;
    if (detail.empty())
        std::fprintf(Out, "%ld %s\n", CurrentTick, event.c_str());
    else
        std::fprintf(Out, "%ld %s %s\n", CurrentTick, event.c_str(), detail.c_str());
    std::fflush(Out);
}
