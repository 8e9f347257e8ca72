// DocBook blocks that would break their document, built by the real program
// in SGML and in XML: each is written as text, with one warning line naming
// the document, the section, the item and the parser's first complaint, and
// every document still passes the validators. Also the front matter's
// warnings (once per build, naming the field) and the status of a batch
// build whose Sections.xml cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/docbook_validation.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// Item text as the dataset file holds it.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '&') {
      out += "&amp;";
    } else {
      out += c;
    }
  }
  return out;
}

// The text as the document shows it when the block is written as text.
std::string AsText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') {
      out += "&#60;";
    } else if (c == '>') {
      out += "&#62;";
    } else if (c == '&') {
      out += "&#38;";
    } else {
      out += c;
    }
  }
  return out;
}

struct BrokenBlock {
  const char* title;    // one word: the item's element name in the dataset
  std::string block;    // the item's text after a first line "Before."
  std::string problem;  // what the warning says after "the DocBook block on line 2 of the text "
};

const BrokenBlock kBrokenBlocks[] = {
    {"Unclosed", "<DocBook><para>a <emphasis>b</para></DocBook>",
     "is not well-formed (line 1, column 27: Opening and ending tag mismatch: emphasis line 1 and para)"},
    {"NoEnd", "<DocBook><para>no end</DocBook>",
     "is not well-formed (line 1, column 23: Opening and ending tag mismatch: para line 1 and DocBook)"},
    {"Nested", "<DocBook><para>x<DocBook><para>y</para></DocBook></para></DocBook>",
     "is not well-formed (line 1, column 41: Opening and ending tag mismatch: docbook line 1 and DocBook)"},
    {"LeavesArticle", "<DocBook></section></article><article><para>x</para></DocBook>",
     "is not well-formed (line 1, column 11: Opening and ending tag mismatch: DocBook line 1 and section)"},
    {"Cdata", "<DocBook><para><![CDATA[ never ends</para></DocBook>",
     "is not well-formed (line 1, column 8: StartTag: invalid element name)"},
    {"Doctype", "<DocBook><!DOCTYPE x><para>x</para></DocBook>",
     "is not well-formed (line 1, column 2: StartTag: invalid element name)"},
    {"XmlDeclaration", "<DocBook><?xml version=\"1.0\"?><para>x</para></DocBook>",
     "is not well-formed (line 1, column 6: XML declaration allowed only at the start of the document)"},
    {"Ampersand", "<DocBook><para>a & b</para></DocBook>",
     "is not well-formed (line 1, column 10: xmlParseEntityRef: no name)"},
    {"ManyLines", "<DocBook><itemizedlist>\n<listitem><para>x</para>\n</itemizedlist></DocBook>",
     "is not well-formed (line 3, column 16: Opening and ending tag mismatch: listitem line 2 and itemizedlist)"},
};

// Blocks that are written as the converter writes them, with a warning of
// their own: the opening that never ends is text, the rest is markup.
const BrokenBlock kOpenEnded[] = {
    {"Comment", "<DocBook><para>a <!-- b</para></DocBook>",
     "holds a comment that never ends; its \"<!--\" is written as text."},
    {"Instruction", "<DocBook><para><?pi c</para></DocBook>",
     "holds a processing instruction that never ends; its \"<?\" is written as text."},
};

// A block every format takes as it is: entity names, characters, an
// element nested in a list.
const char kGoodBlock[] =
    "<DocBook><itemizedlist><listitem><para>&mdash; \xC3\xA9 <emphasis>fine</emphasis></para></listitem>"
    "</itemizedlist></DocBook>";

std::string Item(const std::string& name, const std::string& text) {
  return " <" + name + " TYPE=\"TBD\" HINT=\"\" PSAC=\"YES\">" + Escaped(text) + "</" + name + ">\n";
}

