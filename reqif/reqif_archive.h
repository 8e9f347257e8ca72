// Reading a .reqif file or a .reqifz archive of them, and writing an archive.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "reqif/reqif_model.h"

namespace rurirud::reqif {

// Limits an archive is held to: a zip bomb is refused before it fills the
// memory or the disk.
constexpr unsigned long long kMaxEntryBytes = 1ull << 30;    // one file's uncompressed size
constexpr unsigned long long kMaxArchiveBytes = 2ull << 30;  // all files together
constexpr unsigned long long kMaxRatio = 200;                // uncompressed / compressed, above 1 MiB
constexpr unsigned long long kMaxAttachmentBytes = 64ull << 20;

struct ReqifDocuments {
  std::vector<ReqifContent> documents;             // each .reqif file, in archive order
  std::vector<std::string> names;                  // their names ("" for a plain file)
  std::map<std::string, std::string> attachments;  // archive name -> bytes, for the graphics
};

// True when `path` ends in ".reqifz" (letter case ignored).
bool IsArchiveName(const std::string& path);

// Reads `path`: one .reqif file, or every .reqif file of a .reqifz archive
// (other entries are kept as attachments, "__MACOSX/" ones are skipped).
// An entry whose name is absolute or leaves the archive's folder ("../"), or
// that is larger or packed tighter than the limits above, is refused. On
// failure `error` names the file (and the entry), the element and the line.
bool ReadReqifPath(const std::string& path, ReqifDocuments& out, std::string& error);

// Packs the file `reqif_file` as the entry `entry_name` into a new archive
// at `archive_path` (replaced when it is there).
bool WriteArchive(const std::string& archive_path, const std::string& reqif_file, const std::string& entry_name,
                  std::string& error);

}  // namespace rurirud::reqif
