// Placing a framework beside a dataset, so that `Rurirud -p=DIR` edits it with that framework.
#include "dataset/framework_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace rurirud {

namespace {

constexpr char kTemplateName[] = ".template.xml";
constexpr char kObjectivesName[] = ".template.objectives.tsv";

// Only an exact, lower-case ".xml" ending is cut off: "a/b.xml" gives "a/b.objectives.tsv", while
// "a/b.XML" gives "a/b.XML.objectives.tsv".
std::string ObjectiveTableOf(const std::string& template_path) {
  const std::string ending = ".xml";
  std::string stem = template_path;
  if (stem.size() >= ending.size() && stem.compare(stem.size() - ending.size(), ending.size(), ending) == 0) {
    stem.resize(stem.size() - ending.size());
  }
  return stem + ".objectives.tsv";
}

// The whole file, or nullopt when it cannot be read (errno tells why).
std::optional<std::string> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  // An empty file inserts no characters, which sets the fail bit on `bytes` and not on `in`, so it
  // comes back as an empty string and not as nullopt.
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

// Follows symbolic links, so a link whose target is gone counts as absent.
bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Writes `bytes` to path.tmp, syncs it and renames it over `path`.
std::string WriteInPlace(const std::string& path, const std::string& bytes) {
  // The temporary file lies in the same directory as `path`, because rename cannot move a file
  // across file systems.
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot write " + temporary + ": " + std::strerror(errno);
  size_t written = 0;
  // A write may take fewer bytes than asked, so each round goes on from `written`; empty `bytes`
  // skip the loop and give an empty file.
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Kept before the cleanup calls, which may change errno.
      const std::string cause = std::strerror(errno);
      ::close(fd);
      ::unlink(temporary.c_str());
      return "cannot write " + temporary + ": " + cause;
    }
    written += static_cast<size_t>(n);
  }
  // Synced before the rename, so that the final name does not come to stand for data that has not
  // reached the disk.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const std::string cause = std::strerror(errno);
    ::unlink(temporary.c_str());
    return "cannot write " + temporary + ": " + cause;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string cause = std::strerror(errno);
    ::unlink(temporary.c_str());
    return "cannot rename " + temporary + " to " + path + ": " + cause;
  }
  return "";
}

}  // namespace

std::vector<std::string> FrameworkFiles(const std::string& template_path) {
  std::vector<std::string> files{template_path};
  if (Exists(ObjectiveTableOf(template_path))) files.push_back(ObjectiveTableOf(template_path));
  return files;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/b.xml" the general case below would give an empty string instead of the root.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string PlaceFrameworkBeside(const std::string& template_path, const std::string& directory,
                                 std::vector<std::string>* created) {
  struct Copy {
    std::string destination;
    std::string bytes;
  };
  std::vector<Copy> copies;
  // Paired by index with `sources`: FrameworkFiles puts the template first and the objective
  // table, if there is one, second.
  const char* const names[] = {kTemplateName, kObjectivesName};
  const std::vector<std::string> sources = FrameworkFiles(template_path);
  // Everything is read and compared first, so a refusal copies nothing.
  for (size_t i = 0; i < sources.size(); ++i) {
    std::optional<std::string> bytes = ReadWhole(sources[i]);
    // Stream failures need not set errno; EIO then stands in, so the message does not end in the
    // text for "no error".
    if (!bytes) return "cannot read " + sources[i] + ": " + std::strerror(errno ? errno : EIO);
    const std::string destination = directory + "/" + names[i];
    if (Exists(destination)) {
      std::optional<std::string> present = ReadWhole(destination);
      // A skipped file never reaches `created`, so a caller that undoes this call leaves it alone.
      // One that exists but cannot be read counts as different.
      if (present && *present == *bytes) continue;
      return destination + " already exists and holds another framework; it is left as it is";
    }
    copies.push_back({destination, std::move(*bytes)});
  }
  // If the second write fails, the first file stays in place and is already listed in `created`
  // for the caller to remove.
  for (const Copy& copy : copies) {
    std::string problem = WriteInPlace(copy.destination, copy.bytes);
    if (!problem.empty()) return problem;
    if (created != nullptr) created->push_back(copy.destination);
  }
  return "";
}

}  // namespace rurirud
