// Exact-output cases as data: each folder of tests/docgen/cases holds a
// dataset ("dataset.xml", or the file a line "dataset=PATH" of the options
// names), the switches ("options", one a line; a line "no-validation" skips
// the validators) and the files the build must write
// ("expected/", compared byte for byte; "expected-stdout" for what the build
// prints). Every document the build writes is also validated.
#include <dirent.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "dataset/dataset_reader.h"
#include "docgen/build_documents.h"
#include "interfaces/diagnostics.h"
#include "tests/docgen/docgen_test_util.h"
#include "tests/support/docbook_validation.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// readdir gives names in no fixed order, so sorting keeps the test order and the reports stable. A
// directory that cannot be opened gives an empty list, which the test below reports as a failure
// when it is the expected folder.
std::vector<std::string> ListDirectory(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// An options file without any switch means an SGML build of dataset.xml with validation.
struct CaseOptions {
  AppSettings settings;
  bool validate = true;
  std::string dataset = "dataset.xml";  // relative to the case folder
};

// An unknown line fails the test but reading goes on, so one run reports all the bad lines. Empty
// lines and lines starting with # are skipped.
CaseOptions ReadOptions(const std::string& path) {
  CaseOptions options;
  AppSettings& s = options.settings;
  std::istringstream lines(ReadFile(path));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line == "--DO-254") {
      s.do254_mode = true;
    } else if (line == "--combine-srd-sdd") {
      s.combine_srd_sdd = true;
    } else if (line == "--no-trace") {
      s.no_trace = true;
    } else if (line == "--no-forward-trace") {
      s.no_forward_trace = true;
    } else if (line == "--no-productname") {
      s.no_product_name = true;
    } else if (line.rfind("dataset=", 0) == 0) {
      options.dataset = line.substr(8);
    } else if (line == "no-validation") {
      options.validate = false;
    } else if (line.rfind("--x", 0) == 0) {
      const std::string digits = line.substr(3);
      // Two digits are split after the first, so --x45 gives "4.5". 412 needs its own case,
      // because the same split would make it "4.12".
      const std::string version = digits == "412" ? "4.1.2" : digits.substr(0, 1) + "." + digits.substr(1);
      AppSettings xml = SettingsFor(version);
      // Only the XML fields are copied. Assigning the whole of xml would undo switches read from
      // earlier lines.
      s.docbook_xml = true;
      s.xml_public_version = xml.xml_public_version;
      s.xml_system_version = xml.xml_system_version;
    } else {
      ADD_FAILURE() << "unknown option line in " << path << ": " << line;
    }
  }
  return options;
}

class ExactOutput : public ::testing::TestWithParam<std::string> {};

std::string WithOutFolderNamedOut(std::string text, const std::string& out) {
  for (size_t at; (at = text.find(out)) != std::string::npos;) text.replace(at, out.size(), "OUT");
  return text;
}

