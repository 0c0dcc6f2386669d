// Fuzz target: the server's payload reader takes any text, raw or through the decoder, without
// crashing; what it accepts, written again by the game's builder, it reads again.
#include "payload.h"

#include "persist/score_protocol.h"
#include "persist/text_codec.h"

#include <cstddef>
#include <cstdint>

namespace {

void Check(const std::string& payload) {
    TSubmission s;
    std::string reason;
    if (!ParseScorePayload(payload, s, reason)) return;
    TSubmission again;
    if (!ParseScorePayload(BuildScorePayload(s.Name, long(s.Score), s.Key, s.Token, s.Text), again, reason) ||
        again.Score != s.Score || again.Key != s.Key)
        __builtin_trap();
    CheckSubmissionValues(s, reason);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Check(text);
    Check(DecodeText(text));
    return 0;
}
