/*
 * Turns items of a dataset tree into Record values, driven by a table with one form per record
 * kind. ReadRecords walks the tree, FormOf picks the form, and a RecordReader splits the item's
 * text into fields and then derives the typed members from them. Text that departs from the form
 * becomes a message in RecordSet::problems, and the record is kept all the same. Records and the
 * by_item index hold pointers to the items, so the tree must outlive the set and its items must
 * stay where they are.
 */
#include "objectives/records.h"

#include <algorithm>
#include <string_view>

#include "objectives/compliance.h"
#include "trace/trace_text.h"

namespace rurirud {

namespace {

// Field names are stored in records exactly as spelled here and looked up by that spelling. Each
// entry of `required` must therefore also stand in `fields`, spelled alike, or every record of the
// kind would be reported as lacking it.
struct KindForm {
  RecordKind kind;
  const char* type;
  const char* group;
  const char* prefix;  // of the identifiers, "RR"
  std::vector<const char*> fields;
  std::vector<const char*> required;
};

const std::vector<KindForm>& Forms() {
  // Static, so the KindForm pointers that FormOf hands out stay valid after the call.
  static const std::vector<KindForm> forms = {
      {RecordKind::kReview,
       "Review_Record",
       "Review_Records",
       "RR",
       {"Reviewed", "Objectives", "Author", "Reviewer", "Date", "Findings", "Closure", "Independent"},
       {"Objectives", "Author", "Reviewer", "Independent"}},
      {RecordKind::kTestResult,
       "Test_Result",
       "Test_Results",
       "TR",
       {"Test case", "Configuration", "Verdict", "Log", "Date", "Tester", "Objectives"},
       {"Test case", "Verdict"}},
      {RecordKind::kProblemReport,
       "Problem_Report",
       "Problem_Reports",
       "PR",
       {"Status", "Affects", "Found by", "Date", "Closure"},
       {"Status", "Affects"}},
      {RecordKind::kSqa,
       "SQA_Record",
       "SQA_Records",
       "QA",
       {"Objectives", "Activity", "Date", "Author", "Auditor", "Findings", "Independent", "Closure"},
       {"Objectives"}},
      {RecordKind::kScm,
       "SCM_Record",
       "SCM_Records",
       "CM",
       {"Objectives", "Activity", "Date", "Author", "Auditor", "Findings", "Independent", "Closure"},
       {"Objectives"}},
      {RecordKind::kConformityReview,
       "Conformity_Review_Record",
       "Conformity_Review_Records",
       "CR",
       {"Objectives", "Activity", "Date", "Author", "Auditor", "Findings", "Independent", "Closure"},
       {"Objectives"}},
  };
  return forms;
}

// The form of an item: by its own type, or, for an item an author added
// (type "TBD" or empty), by the group it sits in.
const KindForm* FormOf(const DataItem& item) {
  for (const KindForm& form : Forms()) {
    if (item.type == form.type) return &form;
  }
  // An item with a different type of its own is no record even inside a record group. The parent
  // test also protects the lookup below.
  if (item.parent == nullptr || !(item.type.empty() || item.type == "TBD")) return nullptr;
  for (const KindForm& form : Forms()) {
    if (item.parent->type == form.group) return &form;
  }
  return nullptr;
}

// Folds ASCII letters only, so the result does not depend on the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameWords(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  // Includes '\r', so lines ending in "\r\n" lose it; '\n' is absent because the text is already
  // split there.
  const char* space = " \t\r\v\f";
  const size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The field a line starts, "Name: value" with Name one of the form's, or nullptr.
const char* FieldOfLine(const KindForm& form, std::string_view line, std::string_view& value) {
  // Only the first colon separates, so "Log: run: 2" gives the field "Log" with the value "run:
  // 2". A line such as "Note: late" names no field of a form, yields nullptr and is treated by
  // ReadFields like any other text.
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return nullptr;
  const std::string_view name = Trimmed(line.substr(0, colon));
  for (const char* field : form.fields) {
    if (SameWords(name, field)) {
      value = Trimmed(line.substr(colon + 1));
      return field;
    }
  }
  return nullptr;
}

std::vector<std::string> Names(const std::string* value) {
  std::vector<std::string> names;
  // An absent field gives the same empty list as one that holds no names.
  if (value == nullptr) return names;
  std::vector<TracedName> split;
  SplitTraceText(*value, split);
  for (const TracedName& name : split) names.emplace_back(name.text);
  return names;
}

// Fills one record. The caller must set the record's kind and item first: the text and the title
// in messages come from the item, and the kind decides how some fields are read.
class RecordReader {
 public:
  RecordReader(const KindForm& form, Record& record, std::vector<std::string>& problems)
      : form_(form), record_(record), problems_(problems) {}

