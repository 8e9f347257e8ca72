// Staging the published folder and exchanging it with the final one.
#include "publish/output_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "docgen/dataset_folder_name.h"
#include "publish/site_marker.h"

namespace rurirud::publish {

namespace {

std::string Cause() { return std::strerror(errno); }

// Every part of the path must exist. On failure the result is "" and errno still holds the reason,
// which ResolveFinal puts into its message.
std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

std::string Stamp(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

// The real path of the parent and the last name as given, so that a rename
// never goes through ".." or a link; a last name that is ".", ".." or a
// symbolic link is resolved as a whole. "" with `error` when it cannot be.
std::string ResolveFinal(const std::string& given, bool& whole, std::string& error) {
  // "out/site" splits into "out" and "site", "site" into "." and "site", and "/site" into "/" and
  // "site".
  const size_t slash = given.rfind('/');
  const std::string base = slash == std::string::npos ? given : given.substr(slash + 1);
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : given.substr(0, slash);
  struct stat info;
  // A name that does not exist yet is not a link, so only its parent has to resolve.
  whole = base == "." || base == ".." || (::lstat(given.c_str(), &info) == 0 && S_ISLNK(info.st_mode));
  const std::string resolved_part = RealPath(whole ? given : parent);
  if (resolved_part.empty()) {
    error = "cannot publish into " + given + ": cannot resolve " + (whole ? given : parent) + ": " + Cause();
    return "";
  }
  if (whole) {
    if (resolved_part == "/") error = "cannot publish into " + given + ": it is the root folder";
    return resolved_part == "/" ? "" : resolved_part;
  }
  // A parent of "/" is dropped before joining, so the result is "/site" and not "//site".
  return (resolved_part == "/" ? "" : resolved_part) + "/" + base;
}

// Which of `keep` the folder `folder` is, or holds: "" for none.
std::string KeptInside(const std::string& folder, const std::vector<std::string>& keep) {
  // Walks from each kept path up to the root and compares device and inode, not text, so a
  // different spelling of the same folder still matches. For /a/b/data.xml it tests the file,
  // /a/b, /a and /.
  struct stat target;
  if (::stat(folder.c_str(), &target) != 0) return "";
  for (const std::string& path : keep) {
    std::string up = RealPath(path);
    while (!up.empty()) {
      struct stat info;
      if (::stat(up.c_str(), &info) == 0 && info.st_dev == target.st_dev && info.st_ino == target.st_ino) {
        return path == "." ? std::string("the current folder") : path;
      }
      // The root has been compared by now. Its parent would come out as "/" again and the loop
      // would not end.
      if (up == "/") break;
      const size_t slash = up.rfind('/');
      up = slash == 0 ? "/" : up.substr(0, slash);
    }
  }
  return "";
}

// Why the folder at `path` may not be replaced, "" when it may (or when there is none).
std::string WhyNotReplace(const std::string& path, const std::vector<std::string>& keep) {
  // lstat does not follow a link, so a symbolic link counts as "not a folder". Only ENOENT means
  // that nothing is there; any other failure refuses the replacement.
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? "" : "cannot examine it: " + Cause();
  if (!S_ISDIR(info.st_mode)) return "it exists and is not a folder";
  const std::string kept = KeptInside(path, keep);
  if (!kept.empty()) return "it is or holds " + kept + ", which is never replaced";
  return WhyNotReplaceable(path);
}

// PID when `name` is BASE.partial-PID or BASE.old-PID, else 0.
long StagingPid(const std::string& name, const std::string& base) {
  for (const char* ending : {".partial-", ".old-"}) {
    const std::string prefix = base + ending;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // Nine digits at most keep the number within a 32-bit pid. "site.old-123" gives 123, while
    // "site.old-12x" gives 0 and is not treated as a staging folder.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) return 0;
    return std::strtol(digits.c_str(), nullptr, 10);
  }
  return 0;
}

// Signal 0 sends nothing and only asks whether the process exists; EPERM means that it does, so
// only ESRCH counts. Our own pid counts as gone because Create cleans up before it makes its
// staging folder, so such a folder comes from an earlier process with the same number.
bool ProcessIsGone(long pid) {
  return pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

// Removes BASE.partial-PID and BASE.old-PID beside `final_path` that a
// process of this machine left which runs no more; notes those it keeps.
void RemoveLeftovers(const std::string& final_path, std::vector<std::string>& notes) {
  const size_t slash = final_path.rfind('/');
  const std::string parent = slash == 0 ? "/" : final_path.substr(0, slash);
  const std::string base = final_path.substr(slash + 1);
  DIR* dir = ::opendir(parent.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> candidates;
  while (const dirent* entry = ::readdir(dir)) {
    // Names are collected first and removed after the folder is closed, so that the listing does
    // not change while it is read.
    if (StagingPid(entry->d_name, base) > 0) candidates.push_back(entry->d_name);
  }
  ::closedir(dir);
  const std::string host = HostName();
  for (const std::string& name : candidates) {
    const std::string path = parent + "/" + name;
    const long pid = StagingPid(name, base);
    SiteMarker marker;
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !ReadSiteMarker(path, marker)) continue;
    // The pid in the name and in the marker must agree, and the host must be this one, since a pid
    // says nothing about processes on another machine that shares the folder.
    if (marker.pid != pid || marker.host != host || !ProcessIsGone(pid)) continue;
    // A marker without a list belongs to a folder whose manifest was not written, and it goes
    // without this check. A listed folder goes only when nothing speaks against replacing it.
    const std::string why = marker.listed ? WhyNotReplaceable(path) : "";
    if (!why.empty()) {
      notes.push_back("left " + path + " in place: " + why);
      continue;
    }
    RemoveTree(path);
  }
}

}  // namespace

std::string DefaultPublishFolder(const std::string& dataset_path) {
  const std::tm today = LocalDateNow();
  return FolderBesideDataset(dataset_path, kPublishedFolderEnding, &today);
}

// The error_code overload reports file system errors without throwing, which matters because the
// destructor calls this.
void RemoveTree(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

// Trailing slashes would leave ResolveFinal with an empty last name: "out/site//" becomes
// "out/site", while "/" stays.
StagedFolder::StagedFolder(std::string final_path) : given_(std::move(final_path)) {
  while (given_.size() > 1 && given_.back() == '/') given_.pop_back();
}

// created_ keeps a failed mkdir from deleting a folder that this object did not make.
StagedFolder::~StagedFolder() {
  if (created_ && !committed_) RemoveTree(staging_);
}

bool StagedFolder::Create(const std::vector<std::string>& keep, std::string& error) {
  bool whole = false;
  final_ = ResolveFinal(given_, whole, error);
  if (final_.empty()) return false;
  keep_ = keep;
  const std::string why = WhyNotReplace(final_, keep_);
  if (!why.empty()) {
    error = "cannot publish into " + given_ + ": " + why + "; nothing was removed";
    return false;
  }
  RemoveLeftovers(final_, notes_);
  // Lying beside the final folder, it can normally be moved into place by a rename instead of a
  // copy.
  staging_ = final_ + ".partial-" + std::to_string(::getpid());
  if (::mkdir(staging_.c_str(), 0777) != 0) {
    error = "cannot create " + staging_ + ": " + Cause();
    return false;
  }
  // Set before the marker is written, so that the destructor also removes the folder when writing
  // the marker fails.
  created_ = true;
  return WriteSiteMarker(staging_, nullptr, error);
}

// Call this after the last output is written: a file added later is missing from the list, and the
// next publish would then refuse to replace the folder.
bool StagedFolder::WriteManifest(std::string& error) {
  std::vector<std::string> names;
  return ListFolder(staging_, names, error) && WriteSiteMarker(staging_, &names, error);
}

bool StagedFolder::Exchange(std::string& error) {
  struct stat info;
  if (::lstat(final_.c_str(), &info) != 0) {
    // Nothing there yet: a plain move that refuses to land on a name that appeared meanwhile.
    int moved = ::renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, final_.c_str(), RENAME_NOREPLACE);
    // EINVAL or ENOSYS says that the flag or the call is not supported here, so a plain rename
    // takes over.
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) moved = std::rename(staging_.c_str(), final_.c_str());
    if (moved != 0) error = "cannot rename " + staging_ + " to " + final_ + ": " + Cause();
    return moved == 0;
  }
  // Checked again, since the folder may have changed since Create looked at it.
  std::string why = WhyNotReplace(final_, keep_);
  if (!why.empty()) {
    error = "cannot publish into " + given_ + ": " + why + "; nothing was removed";
    return false;
  }
  if (::renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, final_.c_str(), RENAME_EXCHANGE) == 0) {
    // Set at once because staging_ now names the previous site. Otherwise the destructor would
    // delete it even when it is to be kept.
    committed_ = true;
    // The previous site now has the staging name; it goes unless something came into it meanwhile.
    why = WhyNotReplaceable(staging_);
    if (why.empty())
      RemoveTree(staging_);
    else
      notes_.push_back("the previous " + given_ + " is kept as " + staging_ + ": " + why);
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    error = "cannot exchange " + staging_ + " with " + final_ + ": " + Cause();
    return false;
  }
  // A file system without exchange: the old folder aside, the new one in, the old one put back on failure.
  const std::string old = final_ + ".old-" + std::to_string(::getpid());
  if (std::rename(final_.c_str(), old.c_str()) != 0) {
    error = "cannot rename " + final_ + " to " + old + ": " + Cause();
    return false;
  }
  if (std::rename(staging_.c_str(), final_.c_str()) != 0) {
    error = "cannot rename " + staging_ + " to " + final_ + ": " + Cause();
    // The message is complete before this second rename, which may overwrite errno.
    if (std::rename(old.c_str(), final_.c_str()) != 0) error += "; the previous folder is " + old;
    return false;
  }
  RemoveTree(old);
  return true;
}

bool StagedFolder::Commit(std::string& error) {
  if (!WriteManifest(error) || !Exchange(error)) return false;
  committed_ = true;
  return true;
}

bool StagedFolder::CommitAside(std::string& placed, std::string& error) {
  if (!WriteManifest(error)) return false;
  const std::string stem = final_ + ".incomplete-" + Stamp("%Y%m%d-%H%M%S");
  // The first attempt uses the bare stem, the later ones "-2" up to "-100".
  for (int attempt = 1; attempt <= 100; ++attempt) {
    const std::string name = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
    int moved = ::renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
      struct stat info;
      // A plain rename can replace an empty folder, so a name already in use is skipped first.
      if (::lstat(name.c_str(), &info) == 0) continue;
      moved = std::rename(staging_.c_str(), name.c_str());
    }
    if (moved == 0) {
      committed_ = true;
      placed = name;
      return true;
    }
    // EEXIST means that the name is taken and the next one is tried. Any other error would only
    // repeat.
    if (errno != EEXIST) {
      error = "cannot rename " + staging_ + " to " + name + ": " + Cause();
      return false;
    }
  }
  error = "cannot find a free name beside " + final_ + " for the incomplete site";
  return false;
}

}  // namespace rurirud::publish
