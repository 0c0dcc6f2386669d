// The strict decimal reader of saved files.
#include "persist/decimal.h"

#include <climits>

bool ParseDecimal(const std::string& text, long long& value) {
    std::size_t i = 0;
    bool negative = false;
    // A sign alone, or the empty text, leaves nothing after it and is refused on the next line.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    // Accumulate negatively: the negative range is the larger one.
    long long result = 0;
    bool saturated = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        const int digit = c - '0';
        if (saturated) continue;
        // This keeps result * 10 - digit at or above LLONG_MIN; after saturating, the rest of the
        // digits are still checked.
        if (result < (LLONG_MIN + digit) / 10)
            saturated = true;
        else
            result = result * 10 - digit;
    }
    if (saturated)
        value = negative ? LLONG_MIN : LLONG_MAX;
    else if (negative)
        value = result;
    else
        value = result == LLONG_MIN ? LLONG_MAX : -result;
    return true;
}

int ClampToRange(long long value, int low, int high) {
    if (value < low) return low;
    if (value > high) return high;
    return static_cast<int>(value);
}
