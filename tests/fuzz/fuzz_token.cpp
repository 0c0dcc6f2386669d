// Fuzz target: cutting the token out of any handshake answer never crashes, and the token is
// a piece of the answer without a "|".
#include "persist/score_protocol.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string answer(reinterpret_cast<const char*>(data), size);
    std::string token = CutToken(answer);
    IsHandshakeOk(answer);
    if (token.find('|') != std::string::npos || answer.find(token) == std::string::npos) __builtin_trap();
    return 0;
}
