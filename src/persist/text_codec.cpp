// The text codec's four steps and the two direct combinations. The combinations work on an
// integer accumulator instead of building the 8-fold longer bit string.
#include "persist/text_codec.h"

#include <array>
#include <cstdint>

namespace {

// Symbol -> 5-bit value, or -1 for every character outside the alphabet.
constexpr std::array<int8_t, 256> MakeSymbolValues() {
    std::array<int8_t, 256> values{};
    for (auto& v : values) v = -1;
    for (int i = 0; i < 32; ++i)
        values[static_cast<unsigned char>(SymbolAlphabet[i])] = static_cast<int8_t>(i);
    return values;
}

constexpr std::array<int8_t, 256> SymbolValues = MakeSymbolValues();

constexpr bool AlphabetIsValid() {
    if (SymbolAlphabet[32] != '\0') return false;
    int seen = 0;
    for (int c = 0; c < 256; ++c)
        if (SymbolValues[c] >= 0) {
            bool upperOrDigit = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            if (!upperOrDigit) return false;
            ++seen;
        }
    return seen == 32; // fewer means a symbol appears twice
}
static_assert(AlphabetIsValid(), "SymbolAlphabet must hold 32 distinct upper-case letters and digits");

void AppendBits(std::string& out, unsigned value, int count) {
    for (int bit = count - 1; bit >= 0; --bit) out.push_back(((value >> bit) & 1) ? '1' : '0');
}

// Zero bits in front up to a multiple of `width`, then one output character per group.
// `marked` is the one character read exactly: '0' (then anything else is a one) or '1' (then
// anything else is a zero); the two steps differ there.
template <typename Emit> std::string GroupBits(const std::string& bits, int width, char marked, Emit emit) {
    const bool markedIsOne = marked == '1';
    std::string out;
    out.reserve((bits.size() + width - 1) / width);
    unsigned value = 0;
    int count = static_cast<int>((width - bits.size() % width) % width); // the filler zeros
    for (char b : bits) {
        value = (value << 1) | ((b == marked) == markedIsOne ? 1u : 0u);
        if (++count == width) {
            out.push_back(emit(value));
            value = 0;
            count = 0;
        }
    }
    return out;
}

} // namespace

std::string TextToBits(const std::string& text) {
    std::string bits;
    bits.reserve(text.size() * 8);
    for (unsigned char c : text) AppendBits(bits, c, 8);
    return bits;
}

std::string BitsToSymbols(const std::string& bits) {
    return GroupBits(bits, 5, '0', [](unsigned value) { return SymbolAlphabet[value]; });
}

std::string SymbolsToBits(const std::string& symbols) {
    std::string bits;
    bits.reserve(symbols.size() * 5);
    for (unsigned char c : symbols)
        if (SymbolValues[c] >= 0) AppendBits(bits, static_cast<unsigned>(SymbolValues[c]), 5);
    return bits;
}

std::string BitsToText(const std::string& bits) {
    return GroupBits(bits, 8, '1', [](unsigned value) { return static_cast<char>(value); });
}

std::string EncodeText(const std::string& text) {
    const std::size_t bitCount = text.size() * 8;
    std::string symbols;
    symbols.reserve((bitCount + 4) / 5);
    // The filler zeros lead: start as if they had been read already.
    int pending = static_cast<int>((5 - bitCount % 5) % 5);
    unsigned acc = 0; // holds at most 4 + 8 bits
    for (unsigned char c : text) {
        acc = (acc << 8) | c;
        pending += 8;
        while (pending >= 5) {
            pending -= 5;
            symbols.push_back(SymbolAlphabet[(acc >> pending) & 31]);
        }
        acc &= (1u << pending) - 1;
    }
    return symbols;
}

std::string DecodeText(const std::string& symbols) {
    std::size_t known = 0;
    for (unsigned char c : symbols) known += SymbolValues[c] >= 0;
    const std::size_t bitCount = known * 5;
    std::string text;
    text.reserve((bitCount + 7) / 8);
    int pending = static_cast<int>((8 - bitCount % 8) % 8);
    unsigned acc = 0; // holds at most 7 + 5 bits
    for (unsigned char c : symbols) {
        const int value = SymbolValues[c];
        if (value < 0) continue;
        acc = (acc << 5) | static_cast<unsigned>(value);
        pending += 5;
        if (pending >= 8) {
            pending -= 8;
            text.push_back(static_cast<char>((acc >> pending) & 255));
        }
        acc &= (1u << pending) - 1;
    }
    return text;
}
