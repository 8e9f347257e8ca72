// A save that dies before each of its file-system steps in turn: this
// program's own rename, link, unlink and remove stand in front of the C
// library's, and in a child process the n-th of them ends the process before
// it happens, the way SIGKILL can at any moment, or the n-th rename or link
// fails with an I/O error. After every such death P, P.bak and P.bk2 must
// each be a complete version, in their order with none skipped, after every
// failure exactly what they were, and the next save must mend what was left
// and rotate the chain as if nothing had happened; also on a file system that
// refuses hard links. Leftovers of a save that moved P before its backups
// are mended too.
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
#include <vector>

#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "dataset/dataset_writer.h"
#include "tests/support/test_files.h"
#include "tests/support/written_bytes.h"

namespace {

int g_die_before_step = -1;  // -1: never
int g_steps = 0;
int g_fail_call = -1;  // this rename or link (counted from 0) fails; -1: none
int g_calls = 0;
bool g_failed = false;                   // the injected failure happened
bool g_refuse_links = false;             // link() fails as on a file system without hard links
const char* g_fail_rename_to = nullptr;  // a rename onto this path fails

void Step() {
  if (g_die_before_step >= 0 && g_steps++ == g_die_before_step) _exit(99);
}

// Whether this rename or link is the one that fails.
bool InjectedFailure() {
  if (g_fail_call < 0 || g_calls++ != g_fail_call) return false;
  g_failed = true;
  errno = EIO;
  return true;
}

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  Step();
  if (InjectedFailure()) return -1;
  if (g_fail_rename_to != nullptr && std::strcmp(to, g_fail_rename_to) == 0) {
    errno = EIO;
    return -1;
  }
  static auto real = Real<int (*)(const char*, const char*)>("rename");
  return real(from, to);
}
extern "C" int link(const char* from, const char* to) {
  Step();
  if (InjectedFailure()) return -1;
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

// The version a file holds: 0 for none, -1 for bytes of no version.
int VersionIn(const std::string& path) {
  const Content bytes = Read(path);
  if (!bytes) return 0;
  for (int version : {1, 2, 3, 9, 10}) {
    if (*bytes == Bytes(version)) return version;
  }
  return -1;
}

struct Chain {
  int p, bak, bk2;  // the versions of P, P.bak and P.bk2
};

Chain ChainAt(const std::string& path) { return {VersionIn(path), VersionIn(path + ".bak"), VersionIn(path + ".bk2")}; }

std::string Show(const Chain& c) {
  return "P=" + std::to_string(c.p) + " P.bak=" + std::to_string(c.bak) + " P.bk2=" + std::to_string(c.bk2);
}

// P, P.bak and P.bk2 each hold a complete version of `saved` (the versions
// saved so far, oldest first), the newest as P, in their order with none
// skipped (a version may stand twice), and the two newest are there.
void ExpectChainInOrder(const Chain& chain, const std::vector<int>& saved, const std::string& context) {
  const std::string shown = context + ": " + Show(chain);
  auto position = [&](int version) {
    for (size_t i = 0; i < saved.size(); ++i) {
      if (saved[i] == version) return static_cast<int>(i);
    }
    return -1;
  };
  const int slots[] = {chain.p, chain.bak, chain.bk2};
  EXPECT_EQ(saved.empty() ? 0 : saved.back(), chain.p) << shown;
  int previous = static_cast<int>(saved.size());
  bool ended = false;
  for (int version : slots) {
    if (version == 0) {
      ended = true;
      continue;
    }
    EXPECT_FALSE(ended) << shown << ": a version after an empty slot";
    const int at = position(version);
    ASSERT_GE(at, 0) << shown << ": a slot holds no complete version";
    EXPECT_TRUE(at == previous || at == previous - 1 || previous == static_cast<int>(saved.size()))
        << shown << ": out of order or a version skipped";
    previous = at;
  }
  if (saved.size() >= 2) {
    const int previous_version = saved[saved.size() - 2];
    EXPECT_TRUE(chain.bak == previous_version || chain.bk2 == previous_version)
        << shown << ": the previous version is gone";
  }
}

std::set<std::string> ChainNamesOnly(const std::string& dir) {
  std::set<std::string> names;
  for (const std::string& name : testing::NamesIn(dir)) {
    if (name == "project.xml" || name == "project.xml.bak" || name == "project.xml.bk2") names.insert(name);
  }
  return names;
}

// How the save in the child ends early.
enum class Event { kKill, kFailure };

struct ChildSave {
  bool event_happened;
  int result;  // SafeSave's, when the child lived
};

// Saves `version` in a child whose n-th step (Event::kKill: any of the four
// calls) or n-th rename or link (Event::kFailure) kills it or fails.
ChildSave SaveInChild(const std::string& path, int version, Event event, int n) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    RootItem root;
    FillVersion(root.item, version);
    (event == Event::kKill ? g_die_before_step : g_fail_call) = n;
    const int result = SafeSave(path, root.item);
    _exit(result + (g_failed ? 10 : 0));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return {false, -1};
  const int code = WEXITSTATUS(status);
  if (code == 99) return {true, -1};
  return {code >= 10, code % 10};
}

