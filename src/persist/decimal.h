// Reading the decimal integers of saved files (counts, numbers, high scores): one strict rule
// shared by the configuration reader and the high-score table.
#pragma once

#include <string>

// True when `text` is an optional '+' or '-' followed by one or more digits '0' to '9' and
// nothing else (no spaces). The value saturates at the limits of long long, so an absurdly
// long number still compares the right way with any score.
bool ParseDecimal(const std::string& text, long long& value);

// `value` brought into [low, high].
int ClampToRange(long long value, int low, int high);
