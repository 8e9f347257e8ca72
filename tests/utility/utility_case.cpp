/*
 * Runs the utility against cases stored as directories and compares the outcome with each case's
 * expected folder. RunUtilityCase builds a fresh working directory from the case's files, runs the
 * program there, and then checks status, both output streams and the files left behind.
 * Differences are gathered in one report instead of stopping at the first, and an empty report
 * means the case passed. Standard error passes through StripBanner before MatchLines compares it,
 * since the banner carries a build time.
 */
#include "tests/utility/utility_case.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/test_files.h"

namespace fs = std::filesystem;

namespace rurirud::testing {
namespace {

// getline drops the line ends, so "a\n" and "a" both give one line, and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Matches want from line w against have from line h, and succeeds only if both are used up
// together.
bool MatchFrom(const std::vector<std::string>& want, size_t w, const std::vector<std::string>& have, size_t h) {
  if (w == want.size()) return h == have.size();
  if (want[w] == "[...]") {
    // The marker may stand for no lines at all or for all that remain, so every split is tried:
    // "a", "[...]", "c" matches "a", "b", "c" with one line skipped. Going up to have.size() lets
    // a marker at the end match.
    for (size_t skip = h; skip <= have.size(); ++skip) {
      if (MatchFrom(want, w + 1, have, skip)) return true;
    }
    return false;
  }
  return h < have.size() && want[w] == have[h] && MatchFrom(want, w + 1, have, h + 1);
}

std::string Optional(const fs::path& dir, const char* name) {
  return FileExists((dir / name).string()) ? ReadFile((dir / name).string()) : std::string();
}

std::string Quote(const std::string& text) { return "<<<" + text + ">>>"; }

}  // namespace

std::vector<std::string> ListUtilityCases() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(UTILITY_CASES_DIR)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool MatchLines(const std::string& expected, const std::string& actual) {
  // Without a marker the comparison is byte for byte, final newline included; with one it goes
  // line by line and a missing final newline is not noticed.
  if (expected.find("[...]") == std::string::npos) return expected == actual;
  return MatchFrom(Lines(expected), 0, Lines(actual), 0);
}

// Removes the banner's two lines from the front of err, or returns false and leaves err untouched.
bool StripBanner(std::string& err) {
  static const std::regex kFirst(
      "Rurirud-utility, build [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}, [0-9]{2}:[0-9]{2}:[0-9]{2}\n");
  std::smatch m;
  // match_continuous ties the match to the start of the text, so a banner further down does not
  // count.
  if (!std::regex_search(err, m, kFirst, std::regex_constants::match_continuous)) return false;
  // The match includes its newline, so m.length() is where the second line begins. A newline found
  // right there means that line is empty, and the banner is refused.
  size_t second = err.find('\n', static_cast<size_t>(m.length()));
  if (second == std::string::npos || second == static_cast<size_t>(m.length())) return false;
  err.erase(0, second + 1);
  return true;
}

std::string RunUtilityCase(const std::string& case_name) {
  const fs::path dir = fs::path(UTILITY_CASES_DIR) / case_name;
  std::ostringstream report;
  TempDir work("utility-" + case_name);
  const fs::path cwd = work.path();

  for (const std::string& d : Lines(Optional(dir, "mkdirs"))) fs::create_directories(cwd / d);
  for (const std::string& l : Lines(Optional(dir, "links"))) {
    // Each line holds the link's name, a tab and its target. The target is stored as written, so a
    // relative one is resolved from the link's own folder.
    size_t tab = l.find('\t');
    fs::create_symlink(l.substr(tab + 1), cwd / l.substr(0, tab));
  }
  std::string dataset_name = "dataset.xml";
  if (FileExists((dir / "dataset-name").string())) dataset_name = Lines(ReadFile((dir / "dataset-name").string()))[0];
  if (FileExists((dir / "dataset.xml").string())) {
    fs::path target = cwd / dataset_name;
    // The name may contain folders, which must exist before WriteFile opens the file.
    fs::create_directories(target.parent_path());
    WriteFile(target.string(), ReadFile((dir / "dataset.xml").string()));
  }
  if (FileExists((dir / "prior-utility.xml").string())) {
    WriteFile((cwd / "Rurirud-utility.xml").string(), ReadFile((dir / "prior-utility.xml").string()));
  }

  std::vector<std::string> argv;
  std::vector<std::string> env = Lines(Optional(dir, "env"));
  // env takes the lines as its leading arguments, for example NAME=value, and then starts the
  // utility with the changed environment.
  if (!env.empty()) {
    argv.push_back("/usr/bin/env");
    argv.insert(argv.end(), env.begin(), env.end());
  }
  argv.push_back(BinPath("Rurirud-utility"));
  for (const std::string& a : Lines(Optional(dir, "args"))) argv.push_back(a);

  RunResult run = RunProgram(argv, cwd.string(), "", true, 60);

  const fs::path expected = dir / "expected";
  int want_status = std::stoi(ReadFile((expected / "status").string()));
  if (run.status != want_status) report << "status " << run.status << ", expected " << want_status << "\n";
  // A copy is stripped so that run.err can still be quoted in full. Without a banner err stays
  // whole, and the comparison below sees all of it.
  std::string err = run.err;
  if (!StripBanner(err)) report << "no banner on standard error: " << Quote(run.err) << "\n";
  if (!MatchLines(Optional(expected, "stdout"), run.out)) report << "stdout differs: " << Quote(run.out) << "\n";
  if (!MatchLines(Optional(expected, "stderr"), err)) report << "stderr differs: " << Quote(err) << "\n";

  std::set<std::string> want_csv, have_csv;
  for (const auto& entry : fs::directory_iterator(expected)) {
    std::string name = entry.path().filename().string();
    // These three hold the results checked above; each other entry names a file the run must leave
    // with exactly the same bytes.
    if (name == "status" || name == "stdout" || name == "stderr") continue;
    if (entry.path().extension() == ".csv") want_csv.insert(name);
    std::string actual_path = (cwd / name).string();
    if (!FileExists(actual_path)) {
      report << name << " was not written\n";
    } else if (ReadFile(actual_path) != ReadFile(entry.path().string())) {
      report << name << " differs: " << Quote(ReadFile(actual_path)) << "\n";
    }
  }
  for (const auto& entry : fs::directory_iterator(cwd)) {
    // Directories and links are passed over, as the case itself may have set them up through
    // mkdirs and links.
    if (entry.path().extension() == ".csv" && !entry.is_directory() && !entry.is_symlink()) {
      have_csv.insert(entry.path().filename().string());
    }
  }
  for (const std::string& name : have_csv) {
    // The loop over the expected files finds missing matrices; this one finds extra ones.
    if (!want_csv.count(name)) report << "unexpected file " << name << "\n";
  }
  // Matrices are written under a temporary name until the run ends; none may stay.
  for (const auto& entry : fs::directory_iterator(cwd)) {
    const std::string name = entry.path().filename().string();
    // ".csv.tmp" is 8 characters long, so the name must have something before it.
    if (name.size() > 8 && name.compare(name.size() - 8, 8, ".csv.tmp") == 0 && !entry.is_directory()) {
      report << "temporary file " << name << " left behind\n";
    }
  }
  for (const std::string& name : Lines(Optional(dir, "absent"))) {
    // symlink_status does not follow links, so even a dangling link counts as existing.
    if (fs::exists(fs::symlink_status(cwd / name))) report << name << " must not exist\n";
  }
  return report.str();
}

}  // namespace rurirud::testing
