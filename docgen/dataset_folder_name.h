// The name of a folder that a build or a publish makes beside its dataset file.
#pragma once

#include <ctime>
#include <string>

namespace rurirud {

constexpr char kDocumentsFolderEnding[] = ".documents";  // a build's
constexpr char kPublishedFolderEnding[] = ".published";  // a publish's

// The local date of now.
std::tm LocalDateNow();

// `dataset_path` without its ".xml" ending, then "-YYYYMMDD" of `date`
// (nothing when `date` is null), then `ending`: "projects/Alpha.xml" with
// ".documents" gives "projects/Alpha-20090131.documents". Only the last four
// characters must be ".xml", so "old.xmlfiles/a.xml" gives
// "old.xmlfiles/a-20090131.documents". "" when the path does not end in ".xml".
std::string FolderBesideDataset(const std::string& dataset_path, const std::string& ending, const std::tm* date);

}  // namespace rurirud
