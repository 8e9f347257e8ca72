// The progress lines of a publication: one per finished output, numbered, from any thread.
#pragma once

#include <mutex>
#include <ostream>
#include <string>

namespace rurirud::publish {

// "[3/14] SVP.html" as each output is done.
class Progress {
 public:
  Progress(std::ostream& out, size_t total) : out_(out), total_(total) {}
  void Done(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    out_ << '[' << ++done_ << '/' << total_ << "] " << name << std::endl;
  }

 private:
  std::ostream& out_;
  size_t total_;
  size_t done_ = 0;
  std::mutex mutex_;
};

}  // namespace rurirud::publish
