// Finding and removing the documents of other builds in a documents folder.
#include "docgen/stale_documents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "dataset/data_item.h"
#include "docgen/document_set.h"

namespace rurirud {

namespace {

// Every document generation writes begins so, in either format.
constexpr std::string_view kDocumentStart = "<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook ";

// The file names of the documents some build writes: either set, with and
// without the merged document, in both formats.
std::vector<std::string> EveryDocumentName() {
  std::vector<std::string> names;
  // The extension loop is outermost, so every ".sgml" name comes before the first ".xml" one;
  // StaleDocuments keeps this order in its result.
  for (const char* extension : {"sgml", "xml"}) {
    for (const bool do254 : {false, true}) {
      for (const bool merged : {false, true}) {
        AppSettings settings;
        settings.do254_mode = do254;
        settings.combine_srd_sdd = merged;
        for (int index = 0; index < kDocumentCount; ++index) {
          const DocumentNames document = DocumentNamesFor(index, settings);
          const std::string name = document.file_code + "." + extension;
          // The same file code can come up under several settings. Only its first appearance is
          // kept, so no file is checked or reported twice.
          if (document.written && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
      }
    }
  }
  return names;
}

// The file names a build with `settings` writes.
std::vector<std::string> WrittenDocumentNames(const AppSettings& settings) {
  std::vector<std::string> names;
  for (int index = 0; index < kDocumentCount; ++index) {
    const DocumentNames document = DocumentNamesFor(index, settings);
    // Just the one extension of these settings is used, so after a switch from SGML to XML the
    // same document's ".sgml" file counts as stale.
    if (document.written) names.push_back(document.file_code + "." + DocumentExtension(settings));
  }
  return names;
}

// A regular file (not through a link) that begins as a generated document.
bool IsGeneratedDocument(const std::string& path) {
  // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps it from waiting for a
  // writer when the name belongs to a FIFO. The file type is then checked on the open descriptor,
  // not by path again.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  char start[kDocumentStart.size()];
  size_t got = 0;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    // A read may give fewer bytes than asked for, so it goes on until the buffer is full. A file
    // shorter than the prefix ends the loop with `got` too small and is not taken for a generated
    // document.
    while (got < sizeof start) {
      const ssize_t n = ::read(fd, start + got, sizeof start - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  return got == sizeof start && std::string_view(start, sizeof start) == kDocumentStart;
}

}  // namespace

std::vector<std::string> StaleDocuments(const std::string& directory, const AppSettings& settings) {
  const std::vector<std::string> written = WrittenDocumentNames(settings);
  std::vector<std::string> stale;
  for (const std::string& name : EveryDocumentName()) {
    // Names this build writes are dropped before their files are opened, so its own output is
    // never listed, whatever it begins with.
    if (std::find(written.begin(), written.end(), name) != written.end()) continue;
    if (IsGeneratedDocument(directory + name)) stale.push_back(name);
  }
  return stale;
}

StaleRemoval RemoveStaleDocuments(const std::string& directory, const AppSettings& settings) {
  StaleRemoval removal;
  for (const std::string& name : StaleDocuments(directory, settings)) {
    if (::unlink((directory + name).c_str()) == 0) {
      // A file already gone by now (ENOENT) goes into neither list: nothing was removed here, and
      // nothing is left to report.
      removal.removed.push_back(name);
    } else if (errno != ENOENT) {
      removal.failed.push_back(name + ": " + std::strerror(errno));
    }
  }
  return removal;
}

std::string StaleRemovalLine(const std::string& directory, const StaleRemoval& removal) {
  // Failures don't show in this line; the caller finds them in `removal.failed`.
  if (removal.removed.empty()) return "";
  const size_t count = removal.removed.size();
  std::string line = "Removed " + std::to_string(count) + (count == 1 ? " document" : " documents") +
                     " of another build from " + directory + ":";
  for (size_t i = 0; i < count; ++i) line += (i == 0 ? " " : ", ") + removal.removed[i];
  return line;
}

}  // namespace rurirud
