// The dataset reader on arbitrary files, and the writer on whatever it reads:
// a file that loads is saved with SafeSave and loaded again, and the second
// tree must equal the first within what the file format can carry (titles
// and hints come back with "." for characters outside 32..126 and line
// feed). After that saving and loading gives the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "dataset/dataset_writer.h"
#include "dataset/load_outcome.h"
#include "fuzz/support/fuzz_files.h"

using namespace rurirud;

namespace {

// Titles and hints go through "&#N;" references that read back only 10 and 32..126.
std::string Carried(const std::string& s) {
  std::string out = s;
  for (char& ch : out) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c != 10 && (c < 32 || c > 126)) ch = '.';
  }
  return out;
}

[[noreturn]] void Mismatch(const char* what, size_t index, const std::string& a, const std::string& b) {
  std::fprintf(stderr, "item %zu: %s differs after save and load:\n  first:  \"%s\"\n  second: \"%s\"\n", index, what,
               a.c_str(), b.c_str());
  std::abort();
}

// Pre-order list of items with their depths (the root first).
std::vector<std::pair<const DataItem*, int>> Flatten(const DataItem& root) {
  std::vector<std::pair<const DataItem*, int>> items;
  std::vector<std::pair<const DataItem*, int>> stack{{&root, 0}};
  while (!stack.empty()) {
    auto [item, depth] = stack.back();
    stack.pop_back();
    items.push_back({item, depth});
    std::vector<const DataItem*> children;
    for (const DataItem* c = item->child; c != nullptr; c = c->next) children.push_back(c);
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, depth + 1});
  }
  return items;
}

void CompareTrees(const DataItem& first, const DataItem& second) {
  const auto a = Flatten(first);
  const auto b = Flatten(second);
  if (a.size() != b.size()) {
    std::fprintf(stderr, "%zu items loaded first, %zu after save and load\n", a.size(), b.size());
    std::abort();
  }
  for (size_t i = 0; i < a.size(); ++i) {
    const DataItem& x = *a[i].first;
    const DataItem& y = *b[i].first;
    if (a[i].second != b[i].second) Mismatch("depth", i, std::to_string(a[i].second), std::to_string(b[i].second));
    if (Carried(x.title) != y.title) Mismatch("title", i, x.title, y.title);
    if (i == 0) continue;  // the root's attributes are neither read nor compared
    // A type can come from an element name holding a raw double quote, which
    // no TYPE attribute value can carry; every other type must survive.
    if (x.type.find('"') == std::string::npos && x.type != y.type) Mismatch("type", i, x.type, y.type);
    if (Carried(x.hint) != y.hint) Mismatch("hint", i, x.hint, y.hint);
    if (x.text != y.text) Mismatch("text", i, x.text, y.text);
    if (x.documents != y.documents) Mismatch("document flags", i, "", "");
    if (x.applicability != y.applicability) Mismatch("applicability", i, "", "");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = fuzz::ScratchDir() + "/input.xml";
  static const std::string saved = fuzz::ScratchDir() + "/saved.xml";
  fuzz::WriteBytes(input, data, size);

  // The last byte picks the mode, so both propagation rules are reached.
  const bool do254 = size > 0 && (data[size - 1] & 1) == 1;
  RootItem first;
  const int code = LoadDataset(input, first.item, do254);
  // The load that makes a report takes and refuses exactly what the plain one does.
  {
    RootItem reported;
    const LoadResult result = LoadDatasetFile(input, reported.item, do254);
    if (result.code != code || result.ok() != result.message.empty() ||
        (code == 0 && CountItems(reported.item) != CountItems(first.item))) {
      std::fprintf(stderr, "the reporting load gave %d (%s) where the reader gave %d\n", result.code,
                   result.message.c_str(), code);
      std::abort();
    }
  }
  if (code != 0) {
    if (first.item.child != nullptr || !first.item.title.empty()) {
      std::fprintf(stderr, "a failed load left a tree behind\n");
      std::abort();
    }
    return 0;
  }
  // A tree whose start tags would grow beyond what the reader accepts (names
  // of raw bytes expand into references) is refused by SafeSave on purpose.
  char* memory = nullptr;
  size_t memory_size = 0;
  std::FILE* probe = open_memstream(&memory, &memory_size);
  const int written = WriteItems(0, probe, &first.item);
  std::fclose(probe);
  std::free(memory);
  if (written == kWriteTagTooLong) {
    if (SafeSave(saved, first.item) != 1) {
      std::fprintf(stderr, "SafeSave took a tree with an over-long tag\n");
      std::abort();
    }
    return 0;
  }
  if (SafeSave(saved, first.item) != 0) {
    std::fprintf(stderr, "SafeSave failed on a scratch file\n");
    std::abort();
  }
  RootItem second;
  const int reloaded = LoadDataset(saved, second.item, do254);
  if (reloaded != 0) {
    std::fprintf(stderr, "the saved file does not load: code %d\n", reloaded);
    std::abort();
  }
  CompareTrees(first.item, second.item);

  // Then the writer's output is a fixed point. The root needs one round
  // more: its attributes are never read, so its type is its tag as written,
  // and a name with characters the format cannot carry settles only in the
  // second save after the first load.
  if (SafeSave(saved, second.item) != 0) std::abort();
  RootItem third;
  if (LoadDataset(saved, third.item, do254) != 0 || SafeSave(saved, third.item) != 0) std::abort();
  const std::string settled = fuzz::ReadBytes(saved);
  RootItem fourth;
  if (LoadDataset(saved, fourth.item, do254) != 0 || SafeSave(saved, fourth.item) != 0 ||
      fuzz::ReadBytes(saved) != settled) {
    std::fprintf(stderr, "saving the reloaded tree again gives other bytes\n");
    std::abort();
  }
  return 0;
}
