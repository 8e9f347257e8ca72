// The published folder appears complete or not at all.
#pragma once

#include <string>

namespace rurirud::publish {

// "projects/Alpha-20090131.published" for projects/Alpha.xml, formed like
// generation's documents folder; "" when the name does not end in ".xml".
std::string DefaultPublishFolder(const std::string& dataset_path);

// Work happens in a staging folder beside the final one; Commit moves it
// into place (replacing an earlier publication), and a staging folder that
// was never committed is removed with everything in it.
class StagedFolder {
 public:
  explicit StagedFolder(std::string final_path);
  ~StagedFolder();
  StagedFolder(const StagedFolder&) = delete;
  StagedFolder& operator=(const StagedFolder&) = delete;

  // Creates the staging folder; false with `error` naming it and the cause.
  bool Create(std::string& error);
  const std::string& path() const { return staging_; }
  const std::string& final_path() const { return final_; }

  // Renames the staging folder to the final name; false with `error` set.
  bool Commit(std::string& error);

 private:
  std::string final_;
  std::string staging_;
  bool created_ = false;
  bool committed_ = false;
};

// Removes `path` and everything below it; errors are ignored.
void RemoveTree(const std::string& path);

}  // namespace rurirud::publish
