// Item texts as UTF-8, the way generation reads their characters.
#pragma once

#include <string>

namespace rurirud::publish {

// Valid UTF-8 sequences stay; any other byte counts as the Latin-1 character
// of that code, as generation's character writer reads it.
std::string ToUtf8(const std::string& bytes);

}  // namespace rurirud::publish
