// Soak of the real lock server on loopback: a few hundred client connections
// lock and release names from a small shared pool, disconnect abruptly with
// locks held, send requests in pieces and send garbage, for a few minutes.
// Two independent checks that no name is ever held by two connections:
//  - the clients' own record: a connection counts as holder from the moment
//    its grant arrives until just before it sends its release or closes, so
//    an overlap in this record is a real double grant;
//  - a replay of the server's event lines (grants, releases, disconnects).
// The server's resident memory is sampled every second, and a fresh client
// must be answered at the end.
//
// lock_soak LOCKSERVER SECONDS CLIENTS LOGFILE
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lock/protocol.h"

using Clock = std::chrono::steady_clock;

namespace {

// Main starts the server, reads its port from its log, then has kThreads threads drive their own
// clients through random steps while another thread samples memory. Afterwards it tries a fresh
// client, stops the server and replays its log. All clients draw from these few names, so a few
// hundred of them compete for each one and a double grant has many chances to show.
constexpr int kPoolSize = 40;
constexpr int kThreads = 8;

std::string PoolName(int i) { return "dataset-" + std::to_string(i) + ".xml"; }

// The clients' record of who holds what.
class GrantChecker {
 public:
  // A repeated grant to the connection already on record is no violation, but it still counts in
  // grants_.
  void Granted(const std::string& name, long connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++grants_;
    auto it = holders_.find(name);
    if (it != holders_.end() && it->second != connection) {
      ++violations_;
      if (violations_ <= 10) {
        std::printf("DOUBLE GRANT: %s granted to connection %ld while connection %ld holds it\n", name.c_str(),
                    connection, it->second);
      }
    }
    // The latest grant wins even after a violation. If 7 holds a name and 9 is granted it, one
    // violation is counted and 9 becomes the holder; a later grant is then judged against 9.
    holders_[name] = connection;
  }
  void Letting(const std::string& name, long connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = holders_.find(name);
    // The id must match, so that after a double grant the earlier holder's release does not erase
    // the later holder's record.
    if (it != holders_.end() && it->second == connection) holders_.erase(it);
  }
  // Both getters read without the mutex, so call them only once the client threads are joined, as
  // main does.
  long grants() const { return grants_; }
  long violations() const { return violations_; }

 private:
  std::mutex mutex_;
  std::map<std::string, long> holders_;
  long grants_ = 0;
  long violations_ = 0;
};

// Shared by all client threads, hence atomic. The counts overlap: locks includes the refused, the
// piecewise and the unanswered requests, and a deliberate disconnect or garbage send also adds to
// reconnects.
struct Counters {
  std::atomic<long> locks{0}, refused{0}, releases{0}, disconnects{0}, garbage{0}, pieces{0}, no_reply{0},
      reconnects{0};
};

// Ids are never reused, unlike descriptors, so the checker cannot mistake a new connection for an
// old one that had the same fd.
std::atomic<long> g_next_connection{1};

// Belongs to one thread, so its fields need no lock. fd is -1 while unconnected, and held lists
// the names granted on this connection and not yet given up.
struct Client {
  int fd = -1;
  long id = 0;  // our own number of the connection, new on every reconnect
  std::set<std::string> held;
};

int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  // Without this the kernel may gather small sends into one segment, and requests sent in pieces
  // would be less likely to reach the server in pieces.
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // A silent server makes recv fail after 10 seconds, which ReadReply turns into -1, so a lost
  // reply is counted instead of hanging the thread.
  timeval timeout{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  return fd;
}

bool SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL makes a connection closed
    // by the server an error return here rather than a SIGPIPE.
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The code of the next reply, or -1.
int ReadReply(int fd) {
  unsigned char header[4];
  size_t got = 0;
  while (got < sizeof header) {
    const ssize_t n = recv(fd, header + got, sizeof header - got, 0);
    // End of stream, an error and the receive timeout all end up here as -1.
    if (n <= 0) return -1;
    got += static_cast<size_t>(n);
  }
  const rurirud::lockproto::Header h = rurirud::lockproto::DecodeHeader(header);
  // Payload bytes left unread would be taken for the header of the next reply on this connection.
  for (uint32_t left = h.length; left > 0;) {  // replies carry no payload, but read any
    char sink[256];
    const ssize_t n = recv(fd, sink, std::min<size_t>(left, sizeof sink), 0);
    if (n <= 0) return -1;
    left -= static_cast<uint32_t>(n);
  }
  return h.version == rurirud::lockproto::kVersion ? h.code : -1;
}

class Soak {
 public:
  Soak(int port, GrantChecker& checker, Counters& counters) : port_(port), checker_(checker), counters_(counters) {}

