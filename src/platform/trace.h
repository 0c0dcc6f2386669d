// The trace: one line per game event, "TICK EVENT DETAIL", written to a file or standard
// output when --trace is given. Tests and checks read it; see docs/trace-and-script.md.
#pragma once

#include <string>

// Starts writing the trace to `path` ("-" for standard output). Without a call, Trace() does nothing.
void TraceOpen(const std::string& path);
void TraceClose();
bool TraceEnabled();

// The number of the tick running (1 is the first; 0 before it). The loop sets it.
void TraceSetTick(long tick);
long TraceTick();

// Writes "TICK EVENT DETAIL" (or "TICK EVENT" when detail is empty) and flushes the line.
void Trace(const std::string& event, const std::string& detail = std::string());
