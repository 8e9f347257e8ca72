// Merging the objects of ReqIF files into a dataset as system requirements, and what changed.
#pragma once

#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "reqif/reqif_archive.h"

namespace rurirud::reqif {

struct ImportOptions {
  std::string under;       // the item to import under, its titles joined by "/"; "" for a new top-level item
  std::string file_title;  // the top-level item's title when the files have none
};

struct ObjectChange {
  enum Kind { kAdded, kChanged, kRemoved };
  Kind kind = kAdded;
  std::string label;
  std::string title;
  std::string what;  // with kChanged: "title", "text", "title, text", "no longer removed"
  const DataItem* item = nullptr;
};

struct ImportReport {
  std::vector<ObjectChange> changes;  // in hierarchy order, the removed ones last
  long unchanged = 0;
  long objects = 0;
  long relations = 0;
  // Which attributes gave the title, label and text where the usual names
  // did not: "type "T": title from "Author", label from the identifier, text from nothing".
  std::vector<std::string> mapping_notes;
  // Graphics the texts show: (name in the archive or beside the file, name beside the dataset).
  std::vector<std::pair<std::string, std::string>> graphics;
};

// Puts the objects of every tree of `input` below the item
// `options.under` (or a top-level item named after the file's title, which
// belongs to no document), in hierarchy order, as system requirements: the
// title from the name or chapter-name attribute, the label (a line "[LABEL]")
// from the foreign identifier or the identifier, the text from the text
// attribute, its type and the other attributes as one "Attributes:" line, and the
// relations from each object as a trace block naming their targets' labels.
// Objects imported before (matched by identifier, through the item's hint)
// are updated and moved where the hierarchy now has them; those the input
// no longer holds get a title marker.
// Items authors added stay as they are. The objects' texts move into the
// items. Gives false with `error` when the item `under` is not there.
bool ImportReqif(ReqifDocuments& input, DataItem& root, const ImportOptions& options, ImportReport& report,
                 std::string& error);

}  // namespace rurirud::reqif
