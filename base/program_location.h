// Where the running program's own files lie: found from its real file, not
// from the command line or the working folder.
#pragma once

#include <string>

namespace rurirud {

// The folder of the running program's file (/proc/self/exe with every
// symbolic link resolved); empty when the system does not say.
std::string RealProgramDirectory();

// The folder that holds the program's files (framework templates, objective
// tables, publish/ stylesheets) for a program whose real folder is
// `program_directory`: that folder itself when the templates lie beside the
// program (a build tree), else the data folder of an install,
// `program_directory/../share/rurirud`. With neither holding a template, the
// install's data folder when it exists, else `program_directory`, so that a
// message names the place where the files were expected.
std::string ProgramDataDirectoryFor(const std::string& program_directory);

// ProgramDataDirectoryFor(RealProgramDirectory()); "." when the program's
// folder is not known.
std::string ProgramDataDirectory();

}  // namespace rurirud
