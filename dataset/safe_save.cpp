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

bool Present(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// Removes a name; one that is not there is no failure.
bool RemoveName(const std::string& path, std::string* why) {
  if (!Present(path) || ::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  Tell(why, Because("cannot remove", path, errno));
  return false;
}

// Copies the bytes of `in` to `out`; false with `error` set on a failed read or write.
bool CopyBytes(int in, int out, int& error) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return true;
    if (n < 0) {
      error = errno;
      return false;
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        error = w < 0 ? errno : ENOSPC;
        return false;
      }
      done += w;
    }
  }
}

// A complete copy of `from` under the name `to`, made under the name
// `scratch` and renamed into place, so that `to` never stands for half a file.
bool CopyWhole(const std::string& from, const std::string& to, const std::string& scratch, std::string* why) {
  const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) {
    Tell(why, Because("cannot read", from, errno));
    return false;
  }
  struct stat st;
  const mode_t mode = ::fstat(in, &st) == 0 ? (st.st_mode & 0777) : 0600;
  RemoveName(scratch, nullptr);
  const int out = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) {
    Tell(why, Because("cannot create", scratch, errno));
    ::close(in);
    return false;
  }
  int error = 0;
  bool ok = CopyBytes(in, out, error);
  if (ok && !Synced(out)) ok = false, error = errno;
  if (ok) ::fchmod(out, mode);
  if (::close(out) != 0 && ok) ok = false, error = errno;
  ::close(in);
  if (ok && std::rename(scratch.c_str(), to.c_str()) != 0) ok = false, error = errno;
  if (!ok) {
    ::unlink(scratch.c_str());
    Tell(why, Because("cannot copy " + from + " to", to, error != 0 ? error : EIO));
  }
  return ok;
}

// `to` gets its own name for the file `from`: a hard link, or where the
// file system has none, a complete copy on disk. `from` stays in place,
// so no version is ever missing while it is carried on.
bool Duplicate(const std::string& from, const std::string& to, const std::string& scratch, std::string* why) {
  if (::link(from.c_str(), to.c_str()) == 0) return true;
  return CopyWhole(from, to, scratch, why);
}

bool RenameOver(const std::string& from, const std::string& to, std::string* why) {
  if (std::rename(from.c_str(), to.c_str()) == 0) {
    // Two names of one file: rename leaves both, and the first must go.
    return RemoveName(from, why);
  }
  Tell(why, Because("cannot rename " + from + " to", to, errno));
  return false;
}

// Whether two names hold the same version: one file, or equal bytes (the
// copies made where the file system has no hard links).
bool SameVersion(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::lstat(a.c_str(), &sa) != 0 || ::lstat(b.c_str(), &sb) != 0) return false;
  if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return true;
  if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size) return false;
  std::FILE* fa = std::fopen(a.c_str(), "rb");
  std::FILE* fb = std::fopen(b.c_str(), "rb");
  bool same = fa != nullptr && fb != nullptr;
  char ba[1 << 15], bb[1 << 15];
  while (same) {
    const size_t na = std::fread(ba, 1, sizeof ba, fa);
    const size_t nb = std::fread(bb, 1, sizeof bb, fb);
    same = na == nb && std::memcmp(ba, bb, na) == 0;
    if (na < sizeof ba) break;
  }
  same = same && !std::ferror(fa) && !std::ferror(fb);
  if (fa != nullptr) std::fclose(fa);
  if (fb != nullptr) std::fclose(fb);
  return same;
}

// Every name one save of P uses. The rotation moves the oldest slot first:
// P.bk2 takes P.bak's version, then P.bak takes P's, then P.tmp becomes P,
// so that at every moment the three names hold complete versions in their
// order, at worst one of them twice. Each version that a slot held before
// is kept under a held name until P.tmp is P, so that a failed save can put
// every slot back; a held name beside P.tmp marks a save that did not end.
struct ChainNames {
  explicit ChainNames(const std::string& path)
      : target(path),
        tmp(path + ".tmp"),
        bak(path + ".bak"),
        bk2(path + ".bk2"),
        next_bak(path + ".tmp.bak"),
        next_bk2(path + ".tmp.bk2"),
        held_bak(path + ".tmp.old-bak"),
        held_bk2(path + ".tmp.old-bk2"),
        scratch(path + ".tmp.copy") {}
  std::string target, tmp, bak, bk2;
  std::string next_bak, next_bk2;  // P's and P.bak's versions on their way to P.bak and P.bk2
  std::string held_bak, held_bk2;  // P.bak and P.bk2 as they were before this save
  std::string scratch;             // a copy being made, where there are no hard links
};

