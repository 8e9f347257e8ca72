// Starting Apache FOP for one document.
#include "publish/fop.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>

#include "publish/external_tools.h"

namespace rurirud::publish {

namespace {

// Seconds, so a single FOP run may take a quarter of an hour.
constexpr int kFopTimeoutSeconds = 900;

std::string Trimmed(const std::string& line) {
  size_t start = 0, end = line.size();
  while (start < end && std::isspace(static_cast<unsigned char>(line[start]))) ++start;
  while (end > start && std::isspace(static_cast<unsigned char>(line[end - 1]))) --end;
  return line.substr(start, end - start);
}

// Lines that never say why: a stack frame, "... 12 more", and the date line
// Java's logging puts above each message ("Jan 04, 2025 10:01:02 PM org.apache.fop.cli.Main startFOP").
bool SaysNothing(const std::string& line) {
  if (line.empty() || line.rfind("at ", 0) == 0 || line.rfind("... ", 0) == 0) return true;
  return line.size() > 12 && std::isupper(static_cast<unsigned char>(line[0])) && line[3] == ' ' &&
         std::isdigit(static_cast<unsigned char>(line[4])) && line.find(", ") != std::string::npos &&
         line.find(" org.apache.") != std::string::npos;
}

bool NamesACause(const std::string& line) {
  // FOP's warnings (a missing font ...) come before the failure and are not it.
  if (line.rfind("WARN", 0) == 0 || line.rfind("INFO", 0) == 0) return false;
  for (const char* mark : {"SEVERE", "Exception", "Error", "error", "rror:", "cannot", "Cannot", "failed"}) {
    if (line.find(mark) != std::string::npos) return true;
  }
  return false;
}

// The first line of FOP's output that names the cause; else the first that says anything.
std::string Cause(const std::string& output) {
  std::string first;
  for (size_t start = 0; start < output.size();) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = Trimmed(output.substr(start, end - start));
    start = end + 1;
    if (SaysNothing(line)) continue;
    if (NamesACause(line)) return line;
    if (first.empty()) first = line;
  }
  return first;
}

std::string Property(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

std::string Content(xmlNode* node) {
  xmlChar* value = xmlNodeGetContent(node);
  std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return Trimmed(text);
}

bool Named(xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name));
}

// The file of a font's embed-url: a file: URL, an absolute path, or a name inside the font base.
std::string FontFile(const std::string& url, const std::string& base) {
  std::string path = url.rfind("file:", 0) == 0 ? url.substr(5) : url;
  if (!path.empty() && path[0] == '/') {
    while (path.rfind("//", 0) == 0) path.erase(0, 1);
    return path;
  }
  std::string folder = base.rfind("file:", 0) == 0 ? base.substr(5) : base;
  while (folder.rfind("//", 0) == 0) folder.erase(0, 1);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + path;
}

// The first font file that the <font> elements below `node` name and that cannot be read; "" when all can.
std::string MissingFont(xmlNode* node, const std::string& base) {
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (Named(child, "font") && !Property(child, "embed-url").empty()) {
      const std::string file = FontFile(Property(child, "embed-url"), base);
      if (::access(file.c_str(), R_OK) != 0) return file;
    } else if (child->type == XML_ELEMENT_NODE) {
      const std::string missing = MissingFont(child, base);
      if (!missing.empty()) return missing;
    }
  }
  return "";
}

}  // namespace

std::string FopConfigurationProblem(const std::string& configuration) {
  xmlDoc* doc = xmlReadFile(configuration.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
  xmlNode* root = doc != nullptr ? xmlDocGetRootElement(doc) : nullptr;
  if (root == nullptr || !Named(root, "fop")) {
    xmlFreeDoc(doc);
    return "the FOP configuration " + configuration +
           " is missing or no FOP configuration (it is installed beside the program)";
  }
  std::string base;
  for (xmlNode* child = root->children; child != nullptr; child = child->next) {
    if (Named(child, "font-base")) base = Content(child);
  }
  const std::string missing = MissingFont(root, base);
  xmlFreeDoc(doc);
  if (missing.empty()) return "";
  return "the font " + missing + " that " + configuration +
         " embeds is missing (Debian packages fonts-dejavu-core and fonts-dejavu-extra)";
}

std::string FopMissingMessage() {
  std::string missing = MissingToolMessage("fop");
  // Java is asked about only when FOP itself is there, so one message comes back at a time.
  if (missing.empty()) missing = MissingToolMessage("java");
  return missing;
}

bool RunFop(const std::string& fo, const std::string& pdf, const std::string& configuration, std::string& error) {
  const std::string temporary = pdf + ".tmp";
  // The configuration comes last: the input and the output keep the places they always had.
  const ToolRun run = RunTool({"fop", "-q", "-fo", fo, "-pdf", temporary, "-c", configuration}, kFopTimeoutSeconds);
  if (run.status != 0 || ::access(temporary.c_str(), R_OK) != 0) {
    ::unlink(temporary.c_str());
    std::string cause =
        run.timed_out ? "it did not finish within " + std::to_string(kFopTimeoutSeconds) + " s" : Cause(run.output);
    if (cause.empty()) cause = "it gave no reason";
    error = "FOP failed (status " + std::to_string(run.status) + "): " + cause;
    return false;
  }
  if (std::rename(temporary.c_str(), pdf.c_str()) != 0) {
    ::unlink(temporary.c_str());
    error = "cannot write " + pdf;
    return false;
  }
  return true;
}

}  // namespace rurirud::publish
