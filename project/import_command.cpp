// `Rurirud-project import`: a ReqIF file's objects into the dataset as system requirements.
#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <unordered_map>

#include "baseline/changes.h"
#include "dataset/dataset_writer.h"
#include "docgen/section_numbering.h"
#include "project/command_line.h"
#include "project/dataset_load.h"
#include "project/output_checks.h"
#include "project/report_file.h"
#include "project/subcommand.h"
#include "reqif/reqif_archive.h"
#include "reqif/reqif_import.h"
#include "reqif/reqif_marks.h"
#include "trace/trace_graph.h"
#include "trace/trace_text.h"

namespace rurirud::project {

namespace {

// Merges the objects of a ReqIF file into the dataset tree in memory, reports what changed, and
// then saves the tree. RunImport reads the ReqIF file first, then the dataset, and lets
// ImportReqif change the tree and fill an ImportReport. PrintChanges and CopyGraphics both work
// from that report. Nothing on disk changes before the report is printed, which is how a dry run
// can share the whole path up to that point.
constexpr char kUsage[] =
    "usage: Rurirud-project import --reqif=IN.reqif|IN.reqifz [--under=PATH] [--dry-run] [--DO-254] DATASET.xml\n"
    "\n"
    "Imports the objects of every tree of a ReqIF file (or of every\n"
    ".reqif file of a .reqifz archive) into the dataset as system requirements,\n"
    "in hierarchy order, each with its label as a line \"[LABEL]\", so that the\n"
    "trace blocks naming them resolve. A later version of the same file\n"
    "updates the objects imported before (matched by their ReqIF identifier),\n"
    "adds the new ones and marks the removed ones; what authors added stays.\n"
    "The changes are printed with the items whose trace names them.\n"
    "\n"
    "Options:\n"
    "  --reqif=FILE   the file to read\n"
    "  --under=PATH   import below this item (its titles from the top, joined by \"/\");\n"
    "                 by default below a new top-level item named after the file's title\n"
    "  --dry-run      print the changes and write nothing\n"
    "  --DO-254       the dataset is a DO-254 one\n";

const std::vector<KnownOption> kOptions{{"--reqif", true}, {"--under", true}, {"--dry-run"}, {"--DO-254"}};

// A bare name gives ".", and "/a.xml" gives an empty string, so that adding "/" and a name makes a
// right path in both cases.
std::string Folder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Drops the folders and the last ending: "in/spec.v2.reqifz" gives "spec.v2". A name whose only
// dot is its first character is kept whole.
std::string Stem(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// A graphic's bytes: from the archive, or a regular file beside the ReqIF file.
bool GraphicBytes(const reqif::ReqifDocuments& input, const std::string& reqif_path, const std::string& name,
                  std::string& bytes) {
  // Attachments are looked up first and under the exact name the ReqIF file uses; the disk is
  // tried only when there is none.
  auto attached = input.attachments.find(name);
  if (attached != input.attachments.end()) {
    bytes = attached->second;
    return true;
  }
  // An archive must bring its own graphics, so the disk is not searched for it. For a plain file
  // the name has to be relative, without ".." and without a colon, which also rules out URLs. The
  // test for ".." looks anywhere in the name, so "a..b.png" is refused as well.
  if (reqif::IsArchiveName(reqif_path) || name.empty() || name[0] == '/' || name.find("..") != std::string::npos ||
      name.find(':') != std::string::npos) {
    return false;
  }
  const std::string path = Folder(reqif_path) + "/" + name;
  struct stat info {};
  // The kind and size are checked before the file is opened: a folder or a pipe is refused, and a
  // file over the limit is never read into memory. A file of exactly the limit passes.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<unsigned long long>(info.st_size) > reqif::kMaxAttachmentBytes) {
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  bytes = all.str();
  // The state of `in` decides, not that of `all`: inserting an empty file sets the fail bit on
  // `all`, yet an empty graphic still counts as read. A file that could not be opened gives false.
  return static_cast<bool>(in);
}

// Each pair in the report holds the graphic's name in the ReqIF file and the name it gets beside
// the dataset. A missing graphic or a failed write is only a warning, so the import goes on.
void CopyGraphics(const Subcommand& self, const reqif::ReqifDocuments& input, const reqif::ImportReport& report,
                  const std::string& reqif_path, const std::string& dataset) {
  for (const auto& graphic : report.graphics) {
    const std::string target = Folder(dataset) + "/" + graphic.second;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) continue;  // a file of that name is kept as it is
    std::string bytes;
    std::string error;
    if (!GraphicBytes(input, reqif_path, graphic.first, bytes)) {
      Warning(self, reqif_path + ": the graphic " + graphic.first + " is not there; the text names it all the same");
    } else if (!WriteReportFile(target, bytes, error)) {
      Warning(self, error);
    }
  }
}

const char* KindWord(reqif::ObjectChange::Kind kind) {
  switch (kind) {
    case reqif::ObjectChange::kAdded:
      return "added";
    case reqif::ObjectChange::kChanged:
      return "changed";
    default:
      return "removed";
  }
}

// Whether an item that was not imported has a trace block: only such an item can name an imported one.
bool AnyTraceOutsideImports(const DataItem& root) {
  // A stack of its own takes the place of recursion, so a long chain of siblings does not deepen
  // the call stack. The walk starts at the first child, so the root's own text is not looked at.
  // Null links are pushed as they come and dropped when popped.
  std::vector<const DataItem*> stack{root.child};
  while (!stack.empty()) {
    const DataItem* item = stack.back();
    stack.pop_back();
    if (item == nullptr) continue;
    stack.push_back(item->next);
    stack.push_back(item->child);
    // The hint is tested first, so the text of imported items is not searched for trace blocks.
    if (reqif::MarkedIdentifier(item->hint, reqif::kObjectHint).empty() && !TraceBlocks(item->text).empty()) {
      return true;
    }
  }
  return false;
}

// The changes, a summary line first, then the items whose trace blocks name a changed object.
void PrintChanges(const reqif::ImportReport& report, DataItem& root, bool do254, std::ostream& out) {
  // The change kind is the index, so this relies on added, changed and removed being 0, 1 and 2. A
  // further kind would need a larger array and a word of its own in KindWord.
  long counts[3] = {0, 0, 0};
  for (const reqif::ObjectChange& change : report.changes) ++counts[change.kind];
  out << " System requirements | " << counts[0] << " added, " << counts[1] << " changed, " << counts[2] << " removed, "
      << report.unchanged << " unchanged\n";
  std::string lines;  // one write for what may be a line per object of a large file
  for (const reqif::ObjectChange& change : report.changes) {
    lines.append("  ").append(KindWord(change.kind)).append(" [").append(change.label).append("] \"");
    lines.append(change.title).append("\"");
    if (!change.what.empty()) lines.append(": ").append(change.what);
    lines += '\n';
  }
  out << lines;
  // Without a change or an outside trace block there is no impact to show, and the numbering and
  // the graph are spared.
  if (report.changes.empty() || !AnyTraceOutsideImports(root)) return;
  NumberSections(root);
  const TraceGraph graph(root);
  bool heading = false;
  for (const reqif::ObjectChange& change : report.changes) {
    const int name = graph.FindName(change.label);
    // A negative index means that the graph does not know the label.
    if (name < 0) continue;
    for (int referrer : graph.Referrers(name)) {
      const DataItem& item = graph.Item(referrer);
      // Imported items that name each other are left out; the list is for the items the import did
      // not bring.
      if (!reqif::MarkedIdentifier(item.hint, reqif::kObjectHint).empty()) continue;
      // The heading waits for the first hit, so no empty section is printed.
      if (!heading) out << "\nTrace impact:\n";
      heading = true;
      const std::string place = ItemPlace(item, do254);
      out << "  [" << change.label << "] " << KindWord(change.kind) << ", named by "
          << (place.empty() ? std::string() : place + " ") << "\"" << item.title << "\"\n";
    }
  }
}

int RunImport(const std::vector<std::string>& args) {
  const Subcommand& self = kImportCommand;
  ParsedArguments parsed = ParseArguments(args, kOptions);
  if (!parsed.mistake.empty()) return UsageMistake(self, parsed.mistake);
  if (parsed.operands.size() != 1) return UsageMistake(self, "give one dataset");
  const std::optional<std::string> in = parsed.Value("--reqif");
  if (!in || in->empty()) return UsageMistake(self, "--reqif=FILE names the file to read");
  const std::string& dataset = parsed.operands[0];
  const bool dry_run = parsed.Has("--dry-run");
  const bool do254 = parsed.Has("--DO-254");
  if (!dry_run) {
    // The check covers the other files a safe save touches too: for p.xml, a ReqIF input that is
    // really p.xml.tmp or p.xml.bk2 is refused.
    if (const int refused =
            RefuseOutputOverInput(self, SafeSaveOutputs("the dataset", dataset), {{"the --reqif file", *in}})) {
      return refused;
    }
  }
  reqif::ReqifDocuments input;
  std::string error;
  if (!reqif::ReadReqifPath(*in, input, error)) return Failure(self, "cannot import " + error);
  RootItem root;
  if (const int failed = LoadForCommand(self, dataset, root.item, do254)) return failed;
  reqif::ImportOptions options;
  // An absent --under and an empty one both arrive as an empty string.
  options.under = parsed.Value("--under").value_or("");
  options.file_title = Stem(*in);
  reqif::ImportReport report;
  // A failure here returns before any save, so the dataset file keeps its content even if the tree
  // was partly changed.
  if (!reqif::ImportReqif(input, root.item, options, report, error)) return Failure(self, error);
  // The files' objects are in the dataset now; only the attachments are still wanted.
  std::vector<reqif::ReqifContent>().swap(input.documents);
  for (const std::string& note : report.mapping_notes)
    std::cerr << "Rurirud-project import: note: " << *in << ": " << note << "\n";
  std::cout << "Import of " << *in << " into " << dataset << (dry_run ? " (dry run, nothing written)" : "") << ": "
            << report.objects << " objects, " << report.relations << " relations\n";
  PrintChanges(report, root.item, do254, std::cout);
  // Flushed so that the report comes out ahead of any warning or error on stderr from the steps
  // below.
  std::cout.flush();
  if (!dry_run) {
    // The graphics are tried before the save, so the saved dataset does not appear ahead of the
    // files it names. If the save fails, the graphics already copied stay.
    CopyGraphics(self, input, report, *in, dataset);
    if (SafeSave(dataset, root.item, &error) != 0) return Failure(self, error);
  }
  LeaveSubtreeToExit(root.item);
  return kSuccess;
}

}  // namespace

const Subcommand kImportCommand{"import", "Import system requirements from a ReqIF file, or update them", kUsage,
                                RunImport};

}  // namespace rurirud::project
