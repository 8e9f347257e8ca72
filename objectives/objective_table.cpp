/*
 * Reads a tab-separated objective table and answers lookups on it. The header line comes first and
 * columns are found by name, so their order is free and optional ones may be absent. Each later
 * non-empty line becomes one objective, and its item chains are also entered in `by_chain`, which
 * maps a chain to positions in `objectives`. The first bad line ends the load with its number in
 * the error; the table may then be partly filled, so callers must heed the result.
 */
#include "objectives/objective_table.h"

#include <fstream>
#include <sstream>

namespace rurirud {

const char kToConfirmMark[] = "to confirm against the standard";

namespace {

std::vector<std::string> SplitOn(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  // getline gives no field after a final separator: "a/b/" yields only "a" and "b". The empty
  // third field is added here, so a row with an empty last column still has as many fields as the
  // header.
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

bool Fail(std::string& error, const std::string& path, long line, const std::string& cause) {
  error = path + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + cause;
  return false;
}

}  // namespace

const char* RoleName(CarrierRole role) {
  switch (role) {
    case CarrierRole::kPlan:
      return "plan";
    case CarrierRole::kProcedure:
      return "procedure";
    case CarrierRole::kResult:
      return "result";
  }
  return "result";
}

// Items and roles are paired by position, and the first item equal to `chain` decides. Without a
// "roles" column the roles are empty, so every chain counts as a result. `index` must be a valid
// position in `objectives`.
CarrierRole ObjectiveTable::RoleOf(int index, const std::string& chain) const {
  const Objective& objective = objectives[static_cast<size_t>(index)];
  for (size_t i = 0; i < objective.items.size() && i < objective.roles.size(); ++i) {
    if (objective.items[i] == chain) return objective.roles[i];
  }
  return CarrierRole::kResult;
}

namespace {

// Compares with the words of RoleName, so both directions share one spelling; `role` is left as it
// was when no word matches.
bool ParseRole(const std::string& word, CarrierRole& role) {
  for (CarrierRole known : {CarrierRole::kPlan, CarrierRole::kProcedure, CarrierRole::kResult}) {
    if (word == RoleName(known)) {
      role = known;
      return true;
    }
  }
  return false;
}

}  // namespace

// "SVCP=1/1/2/2; SVR=2/2/2/2" gives two controls, the first with category "1" at levels A and B
// and "2" at C and D. Empty text succeeds with no controls. On failure, `controls` keeps the
// entries parsed before the bad one.
bool ParseControls(const std::string& text, std::vector<DataItemControl>& controls) {
  controls.clear();
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find("; ", begin);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(begin, end - begin);
    begin = end + 2;
    // The last '=' separates, so a data item's name may itself contain one.
    const size_t equals = entry.rfind('=');
    if (equals == std::string::npos || equals == 0) return false;
    const std::vector<std::string> cells = SplitOn(entry.substr(equals + 1), '/');
    if (cells.size() != 4) return false;
    DataItemControl control;
    control.data_item = entry.substr(0, equals);
    for (size_t level = 0; level < 4; ++level) {
      // "X=1/2/3/" does split into four cells, the last of them empty, and is refused here.
      if (cells[level].empty()) return false;
      control.category[level] = cells[level];
    }
    controls.push_back(std::move(control));
  }
  return true;
}

namespace {

// What a table without a "controls" column says: every output has the row's category.
std::vector<DataItemControl> ControlsOfRow(const Objective& objective) {
  std::vector<DataItemControl> controls;
  size_t begin = 0;
  while (begin < objective.output.size()) {
    size_t end = objective.output.find(", ", begin);
    if (end == std::string::npos) end = objective.output.size();
    controls.push_back({objective.output.substr(begin, end - begin), objective.control});
    // After the last output `end` is the text's size, so this steps past it and ends the loop.
    begin = end + 2;
  }
  return controls;
}

}  // namespace

// 'C' gives 2; anything else, lower case included, gives -1, which must be checked before it is
// used as an index.
int LevelIndex(char level) { return level >= 'A' && level <= 'D' ? level - 'A' : -1; }

// "x.xml" gives "x.objectives.tsv"; a path without that ending keeps its full name before the
// suffix.
std::string ObjectiveTablePathFor(const std::string& template_path) {
  const std::string xml = ".xml";
  if (template_path.size() >= xml.size() &&
      template_path.compare(template_path.size() - xml.size(), xml.size(), xml) == 0) {
    return template_path.substr(0, template_path.size() - xml.size()) + ".objectives.tsv";
  }
  return template_path + ".objectives.tsv";
}

bool LoadObjectiveTable(const std::string& path, ObjectiveTable& table, std::string& error) {
  // Cleared before the file is opened, so even a failed load leaves nothing of an earlier table.
  table = ObjectiveTable{};
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, path, 0, "cannot be opened");
  std::string line;
  if (!std::getline(in, line)) return Fail(error, path, 0, "is empty; the header line is missing");
  // Binary mode keeps the '\r' of CRLF files; left in place, it would become part of the last
  // column's name.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::vector<std::string> header = SplitOn(line, '\t');
  auto column = [&](const std::string& name) {
    for (size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name) return static_cast<int>(i);
    }
    return -1;
  };
  const char* required[] = {"objective", "description", "level_a", "level_b", "level_c", "level_d", "items"};
  for (const char* name : required) {
    if (column(name) < 0) return Fail(error, path, 1, std::string("the header has no column \"") + name + "\"");
  }
  const int id_column = column("objective");
  const int items_column = column("items");
  long number = 1;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::vector<std::string> fields = SplitOn(line, '\t');
    // Equal counts keep every column position found in the header within range for this row.
    if (fields.size() != header.size()) {
      return Fail(error, path, number,
                  std::to_string(fields.size()) + " columns where the header has " + std::to_string(header.size()));
    }
    // An absent optional column reads as empty text, the same as an empty cell.
    auto field = [&](const char* name) {
      const int at = column(name);
      return at < 0 ? std::string() : fields[static_cast<size_t>(at)];
    };
    Objective objective;
    objective.id = fields[static_cast<size_t>(id_column)];
    if (objective.id.empty()) return Fail(error, path, number, "the objective has no identifier");
    for (const Objective& earlier : table.objectives) {
      if (earlier.id == objective.id) return Fail(error, path, number, "objective " + objective.id + " appears twice");
    }
    objective.table = field("table");
    objective.number = field("number");
    objective.description = field("description");
    objective.output = field("output");
    objective.do178b = field("do178b");
    objective.paragraph = field("paragraph");
    objective.table_title = field("table_title");
    objective.confidence = field("confidence");
    const char* level_columns[] = {"level_a", "level_b", "level_c", "level_d"};
    const char* control_columns[] = {"control_a", "control_b", "control_c", "control_d"};
    for (int level = 0; level < 4; ++level) {
      const std::string value = field(level_columns[level]);
      if (value != "I" && value != "Y" && value != "-") {
        return Fail(
            error, path, number,
            std::string(level_columns[level]) + " of " + objective.id + " is \"" + value + "\"; give I, Y or -");
      }
      objective.levels[static_cast<size_t>(level)] = value[0];
      objective.control[static_cast<size_t>(level)] = field(control_columns[level]);
    }
    if (column("controls") < 0) {
      // Uses the output and control categories, so it must come after both have been filled in
      // above.
      objective.controls = ControlsOfRow(objective);
    } else if (!ParseControls(field("controls"), objective.controls)) {
      return Fail(error, path, number,
                  "the controls of " + objective.id + " are \"" + field("controls") +
                      "\"; give NAME=A/B/C/D per data item, joined by \"; \"");
    }
    // The position this objective will get when it is appended at the end of the loop; `by_chain`
    // is filled with it beforehand.
    const int index = static_cast<int>(table.objectives.size());
    for (const std::string& chain : SplitOn(fields[static_cast<size_t>(items_column)], ' ')) {
      // Two spaces in a row produce an empty word, which is not a chain.
      if (chain.empty()) continue;
      objective.items.push_back(chain);
      table.by_chain[chain].push_back(index);
    }
    if (column("roles") >= 0) {
      for (const std::string& word : SplitOn(field("roles"), ' ')) {
        if (word.empty()) continue;
        CarrierRole role = CarrierRole::kResult;
        if (!ParseRole(word, role)) {
          return Fail(error, path, number,
                      "role \"" + word + "\" of " + objective.id + "; give plan, procedure or result");
        }
        objective.roles.push_back(role);
      }
      // Checked only when the column exists: a row with two items and an empty "roles" cell then
      // fails with 0 roles for 2 items. This keeps the pairing RoleOf relies on.
      if (objective.roles.size() != objective.items.size()) {
        return Fail(error, path, number,
                    objective.id + " has " + std::to_string(objective.roles.size()) + " roles for " +
                        std::to_string(objective.items.size()) + " items");
      }
    }
    table.objectives.push_back(std::move(objective));
  }
  if (table.objectives.empty()) return Fail(error, path, 0, "holds no objective");
  return true;
}

}  // namespace rurirud