// The chain after `history` saves of versions 1, 2, 3.
std::vector<int> SaveHistory(const std::string& path, int history) {
  std::vector<int> saved;
  for (int v = 1; v <= history; ++v) {
    RootItem root;
    FillVersion(root.item, v);
    EXPECT_EQ(0, SafeSave(path, root.item));
    saved.push_back(v);
  }
  return saved;
}

// After the next save (version 10) of a chain whose newest versions are
// `saved`: 10, the newest, the one before it (or the newest again, where a
// killed save had filled an empty slot), and no other names.
void ExpectNextSaveMends(const std::string& dir, const std::string& path, std::vector<int> saved,
                         const std::string& context) {
  RootItem root;
  FillVersion(root.item, 10);
  std::string why;
  ASSERT_EQ(0, SafeSave(path, root.item, &why)) << context << ": " << why;
  const Chain after = ChainAt(path);
  const std::string shown = context + ", after the next save: " + Show(after);
  EXPECT_EQ(10, after.p) << shown;
  EXPECT_EQ(saved.empty() ? 0 : saved.back(), after.bak) << shown;
  if (saved.size() >= 2) {
    EXPECT_EQ(saved[saved.size() - 2], after.bk2) << shown;
  } else {
    EXPECT_TRUE(after.bk2 == 0 || after.bk2 == after.bak) << shown;
  }
  EXPECT_EQ(ChainNamesOnly(dir), testing::NamesIn(dir)) << shown << ": names left behind";
}

void Sweep(Event event) {
  // Starting points: no file yet, P only, P and P.bak, all three.
  for (int history = 0; history <= 3; ++history) {
    for (int step = 0;; ++step) {
      TempDir dir("step-kill");
      const std::string path = dir.File("project.xml");
      std::vector<int> saved = SaveHistory(path, history);
      const Content old_p = Read(path), old_bak = Read(path + ".bak"), old_bk2 = Read(path + ".bk2");
      const Content new_p = Bytes(9);
      const Content new_bak = old_p ? old_p : old_bak;
      const Content new_bk2 = old_p ? (old_bak ? old_bak : old_bk2) : old_bk2;

      const ChildSave child = SaveInChild(path, 9, event, step);
      const std::string context = "history " + std::to_string(history) + ", " +
                                  (event == Event::kKill ? "death before step " : "failure of rename or link ") +
                                  std::to_string(step);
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
      if (p == new_p) saved.push_back(9);
      ExpectChainInOrder(ChainAt(path), saved, context);
      const bool died = event == Event::kKill && child.event_happened;
      if (!died) {
        // A save that returns leaves no name of its own, and one that fails
        // leaves every file as it was.
        EXPECT_EQ(ChainNamesOnly(dir.path()), testing::NamesIn(dir.path())) << context;
        const bool expect_new = child.result == 0;
        EXPECT_EQ(expect_new ? new_p : old_p, p) << context;
        EXPECT_EQ(expect_new ? new_bak : old_bak, bak) << context;
        EXPECT_EQ(expect_new ? new_bk2 : old_bk2, bk2) << context;
      }
      ExpectNextSaveMends(dir.path(), path, saved, context);
      if (!child.event_happened) break;
      ASSERT_LT(step, 60) << "the save never finishes";
    }
  }
}

