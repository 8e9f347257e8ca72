// What a dataset reader result code means, in words for messages.
#pragma once

#include <string>

#include "dataset/load_report.h"

namespace rurirud {

// "the file cannot be opened", "an item's end tag names another title", ...
// for the codes LoadDataset gives; a code it never gives is described by its number.
std::string DescribeLoadError(int code);

// "items nest more than 200 levels deep": the cause of a load that gave
// `code` when that is 13 and the reader's error record says the nesting
// limit refused the file; else "". Callers whose message for the code is
// fixed add it as a line of its own (NestingLimitLine).
std::string NestingLimitCause(int code);

// "\nItems nest more than 200 levels deep." or "", as NestingLimitCause.
std::string NestingLimitLine(int code);

// "cannot load PATH: CAUSE (error code #N)", with the byte position of the
// reader's error record when it holds one; the cause is the nesting limit
// when the record says so.
std::string LoadFailureMessage(const std::string& path, int code);

// The cause of a failed load in words, from what the reader noted at the
// failure (`nesting_limit` as in the error record): "the file ends inside
// the item's text", "the end tag </X> names another title", ...
std::string DescribeReadFault(const ReadFault& fault, bool nesting_limit);

// The cause when the file holds a "<" that does not begin a tag.
std::string DescribeStrayLessThan();

}  // namespace rurirud