TEST_P(ExactOutput, BuildMatchesExpectedFiles) {
  const std::string folder = std::string(RURIRUD_DOCGEN_CASES) + "/" + GetParam();
  const CaseOptions options = ReadOptions(folder + "/options");
  const std::string dataset_path = folder + "/" + options.dataset;
  // Taken from the dataset's path and not from the case folder, as a dataset= line may lead to
  // another folder.
  const std::string dataset_folder = dataset_path.substr(0, dataset_path.rfind('/'));
  RootItem root;
  ASSERT_EQ(0, LoadDataset(dataset_path, root.item, options.settings.do254_mode));
  TempDir out("case-" + GetParam());
  // Graphics are looked for in the working directory: the dataset's folder.
  char previous[4096];
  ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
  ASSERT_EQ(0, chdir(dataset_folder.c_str()));
  ::testing::internal::CaptureStdout();
  // The result is kept and checked only after the return to the previous directory. An assertion
  // that left the test here would leave the following cases in the wrong directory, and folder
  // itself may be a relative path.
  const int result = WriteDocumentSet(root.item, out.path() + "/", options.settings);
  std::fflush(stdout);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(0, chdir(previous));
  EXPECT_EQ(0, result);
  const std::string stdout_file = folder + "/expected-stdout";
  if (FileExists(stdout_file)) {
    std::string expected = ReadFile(stdout_file);
    // The graphics lines name the temporary output directory.
    std::string actual = printed;
    // Turns each mention of the output directory into OUT, so that the text is the same on every
    // run. The search restarts from the beginning each time and ends because OUT does not contain
    // the path.
    for (size_t at; (at = actual.find(out.path())) != std::string::npos;) actual.replace(at, out.path().size(), "OUT");
    EXPECT_EQ(expected, actual);
  }
  // The names in expected/ decide what is compared. Another file the build writes is not compared,
  // though validation below still covers the whole output directory.
  const std::vector<std::string> expected = ListDirectory(folder + "/expected");
  EXPECT_FALSE(expected.empty());
  // The variable counts as set whatever its value, even empty. Only names already in expected/ are
  // rewritten, so a new output needs a file of its name there first.
  if (std::getenv("RURIRUD_DOCGEN_UPDATE_CASES") != nullptr) {
    // Rewrites the expected files from this build; review the diff before committing.
    for (const std::string& name : expected) WriteFile(folder + "/expected/" + name, ReadFile(out.File(name)));
    // The comparison of the printed text came before this, so an updating run still reports the
    // old difference. The document files are compared after their rewrite.
    if (FileExists(stdout_file)) {
      std::string actual = printed;
      for (size_t at; (at = actual.find(out.path())) != std::string::npos;)
        actual.replace(at, out.path().size(), "OUT");
      WriteFile(stdout_file, actual);
    }
  }
  for (const std::string& name : expected) {
    ASSERT_TRUE(FileExists(out.File(name))) << name << " was not written";
    EXPECT_EQ(ReadFile(folder + "/expected/" + name), ReadFile(out.File(name))) << "file " << name;
  }
  if (options.validate) {
    EXPECT_EQ("", ValidateDocbookDirectory(out.path()));
  }
}

// Builds the case into `out`, giving the build's lines to `diagnostics`;
// gives what the process printed meanwhile, the output folder named OUT.
std::string BuildCaseWith(const std::string& name, Diagnostics& diagnostics, const TempDir& out) {
  const std::string folder = std::string(RURIRUD_DOCGEN_CASES) + "/" + name;
  const CaseOptions options = ReadOptions(folder + "/options");
  const std::string dataset_path = folder + "/" + options.dataset;
  RootItem root;
  EXPECT_EQ(0, LoadDataset(dataset_path, root.item, options.settings.do254_mode));
  char previous[4096];
  EXPECT_NE(nullptr, getcwd(previous, sizeof previous));
  EXPECT_EQ(0, chdir(dataset_path.substr(0, dataset_path.rfind('/')).c_str()));
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(0, WriteDocumentSet(root.item, out.path() + "/", options.settings, diagnostics));
  std::fflush(stdout);
  const std::string printed = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(0, chdir(previous));
  return WithOutFolderNamedOut(printed, out.path());
}

// A build that collects its lines prints nothing, and keeps what the
// console build prints, in the same order.
TEST_P(ExactOutput, CollectedLinesAreWhatTheConsoleBuildPrints) {
  TempDir console_out("console-" + GetParam());
  const std::string printed = BuildCaseWith(GetParam(), ConsoleDiagnostics(), console_out);
  TempDir collected_out("collected-" + GetParam());
  CollectingDiagnostics lines;
  EXPECT_EQ("", BuildCaseWith(GetParam(), lines, collected_out));
  EXPECT_EQ(printed, WithOutFolderNamedOut(lines.ConsoleText(), collected_out.path()));
  EXPECT_FALSE(lines.TextsOf(DiagnosticKind::kProgress).empty());  // the identifier lines at least
}

// Runs when the tests are registered, so a new case folder is picked up without a change to this
// code. A folder without an options file is no case.
std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const std::string& name : ListDirectory(RURIRUD_DOCGEN_CASES)) {
    if (FileExists(std::string(RURIRUD_DOCGEN_CASES) + "/" + name + "/options")) names.push_back(name);
  }
  return names;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactOutput, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "no-trace" becomes "no_trace". Names must also be unique: two folders
                           // that differ only in - and _ would clash.
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace rurirud::testing
