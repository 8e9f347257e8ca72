// The programs publishing starts (FOP, Java, Ghostscript, rsvg-convert, Graphviz) and the Debian packages that bring
// them.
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
  int status = -1;         // exit status, or 128 + signal
  bool timed_out = false;  // killed at the time limit
  std::string output;      // standard output and standard error together (head and tail of long output)
};

// Where a tool runs: NAME=VALUE entries that replace or add to the
// environment, and the working folder ("" keeps ours).
struct ToolPlace {
  std::vector<std::string> environment;
  std::string directory;
};

// Runs `argv` (argv[0] found on PATH) in a process group of its own with its
// output captured, standard input from /dev/null; the whole group is killed
// after `timeout_s` seconds.
ToolRun RunTool(const std::vector<std::string>& argv, int timeout_s, const ToolPlace& place = {});

}  // namespace rurirud::publish
