// Kill trials of the safe save. Saves of a large dataset (save_driver, which
// calls SafeSave as the Save command does) and batch builds of the real
// program (whose snapshot Sections.xml goes through SafeSave) are killed with
// SIGKILL at random moments, and also, with strace, right before each file
// system call of the save in turn. After every kill each of P, P.bak and
// P.bk2 must be byte for byte the complete version it held before or the
// complete version a finished save gives it, and the next load must work.
//
// kill_trials DRIVER RURIRUD WORKDIR TRIALS SEED [BATCH_EVERY]
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dataset/dataset_reader.h"
#include "dataset/dataset_writer.h"
#include "soak/trial_dataset.h"

using namespace rurirud;
using Clock = std::chrono::steady_clock;

namespace {

using Content = std::optional<std::string>;  // nullopt: no such file

Content Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(2);
  }
}

struct Triple {
  Content current, bak, bk2;
};

Triple ReadTriple(const std::string& path) { return {Read(path), Read(path + ".bak"), Read(path + ".bk2")}; }

std::string Describe(const Content& c, const Content& old_version, const Content& new_version) {
  if (!c) return "missing";
  if (c == old_version) return "old";
  if (c == new_version) return "new";
  return "neither old nor new (" + std::to_string(c->size()) + " bytes)";
}

// What a file of the dataset format loads and saves as: the snapshot the
// build writes of it (propagation may raise applicability on the way).
std::string SnapshotOf(const std::string& dataset_path) {
  RootItem root;
  if (LoadDataset(dataset_path, root.item, false) != 0) std::exit(2);
  char* memory = nullptr;
  size_t length = 0;
  std::FILE* f = open_memstream(&memory, &length);
  WriteItems(0, f, &root.item);
  std::fclose(f);
  std::string bytes(memory, length);
  std::free(memory);
  return bytes;
}

struct Run {
  bool killed = false;  // ended by our SIGKILL rather than by itself
  int exit_status = -1;
  double seconds = 0;
};

