// Item text to DocBook: a table of texts with their exact output in SGML and XML.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "docgen/text_conversion.h"
#include "tests/docgen/docgen_test_util.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// One row drives two tests: Sgml and Xml convert the same text under different settings and
// compare both the written output and the returned paragraph count. A new conversion rule usually
// needs just a new row in kCases.
struct ConversionCase {
  const char* name;
  std::string text;
  // Compared byte for byte, so the two spaces before each <para>, the line feeds and the choice
  // between named and numeric references all count.
  std::string sgml;  // expected output, DocBook SGML
  std::string xml;   // expected output, DocBook XML 4.5 ("=" : same as SGML)
  // What ConvertItemText must return, the same for both formats. It counts the <para> elements the
  // converter opens itself: a listing or block at the start of a line adds none, and a <para>
  // typed inside a <docbook> block is not counted.
  int paragraphs;
};

// Test names and failure reports show the case by its name.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

const ConversionCase kCases[] = {
    {"TwoLinesTwoParagraphs", "one\n\ntwo", "  <para>one</para>\n  <para>two</para>\n", "=", 2},
    {"LineFeedsOnly", "\n\n\r\n", "", "=", 0},
    {"Empty", "", "", "=", 0},
    {"CarriageReturnsIgnored", "a\r\nb\r", "  <para>a</para>\n  <para>b</para>\n", "=", 2},
    {"MarkupCharactersEscaped", "a < b & c > d &mdash;", "  <para>a &#60; b &#38; c &#62; d &#38;mdash;</para>\n", "=",
     1},
    {"InlineTagsLowerCased", "<EMPHASIS>x</Emphasis> <filename>f</FILENAME>",
     "  <para><emphasis>x</emphasis> <filename>f</filename></para>\n", "=", 1},
    // An inline tag with an attribute is text, and so is its closing tag,
    // which lost its partner.
    {"InlineTagWithAttributeEscaped", "<emphasis role=\"b\">x</emphasis>",
     "  <para>&#60;emphasis role=\"b\"&#62;x&#60;/emphasis&#62;</para>\n", "=", 1},
    // Inline tags pair within their paragraph; one without a partner is text.
    {"NestedPairsKept", "<emphasis>a <filename>f</filename></emphasis>",
     "  <para><emphasis>a <filename>f</filename></emphasis></para>\n", "=", 1},
    {"UnclosedInlineTagIsText", "<emphasis>x", "  <para>&#60;emphasis&#62;x</para>\n", "=", 1},
    {"UnopenedClosingTagIsText", "x</EMPHASIS>", "  <para>x&#60;/EMPHASIS&#62;</para>\n", "=", 1},
    {"CrossedTagsKeepTheInnerPair", "<emphasis><filename>a</emphasis></filename>",
     "  <para>&#60;emphasis&#62;<filename>a&#60;/emphasis&#62;</filename></para>\n", "=", 1},
    {"TagOpenAcrossALineBreakIsText", "<emphasis>a\nb</emphasis>",
     "  <para>&#60;emphasis&#62;a</para>\n  <para>b&#60;/emphasis&#62;</para>\n", "=", 2},
    {"ListingNeverClosedIsText", "x <programlisting>a\nb",
     "  <para>x &#60;programlisting&#62;a</para>\n  <para>b</para>\n", "=", 2},
    {"ListingInsideInlineElementIsText", "<emphasis>a<programlisting>b</programlisting></emphasis>",
     "  <para><emphasis>a&#60;programlisting&#62;b&#60;/programlisting&#62;</emphasis></para>\n", "=", 1},
    {"ClosingListingTagWithoutListingIsText", "a</programlisting>", "  <para>a&#60;/programlisting&#62;</para>\n", "=",
     1},
    {"UnknownTagEscaped", "<bold>x</bold>", "  <para>&#60;bold&#62;x&#60;/bold&#62;</para>\n", "=", 1},
    {"Utf8AndLatin1", "\xC3\xA9 \xE9 \xE2\x86\x92 \xC4\x80", "  <para>&eacute; &eacute; &rarr; &#256;</para>\n", "=",
     1},
    // euro is not defined by the DocBook 3.1 SGML DTD, nor by the XML ones.
    {"NameMissingFromTheDtdBecomesNumeric", "\xE2\x82\xAC \xCE\x91 \xCE\xB1", "  <para>&#8364; &#913; &alpha;</para>\n",
     "=", 1},
    // The XML ISO sets bind lang to another character than HTML does.
    {"NameBoundElsewhereInXml", "\xE2\x8C\xA9", "  <para>&lang;</para>\n", "  <para>&#9001;</para>\n", 1},
    {"ListingKeepsAscii", "x <programlisting>if (a && b &lt; c) > d\n  e</PROGRAMLISTING>y",
     "  <para>x <programlisting>if (a &amp;&amp; b &lt; c) > d\n  e</programlisting>\ny</para>\n", "=", 1},
    // XML content may not hold "]]>".
    {"ListingEscapesTheEndOfACdataSection", "<programlisting>a]]>b ]>]]]></programlisting>",
     "<programlisting>a]]&gt;b ]>]]]&gt;</programlisting>\n", "=", 0},
    // Raw bytes above 0x7F would make the document invalid: references instead.
    {"ListingWritesNonAsciiAsReferences", "<programlisting>caf\xE9 \xE2\x80\x99q\xE2\x80\x99</programlisting>",
     "<programlisting>caf&eacute; &rsquo;q&rsquo;</programlisting>\n", "=", 0},
    {"ListingAtLineStartOpensNoParagraph", "<programlisting>a\n</programlisting>",
     "<programlisting>a\n</programlisting>\n", "=", 0},
    {"TraceBlockDroppedAnyCase", "a<TRACE>SYS-1</Trace>b\n<trace>x", "  <para>ab</para>\n", "=", 1},
    {"BlockAtLineStartStandsAlone",
     "<DocBook><itemizedlist><listitem><para>a</para></listitem></itemizedlist></docbook>\ntext",
     "<itemizedlist><listitem><para>a</para></listitem></itemizedlist>  <para>text</para>\n", "=", 1},
    {"BlockInsideLineJoinsParagraph", "see <docbook><ulink url=\"http://x/\">x</ulink></docbook> now",
     "  <para>see <ulink url=\"http://x/\">x</ulink> now</para>\n", "=", 1},
    {"ColspecGetsEndTagInXml", "<docbook><colspec colname=c1><colspec colname=\"c2\"></colspec></docbook>",
     "<colspec colname=\"c1\"><colspec colname=\"c2\"></colspec>",
     "<colspec colname=\"c1\"></colspec><colspec colname=\"c2\"></colspec>", 0},
    {"ColspecSlashDropped", "<docbook><COLSPEC COLNAME='c1'/></docbook>", "<colspec COLNAME='c1'>",
     "<colspec COLNAME='c1'></colspec>", 0},
    // A block that is not well-formed is text, its markers included, in the
    // paragraph it stands in, or in one of its own.
    {"SlashNameWithAttributeMakesBlockText", "<docbook>a</ emphasis>b</docbook>",
     "  <para>&#60;docbook&#62;a&#60;/ emphasis&#62;b&#60;/docbook&#62;</para>\n", "=", 1},
    {"BrokenBlockInsideLineStaysInItsParagraph", "see <DocBook><para>a &amp; \xC3\xA9</DocBook> now",
     "  <para>see &#60;DocBook&#62;&#60;para&#62;a &#38;amp; &eacute;&#60;/DocBook&#62; now</para>\n", "=", 1},
    {"SlashClosesElement", "<docbook><xref linkend=\"a\"/><anchor/></docbook>",
     "<xref linkend=\"a\"></xref><anchor></anchor>", "<xref linkend=\"a\"/><anchor/>", 0},
    {"UnquotedValueQuoted", "<docbook><entry morerows=1 align = center>x</entry></docbook>",
     "<entry morerows=\"1\" align=\"center\">x</entry>", "=", 0},
    {"AttributesSpacedByOne", "<docbook><x  a=\"2\"   b=\"1\" ></x></docbook>", "<x a=\"2\" b=\"1\"></x>", "=", 0},
    // An attribute without a value is no XML.
    {"BareAttributeMakesBlockText", "<docbook><x  a   b=\"1\"></x></docbook>",
     "  <para>&#60;docbook&#62;&#60;x  a   b=\"1\"&#62;&#60;/x&#62;&#60;/docbook&#62;</para>\n", "=", 1},
    {"EntryLineBreaksJoinedInSgml",
     "<docbook><entry>one\n    two <emphasis>\n   three</emphasis>  \n</entry>\n</docbook>",
     "<entry>onetwo <emphasis>three</emphasis>  </entry>\n",
     "<entry>one\n    two <emphasis>\n   three</emphasis>  \n</entry>\n", 0},
    {"BlockCopiesEntitiesAndCharacters", "<docbook>&mdash; \xC3\xA9 > </docbook>", "&mdash; &eacute; > ", "=", 0},
    {"CommentDropped", "<docbook>a<!-- x > y -->b</docbook>", "ab", "=", 0},
    {"ProcessingInstructionCopied", "<docbook><?dbhtml x?>a</docbook>", "<?dbhtml x?>a", "=", 0},
    {"BlockToEndOfTextStillClosesParagraph", "x <docbook><phrase>y</phrase>", "  <para>x <phrase>y</phrase></para>\n",
     "=", 1},
    // A "<" that opens nothing is text, or the document would not parse.
    {"LessThanWithoutGreaterInBlock", "<docbook>a < b", "a &#60; b", "=", 0},
    // Neither XML nor the SGML declaration allows these control characters.
    {"ControlCharactersBecomeSpaces",
     "a\x01"
     "b\tc<docbook>\x1f</docbook>",
     "  <para>a b\tc </para>\n", "=", 1},
    {"ControlCharactersInTagsBecomeSpaces",
     "<docbook><ulink url=\"a\x01"
     "b\" x=c\x7f>u</ulink><?pi \x02?></docbook>",
     "<ulink url=\"a b\" x=\"c \">u</ulink><?pi  ?>", "=", 0},
    // An overlong form is no character: its bytes stand for themselves.
    {"OverlongUtf8IsSingleBytes", "\xC0\x80", "  <para>&Agrave;&#128;</para>\n", "=", 1},
};