// Puts a held version back into its slot; a slot that held nothing (when
// `was_empty`) is emptied again.
bool PutBack(const std::string& held, const std::string& slot, bool was_empty, std::string* why) {
  if (Present(held)) return RenameOver(held, slot, why);
  return !was_empty || RemoveName(slot, why);
}

// Undoes a save that had not yet put P.tmp in place: P.bak and P.bk2 take
// back their held versions (P itself was never touched), and the names of
// the save go. `before` tells which slots were empty; a save that was killed
// does not know, and a slot without a held version then stays as it is (a
// complete version all the same). Held names and P.tmp stay until every
// slot is back, so a later save can finish the work.
bool RollBack(const ChainNames& names, const bool* bak_was_empty, const bool* bk2_was_empty, std::string* why) {
  if (!PutBack(names.held_bak, names.bak, bak_was_empty != nullptr && *bak_was_empty, why)) return false;
  if (!PutBack(names.held_bk2, names.bk2, bk2_was_empty != nullptr && *bk2_was_empty, why)) return false;
  bool removed = true;
  for (const std::string* name : {&names.next_bak, &names.next_bk2, &names.scratch, &names.tmp}) {
    removed = RemoveName(*name, why) && removed;
  }
  return removed;
}

// Mends what a save that was killed (or that could not undo itself) left,
// before this save begins. Also takes the leftovers of a save that moved P
// before its backups: a version found only under P.tmp.bak or P.tmp.bk2
// goes on into its slot.
bool Repair(const ChainNames& names, std::string* why) {
  if (!RemoveName(names.scratch, why)) return false;
  if (Present(names.held_bak) || Present(names.held_bk2)) {
    if (Present(names.tmp)) return RollBack(names, nullptr, nullptr, why);
    // P.tmp is P already: the save went through and only its held names stayed.
    if (!RemoveName(names.held_bak, why) || !RemoveName(names.held_bk2, why)) return false;
  }
  if (Present(names.next_bk2)) {
    const bool kept = SameVersion(names.next_bk2, names.bak) || SameVersion(names.next_bk2, names.bk2);
    if (!(kept ? RemoveName(names.next_bk2, why) : RenameOver(names.next_bk2, names.bk2, why))) return false;
  }
  if (Present(names.next_bak)) {
    if (SameVersion(names.next_bak, names.target) || SameVersion(names.next_bak, names.bak)) {
      return RemoveName(names.next_bak, why);
    }
    // The version between P and P.bak: the backups move on by one to let it in.
    if (Present(names.bak) &&
        !(Duplicate(names.bak, names.next_bk2, names.scratch, why) && RenameOver(names.next_bk2, names.bk2, why))) {
      return false;
    }
    return RenameOver(names.next_bak, names.bak, why);
  }
  return true;
}

// Moves the version under `from` on into `slot`, through the name `via`.
bool MoveOn(const ChainNames& names, const std::string& from, const std::string& via, const std::string& slot,
            std::string* why) {
  return Duplicate(from, via, names.scratch, why) && RenameOver(via, slot, why);
}

// The rotation up to P.tmp becoming P. `old_path` and `old_bak` tell whether
// P and P.bak hold versions to move on: a version that is missing moves on
// as a missing one.
bool Rotate(const ChainNames& names, bool old_path, bool old_bak, bool bak_was_empty, bool bk2_was_empty,
            std::string* why) {
  if (!bk2_was_empty && !Duplicate(names.bk2, names.held_bk2, names.scratch, why)) return false;
  if (!bak_was_empty && !Duplicate(names.bak, names.held_bak, names.scratch, why)) return false;
  if (!(old_bak ? MoveOn(names, names.bak, names.next_bk2, names.bk2, why) : RemoveName(names.bk2, why))) return false;
  if (!(old_path ? MoveOn(names, names.target, names.next_bak, names.bak, why) : RemoveName(names.bak, why))) {
    return false;
  }
  if (std::rename(names.tmp.c_str(), names.target.c_str()) != 0) {
    Tell(why, Because("cannot rename " + names.tmp + " to", names.target, errno));
    return false;
  }
  return true;
}

}  // namespace

