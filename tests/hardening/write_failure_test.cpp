// Saves and builds that run out of room: a file-size limit in a child process
// (EFBIG, everywhere) and a small tmpfs filled to the last byte (ENOSPC, where
// the sandbox allows mounting). Every failure must be reported, and the last
// good dataset, its backups and the last good snapshot of a build must stay
// byte for byte as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "dataset/dataset_writer.h"
#include "tests/hardening/limited_child.h"
#include "tests/hardening/small_tmpfs.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

const char kBuildFailed[] = "There was an error building the documents.\n";

// A flat tree of `items` items whose texts carry the version and `text_bytes`
// further bytes; item i belongs to document i % 14, or to `only_document`.
void FillTree(DataItem& root, int version, int items, size_t text_bytes, int only_document = -1) {
  FreeSubtree(&root);
  root.title = root.type = "Project";
  DataItem* previous = nullptr;
  for (int i = 0; i < items; ++i) {
    DataItem* item = new DataItem;
    item->parent = &root;
    item->title = "Item " + std::to_string(i);
    item->type = "Item_" + std::to_string(i);
    item->text = "v" + std::to_string(version) + " " + std::string(text_bytes, static_cast<char>('a' + i % 26));
    item->documents[only_document >= 0 ? only_document : i % kDocumentCount] = 1;
    (previous ? previous->next : root.child) = item;
    previous = item;
  }
}

struct Versions {
  std::string current, bak, bk2;
  bool tmp_exists = false;
};

Versions ReadVersions(const std::string& path) {
  return {ReadFile(path), ReadFile(path + ".bak"), ReadFile(path + ".bk2"), FileExists(path + ".tmp")};
}

// P, P.bak and P.bk2 hold versions 2, 1 and 0, as three saves leave them.
Versions SaveThreeVersions(const std::string& path, int items, size_t text_bytes) {
  for (int version = 0; version < 3; ++version) {
    RootItem root;
    FillTree(root.item, version, items, text_bytes);
    EXPECT_EQ(0, SafeSave(path, root.item));
  }
  return ReadVersions(path);
}

// The file at `path` loads, and its first item carries `version`.
void ExpectLoadsVersion(const std::string& path, int version, const std::string& context) {
  RootItem loaded;
  ASSERT_EQ(0, LoadDataset(path, loaded.item, false)) << context;
  ASSERT_NE(nullptr, loaded.item.child) << context;
  EXPECT_EQ(0u, loaded.item.child->text.rfind("v" + std::to_string(version) + " ", 0)) << context;
}

void ExpectUntouched(const Versions& before, const Versions& after, const std::string& context) {
  EXPECT_EQ(before.current, after.current) << context;
  EXPECT_EQ(before.bak, after.bak) << context;
  EXPECT_EQ(before.bk2, after.bk2) << context;
}

TEST(SafeSaveUnderFileSizeLimit, EveryFailedSaveKeepsAllThreeVersions) {
  TempDir dir("fsize-save");
  const std::string path = dir.File("project.xml");
  const Versions before = SaveThreeVersions(path, 40, 100);
  RootItem bigger;
  FillTree(bigger.item, 3, 400, 200);
  // Size of version 3 as a file: the limit at which its save just fits.
  const std::string probe = dir.File("probe.xml");
  ASSERT_EQ(0, SafeSave(probe, bigger.item));
  const rlim_t size = ReadFile(probe).size();

  for (rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{4096}, size / 2, size - 1}) {
    const std::string context = "limit " + std::to_string(limit) + " of " + std::to_string(size) + " bytes";
    const ChildOutcome outcome = RunWithFileSizeLimit(limit, [&] { return SafeSave(path, bigger.item); });
    EXPECT_EQ(1, outcome.status) << context;
    ExpectUntouched(before, ReadVersions(path), context);
    ExpectLoadsVersion(path, 2, context);
  }

  const ChildOutcome fits = RunWithFileSizeLimit(size, [&] { return SafeSave(path, bigger.item); });
  EXPECT_EQ(0, fits.status) << "a save of exactly the limit";
  const Versions after = ReadVersions(path);
  EXPECT_EQ(ReadFile(probe), after.current);
  EXPECT_EQ(before.current, after.bak);
  EXPECT_EQ(before.bak, after.bk2);
  EXPECT_FALSE(after.tmp_exists);
}

