// Lock/release round trips against the real Rurirud-lockserver, with 1 and
// 100 concurrent clients on loopback, beside the floor: a plain TCP
// request-reply server (same loop shape, no protocol, no lock table, no event
// lines) answering messages of the same sizes. Also the server's resident
// memory before and after a million requests. Each side also reports the CPU
// time its server spent per request.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lock/protocol.h"

namespace {

using rurirud::lockproto::EncodeNameRequest;

// Every lock name has the same length, so every request has the same size.
std::string NameFor(int client) {
  char name[32];
  std::snprintf(name, sizeof name, "lock-%03d.xml", client % 1000);
  return name;
}
const std::size_t kRequestSize = EncodeNameRequest(3, NameFor(0)).size();
constexpr std::size_t kReplySize = 4;

// One client talking to one server is a ping-pong whose speed depends most
// on where the scheduler puts the two: on one CPU or on two, and on two the
// cost of waking an idle one. Left alone, it keeps each server in whatever
// arrangement it happened to start in, so the floor and the lock server
// could be measured in different ones. So the clients run on one CPU and
// both servers on another (they never run at once): the same arrangement
// for both, and the one of a client and a server on different CPUs.
cpu_set_t client_cpu, server_cpu;

// Busy time of every CPU so far, from /proc/stat (index = CPU number).
std::vector<long long> BusyTicks() {
  std::vector<long long> busy;
  std::ifstream stat("/proc/stat");
  std::string line;
  while (std::getline(stat, line)) {
    if (line.compare(0, 3, "cpu") != 0 || line.size() < 4 || line[3] == ' ') continue;
    const std::size_t cpu = std::strtoul(line.c_str() + 3, nullptr, 10);
    const char* fields = line.c_str() + line.find(' ');
    long long value[8] = {};
    std::sscanf(fields, "%lld %lld %lld %lld %lld %lld %lld %lld", &value[0], &value[1], &value[2], &value[3],
                &value[4], &value[5], &value[6], &value[7]);
    if (busy.size() <= cpu) busy.resize(cpu + 1, 0);
    busy[cpu] = value[0] + value[1] + value[2] + value[5] + value[6] + value[7];  // all but idle and iowait
  }
  return busy;
}

// The two allowed CPUs least busy over a fifth of a second: one for the
// clients, one for the servers (one CPU for all when only one is allowed).
void ChooseCpus() {
  cpu_set_t allowed;
  CPU_ZERO(&client_cpu);
  CPU_ZERO(&server_cpu);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) std::abort();
  const std::vector<long long> before = BusyTicks();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::vector<long long> after = BusyTicks();
  std::vector<std::pair<long long, int>> by_load;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    const std::size_t i = static_cast<std::size_t>(cpu);
    by_load.emplace_back(i < after.size() && i < before.size() ? after[i] - before[i] : 0, cpu);
  }
  std::sort(by_load.begin(), by_load.end());
  CPU_SET(by_load[0].second, &client_cpu);
  CPU_SET(by_load[by_load.size() > 1 ? 1 : 0].second, &server_cpu);
}

pid_t floor_pid = -1, server_pid = -1;
int floor_port = 0, server_port = 0;
std::thread server_output_drain;

// The floor: answers every kRequestSize bytes with kReplySize bytes.
[[noreturn]] void RunFloorServer(int listen_fd) {
  int ep = epoll_create1(0);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = listen_fd;
  epoll_ctl(ep, EPOLL_CTL_ADD, listen_fd, &ev);
  std::vector<std::size_t> pending(65536, 0);
  const std::string reply = rurirud::lockproto::EncodeReply(0x80);
  epoll_event events[256];
  for (;;) {
    int n = epoll_wait(ep, events, 256, -1);
    for (int i = 0; i < n; ++i) {
      int fd = events[i].data.fd;
      if (fd == listen_fd) {
        int c;
        while ((c = accept4(listen_fd, nullptr, nullptr, SOCK_NONBLOCK)) >= 0) {
          int one = 1;
          setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
          ev.events = EPOLLIN;
          ev.data.fd = c;
          epoll_ctl(ep, EPOLL_CTL_ADD, c, &ev);
        }
        continue;
      }
      char buffer[16384];
      ssize_t got = recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) {
        if (got < 0 && errno == EAGAIN) continue;
        close(fd);
        continue;
      }
      pending[fd] += static_cast<std::size_t>(got);
      std::string out;
      while (pending[fd] >= kRequestSize) {
        pending[fd] -= kRequestSize;
        out += reply;
      }
      if (!out.empty()) send(fd, out.data(), out.size(), MSG_NOSIGNAL);
    }
  }
}

