// The safe save under hostile conditions: saves of one file at once, backups
// it may not read, a kept file mode and owner, a dataset that is a symbolic
// link, and failed saves that must leave no temporary file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "tests/dataset/dataset_test_util.h"

namespace rurirud {
namespace {

using testing::AddChild;
using testing::FileExists;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using testing::WrittenBytes;

// Builds numbered datasets, saves them with SafeSave over files in a temporary directory, and
// compares bytes, modes and directory listings with what should be left. BuildVersion is the
// common source: SaveVersion writes a version and VersionBytes gives the bytes expected for it, so
// a file's content tells which save produced it. Saves that need competition, another user or a
// resource limit run in forked children, which hand back only an exit status. The parent then
// inspects the files, so those checks rest on what reached the directory.
constexpr uid_t kNobody = 65534;

// Version `n` of a dataset of about 60 kB, so that a save takes a while.
void BuildVersion(DataItem& root, int n) {
  root.title = root.type = "Project";
  DataItem* last = nullptr;
  for (int i = 0; i < 300; ++i) {
    last = AddChild(root, "Item " + std::to_string(i), "", last);
    // The letter repeats after 26 versions (1 and 27 both give "b"), so the number in front is
    // what keeps the versions apart. 300 items of 200 letters make the 60 kB.
    last->text = "version " + std::to_string(n) + " " + std::string(200, static_cast<char>('a' + n % 26));
  }
}

std::string VersionBytes(int n) {
  RootItem root;
  BuildVersion(root.item, n);
  return WrittenBytes(root.item);
}

// Hands SafeSave's result on unchanged, so that a child can use it directly as its exit status.
int SaveVersion(const std::string& path, int n) {
  RootItem root;
  BuildVersion(root.item, n);
  return SafeSave(path, root.item);
}

// Runs `body` in a child process (as the unprivileged user nobody when this
// test runs as root, so that file modes bind it); gives its exit status.
int InChild(const std::function<int()>& body, bool unprivileged = false) {
  // Pending output would be copied into the child by the fork, and a flush there would print it a
  // second time.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The group goes first: once setuid has given up root, the process may no longer change its
    // group. Status 125 is a value no body here returns, so a failed switch is not taken for a
    // result.
    if (unprivileged && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(125);
    // _exit ends the child without destructors or exit handlers, so its copy of the parent's
    // TempDir removes nothing.
    _exit(body());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives 128 plus the signal number, for example 137 for signal 9, and
  // so never looks like success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(SafeSaveHostile, TwoHundredConcurrentPairsNeverLeaveAnEmptyOrPartialFile) {
  TempDir dir("save-pairs");
  const std::string path = dir.File("project.xml");
  std::map<std::string, int> versions;  // bytes -> version
  // Keyed by the complete bytes: an empty, cut or mixed file matches no key, and the lookups below
  // end at versions.end().
  for (int n = 0; n <= 401; ++n) versions[VersionBytes(n)] = n;
  // With version 0 in place, the first pair already leaves three versions behind, so P.bk2 can be
  // checked from pair 0 on.
  ASSERT_EQ(0, SaveVersion(path, 0));
  for (int pair = 0; pair < 200; ++pair) {
    const int first = 2 * pair + 1, second = 2 * pair + 2;
    std::fflush(nullptr);
    const pid_t a = fork();
    if (a == 0) _exit(SaveVersion(path, first));
    // Started before the first child is waited for, so that the two saves can overlap.
    const pid_t b = fork();
    if (b == 0) _exit(SaveVersion(path, second));
    int status_a = 0, status_b = 0;
    waitpid(a, &status_a, 0);
    waitpid(b, &status_b, 0);
    ASSERT_TRUE(WIFEXITED(status_a) && WEXITSTATUS(status_a) == 0) << "pair " << pair;
    ASSERT_TRUE(WIFEXITED(status_b) && WEXITSTATUS(status_b) == 0) << "pair " << pair;
    // Both saves went through in some order: P holds one of the pair, and
    // the backups the versions just before it.
    const auto p = versions.find(ReadFile(path));
    const auto bak = versions.find(ReadFile(path + ".bak"));
    const auto bk2 = versions.find(ReadFile(path + ".bk2"));
    ASSERT_TRUE(p != versions.end() && bak != versions.end() && bk2 != versions.end()) << "pair " << pair;
    ASSERT_TRUE(p->second == first || p->second == second) << "pair " << pair;
    // The backup must hold the other one of the pair. In pair 0 the sum is 1 + 2 = 3, so if P
    // holds 2, P.bak must hold 1.
    ASSERT_EQ(first + second - p->second, bak->second) << "pair " << pair;
    // P.bk2 comes from before the pair: after versions 3 and 4 it must hold something below 3.
    ASSERT_LT(bk2->second, first) << "pair " << pair;
  }
  EXPECT_EQ((std::set<std::string>{"project.xml", "project.xml.bak", "project.xml.bk2"}), testing::NamesIn(dir.path()));
}

TEST(SafeSaveHostile, VersionItMayNotReadStopsTheSaveAndNothingChanges) {
  struct Case {
    const char* name;
    const char* unreadable;  // suffix of the file made write-only
  };
  for (const Case& c : {Case{"unreadable P.bak", ".bak"}, Case{"P that can be written, not read", ""}}) {
    SCOPED_TRACE(c.name);
    TempDir dir("save-unreadable");
    const std::string path = dir.File("project.xml");
    WriteFile(path, "P");
    WriteFile(path + ".bak", "B");
    WriteFile(path + ".bk2", "B2");
    // The child runs as nobody, so the files and their directory must belong to nobody. Otherwise
    // the save could fail for lack of rights in the directory, and not because of the mode set
    // below.
    if (geteuid() == 0) {
      for (const char* suffix : {"", ".bak", ".bk2"}) ASSERT_EQ(0, chown((path + suffix).c_str(), kNobody, kNobody));
      ASSERT_EQ(0, chown(dir.path().c_str(), kNobody, kNobody));
    }
    ASSERT_EQ(0, chmod((path + c.unreadable).c_str(), 0200));
    EXPECT_EQ(1, InChild([&] { return SaveVersion(path, 1); }, true));
    EXPECT_EQ("P", ReadFile(path));
    EXPECT_EQ("B", ReadFile(path + ".bak"));
    EXPECT_EQ("B2", ReadFile(path + ".bk2"));
    EXPECT_EQ((std::set<std::string>{"project.xml", "project.xml.bak", "project.xml.bk2"}),
              testing::NamesIn(dir.path()));
    // The child fills its own copy of this string, and the parent's stays empty. The message must
    // therefore be compared inside the child, which gives 1 for the expected failure and 2 for
    // anything else.
    std::string why;
    EXPECT_EQ(1, InChild(
                     [&] {
                       RootItem root;
                       BuildVersion(root.item, 1);
                       return SafeSave(path, root.item, &why) == 1 &&
                                      why == "cannot read " + path + c.unreadable + ": Permission denied"
                                  ? 1
                                  : 2;
                     },
                     true));
  }
}

TEST(SafeSaveHostile, KeepsModeOwnerAndGroupOfTheOldFile) {
  TempDir dir("save-mode");
  const std::string path = dir.File("project.xml");
  WriteFile(path, "P");
  // 0600 differs from the 0644 that a new file usually gets, so a mode that was not carried over
  // would show.
  ASSERT_EQ(0, chmod(path.c_str(), 0600));
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(0, chown(path.c_str(), kNobody, kNobody));
  }
  ASSERT_EQ(0, SaveVersion(path, 1));
  struct stat st;
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 07777);
  if (root) {
    EXPECT_EQ(kNobody, st.st_uid);
    EXPECT_EQ(kNobody, st.st_gid);
  }
  EXPECT_EQ(VersionBytes(1), ReadFile(path));
  // A new dataset gets the usual mode for new files.
  const mode_t mask = umask(022);
  const std::string fresh = dir.File("fresh.xml");
  ASSERT_EQ(0, SaveVersion(fresh, 1));
  umask(mask);
  ASSERT_EQ(0, stat(fresh.c_str(), &st));
  // New files start from 0666, and the umask 022 takes away the write bits of group and others,
  // which leaves 0644.
  EXPECT_EQ(0644u, st.st_mode & 07777);
}

TEST(SafeSaveHostile, SavesThroughASymbolicLinkToTheFileItLeadsTo) {
  TempDir dir("save-link");
  ASSERT_EQ(0, mkdir(dir.File("real").c_str(), 0755));
  ASSERT_EQ(0, mkdir(dir.File("links").c_str(), 0755));
  const std::string target = dir.File("real/project.xml");
  WriteFile(target, "old");
  // A relative link to a relative link.
  ASSERT_EQ(0, symlink("../real/project.xml", dir.File("links/middle.xml").c_str()));
  // A relative link is resolved from the directory that holds it, so both hops start in links/,
  // whatever the working directory is.
  ASSERT_EQ(0, symlink("middle.xml", dir.File("links/project.xml").c_str()));
  ASSERT_EQ(0, SaveVersion(dir.File("links/project.xml"), 1));
  struct stat st;
  // lstat looks at the link itself; stat would follow it and report the target.
  ASSERT_EQ(0, lstat(dir.File("links/project.xml").c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(VersionBytes(1), ReadFile(target));
  EXPECT_EQ("old", ReadFile(target + ".bak"));
  EXPECT_EQ((std::set<std::string>{"middle.xml", "project.xml"}), testing::NamesIn(dir.File("links")));
  EXPECT_EQ((std::set<std::string>{"project.xml", "project.xml.bak"}), testing::NamesIn(dir.File("real")));
}

TEST(SafeSaveHostile, FailedWriteRemovesItsTemporaryFile) {
  TempDir dir("save-partial");
  const std::string path = dir.File("project.xml");
  WriteFile(path, "P");
  const int status = InChild([&] {
    // The signal's default action would kill the child. When it is ignored, the write beyond the
    // limit fails with an error that SafeSave can report.
    signal(SIGXFSZ, SIG_IGN);
    // 20000 bytes are well below the 60 kB of a version, so the write breaks off after part of the
    // data.
    const rlimit rl{20000, 20000};
    setrlimit(RLIMIT_FSIZE, &rl);
    std::string why;
    RootItem root;
    BuildVersion(root.item, 1);
    return SafeSave(path, root.item, &why) == 1 && why == "cannot write " + path + ".tmp: File too large" ? 0 : 1;
  });
  EXPECT_EQ(0, status);
  EXPECT_EQ("P", ReadFile(path));
  // The single name shows that P.tmp is gone and also that no backup was made.
  EXPECT_EQ((std::set<std::string>{"project.xml"}), testing::NamesIn(dir.path()));
}

}  // namespace
}  // namespace rurirud
