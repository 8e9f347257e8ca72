// The dataset file bytes an item tree saves as.
#include "tests/support/written_bytes.h"

#include <cstdio>
#include <cstdlib>

#include "dataset/dataset_writer.h"

namespace rurirud::testing {

std::string WrittenBytes(const DataItem& item, int depth) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  if (stream == nullptr) return "";
  WriteItems(depth, stream, &item);
  std::fclose(stream);
  std::string bytes(buffer, size);
  std::free(buffer);
  return bytes;
}

}  // namespace rurirud::testing