TEST(SafeSaveOnFullFileSystem, FailsUntilThereIsRoomAndKeepsAllThreeVersions) {
  TempDir dir("tmpfs-save");
  const std::string mount_point = dir.File("fs");
  ASSERT_EQ(0, mkdir(mount_point.c_str(), 0755));
  SmallTmpfs fs(mount_point, 256 * 1024);
  if (!fs.mounted()) GTEST_SKIP() << fs.why_not() << "; the file-size-limit tests cover this case";
  const std::string path = mount_point + "/project.xml";
  const Versions before = SaveThreeVersions(path, 20, 100);
  fs.FillUp("filler");

  struct Case {
    int items;
    size_t text_bytes;
    const char* what;
  } cases[] = {{1, 0, "a tiny dataset"}, {20, 100, "a dataset of the same size"}, {400, 200, "a larger dataset"}};
  for (const Case& c : cases) {
    RootItem root;
    FillTree(root.item, 3, c.items, c.text_bytes);
    EXPECT_EQ(1, SafeSave(path, root.item)) << c.what;
    ExpectUntouched(before, ReadVersions(path), c.what);
    ExpectLoadsVersion(path, 2, c.what);
  }

  ASSERT_EQ(0, std::remove((mount_point + "/filler").c_str()));
  RootItem root;
  FillTree(root.item, 3, 20, 100);
  EXPECT_EQ(0, SafeSave(path, root.item)) << "once there is room again";
  const Versions after = ReadVersions(path);
  EXPECT_EQ(before.current, after.bak);
  EXPECT_EQ(before.bak, after.bk2);
  ExpectLoadsVersion(path, 3, "after the room came back");
}

// The output of a batch build in `dir` (undated directory project.documents).
struct BuildFiles {
  std::string snapshot, snapshot_bak, dataset;
};

BuildFiles ReadBuildFiles(const std::string& dir) {
  return {ReadFile(dir + "/project.documents/Sections.xml"), ReadFile(dir + "/project.documents/Sections.xml.bak"),
          ReadFile(dir + "/project.xml")};
}

std::vector<std::string> BatchCommand() { return {BinPath("Rurirud"), "-l=0", "-o", "--batch", "project.xml"}; }

// Writes the dataset file of a tree.
void WriteDataset(const std::string& path, int version, int items, size_t text_bytes, int only_document = -1) {
  RootItem root;
  FillTree(root.item, version, items, text_bytes, only_document);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  WriteItems(0, f, &root.item);
  ASSERT_EQ(0, std::fclose(f));
}

TEST(BatchBuildUnderFileSizeLimit, ReportsTheFailingDocumentAndKeepsTheLastSnapshot) {
  struct Case {
    int big_document;  // the document of the one large item; -1: none (it is in no document)
    int status;
    std::string printed;  // expected in standard output
    const char* status_line;
  } cases[] = {
      {10, 1, "Could not create documents.\nError code #3 on document #10\n", kBuildFailed},
      {0, 1, "Could not create documents.\nError code #3 on document #0\n", kBuildFailed},
      // Only the snapshot outgrows the limit: the documents are written,
      // the build ends with status 1 after the warning, and the previous
      // snapshot must survive it.
      {-1, 1, "The DO-178B documents have been created", kBuildFailed},
  };
  for (const Case& c : cases) {
    const std::string context = "large item in document " + std::to_string(c.big_document);
    TempDir dir("fsize-build");
    WriteDataset(dir.File("project.xml"), 1, 28, 50);
    RunResult first = RunProgram(BatchCommand(), dir.path());
    ASSERT_EQ(0, first.status) << first.out << first.err;
    const BuildFiles good = ReadBuildFiles(dir.path());
    ASSERT_FALSE(good.snapshot.empty());

    // The same items, and one more of 200 kB.
    RootItem root;
    FillTree(root.item, 2, 28, 50);
    DataItem* last = root.item.child;
    while (last->next != nullptr) last = last->next;
    last->next = new DataItem;
    last->next->parent = &root.item;
    last->next->title = last->next->type = "Large";
    last->next->text = std::string(200 * 1024, 'L');
    if (c.big_document >= 0) last->next->documents[c.big_document] = 1;
    {
      std::FILE* f = std::fopen(dir.File("project.xml").c_str(), "wb");
      ASSERT_NE(nullptr, f);
      WriteItems(0, f, &root.item);
      ASSERT_EQ(0, std::fclose(f));
    }
    const std::string dataset = ReadFile(dir.File("project.xml"));

    const ChildOutcome outcome = RunProgramWithFileSizeLimit(64 * 1024, BatchCommand(), dir.path());
    EXPECT_EQ(c.status, outcome.status) << context << "\n" << outcome.out << outcome.err;
    EXPECT_NE(std::string::npos, outcome.out.find(c.printed)) << context << "\n" << outcome.out;
    EXPECT_EQ(c.status_line,
              outcome.err.substr(outcome.err.size() - std::min(outcome.err.size(), std::string(c.status_line).size())))
        << context << "\n"
        << outcome.err;
    if (c.big_document < 0) {
      EXPECT_NE(std::string::npos,
                outcome.err.find("Warning: project.documents/Sections.xml was not written: "
                                 "cannot write project.documents/Sections.xml.tmp: File too large\n"))
          << context << "\n"
          << outcome.err;
    }
    const BuildFiles after = ReadBuildFiles(dir.path());
    EXPECT_EQ(good.snapshot, after.snapshot) << context;
    EXPECT_EQ(good.snapshot_bak, after.snapshot_bak) << context;
    EXPECT_EQ(dataset, after.dataset) << context;
  }
}

