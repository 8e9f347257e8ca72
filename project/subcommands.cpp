// The one table of Rurirud-project's subcommands.
#include "project/subcommand.h"

namespace rurirud::project {

// Keeps the list of subcommands and finds one by its exact name.
const std::vector<const Subcommand*>& AllSubcommands() {
  // Holds addresses, not copies, so it reads nothing from objects defined in other files.
  static const std::vector<const Subcommand*> table{
      &kNewCommand,   &kPruneCommand,   &kPublishCommand, &kStatusCommand, &kCheckCommand,
      &kTraceCommand, &kChangesCommand, &kExportCommand,  &kImportCommand,
  };
  return table;
}

const Subcommand* FindSubcommand(const std::string& name) {
  for (const Subcommand* command : AllSubcommands()) {
    if (name == command->name) return command;
  }
  return nullptr;
}

}  // namespace rurirud::project
