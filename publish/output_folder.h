// The published folder appears complete or not at all, and only ever replaces a folder a publish made.
#pragma once

#include <string>
#include <vector>

namespace rurirud::publish {

// "projects/Alpha-20090131.published" for projects/Alpha.xml, formed like
// generation's documents folder; "" when the name does not end in ".xml".
std::string DefaultPublishFolder(const std::string& dataset_path);

// Every folder a publish makes holds this file: the process that made it and,
// once complete, every name below the folder that the publish wrote.
constexpr char kSiteMarker[] = ".rurirud-published";

// Work happens in a staging folder beside the final one (FINAL.partial-PID).
// Commit exchanges it with the final folder in one step and removes what was
// there before; a staging folder that was never committed is removed with
// everything in it. The folder replaced must be empty or a publish's whole
// and untouched work: a marked folder holding only the names its marker lists.
class StagedFolder {
 public:
  explicit StagedFolder(std::string final_path);
  ~StagedFolder();
  StagedFolder(const StagedFolder&) = delete;
  StagedFolder& operator=(const StagedFolder&) = delete;

  // Resolves the final name, checks that what it names may be replaced (it
  // holds none of `keep`, which are files or folders such as the dataset,
  // and no file a publish did not write), removes staging folders that
  // processes no longer running left beside it, and creates the staging
  // folder with its marker. False with `error` naming the folder and the cause.
  bool Create(const std::vector<std::string>& keep, std::string& error);
  const std::string& path() const { return staging_; }
  const std::string& final_path() const { return given_; }
  // Lines about left-over folders that were found and kept.
  const std::vector<std::string>& notes() const { return notes_; }

  // Lists the staging folder in its marker and puts it in place of the
  // final folder; false with `error` set, the final folder as it was.
  bool Commit(std::string& error);
  // Lists the staging folder in its marker and moves it to a new name beside
  // the final folder, FINAL.incomplete-YYYYMMDD-HHMMSS (with -2, -3 ... when
  // that is taken), leaving the final folder alone; the new name in `placed`.
  bool CommitAside(std::string& placed, std::string& error);

 private:
  bool WriteManifest(std::string& error);
  bool Exchange(std::string& error);

  std::string given_;  // as named, for messages
  std::string final_;  // the parent's real path and the last name
  std::string staging_;
  std::vector<std::string> keep_;
  std::vector<std::string> notes_;
  bool created_ = false;
  bool committed_ = false;
};

// Removes `path` and everything below it; errors are ignored.
void RemoveTree(const std::string& path);

}  // namespace rurirud::publish
