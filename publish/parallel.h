// Running the same work for many items on a few threads.
#pragma once

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace rurirud::publish {

// Calls work(i) for every i below `count`, on at most `jobs` threads (the
// calling thread among them); returns when all calls have returned.
inline void ParallelFor(size_t count, unsigned jobs, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::thread> threads;
  const unsigned extra = jobs > 1 ? static_cast<unsigned>(std::min<size_t>(jobs, count)) - 1 : 0;
  for (unsigned t = 0; t < extra; ++t) {
    try {
      threads.emplace_back(worker);
    } catch (const std::system_error&) {
      break;  // fewer threads, same work
    }
  }
  worker();
  for (std::thread& thread : threads) thread.join();
}

}  // namespace rurirud::publish
