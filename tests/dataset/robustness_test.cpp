// Files that no writer made: deep nesting, truncation, garbage. Each gives a
// code from the reader's table; none crashes, overflows the stack or leaks.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <random>
#include <string>

#include "dataset/prune.h"
#include "tests/dataset/dataset_test_util.h"

namespace rurirud {
namespace {

using testing::AddChild;
using testing::IsReaderCode;
using testing::LoadBytes;
using testing::WriteToString;

// Runs `work` on a thread with a small stack, so that a walk that recursed
// once per level would overflow at the depths used here.
void RunOnSmallStack(const std::function<void()>& work, size_t stack_size = 1 << 20) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, stack_size);
  pthread_t thread;
  auto* job = new std::function<void()>(work);
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void* arg) -> void* {
                  auto* f = static_cast<std::function<void()>*>(arg);
                  (*f)();
                  delete f;
                  return nullptr;
                },
                job),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

std::string Nested(long depth, const std::string& leaf_attributes = "") {
  std::string file = "<R>";
  file.reserve(static_cast<size_t>(depth) * 9 + 16);
  for (long i = 0; i < depth; ++i) file += i + 1 == depth ? "<a" + leaf_attributes + ">" : "<a>";
  for (long i = 0; i < depth; ++i) file += "</a>";
  return file + "</R>";
}

TEST(DeepNesting, MillionLevelsFailWithCode) {
  const std::string file = Nested(1000000);
  RunOnSmallStack([&] {
    RootItem root;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(LoadBytes(file, root.item), 13);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(LastLoadError().code, 3);
    // The run that would have gone one level too deep.
    EXPECT_EQ(LastLoadError().position, 3 + 3 * kMaxItemNesting);
    EXPECT_EQ(root.item.child, nullptr);
  });
}

TEST(DeepNesting, DeepestAllowedTreeLoadsPropagatesPrunesAndFrees) {
  const std::string file = Nested(kMaxItemNesting, " BB=\"Y1\"");
  RunOnSmallStack([&] {
    RootItem root;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(LoadBytes(file, root.item), 0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(root.item.child->applicability[4], 0x21u);  // raised all the way up
    EXPECT_EQ(root.item.child->colour, &kRaisedColour);
    PropagateApplicability(root.item, true);
    EXPECT_EQ(root.item.child->applicability[4], 0x20u);
    PruneToLevel(&root.item, 4);
    EXPECT_NE(root.item.child, nullptr);
    PruneToLevel(&root.item, 5);  // everything is needed only at B
    EXPECT_EQ(root.item.child, nullptr);
    EXPECT_EQ(root.item.colour, &kPrunedColour);
  });
}

TEST(DeepNesting, WriterDoesNotRecurse) {
  // Indentation grows with depth, so the written size grows with its square;
  // this depth keeps the output small and still overflows a recursive walk.
  RunOnSmallStack([] {
    RootItem root;
    DataItem* parent = &root.item;
    for (int i = 0; i < 10000; ++i) parent = AddChild(*parent, "a");
    std::FILE* sink = std::fopen("/dev/null", "wb");
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(WriteItems(0, sink, &root.item), 0);
    std::fclose(sink);
  }, 256 << 10);
}

// A file of many features, cut at every length, loads or fails with a code.
TEST(Garbage, EveryTruncationGivesCode) {
  const std::string file =
      "<Root HINT=\"x\">\n <Scope_of_Work TYPE=\"Scope\" HINT=\"Describe&#46;\" SRD=\"YES\" BB=\"Y2\">"
      "text &lt;b&gt; &#169;\n  <Goals HINT=\"\" BA=\"YN\">g</Goals>\n  <More>m<Deeper>d</Deeper></More>\n"
      " </Scope_of_Work>\n <Last>z</Last>\n</Root>\n";
  ::testing::internal::CaptureStdout();
  for (size_t length = 0; length <= file.size(); ++length) {
    RootItem root;
    const int code = LoadBytes(file.substr(0, length), root.item);
    EXPECT_TRUE(IsReaderCode(code)) << length << ": " << code;
    if (length + 1 < file.size()) {
      EXPECT_NE(code, 0) << length;
    }
    if (code != 0) {
      EXPECT_EQ(root.item.child, nullptr) << length;
    }
  }
  ::testing::internal::GetCapturedStdout();
}

TEST(Garbage, RandomBytesGiveCode) {
  std::mt19937 random(20240611);
  const std::string alphabet = "<<<>>>//\"\"==  \n\t&#;_aAbB0129YNI\xff";
  ::testing::internal::CaptureStdout();
  for (int round = 0; round < 400; ++round) {
    std::string bytes(random() % 3000, '\0');
    const bool any_byte = round % 4 == 0;
    for (char& c : bytes) {
      c = any_byte ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
    }
    if (round % 3 == 0) bytes = "<R>" + bytes;
    RootItem root;
    const int code = LoadBytes(bytes, root.item);
    EXPECT_TRUE(IsReaderCode(code)) << round << ": " << code;
    if (code == 0) {
      // Whatever loaded can be written and read again.
      RootItem again;
      EXPECT_EQ(LoadBytes(WriteToString(root.item), again.item), 0) << round;
    } else {
      EXPECT_EQ(root.item.child, nullptr);
    }
  }
  ::testing::internal::GetCapturedStdout();
}

}  // namespace
}  // namespace rurirud
