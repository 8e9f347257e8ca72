// Stage three: a stylesheet of our layer, compiled and primed once, then applied in any number of threads.
#pragma once

#include <libxml/tree.h>
#include <libxslt/security.h>
#include <libxslt/xsltInternals.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rurirud::publish {

// Once per process, before any thread transforms: libxml2, the XML catalog
// and the EXSLT functions the DocBook stylesheets call.
void InitializeXslt();

// Stylesheet parameters: name -> string value, taken as it is (never as XPath).
using StylesheetParameters = std::map<std::string, std::string>;

class CompiledStylesheet {
 public:
  ~CompiledStylesheet();
  CompiledStylesheet(const CompiledStylesheet&) = delete;
  CompiledStylesheet& operator=(const CompiledStylesheet&) = delete;

  // Compiles the stylesheet file `path` (which imports `docbook_uri`
  // through the catalog); nullptr with `error` set, naming the Debian package
  // when the DocBook XSL stylesheets are missing.
  static std::unique_ptr<CompiledStylesheet> Load(const std::string& path, const std::string& docbook_uri,
                                                  std::string& error);

  // Transforms `doc` and writes the result to `output` (through output.tmp,
  // renamed when complete). False with `error` set. The transformation may
  // read only files of our stylesheet's folder and of the DocBook XSL
  // stylesheets, writes nothing and reaches no network.
  bool Render(xmlDoc* doc, const StylesheetParameters& parameters, const std::string& output, std::string& error) const;

  // The transformation of `doc`; nullptr with `error` set.
  xmlDoc* Transform(xmlDoc* doc, const StylesheetParameters& parameters, std::string& error) const;

  // The folders (resolved, ending in "/") whose files a transformation may read.
  const std::vector<std::string>& readable_folders() const { return readable_; }

 private:
  CompiledStylesheet(xsltStylesheet* compiled, std::vector<std::string> readable);
  // libxslt completes a compiled stylesheet on first use (the templates that
  // xsl:call-template names, the functions of each XPath expression) without a
  // lock, and transformations that race there can lose output. One
  // transformation of a small article, before any thread renders, completes
  // what the documents use.
  void Prime() const;
  xsltStylesheet* compiled_;
  std::vector<std::string> readable_;
  xsltSecurityPrefs* security_;
};

}  // namespace rurirud::publish
