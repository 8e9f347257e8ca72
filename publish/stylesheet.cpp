// libxslt with the DocBook XSL stylesheets, in process.
#include "publish/stylesheet.h"

#include <libexslt/exslt.h>
#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltutils.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "publish/external_tools.h"

namespace rurirud::publish {

namespace {

// Collects the messages of one transformation (xsl:message, errors).
void CollectMessage(void* context, const char* format, ...) {
  // The context is the std::string that was registered together with this handler, so it must
  // outlive the registration.
  auto* messages = static_cast<std::string*>(context);
  char buffer[2048];
  va_list args;
  va_start(args, format);
  // A message longer than 2047 bytes is cut off here rather than overflowing the buffer.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // The size is checked before appending, so the text may pass 64 KiB by one message; after that,
  // further ones are dropped.
  if (messages->size() < 64 * 1024) *messages += buffer;
}

// Trailing line feeds are skipped first so that they do not count as lines. For "a\nb\nc\n" and a
// count of 2, the end is put after c, the scan stops behind the second line feed it meets, and
// "b\nc" is returned. A text with fewer lines comes back whole, without its trailing line feeds.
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

// `path` with every link followed, ending in "/" when it is a folder; "" when it is not there.
std::string Resolved(const std::string& path) {
  char real[PATH_MAX];
  return ::realpath(path.c_str(), real) != nullptr ? std::string(real) : std::string();
}

// Keeps the root: "/a.xsl" gives "/", "html/a.xsl" gives "html" and a bare name gives ".".
std::string FolderOfFile(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// Both sides are compared with links and ".." resolved, so a path cannot leave a folder by either.
// The stored folders end in "/", which keeps "/usr/share/xsl-old/a" from matching
// "/usr/share/xsl/". A file that does not exist cannot be resolved and is refused.
bool InsideReadableFolder(const xsltTransformContext* context, const std::string& path) {
  const auto* stylesheet = static_cast<const CompiledStylesheet*>(context->_private);
  const std::string real = Resolved(path);
  if (stylesheet == nullptr || real.empty()) return false;
  for (const std::string& folder : stylesheet->readable_folders()) {
    if (real.compare(0, folder.size(), folder) == 0) return true;
  }
  return false;
}

// A file the transformation asks for (document(), say): only inside the readable folders.
int MayReadFile(xsltSecurityPrefs*, xsltTransformContext* context, const char* path) {
  return path != nullptr && InsideReadableFolder(context, path) ? 1 : 0;
}

// A network address: only one that the XML catalog maps to a readable local file (the DocBook XSL's own).
int MayReadAddress(xsltSecurityPrefs*, xsltTransformContext* context, const char* url) {
  if (url == nullptr) return 0;
  // The catalog returns a string that the caller must release with xmlFree, or null when it has no
  // mapping, in which case the address is refused.
  xmlChar* resolved = xmlCatalogResolveURI(reinterpret_cast<const xmlChar*>(url));
  if (resolved == nullptr) return 0;
  std::string file = reinterpret_cast<const char*>(resolved);
  xmlFree(resolved);
  if (file.rfind("file://", 0) == 0) file = file.substr(7);
  return !file.empty() && file[0] == '/' && InsideReadableFolder(context, file) ? 1 : 0;
}

// A small article with what the generated documents hold: nested numbered
// sections for the table of contents, lists, a table, a figure, links.
constexpr char kPrimingArticle[] = R"(<article>
 <articleinfo><title>Primer</title><corpname>Primer</corpname><corpauthor>Team</corpauthor>
  <releaseinfo>Issue A, document P-1</releaseinfo><pubdate>1 May</pubdate><graphic fileref="primer.png"/></articleinfo>
 <section id="P-1" label="1"><title>One</title>
  <para>Text with <emphasis>emphasis</emphasis>, <xref linkend="P-1.1"/>, <ulink url="#P-1">a link</ulink>,
   <ulink role="section" url="other.html#O-1">another</ulink> and <anchor id="P-a"/>.</para>
  <section id="P-1.1" label="1.1"><title>One one</title>
   <itemizedlist><listitem><para>Item</para></listitem></itemizedlist>
   <orderedlist><listitem><para>Item</para></listitem></orderedlist>
   <variablelist><varlistentry><term>Term</term><listitem><para>Meaning</para></listitem></varlistentry></variablelist>
  </section>
  <section id="P-1.2" label="1.2"><title>One two</title>
   <table id="P-t"><title>Table</title><tgroup cols="2"><thead><row><entry>A</entry><entry>B</entry></row></thead>
    <tbody><row><entry>1</entry><entry><para>2</para></entry></row></tbody></tgroup></table>
   <figure id="P-f"><title>Figure</title><mediaobject><imageobject><imagedata fileref="primer.png"/></imageobject>
    </mediaobject></figure>
   <para><phrase role="missing-graphic">missing</phrase></para>
   <note><title>Traceability</title><para><link linkend="P-1">P section 1</link> &#8594; [A].</para></note>
  </section>
 </section>
 <section id="P-2"><title>Two</title><programlisting>code</programlisting></section>
</article>
)";

}  // namespace

void InitializeXslt() {
  static std::once_flag once;
  // These calls change settings of the whole process, so they run once however many stylesheets
  // are loaded.
  std::call_once(once, [] {
    xmlInitParser();
    xmlInitializeCatalog();
    exsltRegisterAll();
    // The stylesheets are loaded from files; nothing comes from the network.
    xmlLoadExtDtdDefaultValue = XML_DETECT_IDS | XML_COMPLETE_ATTRS;
    // Entity references are replaced while parsing, so stylesheets that declare entities for parts
    // of their expressions reach the compiler with the full text.
    xmlSubstituteEntitiesDefault(1);
  });
}

// Takes ownership of `compiled`. A failed allocation of the preferences is not reported here;
// Transform finds the null pointer and refuses to run.
CompiledStylesheet::CompiledStylesheet(xsltStylesheet* compiled, std::vector<std::string> readable)
    : compiled_(compiled), readable_(std::move(readable)), security_(xsltNewSecurityPrefs()) {
  if (security_ == nullptr) return;
  xsltSetSecurityPrefs(security_, XSLT_SECPREF_READ_FILE, MayReadFile);
  xsltSetSecurityPrefs(security_, XSLT_SECPREF_READ_NETWORK, MayReadAddress);
  // libxslt permits any kind of access that has no check set, so writing has to be forbidden
  // explicitly. The output is not affected: Render saves the result itself, after the
  // transformation has ended.
  xsltSetSecurityPrefs(security_, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
  xsltSetSecurityPrefs(security_, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
  xsltSetSecurityPrefs(security_, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
}

CompiledStylesheet::~CompiledStylesheet() {
  xsltFreeStylesheet(compiled_);
  if (security_ != nullptr) xsltFreeSecurityPrefs(security_);
}

// Checks both files before compiling, so that a missing installation gets a clear message instead
// of a list of parser errors. The object is returned only after it has been primed.
std::unique_ptr<CompiledStylesheet> CompiledStylesheet::Load(const std::string& path, const std::string& docbook_uri,
                                                             std::string& error) {
  InitializeXslt();
  if (!FileReadable(path)) {
    error = "the stylesheet " + path + " is missing (it is installed beside the program)";
    return nullptr;
  }
  xmlChar* resolved = xmlCatalogResolveURI(reinterpret_cast<const xmlChar*>(docbook_uri.c_str()));
  std::string file;
  if (resolved != nullptr) {
    file = reinterpret_cast<const char*>(resolved);
    xmlFree(resolved);
    if (file.rfind("file://", 0) == 0) file = file.substr(7);
  }
  if (file.empty() || !FileReadable(file)) {
    error = DocbookXslMissingMessage(docbook_uri);
    return nullptr;
  }
  std::string messages;
  // Both libraries report through handlers of their own, and both are pointed at the local string.
  // They must be reset before this function returns, or a later message would be written to a
  // string that is gone.
  xsltSetGenericErrorFunc(&messages, CollectMessage);
  xmlSetGenericErrorFunc(&messages, CollectMessage);
  xsltStylesheet* compiled = xsltParseStylesheetFile(reinterpret_cast<const xmlChar*>(path.c_str()));
  xsltSetGenericErrorFunc(nullptr, nullptr);
  xmlSetGenericErrorFunc(nullptr, nullptr);
  // libxslt can return a stylesheet and still have counted errors in it; such a one is freed and
  // treated as a failure.
  if (compiled == nullptr || compiled->errors > 0) {
    if (compiled != nullptr) xsltFreeStylesheet(compiled);
    error = "cannot compile the stylesheet " + path + ": " + LastLines(messages, 5);
    return nullptr;
  }
  // Our layer's folder and the DocBook XSL tree (the folder above its html/ or fo/).
  std::vector<std::string> readable;
  // With "/x/docbook/html/docbook.xsl" as the file, the inner call gives "/x/docbook/html" and the
  // outer one "/x/docbook", so the folders shared by html/ and fo/ are readable too.
  for (const std::string& folder : {FolderOfFile(path), FolderOfFile(FolderOfFile(file))}) {
    const std::string real = Resolved(folder);
    if (!real.empty()) readable.push_back(real.back() == '/' ? real : real + "/");
  }
  std::unique_ptr<CompiledStylesheet> style(new CompiledStylesheet(compiled, std::move(readable)));
  // Done before the pointer leaves this function, while no other thread can use the stylesheet.
  // libxslt looks up the target of a named template call when it is first made and stores it in
  // the compiled stylesheet.
  style->Prime();
  return style;
}

// The caller owns the returned tree and frees it with xmlFreeDoc; null means failure, with the
// last five lines of messages in `error`.
xmlDoc* CompiledStylesheet::Transform(xmlDoc* doc, const StylesheetParameters& parameters, std::string& error) const {
  // Values go in as strings, never read as XPath: a value may hold both kinds of quote.
  std::vector<const char*> list;
  for (const auto& [name, value] : parameters) {
    // The list alternates names and values, ends with a null and only borrows the strings, so
    // `parameters` must not change before the transformation is over.
    list.push_back(name.c_str());
    list.push_back(value.c_str());
  }
  list.push_back(nullptr);

  std::string messages;
  xsltTransformContext* context = xsltNewTransformContext(compiled_, doc);
  if (context == nullptr || security_ == nullptr || xsltSetCtxtSecurityPrefs(security_, context) != 0) {
    if (context != nullptr) xsltFreeTransformContext(context);
    error = "no memory for the transformation";
    return nullptr;
  }
  // The security callbacks receive nothing but the context, so this is how they find the readable
  // folders. The cast only fits the field's type: they read it back as const.
  context->_private = const_cast<CompiledStylesheet*>(this);
  xsltSetTransformErrorFunc(context, &messages, CollectMessage);
  xmlSetGenericErrorFunc(&messages, CollectMessage);
  // xsltQuoteUserParams returns 0 on success; otherwise nothing is applied and the null result
  // leads to the failure branch.
  xmlDoc* result = xsltQuoteUserParams(context, list.data()) == 0
                       ? xsltApplyStylesheetUser(compiled_, doc, nullptr, nullptr, nullptr, context)
                       : nullptr;
  // A result alone does not prove success: a stylesheet that ends with a terminating xsl:message
  // can leave a partial tree behind, which is freed below. The state has to be read before the
  // context is released.
  const bool failed = result == nullptr || context->state == XSLT_STATE_ERROR || context->state == XSLT_STATE_STOPPED;
  xsltFreeTransformContext(context);
  xmlSetGenericErrorFunc(nullptr, nullptr);
  if (failed) {
    if (result != nullptr) xmlFreeDoc(result);
    error = "the transformation failed: " + LastLines(messages, 5);
    return nullptr;
  }
  return result;
}

// The result is saved under a temporary name and then renamed, so `output` never holds a
// half-written file, and a failure leaves an earlier one as it was.
bool CompiledStylesheet::Render(xmlDoc* doc, const StylesheetParameters& parameters, const std::string& output,
                                std::string& error) const {
  xmlDoc* result = Transform(doc, parameters, error);
  if (result == nullptr) return false;
  const std::string temporary = output + ".tmp";
  // Cleared first, so that an error number left by some earlier call is not reported as the cause.
  errno = 0;
  const int written = xsltSaveResultToFilename(temporary.c_str(), result, compiled_, 0);
  const int saved = errno;  // a full disk or a size limit, as the failed write left it
  xmlFreeDoc(result);
  // The rename is tried only if saving succeeded, which is why the cause is either the saved
  // number or the current errno. It is picked before unlink can change it.
  if (written < 0 || std::rename(temporary.c_str(), output.c_str()) != 0) {
    const int cause = written < 0 ? saved : errno;
    ::unlink(temporary.c_str());
    error = "cannot write " + output + ": " + (cause != 0 ? std::strerror(cause) : "the write failed");
    return false;
  }
  return true;
}

// A stylesheet that fails on the article is still used: its own documents say why it fails.
// Twice: as a document and as a matrix, whose PDF layout calls templates of its own.
void CompiledStylesheet::Prime() const {
  xmlDoc* sample = xmlReadMemory(kPrimingArticle, static_cast<int>(std::strlen(kPrimingArticle)), "priming.xml",
                                 "UTF-8", XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
  // Priming is optional: if the article cannot be read, the stylesheet is used without it.
  if (sample == nullptr) return;
  StylesheetParameters parameters{{"rurirud.index.href", "index.html"},
                                  {"rurirud.pdf.href", "primer.pdf"},
                                  {"rurirud.identifier", "P-1"},
                                  {"rurirud.document.number", "P-1"},
                                  {"rurirud.revision", "Issue A"}};
  for (const char* matrix : {"0", "1"}) {
    parameters["rurirud.matrix"] = matrix;
    std::string error;
    // The error text is dropped on purpose and both runs share one source tree, so a failure of
    // the first does not keep the second from running.
    xmlDoc* result = Transform(sample, parameters, error);
    if (result != nullptr) xmlFreeDoc(result);
  }
  xmlFreeDoc(sample);
}

}  // namespace rurirud::publish