  void Read() {
    // Must come first, as everything below looks up the fields it stores.
    ReadFields();
    for (const char* field : form_.required) {
      // Tests presence only: a required field with nothing after its colon passes.
      if (record_.Field(field) == nullptr) Problem(std::string("has no field \"") + field + ":\"");
    }
    record_.objectives = Names(record_.Field("Objectives"));
    record_.affects = Names(record_.Field("Affects"));
    record_.test_cases = Names(record_.Field("Test case"));
    if (const std::string* author = record_.Field("Author")) record_.author = *author;
    // Kinds whose form has neither field leave the reviewer empty.
    const std::string* reviewer = record_.Field(record_.kind == RecordKind::kReview ? "Reviewer" : "Auditor");
    if (reviewer != nullptr) record_.reviewer = *reviewer;
    // An absent field gives 0 without a message, so forms lacking "Independent" or "Verdict" go
    // through quietly and keep false or kNone.
    record_.independent = Choice("Independent", "yes", "no") == 1;
    const int verdict = Choice("Verdict", "pass", "fail");
    record_.verdict = verdict == 1 ? Verdict::kPass : verdict == 2 ? Verdict::kFail : Verdict::kNone;
    // A report whose status cannot be read is taken as open: nothing it may affect is met unseen.
    record_.open = record_.kind == RecordKind::kProblemReport && Choice("Status", "open", "closed") != 2;
  }

 private:
  void Problem(const std::string& what) { problems_.push_back("record \"" + record_.item->title + "\": " + what); }

  void ReadFields() {
    const std::string_view text = record_.item->text;
    std::string* last = nullptr;
    bool told_prose = false;
    size_t begin = 0;
    // With "ab" the first pass sets begin to 3, past the size of 2, and the loop ends. With "ab\n"
    // begin equals the size once more, which yields an empty line that is skipped.
    while (begin <= text.size()) {
      size_t end = text.find('\n', begin);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view line = Trimmed(text.substr(begin, end - begin));
      begin = end + 1;
      if (line.empty()) continue;
      std::string_view value;
      if (const char* field = FieldOfLine(form_, line, value)) {
        if (record_.Field(field) != nullptr) {
          Problem(std::string("gives \"") + field + ":\" twice; the first is read");
          // Lines that continue the dropped repeat must not be appended to the value kept from the
          // first one.
          last = nullptr;
          continue;
        }
        record_.fields.emplace_back(field, std::string(value));
        // Points into the vector, which may move its elements when it grows, so it is taken afresh
        // after each emplace_back.
        last = &record_.fields.back().second;
      } else if (last != nullptr) {
        (*last += last->empty() ? "" : " ") += std::string(line);
      } else if (record_.fields.empty() && !told_prose) {
        told_prose = true;  // once: the rest of such a text would only repeat it
        Problem("its text begins with \"" + std::string(line.substr(0, 40)) + "\", which is no field of a " +
                form_.type + " (" + FieldList() + ")");
      }
    }
  }

  std::string FieldList() const {
    std::string list;
    for (const char* field : form_.fields) list += (list.empty() ? "" : ", ") + std::string(field) + ":";
    return list;
  }

