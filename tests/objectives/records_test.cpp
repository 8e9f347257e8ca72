// Reading record items field by field, the problems their texts give, and the rule by which an accomplishment summary
// claims compliance.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "objectives/compliance_claim.h"
#include "objectives/records.h"

namespace rurirud {
namespace {

// A small tree of items, linked as the reader links them.
class Tree {
 public:
  DataItem& root() { return root_; }
  // Appends the item as the last child of its parent, so siblings keep the order of the calls. The
  // returned reference and the pointers kept in the items hold while the tree stays where it is; a
  // copied Tree would still point into the first one.
  DataItem& Add(DataItem& parent, const std::string& title, const std::string& type, const std::string& text) {
    DataItem& item = items_.emplace_back();
    item.title = title;
    item.type = type;
    item.text = text;
    item.parent = &parent;
    // Steps from link to link rather than from item to item, so a first child needs no case of its
    // own: the loop ends on parent.child or on the next of the last sibling, and the new item goes
    // into that null link.
    DataItem** link = &parent.child;
    while (*link != nullptr) link = &(*link)->next;
    *link = &item;
    return item;
  }

 private:
  DataItem root_;
  // A deque, because emplace_back leaves the earlier items in place; a vector would move them as
  // it grows and leave parent, child and next dangling.
  std::deque<DataItem> items_;
};

TEST(Records, FieldsAreReadByLineAndIdentifiersFromTheTitle) {
  Tree tree;
  DataItem& part = tree.Add(tree.root(), "Records", "Records", "");
  DataItem& reviews = tree.Add(part, "Review Records", "Review_Records", "");
  tree.Add(reviews, "Review Record", "Review_Record", "TBD");  // the blank form: no record
  // Mixes the accepted spellings: an indented field name in lower case, objectives parted by
  // comma, semicolon and space, and a YES in capitals.
  tree.Add(reviews, "RR-001 SRD review", "Review_Record",
           "Reviewed: [SR1] [SR2] SRD 6\n  objectives:  A-3.1, A-3.2;A-3.6 \nAuthor: J. Doe\nReviewer: A. Smith\n"
           "Findings: two\nwording issues\n\nIndependent: YES");
  // Added by an author: type "TBD", its kind told by its group.
  tree.Add(reviews, "RR-002 Design", "TBD",
           "Objectives: A-4.1\nAuthor: A. Smith\nReviewer: a. smith\nIndependent: yes");
  DataItem& reports = tree.Add(part, "Problem Reports", "Problem_Reports", "");
  tree.Add(reports, "PR-017 Density", "Problem_Report", "Status: Closed\nAffects: A-6.1 [TC-002]\nClosure: CM-004");
  DataItem& results = tree.Add(part, "Test Results", "Test_Results", "");
  tree.Add(results, "TR-001", "Test_Result", "Test case: TC-001 TC-002\nVerdict: pass");

  const RecordSet set = ReadRecords(tree.root());
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(set.problems.empty()) << set.problems.front();
  // Records come in the order of the tree, RR-001, RR-002, PR-017, TR-001, and the checks below
  // index them by it; the groups and the blank form add none.
  ASSERT_EQ(set.records.size(), 4u);
  const Record& review = set.records[0];
  EXPECT_EQ(review.kind, RecordKind::kReview);
  EXPECT_EQ(review.identifier, "RR-001");
  EXPECT_EQ(review.objectives, (std::vector<std::string>{"A-3.1", "A-3.2", "A-3.6"}));
  ASSERT_NE(review.Field("Findings"), nullptr);
  EXPECT_EQ(*review.Field("Findings"), "two wording issues");  // a line without a field name continues it
  EXPECT_TRUE(review.ShowsIndependence());
  EXPECT_EQ(set.records[1].kind, RecordKind::kReview);
  EXPECT_FALSE(set.records[1].ShowsIndependence()) << "the reviewer is the author, in other letter case";
  EXPECT_FALSE(set.records[2].open);
  EXPECT_EQ(set.records[2].affects, (std::vector<std::string>{"A-6.1", "TC-002"}));
  EXPECT_EQ(set.records[3].verdict, Verdict::kPass);
  EXPECT_EQ(set.records[3].test_cases, (std::vector<std::string>{"TC-001", "TC-002"}));
  EXPECT_EQ(set.Of(*review.item), &review);
}

TEST(Records, TextsThatBreakTheFormAreProblemsNamingTheRecord) {
  struct Case {
    const char* type;
    const char* title;
    const char* text;
    const char* problem;  // a part of the one problem it gives
  };
  // These items hang straight under the root, so their kind comes from the type alone. QA-001 has
  // two lines before its first field and still gives one problem, which quotes the first of them.
  const Case cases[] = {
      {"Test_Result", "TR-001", "Test case: TC-001\nVerdict: passed", "Verdict is \"passed\"; give pass or fail"},
      {"Test_Result", "Bench run", "Test case: TC-001\nVerdict: pass", "no identifier (such as TR-001)"},
      {"Review_Record", "RR-003", "Objectives: A-3.1\nAuthor: X\nReviewer: Y", "has no field \"Independent:\""},
      {"Problem_Report", "PR-001", "Status: open\nStatus: closed\nAffects: SR1", "gives \"Status:\" twice"},
      {"SQA_Record", "QA-001", "The audit went well.\nIt found nothing.\nObjectives: A-9.1",
       "begins with \"The audit went well.\", which is no field of a SQA_Record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Tree tree;
    tree.Add(tree.root(), c.title, c.type, c.text);
    const RecordSet set = ReadRecords(tree.root());
    ASSERT_EQ(set.records.size(), 1u);
    ASSERT_EQ(set.problems.size(), 1u) << set.problems.front();
    // rfind with position 0 can match only at the start, so this asks whether the problem begins
    // with the record's title.
    EXPECT_EQ(set.problems[0].rfind("record \"" + std::string(c.title) + "\": ", 0), 0u) << set.problems[0];
    EXPECT_NE(set.problems[0].find(c.problem), std::string::npos) << set.problems[0];
  }
  // A report whose status cannot be read is taken as open.
  Tree tree;
  tree.Add(tree.root(), "PR-002", "Problem_Report", "Status: pending\nAffects: A-8.3");
  EXPECT_TRUE(ReadRecords(tree.root()).records.at(0).open);
}

TEST(ComplianceClaim, AWrittenStatementClaimsUnlessItWithholdsTheClaim) {
  struct Case {
    const char* text;
    bool claims;
  };
  const Case cases[] = {
      {"The software complies with the PSAC and the level B objectives.", true},
      {"Compliance is not yet claimed for version 2.1.0.", false},
      {"Compliance is NOT\n  claimed.", false},
      {"The hardware does not comply with the PHAC yet.", false},
      {"No compliance is claimed at this issue.", false},
      {"TBD", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ClaimsCompliance(c.text), c.claims) << c.text;

  Tree tree;
  DataItem& summary = tree.Add(tree.root(), "Software Accomplishment Summary", "Software_Accomplishment_Summary", "");
  // Both statements have the same title, type and parent, and this one comes first and would claim
  // compliance. Taking the first match would thus give the wrong item and the wrong claim.
  DataItem& elsewhere = tree.Add(summary, "Compliance Statement", "Compliance_Statement", "It complies.");
  DataItem& statement = tree.Add(summary, "Compliance Statement", "Compliance_Statement", "Compliance is not claimed.");
  statement.documents[13] = 1;  // only this one is a section of the summary
  const ComplianceClaim claim = FindComplianceClaim(tree.root());
  EXPECT_EQ(claim.statement, &statement);
  EXPECT_NE(claim.statement, &elsewhere);
  EXPECT_FALSE(claim.claims);
}

}  // namespace
}  // namespace rurirud
