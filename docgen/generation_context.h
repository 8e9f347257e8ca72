// What every writer of one build needs to know besides the items.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "interfaces/diagnostics.h"
#include "interfaces/settings.h"

namespace rurirud {

class DocBookBlockCheck;
class LabelTrace;
struct SectionAddressing;

struct OutputFormat {
  bool xml = false;            // DocBook XML, otherwise DocBook SGML 3.1
  std::string public_version;  // XML: version in the public identifier, e.g. "4.3"
  std::string system_version;  // XML: version in the system identifier path, e.g. "4.3"
  uint8_t entity_format = 1;   // EntityFormat bits a name must carry to be written
};

// The output format the settings ask for.
OutputFormat OutputFormatFor(const AppSettings& settings);

// A text whose DocBook blocks all passed the check: converted again for
// another document, it gives the same blocks, which need no second check.
struct CheckedBlocks {
  const char* text = nullptr;
  size_t size = 0;
};

struct GenerationContext {
  const AppSettings& settings;
  OutputFormat format;
  std::string output_directory;  // ends in "/"
  // Where graphics are looked for before the working directory: the
  // dataset's folder, ending in "/"; empty when that is the working directory.
  std::string dataset_directory;
  // Missing graphics already warned of in this build, each with the item
  // that refers to it, so a graphic of every document is named once.
  mutable std::set<std::string> missing_graphics;
  // Front-matter fields whose warnings this build has given: every document
  // writes the same values, which are warned of once.
  mutable std::set<std::string> warned_fields;
  // The parser that checks DocBook blocks, made at the first block and
  // used for all of the build's blocks.
  mutable std::shared_ptr<DocBookBlockCheck> block_check;
  // The same for every document, by position in the section index, and
  // for the legal notice.
  mutable std::vector<CheckedBlocks> checked_sections;
  mutable CheckedBlocks checked_legal_notice;
  // Where the build's lines go: identifier lines, graphics copied, warnings.
  Diagnostics& diagnostics = ConsoleDiagnostics();
  // Set when the build reports what it wrote: sections then get ids and
  // labels, and the references of traceability notes become links.
  const SectionAddressing* addressing = nullptr;
  // Set when traceability notes end with each item's up and down trace.
  const LabelTrace* label_trace = nullptr;
};

}  // namespace rurirud
