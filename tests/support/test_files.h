// Small helpers for tests that work on real files and run real programs.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace rurirud::testing {

// A fresh directory under the build tree, removed when the object dies.
class TempDir {
 public:
  explicit TempDir(const std::string& name_hint = "t");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);  // whole file as bytes; "" if missing
void WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// The names in `directory`, without "." and ".."; empty when it cannot be read.
std::set<std::string> NamesIn(const std::string& directory);

struct RunResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// Runs `argv` (argv[0] a path) in `directory` with an optional standard input;
// `unset_display` removes DISPLAY from its environment. Killed after `timeout_s`.
RunResult RunProgram(const std::vector<std::string>& argv, const std::string& directory = ".",
                     const std::string& input = "", bool unset_display = true, int timeout_s = 120);

// Path of a program built into build/bin.
std::string BinPath(const std::string& program);

}  // namespace rurirud::testing
