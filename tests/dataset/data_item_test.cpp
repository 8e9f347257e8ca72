#include <gtest/gtest.h>

#include "dataset/data_item.h"

namespace rurirud {
namespace {

TEST(FreeSubtree, EmptiesRootOfDeepTreeWithoutRecursion) {
  RootItem root;
  root.item.title = "Root";
  DataItem* parent = &root.item;
  for (int i = 0; i < 1000000; ++i) {
    auto* child = new DataItem;
    child->parent = parent;
    child->title = "x";
    parent->child = child;
    parent = child;
  }
  FreeSubtree(&root.item);
  EXPECT_EQ(root.item.child, nullptr);
  EXPECT_TRUE(root.item.title.empty());
}

TEST(DocumentKinds, IndexNineIsStoredAsDd) {
  EXPECT_STREQ(kDocumentKinds[9].file_attribute, "DD");
  EXPECT_STREQ(kDocumentKinds[9].do178b_code, "SDD");
  EXPECT_STREQ(kDocumentKinds[5].do254_code, "RS");
}

}  // namespace
}  // namespace rurirud
