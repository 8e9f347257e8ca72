// Rurirud-project export and import on real files: the examples against the
// ReqIF schema, the reference files of other tools, re-imports, and bad input.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// Both paths are macros set by the build. The reference folder may be absent, and the tests that
// need it then skip or leave out their schema check. The fixtures have no such guard and have to
// be there.
const std::string kReference = RURIRUD_REQIF_REFERENCE;
const std::string kFixtures = RURIRUD_REQIF_FIXTURES;

// The program runs with `directory` as its working directory, so the tests pass bare file names
// such as "d.xml" and find the results in the same TempDir.
RunResult Project(const std::vector<std::string>& args, const std::string& directory) {
  std::vector<std::string> argv{BinPath("Rurirud-project")};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, directory);
}

// Example("fuel-quantity") gives examples/fuel-quantity/fuel-quantity.xml in the source tree.
// Exports read it there; tests that import into an example first copy it, because an import writes
// to its dataset.
std::string Example(const std::string& name) {
  return std::string(RURIRUD_SOURCE_DIR) + "/examples/" + name + "/" + name + ".xml";
}

// A new DO-178B dataset in `dir`.
std::string NewDataset(const TempDir& dir, const std::string& name = "d.xml") {
  // EXPECT and not ASSERT, because a fatal assertion may only stand in a function that returns
  // void. After a failure the caller still gets the path, and its own checks fail in turn.
  const RunResult made = Project({"new", name}, dir.path());
  EXPECT_EQ(made.status, 0) << made.err;
  return dir.File(name);
}

// The schema file stands for the whole reference folder: the test of the sample files relies on
// this check too.
bool HaveReference() { return FileExists(kReference + "/schema/reqif.xsd"); }

// xmllint's check of the ReqIF file `name` in `dir` against the schema.
RunResult ValidateReqif(const TempDir& dir, const std::string& name) {
  // The --nonet option keeps xmllint from fetching anything, so whatever the schema imports has to
  // be found locally. The --noout option leaves only the messages, which the tests print on
  // failure.
  return RunProgram({"/usr/bin/xmllint", "--noout", "--nonet", "--schema", kReference + "/schema/reqif.xsd", name},
                    dir.path());
}

TEST(ReqifExport, ExamplesPassTheSchemaAndKeepTheirBytes) {
  if (!HaveReference()) GTEST_SKIP() << "no ReqIF schema at " << kReference;
  TempDir dir("reqif-export");
  for (const std::string name : {"fuel-quantity", "pump-controller", "brake-temperature"}) {
    std::vector<std::string> args{"export", "--reqif=" + name + ".reqif", Example(name)};
    // Inserting at begin() + 1 keeps "export" as the first argument and puts the option before the
    // dataset's name.
    if (name == "pump-controller") args.insert(args.begin() + 1, "--DO-254");
    const RunResult first = Project(args, dir.path());
    ASSERT_EQ(first.status, 0) << first.err;
    const RunResult valid = ValidateReqif(dir, name + ".reqif");
    EXPECT_EQ(valid.status, 0) << name << ": " << valid.err;
    // Twice the same bytes, the header's creation time aside.
    const std::regex time("<CREATION-TIME>[^<]*</CREATION-TIME>");
    // This text has to be read before the second export, which writes to the same file name.
    // Reading it later would compare the second output with itself.
    const std::string once = std::regex_replace(ReadFile(dir.File(name + ".reqif")), time, "");
    ASSERT_EQ(Project(args, dir.path()).status, 0);
    EXPECT_EQ(std::regex_replace(ReadFile(dir.File(name + ".reqif")), time, ""), once) << name;
  }
  // The archive holds the same file.
  const RunResult zipped = Project({"export", "--reqif=f.reqifz", Example("fuel-quantity")}, dir.path());
  ASSERT_EQ(zipped.status, 0) << zipped.err;
  // Python's zipfile reads the archive independently of the program under test. The printed list
  // puts each name in single quotes, so looking for 'f.reqif' with its quotes also rules out an
  // entry inside a folder, such as 'sub/f.reqif'.
  const RunResult listed = RunProgram(
      {"/usr/bin/python3", "-c", "import zipfile,sys; z=zipfile.ZipFile('f.reqifz'); print(z.namelist())"}, dir.path());
  EXPECT_NE(listed.out.find("'f.reqif'"), std::string::npos) << listed.out << listed.err;
}

