// Helpers shared by the document generation tests.
#pragma once

#include <functional>
#include <string>

#include "dataset/data_item.h"
#include "docgen/generation_context.h"
#include "docgen/output_file.h"
#include "interfaces/settings.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {

// Settings for DocBook SGML, or for DocBook XML of `xml_version` ("4.1.2" .. "4.5").
AppSettings SettingsFor(const std::string& xml_version = "");

// Runs `write` on a fresh OutputFile and gives the bytes it wrote.
std::string Capture(const std::function<void(OutputFile&)>& write);

// Builds items in code: a child appended to `parent`.
DataItem& AddChild(DataItem& parent, const std::string& title, const std::string& type = "TBD",
                   std::initializer_list<int> documents = {}, const std::string& text = "");

// Copies the fixture that uses every feature (tests/docgen/fixtures/everything: the dataset and its graphics) into
// `dir`.
void CopyEverythingFixture(const TempDir& dir);

}  // namespace rurirud::testing
