// A bound on what the render threads use at once: bytes of source held, FOP processes running.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace rurirud::publish {

// Each piece of work takes a share (its source's size, say, or one FOP)
// before it starts and gives it back when done; a share that does not fit
// waits until enough is given back, and one larger than the whole allowance
// runs alone.
class Allowance {
 public:
  explicit Allowance(std::uintmax_t limit) : limit_(limit) {}

  class Share {
   public:
    Share(Allowance& allowance, std::uintmax_t amount) : allowance_(allowance), amount_(amount) {
      allowance_.Take(amount_);
    }
    ~Share() { Release(); }
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;
    void Release() {
      if (held_) allowance_.Give(amount_);
      held_ = false;
    }

   private:
    Allowance& allowance_;
    std::uintmax_t amount_;
    bool held_ = true;
  };

 private:
  void Take(std::uintmax_t amount) {
    std::unique_lock<std::mutex> lock(mutex_);
    free_.wait(lock, [&] { return in_use_ == 0 || in_use_ + amount <= limit_; });
    in_use_ += amount;
  }
  void Give(std::uintmax_t amount) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      in_use_ -= amount;
    }
    free_.notify_all();
  }

  std::uintmax_t limit_;
  std::uintmax_t in_use_ = 0;
  std::mutex mutex_;
  std::condition_variable free_;
};

}  // namespace rurirud::publish
