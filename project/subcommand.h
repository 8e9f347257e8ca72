// The interface every subcommand of Rurirud-project follows, and the table of them.
#pragma once

#include <string>
#include <vector>

namespace rurirud::project {

// Exit statuses shared by the subcommands (`changes` gives 1 for "different").
constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kUsageMistake = 2;

struct Subcommand {
  const char* name;                                  // the word after the program name
  const char* summary;                               // one line for the command list
  const char* usage;                                 // the full usage text: synopsis line, blank line, options
  int (*run)(const std::vector<std::string>& args);  // args: the words after the name
};

// One per file project/<name>_command.cpp.
extern const Subcommand kNewCommand;
extern const Subcommand kPruneCommand;
extern const Subcommand kPublishCommand;
extern const Subcommand kChangesCommand;
extern const Subcommand kStatusCommand;
extern const Subcommand kCheckCommand;
extern const Subcommand kExportCommand;
extern const Subcommand kImportCommand;
extern const Subcommand kTraceCommand;

// Every subcommand in the order the help lists them.
const std::vector<const Subcommand*>& AllSubcommands();

// The subcommand named `name`, or nullptr.
const Subcommand* FindSubcommand(const std::string& name);

}  // namespace rurirud::project