std::string BlocksDataset() {
  std::string dataset = "<Project HINT=\"\">\n";
  dataset += " <Project_Overall_Information HINT=\"\">\n";
  dataset += "  <Company_Name HINT=\"\">" + Escaped("Acme <emphasis>Avionics") + "</Company_Name>\n";
  dataset += "  <Legal_Notice HINT=\"\">" + Escaped("No copying.\n<DocBook><para>open</DocBook>") + "</Legal_Notice>\n";
  dataset += " </Project_Overall_Information>\n";
  for (const BrokenBlock& b : kBrokenBlocks) dataset += Item(b.title, "Before.\n" + b.block);
  for (const BrokenBlock& b : kOpenEnded) dataset += Item(b.title, "Before.\n" + b.block);
  dataset += Item("Good", std::string("Before.\n") + kGoodBlock);
  return dataset + "</Project>\n";
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

struct Format {
  const char* name;
  const char* option;  // "" for SGML
  const char* extension;
};

void PrintTo(const Format& format, std::ostream* os) { *os << format.name; }

class BlockCheckBuild : public ::testing::TestWithParam<Format> {};

TEST_P(BlockCheckBuild, BrokenBlocksAreTextWithOneWarningEach) {
  const Format& format = GetParam();
  TempDir dir("block-check");
  WriteFile(dir.File("project.xml"), BlocksDataset());
  std::vector<std::string> argv{BinPath("Rurirud"), "-l=0", "--batch", "-o"};
  if (*format.option != 0) argv.push_back(format.option);
  argv.push_back("project.xml");
  const RunResult run = RunProgram(argv, dir.path());
  ASSERT_EQ(0, run.status) << run.out << run.err;
  EXPECT_EQ("Success!\n", run.err);
  const std::string psac = ReadFile(dir.File(std::string("project.documents/PSAC.") + format.extension));
  int section = 0;
  for (const BrokenBlock& b : kBrokenBlocks) {
    SCOPED_TRACE(b.title);
    const std::string warning = "Warning: PSAC section " + std::to_string(++section) + " \"" + b.title +
                                "\": the DocBook block on line 2 of the text " + b.problem +
                                "; it is written as text.\n";
    EXPECT_EQ(1u, Count(run.out, warning)) << warning << "\n" << run.out;
    // The block ends at its first "</DocBook>", a nested one's.
    const std::string block = b.block.substr(0, b.block.find("</DocBook>") + 10);
    EXPECT_NE(std::string::npos, psac.find("  <para>" + AsText(block) + "</para>\n")) << psac;
  }
  for (const BrokenBlock& b : kOpenEnded) {
    SCOPED_TRACE(b.title);
    const std::string warning = "Warning: PSAC section " + std::to_string(++section) + " \"" + b.title +
                                "\": the DocBook block on line 2 of the text " + b.problem + "\n";
    EXPECT_EQ(1u, Count(run.out, warning)) << warning << "\n" << run.out;
  }
  EXPECT_NE(std::string::npos, psac.find("<para>a &#60;!-- b</para>")) << psac;
  EXPECT_NE(std::string::npos, psac.find("<para>&#60;?pi c</para>")) << psac;
  EXPECT_NE(std::string::npos, psac.find("<itemizedlist><listitem><para>&mdash; &eacute; <emphasis>fine</emphasis>"))
      << psac;
  EXPECT_EQ(std::string::npos, run.out.find("\"Good\"")) << run.out;

  // The front matter is the same in all fourteen documents: warned of once,
  // by the name of its field.
  EXPECT_EQ(1u, Count(run.out,
                      "Warning: the Company Name field of the front matter: <emphasis> has no partner or may "
                      "not stand there; it is written as text.\n"))
      << run.out;
  EXPECT_EQ(1u, Count(run.out,
                      "Warning: the Legal Notice field of the front matter: the DocBook block on line 2 of "
                      "the text is not well-formed"))
      << run.out;
  EXPECT_EQ(0u, Count(run.out, "front matter of")) << run.out;

  int count = 0;
  EXPECT_EQ("", ValidateDocbookDirectory(dir.File("project.documents"), &count));
  EXPECT_EQ(14, count);
}

INSTANTIATE_TEST_SUITE_P(Formats, BlockCheckBuild,
                         ::testing::Values(Format{"sgml", "", "sgml"}, Format{"xml4_5", "--x45", "xml"},
                                           Format{"xml4_1_2", "--x412", "xml"}),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

// Sections.xml is the baseline later comparisons start from: a build that
// could not write it ends with status 1 after its warning, with the
// documents written. The log alone failing is a warning only.
TEST(BatchRecords, AFailedSnapshotEndsTheBuildWithStatusOne) {
  const struct {
    bool block_snapshot;
    bool block_log;
    int status;
    const char* status_line;
  } cases[] = {
      {true, false, 1, "There was an error building the documents.\n"},
      {false, true, 0, "Success!\n"},
      {false, false, 0, "Success!\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("snapshot ") + (c.block_snapshot ? "blocked" : "free") + ", log " +
                 (c.block_log ? "blocked" : "free"));
    TempDir dir("batch-records");
    ASSERT_EQ(0, mkdir(dir.File("project.documents").c_str(), 0755));
    // A folder in the way of the file (or of the snapshot's temporary file).
    if (c.block_snapshot) {
      ASSERT_EQ(0, mkdir(dir.File("project.documents/Sections.xml.tmp").c_str(), 0755));
    }
    if (c.block_log) {
      ASSERT_EQ(0, mkdir(dir.File("project.documents/Sections.log").c_str(), 0755));
    }
    WriteFile(dir.File("project.xml"), "<Project HINT=\"\">\n" + Item("Scope", "text") + "</Project>\n");
    const RunResult run = RunProgram({BinPath("Rurirud"), "-l=0", "--batch", "-o", "project.xml"}, dir.path());
    EXPECT_EQ(c.status, run.status) << run.out << run.err;
    const std::string& err = run.err;
    EXPECT_EQ(c.status_line, err.substr(err.size() - std::min(err.size(), std::string(c.status_line).size()))) << err;
    EXPECT_EQ(c.block_snapshot, err.find("Sections.xml was not written") != std::string::npos) << err;
    EXPECT_NE(std::string::npos, run.out.find("The DO-178B documents have been created")) << run.out;
    EXPECT_EQ("", ValidateDocbookFile(dir.File("project.documents/PSAC.sgml")));
  }
}

}  // namespace
}  // namespace rurirud::testing