TEST(ReqifExport, BytesThatAreNoXmlCharactersBecomeQuestionMarks) {
  if (!HaveReference()) GTEST_SKIP() << "no ReqIF schema at " << kReference;
  TempDir dir("reqif-bytes");
  // A control byte, a lone 0xFF, a broken sequence, a surrogate and U+FFFE in a text, beside markup that stays.
  std::string dataset = ReadFile(Example("fuel-quantity"));
  // The inner find reaches the type attribute of the first high-level requirement, the outer one
  // the ">" that ends its start tag. One past that is the first character of the item's text.
  const size_t text = dataset.find('>', dataset.find("TYPE=\"TBD_High-Level_Requirement\"")) + 1;
  // The two kinds of markup differ on purpose: "&amp;" is a plain ampersand in the text, while the
  // escaped emphasis is markup the dataset holds as text and the export has to turn into an XHTML
  // element.
  dataset.insert(text, "Bytes \x01 \xff \xc3( \xed\xa0\x80 \xef\xbf\xbe &amp; &lt;emphasis&gt;kept&lt;/emphasis&gt;. ");
  WriteFile(dir.File("d.xml"), dataset);
  const RunResult run = Project({"export", "--reqif=f.reqif", "d.xml"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const RunResult valid = ValidateReqif(dir, "f.reqif");
  EXPECT_EQ(valid.status, 0) << valid.err;
  // Each bad byte gives one question mark, not each bad character: 0x01, 0xFF and the lone 0xC3
  // give one apiece, the surrogate and U+FFFE three apiece. The "(" after 0xC3 is a good character
  // and has to survive the broken sequence before it.
  EXPECT_NE(ReadFile(dir.File("f.reqif")).find("Bytes ? ? ?( ??? ??? &amp; <xhtml:em>kept</xhtml:em>. "),
            std::string::npos);
}

TEST(ReqifExport, LabelledItemsKeepTheirIdentifiersAndTraceBecomesRelations) {
  TempDir dir("reqif-ids");
  // The option limits the export to one document, which is why the SVCP's specification must be
  // absent below.
  ASSERT_EQ(Project({"export", "--reqif=f.reqif", "--document=SRD", Example("fuel-quantity")}, dir.path()).status, 0);
  const std::string bytes = ReadFile(dir.File("f.reqif"));
  // An item's identifier is "R-" and its label, and a document's is "R-SPEC-" and its code. Other
  // tools match objects by these, so a change here would break later exchanges.
  EXPECT_NE(bytes.find("<SPEC-OBJECT IDENTIFIER=\"R-SR1\""), std::string::npos);
  EXPECT_NE(bytes.find("LONG-NAME=\"ReqIF.ForeignID\""), std::string::npos);
  EXPECT_NE(bytes.find("THE-VALUE=\"FQ-SYS-010\""), std::string::npos);  // an outside reference, kept
  EXPECT_NE(bytes.find("<SPECIFICATION IDENTIFIER=\"R-SPEC-SRD\""), std::string::npos);
  EXPECT_EQ(bytes.find("R-SPEC-SVCP"), std::string::npos);
}

TEST(ReqifExport, PairsWhoseIdentifiersJoinAlikeKeepOneRelationEach) {
  // "R-P" to "R-Q--R-Z" and "R-P--R-Q" to "R-Z" both join as "L-R-P--R-Q--R-Z".
  TempDir dir("reqif-pairs");
  // The dataset keeps an item's markup as escaped text, so the trace blocks are written with &lt;
  // and &gt;. Each item opens with its label in brackets, and a trace names its target by that
  // label, here in both cases an item further down.
  WriteFile(dir.File("d.xml"),
            "<Project>\n"
            "<P TYPE=\"TBD_High-Level_Requirement\" SRD=\"YES\">[P] The software shall a.\n"
            "&lt;trace&gt;[Q--R-Z]&lt;/trace&gt;</P>\n"
            "<PQ TYPE=\"TBD_High-Level_Requirement\" SRD=\"YES\">[P--R-Q] The software shall b.\n"
            "&lt;trace&gt;[Z]&lt;/trace&gt;</PQ>\n"
            "<QZ TYPE=\"TBD_High-Level_Requirement\" SRD=\"YES\">[Q--R-Z] The software shall c.</QZ>\n"
            "<Z TYPE=\"TBD_High-Level_Requirement\" SRD=\"YES\">[Z] The software shall d.</Z>\n"
            "</Project>\n");
  const RunResult exported = Project({"export", "--reqif=f.reqif", "d.xml"}, dir.path());
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::string bytes = ReadFile(dir.File("f.reqif"));
  size_t relations = 0;
  // The space at the end of the searched text keeps the enclosing <SPEC-RELATIONS> and other
  // longer tag names out of the count.
  for (size_t at = bytes.find("<SPEC-RELATION "); at != std::string::npos; at = bytes.find("<SPEC-RELATION ", at + 1)) {
    ++relations;
  }
  // Two relations show that neither pair was dropped for the other. The schema check below adds
  // that their identifiers differ, since the schema types them as XML IDs, which must be unique in
  // a file.
  EXPECT_EQ(relations, 2u);
  if (HaveReference()) {
    EXPECT_EQ(ValidateReqif(dir, "f.reqif").status, 0);
  }
}

// The counts are compared with the summary the import prints. An empty list of titles leaves only
// the counts and the reloading to check.
struct Sample {
  const char* file;
  long objects;
  long relations;
  std::vector<std::string> titles;  // the first ones, in hierarchy order
};

TEST(ReqifImport, EveryReferenceFileImports) {
  if (!HaveReference()) GTEST_SKIP() << "no ReqIF reference files at " << kReference;
  const std::vector<Sample> samples{
      {"prostep-TC1000.reqif", 1, 0, {"Plain"}},
      {"prostep-TC1100.reqif", 5, 0, {"Obj1", "Obj1.1", "Obj1.1.1", "Obj1.2", "Obj2"}},
      {"prostep-TC1200.reqif", 44, 0, {"xhtml.p.type", "xhtml.div.type", "xhtml.br.type"}},
      {"prostep-TC1300.reqif", 2, 1, {"Requirement 1", "Requirement 2"}},
      {"prostep-TC1400.reqif", 5, 0, {"Obj1", "Obj1.1"}},
      {"prostep-TC1800.reqif", 6, 0, {}},
      {"prostep-TC1801.reqif", 6, 0, {}},
      {"rmf-sample.reqif", 2, 0, {"Max Mustermann", "Hugo"}},
      {"rmf-spec-relations.reqif", 2, 1, {}},
      {"archive-with-image.reqifz", 2, 0, {"Requirement 1", "Requirement 2"}},
  };
  // Each sample gets its own folder and a new dataset, so the counts and titles cannot come from
  // an earlier import.
  for (const Sample& sample : samples) {
    TempDir dir("reqif-sample");
    const std::string dataset = NewDataset(dir);
    const RunResult run = Project({"import", "--reqif=" + kReference + "/samples/" + sample.file, "d.xml"}, dir.path());
    ASSERT_EQ(run.status, 0) << sample.file << ": " << run.err;
    // The leading ": " pins the start of the number: a sample with 4 objects would otherwise also
    // pass on a report of "44 objects".
    EXPECT_NE(run.out.find(": " + std::to_string(sample.objects) + " objects, " + std::to_string(sample.relations) +
                           " relations"),
              std::string::npos)
        << sample.file << ": " << run.out;
    // The position is carried from one title to the next, so each has to come after the ones
    // before it. Once a title is missing, `at` is npos and the later ones fail as well.
    size_t at = 0;
    for (const std::string& title : sample.titles) {
      // The closing quote and the line end belong to the search: without them "Obj1" would also be
      // found in the line of "Obj1.1".
      at = run.out.find("] \"" + title + "\"\n", at);
      EXPECT_NE(at, std::string::npos) << sample.file << ": no " << title << " in order in " << run.out;
    }
    // The dataset loads again, and a relation is a trace block.
    EXPECT_EQ(Project({"check", "d.xml"}, dir.path()).status == 2, false) << sample.file;
    if (sample.relations > 0) {
      EXPECT_NE(ReadFile(dataset).find("&lt;trace&gt;"), std::string::npos) << sample.file;
    }
  }
}

TEST(ReqifImport, SystemRequirementsResolveTheExamplesOutsideReferences) {
  TempDir dir("reqif-fuel");
  // The example is copied because the import below changes the dataset.
  WriteFile(dir.File("fuel.xml"), ReadFile(Example("fuel-quantity")));
  const RunResult before = Project({"check", "fuel.xml"}, dir.path());
  EXPECT_EQ(before.out.find("FQ-SYS-010"), std::string::npos);  // an outside reference: no finding
  const RunResult run =
      Project({"import", "--reqif=" + kFixtures + "/fuel-system-requirements.reqif", "fuel.xml"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  // The report tells which document already names the new object, here the SRD, whose reference
  // pointed outside the dataset until now.
  EXPECT_NE(run.out.find("[FQ-SYS-010] added, named by SRD"), std::string::npos) << run.out;
  // Exported again, the requirement's outside reference is a relation to the imported object.
  ASSERT_EQ(Project({"export", "--reqif=f.reqif", "fuel.xml"}, dir.path()).status, 0);
  const std::string bytes = ReadFile(dir.File("f.reqif"));
  // An imported object goes out again under the identifier it came with, SYS-010, not under "R-"
  // and its label FQ-SYS-010. The same holds for its tree, SPEC-FQ. This lets the tool that sent
  // the file recognise its own objects.
  EXPECT_NE(bytes.find("<SPEC-OBJECT-REF>SYS-010</SPEC-OBJECT-REF>"), std::string::npos);
  EXPECT_NE(bytes.find("<SPECIFICATION IDENTIFIER=\"SPEC-FQ\""), std::string::npos);
  if (HaveReference()) {
    EXPECT_EQ(ValidateReqif(dir, "f.reqif").status, 0);
  }
}

// The steps build on each other: the first version is imported, a note is added by hand, a second
// version is made by editing the first, then it is imported as a dry run, for real, and once more.
TEST(ReqifImport, ReimportReportsOneChangedOneAddedOneRemoved) {
  TempDir dir("reqif-again");
  WriteFile(dir.File("fuel.xml"), ReadFile(Example("fuel-quantity")));
  const std::string first = ReadFile(kFixtures + "/fuel-system-requirements.reqif");
  WriteFile(dir.File("v1.reqif"), first);
  ASSERT_EQ(Project({"import", "--reqif=v1.reqif", "fuel.xml"}, dir.path()).status, 0);
  // An author's note below an imported requirement stays.
  std::string dataset = ReadFile(dir.File("fuel.xml"));
  // The note goes in just before the end tag, so it becomes a child of the low fuel warning. This
  // is the requirement the second version drops, the case where an author's text would be most
  // easily lost.
  const size_t end = dataset.find("</Low_fuel_warning>");
  ASSERT_NE(end, std::string::npos);
  dataset.insert(end, "<Review_note HINT=\"\">Checked with the airframer.</Review_note>\n");
  WriteFile(dir.File("fuel.xml"), dataset);

  // The second version rewords one requirement and gives another a new identifier everywhere it
  // occurs: on the object, in its foreign ID and in the hierarchy. The title stays the same, so
  // the import has to go by identifier and report one removed and one added, not one changed.
  std::string second = first;
  // Each length is that of the text searched for, here 15 characters. If the fixture no longer
  // held one of these texts, find would give npos and replace would throw std::out_of_range, so
  // the fixture's wording has to be kept in step.
  second.replace(second.find("accurate to 2 %"), 15, "accurate to 1 %");
  second.replace(second.find("IDENTIFIER=\"SYS-020\""), 20, "IDENTIFIER=\"SYS-030\"");
  second.replace(second.find("FQ-SYS-020"), 10, "FQ-SYS-030");
  second.replace(second.find("<SPEC-OBJECT-REF>SYS-020"), 24, "<SPEC-OBJECT-REF>SYS-030");
  WriteFile(dir.File("v2.reqif"), second);
  // Taken after the note was added, since the dry run has to leave the file exactly as it is at
  // this point.
  const std::string saved = ReadFile(dir.File("fuel.xml"));
  const RunResult dry = Project({"import", "--dry-run", "--reqif=v2.reqif", "fuel.xml"}, dir.path());
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(ReadFile(dir.File("fuel.xml")), saved);
  // The three requirements of the second version are one added, one changed and one unchanged; the
  // removed one comes from the dataset. The lines follow as one block, so their order is checked
  // too.
  EXPECT_NE(dry.out.find(" System requirements | 1 added, 1 changed, 1 removed, 1 unchanged\n"
                         "  changed [FQ-SYS-011] \"Indication accuracy\": text\n"
                         "  added [FQ-SYS-030] \"Low fuel warning\"\n"
                         "  removed [FQ-SYS-020] \"Low fuel warning\"\n"),
            std::string::npos)
      << dry.out;
  EXPECT_NE(dry.out.find("[FQ-SYS-030] added, named by SRD 6.11 \"Low Fuel Warning\""), std::string::npos) << dry.out;
  const RunResult run = Project({"import", "--reqif=v2.reqif", "fuel.xml"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  // Both reports are compared from their first line end on, which leaves out the opening line. A
  // dry run thus has to announce just what the real import then does.
  EXPECT_EQ(run.out.substr(run.out.find('\n')), dry.out.substr(dry.out.find('\n')));
  const std::string after = ReadFile(dir.File("fuel.xml"));
  // A requirement that has gone from the file is not deleted: its item is kept with "REMOVED:"
  // before its title. The dataset writes the colon in a tag name as &#58; and a space as an
  // underscore.
  EXPECT_NE(after.find("REMOVED&#58;_Low_fuel_warning"), std::string::npos);
  EXPECT_NE(after.find("Checked with the airframer."), std::string::npos);
  EXPECT_NE(after.find("accurate to 1 %"), std::string::npos);
  // The same file once more changes nothing.
  const RunResult third = Project({"import", "--reqif=v2.reqif", "fuel.xml"}, dir.path());
  // Only three are counted: the item already marked as removed must not be reported as removed
  // again.
  EXPECT_NE(third.out.find("0 added, 0 changed, 0 removed, 3 unchanged"), std::string::npos) << third.out;
}

// A file with objects named by their identifiers and one tree
// whose hierarchy `outline` gives: identifiers, "(" opening the children of
// the one before, ")" closing them, e.g. "A ( B ) C".
std::string OutlinedFile(const std::vector<std::string>& objects, const std::string& outline) {
  // For "A ( B ) C" the loop writes the start of A, a CHILDREN list inside it, the start of B,
  // then the ends of B, of the list and of A, and at last C with its end.
  std::string bytes =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<REQ-IF "
      "xmlns=\"http://www.omg.org/spec/ReqIF/20110401/reqif.xsd\">\n<CORE-CONTENT><REQ-IF-CONTENT>\n<SPEC-OBJECTS>\n";
  // The title "Object A" becomes the tag Object_A in the dataset, the form the outlines of the
  // tests are compared in.
  for (const std::string& id : objects) {
    bytes += "<SPEC-OBJECT IDENTIFIER=\"" + id + "\" LONG-NAME=\"Object " + id +
             "\" LAST-CHANGE=\"2024-01-01T00:00:00Z\"/>\n";
  }
  bytes += "</SPEC-OBJECTS>\n<SPECIFICATIONS><SPECIFICATION IDENTIFIER=\"S\" LONG-NAME=\"Spec\"><CHILDREN>\n";
  std::istringstream words(outline);
  std::string word;
  bool open = false;  // a hierarchy entry waits for its CHILDREN or its end
  while (words >> word) {
    // The entry before the bracket stays unclosed because its children belong inside it. Clearing
    // the flag keeps the next word from closing the parent too early; the matching ")" does that.
    if (word == "(") {
      bytes += "<CHILDREN>\n";
      open = false;
      continue;
    }
    // Reached by a name or a ")": an entry before it that got no children is complete now.
    if (open) bytes += "</SPEC-HIERARCHY>\n";
    open = false;
    if (word == ")") {
      // Ends two elements, the list and the parent that "(" left unclosed. The flag is false by
      // now, so the parent is not closed a second time.
      bytes += "</CHILDREN></SPEC-HIERARCHY>\n";
      continue;
    }
    // The "H-" keeps an entry's identifier apart from its object's. An object may stand only once
    // in an outline, as a second entry would repeat the identifier.
    bytes += "<SPEC-HIERARCHY IDENTIFIER=\"H-" + word + "\"><OBJECT><SPEC-OBJECT-REF>" + word +
             "</SPEC-OBJECT-REF></OBJECT>\n";
    open = true;
  }
  if (open) bytes += "</SPEC-HIERARCHY>\n";
  return bytes + "</CHILDREN></SPECIFICATION></SPECIFICATIONS>\n</REQ-IF-CONTENT></CORE-CONTENT></REQ-IF>\n";
}

// The imported items of a dataset file as an outline: each item's title, its children in "( )".
std::string ImportedOutline(const std::string& dataset) {
  // The nesting is read from the indentation of the start tags, so this depends on the dataset
  // being written one item a line with its children indented further.
  std::string outline;
  // The indentation of the levels now open, strictly growing from the first to the last.
  std::vector<size_t> depths;
  // Only items of this type count, so an author's note leaves no trace in the outline. TYPE has to
  // be the first attribute. The name may hold "&#58;", so that removed items are found as well.
  const std::regex item("\n( *)<([^ >]+) TYPE=\"TBD_System_Requirement\"");
  for (std::sregex_iterator it(dataset.begin(), dataset.end(), item), end; it != end; ++it) {
    const size_t depth = (*it)[1].length();
    if (!depths.empty() && depth > depths.back()) outline += "( ";
    while (!depths.empty() && depth < depths.back()) {
      depths.pop_back();
      // A bracket is closed only if the level below is still at or right of the new item. With
      // levels 2 and 6 and an item at 4, the 6 is dropped but no bracket is written: the item
      // replaces it as a child of the item at 2.
      if (!depths.empty() && depth <= depths.back()) outline += ") ";
    }
    if (depths.empty() || depth > depths.back()) depths.push_back(depth);
    outline += (*it)[2].str() + " ";
  }
  // The first level has no bracket of its own, so one fewer than the levels still open is closed.
  for (size_t open = depths.size(); open > 1; --open) outline += ") ";
  return outline;
}

TEST(ReqifImport, ReimportFollowsObjectsMovedInTheFile) {
  TempDir dir("reqif-moved");
  const std::string dataset = NewDataset(dir);
  WriteFile(dir.File("v1.reqif"), OutlinedFile({"A", "B", "B1", "C"}, "A B ( B1 ) C"));
  ASSERT_EQ(Project({"import", "--reqif=v1.reqif", "d.xml"}, dir.path()).status, 0);
  EXPECT_EQ(ImportedOutline(ReadFile(dataset)), "Object_A Object_B ( Object_B1 ) Object_C ");
  // B1 moves below A, D is new right after it, C is gone; what an author put below B1 goes with it.
  std::string edited = ReadFile(dataset);
  // The note is put into B1, the item that moves, to show that a move takes along what the file
  // knows nothing about.
  const size_t end = edited.find("</Object_B1>");
  ASSERT_NE(end, std::string::npos);
  edited.insert(end, "<Author_note HINT=\"\">Kept.</Author_note>\n");
  WriteFile(dataset, edited);
  WriteFile(dir.File("v2.reqif"), OutlinedFile({"A", "B", "B1", "D"}, "A ( B1 D ) B"));
  const RunResult run = Project({"import", "--reqif=v2.reqif", "d.xml"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  // A and B are unchanged though A gains children and B loses its one: only B1 itself counts as
  // changed, with "place" as the reason.
  EXPECT_NE(run.out.find(" System requirements | 1 added, 1 changed, 1 removed, 2 unchanged\n"
                         "  changed [B1] \"Object B1\": place\n"
                         "  added [D] \"Object D\"\n"
                         "  removed [C] \"Object C\"\n"),
            std::string::npos)
      << run.out;
  const std::string after = ReadFile(dataset);
  // The removed item ends up last on the top level, behind those that the file still places.
  EXPECT_EQ(ImportedOutline(after), "Object_A ( Object_B1 Object_D ) Object_B REMOVED&#58;_Object_C ");
  const size_t moved = after.find("<Object_B1 ");
  ASSERT_NE(moved, std::string::npos);
  // Together with the next check this puts the note between the start and the end tag of B1 at its
  // new place.
  EXPECT_LT(after.find("Kept."), after.find("</Object_B1>"));
  EXPECT_GT(after.find("Kept."), moved);
  // The dataset loads as it was written: every item below the one that holds it.
  const RunResult check = Project({"import", "--dry-run", "--reqif=v2.reqif", "d.xml"}, dir.path());
  // The four are A, B1, D and B. Had the dataset been saved with an item under the wrong parent,
  // the move would be reported once more here.
  EXPECT_NE(check.out.find("0 added, 0 changed, 0 removed, 4 unchanged"), std::string::npos) << check.out;
}

TEST(ReqifImport, ReimportMatchesIdentifiersTheDatasetKeepsInAnotherForm) {
  // The dataset file keeps a hint's characters outside 32 to 126 as ".".
  TempDir dir("reqif-identifier");
  const std::string dataset = NewDataset(dir);
  // The two bytes are a capital A with diaeresis in UTF-8, outside the range the dataset keeps.
  // The identifier read back therefore differs from the one in the file, and comparing them as
  // they are would report the object as new.
  WriteFile(dir.File("v1.reqif"), OutlinedFile({"\xC3\x84nderung-1"}, "\xC3\x84nderung-1"));
  ASSERT_EQ(Project({"import", "--reqif=v1.reqif", "d.xml"}, dir.path()).status, 0);
  const RunResult again = Project({"import", "--reqif=v1.reqif", "d.xml"}, dir.path());
  EXPECT_NE(again.out.find("0 added, 0 changed, 0 removed, 1 unchanged"), std::string::npos) << again.out;
}

// What a ReqIF file says, one fact a line: every object's type and attribute
// values by name, every relation with its type, every tree's hierarchy.
std::string Facts(const TempDir& dir, const std::string& file) {
  // The script lists what both exports mean, so the round trip can be compared as text while
  // details such as creation times stay out of it. A failure is only recorded here, since the
  // function returns a value.
  const RunResult run = RunProgram({"/usr/bin/python3", kFixtures + "/reqif_facts.py", file}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

size_t CountLines(const std::string& text, const std::regex& line) {
  // The patterns start with "(^|\n)" and do not take in the line end that follows, so a match
  // leaves it for the next line and neighbouring lines are both counted. A default-constructed
  // iterator marks the end.
  return static_cast<size_t>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), line), std::sregex_iterator()));
}

TEST(ReqifRoundTrip, ExportImportExportKeepsEveryAttributeValue) {
  // Floors rather than exact counts: the examples grow as they are written, and
  // the comparison of both exports below is what shows nothing was lost.
  // The new dataset holds nothing that tells its standard, so a DO-254 one is exported with --DO-254.
  struct Case {
    const char* name;
    size_t objects, relations;
    bool do254;
  };
  for (const Case& example : {Case{"fuel-quantity", 250, 20, false}, Case{"brake-temperature", 250, 8, false},
                              Case{"pump-controller", 150, 5, true}}) {
    TempDir dir("reqif-round");
    ASSERT_EQ(Project({"export", "--reqif=one.reqif", Example(example.name)}, dir.path()).status, 0);
    // Starting from an empty project means that whatever the second export holds has come through
    // the first file.
    WriteFile(dir.File("d.xml"), "<Project>\n</Project>\n");  // empty
    const RunResult imported = Project({"import", "--reqif=one.reqif", "d.xml"}, dir.path());
    ASSERT_EQ(imported.status, 0) << imported.err;
    std::vector<std::string> again{"export", "--reqif=two.reqif", "d.xml"};
    // Right after "export", as in the test of the examples above.
    if (example.do254) again.insert(again.begin() + 1, "--DO-254");
    ASSERT_EQ(Project(again, dir.path()).status, 0);
    const std::string one = Facts(dir, "one.reqif");
    // The floors keep the comparison below from passing on two exports that are equally empty.
    EXPECT_GE(CountLines(one, std::regex("(^|\n)object [^ ]+ type ")), example.objects) << example.name;
    EXPECT_GE(CountLines(one, std::regex("(^|\n)relation ")), example.relations) << example.name;
    EXPECT_EQ(Facts(dir, "two.reqif"), one) << example.name;
    if (HaveReference()) {
      EXPECT_EQ(ValidateReqif(dir, "two.reqif").status, 0) << example.name;
    }
  }
}

// The name serves both for messages and as the file's name, so it has to be usable as one and
// differ from case to case.
struct BadInput {
  const char* name;
  std::string bytes;
  const char* expected;  // in the error, after the file's name
};

std::string Minimal(const std::string& content) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<REQ-IF "
         "xmlns=\"http://www.omg.org/spec/ReqIF/20110401/reqif.xsd\">\n"
         "<CORE-CONTENT><REQ-IF-CONTENT>\n" +
         content + "\n</REQ-IF-CONTENT></CORE-CONTENT></REQ-IF>\n";
}

const char kTwoObjects[] =
    "<SPEC-OBJECTS><SPEC-OBJECT IDENTIFIER=\"A\" LAST-CHANGE=\"2024-01-01T00:00:00Z\"/>"
    "<SPEC-OBJECT IDENTIFIER=\"B\" LAST-CHANGE=\"2024-01-01T00:00:00Z\"/></SPEC-OBJECTS>\n";

// Other tools leave out the values that equal their definition's default.
TEST(ReqifImport, DefaultValuesStandForTheValuesAnObjectLeavesOut) {
  TempDir dir("reqif-defaults");
  // Status defaults to "Draft" and Priority to "High"; B gives both, C gives Priority no value.
  WriteFile(
      dir.File("d.reqif"),
      Minimal(
          R"(<DATATYPES><DATATYPE-DEFINITION-STRING IDENTIFIER="DS" LAST-CHANGE="2024-01-01T00:00:00Z" MAX-LENGTH="100"/>
<DATATYPE-DEFINITION-ENUMERATION IDENTIFIER="DE" LAST-CHANGE="2024-01-01T00:00:00Z"><SPECIFIED-VALUES>
<ENUM-VALUE IDENTIFIER="HIGH" LAST-CHANGE="2024-01-01T00:00:00Z" LONG-NAME="High"><PROPERTIES><EMBEDDED-VALUE KEY="0" OTHER-CONTENT=""/></PROPERTIES></ENUM-VALUE>
<ENUM-VALUE IDENTIFIER="LOW" LAST-CHANGE="2024-01-01T00:00:00Z" LONG-NAME="Low"><PROPERTIES><EMBEDDED-VALUE KEY="1" OTHER-CONTENT=""/></PROPERTIES></ENUM-VALUE>
</SPECIFIED-VALUES></DATATYPE-DEFINITION-ENUMERATION></DATATYPES>
<SPEC-TYPES><SPEC-OBJECT-TYPE IDENTIFIER="T" LAST-CHANGE="2024-01-01T00:00:00Z" LONG-NAME="Requirement"><SPEC-ATTRIBUTES>
<ATTRIBUTE-DEFINITION-STRING IDENTIFIER="NAME" LAST-CHANGE="2024-01-01T00:00:00Z" LONG-NAME="ReqIF.Name"><TYPE><DATATYPE-DEFINITION-STRING-REF>DS</DATATYPE-DEFINITION-STRING-REF></TYPE></ATTRIBUTE-DEFINITION-STRING>
<ATTRIBUTE-DEFINITION-STRING IDENTIFIER="STATUS" LAST-CHANGE="2024-01-01T00:00:00Z" LONG-NAME="Status"><TYPE><DATATYPE-DEFINITION-STRING-REF>DS</DATATYPE-DEFINITION-STRING-REF></TYPE><DEFAULT-VALUE><ATTRIBUTE-VALUE-STRING THE-VALUE="Draft"><DEFINITION><ATTRIBUTE-DEFINITION-STRING-REF>STATUS</ATTRIBUTE-DEFINITION-STRING-REF></DEFINITION></ATTRIBUTE-VALUE-STRING></DEFAULT-VALUE></ATTRIBUTE-DEFINITION-STRING>
<ATTRIBUTE-DEFINITION-ENUMERATION IDENTIFIER="PRIO" LAST-CHANGE="2024-01-01T00:00:00Z" LONG-NAME="Priority" MULTI-VALUED="false"><TYPE><DATATYPE-DEFINITION-ENUMERATION-REF>DE</DATATYPE-DEFINITION-ENUMERATION-REF></TYPE><DEFAULT-VALUE><ATTRIBUTE-VALUE-ENUMERATION><DEFINITION><ATTRIBUTE-DEFINITION-ENUMERATION-REF>PRIO</ATTRIBUTE-DEFINITION-ENUMERATION-REF></DEFINITION><VALUES><ENUM-VALUE-REF>HIGH</ENUM-VALUE-REF></VALUES></ATTRIBUTE-VALUE-ENUMERATION></DEFAULT-VALUE></ATTRIBUTE-DEFINITION-ENUMERATION>
</SPEC-ATTRIBUTES></SPEC-OBJECT-TYPE></SPEC-TYPES>
<SPEC-OBJECTS>
<SPEC-OBJECT IDENTIFIER="A" LAST-CHANGE="2024-01-01T00:00:00Z"><VALUES><ATTRIBUTE-VALUE-STRING THE-VALUE="Alpha"><DEFINITION><ATTRIBUTE-DEFINITION-STRING-REF>NAME</ATTRIBUTE-DEFINITION-STRING-REF></DEFINITION></ATTRIBUTE-VALUE-STRING></VALUES><TYPE><SPEC-OBJECT-TYPE-REF>T</SPEC-OBJECT-TYPE-REF></TYPE></SPEC-OBJECT>
<SPEC-OBJECT IDENTIFIER="B" LAST-CHANGE="2024-01-01T00:00:00Z"><VALUES><ATTRIBUTE-VALUE-ENUMERATION><DEFINITION><ATTRIBUTE-DEFINITION-ENUMERATION-REF>PRIO</ATTRIBUTE-DEFINITION-ENUMERATION-REF></DEFINITION><VALUES><ENUM-VALUE-REF>LOW</ENUM-VALUE-REF></VALUES></ATTRIBUTE-VALUE-ENUMERATION><ATTRIBUTE-VALUE-STRING THE-VALUE="Approved"><DEFINITION><ATTRIBUTE-DEFINITION-STRING-REF>STATUS</ATTRIBUTE-DEFINITION-STRING-REF></DEFINITION></ATTRIBUTE-VALUE-STRING><ATTRIBUTE-VALUE-STRING THE-VALUE="Beta"><DEFINITION><ATTRIBUTE-DEFINITION-STRING-REF>NAME</ATTRIBUTE-DEFINITION-STRING-REF></DEFINITION></ATTRIBUTE-VALUE-STRING></VALUES><TYPE><SPEC-OBJECT-TYPE-REF>T</SPEC-OBJECT-TYPE-REF></TYPE></SPEC-OBJECT>
<SPEC-OBJECT IDENTIFIER="C" LAST-CHANGE="2024-01-01T00:00:00Z"><VALUES><ATTRIBUTE-VALUE-ENUMERATION><DEFINITION><ATTRIBUTE-DEFINITION-ENUMERATION-REF>PRIO</ATTRIBUTE-DEFINITION-ENUMERATION-REF></DEFINITION></ATTRIBUTE-VALUE-ENUMERATION><ATTRIBUTE-VALUE-STRING THE-VALUE="Gamma"><DEFINITION><ATTRIBUTE-DEFINITION-STRING-REF>NAME</ATTRIBUTE-DEFINITION-STRING-REF></DEFINITION></ATTRIBUTE-VALUE-STRING></VALUES><TYPE><SPEC-OBJECT-TYPE-REF>T</SPEC-OBJECT-TYPE-REF></TYPE></SPEC-OBJECT>
</SPEC-OBJECTS>)"));
  // The project is empty, so the three items can only come from the file.
  WriteFile(dir.File("d.xml"), "<Project>\n</Project>\n");
  const RunResult run = Project({"import", "--reqif=d.reqif", "d.xml"}, dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string dataset = ReadFile(dir.File("d.xml"));
  // A takes both defaults, in the order of the definitions. B keeps its own values in the order it
  // gives them, Priority first. C names Priority without a value, which counts as given, so the
  // default does not step in and only Status is filled. The "<" at the end shows that nothing more
  // follows in the text.
  for (const char* text : {"[A]\nAttributes: Type: Requirement; Status: Draft; Priority: High<",
                           "[B]\nAttributes: Type: Requirement; Priority: Low; Status: Approved<",
                           "[C]\nAttributes: Type: Requirement; Status: Draft<"}) {
    EXPECT_NE(dataset.find(text), std::string::npos) << text << "\n" << dataset;
  }
}

TEST(ReqifImport, BadInputFailsClearlyAndLeavesTheDatasetAlone) {
  std::string huge =
      "<SPEC-OBJECTS><SPEC-OBJECT IDENTIFIER=\"A\" LAST-CHANGE=\"2024-01-01T00:00:00Z\"><VALUES>"
      "<ATTRIBUTE-VALUE-XHTML><DEFINITION><ATTRIBUTE-DEFINITION-XHTML-REF>T</ATTRIBUTE-DEFINITION-XHTML-REF>"
      "</DEFINITION><THE-VALUE><xhtml:div xmlns:xhtml=\"http://www.w3.org/1999/xhtml\">";
  // Each paragraph is 1010 bytes with its tags and line end, so the value grows to about 52,000 of
  // them, far over the limit of 8 MiB named in the expected error.
  const std::string paragraph = "<xhtml:p>" + std::string(990, 'x') + "</xhtml:p>\n";
  while (huge.size() < (50u << 20)) huge += paragraph;
  huge += "</xhtml:div></THE-VALUE></ATTRIBUTE-VALUE-XHTML></VALUES></SPEC-OBJECT></SPEC-OBJECTS>";
  const std::vector<BadInput> cases{
      {"empty", "", "the file is empty"},
      {"no-declaration", "<REQ-IF/>\n", "line 1, no XML declaration"},
      {"latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<REQ-IF/>\n", "the encoding ISO-8859-1"},
      {"bad-utf8", Minimal("<SPEC-OBJECTS><SPEC-OBJECT IDENTIFIER=\"A\" LONG-NAME=\"\xE9t\xE9\"/></SPEC-OBJECTS>"),
       "line 4"},
      {"not-reqif", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html><body/></html>\n",
       "line 2, in <html>, not a ReqIF file"},
      {"relation-to-nothing",
       Minimal(std::string(kTwoObjects) +
               "<SPEC-RELATIONS><SPEC-RELATION IDENTIFIER=\"R\"><SOURCE><SPEC-OBJECT-REF>A</SPEC-OBJECT-REF></SOURCE>"
               "<TARGET><SPEC-OBJECT-REF>C</SPEC-OBJECT-REF></TARGET></SPEC-RELATION></SPEC-RELATIONS>"),
       "line 5, in <SPEC-RELATION>, the relation's TARGET C names no SPEC-OBJECT"},
      {"relation-without-source",
       Minimal(std::string(kTwoObjects) +
               "<SPEC-RELATIONS><SPEC-RELATION IDENTIFIER=\"R\">"
               "<TARGET><SPEC-OBJECT-REF>B</SPEC-OBJECT-REF></TARGET></SPEC-RELATION></SPEC-RELATIONS>"),
       "in <SPEC-RELATION>, the relation has no SOURCE"},
      {"hierarchy-to-nothing",
       Minimal(std::string(kTwoObjects) +
               "<SPECIFICATIONS><SPECIFICATION IDENTIFIER=\"S\"><CHILDREN>\n<SPEC-HIERARCHY IDENTIFIER=\"H\">"
               "<OBJECT><SPEC-OBJECT-REF>Z</SPEC-OBJECT-REF></OBJECT></SPEC-HIERARCHY></CHILDREN></SPECIFICATION>"
               "</SPECIFICATIONS>"),
       "line 6, in <SPEC-HIERARCHY>, the hierarchy entry's object Z names no SPEC-OBJECT"},
      {"duplicate",
       Minimal("<SPEC-OBJECTS><SPEC-OBJECT IDENTIFIER=\"A\"/>\n<SPEC-OBJECT IDENTIFIER=\"A\"/></SPEC-OBJECTS>"),
       "line 5, in <SPEC-OBJECT>, the identifier A is given twice (first on line 4)"},
      {"huge-xhtml", Minimal(huge), "in <THE-VALUE>, an XHTML value of more than 8 MiB"},
      {"entities",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE REQ-IF [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
       "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
       "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>\n<REQ-IF><X>&c;</X></REQ-IF>\n",
       "entit"},
      {"external-entity",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE REQ-IF [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n"
       "<REQ-IF><X>&e;</X></REQ-IF>\n",
       "document type declaration"},
  };
  TempDir dir("reqif-bad");
  // One dataset serves for all cases. This works because each has to leave it as it was, so the
  // same copy holds for every comparison.
  const std::string dataset = NewDataset(dir);
  const std::string before = ReadFile(dataset);
  for (const BadInput& bad : cases) {
    const std::string file = std::string(bad.name) + ".reqif";
    WriteFile(dir.File(file), bad.bytes);
    const RunResult run = Project({"import", "--reqif=" + file, "d.xml"}, dir.path());
    // Status 1 is for input that cannot be imported, while 2 is for mistakes in the command line,
    // as the usage test below shows.
    EXPECT_EQ(run.status, 1) << bad.name << ": " << run.err;
    EXPECT_NE(run.err.find("error: cannot import " + file + ": "), std::string::npos) << bad.name << ": " << run.err;
    EXPECT_NE(run.err.find(bad.expected), std::string::npos) << bad.name << ": " << run.err;
    EXPECT_EQ(ReadFile(dataset), before) << bad.name;
    // A backup beside the dataset would mean that the import had begun to save before it found the
    // error.
    EXPECT_FALSE(FileExists(dataset + ".bak")) << bad.name;
  }
}

// An object a tree places twice goes out under two hierarchy identifiers.
TEST(ReqifRoundTrip, AnObjectPlacedTwiceKeepsTheHierarchyIdentifiersUnique) {
  if (!HaveReference()) GTEST_SKIP() << "no ReqIF schema at " << kReference;
  TempDir dir("reqif-twice");
  std::string entries;
  for (const char* object : {"A", "B", "A"}) {
    // The length of the text so far serves as a number: it is 0 at first and grows with each
    // entry, so the three identifiers differ although two entries name the same object.
    entries += std::string("<SPEC-HIERARCHY IDENTIFIER=\"h") + std::to_string(entries.size()) +
               "\" LAST-CHANGE=\"2024-01-01T00:00:00Z\"><OBJECT><SPEC-OBJECT-REF>" + object +
               "</SPEC-OBJECT-REF></OBJECT></SPEC-HIERARCHY>";
  }
  WriteFile(dir.File("in.reqif"),
            Minimal(std::string(kTwoObjects) +
                    "<SPECIFICATIONS><SPECIFICATION IDENTIFIER=\"S\" LAST-CHANGE=\"2024-01-01T00:00:00Z\"><CHILDREN>" +
                    entries + "</CHILDREN></SPECIFICATION></SPECIFICATIONS>"));
  WriteFile(dir.File("d.xml"), "<Project>\n</Project>\n");
  ASSERT_EQ(Project({"import", "--reqif=in.reqif", "d.xml"}, dir.path()).status, 0);
  ASSERT_EQ(Project({"export", "--reqif=out.reqif", "d.xml"}, dir.path()).status, 0);
  // The schema check finds a repeated identifier, as they are XML IDs. A second entry for A under
  // the first one's identifier would fail here.
  const RunResult valid = ValidateReqif(dir, "out.reqif");
  EXPECT_EQ(valid.status, 0) << valid.err;
  const std::string facts = Facts(dir, "out.reqif");
  // The tree still lists A in both places, so uniqueness was not reached by dropping the second
  // one.
  EXPECT_NE(facts.find("\n  A\n  B\n  A"), std::string::npos) << facts;
}

TEST(ReqifImport, HostileArchivesAreRefused) {
  TempDir dir("reqif-zip");
  const std::string dataset = NewDataset(dir);
  const std::string before = ReadFile(dataset);
  // The first archive opens with a good ReqIF file, so only the 64 MiB of zeros beside it can be
  // the reason for refusing it. The backslash in '\\0' is doubled so that Python sees the escape
  // and the C++ string does not end there.
  const std::string make =
      "import zipfile\n"
      "ok = open('" +
      kFixtures +
      "/fuel-system-requirements.reqif').read()\n"
      "with zipfile.ZipFile('bomb.reqifz', 'w', zipfile.ZIP_DEFLATED) as z:\n"
      "    z.writestr('a.reqif', ok)\n"
      "    z.writestr('zeros.bin', b'\\0' * (64 << 20))\n"
      "with zipfile.ZipFile('escape.reqifz', 'w', zipfile.ZIP_DEFLATED) as z:\n"
      "    z.writestr('../a.reqif', ok)\n"
      "with zipfile.ZipFile('empty.reqifz', 'w') as z:\n"
      "    z.writestr('readme.txt', 'nothing')\n";
  // Fatal, because without the archives the cases below would fail for the wrong reason.
  ASSERT_EQ(RunProgram({"/usr/bin/python3", "-c", make}, dir.path()).status, 0);
  WriteFile(dir.File("not-a-zip.reqifz"), "PK but no archive");
  // The expected text for the large entry stops before the size, which leaves the number out of
  // the check.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"bomb.reqifz", "(entry zeros.bin): refused: it unpacks to "},
      {"escape.reqifz", "(entry ../a.reqif): refused: its name leaves the archive's folder"},
      {"empty.reqifz", "the archive holds no .reqif file"},
      {"not-a-zip.reqifz", "cannot open not-a-zip.reqifz as a zip archive"},
  };
  for (const auto& one : cases) {
    const RunResult run = Project({"import", "--reqif=" + one.first, "d.xml"}, dir.path());
    EXPECT_EQ(run.status, 1) << one.first;
    EXPECT_NE(run.err.find(one.second), std::string::npos) << one.first << ": " << run.err;
    EXPECT_EQ(ReadFile(dataset), before);
  }
  // The name "../a.reqif" would put the file next to the temporary folder, so that is where to
  // look for it.
  EXPECT_FALSE(FileExists(dir.path() + "/../a.reqif"));
}

TEST(ReqifCommands, UsageMistakesAndOutputOverInput) {
  TempDir dir("reqif-usage");
  NewDataset(dir);
  // Mistakes seen from the arguments give status 2: no --reqif for either command, an output that
  // is the dataset itself and would replace it, and a document code that does not exist.
  EXPECT_EQ(Project({"export", "d.xml"}, dir.path()).status, 2);
  EXPECT_EQ(Project({"import", "d.xml"}, dir.path()).status, 2);
  EXPECT_EQ(Project({"export", "--reqif=d.xml", "d.xml"}, dir.path()).status, 2);
  EXPECT_EQ(Project({"export", "--document=XYZ", "--reqif=o.reqif", "d.xml"}, dir.path()).status, 2);
  // The arguments are well formed here and the file is a good one. What fails is finding the item
  // in the dataset, so the status is 1 and the message names the path that was asked for.
  const RunResult under = Project(
      {"import", "--reqif=" + kFixtures + "/fuel-system-requirements.reqif", "--under=No/Such", "d.xml"}, dir.path());
  EXPECT_EQ(under.status, 1);
  EXPECT_NE(under.err.find("no item \"No/Such\""), std::string::npos) << under.err;
}

}  // namespace
}  // namespace rurirud::testing
