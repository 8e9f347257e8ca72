// Staging the published folder and moving it into place.
#include "publish/output_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace rurirud::publish {

std::string DefaultPublishFolder(const std::string& dataset_path) {
  const size_t at = dataset_path.find(".xml");
  if (at == std::string::npos || at + 4 != dataset_path.size()) return "";
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char ending[64];
  // tm_year counts from 1900 and tm_mon from 0: 109, 0 and 31 become "-20090131.published". The
  // date is the local one.
  std::snprintf(ending, sizeof ending, "-%04d%02d%02d.published", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  return dataset_path.substr(0, at) + ending;
}

void RemoveTree(const std::string& path) {
  // The error_code form reports instead of throwing, which matters because the destructor of
  // StagedFolder calls this.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

StagedFolder::StagedFolder(std::string final_path) : final_(std::move(final_path)) {
  while (final_.size() > 1 && final_.back() == '/') final_.pop_back();
  // Trailing slashes are gone by now; with "out/" the staging folder would otherwise land inside
  // "out" instead of beside it.
  staging_ = final_ + ".partial-" + std::to_string(::getpid());
}

StagedFolder::~StagedFolder() {
  if (created_ && !committed_) RemoveTree(staging_);
}

bool StagedFolder::Create(std::string& error) {
  struct stat info;
  // Checked here so that a plain file in the way stops the work before it starts, not at Commit.
  if (::stat(final_.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
    error = final_ + " exists and is not a folder";
    return false;
  }
  // Clears a leftover of an earlier process with the same number, on which mkdir would fail.
  RemoveTree(staging_);
  if (::mkdir(staging_.c_str(), 0777) != 0) {
    error = "cannot create " + staging_ + ": " + std::strerror(errno);
    return false;
  }
  created_ = true;
  return true;
}

bool StagedFolder::Commit(std::string& error) {
  struct stat info;
  std::string old;
  if (::stat(final_.c_str(), &info) == 0) {
    // A rename cannot replace a folder that has files in it, so the earlier publication is first
    // moved aside.
    old = final_ + ".old-" + std::to_string(::getpid());
    RemoveTree(old);
    if (std::rename(final_.c_str(), old.c_str()) != 0) {
      error = "cannot replace " + final_ + ": " + std::strerror(errno);
      return false;
    }
  }
  if (std::rename(staging_.c_str(), final_.c_str()) != 0) {
    error = "cannot rename " + staging_ + " to " + final_ + ": " + std::strerror(errno);
    // Puts the earlier publication back when the new one could not take its place.
    if (!old.empty()) std::rename(old.c_str(), final_.c_str());
    return false;
  }
  // Stops the destructor from removing the staging path.
  committed_ = true;
  if (!old.empty()) RemoveTree(old);
  return true;
}

}  // namespace rurirud::publish
