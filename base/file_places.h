// Lines and columns of byte offsets in a file, found in one reading of it.
#pragma once

#include <string>
#include <vector>

namespace rurirud {

// A place in a file. Lines and columns count from 1, columns in characters
// (a UTF-8 sequence counts once, a tab once); line 0: unknown.
struct FilePlace {
  long byte = -1;  // -1: no place
  long line = 0;
  long column = 0;
};

// Fills in the line and column of each place from its byte, reading `path`
// once, up to the last of them; a byte the file does not reach (or every
// byte, when the file cannot be read) keeps line 0. The end of the file
// itself is a place: the column after its last character.
void LocatePlaces(const std::string& path, const std::vector<FilePlace*>& places);

}  // namespace rurirud
