/*
 * Gives the generation tests their inputs and lets them see what a writer produces: settings for a
 * format, items linked in code, a copied fixture and the bytes of a temporary file. Capture closes
 * its file before reading it back, so buffered bytes are included. AddChild hangs the new item
 * into the given tree, so a parent must exist before its children.
 */
#include "tests/docgen/docgen_test_util.h"

#include "tests/support/test_files.h"

namespace rurirud::testing {

AppSettings SettingsFor(const std::string& xml_version) {
  AppSettings settings;
  if (!xml_version.empty()) {
    settings.docbook_xml = true;
    settings.xml_public_version = xml_version;
    settings.xml_system_version = xml_version;
  }
  return settings;
}

std::string Capture(const std::function<void(OutputFile&)>& write) {
  TempDir dir("capture");
  const std::string path = dir.File("out");
  {
    OutputFile out;
    if (!out.Open(path)) return "<cannot open>";
    write(out);
    out.Close();
  }
  return ReadFile(path);
}

DataItem& AddChild(DataItem& parent, const std::string& title, const std::string& type,
                   std::initializer_list<int> documents, const std::string& text) {
  DataItem* item = new DataItem;
  item->title = title;
  item->type = type;
  item->text = text;
  for (int d : documents) item->documents[static_cast<size_t>(d)] = 1;
  item->parent = &parent;
  // Walks the links themselves, so an empty child list and a long one end alike, at the null link
  // that takes the new item.
  DataItem** link = &parent.child;
  while (*link != nullptr) link = &(*link)->next;
  *link = item;
  return *item;
}

void CopyEverythingFixture(const TempDir& dir) {
  const std::string fixture = std::string(RURIRUD_SOURCE_DIR) + "/tests/docgen/fixtures/everything/";
  for (const char* name : {"dataset.xml", "logo.jpg", "diagram.eps", "photo.png"}) {
    WriteFile(dir.File(name), ReadFile(fixture + name));
  }
}

}  // namespace rurirud::testing
