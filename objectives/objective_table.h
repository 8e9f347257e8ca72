// A framework's objective table: the tab-separated file beside its template.
#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace rurirud {

// What a carrier of an objective is: a plan says how it will be met, a
// procedure how it is done, a result or record shows that it was done.
enum class CarrierRole { kPlan, kProcedure, kResult };

// "plan", "procedure", "result".
const char* RoleName(CarrierRole role);

// The control category of one output data item at each level A..D.
struct DataItemControl {
  std::string data_item;                // e.g. "SVCP"
  std::array<std::string, 4> category;  // A..D: "CC1", "HC2", "-" ...
};

// One objective of a standard, as a row of the table.
struct Objective {
  std::string id;                                  // e.g. "A-3.1" or "5.1-2"
  std::string table;                               // e.g. "A-3" or "5.1"
  std::string number;                              // within the table
  std::string description;                         // in our own words
  std::array<char, 4> levels{'-', '-', '-', '-'};  // A..D: 'I' with independence, 'Y', '-'
  std::string output;                              // output data items
  std::array<std::string, 4> control;              // A..D: "CC1", "HC2", "-" ...
  std::vector<DataItemControl> controls;           // per output data item; a table without them gives
                                                   // each output the row's control category
  std::string paragraph;                           // of the standard, e.g. "6.3.1a"; "" when not given
  std::string table_title;                         // e.g. "Software planning process"; "" when not given
  std::string do178b;                              // DO-178B counterpart, if any
  std::string confidence;                          // "high", "medium" or "low"
  std::vector<std::string> items;                  // type chains of the template items that carry it
  std::vector<CarrierRole> roles;                  // the role of each of them, in the same order

  // Low confidence: the reading of the row is to be confirmed against the standard.
  bool ToConfirm() const { return confidence == "low"; }
};

struct ObjectiveTable {
  std::vector<Objective> objectives;
  // Type chain of a template item -> indexes of the objectives it carries.
  std::unordered_map<std::string, std::vector<int>> by_chain;

  // The role of the template item at `chain` for objective `index`; a
  // table without roles makes every carrier a result, as before roles.
  CarrierRole RoleOf(int index, const std::string& chain) const;
};

// Reads the table at `path` (a column "roles", when there, gives one role
// per item; "controls", "paragraph" and "table_title" are read when there);
// on failure gives false with `error` naming the file, the line and the cause.
bool LoadObjectiveTable(const std::string& path, ObjectiveTable& table, std::string& error);

// The table beside a template: ".xml" replaced by ".objectives.tsv".
std::string ObjectiveTablePathFor(const std::string& template_path);

// The "controls" column: "NAME=A/B/C/D" per data item, joined by "; ".
// False when an entry has no "=" or not four categories.
bool ParseControls(const std::string& text, std::vector<DataItemControl>& controls);

// 'A'..'D' -> 0..3; anything else -> -1.
int LevelIndex(char level);

extern const char kToConfirmMark[];  // "to confirm against the standard"

}  // namespace rurirud
