// Files that no writer made: deep nesting, truncation, garbage. Each gives a
// code from the reader's table; none crashes, overflows the stack or leaks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include <functional>
#include <random>
#include <string>

#include "base/sanitizer.h"
#include "dataset/prune.h"
#include "tests/dataset/dataset_test_util.h"

namespace rurirud {
namespace {

using testing::AddChild;
using testing::IsReaderCode;
using testing::LoadBytes;
using testing::WrittenBytes;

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
  RunOnSmallStack(
      [] {
        RootItem root;
        DataItem* parent = &root.item;
        for (int i = 0; i < 10000; ++i) parent = AddChild(*parent, "a");
        std::FILE* sink = std::fopen("/dev/null", "wb");
        ASSERT_NE(sink, nullptr);
        EXPECT_EQ(WriteItems(0, sink, &root.item), 0);
        std::fclose(sink);
      },
      256 << 10);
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
      EXPECT_EQ(LoadBytes(WrittenBytes(root.item), again.item), 0) << round;
    } else {
      EXPECT_EQ(root.item.child, nullptr);
    }
  }
  ::testing::internal::GetCapturedStdout();
}

// Loads with an address-space limit, so that allocations fail as on a full
// machine. The load runs in a fresh copy of this test program (the test
// below, started with RURIRUD_LIMITED_LOAD="path headroom-bytes"), whose
// heap holds nothing that earlier tests freed.
TEST(OutOfMemory, LimitedLoadInFreshProcess) {
  const char* job = std::getenv("RURIRUD_LIMITED_LOAD");
  if (job == nullptr) GTEST_SKIP() << "runs only as the child of the out-of-memory tests";
  char path[4096];
  unsigned long long headroom = 0;
  ASSERT_EQ(std::sscanf(job, "%4095s %llu", path, &headroom), 2);
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + headroom;
  struct rlimit rl = {limit, limit};
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &rl), 0);
  int code;
  {
    RootItem root;
    code = LoadDataset(path, root.item, false);
  }
  std::printf("\nlimited load: %d %d %ld\n", code, LastLoadError().code, LastLoadError().position);
}

#ifndef RURIRUD_ADDRESS_SANITIZER  // the sanitizer's shadow memory cannot live under an address-space limit

struct LimitedLoad {
  int code = -1;
  LoadErrorRecord record;
  std::string out;
};

LimitedLoad LoadWithLittleMemory(const std::string& path, unsigned long long headroom) {
  const std::string job = path + " " + std::to_string(headroom);
  ::setenv("RURIRUD_LIMITED_LOAD", job.c_str(), 1);
  const testing::RunResult run = testing::RunProgram(
      {"/proc/self/exe", "--gtest_filter=OutOfMemory.LimitedLoadInFreshProcess"}, ".", "", true, 120);
  ::unsetenv("RURIRUD_LIMITED_LOAD");
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  LimitedLoad result;
  result.out = run.out;
  const size_t at = run.out.find("\nlimited load: ");
  EXPECT_NE(at, std::string::npos) << run.out;
  if (at != std::string::npos) {
    std::sscanf(run.out.c_str() + at, "\nlimited load: %d %d %ld", &result.code, &result.record.code,
                &result.record.position);
  }
  return result;
}

TEST(OutOfMemory, TextTooLargeForMemoryGives10) {
  testing::TempDir dir("bigtext");
  const std::string path = dir.File("big.xml");
  testing::WriteFile(path, "<R><A>" + std::string(24u << 20, 'x') + "</A></R>");
  const LimitedLoad load = LoadWithLittleMemory(path, 12u << 20);
  EXPECT_EQ(load.code, 10);
  EXPECT_EQ(load.record.code, 10);
  EXPECT_EQ(load.record.position, 6);
  EXPECT_NE(load.out.find("Out of memory.\n"), std::string::npos);
}

TEST(OutOfMemory, TooManyItemsForMemoryGives3) {
  testing::TempDir dir("manyitems");
  const std::string path = dir.File("many.xml");
  std::string file = "<R>";
  for (int i = 0; i < 100000; ++i) file += "<a></a>";
  testing::WriteFile(path, file + "</R>");
  const LimitedLoad load = LoadWithLittleMemory(path, 16u << 20);
  EXPECT_EQ(load.code, 3);
  EXPECT_EQ(load.record.code, 3);
  EXPECT_EQ(load.record.position, 3);
  EXPECT_EQ(load.out.find("Out of memory."), std::string::npos);
}

#endif

}  // namespace
}  // namespace rurirud
