// The section counts of a check spell every item's number exactly as NumberSections writes it: on the examples and the
// fixture of every kind of item, and on a tree of figures, project information and items in no document.
#include <gtest/gtest.h>

#include <string>

#include "dataset/data_item.h"
#include "dataset/dataset_reader.h"
#include "docgen/section_numbering.h"
#include "docgen/section_ordinals.h"
#include "trace/trace_graph.h"

namespace rurirud::testing {
namespace {

// Every item's number in every document, as both give it.
void ExpectSameNumbers(DataItem& root) {
  NumberSections(root);
  const TraceGraph graph(root);
  const SectionOrdinals ordinals(graph);
  SectionOrdinals added;
  for (size_t i = 1; i < graph.ItemCount(); ++i)
    added.Add(graph.Node(static_cast<int>(i)).parent, graph.Item(static_cast<int>(i)));
  for (size_t i = 1; i < graph.ItemCount(); ++i) {
    const int item = static_cast<int>(i);
    for (int j = 0; j < kDocumentCount; ++j) {
      const std::string& expected = graph.Item(item).section_numbers[static_cast<size_t>(j)].str();
      std::string spelt;
      ordinals.AppendNumber(item, j, spelt);
      std::string spelt_added;
      added.AppendNumber(item, j, spelt_added);
      ASSERT_EQ(expected, spelt) << graph.Item(item).title << " in document " << j;
      ASSERT_EQ(expected, spelt_added) << graph.Item(item).title << " in document " << j;
      ASSERT_EQ(!expected.empty(), ordinals.Numbered(item, j));
    }
  }
}

TEST(SectionOrdinals, SpellTheNumbersOfTheExamplesAndTheFixture) {
  for (const char* file :
       {"examples/fuel-quantity/fuel-quantity.xml", "examples/pump-controller/pump-controller.xml",
        "examples/brake-temperature/brake-temperature.xml", "tests/docgen/fixtures/everything/dataset.xml"}) {
    RootItem root;
    const std::string path = std::string(RURIRUD_SOURCE_DIR) + "/" + file;
    ASSERT_EQ(0, LoadDataset(path, root.item, false)) << path;
    ExpectSameNumbers(root.item);
  }
}

TEST(SectionOrdinals, SkipFiguresProjectInformationAndItemsInNoDocument) {
  // A tree built by hand: siblings in and out of documents, a figure and the
  // project information with children (which get no numbers), numbered
  // items below unnumbered ones, and a chain deeper than ten.
  RootItem root;
  auto add = [](DataItem& parent, const std::string& type, std::initializer_list<int> documents) -> DataItem& {
    DataItem* item = new DataItem;
    item->type = type;
    item->title = type + std::to_string(reinterpret_cast<uintptr_t>(item) % 1000);
    item->parent = &parent;
    for (int j : documents) item->documents[static_cast<size_t>(j)] = 1;
    DataItem** link = &parent.child;
    while (*link != nullptr) link = &(*link)->next;
    *link = item;
    return *item;
  };
  DataItem& info = add(root.item, "Project_Overall_Information", {8});
  add(info, "Text", {8});
  DataItem& first = add(root.item, "Text", {8, 9});
  add(first, "Text", {9});
  DataItem& figure = add(first, "Figure", {8, 9});
  add(figure, "Text", {8});
  DataItem& hidden = add(first, "Text", {});
  add(hidden, "Text", {8, 10});
  add(hidden, "Text", {8});
  DataItem* chain = &add(root.item, "Text", {10});
  for (int depth = 0; depth < 12; ++depth)
    chain = &add(*chain, "Text", depth % 3 == 0 ? std::initializer_list<int>{} : std::initializer_list<int>{10, 13});
  add(root.item, "Text", {8, 13});
  ExpectSameNumbers(root.item);
}

}  // namespace
}  // namespace rurirud::testing