// Holds no state; it ties both tests to the same parameter type, so that one instantiation runs
// the whole table through each.
class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, Sgml) {
  const ConversionCase& c = GetParam();
  AppSettings settings = SettingsFor();
  GenerationContext context{settings, OutputFormatFor(settings), "/nonexistent/", "", {}, {}, {}, {}, {}};
  int result = -1;
  EXPECT_EQ(c.sgml, Capture([&](OutputFile& out) { result = ConvertItemText(out, 1, c.text, context); }));
  EXPECT_EQ(c.paragraphs, result);
}

TEST_P(ConversionTest, Xml) {
  const ConversionCase& c = GetParam();
  AppSettings settings = SettingsFor("4.5");
  GenerationContext context{settings, OutputFormatFor(settings), "/nonexistent/", "", {}, {}, {}, {}, {}};
  int result = -1;
  const std::string expected = c.xml == "=" ? c.sgml : c.xml;
  EXPECT_EQ(expected, Capture([&](OutputFile& out) { result = ConvertItemText(out, 1, c.text, context); }));
  EXPECT_EQ(c.paragraphs, result);
}

// The row name ends the test name, as in Texts/ConversionTest.Sgml/Empty. GoogleTest therefore
// needs row names that are unique, not empty and made of letters and digits, without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Texts, ConversionTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// Markup that SGML allows and XML does not: the SGML block passes, the
// XML one is text, in a paragraph of its own.
TEST(BlockCheck, SgmlMinimizationPassesOnlyInSgml) {
  const struct {
    std::string text;
    std::string sgml;
    std::string xml;
  } cases[] = {
      // SGML's empty end tag ends the EMPTY element; XML has no such tag.
      {"<docbook><imagedata fileref=\"none-such\"></></docbook>", "<imagedata fileref=\"none-such\"></>",
       "  <para>&#60;docbook&#62;&#60;imagedata fileref=\"none-such\"&#62;&#60;/&#62;&#60;/docbook&#62;</para>\n"},
      // The EMPTY elements of DocBook 3.1 stand without an end tag in SGML.
      {"<docbook><para><xref linkend=a> <anchor id=\"b\"></para></docbook>",
       "<para><xref linkend=\"a\"> <anchor id=\"b\"></para>",
       "  <para>&#60;docbook&#62;&#60;para&#62;&#60;xref linkend=a&#62; &#60;anchor id=\"b\"&#62;&#60;/para&#62;&#60;/"
       "docbook&#62;</para>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    for (const char* version : {"", "4.5"}) {
      AppSettings settings = SettingsFor(version);
      GenerationContext context{settings, OutputFormatFor(settings), "/nonexistent/", "", {}, {}, {}, {}, {}};
      int result = -1;
      ::testing::internal::CaptureStdout();
      const std::string written = Capture([&](OutputFile& out) { result = ConvertItemText(out, 1, c.text, context); });
      ::testing::internal::GetCapturedStdout();
      EXPECT_EQ(*version == 0 ? c.sgml : c.xml, written);
      EXPECT_EQ(*version == 0 ? 0 : 1, result);
    }
  }
}