void StartFloorServer() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, SOMAXCONN) != 0) std::abort();
  socklen_t length = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
  floor_port = ntohs(a.sin_port);
  floor_pid = fork();
  if (floor_pid == 0) {
    sched_setaffinity(0, sizeof server_cpu, &server_cpu);
    RunFloorServer(fd);
  }
  close(fd);
}

void StartLockServer() {
  int out[2];
  if (pipe(out) != 0) std::abort();
  // LOCK_BENCH_SERVER names another build of the server to compare with.
  const char* other = std::getenv("LOCK_BENCH_SERVER");
  std::string program = other && *other ? other : std::string(RURIRUD_BIN_DIR) + "/Rurirud-lockserver";
  server_pid = fork();
  if (server_pid == 0) {
    sched_setaffinity(0, sizeof server_cpu, &server_cpu);
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    execl(program.c_str(), program.c_str(), "-l=0", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  auto at = line.rfind(" port ");
  if (at == std::string::npos) {
    std::fprintf(stderr, "no start line from %s\n", program.c_str());
    for (pid_t pid : {floor_pid, server_pid}) {  // neither is left running
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    std::exit(1);
  }
  server_port = std::atoi(line.c_str() + at + 6);
  // Event lines keep coming: read them away so the server never waits on the pipe.
  int fd = out[0];
  server_output_drain = std::thread([fd] {
    char buffer[65536];
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
    close(fd);
  });
}

void StopServers() {
  for (pid_t pid : {floor_pid, server_pid}) {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  if (server_output_drain.joinable()) server_output_drain.join();
}

// CPU time the process has run so far, in nanoseconds (both servers are
// single-threaded).
double CpuNs(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  schedstat >> ns;
  return ns;
}

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
  }
  return -1;
}

// N connections, each alternating a lock and a release of its own name,
// one request in flight per connection.
class Clients {
 public:
  Clients(int port, int count) : epoll_fd_(epoll_create1(0)) {
    for (int i = 0; i < count; ++i) {
      int fd = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<uint16_t>(port));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) std::abort();
      int one = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      Conn c;
      c.fd = fd;
      c.lock = EncodeNameRequest(3, NameFor(i));
      c.release = EncodeNameRequest(2, NameFor(i));
      conns_.push_back(c);
      epoll_event ev{};
      ev.events = EPOLLIN;
      ev.data.u32 = static_cast<uint32_t>(i);
      epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &ev);
    }
  }
  ~Clients() {
    for (auto& c : conns_) close(c.fd);
    close(epoll_fd_);
  }

  // Every connection completes `pairs` lock/release round trips.
  void Run(int pairs) {
    int busy = 0;
    for (auto& c : conns_) {
      c.replies_left = 2 * pairs;
      c.next_is_lock = true;
      SendNext(c);
      ++busy;
    }
    epoll_event events[256];
    while (busy > 0) {
      int n = epoll_wait(epoll_fd_, events, 256, 10000);
      if (n <= 0) {
        std::fprintf(stderr, "server stopped answering\n");
        std::abort();
      }
      for (int i = 0; i < n; ++i) {
        Conn& c = conns_[events[i].data.u32];
        char buffer[64];
        ssize_t got = recv(c.fd, buffer, sizeof buffer, 0);
        if (got <= 0) std::abort();
        c.reply_bytes += static_cast<std::size_t>(got);
        while (c.reply_bytes >= kReplySize) {
          c.reply_bytes -= kReplySize;
          if (--c.replies_left == 0) {
            --busy;
          } else {
            SendNext(c);
          }
        }
      }
    }
  }

 private:
  struct Conn {
    int fd = -1;
    std::string lock, release;
    bool next_is_lock = true;
    int replies_left = 0;
    std::size_t reply_bytes = 0;
  };
  void SendNext(Conn& c) {
    const std::string& m = c.next_is_lock ? c.lock : c.release;
    c.next_is_lock = !c.next_is_lock;
    if (send(c.fd, m.data(), m.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(m.size())) std::abort();
  }
  int epoll_fd_;
  std::vector<Conn> conns_;
};

