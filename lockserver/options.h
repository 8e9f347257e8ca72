// The command line of Rurirud-lockserver.
#pragma once

#include <string>

namespace rurirud::lockserver {

struct ServerOptions {
  int port = 2626;  // 0: the system picks a free port
  std::string address = "127.0.0.1";
};

enum class ParseOutcome { Run, Help, Error };

// Reads "-l=PORT", "-s=ADDRESS" and "-h" ("--help", "-?", any letter case);
// on Error, `*error` says what is wrong.
ParseOutcome ParseServerOptions(int argc, const char* const* argv, ServerOptions* options, std::string* error);

extern const char kServerUsage[];

}  // namespace rurirud::lockserver