int SafeSave(const std::string& path, const DataItem& root, std::string* why, LinkAtPath link) {
  const std::string target = link == LinkAtPath::kFollow ? FollowLinks(path, why) : path;
  if (target.empty()) return 1;
  const ChainNames names(target);

  bool no_directory = false;
  const int directory = LockDirectory(DirectoryOf(target), &no_directory, why);
  if (no_directory) return 1;
  auto finish = [&](int fd, int result) {
    if (fd >= 0) ::close(fd);
    if (directory >= 0) ::close(directory);
    return result;
  };
  if (!Repair(names, why)) return finish(-1, 1);
  const int fd = CreateTemporary(names.tmp, why);
  if (fd < 0) return finish(fd, 1);

  // Nothing existing is touched until the new version is complete on disk
  // and every version to carry on has been found readable.
  if (!WriteTemporary(fd, names.tmp, root, why)) {
    ::unlink(names.tmp.c_str());
    return finish(fd, 1);
  }
  const Found old_path = Inspect(target, link, why);
  const Found old_bak = Inspect(names.bak, link, why);
  if (old_path == Found::kTrouble || old_bak == Found::kTrouble) {
    ::unlink(names.tmp.c_str());
    return finish(fd, 1);
  }
  // The mode and owner of a version that is carried on, not of a link's target.
  TakeOwnerAndMode(fd, old_path == Found::kReadableFile ? target : std::string());
  const bool bak_was_empty = !Present(names.bak);
  const bool bk2_was_empty = !Present(names.bk2);
  if (!Rotate(names, old_path == Found::kReadableFile, old_bak == Found::kReadableFile, bak_was_empty, bk2_was_empty,
              why)) {
    // The first cause is the one to tell; a failed undo is mended by the next save.
    std::string undo_why;
    RollBack(names, &bak_was_empty, &bk2_was_empty, &undo_why);
    return finish(fd, 1);
  }
  RemoveName(names.held_bak, nullptr);
  RemoveName(names.held_bk2, nullptr);
  ::close(fd);
  // The renames are durable only once the directory itself is on disk. If
  // that fails the new file is in place but may not survive a power cut.
  const bool synced = SyncDirectoryOf(target);
  const int sync_error = errno;
  if (!synced) {
    Tell(why, Because("cannot sync the directory of", target, sync_error));
    return finish(-1, 1);
  }
  return finish(-1, 0);
}

namespace {

// Gives the complete file `tmp` the name `path` unless that name is taken:
// a hard link, or where the file system has none, a rename that refuses to
// replace. Sets `exists` when the name was taken.
bool NameIfFree(const std::string& tmp, const std::string& path, bool& exists, std::string* why) {
  exists = false;
  if (::link(tmp.c_str(), path.c_str()) == 0) return true;
  int error = errno;
  if (error != EEXIST && ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (error != EEXIST) error = errno;
  exists = error == EEXIST;
  Tell(why, exists ? path + " already exists" : Because("cannot create", path, error));
  return false;
}

}  // namespace

NewFileResult SaveNewFile(const std::string& path, const DataItem& root, std::string* why) {
  std::string tmp = path + ".tmp-XXXXXX";
  const int fd = ::mkostemp(&tmp[0], O_CLOEXEC);
  if (fd < 0) {
    Tell(why, Because("cannot write", path, errno));
    return NewFileResult::kFailed;
  }
  bool exists = false;
  bool ok = WriteTemporary(fd, tmp, root, why);
  if (ok) TakeOwnerAndMode(fd, std::string());
  ok = ok && NameIfFree(tmp, path, exists, why);
  ::close(fd);
  ::unlink(tmp.c_str());
  if (!ok) return exists ? NewFileResult::kExists : NewFileResult::kFailed;
  if (!SyncDirectoryOf(path)) {
    Tell(why, Because("cannot sync the directory of", path, errno));
    return NewFileResult::kFailed;
  }
  return NewFileResult::kCreated;
}

}  // namespace rurirud
