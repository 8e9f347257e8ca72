/*
 * Turns the command line into ServerOptions, reading arguments from left to right. A help request
 * or the first bad argument ends the scan, with earlier settings already stored; a repeated option
 * overwrites the previous value. Whether the address can be used is not checked here.
 */
#include "lockserver/options.h"

#include <strings.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace rurirud::lockserver {

const char kServerUsage[] =
    "USAGE:\tRurirud-lockserver [-l=PORT] [-s=ADDRESS] [-h]\n"
    "\n"
    "Grants the lock on a dataset name to one connection at a time.  A lock\n"
    "is released on request or when the connection that holds it closes.\n"
    "\n"
    "OPTIONS:\n"
    "\t-h           Display this help information.\n"
    "\t-l=portnum   Port to listen on.  Default is 2626; -l=0 lets the\n"
    "\t             system choose a free port (shown in the start line).\n"
    "\t-s=address   IP address or network name to listen on.  Default is\n"
    "\t             127.0.0.1 (this computer only); -s=0.0.0.0 listens on\n"
    "\t             every IPv4 interface, -s=:: on every IPv6 one.\n";

namespace {

// strncmp stops at a terminator, so text shorter than the prefix simply fails to match.
bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

bool ParsePort(const char* text, int* port) {
  // strtol would accept leading blanks or a sign; this also refuses the empty text of a bare
  // "-l=".
  if (*text < '0' || *text > '9') return false;
  // strtol sets errno on overflow but does not clear it on success, so an old error would reject a
  // good port.
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  // Text after the digits leaves end short of the terminator: "26x" stops at 'x'.
  if (errno != 0 || *end != '\0' || value < 0 || value > 65535) return false;
  *port = static_cast<int>(value);
  return true;
}

}  // namespace

ParseOutcome ParseServerOptions(int argc, const char* const* argv, ServerOptions* options, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // Case is ignored for help only: "-H" works, while "-L=2626" ends as an unknown argument.
    if (strcasecmp(arg, "-h") == 0 || strcasecmp(arg, "--help") == 0 || std::strcmp(arg, "-?") == 0) {
      return ParseOutcome::Help;
    }
    if (StartsWith(arg, "-l=")) {
      if (!ParsePort(arg + 3, &options->port)) {
        *error = std::string("bad port \"") + (arg + 3) + "\": give a number from 0 to 65535";
        return ParseOutcome::Error;
      }
    } else if (StartsWith(arg, "-s=")) {
      if (arg[3] == '\0') {
        *error = "-s= needs an address or host name";
        return ParseOutcome::Error;
      }
      options->address = arg + 3;
    } else {
      *error = std::string("unknown argument \"") + arg + "\"";
      return ParseOutcome::Error;
    }
  }
  return ParseOutcome::Run;
}

}  // namespace rurirud::lockserver
