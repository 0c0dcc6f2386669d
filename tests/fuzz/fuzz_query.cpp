// Fuzz target: the server's query reader takes any request query without crashing, and only
// a submission carries a payload.
#include "payload.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TScoreQuery query = ParseScoreQuery(std::string(reinterpret_cast<const char*>(data), size));
    if (query.Kind != TQueryKind::Submission && !query.Inf.empty()) __builtin_trap();
    return 0;
}
