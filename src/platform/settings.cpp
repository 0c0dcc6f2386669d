// Build-time defaults and their environment overrides (see settings.h).
#include "platform/settings.h"

#include <cstdlib>

std::string ScoreServerAddress() {
    const char* env = std::getenv("VORLATCH_SCORE_SERVER");
    // An unset or empty variable falls back to the build default, and trailing slashes are
    // stripped, so "host//" becomes "host".
    std::string address = env && *env ? env : VORLATCH_SCORE_SERVER_DEFAULT;
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

char ScoreKey() {
    const char* env = std::getenv("VORLATCH_SCORE_KEY");
    const char* key = env && *env ? env : VORLATCH_SCORE_KEY_DEFAULT;
    // Only the first character counts; when the variable and the build default are both empty, 'V'
    // is returned.
    return *key ? *key : 'V';
}
