// Stage four for PDF: formatting objects handed to Apache FOP.
#pragma once

#include <string>

namespace rurirud::publish {

// "" when FOP and a Java runtime are there; otherwise the message naming the missing Debian package.
std::string FopMissingMessage();

// "" when FOP's configuration file `configuration` reads and every font file
// it embeds is there; otherwise the message naming the file that is missing
// and the Debian packages that install the fonts.
std::string FopConfigurationProblem(const std::string& configuration);

// Formats `fo` into `pdf` (through pdf.tmp, renamed when FOP succeeded)
// with FOP's configuration file `configuration` (fonts, PDF/A). False with `error` holding the first line of FOP's
// output that names the cause (not the Java stack below it).
bool RunFop(const std::string& fo, const std::string& pdf, const std::string& configuration, std::string& error);

}  // namespace rurirud::publish
