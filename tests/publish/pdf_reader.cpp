// A small reader for the dictionaries of FOP's PDF files.
#include "tests/publish/pdf_reader.h"

#include <cctype>
#include <map>

#include "tests/support/test_files.h"

namespace rurirud::testing {

namespace {

// Object number -> dictionary text (streams cut off).
std::map<long, std::string> Objects(const std::string& bytes) {
  std::map<long, std::string> objects;
  // Only objects of generation 0 are found, since the search text includes the 0. The step of 6 is
  // the length of " 0 obj".
  for (size_t at = bytes.find(" 0 obj"); at != std::string::npos; at = bytes.find(" 0 obj", at + 6)) {
    size_t start = at;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(bytes[start - 1]))) --start;
    // The number must have at least one digit and begin a line or the file, so the same characters
    // in the middle of a line are passed over. For "\n12 0 obj" start stops at the 1 and the
    // number is 12.
    if (start == at || (start > 0 && bytes[start - 1] != '\n' && bytes[start - 1] != '\r')) continue;
    const long number = std::stol(bytes.substr(start, at - start));
    size_t end = bytes.find("endobj", at);
    const size_t stream = bytes.find("stream", at);
    // The body ends at "stream" or "endobj", whichever comes first, so binary stream data is never
    // searched for keys.
    if (stream != std::string::npos && stream < end) end = stream;
    // If an object number occurs twice, the later body replaces the earlier one.
    objects[number] = bytes.substr(at + 6, end - at - 6);
  }
  return objects;
}

// The PDF string after `key` "(", up to its closing parenthesis.
std::string StringAfter(const std::string& body, const std::string& key) {
  const size_t at = body.find(key + " (");
  if (at == std::string::npos) return "";
  // Skips the key, the space and the parenthesis: for "/D (SRD_3.1)" the string begins 4
  // characters after the slash.
  const size_t open = at + key.size() + 2;
  return body.substr(open, body.find(')', open) - open);
}

// The object number in "KEY 12 0 R", here 12, or -1 if the key is absent or something other than a
// digit follows it, as in "/F (a.pdf)".
long ReferenceAfter(const std::string& body, const std::string& key) {
  const size_t at = body.find(key + " ");
  if (at == std::string::npos) return -1;
  size_t digits = at + key.size() + 1;
  if (!std::isdigit(static_cast<unsigned char>(body[digits]))) return -1;
  return std::stol(body.substr(digits));
}

}  // namespace

PdfFile ReadPdf(const std::string& path) {
  PdfFile pdf;
  const std::map<long, std::string> objects = Objects(ReadFile(path));
  for (const auto& [number, body] : objects) {
    // The character after "/Page" is part of the search, otherwise the "/Type /Pages" nodes of the
    // page tree would count as pages.
    if (body.find("/Type /Page\n") != std::string::npos || body.find("/Type /Page ") != std::string::npos) {
      pdf.pages.insert(number);
    }
    if (body.find("/Type /Annot") != std::string::npos && body.find("/Subtype /Link") != std::string::npos) {
      ++pdf.link_annotations;
    }
    // Leaves of the name tree: "/Names [(NAME) 12 0 R ...]".
    for (size_t at = body.find("/Names ["); at != std::string::npos; at = body.find("/Names [", at + 1)) {
      const size_t end = body.find(']', at);
      for (size_t open = body.find('(', at); open != std::string::npos && open < end; open = body.find('(', open + 1)) {
        pdf.destinations.insert(body.substr(open + 1, body.find(')', open) - open - 1));
      }
    }
    // "/S /GoTo" is also the beginning of "/S /GoToR", so the remote form needs its own test; the
    // shorter search alone can't tell them apart.
    const bool remote = body.find("/S /GoToR") != std::string::npos;
    if (!remote && body.find("/S /GoTo") == std::string::npos) continue;
    PdfAction action;
    action.remote = remote;
    action.name = StringAfter(body, "/D");
    if (action.name.empty()) {
      const size_t bracket = body.find("/D [");
      if (bracket != std::string::npos) {
        const std::string first = body.substr(bracket + 4, body.find(' ', bracket + 4) - bracket - 4);
        // An explicit destination names its page by reference: "/D [12 0 R /XYZ" gives first =
        // "12", followed by " 0 R ", so page_object is 12. With "/D [0 /XYZ" the check fails and
        // page_object stays -1.
        const bool reference = body.compare(bracket + 4 + first.size(), 5, " 0 R ") == 0;
        action.page_object = reference ? std::stol(first) : -1;
      }
    }
    if (remote) {
      // The file is named either through a separate object, whose own "/F" holds the string, or
      // directly in the action. The -1 for "no reference" is never a key of objects, so it leads
      // to the direct form.
      const long filespec = ReferenceAfter(body, "/F");
      auto found = objects.find(filespec);
      action.file = found != objects.end() ? StringAfter(found->second, "/F") : StringAfter(body, "/F");
    }
    pdf.actions.push_back(action);
  }
  return pdf;
}

}  // namespace rurirud::testing
