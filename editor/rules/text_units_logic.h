// Conversions between the stored item texts (bytes, normally UTF-8) and the
// character sequences the editor's controls hold. Positions in the controls
// are character offsets, so the editor's logic works on sequences of code
// points and converts only at the edges.
#pragma once

#include <string>

namespace rurirud {

// Decodes UTF-8. A byte that does not start a well-formed sequence is taken
// as the Latin-1 character of the same value, so that texts written by older
// tools still show readably and every byte maps to exactly one character.
std::u32string DecodeStoredText(const std::string& bytes);

// Encodes code points as UTF-8 (code points that cannot be encoded become U+FFFD).
std::string EncodeStoredText(const std::u32string& text);

// Lower case of one character; a one-to-one mapping so that offsets in the
// lowered text are offsets in the original. Covers Latin, Greek and Cyrillic
// letters independently of the process locale.
char32_t LowerChar(char32_t c);
std::u32string LowerText(std::u32string text);

// Position of `needle` in `haystack` at or after `from`; npos when absent.
// Linear in the haystack for any needle (no quadratic blow-up on repeats).
std::size_t FindText(const std::u32string& haystack, const std::u32string& needle, std::size_t from);

}  // namespace rurirud
