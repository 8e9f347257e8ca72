// `Rurirud-project export`: the dataset's documents as a ReqIF file or archive.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>

#include "baseline/changes.h"
#include "project/command_line.h"
#include "project/dataset_load.h"
#include "project/dataset_mode.h"
#include "project/output_checks.h"
#include "project/subcommand.h"
#include "reqif/reqif_archive.h"
#include "reqif/reqif_export.h"

namespace rurirud::project {

namespace {

// Loads the dataset in its own standard and hands the tree to the ReqIF writer. RunExport turns
// down bad arguments, and an output that is the dataset itself, before it loads anything. The
// writing then goes through temporary files next to the target, and one `ok` flag and one `error`
// text pass through the steps, so that success and failure share the same cleanup.
constexpr char kUsage[] =
    "usage: Rurirud-project export --reqif=OUT.reqif|OUT.reqifz [--document=SRD,...] [--DO-254] DATASET.xml\n"
    "\n"
    "Writes the documents of the dataset as a ReqIF 1.2 file (or a .reqifz\n"
    "archive holding one): a tree per document with its sections in\n"
    "order, an object per item with its label (ReqIF.ForeignID), title\n"
    "(ReqIF.ChapterName or ReqIF.Name), text (ReqIF.Text), section numbers,\n"
    "documents and applicability, and a relation per trace link. The\n"
    "trees imported into the dataset go out again as well, under\n"
    "their own identifiers.\n"
    "\n"
    "Options:\n"
    "  --reqif=FILE         the file to write; a name ending in .reqifz gives an archive\n"
    "  --document=SRD,...   only these documents (their codes, comma-separated)\n"
    "  --DO-254             the dataset is a DO-254 one (its document codes)\n";

const std::vector<KnownOption> kOptions{{"--reqif", true}, {"--document", true}, {"--DO-254"}};

// Gives UTC whatever the local zone is: 0 becomes "1970-01-01T00:00:00Z", whose 20 characters and
// terminator fit the buffer.
std::string IsoTime(std::time_t when) {
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// Without a slash, npos + 1 wraps to 0 and the whole path is the name. Only the last ending goes:
// "a/srd.v2.xml" gives "srd.v2", and ".reqif" stays whole because its only dot comes first.
std::string Stem(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

int RunExport(const std::vector<std::string>& args) {
  const Subcommand& self = kExportCommand;
  ParsedArguments parsed = ParseArguments(args, kOptions);
  if (!parsed.mistake.empty()) return UsageMistake(self, parsed.mistake);
  if (parsed.operands.size() != 1) return UsageMistake(self, "give one dataset");
  const std::optional<std::string> out = parsed.Value("--reqif");
  if (!out || out->empty()) return UsageMistake(self, "--reqif=FILE names the file to write");
  reqif::ExportOptions options;
  options.do254 = parsed.Has("--DO-254");
  std::string mistake;
  if (!ReadDocumentCodes(parsed, options.documents, mistake)) return UsageMistake(self, mistake);
  const std::string& dataset = parsed.operands[0];
  if (const int refused = RefuseOutputOverInput(self, {{"the --reqif file", *out}}, {{"the dataset", dataset}})) {
    return refused;
  }
  RootItem root;
  // The dataset's own standard names the documents, as check and publish read it.
  if (const int failed = LoadInDatasetMode(self, {"export", "Nothing was written."}, dataset, root.item,
                                           parsed.Has("--DO-254"), options.do254)) {
    return failed;
  }
  struct stat info {};
  // The file's modification time counts as the last change; when stat fails, the current time
  // takes its place.
  options.last_change = IsoTime(::stat(dataset.c_str(), &info) == 0 ? info.st_mtime : std::time(nullptr));
  options.creation_time = IsoTime(std::time(nullptr));
  options.title = Stem(dataset);

  // Written whole under a name of its own, then renamed into place.
  const std::string temporary = *out + ".tmp-" + std::to_string(::getpid());
  const bool archive = reqif::IsArchiveName(*out);
  // An archive needs two files: in process 42, out.reqifz is packed from out.reqifz.tmp-42.reqif
  // into out.reqifz.tmp-42. A plain export uses one name for both.
  const std::string written = archive ? temporary + ".reqif" : temporary;
  reqif::ExportSummary summary;
  std::string error;
  bool ok = reqif::WriteReqif(root.item, options, written, summary, error);
  if (ok && archive) ok = reqif::WriteArchive(temporary, written, Stem(*out) + ".reqif", error);
  // The rename comes last, so a failed write or packing leaves an earlier output file as it was.
  if (ok && std::rename(temporary.c_str(), out->c_str()) != 0) {
    error = "cannot write " + *out + ": " + std::strerror(errno);
    ok = false;
  }
  // The writers know only the temporary name, so the text up to the first colon gives way to the
  // user's file name; without a colon the whole text does.
  if (!ok) error.replace(0, error.find(':'), "cannot write " + *out);
  // Needed after success too, for the document that was packed into an archive. A temporary
  // already renamed is gone, and its remove fails without effect.
  std::remove(written.c_str());
  std::remove(temporary.c_str());
  LeaveSubtreeToExit(root.item);
  if (!ok) return Failure(self, error);
  std::cout << "Wrote " << *out << ": " << summary.spec_trees << " trees, " << summary.objects << " objects, "
            << summary.relations << " relations\n";
  return kSuccess;
}

}  // namespace

const Subcommand kExportCommand{"export", "Write the documents as a ReqIF file, with their trace", kUsage, RunExport};

}  // namespace rurirud::project
