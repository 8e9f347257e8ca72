// The programs publishing starts (FOP, Java, Ghostscript) and the Debian packages that bring them.
#pragma once

#include <string>
#include <vector>

namespace rurirud::publish {

// The full path of `program` found on PATH, or "".
std::string FindOnPath(const std::string& program);

// "" when the tool is there; otherwise a message naming the Debian package,
// e.g. "Apache FOP is missing (no 'fop' on PATH): install the Debian package fop".
std::string MissingToolMessage(const std::string& program);

// Where the DocBook XSL stylesheets are, and a message naming their package.
std::string DocbookXslMissingMessage(const std::string& stylesheet_uri);

struct ToolRun {
  int status = -1;     // exit status, or 128 + signal
  std::string output;  // standard output and standard error together (the tail of long output)
};

// Runs `argv` (argv[0] found on PATH) with its output captured, standard
// input from /dev/null; killed after `timeout_s` seconds.
ToolRun RunTool(const std::vector<std::string>& argv, int timeout_s);

// Converts an EPS file to a PNG with Ghostscript; false with `error` set.
bool ConvertPostScriptToPng(const std::string& eps, const std::string& png, std::string& error);

}  // namespace rurirud::publish