void SweepKills() { Sweep(Event::kKill); }

TEST(SaveKilledBeforeEachStep, EveryFileHoldsACompleteVersion) { SweepKills(); }

// Without hard links the old versions are copied to their second names, so
// P is never missing either (SweepKills checks that P exists after every
// death once a version was saved).
TEST(SaveKilledBeforeEachStep, WithoutHardLinksPIsNeverMissing) {
  g_refuse_links = true;
  SweepKills();
  g_refuse_links = false;
}

TEST(SaveFailingAtEachRenameAndLink, LeavesEveryFileAsItWasAndTheNextSaveRotates) { Sweep(Event::kFailure); }

TEST(SaveFailingAtEachRenameAndLink, WithoutHardLinksAlso) {
  g_refuse_links = true;
  Sweep(Event::kFailure);
  g_refuse_links = false;
}

// Names a killed save left, as files of their own (so that only their bytes
// tell which versions they hold), and the chain the next save must make.
TEST(SaveAfterAKilledOne, MendsWhatItLeftAndKeepsNoOtherName) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> files;  // name suffix and version; -1: half a file
    Chain after;                                     // after the next save of version 10
  } cases[] = {
      {"a version only under P.tmp.bak, P.bk2 not yet moved on",
       {{"", 9}, {".bak", 2}, {".bk2", 1}, {".tmp.bak", 3}, {".tmp.bk2", 2}},
       {10, 9, 3}},
      {"a version only under P.tmp.bak, P.bk2 moved on",
       {{"", 9}, {".bak", 2}, {".bk2", 2}, {".tmp.bak", 3}},
       {10, 9, 3}},
      {"a stray P.tmp.bk2 that P.bak holds", {{"", 3}, {".bak", 2}, {".bk2", 1}, {".tmp.bk2", 2}}, {10, 3, 2}},
      {"a stray P.tmp.bk2 with a version of its own", {{"", 3}, {".bak", 2}, {".tmp.bk2", 1}}, {10, 3, 2}},
      {"held versions beside P.tmp: killed before the new file was P",
       {{"", 3}, {".bak", 3}, {".bk2", 2}, {".tmp.old-bak", 2}, {".tmp.old-bk2", 1}, {".tmp", 9}},
       {10, 3, 2}},
      {"held versions without P.tmp: killed after the new file was P",
       {{"", 9}, {".bak", 3}, {".bk2", 2}, {".tmp.old-bak", 2}, {".tmp.old-bk2", 1}},
       {10, 9, 3}},
      {"half a copy", {{"", 3}, {".bak", 2}, {".bk2", 1}, {".tmp.copy", -1}}, {10, 3, 2}},
      {"half a new file", {{"", 3}, {".bak", 2}, {".bk2", 1}, {".tmp", -1}}, {10, 3, 2}},
  };
  for (const Case& c : cases) {
    TempDir dir("mend");
    const std::string path = dir.File("project.xml");
    for (const auto& [suffix, version] : c.files) {
      const std::string bytes = version < 0 ? Bytes(1).substr(0, 20) : Bytes(version);
      testing::WriteFile(path + suffix, bytes);
    }
    RootItem root;
    FillVersion(root.item, 10);
    std::string why;
    ASSERT_EQ(0, SafeSave(path, root.item, &why)) << c.what << ": " << why;
    const Chain after = ChainAt(path);
    EXPECT_EQ(Show(c.after), Show(after)) << c.what;
    EXPECT_EQ(ChainNamesOnly(dir.path()), testing::NamesIn(dir.path())) << c.what;
  }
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
