// Rurirud-lockserver: grants the lock on a dataset name to one connection at
// a time. README.md, section Rurirud-lockserver, tells what it does and its options.
#include <signal.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lockserver/event_log.h"
#include "lockserver/options.h"
#include "lockserver/server.h"

namespace {

// Hundreds of authors mean hundreds of descriptors: use all the system allows.
void RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace rurirud::lockserver;
  ServerOptions options;
  std::string error;
  switch (ParseServerOptions(argc, argv, &options, &error)) {
    case ParseOutcome::Help:
      std::fputs(kServerUsage, stdout);
      return 0;
    case ParseOutcome::Error:
      std::fprintf(stderr, "Rurirud-lockserver: %s\n", error.c_str());
      std::fputs("Run Rurirud-lockserver -h for the options.\n", stderr);
      return 1;
    case ParseOutcome::Run:
      break;
  }

  // SIGTERM and SIGINT arrive through a descriptor in the event loop, so the
  // server stops between two events; a vanished reader of standard output
  // or a reset peer must not kill it.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  sigprocmask(SIG_BLOCK, &stop_signals, nullptr);
  int signal_fd = signalfd(-1, &stop_signals, SFD_CLOEXEC);
  signal(SIGPIPE, SIG_IGN);
  if (signal_fd < 0) {
    std::perror("Rurirud-lockserver: signalfd");
    return 1;
  }
  RaiseDescriptorLimit();

  std::vector<Listener> listeners;
  std::vector<std::string> notes;
  if (!OpenListeners(options, &listeners, &notes, &error)) {
    std::fprintf(stderr, "Rurirud-lockserver: %s\n", error.c_str());
    return 1;
  }

  EventLog log(STDOUT_FILENO);
  for (const Listener& l : listeners) log.Line("start on " + l.address + " port " + std::to_string(l.port));
  for (const std::string& note : notes) log.Line(note);
  RunServer(listeners, signal_fd, log);
  log.Line("stop");
  log.FlushWaiting();
  for (const Listener& l : listeners) close(l.fd);
  close(signal_fd);
  return 0;
}
