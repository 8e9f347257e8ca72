// UTF-8 sequences in item texts, whose other bytes are Latin-1 characters.
#pragma once

#include <cstddef>
#include <string>

namespace rurirud {

// Length of the UTF-8 sequence that starts at `s[at]` (1 for ASCII), or 0
// when the bytes there are no lead byte followed by its continuation bytes.
size_t Utf8SequenceLength(const std::string& s, size_t at);

// Valid UTF-8 sequences stay; any other byte counts as the Latin-1 character
// of that code and is written as its UTF-8 form.
std::string Latin1BytesToUtf8(const std::string& bytes);

}  // namespace rurirud
