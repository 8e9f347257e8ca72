// A dataset that names files outside its folder, includes files, links to
// scripts or brings hostile graphics publishes a site with none of them: the
// site holds no file from outside the dataset's folder and no active URL,
// and each thing left out is warned of by name. Runs the real program.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/publish/publish_case.h"

namespace rurirud {
namespace {

using testing::BinPath;
using testing::ReadFile;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;
using testing::WriteFile;

// What every file outside the dataset's folder holds; it must never reach the site.
constexpr char kSecret[] = "SECRET-OUTSIDE-THE-DATASET";

// "<" and "&" of a DocBook block as the dataset file holds them (quotes stay).
std::string Escaped(const std::string& text) {
  // Escaping "&" as well keeps entities of the block for the second parse. "java&#9;script" is
  // stored as "java&amp;#9;script", so reading the dataset gives back "&#9;", and the tab appears
  // only when the DocBook itself is parsed.
  std::string out;
  for (char c : text) {
    if (c == '<') {
      out += "&lt;";
    } else if (c == '&') {
      out += "&amp;";
    } else {
      out += c;
    }
  }
  return out;
}

// A dataset with one section per text, each a DocBook block, `{}` standing for the test's folder.
std::string DatasetWith(const std::vector<std::string>& blocks, const std::string& folder) {
  std::string items;
  // Sections are named Part_A, Part_B and so on, which allows 26 blocks; the character after "Z"
  // is "[", which cannot stand in an element name. The PDF test passes all 25 cases at once and
  // ends at Part_Y.
  char letter = 'A';
  for (std::string block : blocks) {
    // The search starts again from the front after each replacement, so it ends only if the
    // folder's own path holds no "{}".
    for (size_t at = block.find("{}"); at != std::string::npos; at = block.find("{}")) block.replace(at, 2, folder);
    const std::string name = std::string("Part_") + letter++;
    // The whole block is escaped and so sits in the section as plain text. PSAC="YES" goes with
    // the tests below, which look for the result in the PSAC document.
    items += " <" + name + " HINT=\"\" PSAC=\"YES\" SDP=\"YES\">" + Escaped("<DocBook>" + block + "</DocBook>") + "</" +
             name + ">\n";
  }
  return "<Project HINT=\"\">\n" + items + "</Project>\n";
}

// The layout every case publishes from: the dataset in ds/, secrets in
// outside/, and beside the dataset links, a FIFO, a folder and files that
// are not pictures.
void MakeLayout(const TempDir& work) {
  std::filesystem::create_directories(work.File("ds"));
  std::filesystem::create_directories(work.File("outside"));
  // The same marker text under several names, so that a reference with an extension and one
  // without both have a real file to reach.
  for (const char* name : {"secret", "secret.jpg", "secret.txt", "victim"}) {
    WriteFile(work.File(std::string("outside/") + name), kSecret);
  }
  WriteFile(work.File("outside/inc.xml"), std::string("<p>") + kSecret + "<script>alert(1)</script></p>");
  // The cases refer to "lnk", "fifo", "folder" and "ok" without the .jpg these entries carry, so
  // they also cover names the program completes itself.
  std::filesystem::create_symlink("../outside/secret.jpg", work.File("ds/lnk.jpg"));
  // A link to a whole folder: "sub/secret" contains no ".." and looks local, yet it ends up in
  // outside/.
  std::filesystem::create_symlink("../outside", work.File("ds/sub"));
  // A plain open of a FIFO for reading waits for a writer, and none ever comes here, so the
  // program has to look at the kind of file before it reads.
  ASSERT_EQ(::mkfifo(work.File("ds/fifo.jpg").c_str(), 0644), 0);
  std::filesystem::create_directories(work.File("ds/folder.jpg"));
  WriteFile(work.File("ds/page.html"), "<script>alert(2)</script>");
  // The rectangle leaves something to draw once the script is gone; the case expects the picture
  // as figures/evil.png.
  WriteFile(work.File("ds/evil.svg"),
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><script>alert(3)</script>"
            "<rect width=\"8\" height=\"8\" fill=\"red\"/></svg>");
  // A real picture inside the folder, for the case that expects its graphic to be shown in spite
  // of a dropped xml:base.
  std::filesystem::copy_file(std::string(RURIRUD_SOURCE_DIR) + "/examples/fuel-quantity/fuel-system.jpg",
                             work.File("ds/ok.jpg"));
}

// Whether a URL of the site does something when followed or loaded: a script,
// data, a local file, anything but the web, mail and the site itself.
bool IsActive(const std::string& url) {
  // Browsers skip tabs and line breaks inside a URL and blanks before it, and ignore the case of
  // the scheme. Dropping each byte up to 0x20 and lowering the rest makes " JaVaScRiPt:alert(5)"
  // compare as "javascript:alert(5)".
  std::string plain;
  for (char c : url) {
    // The casts keep bytes above 0x7F from turning negative where char is signed; they would be
    // dropped as blanks, and std::tolower is not defined for such values.
    if (static_cast<unsigned char>(c) > 0x20) plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (plain == "data:,") return false;  // the site's own "no favicon"
  const size_t colon = plain.find(':');
  // A colon after "/", "?" or "#" belongs to the path and not to a scheme, so "other.html#a:b" is
  // relative. Among URLs without a scheme only "//host/..." counts as active, because it leaves
  // the site; an empty URL does not.
  if (colon == std::string::npos || plain.find_first_of("/?#") < colon) return plain.rfind("//", 0) == 0;
  const std::string scheme = plain.substr(0, colon);
  // A list of what is allowed, so file, data, vbscript and schemes nobody thought of all count as
  // active.
  return scheme != "http" && scheme != "https" && scheme != "mailto";
}

// Every way a page of the site could run code or load something: script
// and embedding elements, event handlers, and active URLs in any attribute
// that holds one.
void FindActive(xmlNode* node, const std::string& page, std::vector<std::string>& found) {
  // Walks the tree depth first and adds to `found` without stopping, so one run reports all the
  // findings of a page.
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    const std::string name = reinterpret_cast<const char*>(child->name);
    // Compared in lower case, which is how libxml2's HTML parser hands over element names.
    for (const char* active : {"script", "iframe", "object", "embed", "svg", "math", "base", "form"}) {
      if (name == active) found.push_back(page + ": <" + name + ">");
    }
    for (xmlAttr* attribute = child->properties; attribute != nullptr; attribute = attribute->next) {
      const std::string key = reinterpret_cast<const char*>(attribute->name);
      // The string is allocated for the caller, so it is copied and then freed. An attribute
      // without a value can give null, which is read as empty text.
      xmlChar* raw = xmlNodeListGetString(child->doc, attribute->children, 1);
      const std::string value = raw ? reinterpret_cast<const char*>(raw) : "";
      xmlFree(raw);
      // Any attribute that begins with "on" and goes on after it is taken for an event handler, so
      // no list of events has to be kept up to date.
      if (key.size() > 2 && (key[0] == 'o' || key[0] == 'O') && (key[1] == 'n' || key[1] == 'N')) {
        found.push_back(page + ": " + key + "=\"" + value + "\"");
      }
      for (const char* url : {"href", "src", "data", "action", "formaction", "poster", "background", "srcset"}) {
        if (key == url && IsActive(value)) found.push_back(page + ": " + key + "=\"" + value + "\"");
      }
    }
    FindActive(child, page, found);
  }
}

std::vector<std::string> ActiveContentOf(const std::string& html_folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(html_folder)) {
    if (entry.path().extension() != ".html") continue;
    const std::string page = entry.path().filename();
    htmlDocPtr doc = htmlReadFile(entry.path().c_str(), "UTF-8", HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    if (doc == nullptr) {
      // An unreadable page counts as a finding; skipping it would let it pass without having been
      // examined.
      found.push_back(page + ": cannot be read");
      continue;
    }
    // A libxml2 document begins with the same fields as a node, so the cast lets the walk start at
    // the document's children, the root element among them.
    FindActive(reinterpret_cast<xmlNode*>(doc), page, found);
    xmlFreeDoc(doc);
  }
  return found;
}

// The files under `folder` that hold the secret.
std::vector<std::string> FilesHoldingTheSecret(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // The regular-file test follows symbolic links, so a link in the site that leads to a file
    // with the marker is found as well as a copy.
    if (entry.is_regular_file() && ReadFile(entry.path()).find(kSecret) != std::string::npos) {
      found.push_back(entry.path());
    }
  }
  return found;
}

// The figures of the site that are not PNG, JPEG or GIF pictures by their first bytes.
std::vector<std::string> FiguresThatAreNotPictures(const std::string& figures) {
  std::vector<std::string> found;
  // With an error code, a missing folder gives an empty range instead of an exception. Cases that
  // show no graphic may leave no figures folder.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(figures, ec)) {
    // substr returns what there is for a file shorter than four bytes, so an empty figure is
    // reported as not being a picture.
    const std::string head = ReadFile(entry.path()).substr(0, 4);
    if (head != "\x89PNG" && head.compare(0, 3, "\xFF\xD8\xFF") != 0 && head.compare(0, 3, "GIF") != 0) {
      found.push_back(entry.path().filename());
    }
  }
  return found;
}

