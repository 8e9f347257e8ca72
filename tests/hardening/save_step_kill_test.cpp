// A save that dies before each of its file-system steps in turn: this
// program's own rename, link, unlink and remove stand in front of the C
// library's, and in a child process the n-th of them ends the process before
// it happens, the way SIGKILL can at any moment. After every such death P,
// P.bak and P.bk2 must each be the complete old or the complete new version,
// and P must load; also on a file system that refuses hard links. The same
// stand-ins make the final rename fail.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "dataset/dataset_writer.h"
#include "tests/support/test_files.h"
#include "tests/support/written_bytes.h"

namespace {

int g_die_before_step = -1;  // -1: never
int g_steps = 0;
bool g_refuse_links = false;             // link() fails as on a file system without hard links
const char* g_fail_rename_to = nullptr;  // a rename onto this path fails

void Step() {
  if (g_die_before_step >= 0 && g_steps++ == g_die_before_step) _exit(99);
}

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  Step();
  if (g_fail_rename_to != nullptr && std::strcmp(to, g_fail_rename_to) == 0) {
    errno = EIO;
    return -1;
  }
  static auto real = Real<int (*)(const char*, const char*)>("rename");
  return real(from, to);
}
extern "C" int link(const char* from, const char* to) {
  Step();
  if (g_refuse_links) {
    errno = EPERM;
    return -1;
  }
  static auto real = Real<int (*)(const char*, const char*)>("link");
  return real(from, to);
}
extern "C" int unlink(const char* path) {
  Step();
  static auto real = Real<int (*)(const char*)>("unlink");
  return real(path);
}
extern "C" int remove(const char* path) {
  Step();
  static auto real = Real<int (*)(const char*)>("remove");
  return real(path);
}

namespace rurirud::testing {
namespace {

using Content = std::optional<std::string>;

Content Read(const std::string& path) {
  if (!FileExists(path)) return std::nullopt;
  return ReadFile(path);
}

void FillVersion(DataItem& root, int version) {
  FreeSubtree(&root);
  root.title = root.type = "Project";
  DataItem* item = new DataItem;
  item->parent = &root;
  item->title = item->type = "Plan";
  item->text = "version " + std::to_string(version);
  root.child = item;
}

std::string Bytes(int version) {
  RootItem root;
  FillVersion(root.item, version);
  return testing::WrittenBytes(root.item);
}

// Saves `version` in a child that dies before step `step`; true when the
// child got through the whole save instead.
bool SaveDyingBefore(const std::string& path, int version, int step) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    RootItem root;
    FillVersion(root.item, version);
    g_die_before_step = step;
    _exit(SafeSave(path, root.item));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) != 99;
}

void SweepKills() {
  // Starting points: no file yet, P only, P and P.bak, all three.
  for (int history = 0; history <= 3; ++history) {
    for (int step = 0;; ++step) {
      TempDir dir("step-kill");
      const std::string path = dir.File("project.xml");
      for (int v = 1; v <= history; ++v) {
        RootItem root;
        FillVersion(root.item, v);
        ASSERT_EQ(0, SafeSave(path, root.item));
      }
      const Content old_p = Read(path), old_bak = Read(path + ".bak"), old_bk2 = Read(path + ".bk2");
      const Content new_p = Bytes(9);
      const Content new_bak = old_p ? old_p : old_bak;
      const Content new_bk2 = old_p ? (old_bak ? old_bak : old_bk2) : old_bk2;

      const bool finished = SaveDyingBefore(path, 9, step);
      const std::string context = "history " + std::to_string(history) + ", death before step " + std::to_string(step);
      const Content p = Read(path), bak = Read(path + ".bak"), bk2 = Read(path + ".bk2");
      EXPECT_TRUE(p == old_p || p == new_p) << context << ": P";
      EXPECT_TRUE(bak == old_bak || bak == new_bak) << context << ": P.bak";
      EXPECT_TRUE(bk2 == old_bk2 || bk2 == new_bk2) << context << ": P.bk2";
      if (p) {
        RootItem loaded;
        EXPECT_EQ(0, LoadDataset(path, loaded.item, false)) << context;
      } else {
        EXPECT_EQ(0, history) << context << ": P is gone";
      }
      if (finished) {
        EXPECT_EQ(new_p, p) << context;
        EXPECT_EQ(new_bak, bak) << context;
        EXPECT_EQ(new_bk2, bk2) << context;
        break;
      }
      ASSERT_LT(step, 50) << "the save never finishes";
    }
  }
}

TEST(SaveKilledBeforeEachStep, EveryFileHoldsACompleteVersion) { SweepKills(); }

// Without hard links the old versions are copied to their second names, so
// P is never missing either (SweepKills checks that P exists after every
// death once a version was saved).
TEST(SaveKilledBeforeEachStep, WithoutHardLinksPIsNeverMissing) {
  g_refuse_links = true;
  SweepKills();
  g_refuse_links = false;
}

TEST(SaveWithFailingFinalRename, LeavesAllThreeFilesAsTheyWereAndNoTemporaries) {
  for (const bool links : {true, false}) {
    SCOPED_TRACE(links ? "with hard links" : "without hard links");
    TempDir dir("failed-rename");
    const std::string path = dir.File("project.xml");
    for (int v = 1; v <= 3; ++v) {
      RootItem root;
      FillVersion(root.item, v);
      ASSERT_EQ(0, SafeSave(path, root.item));
    }
    const Content p = Read(path), bak = Read(path + ".bak"), bk2 = Read(path + ".bk2");
    g_refuse_links = !links;
    g_fail_rename_to = path.c_str();
    RootItem root;
    FillVersion(root.item, 4);
    std::string why;
    EXPECT_EQ(1, SafeSave(path, root.item, &why));
    g_fail_rename_to = nullptr;
    g_refuse_links = false;
    EXPECT_EQ("cannot rename " + path + ".tmp to " + path + ": Input/output error", why);
    EXPECT_EQ(p, Read(path));
    EXPECT_EQ(bak, Read(path + ".bak"));
    EXPECT_EQ(bk2, Read(path + ".bk2"));
    EXPECT_EQ((std::set<std::string>{"project.xml", "project.xml.bak", "project.xml.bk2"}),
              testing::NamesIn(dir.path()));
  }
}

}  // namespace
}  // namespace rurirud::testing
