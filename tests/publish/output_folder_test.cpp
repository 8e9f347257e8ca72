// Where a publish may put its site: it replaces only an empty folder or a
// site a publish made and nobody added to, exchanges it in one step, only
// when every output succeeded, and clears the staging folders that killed
// runs left; everything else is refused with the folder named and nothing removed.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/hardening/small_tmpfs.h"
#include "tests/publish/publish_case.h"
#include "tests/support/test_files.h"

namespace rurirud {
namespace {

namespace fs = std::filesystem;
using testing::BinPath;
using testing::ReadFile;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;
using testing::WriteFile;

const std::string kExample = std::string(RURIRUD_SOURCE_DIR) + "/examples/fuel-quantity";
const std::string kFuel = kExample + "/fuel-quantity.xml";
// The file in a site's top folder by which a later publish knows it as its own; its text is laid
// out as in MarkerText.
const char kMarker[] = ".rurirud-published";

// Every name below `folder` with its kind and size (a link with its target): what "nothing changed" compares.
using Tree = std::map<std::string, std::string>;
// Files compare by size and their first 64 bytes. The iterator does not descend into linked
// folders, so a link counts as one entry. A folder that cannot be opened gives an empty tree.
Tree TreeOf(const std::string& folder) {
  Tree tree;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Cuts the folder and the slash after it, so "/tmp/w/site/html" below "/tmp/w" becomes
    // "site/html"; `folder` must come without a trailing slash.
    const std::string name = it->path().string().substr(folder.size() + 1);
    // The link test has to come first: is_directory follows links, so a link to a folder would be
    // taken for a folder, and for a link to nothing file_size would throw.
    if (it->is_symlink())
      tree[name] = "link " + fs::read_symlink(it->path()).string();
    else if (it->is_directory())
      tree[name] = "folder";
    else
      tree[name] = "file " + std::to_string(it->file_size()) + " " + ReadFile(it->path()).substr(0, 64);
  }
  return tree;
}

// Works on its own copy and drops the names that begin with `prefix`: "site/" removes what is
// inside site but keeps the entry "site" itself, while "site.incomplete-7" removes that folder
// together with its contents.
Tree Without(Tree tree, const std::string& prefix) {
  for (auto it = tree.begin(); it != tree.end();) it = it->first.rfind(prefix, 0) == 0 ? tree.erase(it) : ++it;
  return tree;
}

// Writes `bytes` to `path`, creating the folders on the way.
void Put(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  WriteFile(path, bytes);
}

void MakeScript(const std::string& path, const std::string& text) {
  WriteFile(path, text);
  ::chmod(path.c_str(), 0755);
}

// A FOP that writes a token PDF for every document, and one that refuses the SRD.
void MakeFops(const std::string& work) {
  fs::create_directories(work + "/good");
  fs::create_directories(work + "/bad");
  // The fifth argument is the PDF to write. The doubled percent sign is printf's escape, so the
  // file begins with a single one.
  MakeScript(work + "/good/fop", "#!/bin/sh\nprintf '%%PDF-1.4 token' > \"$5\"\n");
  // The third argument is the input file. Only a name ending in SRD.fo fails, so the other
  // documents still get their PDF and a run can fail in part.
  MakeScript(work + "/bad/fop",
             "#!/bin/sh\n"
             "case \"$3\" in *SRD.fo) echo 'SEVERE: the SRD cannot be laid out' >&2; exit 1;; esac\n"
             "printf '%%PDF-1.4 token' > \"$5\"\n");
  // A java that does nothing and succeeds sits beside each fop, where PATH finds it before an
  // installed one.
  for (const char* kind : {"/good/java", "/bad/java"}) MakeScript(work + kind, "#!/bin/sh\nexit 0\n");
}

RunResult RunPublish(const std::vector<std::string>& wrapper, const std::vector<std::string>& environment,
                     const std::vector<std::string>& args, const std::string& directory) {
  return testing::PublishWithEnvironment(environment, args, directory, wrapper);
}

void PublishSite(const std::string& work, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment = {}) {
  const RunResult r = RunPublish({}, environment, args, work);
  // A failed ASSERT leaves only this helper, not the test that called it; PublishInto therefore
  // asks HasFatalFailure after preparing a case.
  ASSERT_EQ(r.status, 0) << r.err;
}

// Cases that aim the output at the dataset's own folder work on this copy, so a wrong replacement
// cannot reach the source tree.
void CopyExample(const std::string& folder) {
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(kExample))
    fs::copy(entry.path(), folder + "/" + entry.path().filename().string());
}