std::string ConvertCapturingStdout(const std::string& text, std::string& printed) {
  AppSettings settings = SettingsFor();
  GenerationContext context{settings, OutputFormatFor(settings), "/nonexistent/", "", {}, {}, {}, {}, {}};
  ::testing::internal::CaptureStdout();
  std::string written = Capture([&](OutputFile& out) { ConvertItemText(out, 1, text, context); });
  std::fflush(stdout);
  printed = ::testing::internal::GetCapturedStdout();
  return written;
}

// Markup warnings are printed between two of these lines. It is a std::string so that + can join
// it with the literals around it.
const std::string kFrame = "-----------------------------------------------------\n";

TEST(MarkupWarnings, UnterminatedComment) {
  std::string printed;
  EXPECT_EQ("&#60;!-- open", ConvertCapturingStdout("<docbook><!-- open</docbook>", printed));
  EXPECT_EQ(
      kFrame + "Unterminated SGML/XML comment found.\n" + kFrame +
          "Warning: a text: the DocBook block on line 1 of the text holds a comment that never ends; its \"<!--\" "
          "is written as text.\n",
      printed);
}

TEST(MarkupWarnings, UnterminatedProcessingInstruction) {
  std::string printed;
  EXPECT_EQ("&#60;?pi", ConvertCapturingStdout("<docbook><?pi</docbook>", printed));
  EXPECT_EQ(kFrame + "Unterminated <? ... ?> markup found.\n" + kFrame +
                "Warning: a text: the DocBook block on line 1 of the text holds a processing instruction that never "
                "ends; its \"<?\" is written as text.\n",
            printed);
}