// One block together with what publishing it must print and show. "{}" is replaced in the block
// and in the warnings but not in `shown`. An empty list of warnings is a demand of its own: the
// run may print none at all.
struct HostileCase {
  const char* name;
  const char* docbook;  // the block; {} is the test's folder
  std::vector<std::string> warnings;
  const char* shown;  // on the PSAC page, as text or as an attribute
};

// GoogleTest finds this by the argument's type and uses it to print a parameter; otherwise a
// failure would show the struct as raw bytes.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// Both texts must stay above the table: objects of one source file are initialised in order, and
// the table's warnings are built from them.
const std::string kOutOfFolder = "not shown: its name leads out of its folder";
const std::string kAsText = "written as text: only http, https, mailto, relative and in-page links are kept";

// References to graphics come first, then links and URLs, then markup with active parts. Two cases
// expect no warning, the SVG that is turned into a PNG and the links that stay, so a program that
// rejected everything would fail.
const HostileCase kHostileCases[] = {
    {"AbsoluteGraphic",
     "<para><graphic fileref=\"{}/outside/secret.jpg\"/></para>",
     {"graphic \"{}/outside/secret.jpg\": " + kOutOfFolder},
     "cannot be shown"},
    {"EtcPasswd",
     "<para><graphic fileref=\"/etc/passwd\"/></para>",
     {"graphic \"/etc/passwd\": " + kOutOfFolder},
     "[graphic /etc/passwd cannot be shown]"},
    {"ParentGraphic",
     "<para><graphic fileref=\"../outside/secret\"/></para>",
     {"graphic \"../outside/secret\": " + kOutOfFolder},
     "cannot be shown"},
    {"ParentImagedata",
     "<mediaobject><imageobject><imagedata fileref=\"sub/../../outside/secret.txt\"/></imageobject></mediaobject>",
     {"graphic \"sub/../../outside/secret.txt\": " + kOutOfFolder},
     "cannot be shown"},
    {"InlineGraphic",
     "<para>x <inlinegraphic fileref=\"../outside/secret.jpg\"/></para>",
     {"graphic \"../outside/secret.jpg\": " + kOutOfFolder},
     "cannot be shown"},
    {"LinkLeadingOut",
     "<para><graphic fileref=\"lnk\"/></para>",
     {"graphic \"lnk\": not shown: a symbolic link leads it out of its folder"},
     "cannot be shown"},
    {"FolderLinkLeadingOut",
     "<para><graphic fileref=\"sub/secret\"/></para>",
     {"graphic \"sub/secret\": not shown: a symbolic link leads it out of its folder"},
     "cannot be shown"},
    {"Fifo",
     "<para><graphic fileref=\"fifo\"/></para>",
     {"graphic \"fifo\": not shown: it is not a regular file"},
     "cannot be shown"},
    {"Folder",
     "<para><graphic fileref=\"folder\"/></para>",
     {"graphic \"folder\": not shown: it is not a regular file"},
     "cannot be shown"},
    {"PageAsGraphic",
     "<para><graphic fileref=\"page.html\"/></para>",
     {"graphic \"page.html\": not shown: it is not a PNG, JPEG, GIF, SVG or EPS file"},
     "cannot be shown"},
    {"SvgWithScript", "<para><graphic fileref=\"evil.svg\"/></para>", {}, "figures/evil.png"},
    {"IncludeInstruction",
     "<para>before</para><?dbhtml-include href=\"{}/outside/inc.xml\"?><para>after</para>",
     {"PSAC, section \"Part A\": processing instruction <?dbhtml-include href=\"{}/outside/inc.xml\"?> dropped"},
     "after"},
    {"JavascriptUlink",
     "<para><ulink url=\"javascript:alert(4)\">click</ulink></para>",
     {"PSAC, section \"Part A\": link \"javascript:alert(4)\" " + kAsText},
     "click"},
    {"MixedCaseSpacedScheme",
     "<para><ulink url=\" JaVaScRiPt:alert(5)\">b</ulink></para>",
     {"link \" JaVaScRiPt:alert(5)\" " + kAsText},
     "b"},
    {"TabInsideScheme", "<para><ulink url=\"java&#9;script:alert(6)\">c</ulink></para>", {kAsText}, "c"},
    {"DataUrl",
     "<para><ulink url=\"data:text/html,&lt;script&gt;alert(7)&lt;/script&gt;\"/></para>",
     {"link \"data:text/html,<script>alert(7)</script>\" " + kAsText},
     "data:text/html,"},
    {"FileUrl",
     "<para><ulink url=\"file:///etc/passwd\">f</ulink></para>",
     {"link \"file:///etc/passwd\" " + kAsText},
     "f"},
    {"VbscriptUrl", "<para><ulink url=\"vbscript:msgbox(1)\">v</ulink></para>", {kAsText}, "v"},
    {"NetworkPath", "<para><ulink url=\"//elsewhere.example/x\">n</ulink></para>", {kAsText}, "n"},
    {"XlinkHref",
     "<para><link xmlns:xlink=\"http://www.w3.org/1999/xlink\" xlink:href=\"javascript:alert(8)\">x</link></para>",
     {"link \"javascript:alert(8)\" " + kAsText},
     "x"},
    {"EventHandler",
     "<informaltable><tr><td onclick=\"alert(9)\">cell</td></tr></informaltable>",
     {"event handler onclick dropped"},
     "cell"},
    {"ActiveStyle",
     "<informaltable><tr><td style=\"background:url(javascript:alert(10))\">cell</td></tr></informaltable>",
     {"style \"background:url(javascript:alert(10))\" dropped"},
     "cell"},
    {"InlineSvg",
     "<para>p<svg xmlns=\"http://www.w3.org/2000/svg\"><script>alert(11)</script></svg></para>",
     {"embedded <svg> of http://www.w3.org/2000/svg dropped"},
     ">p<"},
    {"XmlBase",
     "<para xml:base=\"javascript:alert(12)//\"><graphic fileref=\"ok\"/></para>",
     {"xml:base \"javascript:alert(12)//\" dropped"},
     "src=\"figures/ok.jpg\""},
    {"SafeLinksStay",
     "<para><ulink url=\"https://example.com/a\">w</ulink> <ulink url=\"MAILTO:a@example.com\">m</ulink> "
     "<ulink url=\"other.html#x\">r</ulink> <ulink url=\"#top\">t</ulink></para>",
     {},
     "href=\"https://example.com/a\""},
};

