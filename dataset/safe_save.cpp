// Saving a dataset file through a temporary file with two backup versions.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "dataset/dataset_writer.h"

namespace rurirud {
namespace {

// Links followed from the dataset's name to the file it stands for.
constexpr int kMaxLinkHops = 40;

std::string Because(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + std::strerror(error);
}

void Tell(std::string* why, const std::string& reason) {
  if (why != nullptr) *why = reason;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file a name finally stands for: a symbolic link is followed to its
// target (which need not exist yet), so the save replaces the target and
// keeps the link. Empty when the links go round in circles.
std::string FollowLinks(std::string path, std::string* why) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), &target[0], target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size()) {
      Tell(why, Because("cannot read the link", path, n < 0 ? errno : ENAMETOOLONG));
      return "";
    }
    target.resize(static_cast<size_t>(n));
    path = target[0] == '/' ? target : DirectoryOf(path) + "/" + target;
  }
  Tell(why, Because("cannot follow", path, ELOOP));
  return "";
}

// fsync, where a file system that cannot sync this kind of file (EINVAL,
// ENOTSUP) is no failure: there is nothing more to wait for.
bool Synced(int fd) {
  if (::fsync(fd) == 0) return true;
  return errno == EINVAL || errno == ENOTSUP || errno == EOPNOTSUPP;
}

bool SyncDirectoryOf(const std::string& path) {
  const int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = Synced(fd);
  return ::close(fd) == 0 && synced;
}

// What a save finds under one of the three names.
enum class Found { kNothing, kReadableFile, kTrouble };

// A version the rotation moves on must be a file it can read: one that
// cannot be read would be lost or carried on as garbage.
// A link that is to be replaced counts as no version.
Found Inspect(const std::string& path, LinkAtPath link, std::string* why) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return Found::kNothing;
    Tell(why, Because("cannot look at", path, errno));
    return Found::kTrouble;
  }
  if (link == LinkAtPath::kReplace && S_ISLNK(st.st_mode)) return Found::kNothing;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Tell(why, Because("cannot read", path, errno));
    return Found::kTrouble;
  }
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!regular) {
    Tell(why, path + " is not a regular file");
    return Found::kTrouble;
  }
  return Found::kReadableFile;
}

// Saves into one directory take turns: each holds a lock of the directory
// from its first step to its last, so no two saves of one file interleave
// (two programs on one dataset, two builds into one output folder). Gives
// the directory's descriptor, or -1 with `why` set. A directory that may not
// be read, or a file system without locks, still saves, only without turns.
int LockDirectory(const std::string& directory, bool* failed, std::string* why) {
  *failed = false;
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == EACCES) return -1;
    Tell(why, Because("cannot open the directory", directory, errno));
    *failed = true;
    return -1;
  }
  int locked;
  while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (locked != 0 && errno != ENOLCK && errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL && errno != EBADF) {
    Tell(why, Because("cannot lock the directory", directory, errno));
    ::close(fd);
    *failed = true;
    return -1;
  }
  return fd;
}

// A fresh path.tmp, owned by this save and readable by nobody else while the
// new version is written. One left by a save that died is replaced.
int CreateTemporary(const std::string& tmp, std::string* why) {
  struct stat st;
  if (::lstat(tmp.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(tmp.c_str());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) Tell(why, Because("cannot create", tmp, errno));
  return fd;
}

// Writes the whole tree to the open temporary file, checking every write,
// the flush to the disk and the close of the stream's own descriptor.
bool WriteTemporary(int fd, const std::string& tmp, const DataItem& root, std::string* why) {
  const int stream_fd = ::dup(fd);
  std::FILE* file = stream_fd < 0 ? nullptr : ::fdopen(stream_fd, "wb");
  if (file == nullptr) {
    Tell(why, Because("cannot write", tmp, errno));
    if (stream_fd >= 0) ::close(stream_fd);
    return false;
  }
  errno = 0;
  const int written = WriteItems(0, file, &root);
  bool ok = written == 0;
  int error = errno;
  if (std::fflush(file) != 0 || std::ferror(file)) {
    ok = false;
    error = errno;
  }
  if (std::fclose(file) != 0) {
    if (ok) error = errno;
    ok = false;
  }
  if (written == kWriteTagTooLong) {
    Tell(why, "an item title, hint or type is too long for the dataset format");
    return false;
  }
  if (ok && !Synced(fd)) {
    ok = false;
    error = errno;
  }
  if (!ok) Tell(why, Because("cannot write", tmp, error != 0 ? error : EIO));
  return ok;
}

// The new file takes the old one's mode, and its owner and group where the
// process may give them; a new dataset gets the usual mode for new files.
void TakeOwnerAndMode(int fd, const std::string& path) {
  struct stat old;
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
      if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Not ours to give: the file stays the saver's, and its mode is
        // narrowed below so that nobody reads more than before.
      }
    }
    struct stat now;
    mode_t mode = old.st_mode & 07777;
    if (::fstat(fd, &now) == 0 && now.st_gid != old.st_gid) mode &= ~static_cast<mode_t>(S_IRWXG | S_ISGID);
    ::fchmod(fd, mode);
    return;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
}

