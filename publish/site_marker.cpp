// Writing, reading and checking a published folder's marker.
#include "publish/site_marker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "publish/output_folder.h"

namespace rurirud::publish {

namespace {

// Records in a folder which process is publishing into it and, once the publish is complete, the
// names below it, so that a later run can tell whether the folder may be replaced. WriteSiteMarker
// writes a header, pid and host, and adds a listing only when it is given names; ReadSiteMarker
// parses those lines back. WhyNotReplaceable compares the listing with what ListFolder finds on
// disk. For that to match, the names must be collected after the last file of the publish is made.
constexpr char kMarkerHeader[] = "Rurirud-project publish";
constexpr char kListingLine[] = "files";

// One name per line: a backslash and a line feed inside a name are escaped.
std::string Escaped(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// Undoes Escaped from left to right, so a doubled backslash is consumed before the letter after
// it: \\n comes back as a backslash and an n, while \n becomes a line feed. A lone backslash at
// the end is kept.
std::string Unescaped(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      ++i;
      out += line[i] == 'n' ? '\n' : line[i];
    } else {
      out += line[i];
    }
  }
  return out;
}

bool IsMarkerFile(const std::string& name) { return name == kSiteMarker || name == std::string(kSiteMarker) + ".tmp"; }

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes written counts as failure, since looping on it might never end.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string HostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

bool ReadSiteMarker(const std::string& folder, SiteMarker& marker) {
  std::ifstream in(folder + "/" + kSiteMarker, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line) || line != kMarkerHeader) return false;
  marker = SiteMarker();
  while (std::getline(in, line)) {
    // Tested first, so that after the listing line a file called "pid 7" or "files" is taken as a
    // name.
    if (marker.listed) {
      marker.names.insert(Unescaped(line));
    } else if (line.rfind("pid ", 0) == 0) {
      marker.pid = std::strtol(line.c_str() + 4, nullptr, 10);
    } else if (line.rfind("host ", 0) == 0) {
      marker.host = line.substr(5);
    } else if (line == kListingLine) {
      marker.listed = true;
    }
  }
  return marker.pid > 0;
}

bool WriteSiteMarker(const std::string& folder, const std::vector<std::string>* names, std::string& error) {
  std::string text =
      std::string(kMarkerHeader) + "\npid " + std::to_string(::getpid()) + "\nhost " + Escaped(HostName()) + "\n";
  // Null leaves the folder marked as unfinished; an empty vector still writes the listing line and
  // so marks it complete.
  if (names != nullptr) {
    text += std::string(kListingLine) + "\n";
    for (const std::string& name : *names) text += Escaped(name) + "\n";
  }
  const std::string path = folder + "/" + kSiteMarker;
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    error = "cannot write " + temporary + ": " + std::strerror(errno);
    return false;
  }
  // The data is flushed before the rename, so the final name is not given to a marker still
  // unwritten.
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  // Saved here because close below may overwrite errno.
  const int write_errno = errno;
  if (::close(fd) != 0 || !written) {
    error = "cannot write " + temporary + ": " + std::strerror(written ? errno : write_errno);
    ::unlink(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot rename " + temporary + " to " + path + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool ListFolder(const std::string& folder, std::vector<std::string>& names, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec);
  // Expects `folder` without a trailing slash: for "out" the prefix is 4, and
  // "out/html/index.html" becomes "html/index.html".
  const size_t prefix = folder.size() + 1;
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::string name = it->path().string().substr(prefix);
    if (it.depth() == 0 && IsMarkerFile(name)) continue;
    names.push_back(std::move(name));
  }
  if (ec) error = "cannot read " + folder + ": " + ec.message();
  return !ec;
}

std::string WhyNotReplaceable(const std::string& folder) {
  std::vector<std::string> names;
  std::string error;
  std::error_code ec;
  if (std::filesystem::is_empty(folder, ec) && !ec) return "";
  if (!ListFolder(folder, names, error)) return error;
  SiteMarker marker;
  if (!ReadSiteMarker(folder, marker)) {
    return "it is not empty and has no " + std::string(kSiteMarker) + ", so no publish made it";
  }
  if (!marker.listed) return "it holds a publish that never finished";
  // Only surplus names count; a listed file that has since been deleted does not stand in the way.
  for (const std::string& name : names) {
    if (marker.names.count(name) == 0) return "it holds " + name + ", which no publish wrote there";
  }
  return "";
}

}  // namespace rurirud::publish