  // Expects c to have no open descriptor, since it overwrites fd. A failed connect still uses up
  // an id and leaves fd at -1, which makes Step try again later.
  bool Open(Client& c) {
    c.fd = Connect(port_);
    c.id = g_next_connection++;
    c.held.clear();
    return c.fd >= 0;
  }

  // Closes without releasing: the server must drop the locks itself.
  void Drop(Client& c) {
    // The record is cleared before close, because the server may grant these names to others as
    // soon as it sees the connection end.
    for (const std::string& name : c.held) checker_.Letting(name, c.id);
    if (c.fd >= 0) close(c.fd);
    c.fd = -1;
    c.held.clear();
  }

  void Reopen(Client& c) {
    Drop(c);
    ++counters_.reconnects;
    Open(c);
  }

  // Waits for the reply before returning, so a connection has at most one request under way.
  // Granted and refused are both valid answers; anything else counts as a missing reply and the
  // connection is replaced, as its stream can no longer be relied on.
  void Lock(Client& c, const std::string& name, std::mt19937& rng, bool in_pieces) {
    const std::string request = rurirud::lockproto::EncodeNameRequest(rurirud::lockproto::kRequestLock, name);
    bool sent = true;
    if (in_pieces) {
      ++counters_.pieces;
      size_t at = 0;
      while (sent && at < request.size()) {
        // Pieces are 1 to 4 bytes, capped by what is left: a 10-byte request may go out as 4, 3, 2
        // and 1. The pauses of up to 299 microseconds let the server read an incomplete request.
        const size_t piece = std::min(request.size() - at, static_cast<size_t>(1 + rng() % 4));
        sent = SendAll(c.fd, request.data() + at, piece);
        at += piece;
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 300));
      }
    } else {
      sent = SendAll(c.fd, request.data(), request.size());
    }
    const int reply = sent ? ReadReply(c.fd) : -1;
    ++counters_.locks;
    if (reply == rurirud::lockproto::kReplyGranted) {
      checker_.Granted(name, c.id);
      c.held.insert(name);
    } else if (reply == rurirud::lockproto::kReplyRefused) {
      ++counters_.refused;
    } else {
      ++counters_.no_reply;
      std::printf("no valid reply to a lock request (got %d)\n", reply);
      Reopen(c);
    }
  }

  // Expects a name this connection holds. If the reply is missing or wrong, the connection is
  // dropped, and with it any other locks it held.
  void Release(Client& c, const std::string& name) {
    checker_.Letting(name, c.id);  // before the server can grant it again
    c.held.erase(name);
    const std::string request = rurirud::lockproto::EncodeNameRequest(rurirud::lockproto::kRequestRelease, name);
    const int reply = SendAll(c.fd, request.data(), request.size()) ? ReadReply(c.fd) : -1;
    ++counters_.releases;
    if (reply != rurirud::lockproto::kReplyReleased) {
      ++counters_.no_reply;
      std::printf("no valid reply to a release request (got %d)\n", reply);
      Reopen(c);
    }
  }

  void Garbage(Client& c, std::mt19937& rng) {
    // A header of another version makes the server close the connection and
    // drop its locks at once: from here on they are not ours.
    for (const std::string& name : c.held) checker_.Letting(name, c.id);
    c.held.clear();
    // Between 1 and 64 random bytes, so some sends are shorter than the 4-byte header and others
    // run past it.
    std::string bytes(1 + rng() % 64, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    SendAll(c.fd, bytes.data(), bytes.size());
    ++counters_.garbage;
    Reopen(c);  // what the server makes of the rest of the stream is its own affair
  }

  // One random action: 40% lock, 10% lock in pieces, 30% release, 5% lock again, 7% disconnect, 8%
  // garbage. Release and lock again do nothing when the client holds no name, and a failed connect
  // skips the step.
  void Step(Client& c, std::mt19937& rng) {
    if (c.fd < 0 && !Open(c)) return;
    const int dice = static_cast<int>(rng() % 100);
    if (dice < 40) {
      Lock(c, PoolName(static_cast<int>(rng() % kPoolSize)), rng, false);
    } else if (dice < 50) {
      Lock(c, PoolName(static_cast<int>(rng() % kPoolSize)), rng, true);
    } else if (dice < 80) {
      if (!c.held.empty()) {
        auto it = c.held.begin();
        std::advance(it, rng() % c.held.size());
        Release(c, *it);
      }
    } else if (dice < 85) {
      // Asks for a name this same connection holds. The server may grant or refuse; a grant has
      // the same id, so the checker sees no violation, and the set keeps one entry.
      if (!c.held.empty()) Lock(c, *c.held.begin(), rng, false);  // "already held"
    } else if (dice < 92) {
      ++counters_.disconnects;
      Reopen(c);
    } else {
      Garbage(c, rng);
    }
  }

 private:
  int port_;
  GrantChecker& checker_;
  Counters& counters_;
};

