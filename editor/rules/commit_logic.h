// Storing what the editor's controls hold back into an item: the field order,
// the type rule for renamed titles and the edited colour.
#pragma once

#include <string>

#include "dataset/data_item.h"
#include "interfaces/dialogs.h"

namespace rurirud {

// The values of the controls, already in stored (UTF-8) form. A null pointer
// means the control still holds exactly what was loaded into it, so the field
// is left alone even where the toolkit would not give its bytes back
// unchanged.
struct ControlValues {
  const std::string* text = nullptr;
  const std::string* title = nullptr;  // the label of the item's tree entry
  const std::string* hint = nullptr;
};

struct CommitState {
  bool framework_editing = false;
  bool* changed_flag = nullptr;      // the editor's changed flag
  bool* dataset_modified = nullptr;  // the dataset's modified flag
  Dialogs* dialogs = nullptr;
};

enum class CommitOutcome {
  Unchanged,   // nothing was stored and the changed flag was clear
  Coloured,    // something changed: the item and its ancestors now use the edited colour
  OutOfMemory  // the commit stopped at a field that could not be stored
};

extern const char kCommitOutOfMemoryMessage[];
extern const char kTypeChangeQuestion[];  // printf format with the old and the new type

// Text, then title, then (framework-editing mode, renamed titles only) type,
// then hint. Exact byte comparisons; unchanged fields are not rewritten.
CommitOutcome CommitFields(DataItem& item, const ControlValues& values, CommitState state);

// The question asked before an item's type follows its renamed title.
std::string TypeChangeQuestion(const std::string& old_type, const std::string& new_type);

}  // namespace rurirud
