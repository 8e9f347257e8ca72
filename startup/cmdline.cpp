#include "startup/cmdline.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/program_location.h"
#include "dataset/dataset_reader.h"
#include "dataset/load_outcome.h"
#include "interfaces/diagnostics.h"

namespace rurirud {

namespace {

// ---------------------------------------------------------------------------
// Usage text. The lines stand here once; values are filled in by PrintUsage.

const char* const kAboutLines[] = {
    "Rurirud is a tool which helps you to incorporate DO-178B into your",
    "software-development effort, by creating the DO-178B documents that",
    "aviation certification asks for.",
    "Since 2006-06-23, Rurirud also helps you to create the life-cycle",
    "data of DO-254 for airborne electronic hardware.",
};

// Entries from -h up to the first one that shows a value (-x).
const char* const kPlainEntryLines[] = {
    "\t-h           Display this help information.",
    "\t-p=dirname   Specify your project directory.",
    "\t-c           Eliminate the copyright splashscreen",
    "\t-o           By default, the SGML output files are",
    "\t             placed in a directory named after the",
    "\t             project and the current date.  With -o,",
    "\t             only the project name is used.",
    "\t--batch      Bypasses the Rurirud GUI, and simply",
    "\t             builds the DocBook output files from the",
    "\t             specified database, then exits.",
    "\t--x412, --x42, --x43, --x44, --x45",
    "\t             By default, the output is SGML for DocBook",
    "\t             3.1.  These switches select DocBook XML",
    "\t             4.1.2, 4.2, 4.3, 4.4 or 4.5 instead.  DocBook",
    "\t             3.1 markup embedded in the text is converted",
    "\t             as far as possible, but some manual",
    "\t             correction may remain.",
    "\t--combine-srd-sdd   By default, the SRD and SDD documents",
    "\t             are separate.  With this switch the two are",
    "\t             merged into one when the output is created,",
    "\t             without any effect on the dataset file.  The",
    "\t             same can be done by editing the framework.",
    "\t             A merged document eases some traceability",
    "\t             issues.",
    "\t--no-forward-trace  By default, when documents are",
    "\t             built, backward and forward trace references",
    "\t             are added.  Forward references are",
    "\t             problematic, because one document may not",
    "\t             exist yet, and forward traces are",
    "\t             one-to-several.  This switch removes them.",
    "\t--no-productname  By default, the DocBook output produced",
    "\t             wraps the product name in the DocBook tags",
    "\t             <productname></productname> on the title",
    "\t             page and in page headers, which some style",
    "\t             sheets follow with a trademark symbol.  This",
    "\t             switch leaves the tags out, although some",
    "\t             style sheets require them.",
    "\t--no-resize-workaround  On some platforms, there is",
    "\t             a problem that freezes the program after the",
    "\t             editing dialog has been resized beyond",
    "\t             1280x1024 pixels.  The workaround limits",
    "\t             resizing to 1280x1024.  This switch turns the",
    "\t             workaround off, at the risk of losing work.",
    "\t--no-trace   Some DERs simply spit up on the whole approach",
    "\t             of tracing.  This switch turns off trace",
    "\t             references completely.",
    "\t--no-label-trace  By default, each traceability note",
    "\t             ends with what the item traces to and what",
    "\t             traces to it, found from the labels that",
    "\t             begin its lines and that trace blocks name.",
    "\t             This switch leaves those lines out.",
    "\t-x=N         Overrides maximum horizontal size",
    "\t             (in pixels) of the editing window.",
    "\t             Useful only without --no-resize-workaround.",
};

// Stops in mid-sentence: PrintUsage adds the closing line with the two current sizes, so a line
// put after "The setting" would break that sentence.
const char* const kFontEntryLines[] = {
    "\t-f=f[,f]     Changes the font-size used for the item",
    "\t             text window: bold if the number is positive,",
    "\t             normal if it is negative.  An optional second",
    "\t             number is used for the item-tree window;",
    "\t             otherwise the same size is used for both,",
    "\t             with the tree in normal weight.  The setting",
};

const char* const kDo254EntryLines[] = {
    "\t--DO-254     Work with DO-254 rather than DO-178B.  The XML",
    "\t             dataset format is the same for both standards,",
    "\t             so DO-178B data can be imported into DO-254",
    "\t             and back.",
};

const char kUnknownArgument[] = "Unknown argument:  \"";
// A mistyped option would otherwise vanish as a dataset that did not load.
const char kIgnoredArgumentFormat[] =
    "Warning: \"%s\" is not an option and not a dataset file that could be loaded; ignored.\n";

const char kNothingBuilt[] = "Nothing was built: an argument above is neither an option nor a dataset that loads.\n";
const int kBatchUsageStatus = 2;

// ---------------------------------------------------------------------------
// Argument tests.

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds the case of `text` alone, so `lower` has to be written in lower case: "-H" matches the
// pattern "-h", but a pattern "-H" would match nothing.
bool EqualsIgnoringCase(const std::string& text, const char* lower) {
  size_t n = std::strlen(lower);
  if (text.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (LowerAscii(text[i]) != lower[i]) return false;
  }
  return true;
}

// A text shorter than the prefix is compared as it stands and differs, so "-x" does not start with
// "-x=".
bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool StartsWithIgnoringCase(const std::string& text, const char* lower_prefix) {
  size_t n = std::strlen(lower_prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (LowerAscii(text[i]) != lower_prefix[i]) return false;
  }
  return true;
}

// Reads a decimal integer as scanf's "%d" does (leading white space and a
// sign are allowed, anything after the digits is left); values beyond the
// range of int are clamped rather than left undefined.
bool ScanInt(const char* text, int& value, const char** end) {
  char* stop = nullptr;
  // strtol stops at its own limits on overflow, so a number too long even for long still reaches
  // the clamp below: 99999999999 becomes 2147483647.
  long v = std::strtol(text, &stop, 10);
  // No number was found; `value` and `end` keep what the caller put there.
  if (stop == text) return false;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  value = static_cast<int>(v);
  if (end) *end = stop;
  return true;
}

// "-x=N"-style option: the prefix, then a number.
bool ScanPrefixedInt(const std::string& arg, const char* prefix, int& value) {
  if (!StartsWith(arg, prefix)) return false;
  // Trailing text is ignored, so "-x=800px" gives 800. Without digits, as in "-x=wide", the result
  // is false and ReadCommandLine goes on to its later tests with the same word.
  return ScanInt(arg.c_str() + std::strlen(prefix), value, nullptr);
}

// Switches that are the whole argument, letter case significant.
bool ApplyExactSwitch(const std::string& arg, AppSettings& s) {
  struct XmlVersion {
    const char* name;
    const char* public_version;
    const char* system_version;  // directory of the DTD at its published address
  };
  // Each DTD is published under its own version's directory; the catalogs
  // of DocBook installations map exactly these addresses to the local DTDs.
  static const XmlVersion kXmlVersions[] = {
      {"--x412", "4.1.2", "4.1.2"}, {"--x42", "4.2", "4.2"}, {"--x43", "4.3", "4.3"},
      {"--x44", "4.4", "4.4"},      {"--x45", "4.5", "4.5"},
  };
  if (arg == "--DO-254") {
    s.do254_mode = true;
    s.template_file_name = ".template254.xml";
  } else if (arg == "--no-productname") {
    s.no_product_name = true;
  } else if (arg == "--no-resize-workaround") {
    s.resize_workaround = false;
  } else if (arg == "--no-forward-trace") {
    s.no_forward_trace = true;
  } else if (arg == "--no-trace") {
    s.no_trace = true;
  } else if (arg == "--no-label-trace") {
    s.no_label_trace = true;
  } else if (arg == "--combine-srd-sdd") {
    s.combine_srd_sdd = true;
  } else if (arg == "--batch") {
    s.batch = true;
  } else if (arg == "--any-standard") {
    s.any_standard = true;
  } else {
    for (const XmlVersion& v : kXmlVersions) {
      if (arg == v.name) {
        s.docbook_xml = true;
        s.xml_public_version = v.public_version;
        s.xml_system_version = v.system_version;
        return true;
      }
    }
    return false;
  }
  return true;
}

// Changes nothing unless a first number can be read. "-f=12,-10" gives 12 for the text and -10 for
// the tree, "-f=12" gives 12 and -12, "-f=-9" gives -9 for both, and "-f=12,x" counts as "-f=12".
bool ApplyFontSizes(const std::string& arg, AppSettings& s) {
  if (!StartsWith(arg, "-f=")) return false;
  int text_size = 0;
  const char* rest = nullptr;
  if (!ScanInt(arg.c_str() + 3, text_size, &rest)) return false;
  int tree_size = 0;
  // `rest` points just behind the first number, so a second size counts only when the comma
  // follows directly; "-f=12 ,9" is read as one size.
  if (*rest == ',' && ScanInt(rest + 1, tree_size, nullptr)) {
    s.text_font_size = text_size;
    s.tree_font_size = tree_size;
    return true;
  }
  // One size for both; a bold text size gets a normal-weight tree.
  s.text_font_size = text_size;
  // Negative sizes are passed on unchanged, so INT_MIN, which the clamp can produce, is not
  // negated; that would overflow.
  s.tree_font_size = text_size > 0 ? -text_size : text_size;
  return true;
}

// Returns an empty string when the directory cannot be found out; both callers handle that case
// separately.
std::string CurrentDirectory() {
  std::vector<char> buffer(1024);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // ERANGE means that the buffer was too small. It doubles from 1024 bytes, and the last try is
    // made with 2 MiB; other errors end the search at once.
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  return std::string(buffer.data());
}

// An empty path counts as not relative, so it stays empty instead of being joined to a directory.
bool IsRelative(const std::string& path) { return !path.empty() && path[0] != '/'; }

std::string JoinPath(const std::string& directory, const std::string& relative) {
  // Joins "/" and "a.xml" to "/a.xml" rather than "//a.xml".
  if (!directory.empty() && directory.back() == '/') return directory + relative;
  return directory + "/" + relative;
}

// "-p=dir": the project and program directory become dir and the process
// moves into it. A relative dir is kept as the absolute path it named, since
// after the move the same text would point one level deeper; likewise a
// relative dataset path read before the move keeps naming the same file.
void ApplyProjectDirectory(const std::string& dir, AppContext& context) {
  std::string before = CurrentDirectory();
  bool moved = chdir(dir.c_str()) == 0;  // a failure is not reported
  std::string value = dir;
  if (moved && !before.empty()) {
    if (IsRelative(dir)) value = JoinPath(before, dir);
    if (context.command_line_dataset_loaded && IsRelative(context.command_line_dataset_path)) {
      context.command_line_dataset_path = JoinPath(before, context.command_line_dataset_path);
    }
  }
  context.settings.project_directory = value;
  context.settings.project_directory_given = true;
  context.settings.program_directory = value;
}

// The reader's own lines (text buffer growth) go where a plain load prints them.
void ReplayReaderLines(const LoadResult& loaded) {
  Diagnostics& console = ConsoleDiagnostics();
  for (const DiagnosticLine& line : loaded.reader_lines) console.Line(line.kind, line.text);
  console.Flush();
}

// Whether "--batch" is one of the arguments (the program path aside).
bool NamesBatch(const std::vector<std::string>& words) {
  return std::find(words.begin() + (words.empty() ? 0 : 1), words.end(), "--batch") != words.end();
}

bool IsExistingPath(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// Loads a dataset argument into context.dataset; false when it does not
// load. A failure is said on `err`: a file that exists gets a second line
// with the place and the cause, a dataset too deep for the reader (no
// mistyped option) one line with its cause. The warnings of a load that
// succeeded (an end tag naming another item) go to `err` as well.
bool LoadDatasetArgument(const std::string& arg, AppContext& context, std::ostream& out, std::ostream& err) {
  out.flush();
  const LoadResult loaded = LoadDatasetFile(arg, context.dataset.root.item, context.settings.do254_mode);
  ReplayReaderLines(loaded);
  if (loaded.ok()) {
    context.command_line_dataset_markings = loaded.markings;
    context.command_line_dataset_path = arg;
    context.command_line_dataset_loaded = true;
    for (const std::string& warning : WarningMessages(loaded)) err << "Warning: " << warning << '\n';
    err << std::flush;
    return true;
  }
  if (loaded.record.nesting_limit) {
    err << "Warning: " << loaded.message << "; ignored.\n" << std::flush;
    return false;
  }
  std::vector<char> line(arg.size() + sizeof kIgnoredArgumentFormat);
  std::snprintf(line.data(), line.size(), kIgnoredArgumentFormat, arg.c_str());
  err << line.data();
  if (IsExistingPath(arg)) err << "  " << loaded.message << '\n';
  err << std::flush;
  return false;
}

}  // namespace

const char* BuildDate() { return __DATE__; }

std::string ProgramDirectoryOf(const std::string& program_path) {
  size_t slash = program_path.rfind('/');
  if (slash != std::string::npos) return program_path.substr(0, slash);
  // A name without a folder was found through PATH: the working folder is
  // no place of the program's, its real file is.
  return ProgramDataDirectory();
}

// Shows the settings as they are at the call, so options to the left of -h appear in the text:
// "-x=900 -h" prints 900 as the default width. Two of the constant blocks end where a value is
// due, so the lines printed right after them belong to their last entry.
void PrintUsage(std::ostream& out, const AppSettings& s) {
  const std::string rule(78, '-');
  const char* const indent = "\t             ";
  out << rule << '\n';
  out << "Rurirud, build " << BuildDate() << '\n';
  out << '\n';
  for (const char* line : kAboutLines) out << line << '\n';
  out << '\n';
  out << "USAGE:\tRurirud [OPTIONS] [XMLfile]\n";
  out << '\n';
  out << "OPTIONS:\n";
  for (const char* line : kPlainEntryLines) out << line << '\n';
  // Completes the -x entry, the last one in kPlainEntryLines.
  out << indent << "Default is " << s.max_editor_width << ".\n";
  out << "\t-y=N         Same for vertical size.  Default=" << s.max_editor_height << ".\n";
  out << "\t-s=ipaddress IP address or network name of the\n";
  out << indent << "computer on which the server for file-\n";
  out << indent << "locking is running.  Currently \"" << s.lock_server_host << "\".\n";
  out << indent << "Presently not available for Win32.\n";
  out << "\t-l=portnum   Port-number used for accessing the lock\n";
  out << indent << "server.  Currently " << s.lock_server_port << ".  You can bypass\n";
  out << indent << "the lock-server completely with -l=0.\n";
  for (const char* line : kFontEntryLines) out << line << '\n';
  out << indent << "is -f=" << s.text_font_size << ',' << s.tree_font_size << ".\n";
  for (const char* line : kDo254EntryLines) out << line << '\n';
  out << '\n';
  out << "If the optional XMLfile is specified, it will be loaded.\n";
  out << rule << '\n';
}

StartDecision ReadCommandLine(const std::vector<std::string>& words, AppContext& context, std::ostream& out,
                              std::ostream& err) {
  AppSettings& s = context.settings;
  const std::string program_path = words.empty() ? std::string() : words[0];
  out << program_path << '\n';
  out.flush();  // the reader's own lines go straight to standard output
  s.program_directory = ProgramDirectoryOf(program_path);
  int ignored_arguments = 0;  // neither an option nor a dataset that loaded

  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& arg = words[i];
    int number = 0;
    if (EqualsIgnoringCase(arg, "-h") || EqualsIgnoringCase(arg, "--help") || EqualsIgnoringCase(arg, "-?")) {
      PrintUsage(out, s);
      return {StartMode::Exit, 0};
    }
    if (ApplyExactSwitch(arg, s)) continue;
    if (ScanPrefixedInt(arg, "-x=", number)) {
      s.max_editor_width = number;
    } else if (ScanPrefixedInt(arg, "-y=", number)) {
      s.max_editor_height = number;
    } else if (ScanPrefixedInt(arg, "-l=", number)) {
      s.lock_server_port = number;
    } else if (arg == "-o") {
      s.undated_output_directory = true;
    } else if (StartsWith(arg, "-s=")) {
      s.lock_server_host = arg.substr(3);
    } else if (StartsWithIgnoringCase(arg, "-p=")) {
      ApplyProjectDirectory(arg.substr(3), context);
    } else if (EqualsIgnoringCase(arg, "-c")) {
      s.show_advisory = false;
    } else if (ApplyFontSizes(arg, s)) {
      // both sizes set
    } else if (context.command_line_dataset_loaded) {
      out << kUnknownArgument << arg << "\"\n";
      PrintUsage(out, s);
      // A batch run that builds nothing for a second dataset must not pass
      // for a build: wherever --batch stands, it is a usage mistake there.
      return {StartMode::Exit, NamesBatch(words) ? kBatchUsageStatus : 0};
    } else if (!LoadDatasetArgument(arg, context, out, err)) {
      ++ignored_arguments;
    }
  }
  out.flush();
  // A build script with a typo must not pass while it builds the wrong
  // standard or format: a batch run with a dataset ends before building.
  // Without any dataset, batch mode's own line and status follow.
  if (s.batch && ignored_arguments > 0 && context.command_line_dataset_loaded) {
    err << kNothingBuilt << std::flush;
    return {StartMode::Exit, kBatchUsageStatus};
  }
  return {s.batch ? StartMode::Batch : StartMode::Gui, 0};
}

}  // namespace rurirud