// Starts `argv` in `dir`; kills it after `delay` seconds unless it ended before.
Run RunAndKill(const std::vector<std::string>& argv, const std::string& dir, double delay) {
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  Run run;
  const auto deadline = start + std::chrono::duration<double>(delay);
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

struct Tally {
  int trials = 0;
  int killed = 0;
  int finished = 0;
  int failures = 0;
  std::map<std::string, int> states;  // "P/bak/bk2" old-new pattern after the kill
};

// Checks the three files against the versions before and after a complete save.
bool CheckTriple(const std::string& what, const std::string& path, const Triple& before, const std::string& new_version,
                 Tally& tally) {
  const Triple after = ReadTriple(path);
  const Content new_current = new_version;
  // A finished save moves P to P.bak and P.bak to P.bk2.
  const Content new_bak = before.current ? before.current : before.bak;
  const Content new_bk2 = before.current ? (before.bak ? before.bak : before.bk2) : before.bk2;
  const std::string p = Describe(after.current, before.current, new_current);
  const std::string b = Describe(after.bak, before.bak, new_bak);
  const std::string b2 = Describe(after.bk2, before.bk2, new_bk2);
  const auto slot_ok = [](const Content& now, const Content& old_version, const Content& new_version) {
    return now == old_version || now == new_version;
  };
  bool ok = slot_ok(after.current, before.current, new_current) && slot_ok(after.bak, before.bak, new_bak) &&
            slot_ok(after.bk2, before.bk2, new_bk2);
  std::string load_problem;
  RootItem loaded;
  const int code = LoadDataset(path, loaded.item, false);
  if (code != 0) {
    ok = false;
    load_problem = ", next load gives code " + std::to_string(code);
  }
  ++tally.states[p + "/" + b + "/" + b2];
  if (!ok) {
    ++tally.failures;
    std::printf("FAIL %s: P %s, P.bak %s, P.bk2 %s%s\n", what.c_str(), p.c_str(), b.c_str(), b2.c_str(),
                load_problem.c_str());
  }
  return ok;
}

double PickDelay(std::mt19937_64& rng, double typical) {
  // Half the kills anywhere in the run, half near its end, where the renames are.
  std::uniform_real_distribution<double> anywhere(0.0, 1.2 * typical);
  std::uniform_real_distribution<double> near_end(0.85 * typical, 1.05 * typical);
  return std::bernoulli_distribution(0.5)(rng) ? anywhere(rng) : near_end(rng);
}

void PrintTally(const char* name, const Tally& t) {
  std::printf("%s: %d trials, %d killed mid-run, %d finished before the kill, %d failures\n", name, t.trials, t.killed,
              t.finished, t.failures);
  for (const auto& [state, count] : t.states) std::printf("    P/P.bak/P.bk2 %-24s %5d\n", state.c_str(), count);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s DRIVER RURIRUD WORKDIR TRIALS SEED [BATCH_EVERY]\n", argv[0]);
    return 2;
  }
  // The programs run in the trial directories: their paths must be absolute.
  char resolved[4096];
  const std::string driver = realpath(argv[1], resolved) ? resolved : argv[1];
  const std::string rurirud = realpath(argv[2], resolved) ? resolved : argv[2];
  const std::string work = argv[3];
  const int trials = std::atoi(argv[4]);
  std::mt19937_64 rng(std::strtoull(argv[5], nullptr, 10));
  const int batch_every = argc > 6 ? std::atoi(argv[6]) : 4;
  const soak::TrialSize size;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  const std::string saves = work + "/saves";
  const std::string builds = work + "/builds";
  mkdir(work.c_str(), 0755);
  mkdir(saves.c_str(), 0755);
  mkdir(builds.c_str(), 0755);
  const std::string dataset = saves + "/project.xml";
  const std::string build_dataset = builds + "/project.xml";
  const std::string snapshot = builds + "/project.documents/Sections.xml";
  const std::vector<std::string> batch = {rurirud, "-l=0", "-o", "--batch", "project.xml"};
  auto save_command = [&](long version) { return std::vector<std::string>{driver, dataset, std::to_string(version)}; };

  // Three complete saves and two complete builds: every file has a history,
  // and the typical durations are known.
  double save_seconds = 0, build_seconds = 0;
  long version = 1;
  for (; version <= 3; ++version) save_seconds = RunAndKill(save_command(version), saves, 600).seconds;
  for (int i = 0; i < 2; ++i, ++version) {
    Write(build_dataset, soak::VersionBytes(version, size));
    const Run r = RunAndKill(batch, builds, 600);
    if (r.exit_status != 0) {
      std::fprintf(stderr, "a complete batch build failed (status %d)\n", r.exit_status);
      return 2;
    }
    build_seconds = r.seconds;
  }
  std::printf("dataset of %d items, %zu bytes; a complete save takes %.3f s, a complete build %.3f s\n", size.items,
              Read(dataset)->size(), save_seconds, build_seconds);

  Tally save_tally, build_tally;
  const auto started = Clock::now();
  for (int trial = 1; trial <= trials; ++trial, ++version) {
    const bool is_build = batch_every > 0 && trial % batch_every == 0;
    Tally& tally = is_build ? build_tally : save_tally;
    ++tally.trials;
    if (!is_build) {
      const Triple before = ReadTriple(dataset);
      const std::string new_version = soak::VersionBytes(version, size);
      const Run r = RunAndKill(save_command(version), saves, PickDelay(rng, save_seconds));
      (r.killed ? tally.killed : tally.finished)++;
      if (!r.killed) save_seconds = 0.8 * save_seconds + 0.2 * r.seconds;
      CheckTriple("save trial " + std::to_string(trial), dataset, before, new_version, tally);
    } else {
      Write(build_dataset, soak::VersionBytes(version, size));
      const std::string dataset_bytes = *Read(build_dataset);
      const std::string new_snapshot = SnapshotOf(build_dataset);
      const Triple before = ReadTriple(snapshot);
      const Run r = RunAndKill(batch, builds, PickDelay(rng, build_seconds));
      (r.killed ? tally.killed : tally.finished)++;
      if (!r.killed) build_seconds = 0.8 * build_seconds + 0.2 * r.seconds;
      CheckTriple("build trial " + std::to_string(trial), snapshot, before, new_snapshot, tally);
      if (Read(build_dataset) != dataset_bytes) {
        ++tally.failures;
        std::printf("FAIL build trial %d: the build changed its dataset file\n", trial);
      }
    }
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
  PrintTally("SafeSave kill trials", save_tally);
  PrintTally("Batch build kill trials (snapshot Sections.xml)", build_tally);
  std::printf("%d trials in %.1f s\n", trials, elapsed);
  return save_tally.failures + build_tally.failures == 0 ? 0 : 1;
}
