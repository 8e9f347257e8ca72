// Reading a subcommand's options, and the messages for usage mistakes and failures.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "project/subcommand.h"

namespace rurirud::project {

// One option a subcommand accepts: "--html" (a switch) or "--output" with
// takes_value, written "--output=DIR".
struct KnownOption {
  const char* name;
  bool takes_value = false;
};

struct ParsedArguments {
  std::map<std::string, std::string> options;  // switches map to ""
  std::vector<std::string> operands;           // everything that is not an option
  std::string mistake;                         // empty when the words made sense

  bool Has(const std::string& name) const { return options.count(name) != 0; }
  std::optional<std::string> Value(const std::string& name) const;
};

// Splits `args` into options and operands. "--" ends the options; a word
// that begins with "-" and is not in `known` is a mistake, as is a switch
// given a value or a valued option given none. A later value of the same
// option replaces an earlier one.
ParsedArguments ParseArguments(const std::vector<std::string>& args, const std::vector<KnownOption>& known);

// Reads "--document=SRD,SDD,..." into document indices (left empty when the
// option is not given); false with `mistake` saying why.
bool ReadDocumentCodes(const ParsedArguments& parsed, std::vector<int>& documents, std::string& mistake);

// Prints "Rurirud-project NAME: PROBLEM", a blank line and the usage text on
// standard error; gives kUsageMistake.
int UsageMistake(const Subcommand& command, const std::string& problem);

// Prints "Rurirud-project NAME: error: MESSAGE" on standard error; gives kFailure.
int Failure(const Subcommand& command, const std::string& message);

// Prints "Rurirud-project NAME: warning: MESSAGE" on standard error.
void Warning(const Subcommand& command, const std::string& message);

// The folder of the program's files (framework templates, objective tables,
// publish/ stylesheets), set once by main().
const std::string& ProgramDirectory();
void SetProgramDirectory(const std::string& directory);

}  // namespace rurirud::project
