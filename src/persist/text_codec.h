// The text codec: every value the game stores or sends travels as symbols of one private
// 32-symbol alphabet, 5 bits a symbol. A transcoding, not a cipher: it has no key.
#pragma once

#include <string>

// Position v holds the symbol for the 5-bit value v. Fixed for good: saved configurations and
// the score server read texts with this order. The letters I and O and the digits 0 and 1 are
// left out so that a file read by eye has no look-alike symbols.
constexpr char SymbolAlphabet[33] = "H7KQ2XMDR9TBW4ZCFN5JVP3GLYS8E6UA";

// Texts are byte strings (codes 0 to 255); the codec never interprets them. A bit string is
// made of '0' and '1', most significant bit first.

// Eight bits per byte of `text`.
std::string TextToBits(const std::string& text);
// Puts '0' in front until the length is a multiple of 5, then one symbol per group of five;
// '0' counts as 0 and any other character as 1.
std::string BitsToSymbols(const std::string& bits);
// Five bits per symbol; a character outside the alphabet (lower case included) is skipped.
std::string SymbolsToBits(const std::string& symbols);
// Puts '0' in front until the length is a multiple of 8, then one byte per group of eight;
// '1' counts as 1 and any other character as 0. No bits give the empty text.
std::string BitsToText(const std::string& bits);

// BitsToSymbols(TextToBits(text)), without the bit string in between.
std::string EncodeText(const std::string& text);
// BitsToText(SymbolsToBits(symbols)), without the bit string in between. Gives back the
// encoded text exactly when its length is a multiple of 5; otherwise a byte of code 0 comes
// first, made of the filler bits of both directions.
std::string DecodeText(const std::string& symbols);
