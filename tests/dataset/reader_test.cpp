// The dataset reader: error codes with their recorded positions, the
// attribute and name rules, text decoding and the text-buffer lines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "dataset/applicability_markings.h"
#include "dataset/byte_source.h"
#include "tests/dataset/dataset_test_util.h"

namespace rurirud {
namespace {

using testing::AddChild;
using testing::LoadBytes;
using testing::TempDir;
using testing::WriteFile;

struct ReaderCase {
  const char* name;
  std::string bytes;
  int code;
  // The record keeps the cause where it arose, so it can differ from the returned code. A failure
  // in a nested run returns 13 while the record holds the inner 9, 2 or 12, and the root mismatch
  // 107 leaves a cleared record with code 0.
  int record_code;
  // Where the recorded position points: the first occurrence of `at` in the
  // bytes plus `offset`; no `at` means no position recorded.
  const char* at;
  long offset;
};

std::string Repeat(char c, size_t n) { return std::string(n, c); }

// A literal with its NUL bytes.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
  // The explicit length keeps zero bytes inside the literal, where a plain conversion would stop
  // at the first one. N counts the terminating zero, hence the minus one.
  return std::string(literal, N - 1);
}

// A start tag of exactly `length` characters between "<" and ">".
std::string StartTagOfLength(size_t length) {
  // The fixed part is 10 characters, so 4095 adds 4085 spaces. A length below 10 would wrap around
  // in the unsigned subtraction.
  std::string tag = "A HINT=\"x\"";
  tag.append(length - tag.size(), ' ');
  return "<" + tag + ">";
}

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, the
// raw bytes of the struct would land in the test output.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

// The limit of 4095 characters between the angle brackets is tried from both sides, and the slash
// of an end tag counts. An end tag with 4095 letters therefore has 4096 characters and fails,
// which is why a root tag of 4095 letters opens but cannot be closed. A wrong end tag gives 12 on
// an item without children, while an item that has children loads in spite of it.
const ReaderCase kReaderCases[] = {
    {"SmallTree", "<R>\n <A HINT=\"\">x</A>\n</R>\n", 0, 0, nullptr, 0},
    {"BytesBeforeRootSkipped", "junk\n<R>text of root<A>x</A></R>", 0, 0, nullptr, 0},
    {"RootWithoutItems", "<R></R>", 0, 0, nullptr, 0},
    {"WrongEndTagOfItemWithChildren", "<R><A>t<B>u</B></Z></R>", 0, 0, nullptr, 0},
    {"NulBytesInTextAndName", Bytes("<R><A\0B>a\0b</A\0B></R>"), 0, 0, nullptr, 0},
    {"StartTagOf4095Characters", "<R>" + StartTagOfLength(4095) + "t</A></R>", 0, 0, nullptr, 0},
    {"CutInsideText", "<R><A>abc", 9, 9, "abc", 0},
    {"CutInsideNestedText", "<R><A>t<B>uu", 13, 9, "uu", 0},
    {"CutJustAfterText", "<R><A>abc<", 11, 11, "<A", 0},
    {"CutInsideEndTag", "<R><A>abc</A", 11, 11, "<A", 0},
    {"TagAfterTextOf4096Characters", "<R><A>t</" + Repeat('A', 4095) + "></R>", 11, 11, "<A", 0},
    {"CutWhereItemExpected", "<R><A>abc</A>", 2, 2, "<A", 0},
    {"CutWhereNestedItemExpected", "<R><A>t<B>u</B>", 13, 2, "<B", 0},
    {"StartTagOf4096Characters", "<R>" + StartTagOfLength(4096) + "t</A></R>", 2, 2, "<R>", 3},
    {"LeafEndTagNamesOtherTitle", "<R>\n<A>abc</B></R>", 12, 12, "<R>", 3},
    {"NestedLeafEndTagNamesOtherTitle", "<R>\n<A>t\n<B>u</C></A></R>", 13, 12, "<B", 0},
    {"SecondRunFailsDeeper", "<R><A>t<B>u</B></A><C>v<D>w</E></C></R>", 13, 12, "<D", 0},
    {"RootEndTagNamesOtherRoot", "<R><A>t</A></Q>", 107, 0, nullptr, 0},
    {"XmlDeclarationTakenForRoot", "<?xml version=\"1.0\"?>\n<R><A>x</A></R>\n", 2, 2, "?>", 2},
    {"RootTagOf4095CharactersCannotBeClosed", "<" + Repeat('R', 4095) + "></" + Repeat('R', 4095) + ">", 2, 2, "></",
     1},
};

class ReaderCodes : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderCodes, GivesCodeAndRecord) {
  const ReaderCase& c = GetParam();
  RootItem root;
  // These values match no expected result, so a load that fails to touch the record shows up. Even
  // the successful cases must replace them, with code 0 and position -1.
  LastLoadError() = {77, 1234};
  ::testing::internal::CaptureStdout();
  const int code = LoadBytes(c.bytes, root.item);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, c.code);
  EXPECT_EQ(LastLoadError().code, c.record_code);
  // For the XML declaration case "?>" is found at 19, and the offset of 2 gives 21, the byte after
  // the tag. In a new row `at` must occur in the bytes: a search without a match becomes -1 in the
  // cast, which reads like no position at all.
  const long position = c.at == nullptr ? -1 : static_cast<long>(c.bytes.find(c.at)) + c.offset;
  EXPECT_EQ(LastLoadError().position, position);
  // A failed load leaves no partial tree. This also holds for 107, where the items were well
  // formed and just the root's end tag is wrong.
  if (code != 0) {
    EXPECT_EQ(root.item.child, nullptr);
    EXPECT_TRUE(root.item.title.empty());
  }
}