  // 1 for `first`, 2 for `second`, 0 when the field is absent or says
  // something else (a problem then).
  int Choice(const char* field, const char* first, const char* second) {
    const std::string* value = record_.Field(field);
    if (value == nullptr) return 0;
    if (SameWords(*value, first)) return 1;
    if (SameWords(*value, second)) return 2;
    Problem(std::string(field) + " is \"" + *value + "\"; give " + first + " or " + second);
    return 0;
  }

  const KindForm& form_;
  Record& record_;
  std::vector<std::string>& problems_;
};

}  // namespace

const char* RecordTypeName(RecordKind kind) {
  for (const KindForm& form : Forms()) {
    if (form.kind == kind) return form.type;
  }
  return "";
}

const char* RecordGroupName(RecordKind kind) {
  for (const KindForm& form : Forms()) {
    if (form.kind == kind) return form.group;
  }
  return "";
}

std::vector<std::string> RecordFieldNames(RecordKind kind) {
  for (const KindForm& form : Forms()) {
    if (form.kind == kind) return {form.fields.begin(), form.fields.end()};
  }
  return {};
}

// Matches case exactly, which works because ReadFields stores the form's spelling whatever the
// author typed. The pointer is good until `fields` changes.
const std::string* Record::Field(const std::string& name) const {
  for (const auto& field : fields) {
    if (field.first == name) return &field.second;
  }
  return nullptr;
}

bool Record::ShowsIndependence() const {
  if (!independent) return false;
  const std::string_view who = Trimmed(reviewer), by = Trimmed(author);
  // Case and outer blanks do not make two people: "QA Lead" and "qa lead" count as the same, and
  // an empty name on either side shows nothing.
  return !who.empty() && !by.empty() && !SameWords(who, by);
}

const Record* RecordSet::Of(const DataItem& item) const {
  const auto found = by_item.find(&item);
  return found == by_item.end() ? nullptr : &records[found->second];
}

std::string RecordSet::AnchorOf(const Record& record) const {
  if (record.identifier.empty()) return "";
  const auto first = first_with.find(record.identifier);
  // Compares addresses, so the record must be an element of this set's own `records`; a copy gets
  // "".
  if (first == first_with.end() || &records[first->second] != &record) return "";
  return "record-" + record.identifier;
}

RecordSet ReadRecords(const DataItem& root) {
  RecordSet set;
  std::vector<const DataItem*> stack;
  for (const DataItem* c = root.child; c != nullptr; c = c->next) stack.push_back(c);
  // The stack is popped from its end, so siblings are reversed to come out in document order.
  std::reverse(stack.begin(), stack.end());
  while (!stack.empty()) {
    const DataItem* item = stack.back();
    stack.pop_back();
    const size_t at = stack.size();
    for (const DataItem* c = item->child; c != nullptr; c = c->next) stack.push_back(c);
    // Reverses just the children pushed now and leaves waiting items in place: with A holding A1
    // and A2 and followed by B, the order is A, A1, A2, B.
    std::reverse(stack.begin() + static_cast<long>(at), stack.end());
    const KindForm* form = FormOf(*item);
    // The children are already on the stack, so records below an item skipped here are still read.
    if (form == nullptr || IsPlaceholderText(item->text)) continue;
    Record record;
    record.kind = form->kind;
    record.item = item;
    record.identifier = std::string(TitleIdentifier(item->title));
    if (record.identifier.empty()) {
      set.problems.push_back("record \"" + item->title + "\": its title begins with no identifier (such as " +
                             form->prefix + "-001)");
    }
    RecordReader(*form, record, set.problems).Read();
    // The size before push_back is the position this record is about to take. In first_with,
    // emplace leaves the earlier holder of a repeated identifier in place.
    set.by_item.emplace(item, set.records.size());
    if (!record.identifier.empty()) set.first_with.emplace(record.identifier, set.records.size());
    set.records.push_back(std::move(record));
  }
  return set;
}

}  // namespace rurirud