// Wall time of `pairs` lock/release round trips on every connection, and
// the CPU time the server behind them spent, added to the totals.
struct Side {
  Clients& clients;
  pid_t pid;
  double seconds = 0;
  double cpu_ns = 0;
};
double TimedSlice(Side& side, int pairs) {
  const double cpu_before = CpuNs(side.pid);
  const auto start = std::chrono::steady_clock::now();
  side.clients.Run(pairs);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  side.seconds += seconds;
  side.cpu_ns += CpuNs(side.pid) - cpu_before;
  return seconds;
}

// The floor and the lock server take turns in short slices of the same
// work (floor first, then server first, and so on), so that both meet the
// same load of the shared machine; the ratio is the median over the slices
// of the server's rate over the floor's.
void BM_LockServerAgainstFloor(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  const int pairs = clients == 1 ? 100 : 5;  // about 10 ms per slice
  Clients floor_clients(floor_port, clients), lock_clients(server_port, clients);
  floor_clients.Run(10);  // warm up
  lock_clients.Run(10);
  Side floor{floor_clients, floor_pid}, lock{lock_clients, server_pid};
  std::vector<double> ratios;
  bool floor_first = true;
  for (auto _ : state) {
    double floor_s = 0, lock_s = 0;
    if (floor_first) {
      floor_s = TimedSlice(floor, pairs);
      lock_s = TimedSlice(lock, pairs);
    } else {
      lock_s = TimedSlice(lock, pairs);
      floor_s = TimedSlice(floor, pairs);
    }
    floor_first = !floor_first;
    ratios.push_back(floor_s / lock_s);
  }
  std::sort(ratios.begin(), ratios.end());
  const double requests = static_cast<double>(state.iterations()) * clients * pairs * 2;
  state.SetItemsProcessed(static_cast<std::int64_t>(2 * requests));
  state.counters["ratio_median"] = ratios[ratios.size() / 2];
  state.counters["floor_requests_per_s"] = requests / floor.seconds;
  state.counters["lock_requests_per_s"] = requests / lock.seconds;
  state.counters["floor_cpu_ns_per_request"] = floor.cpu_ns / requests;
  state.counters["lock_cpu_ns_per_request"] = lock.cpu_ns / requests;
}
BENCHMARK(BM_LockServerAgainstFloor)->Arg(1)->Arg(100)->Iterations(200)->UseRealTime();

void BM_ServerMemoryOverAMillionRequests(benchmark::State& state) {
  constexpr int kClients = 100;
  constexpr int kPairsPerClient = 5000;  // 100 * 5000 * 2 = a million requests
  for (auto _ : state) {
    Clients driver(server_port, kClients);
    driver.Run(500);  // settle allocations first
    long before = ResidentKb(server_pid);
    driver.Run(kPairsPerClient);
    long after = ResidentKb(server_pid);
    state.counters["rss_before_kb"] = static_cast<double>(before);
    state.counters["rss_after_kb"] = static_cast<double>(after);
    state.counters["rss_growth_kb"] = static_cast<double>(after - before);
  }
  state.SetItemsProcessed(state.iterations() * kClients * kPairsPerClient * 2);
}
BENCHMARK(BM_ServerMemoryOverAMillionRequests)
    ->Iterations(1)
    ->Repetitions(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  // Options first: --help ends the program before any server is started.
  benchmark::Initialize(&argc, argv);
  ChooseCpus();
  StartFloorServer();
  StartLockServer();  // and the reader of its output, free to run anywhere
  sched_setaffinity(0, sizeof client_cpu, &client_cpu);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  StopServers();
  return 0;
}