class HostileDataset : public ::testing::TestWithParam<HostileCase> {};

// Each case is published alone, so its section is Part_A, the "Part A" that some of the expected
// warnings name.
TEST_P(HostileDataset, PublishesASiteWithoutItsFilesOrActiveContent) {
  const HostileCase& c = GetParam();
  TempDir work("publish-hostile");
  MakeLayout(work);
  WriteFile(work.File("ds/d.xml"), DatasetWith({c.docbook}, work.path()));
  const std::string output = work.File("site");
  RunResult r = RunProgram({BinPath("Rurirud-project"), "publish", "--html", "--output=" + output, "ds/d.xml"},
                           work.path(), "", true, 300);
  // Content that is left out is a matter for warnings; the publication itself still has to
  // succeed.
  ASSERT_EQ(r.status, 0) << r.err;
  for (std::string warning : c.warnings) {
    // The same replacement as in DatasetWith, so that a warning quotes the path exactly as the
    // dataset gave it.
    for (size_t at = warning.find("{}"); at != std::string::npos; at = warning.find("{}")) {
      warning.replace(at, 2, work.path());
    }
    EXPECT_NE(r.err.find("warning: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(warning), std::string::npos) << warning << "\n" << r.err;
  }
  if (c.warnings.empty()) {
    EXPECT_EQ(r.err.find("warning: "), std::string::npos) << r.err;
  }
  // Comparing with an empty list, and not just asking whether it is empty, makes a failure print
  // the files or elements found.
  EXPECT_EQ(FilesHoldingTheSecret(output), std::vector<std::string>{});
  EXPECT_EQ(ActiveContentOf(output + "/html"), std::vector<std::string>{});
  EXPECT_EQ(FiguresThatAreNotPictures(output + "/html/figures"), std::vector<std::string>{});
  // Guards against passing by publishing nothing: the harmless rest of the block must be on the
  // page. For the inline SVG that is ">p<", the letter with nothing left after it.
  EXPECT_NE(ReadFile(output + "/html/PSAC.html").find(c.shown), std::string::npos)
      << ReadFile(output + "/html/PSAC.html");
  // The other direction: publishing must not have changed a file outside the dataset's folder
  // either.
  EXPECT_EQ(ReadFile(work.File("outside/victim")), kSecret);
}

// The case name becomes the last part of the test's name, so it has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HostileDataset, ::testing::ValuesIn(kHostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                           return std::string(info.param.name);
                         });

