// The text codec: its four steps, the exact and the zero-prefixed round trips, skipped
// characters, and the fixed alphabet that saved files depend on.
#include "persist/text_codec.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

namespace {

std::string RandomBytes(std::mt19937& rng, std::size_t length) {
    std::string text(length, '\0');
    for (char& c : text) c = static_cast<char>(rng() & 255);
    return text;
}

} // namespace

// Saved files and the score server read with this exact order: a change here breaks them.
TEST(TextCodec, EncodingIsPinned) {
    EXPECT_EQ(EncodeText("false"), "WYF3LE8X");
    EXPECT_EQ(EncodeText("Anonymous"), "7H3E88ZCX33U6BJ");
}

TEST(TextCodec, FiveCharacterTextsRoundTripExactly) {
    EXPECT_EQ(EncodeText("false").size(), 8u);
    EXPECT_EQ(DecodeText(EncodeText("false")), "false");
    EXPECT_EQ(EncodeText(""), "");
    EXPECT_EQ(DecodeText(""), "");
    std::mt19937 rng(7);
    for (std::size_t length = 5; length <= 200; length += 5) {
        const std::string text = RandomBytes(rng, length);
        const std::string symbols = EncodeText(text);
        EXPECT_EQ(symbols.size(), length * 8 / 5);
        EXPECT_EQ(DecodeText(symbols), text) << "length " << length;
    }
}

TEST(TextCodec, OtherLengthsComeBackAfterACodeZeroByte) {
    const std::string trueSymbols = EncodeText("true");
    EXPECT_EQ(trueSymbols.size(), 7u);
    EXPECT_EQ(DecodeText(trueSymbols), std::string("\0true", 5));
    std::mt19937 rng(11);
    for (std::size_t length : {1u, 2u, 3u, 4u, 6u, 9u, 12u, 33u}) {
        const std::string text = RandomBytes(rng, length);
        EXPECT_EQ(EncodeText(text).size(), (8 * length + 4) / 5);
        EXPECT_EQ(DecodeText(EncodeText(text)), std::string(1, '\0') + text) << "length " << length;
    }
}

TEST(TextCodec, StepsPutFillerInFrontAndReadBitsAsDocumented) {
    EXPECT_EQ(TextToBits(std::string("A\xFF\0", 3)), "010000011111111100000000");
    // One bit becomes 00001; any character but '0' counts as a one bit.
    EXPECT_EQ(BitsToSymbols("1"), std::string(1, SymbolAlphabet[1]));
    EXPECT_EQ(BitsToSymbols("x0y2z"), std::string(1, SymbolAlphabet[0b10111]));
    EXPECT_EQ(BitsToSymbols("111110"), std::string() + SymbolAlphabet[1] + SymbolAlphabet[30]);
    // Filler in front again on the way back; any character but '1' counts as a zero bit.
    EXPECT_EQ(BitsToText("1"), "\x01");
    EXPECT_EQ(BitsToText("1x1x1x1x1"), "\x01"
                                       "U");
    EXPECT_EQ(BitsToText(""), "");
    const std::string symbols = std::string(1, SymbolAlphabet[5]) + "a\r\n" + SymbolAlphabet[31];
    EXPECT_EQ(SymbolsToBits(symbols), "0010111111");
}

TEST(TextCodec, SingleSymbolDecodesToItsPosition) {
    for (int v = 0; v < 32; ++v)
        EXPECT_EQ(DecodeText(std::string(1, SymbolAlphabet[v])), std::string(1, static_cast<char>(v)));
}

TEST(TextCodec, CharactersOutsideTheAlphabetChangeNothing) {
    const std::string symbols = EncodeText("Hello, world!");
    std::string noisy;
    for (char c : symbols) {
        noisy += std::string(1, c) + "\r\n x\xC8";
        if (std::isalpha(static_cast<unsigned char>(c))) noisy.push_back(static_cast<char>(std::tolower(c)));
    }
    EXPECT_EQ(DecodeText(noisy), DecodeText(symbols));
}

// The direct combinations must equal the step functions for any input, foreign characters too.
TEST(TextCodec, CombinationsMatchTheSteps) {
    std::mt19937 rng(3);
    for (int round = 0; round < 300; ++round) {
        const std::string text = RandomBytes(rng, rng() % 40);
        EXPECT_EQ(EncodeText(text), BitsToSymbols(TextToBits(text)));
        EXPECT_EQ(DecodeText(text), BitsToText(SymbolsToBits(text)));
        std::string symbols;
        for (std::size_t i = rng() % 40; i > 0; --i) symbols.push_back(SymbolAlphabet[rng() % 32]);
        EXPECT_EQ(DecodeText(symbols), BitsToText(SymbolsToBits(symbols)));
    }
}