TEST(MarkupWarnings, PossiblyUnterminatedTagWarnsOnce) {
  std::string printed;
  EXPECT_EQ("<para a=\"x\n\ny\">t</para>",
            ConvertCapturingStdout("<docbook><para a=\"x\n\ny\">t</para></docbook>", printed));
  EXPECT_EQ(kFrame + "Possible unterminated tag found: \"<para a=\"x\".\n" +
                "To isolate the problem, try the following command:\n" +
                "\tgrep --context=3 \"<para a=\"x[^>]\" *.sgml\n" + kFrame,
            printed);
}

// Whether a tag has a partner is known only at the end of its paragraph:
// what follows it is held back until then, here far more than the writer's
// buffer holds, and rewritten when the tag turns out to be text.
TEST(MarkupWarnings, TagLeftOpenOverALongParagraphIsText) {
  // Used twice, so about 600000 bytes follow the open tag before the line ends and settles its
  // fate.
  const std::string run(300000, 'a');
  std::string printed;
  // Only the tag without a partner turns into text, with its capital E as typed. The <filename>
  // pair and the escaped "&" behind it must come through the rewriting unchanged, and the next
  // paragraph starts afresh with a working pair.
  EXPECT_EQ("  <para>&#60;Emphasis&#62;" + run + "<filename>f</filename>" + run + "&#38;</para>\n" +
                "  <para>b <emphasis>c</emphasis></para>\n",
            ConvertCapturingStdout("<Emphasis>" + run + "<filename>f</filename>" + run + "&\nb <emphasis>c</emphasis>",
                                   printed));
  // The message gives the tag name in lower case although the text has "Emphasis". This warning is
  // a single line without the frame.
  EXPECT_EQ("Warning: a text: <emphasis> has no partner or may not stand there; it is written as text.\n", printed);
}

TEST(WriteCharacter, ConsumesTheBytesOfOneCharacter) {
  OutputFormat sgml;
  // Some inputs hold more than one character, to show that just the first is taken: "\xC3\xA9x"
  // consumes 2 of its 3 bytes and leaves the x. Bytes that form no complete sequence are read
  // singly as Latin-1, so \xE2\x80 gives &acirc; and consumes 1. The last case is U+1F600, decimal
  // 128512, which is written as a number.
  struct {
    std::string bytes;
    int consumed;
    std::string out;
  } cases[] = {
      {"a", 1, "a"},
      {"\x80", 1, "&#128;"},
      {"\xC3\xA9x", 2, "&eacute;"},
      {"\xC3(", 1, "&Atilde;"},  // not a sequence: the single byte
      {"\xE2\x80\x94", 3, "&mdash;"},
      {"\xE2\x80", 1, "&acirc;"},  // cut short at the end of the text
      {"\xF0\x9F\x98\x80", 4, "&#128512;"},
  };
  for (const auto& c : cases) {
    // Starts at 0, which no case expects, so a call that fails to report its length is noticed.
    int consumed = 0;
    EXPECT_EQ(c.out, Capture([&](OutputFile& out) { consumed = WriteCharacter(out, c.bytes, 0, sgml); })) << c.bytes;
    EXPECT_EQ(c.consumed, consumed) << c.bytes;
  }
}

