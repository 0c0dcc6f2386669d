// The protocol's text work (see score_protocol.h).
#include "persist/score_protocol.h"

bool IsHandshakeOk(const std::string& answer) {
    // An answer shorter than two characters never matches. "OKAY" counts as good.
    return answer.compare(0, 2, "OK") == 0;
}

std::string CutToken(const std::string& answer) {
    std::string rest = answer;
    std::string field;
    // Five pieces are taken off the answer, one per pass.
    for (int pass = 0; pass < 5; ++pass) {
        size_t bar = rest.find('|');
        if (bar == std::string::npos) {
            field.clear();
            continue;
        }
        field = rest.substr(0, bar);
        rest.erase(0, bar + 1);
    }
    return field;
}

std::string BuildScorePayload(const std::string& name, long score, char key, const std::string& token,
                              const std::string& addText) {
    std::string payload = "type=0|name=" + name + "|score=" + std::to_string(score) +
                          "|key=" + std::string(1, key) + "|p=" + token + "|add=" + addText + "|z=";
    // Pads the payload to the next multiple of 5. For example, a length of 37 gets (5 - 2) % 5 = 3
    // zeros, giving 40, and a length of 40 gets none.
    payload.append((5 - payload.size() % 5) % 5, '0');
    return payload;
}
