// What a dataset reader result code means, in words for messages.
#pragma once

#include <string>

namespace rurirud {

// "the file cannot be opened", "an item's end tag names another title", ...
// for the codes LoadDataset gives; a code it never gives is described by its number.
std::string DescribeLoadError(int code);

// "cannot load PATH: CAUSE (error code #N)", with the byte position of the
// reader's error record when it holds one.
std::string LoadFailureMessage(const std::string& path, int code);

}  // namespace rurirud
