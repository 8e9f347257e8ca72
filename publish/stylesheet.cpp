// libxslt with the DocBook XSL stylesheets, in process.
#include "publish/stylesheet.h"

#include <libexslt/exslt.h>
#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltutils.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#include "publish/external_tools.h"

namespace rurirud::publish {

namespace {

// Collects the messages of one transformation (xsl:message, errors).
void CollectMessage(void* context, const char* format, ...) {
  // The context must be the std::string that was registered together with this function.
  auto* messages = static_cast<std::string*>(context);
  char buffer[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // The limit is tested before appending, so the text can pass 64 KiB by at most one buffer; later
  // messages are dropped.
  if (messages->size() < 64 * 1024) *messages += buffer;
}

// Trailing line feeds are cut first so that they do not count as lines: "a\nb\nc\n" with count 2
// gives "b\nc". Text with fewer lines comes back whole.
std::string LastLines(const std::string& text, size_t count) {
  size_t at = text.size();
  while (at > 0 && text[at - 1] == '\n') --at;
  const size_t end = at;
  for (size_t lines = 0; at > 0; --at) {
    if (text[at - 1] == '\n' && ++lines == count) break;
  }
  return text.substr(at, end - at);
}

bool FileReadable(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

}  // namespace

void InitializeXslt() {
  // Threads that arrive during the first call wait until it has finished.
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlInitializeCatalog();
    exsltRegisterAll();
    // The stylesheets are loaded from files; nothing comes from the network.
    xmlLoadExtDtdDefaultValue = XML_DETECT_IDS | XML_COMPLETE_ATTRS;
    xmlSubstituteEntitiesDefault(1);
  });
}

// Frees the compiled form together with its parsed documents, so no Render may still be running.
CompiledStylesheet::~CompiledStylesheet() { xsltFreeStylesheet(compiled_); }

std::unique_ptr<CompiledStylesheet> CompiledStylesheet::Load(const std::string& path, const std::string& docbook_uri,
                                                             std::string& error) {
  InitializeXslt();
  if (!FileReadable(path)) {
    error = "the stylesheet " + path + " is missing (it is installed beside the program)";
    return nullptr;
  }
  // Null when the catalog has no entry; otherwise the string is ours to free with xmlFree.
  xmlChar* resolved = xmlCatalogResolveURI(reinterpret_cast<const xmlChar*>(docbook_uri.c_str()));
  std::string file;
  if (resolved != nullptr) {
    file = reinterpret_cast<const char*>(resolved);
    xmlFree(resolved);
    if (file.rfind("file://", 0) == 0) file = file.substr(7);
  }
  // Tested before compiling, so that a missing package gives its own message instead of a failed
  // import.
  if (file.empty() || !FileReadable(file)) {
    error = DocbookXslMissingMessage(docbook_uri);
    return nullptr;
  }
  std::string messages;
  // Both handlers point at the local `messages`, so they must be reset before this function
  // returns.
  xsltSetGenericErrorFunc(&messages, CollectMessage);
  xmlSetGenericErrorFunc(&messages, CollectMessage);
  xsltStylesheet* compiled = xsltParseStylesheetFile(reinterpret_cast<const xmlChar*>(path.c_str()));
  xsltSetGenericErrorFunc(nullptr, nullptr);
  xmlSetGenericErrorFunc(nullptr, nullptr);
  // libxslt can return a stylesheet and still have counted errors in it; that one has to be freed
  // here.
  if (compiled == nullptr || compiled->errors > 0) {
    if (compiled != nullptr) xsltFreeStylesheet(compiled);
    error = "cannot compile the stylesheet " + path + ": " + LastLines(messages, 5);
    return nullptr;
  }
  return std::unique_ptr<CompiledStylesheet>(new CompiledStylesheet(compiled));
}

bool CompiledStylesheet::Render(xmlDoc* doc, const StylesheetParameters& parameters, const std::string& output,
                                std::string& error) const {
  // Values go in as XPath string literals.
  std::vector<std::string> storage;
  for (const auto& [name, value] : parameters) {
    storage.push_back(name);
    // XPath 1.0 literals have no escape character, so a value with an apostrophe is put in double
    // quotes.
    const char quote = value.find('\'') == std::string::npos ? '\'' : '"';
    storage.push_back(quote + value + quote);
  }
  std::vector<const char*> list;
  // The pointers are taken only once `storage` is complete: a later push_back could move the
  // strings and leave them dangling.
  for (const std::string& item : storage) list.push_back(item.c_str());
  // libxslt reads name and value in turn up to this null.
  list.push_back(nullptr);

  std::string messages;
  xsltTransformContext* context = xsltNewTransformContext(compiled_, doc);
  if (context == nullptr) {
    error = "no memory for the transformation";
    return false;
  }
  xsltSetTransformErrorFunc(context, &messages, CollectMessage);
  xmlSetGenericErrorFunc(&messages, CollectMessage);
  xmlDoc* result = xsltApplyStylesheetUser(compiled_, doc, list.data(), nullptr, nullptr, context);
  // A stylesheet that ends itself with a terminating xsl:message leaves the state stopped, and a
  // partial result may exist, so the pointer alone does not decide.
  const bool failed = result == nullptr || context->state == XSLT_STATE_ERROR || context->state == XSLT_STATE_STOPPED;
  xsltFreeTransformContext(context);
  if (failed) {
    if (result != nullptr) xmlFreeDoc(result);
    xmlSetGenericErrorFunc(nullptr, nullptr);
    error = "the transformation failed: " + LastLines(messages, 5);
    return false;
  }
  const std::string temporary = output + ".tmp";
  // The stylesheet is passed along because its xsl:output settings decide the method and encoding
  // of the file.
  const int written = xsltSaveResultToFilename(temporary.c_str(), result, compiled_, 0);
  xmlFreeDoc(result);
  xmlSetGenericErrorFunc(nullptr, nullptr);
  // The temporary file lies in the same folder, so the rename swaps it in as one step and a
  // half-written page never appears under the final name.
  if (written < 0 || std::rename(temporary.c_str(), output.c_str()) != 0) {
    ::unlink(temporary.c_str());
    error = "cannot write " + output;
    return false;
  }
  return true;
}

}  // namespace rurirud::publish
