// The line of a dataset file on which each item's start tag stands, found in one scan of the file.
#pragma once

#include <string>
#include <vector>

namespace rurirud {

// The line (counted from 1) of each start tag of a dataset file that the
// reader loaded, in file order: entry 0 is the root's, entry k the k-th
// item's in writing order (depth first, pre-order), as the reader made them.
// Every "<" of the file opens a tag up to the next ">", as the reader takes
// it. False with `error` naming the file and the cause when it cannot be read.
bool ItemStartLines(const std::string& path, std::vector<long>& lines, std::string& error);

}  // namespace rurirud