// The only folder in `folder` whose name starts with `prefix`; "" when there is not exactly one.
std::string OnlyFolder(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& name : testing::NamesIn(folder)) {
    if (name.rfind(prefix, 0) == 0) found.push_back(folder + "/" + name);
  }
  return found.size() == 1 ? found[0] : "";
}

// A process id that no process has any more.
long GonePid() {
  // The child leaves through _exit, which skips the exit handlers and stream buffers it inherited
  // from the test. Waiting for it matters: until it is reaped, its id still belongs to a zombie
  // process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

std::string MarkerText(long pid, const std::string& listing) {
  // The zeroed array and the size less one keep the name terminated even when gethostname has to
  // cut it.
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  return "Rurirud-project publish\npid " + std::to_string(pid) + "\nhost " + host + "\n" + listing;
}

// A copy of the site in `from` as if process `pid` had made it.
void CopySiteAs(const std::string& from, const std::string& to, long pid) {
  fs::copy(from, to, fs::copy_options::recursive);
  // The list from "files" on is kept and only the lines above it are rewritten, so the copied
  // files still count as written by a publish. A marker without that line makes substr throw.
  const std::string marker = ReadFile(from + "/" + kMarker);
  WriteFile(to + "/" + kMarker, MarkerText(pid, marker.substr(marker.find("files\n"))));
}

// One row of the table that PublishInto runs: prepare the work folder, run the publish, then
// compare status, messages and the folder. A row with a null check must be a refusal, as the test
// then also demands an empty standard output.
struct FolderCase {
  const char* name;
  // Null when the case needs nothing in the work folder.
  std::function<void(const std::string& work)> prepare;
  const char* directory;          // where the program runs, inside the work folder
  std::vector<std::string> args;  // "{work}" stands for the work folder
  std::vector<std::string> environment;
  std::vector<std::string> wrapper;  // the program runs under it
  int status;
  std::vector<std::string> messages;  // each somewhere on standard error
  // What must hold afterwards; null: the work folder exactly as it was.
  std::function<void(const std::string& work, const Tree& before)> check;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

// Replaces the first "{work}" only, which is enough while no string of the table holds two.
std::string Filled(std::string text, const std::string& work) {
  const size_t at = text.find("{work}");
  return at == std::string::npos ? text : text.replace(at, 6, work);
}

// The fop of the work folder comes before the system folders, so it wins over an installed one.
const std::vector<std::string> kGoodFop{"PATH={work}/good:/usr/bin:/bin"};
const std::vector<std::string> kBadFop{"PATH={work}/bad:/usr/bin:/bin"};
// Writes beyond 60 kB fail (SIGXFSZ ignored, as a full disk fails a write).
const std::vector<std::string> kSmallFiles{"/bin/sh", "-c", "trap '' XFSZ; exec prlimit --fsize=60000 \"$@\"", "sh"};

void ExpectSiteIn(const std::string& folder) {
  EXPECT_TRUE(testing::FileExists(folder + "/html/index.html")) << folder;
  const std::string marker = ReadFile(folder + "/" + kMarker);
  // With a newline on both sides the search matches a whole line of the marker, not the end of a
  // longer name.
  EXPECT_NE(marker.find("\nfiles\n"), std::string::npos) << folder;
  EXPECT_NE(marker.find("\nhtml/index.html\n"), std::string::npos) << folder;
}

const FolderCase kCases[] = {
    {"TheDatasetsFolder",
     [](const std::string& work) {
       CopyExample(work + "/proj");
       WriteFile(work + "/proj/notes.txt", "notes\n");
     },
     ".",
     {"--html", "--output=proj", "proj/fuel-quantity.xml"},
     {},
     {},
     1,
     {"cannot publish into proj: it is or holds proj/fuel-quantity.xml, which is never replaced; nothing was removed"},
     nullptr},
    {"TheCurrentFolderByItsFullName",
     [](const std::string& work) { CopyExample(work + "/proj"); },
     "proj",
     {"--html", "--output={work}/proj", "fuel-quantity.xml"},
     {},
     {},
     1,
     {"cannot publish into {work}/proj: it is or holds fuel-quantity.xml"},
     nullptr},
    {"TheEmptyCurrentFolder",
     [](const std::string& work) { fs::create_directories(work + "/empty"); },
     "empty",
     {"--html", "--output=.", kFuel},
     {},
     {},
     1,
     {"cannot publish into .: it is or holds the current folder"},
     nullptr},
    {"AnAncestorOfTheDataset",
     [](const std::string& work) { CopyExample(work + "/a/proj"); },
     "a/proj",
     {"--html", "--output=../..", "fuel-quantity.xml"},
     {},
     {},
     1,
     {"cannot publish into ../..: it is or holds"},
     nullptr},
    {"AUserFileInTheDefaultSite",
     [](const std::string& work) {
       CopyExample(work + "/proj");
       // Without --output the site goes beside the dataset under a name starting with
       // "fuel-quantity-". The test does not fix the rest of that name and finds the folder
       // through OnlyFolder. The second run must choose the same folder to meet the added file.
       PublishSite(work, {"--html", "proj/fuel-quantity.xml"});
       WriteFile(OnlyFolder(work + "/proj", "fuel-quantity-") + "/REVIEW-NOTES.txt", "to be kept\n");
     },
     ".",
     {"--html", "proj/fuel-quantity.xml"},
     {},
     {},
     1,
     {"it holds REVIEW-NOTES.txt, which no publish wrote there; nothing was removed"},
     nullptr},
    {"AUserFileDeepInTheSite",
     [](const std::string& work) {
       PublishSite(work, {"--html", "--output=site", kFuel});
       // Placed one level down, so a look at the names in the top folder alone would miss it.
       WriteFile(work + "/site/html/mine.html", "to be kept\n");
     },
     ".",
     {"--html", "--output=site", kFuel},
     {},
     {},
     1,
     {"cannot publish into site: it holds html/mine.html, which no publish wrote there"},
     nullptr},
    {"AFolderNoPublishMade",
     [](const std::string& work) { Put(work + "/other/data.txt", "mine\n"); },
     ".",
     {"--html", "--output=other", kFuel},
     {},
     {},
     1,
     {"cannot publish into other: it is not empty and has no .rurirud-published, so no publish made it"},
     nullptr},
    {"AFile",
     [](const std::string& work) { WriteFile(work + "/site", "mine\n"); },
     ".",
     {"--html", "--output=site", kFuel},
     {},
     {},
     1,
     {"cannot publish into site: it exists and is not a folder"},
     nullptr},
    {"ALinkToNothing",
     [](const std::string& work) { fs::create_symlink("nowhere", work + "/site"); },
     ".",
     {"--html", "--output=site", kFuel},
     {},
     {},
     1,
     {"cannot publish into site: cannot resolve site: No such file or directory"},
     nullptr},
    {"AMissingBaseline",
     nullptr,
     ".",
     {"--html", "--changes-since=missing.xml", "--output=site", kFuel},
     {},
     {},
     1,
     {"--changes-since: cannot load missing.xml: the file cannot be opened"},
     nullptr},
    {"ABaselineThatDoesNotLoad",
     [](const std::string& work) { WriteFile(work + "/cut.xml", "<Root>\n<A HINT=\"\">text"); },
     ".",
     {"--html", "--changes-since=cut.xml", "--output=site", kFuel},
     {},
     {},
     1,
     {"--changes-since: cannot load cut.xml: line 2, column 12, in item \"A\": the file ends inside the item's text"},
     nullptr},
    {"AFailingFop",
     [](const std::string& work) {
       MakeFops(work);
       // The complete site has to exist before the failing run, or there would be nothing to show
       // as unchanged. PATH is put together here because Filled is applied only to the strings of
       // the table, not to what prepare passes.
       PublishSite(work, {"--output=site", kFuel}, {"PATH=" + work + "/good:/usr/bin:/bin"});
     },
     ".",
     {"--output=site", kFuel},
     kBadFop,
     {},
     1,
     {"error: SRD.pdf: FOP failed", "Nothing published: the previous site, if any, is unchanged"},
     nullptr},
    {"AFailingFopKeepingGoing",
     [](const std::string& work) {
       MakeFops(work);
       PublishSite(work, {"--output=site", kFuel}, {"PATH=" + work + "/good:/usr/bin:/bin"});
     },
     ".",
     {"--keep-going", "--output=site", kFuel},
     kBadFop,
     {},
     1,
     {"error: SRD.pdf: FOP failed", "Published, with failures, to {work}/site.incomplete-",
      "The previous site, if any, is unchanged."},
     [](const std::string& work, const Tree& before) {
       const std::string aside = OnlyFolder(work, "site.incomplete-");
       // Ends the check here when the folder is not found; the substr below would throw on an
       // empty name.
       ASSERT_NE(aside, "") << "one folder beside the complete site";
       // Cutting the work folder and its slash leaves the bare "site.incomplete-" name. With that
       // folder taken out, the tree must equal the one from before the run.
       EXPECT_EQ(Without(TreeOf(work), aside.substr(work.size() + 1)), before);
       ExpectSiteIn(aside);
       EXPECT_FALSE(fs::exists(aside + "/pdf/SRD.pdf"));
       EXPECT_EQ(testing::NamesIn(aside + "/pdf").size(), 14u) << "13 documents and the trace page";
       // The index of a partial site must not link to the PDF that failed.
       EXPECT_EQ(ReadFile(aside + "/html/index.html").find("../pdf/SRD.pdf"), std::string::npos);
     }},
    {"FilesThatMayNotGrow",
     [](const std::string& work) {
       // This first publish runs without the wrapper, so the size limit meets only the second one.
       // Its message is kept to "error: " because the case does not fix which file reaches the
       // limit.
       PublishSite(work, {"--html", "--output=site", kFuel});
     },
     ".",
     {"--html", "--output=site", kFuel},
     {},
     kSmallFiles,
     1,
     {"error: "},
     nullptr},
    {"AnEmptyFolder",
     [](const std::string& work) { fs::create_directories(work + "/empty"); },
     ".",
     {"--html", "--output=empty/", kFuel},
     {},
     {},
     0,
     {"Published to empty/"},
     [](const std::string& work, const Tree&) {
       ExpectSiteIn(work + "/empty");
       // The output folder alone remains, so no staging folder was left beside it.
       EXPECT_EQ(testing::NamesIn(work), std::set<std::string>{"empty"});
     }},
    {"ThroughItsOwnParent",
     [](const std::string& work) {
       // The site must already be there: "adir/.." can be resolved only while adir exists.
       PublishSite(work, {"--html", "--output=adir", kFuel});
     },
     ".",
     {"--html", "--output=adir/../adir", kFuel},
     {},
     {},
     0,
     {"Published to adir/../adir/"},
     [](const std::string& work, const Tree&) {
       ExpectSiteIn(work + "/adir");
       EXPECT_EQ(testing::NamesIn(work), std::set<std::string>{"adir"});
     }},
    {"AsItsDotFolder",
     [](const std::string& work) {
       PublishSite(work, {"--html", "--output=adir", kFuel});
     },
     ".",
     {"--html", "--output=adir/.", kFuel},
     {},
     {},
     0,
     {},
     [](const std::string& work, const Tree&) {
       ExpectSiteIn(work + "/adir");
       EXPECT_EQ(testing::NamesIn(work), std::set<std::string>{"adir"});
     }},
    {"ThroughALink",
     [](const std::string& work) {
       PublishSite(work, {"--html", "--output=real", kFuel});
       fs::create_symlink("real", work + "/link");
     },
     ".",
     {"--html", "--output=link", kFuel},
     {},
     {},
     0,
     {"Published to link/"},
     [](const std::string& work, const Tree&) {
       // The link has to survive and the folder behind it be replaced; an exchange made on the
       // name "link" itself would leave a plain folder in its place.
       EXPECT_TRUE(fs::is_symlink(work + "/link"));
       ExpectSiteIn(work + "/real");
       EXPECT_EQ(testing::NamesIn(work), (std::set<std::string>{"link", "real"}));
     }},
    {"LeftOversOfKilledRuns",
     [](const std::string& work) {
       PublishSite(work, {"--html", "--output=site", kFuel});
       // Each leftover carries a process id in its name, so the two site.old folders need
       // different ones to exist side by side.
       const long gone = GonePid(), also_gone = GonePid(), third = GonePid(), fourth = GonePid();
       // The marker lists no files, as in a run killed before it finished. The half-written page
       // below is therefore unlisted, and the folder must be cleared all the same because its
       // process is gone.
       Put(work + "/site.partial-" + std::to_string(gone) + "/" + kMarker, MarkerText(gone, ""));
       Put(work + "/site.partial-" + std::to_string(gone) + "/html/SRD.html", "half");
       CopySiteAs(work + "/site", work + "/site.old-" + std::to_string(also_gone), also_gone);
       // Kept: a running process's, one without a marker, one with a file no publish wrote, another name's.
       Put(work + "/site.partial-" + std::to_string(::getpid()) + "/" + kMarker, MarkerText(::getpid(), ""));
       Put(work + "/site.partial-" + std::to_string(third) + "/mine.txt", "mine\n");
       CopySiteAs(work + "/site", work + "/site.old-" + std::to_string(fourth), fourth);
       // The added file turns a leftover that would be cleared into one that is kept and named in
       // the warning.
       WriteFile(work + "/site.old-" + std::to_string(fourth) + "/REVIEW-NOTES.txt", "mine\n");
       // Same dead process, but the name belongs to an output called "other", so a publish into
       // site must not touch it.
       CopySiteAs(work + "/site", work + "/other.old-" + std::to_string(gone), gone);
     },
     ".",
     {"--html", "--output=site", kFuel},
     {},
     {},
     0,
     {"warning: left {work}/site.old-", "in place: it holds REVIEW-NOTES.txt, which no publish wrote there"},
     [](const std::string& work, const Tree& before) {
       ExpectSiteIn(work + "/site");
       std::set<std::string> kept;
       // Cuts the process id: "site.partial-123" becomes "site.partial", and "site", which has no
       // hyphen, stays whole. Equal names fall together in the set, so the count of five below is
       // needed to tell that both kept site.partial folders are there.
       for (const std::string& name : testing::NamesIn(work)) kept.insert(name.substr(0, name.find('-')));
       EXPECT_EQ(kept, (std::set<std::string>{"site", "site.partial", "site.old", "other.old"}));
       EXPECT_EQ(testing::NamesIn(work).size(), 5u);
       for (const auto& [name, what] : Without(TreeOf(work), "site/")) {
         if (name != "site") {
           // A name that was not there before compares as empty text and fails. This loop sees
           // only names that still exist; a kept folder that vanished shows in the count above.
           EXPECT_EQ(before.count(name) ? before.at(name) : "", what) << name << " as it was";
         }
       }
     }},
};

class PublishInto : public ::testing::TestWithParam<FolderCase> {};

TEST_P(PublishInto, ReplacesOnlyWhatAPublishMade) {
  const FolderCase& c = GetParam();
  TempDir work("publish-folder");
  if (c.prepare) c.prepare(work.path());
  // Stops when a publish inside prepare failed, since the case would then run on a folder that is
  // not as described.
  if (HasFatalFailure()) return;
  // Taken after prepare and before the run, so differences come from the run under test alone.
  const Tree before = TreeOf(work.path());
  std::vector<std::string> args, environment;
  for (const std::string& arg : c.args) args.push_back(Filled(arg, work.path()));
  for (const std::string& line : c.environment) environment.push_back(Filled(line, work.path()));
  const RunResult r = RunPublish(c.wrapper, environment, args, work.File(c.directory));
  // EXPECT and not ASSERT, so that after a wrong status the messages and the folder are still
  // compared.
  EXPECT_EQ(r.status, c.status) << r.err;
  for (const std::string& message : c.messages) {
    EXPECT_NE(r.err.find(Filled(message, work.path())), std::string::npos) << r.err;
  }
  if (c.check) {
    c.check(work.path(), before);
  } else {
    EXPECT_EQ(TreeOf(work.path()), before) << "nothing written, nothing removed";
    EXPECT_EQ(r.out, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, PublishInto, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// While a site is published again, its index page is there at every moment.
TEST(PublishAgain, TheSiteIsNeverMissingWhileItIsReplaced) {
  TempDir work("publish-watch");
  PublishSite(work.path(), {"--html", "--output=site", kFuel});
  const std::string first_marker = ReadFile(work.File("site") + "/" + kMarker);
  // Tells the watching loop that the publish has ended. The result itself is read only after join,
  // so it needs no lock.
  std::atomic<bool> done{false};
  RunResult r;
  std::thread run([&] {
    r = RunPublish({}, {}, {"--html", "--output=site", kFuel}, work.path());
    done = true;
  });
  const std::string index = work.File("site/html/index.html");
  long looks = 0, missing = 0;
  // Looks without a pause, to catch even a short gap between removing the old site and placing the
  // new one. The upper bound ends the loop if the publish hangs or takes very long.
  for (; !done && looks < 50'000'000; ++looks) missing += ::access(index.c_str(), F_OK) != 0;
  run.join();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(missing, 0) << "of " << looks << " looks";
  // Without this a second run that replaced nothing would pass too, as the index would never have
  // been missing.
  EXPECT_NE(ReadFile(work.File("site") + "/" + kMarker), first_marker) << "the site was replaced";
  EXPECT_EQ(testing::NamesIn(work.path()), std::set<std::string>{"site"}) << "no staging or old folder left";
}

// On a full disk the previous site stays whole and the half-written one goes.
TEST(PublishAgain, AFullDiskLeavesThePreviousSiteAsItWas) {
  TempDir work("publish-full");
  const std::string disk = work.File("disk");
  fs::create_directories(disk);
  testing::SmallTmpfs fs_mount(disk, 8 << 20);
  // Mounting may not be possible where the tests run; the test is then skipped with the reason.
  if (!fs_mount.mounted()) GTEST_SKIP() << fs_mount.why_not() << "; FilesThatMayNotGrow covers a failed write";
  PublishSite(disk, {"--html", "--output=site", kFuel});
  // Room for the snapshot and sources of a second run, not for all its pages.
  struct statvfs usage;
  ASSERT_EQ(::statvfs(disk.c_str(), &usage), 0);
  // Blocks in use times the fragment size gives bytes, the unit the size option takes.
  const unsigned long used = (usage.f_blocks - usage.f_bfree) * usage.f_frsize;
  // Sets the disk to 1.6 times what the first site uses: with 2,000,000 bytes used it becomes
  // 3,200,000, which leaves 1,200,000 for a second site of about 2,000,000. Multiplying before
  // dividing keeps the fraction in whole-number arithmetic.
  const std::string options = "size=" + std::to_string(used * 16 / 10) + ",mode=0755";
  // A remount changes the size and keeps the contents; a new mount on the same folder would hide
  // the first site.
  ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_NOSUID | MS_NODEV, options.c_str()), 0);
  const Tree before = TreeOf(disk);
  const RunResult r = RunPublish({}, {}, {"--html", "--output=site", kFuel}, disk);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("error: "), std::string::npos) << r.err;
  // The half-written site must be gone as well, since a staging folder would show up as extra
  // names.
  EXPECT_EQ(TreeOf(disk), before) << "the previous site whole, nothing else left";
}

}  // namespace
}  // namespace rurirud
