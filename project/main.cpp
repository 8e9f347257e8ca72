// Rurirud-project's entry point: help, and dispatch to one subcommand.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "base/program_location.h"
#include "project/command_line.h"
#include "project/subcommand.h"

namespace {

using rurirud::project::AllSubcommands;
using rurirud::project::FindSubcommand;
using rurirud::project::Subcommand;

// Turns the command line into one call of a subcommand's run function and returns its status. main
// collects the words, sets the program folder, answers the help forms itself, and passes on only
// the words after the command name. Help that was asked for goes to standard output with success;
// the same text after a mistake goes to standard error with kUsageMistake.
constexpr char kProgramUsage[] =
    "usage: Rurirud-project COMMAND [OPTIONS] [ARGUMENTS]\n"
    "       Rurirud-project help [COMMAND]\n"
    "\n"
    "Works on Rurirud project datasets without the window program.\n"
    "\n"
    "Commands:\n";
constexpr char kProgramUsageEnd[] =
    "\n"
    "'Rurirud-project help COMMAND' or 'Rurirud-project COMMAND --help' shows the\n"
    "options of one command.\n";

void PrintProgramUsage(std::ostream& out) {
  out << kProgramUsage;
  for (const Subcommand* command : AllSubcommands()) {
    std::string name = command->name;
    // Pads names to a common column: "publish" grows from 7 to 10 characters, while a name of 10
    // or more gets one space so that it never touches its summary.
    name.resize(name.size() < 10 ? 10 : name.size() + 1, ' ');
    out << "  " << name << command->summary << '\n';
  }
  out << kProgramUsageEnd;
}

int NotACommand(const std::string& word) {
  std::cerr << "Rurirud-project: '" << word << "' is not a command.\n\n";
  PrintProgramUsage(std::cerr);
  return rurirud::project::kUsageMistake;
}

// "help" alone, or "help COMMAND".
int Help(const std::vector<std::string>& words) {
  // words[0] is the help word itself, so "--help prune" works like "help prune".
  if (words.size() == 1) {
    PrintProgramUsage(std::cout);
    return rurirud::project::kSuccess;
  }
  if (words.size() > 2) {
    std::cerr << "Rurirud-project help: give one command name.\n\n";
    PrintProgramUsage(std::cerr);
    return rurirud::project::kUsageMistake;
  }
  const Subcommand* command = FindSubcommand(words[1]);
  if (command == nullptr) return NotACommand(words[1]);
  std::cout << command->usage;
  return rurirud::project::kSuccess;
}

bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& word : args) {
    // Words after "--" are operands, so a file named "--help" can still be given there.
    if (word == "--") return false;
    if (word == "--help" || word == "-h") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit must fail the write (EFBIG), which every command
  // reports and cleans up after, instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i] ? argv[i] : "");
  // The templates and stylesheets are found from the program's real file, so
  // a start through PATH, a symbolic link or an install finds them too.
  rurirud::project::SetProgramDirectory(rurirud::ProgramDataDirectory());

  if (words.empty()) {
    PrintProgramUsage(std::cerr);
    return rurirud::project::kUsageMistake;
  }
  if (words[0] == "help" || words[0] == "--help" || words[0] == "-h") return Help(words);
  const Subcommand* command = FindSubcommand(words[0]);
  if (command == nullptr) return NotACommand(words[0]);
  std::vector<std::string> args(words.begin() + 1, words.end());
  if (AsksForHelp(args)) {
    std::cout << command->usage;
    return rurirud::project::kSuccess;
  }
  return command->run(args);
}