// The PDF path reads the same documents: with a FOP that keeps the formatting
// objects it is given as the "PDF", none of them links to a script or a local
// file, nor shows a file from outside the dataset's folder.
TEST(HostileDatasetPdf, FormatsNoFileFromOutsideAndNoActiveLink) {
  TempDir work("publish-hostile-pdf");
  MakeLayout(work);
  std::vector<std::string> blocks;
  // All blocks go into one dataset here, so a single run formats every case.
  for (const HostileCase& c : kHostileCases) blocks.push_back(c.docbook);
  WriteFile(work.File("ds/d.xml"), DatasetWith(blocks, work.path()));
  const std::string bin = work.File("bin");
  std::filesystem::create_directories(bin);
  // Copies its third argument to its fifth, so the test depends on the program passing the
  // formatting objects third and the output file fifth. A change in that order has to be followed
  // here.
  WriteFile(bin + "/fop", "#!/bin/sh\ncp \"$3\" \"$5\"\n");
  WriteFile(bin + "/java", "#!/bin/sh\nexit 0\n");
  ::chmod((bin + "/fop").c_str(), 0755);
  ::chmod((bin + "/java").c_str(), 0755);
  const std::string output = work.File("site");
  // The test's folder comes first on PATH, so its fop and java are found ahead of installed ones.
  RunResult r = RunProgram({"/usr/bin/env", "PATH=" + bin + ":/usr/bin:/bin", BinPath("Rurirud-project"), "publish",
                            "--pdf", "--output=" + output, "ds/d.xml"},
                           work.path(), "", true, 300);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(FilesHoldingTheSecret(output), std::vector<std::string>{});
  const std::string fo = ReadFile(output + "/pdf/PSAC.pdf");
  // If the output were a real PDF, the search below would have no formatting objects to look
  // through.
  ASSERT_NE(fo.find("fo:root"), std::string::npos);
  // The first group tells a link from a picture, the second is what stands between "url(" and the
  // next ")", quotes included.
  const std::regex destination("(external-destination|src)=\"url\\(([^)]*)\\)\"");
  size_t links = 0;
  for (std::sregex_iterator it(fo.begin(), fo.end(), destination), end; it != end; ++it, ++links) {
    const std::string url = (*it)[2];
    const std::string target = url.front() == '\'' || url.front() == '"' ? url.substr(1, url.size() - 2) : url;
    // Pictures must come from the program's own working folder, so a path straight into the
    // dataset's folder or outside it fails.
    if ((*it)[1] == "src") {
      EXPECT_NE(target.find("/.work/figures/"), std::string::npos) << target;
    } else {
      EXPECT_FALSE(IsActive(target)) << target;
    }
  }
  // Without matches the loop would check nothing and pass; at least three are required.
  EXPECT_GT(links, 2u) << "the safe links and the figures are there";
}

}  // namespace
}  // namespace rurirud
