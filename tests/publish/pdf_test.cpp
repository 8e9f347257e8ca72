// The PDF files of the DO-178B example: each opens, shows its title page and
// its section titles and figures with "page N of M", and every link goes
// somewhere that exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "tests/publish/pdf_reader.h"
#include "tests/publish/publish_case.h"
#include "tests/publish/site_reader.h"

namespace rurirud {
namespace {

using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;

// Whitespace of any kind as single spaces: pdftotext breaks lines where the layout does.
std::string Flattened(const std::string& text) { return std::regex_replace(text, std::regex("[\\s\\xC2\\xA0]+"), " "); }

// The text of DocBook markup: tags dropped, the entities generation writes turned back.
std::string PlainText(std::string markup) {
  markup = std::regex_replace(markup, std::regex("<[^>]*>"), "");
  const std::pair<const char*, const char*> entities[] = {
      {"&#38;", "&"}, {"&#60;", "<"}, {"&#62;", ">"}, {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&#34;", "\""}};
  for (const auto& [entity, text] : entities) markup = std::regex_replace(markup, std::regex(entity), text);
  return Flattened(markup);
}

std::string FirstMatch(const std::string& text, const std::string& pattern) {
  std::smatch match;
  return std::regex_search(text, match, std::regex(pattern)) ? PlainText(match[1]) : "";
}

TEST(PublishPdf, EachDocumentOpensWithTitlePageSectionsPagesAndLinks) {
  TempDir work("publish-pdf");
  const std::string output = work.File("out");
  const testing::PublishCase fuel{"FuelQuantity", "examples/fuel-quantity/fuel-quantity.xml", {}};
  RunResult r = testing::Publish(fuel, output, {}, work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string pdf_folder = output + "/pdf";
  const std::string docbook = output + "/docbook";

  // The index links each PDF.
  const auto site = testing::ReadSite(output + "/html");
  size_t pdf_links = 0;
  for (const testing::SiteLink& link : site.at("index.html").links) {
    if (link.href.rfind("../pdf/", 0) == 0) {
      ++pdf_links;
      EXPECT_TRUE(std::filesystem::is_regular_file(output + "/html/" + link.href)) << link.href;
    }
  }

  const std::regex image_row("\n +[0-9]+ +[0-9]+ +image ");
  std::map<std::string, testing::PdfFile> files;
  for (const auto& entry : std::filesystem::directory_iterator(pdf_folder)) {
    if (entry.path().filename() == "trace.pdf") continue;  // a page of the site, not a document (trace_page_test)
    files[entry.path().filename().string()] = testing::ReadPdf(entry.path().string());
  }
  EXPECT_EQ(files.size(), 14u);
  EXPECT_EQ(pdf_links, files.size());

  for (const auto& [name, pdf] : files) {
    SCOPED_TRACE(name);
    const std::string path = pdf_folder + "/" + name;
    const std::string code = name.substr(0, name.size() - 4);
    RunResult info = RunProgram({"/usr/bin/pdfinfo", path});
    ASSERT_EQ(info.status, 0) << info.err;
    std::smatch pages_line;
    ASSERT_TRUE(std::regex_search(info.out, pages_line, std::regex("Pages:\\s+([0-9]+)")));
    const std::string pages = pages_line[1];
    EXPECT_EQ(std::to_string(pdf.pages.size()), pages);

    RunResult text_run = RunProgram({"/usr/bin/pdftotext", "-enc", "UTF-8", path, "-"});
    ASSERT_EQ(text_run.status, 0);
    const std::string text = Flattened(text_run.out);
    const std::string source = testing::ReadFile(docbook + "/" + code + ".xml");
    for (const char* field : {"<corpname>(.*?)</corpname>", "<title>(.*?)</title>", "<releaseinfo>(.*?)</releaseinfo>",
                              "<pubdate>(.*?)</pubdate>"}) {
      const std::string value = FirstMatch(source, field);
      ASSERT_FALSE(value.empty()) << field;
      EXPECT_NE(text.find(value), std::string::npos) << "title page lacks \"" << value << "\"";
    }
    const std::regex section_title("<section>\\s*<title>(.*?)</title>");
    for (std::sregex_iterator it(source.begin(), source.end(), section_title), end; it != end; ++it) {
      const std::string title = PlainText((*it)[1]);
      EXPECT_NE(text.find(title), std::string::npos) << "section title \"" << title << "\"";
    }
    EXPECT_NE(text.find("page 1 of " + pages), std::string::npos);
    EXPECT_NE(text.find("page " + pages + " of " + pages), std::string::npos);
    EXPECT_NE(text.find("Table of Contents"), std::string::npos);

    // Every figure of the document is an image of the PDF (the example's graphics all exist).
    RunResult images = RunProgram({"/usr/bin/pdfimages", "-list", path});
    ASSERT_EQ(images.status, 0);
    size_t image_rows = 0;
    for (std::sregex_iterator it(images.out.begin(), images.out.end(), image_row), end; it != end; ++it) ++image_rows;
    const std::string fileref = "fileref=\"";
    size_t figures = 0;
    for (size_t at = source.find(fileref); at != std::string::npos; at = source.find(fileref, at + 1)) ++figures;
    EXPECT_EQ(image_rows, figures);
    EXPECT_GT(figures, 0u) << "the title page shows the logo";

    // Links: into the file to a page of it, into another file to one of its named destinations.
    EXPECT_GT(pdf.link_annotations, 0u);
    for (const testing::PdfAction& action : pdf.actions) {
      if (!action.remote) {
        if (action.name.empty()) {
          EXPECT_TRUE(pdf.pages.count(action.page_object)) << "GoTo object " << action.page_object;
        } else {
          EXPECT_TRUE(pdf.destinations.count(action.name)) << action.name;
        }
        continue;
      }
      ASSERT_TRUE(files.count(action.file)) << "link to missing file " << action.file;
      EXPECT_TRUE(files.at(action.file).destinations.count(action.name))
          << "link to " << action.file << " names missing destination \"" << action.name << "\"";
    }
    // Every reference of a trace note to another document is such a link.
    std::set<std::string> remote_names;
    for (const testing::PdfAction& action : pdf.actions) {
      if (action.remote) remote_names.insert(action.file + "#" + action.name);
    }
    for (const std::string& reference : testing::DocbookTraceReferences(docbook + "/" + code + ".xml")) {
      const std::string label = reference.substr(0, reference.find(" section "));
      const std::string number = reference.substr(reference.find(" section ") + 9);
      if (label == code) continue;
      EXPECT_TRUE(remote_names.count(label + ".pdf#" + label + "-" + number)) << reference;
    }
  }
}

}  // namespace
}  // namespace rurirud
