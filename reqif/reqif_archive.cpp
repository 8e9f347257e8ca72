// Reading .reqif files and .reqifz archives (libzip), with the limits that keep a hostile archive harmless.
#include "reqif/reqif_archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "reqif/reqif_reader.h"

namespace rurirud::reqif {

namespace {

// Loads a plain ReqIF file or every usable entry of a zip archive into one set of documents, and
// writes a single file into a new archive. ReadReqifPath chooses by file extension; both ways hand
// ReadOne a callback that delivers bytes, so the parser does not know their source. Archive
// entries pass EntryRefusal first and are counted again while they unpack. The first failure ends
// the reading with a message in `error`. The comparison here lowers only `text`, so `end` must be
// given in lower case.
bool EndsWithNoCase(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i]) return false;
  }
  return true;
}

// An entry name that stays inside the archive's folder.
bool SafeEntryName(const std::string& name) {
  if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos || name.find(':') != std::string::npos) {
    return false;
  }
  size_t begin = 0;
  while (begin <= name.size()) {
    size_t end = name.find('/', begin);
    if (end == std::string::npos) end = name.size();
    // Only a whole component counts: "a/../b" is refused, while "a..b/c" passes.
    if (name.compare(begin, end - begin, "..") == 0) return false;
    begin = end + 1;
  }
  return true;
}

bool ReadOne(const ReadBytes& read, const std::string& where, ReqifDocuments& out, std::string& error) {
  ReqifContent content;
  ReadError problem;
  if (!ReadReqif(read, content, problem)) {
    error = where + ": " + DescribeReadError(problem);
    return false;
  }
  // Added only after a successful parse; both callers add the matching name beforehand, which
  // keeps names and documents at the same index.
  out.documents.push_back(std::move(content));
  return true;
}

