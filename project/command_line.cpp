// Option reading and the shared messages of the subcommands.
#include "project/command_line.h"

#include <iostream>
#include <sstream>

#include "baseline/changes.h"

namespace rurirud::project {

namespace {

// Turns a subcommand's words into options and operands, and prints its messages in one form.
// ParseArguments stops at the first mistake and leaves it in the result, so callers look at
// `mistake` before they use the rest, then ask for options by name. The messages go to standard
// error, which keeps standard output for reports, and those for mistakes and failures return a
// status to exit with. The program's folder is held in one static string, "." until it is set.
constexpr char kProgramName[] = "Rurirud-project";

const KnownOption* FindOption(const std::string& name, const std::vector<KnownOption>& known) {
  for (const KnownOption& option : known) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// Built on the first call, so it is ready whichever file's code asks for it first.
std::string& ProgramDirectoryStore() {
  static std::string directory = ".";
  return directory;
}

}  // namespace

// No value at all means the option was not given; an empty string means a switch or "--name=".
std::optional<std::string> ParsedArguments::Value(const std::string& name) const {
  auto found = options.find(name);
  if (found == options.end()) return std::nullopt;
  return found->second;
}

ParsedArguments ParseArguments(const std::vector<std::string>& args, const std::vector<KnownOption>& known) {
  ParsedArguments parsed;
  bool options_ended = false;
  for (const std::string& word : args) {
    // A lone "-" and an empty word count as operands, as does every word after the first "--".
    if (options_ended || word.size() < 2 || word[0] != '-') {
      parsed.operands.push_back(word);
      continue;
    }
    if (word == "--") {
      options_ended = true;
      continue;
    }
    const size_t equals = word.find('=');
    // Without "=" the position is npos and substr takes the whole word. Only the first "=" splits,
    // so "--csv=a=b.csv" has the value "a=b.csv".
    const std::string name = word.substr(0, equals);
    const KnownOption* option = FindOption(name, known);
    if (option == nullptr) {
      parsed.mistake = "unknown option '" + word + "'";
      return parsed;
    }
    if (option->takes_value && equals == std::string::npos) {
      parsed.mistake = "option '" + name + "' needs a value: " + name + "=...";
      return parsed;
    }
    if (!option->takes_value && equals != std::string::npos) {
      parsed.mistake = "option '" + name + "' takes no value";
      return parsed;
    }
    parsed.options[name] = equals == std::string::npos ? "" : word.substr(equals + 1);
  }
  return parsed;
}

bool ReadDocumentCodes(const ParsedArguments& parsed, std::vector<int>& documents, std::string& mistake) {
  const std::optional<std::string> list = parsed.Value("--document");
  if (!list) return true;
  std::stringstream codes(*list);
  std::string code;
  while (std::getline(codes, code, ',')) {
    if (code.empty()) continue;
    const int index = DocumentIndexForCode(code);
    if (index < 0) {
      mistake = "unknown document '" + code + "'";
      return false;
    }
    documents.push_back(index);
  }
  // Reached with "--document=" or "--document=,". This test and the result below rely on both
  // outputs coming in empty.
  if (documents.empty()) mistake = "--document needs at least one document code";
  return mistake.empty();
}

int UsageMistake(const Subcommand& command, const std::string& problem) {
  std::cerr << kProgramName << ' ' << command.name << ": " << problem << "\n\n" << command.usage;
  return kUsageMistake;
}

int Failure(const Subcommand& command, const std::string& message) {
  std::cerr << kProgramName << ' ' << command.name << ": error: " << message << '\n';
  return kFailure;
}

void Warning(const Subcommand& command, const std::string& message) {
  std::cerr << kProgramName << ' ' << command.name << ": warning: " << message << '\n';
}

const std::string& ProgramDirectory() { return ProgramDirectoryStore(); }

void SetProgramDirectory(const std::string& directory) { ProgramDirectoryStore() = directory; }

}  // namespace rurirud::project
