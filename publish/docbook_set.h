// Stage one of publishing: the DocBook XML 4.5 set, written by generation.
#pragma once

#include <string>
#include <vector>

#include "dataset/applicability_markings.h"
#include "dataset/data_item.h"
#include "docgen/document_set.h"
#include "docgen/generation_report.h"
#include "interfaces/settings.h"

namespace rurirud::publish {

struct GeneratedDocument {
  int index = 0;            // 0..13
  DocumentNames names;      // code, file code, title
  std::string source_path;  // the DocBook file generation wrote
  // From the front matter, as UTF-8; empty when absent.
  std::string identifier;
  std::string issue;
  std::string date;
  // The two parts of the release information: "FQ200-SRD-001", "Issue B".
  std::string number;
  std::string revision;
  int left_out = 0;  // placeholder sections left out of its pages and PDF (--omit-tbd)
};

struct DocbookSet {
  std::string directory;  // the documents folder, ending in "/"
  std::vector<GeneratedDocument> documents;
  std::string product;
  std::string company;
  std::vector<std::string> load_warnings;  // what the dataset's load noticed, each naming the file
  // What generation warned of in the texts, without the console's "Warning: ".
  // Its graphics lines are not among them: publishing looks graphics up
  // itself and names each one it cannot show.
  std::vector<std::string> generation_warnings;
  // What generation wrote: each section's number, label and id (the
  // documents carry them, and their trace notes the links).
  GenerationReport report;
  ApplicabilityMarkings markings;  // as the dataset file held them, for telling its standard
};

// The settings generation runs with: the shaping switches of `shaping`,
// DocBook XML 4.5, no date in the folder name.
AppSettings GenerationSettings(const AppSettings& shaping);

// Loads the dataset at `dataset_path` into `dataset` and builds its
// documents (numbering its sections) into the folder NAME.documents inside
// `folder`, NAME being the dataset's file name without ".xml", with the
// sections' ids, labels and links and their report in `set`. The reader's
// and generation's own lines are written to folder/generation.log as the
// console shows them. False with `error` set when the dataset does not load
// or generation fails.
bool GenerateDocbookSet(const std::string& dataset_path, const AppSettings& settings, const std::string& folder,
                        ProjectDataset& dataset, DocbookSet& set, std::string& error);

}  // namespace rurirud::publish
