// The rule for the files graphics are read from, shared by the build and publishing.
#include "docgen/graphic_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace rurirud {

namespace {

// Whether `source`, which names `name` relative to some folder, stays in that
// folder once every symbolic link on the way is followed.
bool StaysInsideItsFolder(const std::string& source, const std::string& name) {
  std::string folder = source.size() > name.size() ? source.substr(0, source.size() - name.size()) : ".";
  if (folder.empty()) folder = ".";
  char real_folder[PATH_MAX], real_source[PATH_MAX];
  if (::realpath(folder.c_str(), real_folder) == nullptr || ::realpath(source.c_str(), real_source) == nullptr) {
    return false;
  }
  std::string inside(real_folder);
  if (inside.back() != '/') inside += '/';
  return std::string(real_source).compare(0, inside.size(), inside) == 0;
}

}  // namespace

bool GraphicNameLeavesFolder(const std::string& name) {
  if (!name.empty() && name[0] == '/') return true;
  for (size_t start = 0; start <= name.size();) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (end - start == 2 && name.compare(start, 2, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

GraphicSourceCheck OpenGraphicSource(const std::string& folder, const std::string& name, int* fd) {
  *fd = -1;
  if (GraphicNameLeavesFolder(name)) return GraphicSourceCheck::kNameLeavesFolder;
  const std::string path = folder + name;
  const int opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat st;
  if (opened < 0) {
    // A dangling link counts as missing; a name that stands for something unreadable does not.
    return ::stat(path.c_str(), &st) == 0 ? GraphicSourceCheck::kNotRegularFile : GraphicSourceCheck::kMissing;
  }
  if (::fstat(opened, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(opened);
    return GraphicSourceCheck::kNotRegularFile;
  }
  if (!StaysInsideItsFolder(path, name)) {
    ::close(opened);
    return GraphicSourceCheck::kLinkLeadsOut;
  }
  ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK);
  *fd = opened;
  return GraphicSourceCheck::kReadable;
}

const char* GraphicRefusalReason(GraphicSourceCheck check) {
  switch (check) {
    case GraphicSourceCheck::kMissing:
      return "it is missing";
    case GraphicSourceCheck::kReadable:
      return "it can be read";
    case GraphicSourceCheck::kNameLeavesFolder:
      return "its name leads out of its folder";
    case GraphicSourceCheck::kNotRegularFile:
      return "it is not a regular file";
    case GraphicSourceCheck::kLinkLeadsOut:
      return "a symbolic link leads it out of its folder";
  }
  return "";
}

}  // namespace rurirud
