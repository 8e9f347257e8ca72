/*
 * Writes edited control values back into one item and decides whether anything really changed.
 * CommitFields compares text, title, type and hint in turn, Store replaces a differing field
 * without risking its old value, and a renamed title may bring a question composed by
 * TypeChangeQuestion. The caller's changed flag gathers the differences; at the end it is turned
 * into the dataset's modified flag and the edited colour, then cleared.
 */
#include "editor/rules/commit_logic.h"

#include <new>

#include "editor/rules/item_rules_logic.h"

namespace rurirud {

const char kCommitOutOfMemoryMessage[] = "Out of memory.\nCannot retain further changes\nPlease save and exit.";

const char kTypeChangeQuestion[] =
    "In addition to the visible title, which has been changed,\n"
    "there is also an underlying invisible title, determining\n"
    "what types of data items can legally be inserted at this position.\n"
    "If this is a NEW data item, the two titles should be the same.\n"
    "But if you are merely changing the title of an OLD data item,\n"
    "changing the underlying title could make your old datasets\n"
    "incompatible!  Should I change the underlying title?\n"
    "    Underlying title was:  \"%s\"\n"
    "    New underlying title:  \"%s\"";

// Substitutes the two %s marks by hand, old type first. Inserted values are not scanned again, so
// a %s inside a type comes out as it is.
std::string TypeChangeQuestion(const std::string& old_type, const std::string& new_type) {
  std::string out;
  const std::string format = kTypeChangeQuestion;
  const std::string* values[] = {&old_type, &new_type};
  int next_value = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next_value < 2) {
      out += *values[next_value++];
      ++i;
    } else {
      out.push_back(format[i]);
    }
  }
  return out;
}

namespace {

bool ShowOutOfMemory(Dialogs* dialogs) {
  if (dialogs != nullptr) {
    dialogs->Message(kCommitOutOfMemoryMessage, "Fatal error",
                     BoxStyle(Icon::Error, Buttons::Ok, BoxPlace::CentredOverParent));
  }
  return false;
}

// Replaces `field` with `value`; false (field untouched) when memory runs out.
bool Store(std::string& field, const std::string& value, Dialogs* dialogs) {
  try {
    // Only the copy can throw; the swap cannot, so a failure leaves the field as it was.
    std::string copy = value;
    field.swap(copy);
    return true;
  } catch (const std::bad_alloc&) {
    return ShowOutOfMemory(dialogs);
  }
}

}  // namespace

CommitOutcome CommitFields(DataItem& item, const ControlValues& values, CommitState state) {
  // Both flag pointers must be non-null. A flag already set on entry leads to colouring even if no
  // field differs, and it stays set when a store fails.
  bool& changed = *state.changed_flag;
  if (values.text != nullptr && *values.text != item.text) {
    changed = true;
    if (!Store(item.text, *values.text, state.dialogs)) return CommitOutcome::OutOfMemory;
  }
  bool renamed = false;
  if (values.title != nullptr && *values.title != item.title) {
    changed = true;
    renamed = true;
    if (!Store(item.title, *values.title, state.dialogs)) return CommitOutcome::OutOfMemory;
  }
  // Only a title renamed just now can make the type follow it: the question
  // speaks of a changed title, and an untouched item must not be retyped.
  if (state.framework_editing && renamed && item.title.size() < kMaxTypedTitle) {
    std::string derived;
    try {
      derived = DeriveTypeFromTitle(item.title);
    } catch (const std::bad_alloc&) {
      ShowOutOfMemory(state.dialogs);
      return CommitOutcome::OutOfMemory;
    }
    if (derived != item.type) {
      // An empty type or exactly TBD gives way without a question; any other type needs a Yes, and
      // stays as it is when there is no dialogs object.
      bool take = item.type.empty() || item.type == "TBD";
      if (!take && state.dialogs != nullptr) {
        take =
            state.dialogs->Message(TypeChangeQuestion(item.type, derived), "Compatibility danger!",
                                   BoxStyle(Icon::Warning, Buttons::YesNo, BoxPlace::CentredOverParent)) == Answer::Yes;
      }
      if (take) {
        changed = true;
        item.type.swap(derived);
      }
    }
  }
  if (values.hint != nullptr && *values.hint != item.hint) {
    changed = true;
    if (!Store(item.hint, *values.hint, state.dialogs)) return CommitOutcome::OutOfMemory;
  }
  if (!changed) return CommitOutcome::Unchanged;
  *state.dataset_modified = true;
  changed = false;
  // Items hold a pointer to the shared colour, so marking the path up to the root copies no Rgb.
  for (DataItem* a = &item; a != nullptr; a = a->parent) a->colour = &kEditedColour;
  return CommitOutcome::Coloured;
}

}  // namespace rurirud
