// Reading and cleaning each generated document once, before any rendering.
#include "publish/checked_documents.h"

#include <libxml/tree.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "publish/active_content.h"
#include "publish/dom.h"
#include "publish/freed_memory.h"
#include "publish/parallel.h"

namespace rurirud::publish {

CheckedSet CheckDocuments(const DocbookSet& set, const std::string& work, unsigned jobs, Allowance& memory,
                          const LeftOutSections* left_out) {
  const size_t count = set.documents.size();
  CheckedSet checked;
  checked.documents.resize(count);
  // Each worker writes only to the slot of its own index, here and in checked.documents, so the
  // threads need no lock and the warnings come out in document order whichever thread ends first.
  std::vector<std::vector<std::string>> taken_out(count);
  for (size_t i = 0; i < count; ++i) {
    std::error_code ec;
    checked.documents[i].size = std::filesystem::file_size(set.documents[i].source_path, ec);
    // A failed file_size returns the largest uintmax_t, which could wrap the sum in
    // Allowance::Take; 0 takes no room and leaves the failure to ReadDocbook.
    if (ec) checked.documents[i].size = 0;
  }
  ParallelFor(count, jobs, [&](size_t i) {
    const GeneratedDocument& document = set.documents[i];
    CheckedDocument& result = checked.documents[i];
    Allowance::Share share(memory, result.size);
    XmlDocument doc = ReadDocbook(document.source_path, result.error);
    if (!doc) return;
    taken_out[i] = RemoveActiveContent(doc.get(), document.names.file_code);
    if (left_out != nullptr) LeaveOutSections(doc.get(), document.names.file_code, *left_out);
    const std::string path = work + "/" + document.names.file_code + ".xml";
    // Cleared so that a failure that sets no errno is not reported with the cause of an earlier
    // call.
    errno = 0;
    if (xmlSaveFile(path.c_str(), doc.get()) < 0) {
      const int cause = errno;
      result.error = "cannot write " + path + ": " + (cause != 0 ? std::strerror(cause) : "the write failed");
    } else {
      result.path = path;
    }
    // The tree is freed by hand before ReturnFreedMemory, which would otherwise run while it is
    // still allocated; the share is given back after both, as the lambda ends.
    doc.reset();
    ReturnFreedMemory();
  });
  for (std::vector<std::string>& lines : taken_out) {
    for (std::string& line : lines) checked.warnings.push_back(std::move(line));
  }
  return checked;
}

}  // namespace rurirud::publish