TEST(InlineText, TitlesAreWrittenLikePlainText) {
  OutputFormat sgml;
  EXPECT_EQ("A &#38; B &#60;c&#62; <emphasis>d</emphasis> &eacute;", Capture([&](OutputFile& out) {
              WriteInlineText(out, "A & B <c> <EMPHASIS>d</emphasis> \xE9", sgml, ConsoleDiagnostics());
            }));
  EXPECT_EQ("a&#38;b&#60;c&#34;d.png", Capture([&](OutputFile& out) { WriteAttributeValue(out, "a&b<c\"d.png"); }));
}

TEST(Conversion, LongHostileTextsStayLinear) {
  // Many unterminated markers: each search must not start over.
  AppSettings settings = SettingsFor();
  GenerationContext context{settings, OutputFormatFor(settings), "/nonexistent/", "", {}, {}, {}, {}, {}};
  std::string text = "<docbook>";
  for (int i = 0; i < 200000; ++i) text += "<!--<?<";
  for (int i = 0; i < 100000; ++i) text += "</docbook>x<docbook><!--<?<";
  ::testing::internal::CaptureStdout();
  std::string out = Capture([&](OutputFile& o) { ConvertItemText(o, 1, text, context); });
  ::testing::internal::GetCapturedStdout();
  EXPECT_GT(out.size(), 400000u);
}

}  // namespace
}  // namespace rurirud::testing

namespace rurirud::testing {
namespace {

TEST(CopyGraphic, CopiesEveryVariantButNothingOutsideTheOutputDirectory) {
  TempDir work("graphics");
  const std::string out = work.File("out/");
  ASSERT_EQ(0, mkdir(out.c_str(), 0777));
  ASSERT_EQ(0, mkdir(work.File("src").c_str(), 0777));
  WriteFile(work.File("src/pic.jpg"), "jpeg");
  WriteFile(work.File("src/pic.eps"), "eps!!");
  WriteFile(work.File("secret"), "do not copy");
  char previous[4096];
  ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
  ASSERT_EQ(0, chdir(work.File("src").c_str()));
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(2, CopyGraphic("pic", out, ConsoleDiagnostics()));
  EXPECT_EQ(0, CopyGraphic("missing", out, ConsoleDiagnostics()));
  EXPECT_EQ(-1, CopyGraphic("../secret", out, ConsoleDiagnostics()));
  CopyGraphic(work.File("secret"), out, ConsoleDiagnostics());
  CopyGraphic("sub/../../secret", out, ConsoleDiagnostics());
  const std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(0, chdir(previous));
  EXPECT_EQ("pic.jpg -> " + out + "pic.jpg, 4 bytes.\npic.eps -> " + out + "pic.eps, 5 bytes.\n" +
                "Graphic \"../secret\" not copied: its name leads outside the output directory.\n" + "Graphic \"" +
                work.File("secret") + "\" not copied: its name leads outside the output directory.\n" +
                "Graphic \"sub/../../secret\" not copied: its name leads outside the output directory.\n",
            printed);
  EXPECT_EQ("jpeg", ReadFile(out + "pic.jpg"));
  EXPECT_EQ("eps!!", ReadFile(out + "pic.eps"));
  EXPECT_FALSE(FileExists(work.File("secret.jpg")));
}

}  // namespace
}  // namespace rurirud::testing

namespace rurirud::testing {
namespace {

// Plain text is scanned several bytes at a time: a special byte at any
// offset of a long run must still be seen.
TEST(Conversion, SpecialBytesAtEveryOffsetOfALongRun) {
  AppSettings settings = SettingsFor();
  GenerationContext context{settings, OutputFormatFor(settings), "/nonexistent/", "", {}, {}, {}, {}, {}};
  const std::pair<std::string, std::string> specials[] = {
      {"<", "&#60;"},
      {">", "&#62;"},
      {"&", "&#38;"},
      {"\x01", " "},
      {"\xE9", "&eacute;"},
      {"\t", "\t"},
      {"\n", "</para>\n  <para>"},
      {"\x7F", " "},
  };
  for (size_t offset = 0; offset < 20; ++offset) {
    for (const auto& special : specials) {
      const std::string& byte = special.first;  // named, not bound: lambdas may capture it
      const std::string& written = special.second;
      const std::string before(offset, 'a');
      const std::string after(13, 'b');
      const std::string out = Capture([&](OutputFile& o) { ConvertItemText(o, 1, before + byte + after, context); });
      const std::string expected = "  <para>" + before + written + after + "</para>\n";
      if (offset == 0 && byte == "\n") continue;  // a leading line feed opens nothing
      EXPECT_EQ(expected, out) << "offset " << offset << " byte " << static_cast<int>(byte[0]);
    }
  }
}

}  // namespace
}  // namespace rurirud::testing
