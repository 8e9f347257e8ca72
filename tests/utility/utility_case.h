// One data-driven case of Rurirud-utility: a folder with the dataset, the
// arguments and the expected results of one run.
//
//   args             one argument per line
//   dataset.xml      the dataset, copied into the working directory
//   dataset-name     optional: the name it is copied under (may hold a folder)
//   prior-utility.xml optional: copied as Rurirud-utility.xml before the run
//   mkdirs           optional: directories to create first, one per line
//   links            optional: "name<TAB>target" symbolic links to create first
//   env              optional: VAR=value lines for the program's environment
//   absent           optional: names that must not exist after the run
//   about            optional: what the case checks, for the reader
//   expected/status  the exit status
//   expected/stdout, expected/stderr  the output; stderr without the two
//                    banner lines; a line "[...]" stands for any lines
//   expected/<file>  every other file must exist with exactly these bytes;
//                    the *.csv files of the run must be exactly those listed
//                    (none after a failed run), and no *.csv.tmp may remain
#pragma once

#include <string>
#include <vector>

namespace rurirud::testing {

std::vector<std::string> ListUtilityCases();

// Runs the case in a fresh directory; gives an empty text when everything
// matched, otherwise a report of each difference.
std::string RunUtilityCase(const std::string& case_dir);

// True when `actual` matches `expected`, whose "[...]" lines match any lines.
bool MatchLines(const std::string& expected, const std::string& actual);

// Removes the two banner lines from standard error; false if they are missing.
bool StripBanner(std::string& err);

}  // namespace rurirud::testing
