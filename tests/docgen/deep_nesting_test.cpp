// Deeply nested datasets through the real program: every output stays within
// a fixed multiple of the dataset's size, a dataset nested deeper than the
// reader allows fails at once with status 1, and the documents of the
// deepest allowed nesting are valid.
#include <dirent.h>
#include <gtest/gtest.h>

#include <string>

#include "dataset/dataset_reader.h"
#include "tests/support/docbook_validation.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// Every output may be this many times the dataset's size, plus the fixed
// part that any document has (front matter, the set of fourteen files).
constexpr size_t kMultiple = 64;
constexpr size_t kFixedPart = 64 * 1024;

// A chain of `depth` items, each in the PSAC, with a short text.
std::string Chain(long depth) {
  std::string file = "<Project HINT=\"\">\n";
  for (long i = 0; i < depth; ++i) file += "<a HINT=\"\" PSAC=\"YES\">t";
  for (long i = 0; i < depth; ++i) file += "</a>";
  return file + "</Project>\n";
}

void ExpectOutputsBounded(const std::string& directory, size_t input) {
  DIR* d = opendir(directory.c_str());
  ASSERT_NE(nullptr, d) << directory;
  while (const dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const size_t size = ReadFile(directory + "/" + e->d_name).size();
    EXPECT_LE(size, kMultiple * input + kFixedPart) << e->d_name << " from a dataset of " << input << " bytes";
  }
  closedir(d);
}

TEST(DeepNesting, DeepestAllowedDatasetBuildsValidDocumentsOfBoundedSize) {
  TempDir dir("deep-build");
  const std::string dataset = Chain(kMaxItemNesting);
  WriteFile(dir.File("deep.xml"), dataset);
  RunResult run = RunProgram({BinPath("Rurirud"), "-l=0", "--batch", "-o", "--x45", "deep.xml"}, dir.path());
  ASSERT_EQ(0, run.status) << run.err;
  EXPECT_LE(run.out.size(), kMultiple * dataset.size() + kFixedPart);
  ExpectOutputsBounded(dir.File("deep.documents"), dataset.size());
  EXPECT_EQ("", ValidateDocbookFile(dir.File("deep.documents/PSAC.xml")));
}

TEST(DeepNesting, DatasetNestedTooDeepFailsWithStatusOneAndWritesNothing) {
  TempDir dir("deep-refused");
  WriteFile(dir.File("deep.xml"), Chain(100000));  // about 2 MB
  RunResult run = RunProgram({BinPath("Rurirud"), "-l=0", "--batch", "-o", "deep.xml"}, dir.path());
  EXPECT_EQ(1, run.status) << run.err;
  EXPECT_LE(run.out.size() + run.err.size(), kFixedPart);
  EXPECT_FALSE(FileExists(dir.File("deep.documents")));
}

}  // namespace
}  // namespace rurirud::testing