TEST(BatchBuildOnFullFileSystem, ReportsCodeThreeAndKeepsTheLastSnapshot) {
  TempDir dir("tmpfs-build");
  const std::string mount_point = dir.File("fs");
  ASSERT_EQ(0, mkdir(mount_point.c_str(), 0755));
  SmallTmpfs fs(mount_point, 512 * 1024);
  if (!fs.mounted()) GTEST_SKIP() << fs.why_not() << "; the file-size-limit tests cover this case";

  WriteDataset(mount_point + "/project.xml", 1, 14, 20);
  RunResult first = RunProgram(BatchCommand(), mount_point);
  ASSERT_EQ(0, first.status) << first.out << first.err;
  const BuildFiles good = ReadBuildFiles(mount_point);

  // Every document grows by far more than the room its old version frees.
  WriteDataset(mount_point + "/project.xml", 2, 14, 16 * 1024);
  const std::string dataset = ReadFile(mount_point + "/project.xml");
  fs.FillUp("filler");
  RunResult full = RunProgram(BatchCommand(), mount_point);
  EXPECT_EQ(1, full.status) << full.out << full.err;
  EXPECT_NE(std::string::npos, full.out.find("Could not create documents.\nError code #3 on document #0\n"))
      << full.out;
  EXPECT_NE(std::string::npos, full.err.find(kBuildFailed)) << full.err;
  const BuildFiles after = ReadBuildFiles(mount_point);
  EXPECT_EQ(good.snapshot, after.snapshot);
  EXPECT_EQ(good.snapshot_bak, after.snapshot_bak);
  EXPECT_EQ(dataset, after.dataset);
}

// Every command of Rurirud-project under a file-size limit, with SIGXFSZ at
// its default action: each reports the file and the cause, keeps its
// inputs, and leaves no temporary file.
TEST(ProjectCommandsUnderFileSizeLimit, ReportTheFileAndTheCauseAndLeaveNoTemporaryFile) {
  struct Case {
    std::vector<std::string> args;  // run in a folder holding p.xml and o.xml (p.xml pruned to level D)
    int status;
    std::vector<std::string> printed;  // in standard error
  } cases[] = {
      {{"prune", "--level=D", "p.xml"}, 1, {"cannot write p.xml.tmp: File too large", "the dataset is unchanged"}},
      {{"prune", "--level=D", "--output=q.xml", "p.xml"}, 1, {"cannot write q.xml.tmp: File too large"}},
      {{"status", "--level=B", "p.xml"}, 1, {"cannot write p-compliance-B.csv: File too large"}},
      {{"status", "--level=B", "--csv=m.csv", "--docbook=m.xml", "p.xml"}, 1, {"cannot write m.csv: File too large"}},
      {{"new", "n.xml"}, 1, {"cannot write n.xml.tmp-", "File too large"}},
      {{"changes", "--html=c.html", "o.xml", "p.xml"}, 2, {"cannot write c.html: File too large"}},
      {{"publish", "--html", "--output=site", "p.xml"}, 1, {}},
  };
  const std::string dataset = std::string(RURIRUD_SOURCE_DIR) + "/examples/fuel-quantity/fuel-quantity.xml";
  for (const Case& c : cases) {
    std::string context;
    for (const std::string& word : c.args) context += word + " ";
    TempDir dir("fsize-project");
    WriteFile(dir.File("p.xml"), ReadFile(dataset));
    RunResult pruned =
        RunProgram({BinPath("Rurirud-project"), "prune", "--level=D", "--output=o.xml", "p.xml"}, dir.path());
    ASSERT_EQ(0, pruned.status) << pruned.err;
    ::unlink(dir.File("o.xml.bak").c_str());
    const std::string p = ReadFile(dir.File("p.xml")), o = ReadFile(dir.File("o.xml"));
    const std::set<std::string> names = NamesIn(dir.path());

    std::vector<std::string> argv{BinPath("Rurirud-project")};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const ChildOutcome outcome = RunProgramWithFileSizeLimit(512, argv, dir.path());
    EXPECT_EQ(c.status, outcome.status) << context << "\n" << outcome.err;
    for (const std::string& text : c.printed) {
      EXPECT_NE(std::string::npos, outcome.err.find(text)) << context << "\n" << outcome.err;
    }
    EXPECT_EQ(p, ReadFile(dir.File("p.xml"))) << context;
    EXPECT_EQ(o, ReadFile(dir.File("o.xml"))) << context;
    // Publishing leaves its site folder (its own to tidy); nothing else may come.
    std::set<std::string> after = NamesIn(dir.path());
    after.erase("site");
    EXPECT_EQ(names, after) << context;
  }
}

}  // namespace
}  // namespace rurirud::testing