// Finds the VmRSS line in the process status and reads the number after its six-character label;
// atol skips the blanks. Gives -1 when there is no such line, and main leaves such samples out.
long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Replays the server's event lines; gives the number of double grants.
long ReplayServerLog(const std::string& path, long* grants) {
  std::ifstream in(path);
  std::string line;
  // These numbers come from the log and are compared as text. They are unrelated to the ids of
  // GrantChecker, which keeps the two checks independent.
  std::map<std::string, std::string> holder;  // name -> server's connection number
  long doubles = 0;
  *grants = 0;
  // Gives the text between the next two quotes at or after `from` and sets *end just past the
  // closing one, so a caller can go on to the next name. Without a full pair the result is empty.
  auto quoted = [](const std::string& s, size_t from, size_t* end) {
    const size_t a = s.find('"', from);
    const size_t b = a == std::string::npos ? a : s.find('"', a + 1);
    if (b == std::string::npos) return std::string();
    *end = b + 1;
    return s.substr(a + 1, b - a - 1);
  };
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string verb, who;
    words >> verb >> who;
    size_t end = 0;
    if (verb == "grant") {
      const std::string name = quoted(line, 0, &end);
      ++*grants;
      auto it = holder.find(name);
      // A second grant of a name to the same connection is allowed, as in GrantChecker. With 7 as
      // holder, a grant to 9 counts one double and makes 9 the holder.
      if (it != holder.end() && it->second != who) {
        if (++doubles <= 10) std::printf("SERVER LOG DOUBLE GRANT: %s\n", line.c_str());
      }
      holder[name] = who;
    } else if (verb == "release") {
      holder.erase(quoted(line, 0, &end));
    } else if (verb == "disconnect") {
      const size_t dropped = line.find(", dropped ");
      // Walks the quoted names after the marker, each round starting behind the previous closing
      // quote. A line without the marker gives npos and skips the loop.
      for (size_t at = dropped; at != std::string::npos && line.find('"', at) != std::string::npos; at = end) {
        const std::string name = quoted(line, at, &end);
        auto it = holder.find(name);
        // Dropping a name the replay gives to someone else, or to nobody, means the log
        // contradicts itself, so it is added to the same count as double grants.
        if (it == holder.end() || it->second != who) {
          if (++doubles <= 10) std::printf("SERVER LOG DROPS A LOCK IT DID NOT GRANT: %s\n", line.c_str());
        } else {
          holder.erase(it);
        }
      }
    }
  }
  return doubles;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s LOCKSERVER SECONDS CLIENTS LOGFILE\n", argv[0]);
    return 2;
  }
  const std::string server = argv[1];
  const int seconds = std::atoi(argv[2]);
  const int clients = std::atoi(argv[3]);
  const std::string log_path = argv[4];
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // An ignored signal stays ignored across fork and exec, so the server also starts with SIGPIPE
  // ignored.
  signal(SIGPIPE, SIG_IGN);

  const pid_t pid = fork();
  if (pid == 0) {
    // The server's standard output becomes the log file, which main reads for the port and later
    // replays.
    if (!std::freopen(log_path.c_str(), "w", stdout)) _exit(126);
    execl(server.c_str(), server.c_str(), "-l=0", "-s=127.0.0.1", static_cast<char*>(nullptr));
    _exit(127);
  }
  int port = 0;
  // Polls the log for up to 5 seconds, 200 rounds of 25 ms. A line that begins with "start on "
  // and contains " port 4242" gives 4242; the 6 skips the length of " port ".
  for (int i = 0; i < 200 && port == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::ifstream log(log_path);
    std::string line;
    while (std::getline(log, line)) {
      const size_t at = line.find(" port ");
      if (line.rfind("start on ", 0) == 0 && at != std::string::npos) port = std::atoi(line.c_str() + at + 6);
    }
  }
  if (port == 0) {
    std::fprintf(stderr, "the lock server did not start\n");
    kill(pid, SIGKILL);
    return 2;
  }

  GrantChecker checker;
  Counters counters;
  Soak soak(port, checker, counters);
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::seconds(seconds);
  // Written only by the sampler thread and read by main after joining it, so it has no lock.
  std::vector<long> rss;
  std::atomic<bool> running{true};
  std::thread sampler([&] {
    while (running) {
      rss.push_back(ResidentKb(pid));
      // The second is slept in tenths, so the sampler notices the end of the run within about 100
      // ms.
      for (int i = 0; i < 10 && running; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Fixed seeds repeat each thread's random draws from run to run, but the interleaving of
      // threads and replies still varies.
      std::mt19937 rng(1000 + t);
      // Spreads the remainder over the first threads: 300 clients give 38 each to threads 0 to 3
      // and 37 each to the other four.
      std::vector<Client> mine(static_cast<size_t>(clients / kThreads + (t < clients % kThreads ? 1 : 0)));
      for (Client& c : mine) soak.Open(c);
      while (Clock::now() < deadline) soak.Step(mine[rng() % mine.size()], rng);
      for (Client& c : mine) soak.Drop(c);
    });
  }
  for (std::thread& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

  // A fresh client after everything: the server must still answer at once.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  bool fresh_ok = false;
  const auto fresh_start = Clock::now();
  if (int fd = Connect(port); fd >= 0) {
    // This name is not in the pool, so no lock left over from the soak can cause a refusal.
    const std::string lock = rurirud::lockproto::EncodeNameRequest(rurirud::lockproto::kRequestLock, "fresh.xml");
    const std::string release = rurirud::lockproto::EncodeNameRequest(rurirud::lockproto::kRequestRelease, "fresh.xml");
    fresh_ok = SendAll(fd, lock.data(), lock.size()) && ReadReply(fd) == rurirud::lockproto::kReplyGranted &&
               SendAll(fd, release.data(), release.size()) && ReadReply(fd) == rurirud::lockproto::kReplyReleased;
    close(fd);
  }
  const double fresh_ms = std::chrono::duration<double, std::milli>(Clock::now() - fresh_start).count();
  // The sampler is stopped before the server is, so that no sample is taken of a dying process.
  running = false;
  sampler.join();
  kill(pid, SIGTERM);
  int status = 0;
  // Waiting for the exit before the replay ensures the server writes no more lines while the log
  // is read.
  waitpid(pid, &status, 0);

  long log_grants = 0;
  const long log_doubles = ReplayServerLog(log_path, &log_grants);
  const long operations = counters.locks + counters.releases + counters.disconnects + counters.garbage;
  std::vector<long> valid;
  for (long r : rss) {
    if (r > 0) valid.push_back(r);
  }
  // The eleventh valid sample, about 10 seconds in, is the baseline once start-up growth is over.
  // Shorter runs fall back to the first sample, and no samples at all give 0.
  const long warm = valid.size() > 10 ? valid[10] : (valid.empty() ? 0 : valid.front());
  const long peak = valid.empty() ? 0 : *std::max_element(valid.begin(), valid.end());
  const long last = valid.empty() ? 0 : valid.back();
  // Allows half the baseline plus 1024 kB of growth: from 4000 kB the last sample may reach 7024
  // kB. The peak is only reported, so a passing spike does not fail the run.
  const bool flat = last <= warm + warm / 2 + 1024;

  std::printf("lock-server soak: %d clients, %.0f s, %ld operations (%.0f per second)\n", clients, elapsed, operations,
              operations / elapsed);
  std::printf(
      "  lock requests %ld (refused %ld, sent in pieces %ld), releases %ld, abrupt disconnects %ld, "
      "garbage sends %ld, reconnects %ld, missing replies %ld\n",
      counters.locks.load(), counters.refused.load(), counters.pieces.load(), counters.releases.load(),
      counters.disconnects.load(), counters.garbage.load(), counters.reconnects.load(), counters.no_reply.load());
  std::printf("  grants seen by the clients %ld, double grants %ld; grants in the server log %ld, double grants %ld\n",
              checker.grants(), checker.violations(), log_grants, log_doubles);
  std::printf("  server RSS: %zu samples, after 10 s %ld kB, peak %ld kB, at the end %ld kB: %s\n", valid.size(), warm,
              peak, last, flat ? "flat" : "GROWING");
  // A server ended by a signal is shown as 128 plus the signal number, so 143 for SIGTERM.
  std::printf("  fresh client at the end: %s in %.1f ms; server stopped with status %d\n",
              fresh_ok ? "granted and released" : "NOT ANSWERED", fresh_ms,
              WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  // A single missing reply fails the run. The server's exit status and any difference between the
  // two grant counts are printed but do not decide the result.
  const bool ok = checker.violations() == 0 && log_doubles == 0 && flat && fresh_ok && counters.no_reply == 0;
  std::printf("lock-server soak: %s\n", ok ? "PASSED" : "FAILED");
  return ok ? 0 : 1;
}
