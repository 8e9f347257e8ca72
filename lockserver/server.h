// The lock server's network side: the listening socket and the event loop.
#pragma once

#include <string>
#include <vector>

#include "lockserver/event_log.h"
#include "lockserver/options.h"

namespace rurirud::lockserver {

struct Listener {
  int fd = -1;
  std::string address;  // numeric form of the bound address
  int port = 0;         // the bound port (the chosen one when asked for 0)
};

// Binds and listens on every address that `options.address` resolves to, all
// on one port. Returns false with `*error` filled when none can be bound;
// `*notes` tells of the other addresses that could not be bound.
bool OpenListeners(const ServerOptions& options, std::vector<Listener>* listeners, std::vector<std::string>* notes,
                   std::string* error);

// Serves connections on `listeners` until a signal arrives on `signal_fd`
// (a signalfd for SIGTERM and SIGINT). Closes every connection on the way out.
void RunServer(const std::vector<Listener>& listeners, int signal_fd, EventLog& log);

}  // namespace rurirud::lockserver
