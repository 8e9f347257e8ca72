// Reading one ReqIF file, streamed, into its objects, relations and trees.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "reqif/reqif_model.h"

namespace rurirud::reqif {

struct ReadError {
  std::string element;  // the element being read, "" for none
  long line = 0;        // 0: none
  std::string cause;
};

// "line 12, in <SPEC-RELATION>: CAUSE".
std::string DescribeReadError(const ReadError& error);

// The largest value an object may hold, in bytes of item text.
constexpr size_t kMaxValueBytes = size_t{8} << 20;

// Gives up to `size` bytes into `buffer`: the count, 0 at the end, -1 on a failure.
using ReadBytes = std::function<long(char* buffer, size_t size)>;

// Reads a ReqIF document from `read`, which the tools write in several
// flavours: elements are taken by their names in any namespace, and what the
// importer does not use is skipped. Refused, with the element and line: an
// empty input, one without XML declaration or in another encoding than
// UTF-8, bytes that are no UTF-8, a document type declaration (no entity is
// ever expanded, nothing outside the input loaded), another root than
// REQ-IF, duplicate identifiers, a relation or hierarchy that names no
// object, and a value of more than kMaxValueBytes.
bool ReadReqif(const ReadBytes& read, ReqifContent& content, ReadError& error);

}  // namespace rurirud::reqif
