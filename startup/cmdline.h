// Reading Rurirud's command line into the application context.
//
// Everything here runs before the window toolkit is touched, so that the
// usage text, unknown arguments and batch mode work without a display.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "interfaces/settings.h"
#include "startup/app_context.h"

namespace rurirud {

// What main() does once the command line has been read.
enum class StartMode {
  Exit,   // the usage text was printed: end with exit_status
  Batch,  // build the documents without a window
  Gui,    // open the main window
};

struct StartDecision {
  StartMode mode = StartMode::Gui;
  int exit_status = 0;  // meaningful for StartMode::Exit
};

// The date this program was compiled, as the usage text shows it.
const char* BuildDate();

// The program directory derived from the program's own path: the part
// before the last '/', or else (a program found through PATH) the folder of
// the program's files found from its real file (ProgramDataDirectory).
std::string ProgramDirectoryOf(const std::string& program_path);

// Prints the usage text with the values `settings` hold now.
void PrintUsage(std::ostream& out, const AppSettings& settings);

// Reads `words` (the program path first, then the arguments) into `context`:
// prints the program path, sets the program directory, applies every option
// in order and loads a dataset argument into context.dataset when it is read.
// "-p=" changes the process's working directory. The usage text and the
// "Unknown argument" line go to `out`; the warning about an argument that is
// neither an option nor a dataset that loads goes to `err`, with the place
// and cause of the failed load when the file exists. In batch mode both end
// the program with status 2 before anything is built (when no dataset loaded
// at all, batch mode's own failure follows instead).
StartDecision ReadCommandLine(const std::vector<std::string>& words, AppContext& context, std::ostream& out,
                              std::ostream& err);

}  // namespace rurirud
