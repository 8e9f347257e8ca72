// The document type declaration and the article header of one document.
#pragma once

#include <string>

#include "dataset/data_item.h"
#include "docgen/generation_context.h"
#include "docgen/output_file.h"

namespace rurirud {

// Values of the front-matter group (the first top item of type
// "Project_Overall_Information" that has children). Empty: absent.
struct FrontMatterValues {
  std::string company;
  std::string product;
  std::string author;
  std::string version;
  std::string identifier;
  std::string date;
  std::string year;
  std::string holder;
  const std::string* legal_notice = nullptr;
  std::string graphic;
  // The text of the document's identifier item, counting or not; nullptr
  // when there is none. The build names it in a line of its own.
  const std::string* identifier_item_text = nullptr;
};

FrontMatterValues CollectFrontMatter(const DataItem& root, const std::string& identifier_key);

// Writes the header, after the line "XXXX_Identifier "TEXT"" to the
// context's diagnostics when the document has an identifier item; false when the one tested write (the "(TBD)" legal
// notice paragraph) failed.
bool WriteFrontMatter(OutputFile& out, const DataItem& root, const std::string& title, const std::string& code,
                      const std::string& identifier_key, const GenerationContext& context);

}  // namespace rurirud