// `to` gets its own name for the file `from`: a hard link, or where the
// file system has none, a complete copy on disk. `from` stays in place,
// so no version is ever missing while it is carried on.
bool Duplicate(const std::string& from, const std::string& to, std::string* why) {
  if (::link(from.c_str(), to.c_str()) == 0) return true;
  const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) {
    Tell(why, Because("cannot read", from, errno));
    return false;
  }
  struct stat st;
  const mode_t mode = ::fstat(in, &st) == 0 ? (st.st_mode & 0777) : 0600;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) {
    Tell(why, Because("cannot create", to, errno));
    ::close(in);
    return false;
  }
  bool ok = true;
  int error = 0;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) ok = false, error = errno;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok = false;
        error = w < 0 ? errno : ENOSPC;
      } else {
        done += w;
      }
    }
    if (!ok) break;
  }
  if (ok && !Synced(out)) ok = false, error = errno;
  if (ok) ::fchmod(out, mode);
  if (::close(out) != 0 && ok) ok = false, error = errno;
  ::close(in);
  if (!ok) {
    ::unlink(to.c_str());
    Tell(why, Because("cannot copy " + from + " to", to, error != 0 ? error : EIO));
  }
  return ok;
}

}  // namespace

int SafeSave(const std::string& path, const DataItem& root, std::string* why, LinkAtPath link) {
  const std::string target = link == LinkAtPath::kFollow ? FollowLinks(path, why) : path;
  if (target.empty()) return 1;
  const std::string tmp = target + ".tmp";
  const std::string bak = target + ".bak";
  const std::string bk2 = target + ".bk2";
  // The versions that become P.bak and P.bk2, under names of their own until
  // the new P is in place.
  const std::string next_bak = target + ".tmp.bak";
  const std::string next_bk2 = target + ".tmp.bk2";

  bool no_directory = false;
  const int directory = LockDirectory(DirectoryOf(target), &no_directory, why);
  if (no_directory) return 1;
  // Leftovers of a save that died go first.
  ::unlink(next_bak.c_str());
  ::unlink(next_bk2.c_str());
  const int fd = CreateTemporary(tmp, why);
  auto fail = [&](bool tmp_is_ours) {
    ::unlink(next_bak.c_str());
    ::unlink(next_bk2.c_str());
    if (tmp_is_ours) ::unlink(tmp.c_str());
    if (fd >= 0) ::close(fd);
    if (directory >= 0) ::close(directory);
    return 1;
  };
  if (fd < 0) return fail(false);

  // Nothing existing is touched until the new version is complete on disk
  // and every version to carry on has been found readable.
  if (!WriteTemporary(fd, tmp, root, why)) return fail(true);
  const Found old_path = Inspect(target, link, why);
  const Found old_bak = Inspect(bak, link, why);
  if (old_path == Found::kTrouble || old_bak == Found::kTrouble) return fail(true);
  // The mode and owner of a version that is carried on, not of a link's target.
  TakeOwnerAndMode(fd, old_path == Found::kReadableFile ? target : std::string());
  if (old_path == Found::kReadableFile && !Duplicate(target, next_bak, why)) return fail(true);
  if (old_bak == Found::kReadableFile && !Duplicate(bak, next_bk2, why)) return fail(true);

  // The one step that makes the save happen. Every name is replaced by a
  // rename over it, and every version stays under its old name until then,
  // so whenever the process dies, P, P.bak and P.bk2 each hold a complete
  // version, the old one or the new one.
  if (std::rename(tmp.c_str(), target.c_str()) != 0) {
    Tell(why, Because("cannot rename " + tmp + " to", target, errno));
    return fail(true);
  }
  // The backups move on by one; a version that was missing moves on as a
  // missing one.
  bool rotated = true;
  int error = 0;
  if (old_bak == Found::kReadableFile) {
    if (std::rename(next_bk2.c_str(), bk2.c_str()) != 0) rotated = false, error = errno;
  } else {
    ::unlink(bk2.c_str());
  }
  if (rotated) {
    if (old_path == Found::kReadableFile) {
      if (std::rename(next_bak.c_str(), bak.c_str()) != 0) rotated = false, error = errno;
    } else {
      ::unlink(bak.c_str());
    }
  }
  if (!rotated) {
    // The old P comes back, so that a failed save leaves P as it was.
    Tell(why, Because("cannot rotate the backups of", target, error));
    if (old_path == Found::kReadableFile) {
      std::rename(next_bak.c_str(), target.c_str());
    } else {
      ::unlink(target.c_str());
    }
    return fail(false);
  }
  ::close(fd);
  // The renames are durable only once the directory itself is on disk. If
  // that fails the new file is in place but may not survive a power cut.
  const bool synced = SyncDirectoryOf(target);
  const int sync_error = errno;
  if (directory >= 0) ::close(directory);
  if (!synced) {
    Tell(why, Because("cannot sync the directory of", target, sync_error));
    return 1;
  }
  return 0;
}

}  // namespace rurirud
