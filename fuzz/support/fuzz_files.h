// Scratch files of a fuzz target: one private directory per process, on a
// memory file system when there is one, removed when the process ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rurirud::fuzz {

// The directory, created on first use; ends without "/".
const std::string& ScratchDir();

// Replaces `path` with the bytes; aborts when that fails (the target's own fault).
void WriteBytes(const std::string& path, const uint8_t* data, size_t size);
// The whole file; aborts when it cannot be read.
std::string ReadBytes(const std::string& path);

}  // namespace rurirud::fuzz
