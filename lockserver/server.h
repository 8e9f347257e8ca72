// The lock server's network side: the listening socket and the event loop.
#pragma once

#include <string>

#include "lockserver/event_log.h"
#include "lockserver/options.h"

namespace rurirud::lockserver {

struct Listener {
  int fd = -1;
  std::string address;  // numeric form of the bound address
  int port = 0;         // the bound port (the chosen one when asked for 0)
};

// Binds and listens on the first address that `options.address` resolves to
// and that can be bound. Returns false with `*error` filled when none can.
bool OpenListener(const ServerOptions& options, Listener* listener, std::string* error);

// Serves connections on `listener` until a signal arrives on `signal_fd`
// (a signalfd for SIGTERM and SIGINT). Closes every connection on the way out.
void RunServer(const Listener& listener, int signal_fd, EventLog& log);

}  // namespace rurirud::lockserver