bool ReadPlainFile(const std::string& path, ReqifDocuments& out, std::string& error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  // Checked before opening, since opening a named pipe would wait for a writer.
  if (!S_ISREG(info.st_mode)) {
    error = path + " is not a regular file";
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  std::FILE* stream = file.get();
  const ReadBytes read = [stream](char* buffer, size_t size) -> long {
    const size_t got = std::fread(buffer, 1, size, stream);
    // Bytes read before an error are still handed on; -1 is returned only when nothing came.
    return got == 0 && std::ferror(stream) ? -1 : static_cast<long>(got);
  };
  // A plain file has no entry name, but an empty one keeps the two lists in step.
  out.names.emplace_back();
  return ReadOne(read, path, out, error);
}

// The reasons an entry is refused before a byte of it is read.
std::string EntryRefusal(const zip_stat_t& stat, unsigned long long& total) {
  const std::string name = stat.name;
  if (!SafeEntryName(name)) return "its name leaves the archive's folder";
  const unsigned long long size = stat.size;
  const unsigned long long packed = stat.comp_size;
  if (size > kMaxEntryBytes) return "it unpacks to more than " + std::to_string(kMaxEntryBytes >> 20) + " MiB";
  // Entries up to 1 MiB are exempt from the ratio. A packed size of 0 counts as 1 to avoid
  // dividing by zero; 8 MiB packed into 4 KiB gives 2048.
  if (size > (1ull << 20) && size / (packed ? packed : 1) > kMaxRatio) {
    return "it unpacks to " + std::to_string(size / (packed ? packed : 1)) +
           " times its packed size (a zip bomb?); at most " + std::to_string(kMaxRatio) + " is taken";
  }
  // The sum runs over the whole archive, and includes folders and the __MACOSX entries that
  // ReadArchive skips afterwards.
  total += size;
  if (total > kMaxArchiveBytes)
    return "the archive unpacks to more than " + std::to_string(kMaxArchiveBytes >> 20) + " MiB";
  return "";
}

bool ReadArchive(const std::string& path, ReqifDocuments& out, std::string& error) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (archive == nullptr) {
    zip_error_t problem;
    zip_error_init_with_code(&problem, code);
    error = "cannot open " + path + " as a zip archive: " + zip_error_strerror(&problem);
    zip_error_fini(&problem);
    return false;
  }
  // Discarding closes the archive without writing anything, on every way out.
  std::unique_ptr<zip_t, void (*)(zip_t*)> owner(archive, [](zip_t* z) { zip_discard(z); });
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  unsigned long long total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || stat.name == nullptr) continue;
    const std::string name = stat.name;
    const std::string where = path + " (entry " + name + ")";
    const std::string refusal = EntryRefusal(stat, total);
    if (!refusal.empty()) {
      error = where + ": refused: " + refusal;
      return false;
    }
    // back() needs a non-empty name, which EntryRefusal has ensured by now.
    if (name.compare(0, 9, "__MACOSX/") == 0 || name.back() == '/') continue;
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0),
                                                           zip_fclose);
    if (!file) {
      error = where + ": cannot be read: " + zip_strerror(archive);
      return false;
    }
    // The sizes in the archive may lie: the bytes read are counted as well.
    unsigned long long read_so_far = 0;
    // The reader sees -1 for a limit as well as for a failed read; this flag tells them apart for
    // the message.
    bool over = false;
    zip_file_t* handle = file.get();
    const ReadBytes read = [&](char* buffer, size_t size) -> long {
      const zip_int64_t got = zip_fread(handle, buffer, size);
      if (got < 0) return -1;
      read_so_far += static_cast<unsigned long long>(got);
      // An entry stated as 100 bytes fails on its 101st, whatever the general limit allows.
      if (read_so_far > stat.size || read_so_far > kMaxEntryBytes) {
        over = true;
        return -1;
      }
      return static_cast<long>(got);
    };
    // Only .reqif entries are parsed. Others are kept whole as attachments, and those over the
    // attachment limit are passed over without an error.
    if (EndsWithNoCase(name, ".reqif")) {
      out.names.push_back(name);
      if (!ReadOne(read, where, out, error)) {
        if (over) error = where + ": refused: it unpacks to more than its stated size";
        return false;
      }
    } else if (stat.size <= kMaxAttachmentBytes) {
      std::string bytes(static_cast<size_t>(stat.size), '\0');
      // An empty entry needs no read; for the rest, a count short of the stated size is an error.
      long got = bytes.empty() ? 0 : read(&bytes[0], bytes.size());
      if (got != static_cast<long>(bytes.size())) {
        error =
            where + ": cannot be read: " + (over ? "it unpacks to more than its stated size" : zip_strerror(archive));
        return false;
      }
      out.attachments.emplace(name, std::move(bytes));
    }
  }
  if (out.documents.empty()) {
    error = path + ": the archive holds no .reqif file";
    return false;
  }
  return true;
}

}  // namespace

bool IsArchiveName(const std::string& path) { return EndsWithNoCase(path, ".reqifz"); }

bool ReadReqifPath(const std::string& path, ReqifDocuments& out, std::string& error) {
  return IsArchiveName(path) ? ReadArchive(path, out, error) : ReadPlainFile(path, out, error);
}

bool WriteArchive(const std::string& archive_path, const std::string& reqif_file, const std::string& entry_name,
                  std::string& error) {
  int code = 0;
  // Truncating starts from an empty archive, so entries of an existing file at this path are not
  // carried over.
  zip_t* archive = zip_open(archive_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive == nullptr) {
    error = "cannot write " + archive_path + ": the archive cannot be created";
    return false;
  }
  // Start 0 and length -1 mean the whole file. libzip reads it during zip_close, so it must stay
  // in place until then.
  zip_source_t* source = zip_source_file(archive, reqif_file.c_str(), 0, -1);
  if (source == nullptr || zip_file_add(archive, entry_name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
    // The archive owns the source once it has been added; it is freed here only because adding
    // failed.
    if (source) zip_source_free(source);
    error = "cannot write " + archive_path + ": " + zip_strerror(archive);
    zip_discard(archive);
    return false;
  }
  // The archive is written at this point, so errors of disk or input show up here. A failed close
  // leaves the handle open, hence the discard.
  if (zip_close(archive) != 0) {
    error = "cannot write " + archive_path + ": " + zip_strerror(archive);
    zip_discard(archive);
    return false;
  }
  return true;
}

}  // namespace rurirud::reqif