// The name of each row becomes part of the test name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ReaderCodes, ::testing::ValuesIn(kReaderCases),
                         [](const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

// Failures before the items are reached leave the record alone.
struct RootCase {
  const char* name;
  std::string bytes;
};

// In none of these files can a root start tag be read: it is absent, unclosed or, with 4096
// characters, one over the limit.
const RootCase kRootCases[] = {
    {"EmptyFile", ""},
    {"NoTagAtAll", "just some words\n"},
    {"RootTagNotClosed", "<R HINT=\"x\""},
    {"RootTagOf4096Characters", "<" + Repeat('R', 4096) + "></R>"},
};

void PrintTo(const RootCase& c, std::ostream* os) { *os << c.name; }

class RootFailures : public ::testing::TestWithParam<RootCase> {};

TEST_P(RootFailures, Give102AndKeepRecord) {
  RootItem root;
  // The root starts with a title and a child so that the last two checks prove that the load
  // removed them, and not that they were never there.
  root.item.title = "old";
  AddChild(root.item, "Old child");
  LastLoadError() = {77, 1234};
  EXPECT_EQ(LoadBytes(GetParam().bytes, root.item), 102);
  // The table of item failures expects the opposite: once the items are reached, 77 and 1234 are
  // overwritten.
  EXPECT_EQ(LastLoadError().code, 77);
  EXPECT_EQ(LastLoadError().position, 1234);
  EXPECT_EQ(root.item.child, nullptr);
  EXPECT_TRUE(root.item.title.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, RootFailures, ::testing::ValuesIn(kRootCases),
                         [](const ::testing::TestParamInfo<RootCase>& info) { return info.param.name; });

TEST(Reader, MissingFileGives101AndEmptiesRoot) {
  testing::TempDir dir("missing");
  RootItem root;
  root.item.title = "old";
  AddChild(root.item, "Old child");
  LastLoadError() = {77, 1234};
  // The root is emptied although no byte could be read, so a caller cannot go on with the old tree
  // after a failed load.
  EXPECT_EQ(LoadDataset(dir.File("none.xml"), root.item, false), 101);
  EXPECT_EQ(LoadDataset(dir.path(), root.item, false), 101);  // a directory is no dataset
  EXPECT_EQ(LastLoadError().position, 1234);
  EXPECT_EQ(root.item.child, nullptr);
  EXPECT_TRUE(root.item.title.empty());
}

// Loads "<Root>" + items + "</Root>" and gives the first item.
class OneItem {
 public:
  explicit OneItem(const std::string& items, bool do254_mode = false) {
    ::testing::internal::CaptureStdout();
    // The line feeds shift byte positions, so this helper suits checks of items and not of
    // recorded positions. The load's console lines are captured to keep them out of the test
    // output.
    code_ = LoadBytes("<Root>\n" + items + "\n</Root>\n", root_.item, do254_mode);
    ::testing::internal::GetCapturedStdout();
  }
  int code() const { return code_; }
  const DataItem& root() const { return root_.item; }
  const DataItem& item() const {
    // Check code() before calling this. The expectation only reports a null child and does not
    // return, so the next line would still dereference it. The reference is valid as long as this
    // object lives.
    EXPECT_NE(root_.item.child, nullptr);
    return *root_.item.child;
  }

 private:
  RootItem root_;
  int code_ = -1;
};

TEST(ReaderAttributes, NamesHintDocumentAndLevel) {
  OneItem one("<Scope_of_Work TYPE=\"Scope\" HINT=\"Describe&#46;\" SRD=\"YES\" BB=\"Y2\">t</Scope_of_Work>");
  ASSERT_EQ(one.code(), 0);
  const DataItem& item = one.item();
  EXPECT_EQ(item.title, "Scope of Work");
  EXPECT_EQ(item.type, "Scope");
  EXPECT_EQ(item.hint, "Describe.");
  // SRD is document 8, and the loop also shows that no other document is switched on by it.
  for (int i = 0; i < kDocumentCount; ++i) EXPECT_EQ(item.documents[i], i == 8 ? 1 : 0) << i;
  // BB is entry 4. Y2 is stored as 0x11, with 0x01 for the letter Y and 0x10 for the digit 2.
  for (int i = 0; i < kApplicabilityCount; ++i) EXPECT_EQ(item.applicability[i], i == 4 ? 0x11u : 0u) << i;
  EXPECT_EQ(item.colour, &kLoadedColour);
  EXPECT_EQ(item.parent, &one.root());
}

TEST(ReaderAttributes, NamesIgnoreCaseButLevelLettersDoNot) {
  // The value of a document attribute ignores case too, as srd="yes" counts. Level values do not:
  // "y2" leaves entry 4 at zero, while "Y1" under the mixed-case name Ba gives 0x21.
  OneItem one("<A hint=\"x\" srd=\"yes\" bb=\"y2\" Ba=\"Y1\">t</A>");
  ASSERT_EQ(one.code(), 0);
  EXPECT_EQ(one.item().hint, "x");
  EXPECT_EQ(one.item().documents[8], 1);
  EXPECT_EQ(one.item().applicability[4], 0u);
  EXPECT_EQ(one.item().applicability[3], 0x21u);
}

struct LevelValue {
  const char* value;
  uint32_t entry;
};

TEST(ReaderAttributes, LevelValues) {
  // One unknown character voids the whole value, so Y3 and X1 both give 0 and not half an entry.
  // Characters after the second are ignored, and entities are decoded first: &#89; is Y, which
  // makes the last value Y1.
  const LevelValue cases[] = {{"Y", 0},  {"N1", 0x20}, {"I2", 0x12}, {"Y1", 0x21},     {"NN", 0},       {"IN", 0x02},
                              {"Y3", 0}, {"X1", 0},    {"", 0},      {"Y2junk", 0x11}, {"&#89;1", 0x21}};
  for (const LevelValue& c : cases) {
    OneItem one(std::string("<A BC=\"") + c.value + "\">t</A>");
    ASSERT_EQ(one.code(), 0) << c.value;
    EXPECT_EQ(one.item().applicability[5], c.entry) << c.value;
  }
}

TEST(ReaderAttributes, MalformedWordsAreIgnored) {
  // "HINT="a" and "b"" are two words, neither complete.
  OneItem spaced("<A HINT=\"a b\" SRD=YES SDS=\"YES SAS=\"yes\"x>t</A>");
  ASSERT_EQ(spaced.code(), 0);
  EXPECT_EQ(spaced.item().hint, "");
  // SRD=YES has no quotes and the value of SDS has no closing quote before the white space, so
  // neither switches its document on. The load itself still succeeds.
  EXPECT_EQ(spaced.item().documents[8], 0);
  EXPECT_EQ(spaced.item().documents[6], 0);
  EXPECT_EQ(spaced.item().documents[13], 1);  // characters after the closing quote are ignored
}

TEST(ReaderAttributes, EachWhiteSpaceEndsAWordAndOtherLowBytesDoNot) {
  // Long words, so that the white space falls anywhere in a run of eight bytes.
  for (const char space : {' ', '\t', '\n', '\v', '\f', '\r'}) {
    // Seventeen lengths move the white space after the hint through every position of an
    // eight-byte block at least twice.
    for (size_t length = 1; length <= 17; ++length) {
      const std::string hint(length, 'h');
      OneItem one(std::string("<Long_Name_") + space + "HINT=\"" + hint + "\"" + space + "SRD=\"YES\">t</Long_Name_>");
      ASSERT_EQ(one.code(), 0) << int(space) << " " << length;
      // The trailing underscore becomes a trailing space and stays, as titles are not trimmed.
      EXPECT_EQ(one.item().title, "Long Name ");
      EXPECT_EQ(one.item().hint, hint) << int(space) << " " << length;
      EXPECT_EQ(one.item().documents[8], 1) << int(space) << " " << length;
    }
  }
  // Bytes below the space that are not white space stay inside the word.
  OneItem kept(
      Bytes("<A HINT=\"a\x01"
            "b\x1f"
            "_\x00"
            "c_long_value\" SRD=\"YES\">t</A>"));
  ASSERT_EQ(kept.code(), 0);
  // The literals are split because a hex escape takes in all hex digits that follow: "\x01b" would
  // be one character. The underscores in the hint become spaces as they do in a title.
  EXPECT_EQ(kept.item().hint, Bytes("a\x01"
                                    "b\x1f"
                                    " \x00"
                                    "c long value"));
  EXPECT_EQ(kept.item().documents[8], 1);
}

TEST(ReaderAttributes, LaterAttributeWinsAndTypeIsVerbatim) {
  OneItem one("<A_b TYPE=\"x&#95;y\" HINT=\"one\" HINT=\"two_words\" SRD=\"YES\" SRD=\"NO\">t</A_b>");
  ASSERT_EQ(one.code(), 0);
  EXPECT_EQ(one.item().title, "A b");
  // TYPE keeps its entity as written, while the hint below has its underscore turned into a space.
  EXPECT_EQ(one.item().type, "x&#95;y");
  EXPECT_EQ(one.item().hint, "two words");
  // The later SRD="NO" takes back the earlier YES, so a document attribute can clear a mark as
  // well as set it.
  EXPECT_EQ(one.item().documents[8], 0);
}

TEST(ReaderAttributes, AtMostThirtyTwoAttributeWords) {
  std::string filler;
  // With 31 fillers SRD is the 32nd word and is read. The extra Y in the second item makes it the
  // 33rd, which is dropped without an error.
  for (int i = 0; i < 31; ++i) filler += " X" + std::to_string(i) + "=\"1\"";
  OneItem fits("<A" + filler + " SRD=\"YES\">t</A>");
  OneItem beyond("<A" + filler + " Y=\"2\" SRD=\"YES\">t</A>");
  ASSERT_EQ(fits.code(), 0);
  ASSERT_EQ(beyond.code(), 0);
  EXPECT_EQ(fits.item().documents[8], 1);
  EXPECT_EQ(beyond.item().documents[8], 0);
}

struct NameCase {
  const char* encoded;
  const char* title;
};

TEST(ReaderNames, Decoding) {
  // A line feed survives decoding, but other codes outside printable ASCII, such as 9, 127 and
  // 233, become a dot. Leading zeros and a sign are accepted, so &#065; is A and &#+66; is B,
  // while -66 gives a dot. Hex forms and entities without a semicolon stay as written. &#95;
  // yields a real underscore, which the change of underscores to spaces does not touch.
  const NameCase cases[] = {
      {"Scope_of_Work_&#40;A&#41;", "Scope of Work (A)"},
      {"a&#10;b", "a\nb"},
      {"a&#9;b&#127;c&#233;d", "a.b.c.d"},
      {"a&#65", "a&#65"},
      {"a&#x41;b", "a&#x41;b"},
      {"a&#065;b&#+66;c&#-66;", "aAbBc."},
      {"&#99999999999;", "."},
      {"&#95;", "_"},
  };
  for (const NameCase& c : cases) {
    OneItem one(std::string("<") + c.encoded + ">t</" + c.encoded + ">");
    ASSERT_EQ(one.code(), 0) << c.encoded;
    EXPECT_EQ(one.item().title, c.title) << c.encoded;
    // Without a TYPE attribute the type is the tag name in its encoded form.
    EXPECT_EQ(one.item().type, c.encoded);
  }
}

struct TextCase {
  const char* raw;
  const char* text;
};

TEST(ReaderText, TwoDecodingPasses) {
  // Pass 1 decodes decimal entities and pass 2 the named ones, in any case. Pass 2 does not read
  // its own result again, so &amp;lt; ends as &lt;. The numeric rule is stricter than for names:
  // leading zeros, 9, 31, 159 and 256 stay as written, while 126 and 160 are decoded to one byte.
  // White space is trimmed after pass 1, as the &#32; at the ends of the seventh text disappears.
  const TextCase cases[] = {
      {" \n\t &lt;b&gt;, &amp; and &#169; \r\n ", "<b>, & and \xA9"},
      {"&AMP;&Lt;&gT;&#38;&#60;&#62;", "&<>&<>"},
      {"&#38;lt;", "<"},     // pass 1 makes the entity that pass 2 reads
      {"&amp;lt;", "&lt;"},  // what the writer makes of a typed &lt;
      {"&#065;&#9;&#31;&#159;&#256;&#0065;", "&#065;&#9;&#31;&#159;&#256;&#0065;"},
      {"&#65;&#126;&#160;&#32;x", "A~\xA0 x"},
      {"&#32;&#32;x&#32;", "x"},
      {"\xA0x\xA0", "\xA0x\xA0"},  // bytes above 127 are no white space
      {"a&b;c&", "a&b;c&"},
  };
  for (const TextCase& c : cases) {
    OneItem one(std::string("<A>") + c.raw + "</A>");
    ASSERT_EQ(one.code(), 0) << c.raw;
    EXPECT_EQ(one.item().text, c.text) << c.raw;
  }
}

// A text is decoded from the read buffer when it lies whole in it, and from
// a copy when the buffer ends inside it: both give the same.
TEST(ReaderText, SameDecodingWhereverTheReadBufferEnds) {
  const TextCase cases[] = {
      {" \n &#38;lt;x&amp;y&#60;&#200;&AMP;z&#9; ", "<x&y<\xC8&z&#9;"},
      {"&#32;plain&#32;", "plain"},
  };
  const std::string head = "<R><A>";
  const std::string between = "</A><B>";
  for (const TextCase& c : cases) {
    const size_t length = std::strlen(c.raw);
    // At 0 the text starts with the second buffer. At `length` it just fits, but the "<" that ends
    // it comes with the next read, and at `length + 1` that "<" is in the first buffer too.
    for (size_t before_end = 0; before_end <= length + 1; ++before_end) {
      // B's text begins `before_end` bytes before the first buffer ends.
      const size_t text_at = ByteSource::kBufferSize - before_end;
      // The head is 6 bytes and the part between is 7, so padding of text_at - 13 puts the first
      // byte of B's text exactly at text_at.
      const std::string pad(text_at - head.size() - between.size(), 'p');
      RootItem root;
      ::testing::internal::CaptureStdout();
      const int code = LoadBytes(head + pad + between + c.raw + "</B></R>", root.item);
      ::testing::internal::GetCapturedStdout();
      ASSERT_EQ(code, 0) << before_end;
      ASSERT_NE(root.item.child->next, nullptr);
      EXPECT_EQ(root.item.child->next->text, c.text) << c.raw << ", " << before_end << " bytes before the end";
      EXPECT_EQ(root.item.child->text, pad);
    }
  }
}

TEST(ReaderRoot, TitleFromTagAndAttributesNotRead) {
  RootItem root;
  // These values are set beforehand to show that the load leaves them alone. BA="I1" in the root
  // tag would otherwise turn entry 3 from 0x21 into 0x22.
  root.item.applicability[3] = 0x21;
  root.item.documents[2] = 1;
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(LoadBytes("<My_Root&#33; HINT=\"h\" SRD=\"YES\" BA=\"I1\">root text<A>t</A></My_Root&#33;>", root.item), 0);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(root.item.type, "My_Root&#33;");
  EXPECT_EQ(root.item.title, "My Root!");
  EXPECT_EQ(root.item.hint, "");
  EXPECT_EQ(root.item.text, "");
  EXPECT_EQ(root.item.documents[8], 0);
  EXPECT_EQ(root.item.documents[2], 1);
  EXPECT_EQ(root.item.applicability[3], 0x21u);
}

TEST(ReaderTree, SiblingsChildrenAndParents) {
  OneItem one("<A>a<B>b</B><C>c<D>d</D></C></A><E>e</E>");
  ASSERT_EQ(one.code(), 0);
  const DataItem& a = one.item();
  ASSERT_NE(a.next, nullptr);
  EXPECT_EQ(a.next->title, "E");
  EXPECT_EQ(a.next->next, nullptr);
  ASSERT_NE(a.child, nullptr);
  EXPECT_EQ(a.child->title, "B");
  EXPECT_EQ(a.child->parent, &a);
  const DataItem* c = a.child->next;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->text, "c");
  ASSERT_NE(c->child, nullptr);
  EXPECT_EQ(c->child->title, "D");
  EXPECT_EQ(c->child->parent, c);
}

TEST(ReaderRun, ReadsOneRunUpToTheEndTagThatClosesIt) {
  testing::TempDir dir("run");
  const std::string path = dir.File("run.xml");
  // The file begins directly with items, as ReadItems expects the parent's start tag to be behind
  // it. The item D after the closing tag must stay unread.
  testing::WriteFile(path, "<A>a<B>b</B></A><C>c</C></Parent> <D>after</D>");
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ByteSource in(fd);
  DataItem parent;
  std::string end_tag;
  LastLoadError() = {77, 1234};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(ReadItems(1, in, parent, end_tag), 0);
  ::testing::internal::GetCapturedStdout();
  ::close(fd);
  // The end tag is handed back without its brackets and not compared with the parent, which leaves
  // that check to the caller.
  EXPECT_EQ(end_tag, "/Parent");
  EXPECT_EQ(LastLoadError().code, 77);  // only level 0 clears the record
  ASSERT_NE(parent.child, nullptr);
  EXPECT_EQ(parent.child->child->title, "B");
  EXPECT_EQ(parent.child->next->title, "C");
  EXPECT_EQ(parent.child->next->next, nullptr);
  // The position counts the bytes consumed, here 33, and not those already fetched into the
  // buffer.
  EXPECT_EQ(in.Position(), static_cast<long>(std::string("<A>a<B>b</B></A><C>c</C></Parent>").size()));
  // The parent is a plain item on the stack, so the items read below it are released by hand.
  FreeSubtree(&parent);
}

// The text is compared byte for byte, including the double spaces and the space before one of the
// line feeds.
const char* const kLatexNote =
    "-------------------------------------------------\n"
    "NOTE:  If the text fields are TOO large, you will\n"
    "eventually exceed the capacity of LaTeX (used by\n"
    "DocBook) to process the documents output by\n"
    "Rurirud.  If this happens, it may be fixable\n"
    "by enlarging the 'hash_extra' field in the TeX\n"
    "configuration file texmf.cnf, and then executing\n"
    "\"fmtutil --all\".  However, this is a TeX issue\n"
    "rather than a Rurirud-specific issue, and \n"
    "you may need to research it as such.\n"
    "-------------------------------------------------\n";

TEST(ReaderTextBuffer, GrowthLinesAndNote) {
  // The buffer and its size are shared by all loads in the process. Without the reset the expected
  // lines would depend on which tests ran before.
  ResetTextBufferForTesting();
  const std::string big(40000, 'x');
  const std::string bigger(70000, 'y');
  const std::string file =
      "<R>\n<A>" + big + "</A>\n<B>small</B>\n<C>" + bigger + "</C>\n<D>" + std::string(98303, 'z') + "</D>\n</R>\n";
  const long a = static_cast<long>(file.find("<A>")) + 3;
  const long c = static_cast<long>(file.find("<C>")) + 3;
  RootItem root;
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(LoadBytes(file, root.item), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // The buffer grows in steps of 32768 and needs one byte more than the text. 40000 characters
  // take two steps and 70000 a third, while 98303 with the terminating zero fill 98304 exactly and
  // print nothing. The note follows the growth to 65536 and is not repeated at 98304. The number
  // after @ is the byte where the text starts, 7 for A.
  const std::string expected = "Enlarging text buffer to 32768 bytes @" + std::to_string(a) + ".\n" +
                               "Enlarging text buffer to 65536 bytes @" + std::to_string(a) + ".\n" + kLatexNote +
                               "Enlarging text buffer to 98304 bytes @" + std::to_string(c) + ".\n";
  EXPECT_EQ(out, expected);
  EXPECT_EQ(root.item.child->text, big);
  EXPECT_EQ(TextBufferSize(), 98304);

  // The buffer outlives the load: the next one prints nothing for such texts,
  // and one more byte than fits (with its terminating zero) grows it again.
  RootItem again;
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(LoadBytes("<R><A>" + std::string(98304, 'q') + "</A></R>", again.item), 0);
  // Position 6 is the length of "<R><A>", as positions start anew with each file. The note does
  // not return with this growth.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Enlarging text buffer to 131072 bytes @6.\n");
}

// A load given a sink of its own prints nothing: the same lines are kept,
// each growth line and the note an entry of its own.
TEST(ReaderTextBuffer, LinesGivenToASinkAreNotPrinted) {
  ResetTextBufferForTesting();
  TempDir dir("sink");
  const std::string path = dir.File("dataset.xml");
  WriteFile(path, "<R><A>" + std::string(40000, 'x') + "</A></R>");
  RootItem root;
  CollectingDiagnostics lines;
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(LoadDataset(path, root.item, false, lines), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(lines.ConsoleText(),
            "Enlarging text buffer to 32768 bytes @6.\n"
            "Enlarging text buffer to 65536 bytes @6.\n" +
                std::string(kLatexNote));
  // Two growth lines and one note make the three entries.
  EXPECT_EQ(lines.TextsOf(DiagnosticKind::kProgress).size(), 3u);
}

TEST(ReaderTextBuffer, FirstTextOfRunAlwaysGrowsAndTruncatedTextStillCounts) {
  ResetTextBufferForTesting();
  RootItem root;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(LoadBytes("<R><A></A></R>", root.item), 0);
  // After a reset even an empty text takes the first step to 32768.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Enlarging text buffer to 32768 bytes @6.\n");
  ::testing::internal::CaptureStdout();
  // The text needs 32769 bytes with its zero, so the buffer grows and the note appears although
  // the file then ends without a tag and the load fails with 9.
  EXPECT_EQ(LoadBytes("<R><A>" + std::string(32768, 'x'), root.item), 9);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            std::string("Enlarging text buffer to 65536 bytes @6.\n") + kLatexNote);
  EXPECT_EQ(LastLoadError().code, 9);
  EXPECT_EQ(LastLoadError().position, 6);
}

TEST(ReaderPropagation, ParentsCoverDescendantsAndTurnGreen) {
  OneItem one("<A BA=\"Y2\">a<B>b<C BB=\"I1\" BA=\"N1\">c</C></B><D BE=\"YN\">d</D></A>");
  ASSERT_EQ(one.code(), 0);
  const DataItem& a = one.item();
  const DataItem& b = *a.child;
  const DataItem& c = *b.child;
  const DataItem& d = *b.next;
  // C carries I1 in entry 4, which is 0x22. B has no levels of its own and takes over both entries
  // of C, and A then takes them from B.
  EXPECT_EQ(c.applicability[4], 0x22u);
  EXPECT_EQ(c.colour, &kLoadedColour);
  EXPECT_EQ(b.applicability[3], 0x20u);
  EXPECT_EQ(b.applicability[4], 0x22u);
  EXPECT_EQ(b.colour, &kRaisedColour);
  // The two halves are merged separately: Y from A's 0x11 is kept and the category of C's 0x20
  // wins over 2. Joining the bits would give 0x31 instead.
  EXPECT_EQ(a.applicability[3], 0x21u);  // Y2 with N1 below: yes, CC1
  EXPECT_EQ(a.applicability[4], 0x22u);
  EXPECT_EQ(a.applicability[7], 0x01u);
  EXPECT_EQ(a.colour, &kRaisedColour);
  EXPECT_EQ(d.colour, &kLoadedColour);
  // The root is never raised.
  for (uint32_t entry : one.root().applicability) EXPECT_EQ(entry, 0u);
  EXPECT_EQ(one.root().colour, &kLoadedColour);
}

TEST(ReaderPropagation, Do254ModeClearsObjectivesBelowRoot) {
  OneItem one("<A BA=\"Y2\">a<B BB=\"I1\">b</B></A><E BC=\"IN\">e</E>", true);
  ASSERT_EQ(one.code(), 0);
  const DataItem& a = one.item();
  // The letter half is cleared and the category stays: Y2 goes from 0x11 to 0x10, I1 from 0x22 to
  // 0x20, and IN, which has no category, to 0.
  EXPECT_EQ(a.applicability[3], 0x10u);
  EXPECT_EQ(a.applicability[4], 0x20u);
  EXPECT_EQ(a.colour, &kRaisedColour);
  EXPECT_EQ(a.child->applicability[4], 0x20u);
  EXPECT_EQ(a.next->applicability[5], 0x00u);
}

TEST(ReaderPropagation, Do254ChildlessRootLosesObjectives) {
  RootItem root;
  root.item.applicability[3] = 0x21;
  DataItem& leaf = *AddChild(root.item, "c");
  root.item.applicability[4] = 0x21;
  leaf.applicability[4] = 0x12;
  // Without children the starting item loses its objective, 0x12 becoming 0x10, just as the lonely
  // root does below.
  PropagateApplicability(leaf, true);  // the pass starts here: depth 0
  EXPECT_EQ(leaf.applicability[4], 0x10u);
  PropagateApplicability(root.item, true);
  EXPECT_EQ(root.item.applicability[4], 0x21u);  // a root with children keeps its entries

  RootItem lonely;
  lonely.item.applicability[3] = 0x21;
  PropagateApplicability(lonely.item, true);
  EXPECT_EQ(lonely.item.applicability[3], 0x20u);
}

// A load raises applicability and counts the markings while it reads. The
// reference: the same items read without that, then the separate walks.
struct WalkedLoad {
  RootItem root;
  ApplicabilityMarkings markings;
};

// The result goes through a parameter because the fatal GoogleTest assertions work only in
// functions that return void.
void ReadThenWalk(const std::string& path, bool do254_mode, WalkedLoad& out) {
  const std::string bytes = testing::ReadFile(path);
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // The first ">" must be the end of the root's start tag, so nothing containing one may stand
  // before the root in these files.
  ASSERT_GE(::lseek(fd, static_cast<off_t>(bytes.find('>') + 1), SEEK_SET), 0);  // past the root's start tag
  ByteSource in(fd);
  std::string end_tag;
  ::testing::internal::CaptureStdout();
  const int code = ReadItems(1, in, out.root.item, end_tag);
  ::testing::internal::GetCapturedStdout();
  ::close(fd);
  ASSERT_EQ(code, 0) << path;
  // Counting comes before raising. Afterwards parents would hold entries taken from their
  // children, and in DO-254 mode objectives would be gone, so the counts would no longer be those
  // of the file.
  out.markings = CountMarkings(out.root.item);
  PropagateApplicability(out.root.item, do254_mode);
}

void ExpectSameApplicability(const DataItem& loaded, const DataItem& walked, const std::string& where) {
  std::vector<std::pair<const DataItem*, const DataItem*>> pending{{&loaded, &walked}};
  long compared = 0;
  while (!pending.empty()) {
    // The pair is copied, not referenced, because the next line removes it from the stack.
    const auto [a, b] = pending.back();
    pending.pop_back();
    // The titles of the roots differ by design: the walked load starts behind the root's tag and
    // never learns its name.
    if (a != &loaded) {
      ASSERT_EQ(a->title, b->title) << where;
    }
    ASSERT_EQ(a->applicability, b->applicability) << where << ": " << a->title;
    ASSERT_EQ(a->colour, b->colour) << where << ": " << a->title;
    ++compared;
    // These two checks return on a difference in shape, so the pushes below never pair an item
    // with a null pointer.
    ASSERT_EQ(a->child == nullptr, b->child == nullptr) << where << ": " << a->title;
    ASSERT_EQ(a->next == nullptr, b->next == nullptr) << where << ": " << a->title;
    if (a->child != nullptr) pending.push_back({a->child, b->child});
    if (a->next != nullptr && a != &loaded) pending.push_back({a->next, b->next});
  }
  // Two empty trees would agree on everything, so at least one item below the root is required.
  EXPECT_GT(compared, 1) << where;
}

// A tree of `count` items with entries of every kind, nested up to six deep,
// from a fixed seed.
std::string MixedTree(int count, unsigned seed) {
  static const char* const kValues[] = {"YN", "Y1", "Y2", "IN", "I1", "I2", "NN", "N1", "N2", "X1", ""};
  std::string file = "<Mixed>\n";
  std::vector<std::string> open;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so they are dropped before the
    // remainders are taken.
    const unsigned roll = seed >> 8;
    // A roll divisible by 3 closes one item, and one divisible by 21 closes all that are open. At
    // six open items at least one is closed, so the new item never becomes the seventh.
    while (!open.empty() && (roll % 3 == 0 || open.size() >= 6)) {
      file += "</" + open.back() + ">\n";
      open.pop_back();
      if (roll % 7 != 0) break;
    }
    const std::string name = "Item_" + std::to_string(i);
    file += "<" + name;
    for (int entry = 0; entry < kApplicabilityCount; ++entry) {
      // Each entry looks at the roll two bits further on, so entries of one item differ. Picks
      // from 11 to 21 leave the attribute out, which is about half of them.
      const unsigned pick = (roll >> (entry * 2)) % 22;
      if (pick < 11) file += std::string(" ") + kApplicabilityAttributes[entry] + "=\"" + kValues[pick] + "\"";
    }
    file += ">text " + std::to_string(i);
    // An even roll closes the item at once. An odd one leaves it open, and items that follow
    // become its children until it is closed.
    if (roll % 2 == 0) {
      file += "</" + name + ">\n";
    } else {
      open.push_back(name);
    }
  }
  // Open items are closed from the innermost outwards, since a wrong end tag on a childless item
  // would make the load fail.
  while (!open.empty()) {
    file += "</" + open.back() + ">";
    open.pop_back();
  }
  return file + "</Mixed>\n";
}

TEST(ReaderPropagation, LoadGivesWhatTheSeparateWalksGive) {
  testing::TempDir dir("walks");
  std::vector<std::string> paths;
  for (const char* example : {"brake-temperature", "fuel-quantity", "pump-controller"}) {
    paths.push_back(std::string(RURIRUD_SOURCE_DIR) + "/examples/" + example + "/" + example + ".xml");
  }
  for (unsigned seed : {1u, 2u, 3u}) {
    paths.push_back(dir.File("mixed-" + std::to_string(seed) + ".xml"));
    testing::WriteFile(paths.back(), MixedTree(400, seed));
  }
  for (const std::string& path : paths) {
    // Each mode gets fresh roots, as raising and clearing change the entries in place.
    for (bool do254 : {false, true}) {
      const std::string where = path + (do254 ? " (DO-254)" : "");
      RootItem loaded;
      ApplicabilityMarkings markings;
      ::testing::internal::CaptureStdout();
      // The markings are counted during this load, and the walked ones in a separate pass over the
      // same file, so equal counts show that both ways see the same entries.
      ASSERT_EQ(LoadDataset(path, loaded.item, do254, &markings), 0) << where;
      ::testing::internal::GetCapturedStdout();
      WalkedLoad walked;
      ReadThenWalk(path, do254, walked);
      ExpectSameApplicability(loaded.item, walked.root.item, where);
      EXPECT_EQ(markings.objective_values, walked.markings.objective_values) << where;
      EXPECT_EQ(markings.control_categories, walked.markings.control_categories) << where;
    }
  }
}

}  // namespace
}  // namespace rurirud
