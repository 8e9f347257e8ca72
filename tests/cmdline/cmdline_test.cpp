// The command line read in-process: settings after each command line, the
// usage text with its values, dataset arguments and the working directory.
#include "startup/cmdline.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/program_location.h"
#include "dataset/dataset_reader.h"
#include "startup/startup_batch.h"
#include "tests/cmdline/cmdline_fixtures.h"
#include "tests/support/test_files.h"

namespace rurirud {
namespace {

using testing::TempDir;

// Read puts this path in front of the arguments. It contains a '/', so the expected program
// directory comes from its text alone: "/opt/rurirud/bin".
const char kProgram[] = "/opt/rurirud/bin/Rurirud";

// Restores the working directory that "-p=" changes.
class WorkingDirectoryGuard {
 public:
  // If getcwd fails, saved_ stays empty, and the destructor then takes that as nothing to return
  // to.
  WorkingDirectoryGuard() {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) != nullptr) saved_ = buffer;
  }
  // Runs also when an ASSERT leaves a test early, so a moved process does not disturb the tests
  // after it. Declare the guard after a TempDir: locals are destroyed in reverse order, so the
  // process has left the folder before the TempDir object goes.
  ~WorkingDirectoryGuard() {
    if (!saved_.empty() && chdir(saved_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << saved_;
  }
  const std::string& saved() const { return saved_; }

 private:
  std::string saved_;
};

// Gives "" when getcwd fails, so that a comparison with a real path fails instead of reading an
// unset buffer.
std::string Cwd() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

// What one run of ReadCommandLine leaves besides the context: its decision and the text of both
// streams, kept apart so that a test can tell output from warnings.
struct Outcome {
  StartDecision decision;
  std::string out;
  std::string err;
};

// Takes the arguments without the program path and inserts kProgram before them. The list is a
// copy, so the case's own list stays as written for messages and for args.back(). The context
// belongs to the caller, who checks its settings and dataset afterwards.
Outcome Read(AppContext& context, std::vector<std::string> args) {
  args.insert(args.begin(), kProgram);
  std::ostringstream out, err;
  Outcome run;
  run.decision = ReadCommandLine(args, context, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// Every field, so that a case also catches options that touch too much.
void ExpectSameSettings(const AppSettings& want, const AppSettings& got) {
  // EXPECT and not ASSERT: a failing comparison does not stop those after it, so one run shows
  // each setting compared here that differs.
  EXPECT_EQ(want.do254_mode, got.do254_mode);
  EXPECT_EQ(want.template_file_name, got.template_file_name);
  EXPECT_EQ(want.program_directory, got.program_directory);
  EXPECT_EQ(want.project_directory, got.project_directory);
  EXPECT_EQ(want.show_advisory, got.show_advisory);
  EXPECT_EQ(want.docbook_xml, got.docbook_xml);
  EXPECT_EQ(want.xml_public_version, got.xml_public_version);
  EXPECT_EQ(want.xml_system_version, got.xml_system_version);
  EXPECT_EQ(want.undated_output_directory, got.undated_output_directory);
  EXPECT_EQ(want.combine_srd_sdd, got.combine_srd_sdd);
  EXPECT_EQ(want.no_trace, got.no_trace);
  EXPECT_EQ(want.no_forward_trace, got.no_forward_trace);
  EXPECT_EQ(want.no_product_name, got.no_product_name);
  EXPECT_EQ(want.resize_workaround, got.resize_workaround);
  EXPECT_EQ(want.max_editor_width, got.max_editor_width);
  EXPECT_EQ(want.max_editor_height, got.max_editor_height);
  EXPECT_EQ(want.text_font_size, got.text_font_size);
  EXPECT_EQ(want.tree_font_size, got.tree_font_size);
  EXPECT_EQ(want.lock_server_host, got.lock_server_host);
  EXPECT_EQ(want.lock_server_port, got.lock_server_port);
  EXPECT_EQ(want.batch, got.batch);
}

// A case holds only the difference from default settings. An empty lambda states that the
// arguments must leave the settings alone, as for "--X43", where only the letter case is wrong.
struct SettingsCase {
  std::vector<std::string> args;
  std::function<void(AppSettings&)> change;  // applied to the defaults
};

// Names a case in failure messages: {"-x=800", "-?"} becomes "-x=800 -?", and an empty list
// becomes "".
std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

// Each argument list is read into a fresh context and compared with defaults plus the case's
// change. Port numbers too large for an int stop at its limits: 99999999999999 gives 2147483647.
// The lower limit is written as -2147483647 - 1 because 2147483648 does not fit an int before the
// minus is applied.
TEST(CommandLine, SettingsTable) {
  const std::vector<SettingsCase> cases = {
      {{}, [](AppSettings&) {}},
      // Font sizes: one number gives a normal-weight tree of the same size.
      {{"-f=16"},
       [](AppSettings& s) {
         s.text_font_size = 16;
         s.tree_font_size = -16;
       }},
      {{"-f=-10,12"},
       [](AppSettings& s) {
         // With two numbers each is taken as written, sign included; nothing is derived from the
         // first.
         s.text_font_size = -10;
         s.tree_font_size = 12;
       }},
      {{"-f=0"},
       [](AppSettings& s) {
         // Zero has no sign to turn, so both sizes are 0.
         s.text_font_size = 0;
         s.tree_font_size = 0;
       }},
      {{"-f=-7"},
       [](AppSettings& s) {
         // The tree size derived from a single number is its magnitude made negative, not its
         // negation: 16 gives -16, but -7 stays -7 and does not become 7.
         s.text_font_size = -7;
         s.tree_font_size = -7;
       }},
      {{"-f=10, 12"},
       [](AppSettings& s) {
         // The blank after the comma is skipped, as scanf does before a number, so this equals
         // "-f=10,12".
         s.text_font_size = 10;
         s.tree_font_size = 12;
       }},
      {{"-f=10,x"},
       [](AppSettings& s) {
         // The part after the comma is no number, so the argument counts as "-f=10" and the tree
         // size is derived: -10. The first number is not lost.
         s.text_font_size = 10;
         s.tree_font_size = -10;
       }},
      {{"-f=abc"}, [](AppSettings&) {}},  // no number: a dataset path that does not load
      // DocBook XML switches; the later one wins.
      {{"--x412"},
       [](AppSettings& s) {
         // One switch sets three fields together: the XML flag and both version strings. A new
         // switch needs the same three lines in its case.
         s.docbook_xml = true;
         s.xml_public_version = "4.1.2";
         s.xml_system_version = "4.1.2";
       }},
      {{"--x42"},
       [](AppSettings& s) {
         s.docbook_xml = true;
         s.xml_public_version = "4.2";
         s.xml_system_version = "4.2";
       }},
      {{"--x43"},
       [](AppSettings& s) {
         s.docbook_xml = true;
         s.xml_public_version = "4.3";
         s.xml_system_version = "4.3";
       }},
      {{"--x44"},
       [](AppSettings& s) {
         s.docbook_xml = true;
         s.xml_public_version = "4.4";
         s.xml_system_version = "4.4";
       }},
      {{"--x43", "--x45"},
       [](AppSettings& s) {
         s.docbook_xml = true;
         s.xml_public_version = "4.5";
         s.xml_system_version = "4.5";
       }},
      {{"--X43"}, [](AppSettings&) {}},
      // Numbers read scanf-style: trailing characters ignored, white space and sign allowed.
      {{"-x=800px"}, [](AppSettings& s) { s.max_editor_width = 800; }},
      {{"-x= 900"}, [](AppSettings& s) { s.max_editor_width = 900; }},
      {{"-y=600"}, [](AppSettings& s) { s.max_editor_height = 600; }},
      {{"-y=-5"}, [](AppSettings& s) { s.max_editor_height = -5; }},
      {{"-x=abc"}, [](AppSettings&) {}},
      {{"-X=800"}, [](AppSettings&) {}},
      {{"-l=0"}, [](AppSettings& s) { s.lock_server_port = 0; }},
      {{"-l=99999999999999"}, [](AppSettings& s) { s.lock_server_port = 2147483647; }},
      {{"-l=-99999999999999"}, [](AppSettings& s) { s.lock_server_port = -2147483647 - 1; }},
      // The host is the rest of its own argument, whatever it looks like.
      {{"-s=alpha", "-l=3000"},
       [](AppSettings& s) {
         s.lock_server_host = "alpha";
         s.lock_server_port = 3000;
       }},
      {{"-s=-l=5"}, [](AppSettings& s) { s.lock_server_host = "-l=5"; }},
      {{"-s="}, [](AppSettings& s) { s.lock_server_host = ""; }},
      {{"-S=alpha"}, [](AppSettings&) {}},
      // Letter case: -c ignores it, -o and the long switches do not.
      {{"-c"}, [](AppSettings& s) { s.show_advisory = false; }},
      {{"-C"}, [](AppSettings& s) { s.show_advisory = false; }},
      {{"-o"}, [](AppSettings& s) { s.undated_output_directory = true; }},
      {{"-O"}, [](AppSettings&) {}},
      {{"--DO-254"},
       [](AppSettings& s) {
         // The option changes the template's file name along with the mode.
         s.do254_mode = true;
         s.template_file_name = ".template254.xml";
       }},
      {{"--do-254"}, [](AppSettings&) {}},
      {{"--no-productname"}, [](AppSettings& s) { s.no_product_name = true; }},
      {{"--no-resize-workaround"}, [](AppSettings& s) { s.resize_workaround = false; }},
      {{"--no-forward-trace"}, [](AppSettings& s) { s.no_forward_trace = true; }},
      {{"--no-trace"}, [](AppSettings& s) { s.no_trace = true; }},
      {{"--no-label-trace"}, [](AppSettings& s) { s.no_label_trace = true; }},
      {{"--No-Label-Trace"}, [](AppSettings&) {}},
      {{"--combine-srd-sdd"}, [](AppSettings& s) { s.combine_srd_sdd = true; }},
      {{"--batch"}, [](AppSettings& s) { s.batch = true; }},
      {{"--BATCH"}, [](AppSettings&) {}},
      {{"-help"}, [](AppSettings&) {}},  // not a help variant
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    // A new context for each case, so that no setting of an earlier case can hide a missing one
    // here.
    AppContext context;
    Outcome run = Read(context, c.args);
    AppSettings want;
    // Set before the case's change is applied, because Read passes kProgram in each case and the
    // directory therefore differs from the default throughout the table.
    want.program_directory = "/opt/rurirud/bin";
    c.change(want);
    ExpectSameSettings(want, context.settings);
    // The expected mode follows from the expected settings: only a case whose change sets batch
    // may start in batch mode. Arguments that are not understood do not end the start; they leave
    // it in GUI mode.
    EXPECT_EQ(run.decision.mode, want.batch ? StartMode::Batch : StartMode::Gui);
    EXPECT_EQ(run.out, std::string(kProgram) + "\n");  // only the program path
    EXPECT_FALSE(context.command_line_dataset_loaded);
  }
}

// With a '/' in the path the result is the text before the last one, with no look at the disk. For
// "/Rurirud" nothing stands before it, so the result is "" and not "/".
TEST(CommandLine, ProgramDirectory) {
  EXPECT_EQ(ProgramDirectoryOf("/usr/local/bin/Rurirud"), "/usr/local/bin");
  EXPECT_EQ(ProgramDirectoryOf("./Rurirud"), ".");
  EXPECT_EQ(ProgramDirectoryOf("build/bin/Rurirud"), "build/bin");
  EXPECT_EQ(ProgramDirectoryOf("/Rurirud"), "");

  // A name without '/' was found through PATH: the folder of the program's
  // own files, wherever the working folder is.
  const std::string own = ProgramDataDirectory();
  // Stops here when the folder is unknown, since the comparisons below would then prove nothing.
  ASSERT_FALSE(own.empty());
  // Backslashes do not count as separators, so this is a name without '/' and takes the same way
  // as plain "Rurirud".
  EXPECT_EQ(ProgramDirectoryOf("a\\b\\Rurirud"), own);  // only '/' separates
  TempDir dir("cmdline-progdir");
  WorkingDirectoryGuard guard;
  // The same name is looked up from two working folders, here and in "/"; an answer built from the
  // working folder would differ between them.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  EXPECT_EQ(ProgramDirectoryOf("Rurirud"), own);
  ASSERT_EQ(chdir("/"), 0);
  EXPECT_EQ(ProgramDirectoryOf("Rurirud"), own);
}

// The program's files lie beside it in a build, in ../share/rurirud in an install.
TEST(CommandLine, ProgramDataDirectory) {
  // Each case builds a small prefix with a bin folder and, as its flags say, a template file
  // beside the program, a share folder, or both, then asks which folder holds the program's data.
  TempDir dir("cmdline-datadir");
  const struct {
    const char* name;
    bool template_beside;
    bool share_folder;
    const char* want;  // relative to the prefix
  } cases[] = {
      {"build tree", true, false, "bin"},
      {"install", false, true, "share/rurirud"},
      {"both: the files beside the program win", true, true, "bin"},
      {"neither: beside the program", false, false, "bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The position in the array names the prefix, "0" to "3", so the cases do not see each other's
    // files. The subtraction needs c to be a reference into cases; with a copy it would be
    // meaningless.
    const std::string prefix = dir.File(std::to_string(&c - cases));
    std::filesystem::create_directories(prefix + "/bin");
    if (c.template_beside) testing::WriteFile(prefix + "/bin/.template.xml", "<Framework/>\n");
    // The folder stays empty: its existence is enough to be chosen when no template lies beside
    // the program.
    if (c.share_folder) std::filesystem::create_directories(prefix + "/share/rurirud");
    // Compared as text, so the answer for an install must read prefix/share/rurirud, with no
    // "bin/.." left in it.
    EXPECT_EQ(ProgramDataDirectoryFor(prefix + "/bin"), prefix + "/" + c.want);
  }
  // The running program's own folder, with links resolved.
  EXPECT_EQ(RealProgramDirectory(), std::filesystem::canonical("/proc/self/exe").parent_path().string());
}

// Without even a program path, the path counts as "": the line printed for it is a bare line end,
// and the directory is the one that ProgramDirectoryOf gives for an empty name.
TEST(CommandLine, EmptyArgumentVectorDoesNotCrash) {
  AppContext context;
  std::ostringstream out, err;
  StartDecision d = ReadCommandLine({}, context, out, err);
  EXPECT_EQ(d.mode, StartMode::Gui);
  EXPECT_EQ(out.str(), "\n");
  EXPECT_EQ(context.settings.program_directory, ProgramDirectoryOf(""));
}

// ---------------------------------------------------------------------------
// Help and the usage text.

std::vector<std::string> Lines(const std::string& text) {
  // getline drops the line ends and adds no empty line after a final one: "a\nb\n" gives two
  // lines. That is why lines.back() can be compared with the closing rule.
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The long form is accepted in any mix of letter case. The expected text is made by PrintUsage
// from the settings the run left, so this test checks that help prints the usage and stops, while
// the tests below check the text itself.
TEST(CommandLine, HelpVariantsPrintUsageAndEndWithZero) {
  for (const char* arg : {"-h", "-H", "--help", "--HELP", "--HeLp", "-?"}) {
    SCOPED_TRACE(arg);
    AppContext context;
    // "--batch" stands behind the help option to show that reading ends there: were it read,
    // settings.batch would be true.
    Outcome run = Read(context, {arg, "--batch"});
    EXPECT_EQ(run.decision.mode, StartMode::Exit);
    EXPECT_EQ(run.decision.exit_status, 0);
    std::ostringstream usage;
    PrintUsage(usage, context.settings);
    EXPECT_EQ(run.out, std::string(kProgram) + "\n" + usage.str());
    EXPECT_FALSE(context.settings.batch);  // arguments after -h are not read
  }
}

TEST(CommandLine, UsageFixedLinesAndLayout) {
  std::ostringstream out;
  PrintUsage(out, AppSettings{});
  const std::string text = out.str();
  // back() on an empty string is undefined, so an empty text must end the test here.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  std::vector<std::string> lines = Lines(text);
  // Guards the fixed indexes below, which reach from 0 to 11 and count back from the end.
  ASSERT_GE(lines.size(), 20u);

  const std::string rule(78, '-');
  EXPECT_EQ(lines.front(), rule);
  EXPECT_EQ(lines.back(), rule);
  EXPECT_TRUE(std::regex_match(lines[1], std::regex("Rurirud, build [A-Z][a-z][a-z] [ 1-3][0-9] [0-9]{4}")))
      << lines[1];
  // The pattern above checks the form, in which a day below 10 is padded with a blank; this line
  // checks that the date is the one BuildDate gives.
  EXPECT_EQ(lines[1], std::string("Rurirud, build ") + BuildDate());
  EXPECT_EQ(lines[2], "");
  for (int i = 3; i < 8; ++i) EXPECT_FALSE(lines[i].empty()) << "description line " << i;
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], "USAGE:\tRurirud [OPTIONS] [XMLfile]");
  EXPECT_EQ(lines[10], "");
  EXPECT_EQ(lines[11], "OPTIONS:");
  EXPECT_EQ(lines[lines.size() - 3], "");
  EXPECT_EQ(lines[lines.size() - 2], "If the optional XMLfile is specified, it will be loaded.");

  // The first line of every entry, in this order; between them only
  // continuation lines, which start in the description column.
  const std::vector<std::string> entries = {
      "\t-h           Display this help information.",
      "\t-p=dirname   Specify your project directory.",
      "\t-c           Eliminate the copyright splashscreen",
      "\t-o           By default, the SGML output files are",
      "\t--batch      Bypasses the Rurirud GUI, and simply",
      "\t--x412, --x42, --x43, --x44, --x45",
      "\t--combine-srd-sdd   By default, the SRD and SDD documents",
      "\t--no-forward-trace  By default, when documents are",
      "\t--no-productname  By default, the DocBook output produced",
      "\t--no-resize-workaround  On some platforms, there is",
      "\t--no-trace   Some DERs simply spit up on the whole approach",
      "\t--no-label-trace  By default, each traceability note",
      "\t-x=N         Overrides maximum horizontal size",
      "\t-y=N         Same for vertical size.  Default=1024.",
      "\t-s=ipaddress IP address or network name of the",
      "\t-l=portnum   Port-number used for accessing the lock",
      "\t-f=f[,f]     Changes the font-size used for the item",
      "\t--DO-254     Work with DO-254 rather than DO-178B.  The XML",
  };
  // A tab and blanks as wide as the "-h" name column, so continuation text lines up with the
  // descriptions.
  const std::string continuation = "\t             ";
  size_t next_entry = 0;
  // Starts behind "OPTIONS:" at index 11 and stops before the last three lines: the blank one, the
  // XMLfile sentence and the closing rule.
  for (size_t i = 12; i < lines.size() - 3; ++i) {
    // Only the next expected entry is accepted. An entry that is unknown or out of order falls
    // through to the continuation check and fails there, because a '-' follows its tab instead of
    // blanks. A new option therefore has to be added to the list in its place.
    if (next_entry < entries.size() && lines[i] == entries[next_entry]) {
      ++next_entry;
      continue;
    }
    EXPECT_GT(next_entry, 0u) << "line before the first entry: " << lines[i];
    EXPECT_EQ(lines[i].compare(0, continuation.size(), continuation), 0) << "not a continuation: " << lines[i];
    EXPECT_NE(lines[i].size(), continuation.size()) << "empty continuation line " << i;
  }
  // next_entry stops at the first entry not found, which the message names. The min keeps the
  // index inside the list even when next_entry equals its size.
  EXPECT_EQ(next_entry, entries.size()) << "missing entry: " << entries[std::min(next_entry, entries.size() - 1)];

  // Fixed continuation and value lines, each one whole line.
  for (const char* fixed : {
           "\t             (in pixels) of the editing window.",
           "\t             Useful only without --no-resize-workaround.",
           "\t             Default is 1280.",
           "\t             computer on which the server for file-",
           "\t             locking is running.  Currently \"(none)\".",
           "\t             Presently not available for Win32.",
           "\t             server.  Currently 2626.  You can bypass",
           "\t             the lock-server completely with -l=0.",
           "\t             is -f=14,-12.",
       }) {
    // The line ends on both sides make this a match of a whole line. The first and last lines of
    // the usage are rules, so a fixed line between them has both.
    EXPECT_NE(text.find("\n" + std::string(fixed) + "\n"), std::string::npos) << fixed;
  }
  // The -x and -s entries keep their fixed order.
  EXPECT_LT(text.find("(in pixels)"), text.find("Useful only without"));
  EXPECT_LT(text.find("Useful only without"), text.find("Default is 1280."));
  EXPECT_LT(text.find("server for file-"), text.find("Currently \"(none)\""));
  EXPECT_LT(text.find("Currently \"(none)\""), text.find("Presently not available"));
}

// The usage shows the values read before -h, and only those.
TEST(CommandLine, UsageValuesAreThoseReadBeforeHelp) {
  // shown lists whole lines that must appear in the usage printed for args. Other lines are not
  // checked here.
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> shown;
  };
  // The description column again, so that the expected values can be written without the blanks in
  // front.
  const std::string c = "\t             ";
  const std::vector<Case> cases = {
      {{"-l=0", "-h"}, {c + "server.  Currently 0.  You can bypass"}},
      {{"-h", "-l=0"}, {c + "server.  Currently 2626.  You can bypass"}},
      {{"-x=800", "-y=600", "-s=alpha", "-f=-10,12", "-?"},
       {c + "Default is 800.", "\t-y=N         Same for vertical size.  Default=600.",
        c + "locking is running.  Currently \"alpha\".", c + "is -f=-10,12."}},
      {{"-f=16", "--HELP"}, {c + "is -f=16,-16."}},
  };
  // With "-l=0" before "-h" the usage shows port 0; with the two exchanged it shows the default
  // 2626. "-f=16" is shown as "16,-16", so the usage prints the derived tree size too.
  for (const Case& k : cases) {
    SCOPED_TRACE(Joined(k.args));
    AppContext context;
    Outcome run = Read(context, k.args);
    EXPECT_EQ(run.decision.mode, StartMode::Exit);
    EXPECT_EQ(run.decision.exit_status, 0);
    for (const std::string& want : k.shown) {
      EXPECT_NE(run.out.find("\n" + want + "\n"), std::string::npos) << want << "\n" << run.out;
    }
  }
}

// ---------------------------------------------------------------------------
// -p=: project directory, program directory and the working directory.

TEST(CommandLine, ProjectDirectoryMovesTheProcess) {
  TempDir dir("cmdline-p");
  // An empty marker: found later by its bare name, it proves that the process itself moved and not
  // only the settings.
  testing::WriteFile(dir.File("keep"), "");
  WorkingDirectoryGuard guard;
  for (const char* prefix : {"-p=", "-P="}) {
    SCOPED_TRACE(prefix);
    AppContext context;
    Read(context, {std::string(prefix) + dir.path()});
    EXPECT_EQ(context.settings.project_directory, dir.path());
    // "-p=" replaces the program directory too, which would otherwise be the one taken from
    // kProgram.
    EXPECT_EQ(context.settings.program_directory, dir.path());
    EXPECT_TRUE(testing::FileExists("keep"));  // now inside dir
    // Goes back before the second prefix is tried. Left inside dir, the process would find "keep"
    // even if "-P=" moved nothing.
    ASSERT_EQ(chdir(guard.saved().c_str()), 0);
  }
}

TEST(CommandLine, RelativeProjectDirectoryKeepsNamingTheSamePlace) {
  TempDir dir("cmdline-prel");
  ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0755), 0);
  testing::WriteFile(dir.File("sub/marker"), "");
  testing::WriteFile(dir.File("a.xml"), test::SmallDataset());
  WorkingDirectoryGuard guard;
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  // Asks the system for the folder instead of using dir.path(): getcwd gives the path with links
  // resolved, and the paths below are compared as text.
  const std::string top = Cwd();

  AppContext context;
  // The order matters: "a.xml" is read while the process is still in the upper folder, and only
  // then does "-p=sub" move it.
  Read(context, {"a.xml", "-p=sub"});
  EXPECT_EQ(Cwd(), top + "/sub");
  // After the move, "sub" would name sub/sub; the settings name sub itself.
  EXPECT_EQ(context.settings.project_directory, top + "/sub");
  EXPECT_EQ(context.settings.program_directory, top + "/sub");
  EXPECT_TRUE(testing::FileExists(context.settings.project_directory + "/marker"));
  // The dataset read before the move still names the file that was loaded.
  ASSERT_TRUE(context.command_line_dataset_loaded);
  // The path was given as "a.xml" but is kept in full, since from inside sub the bare name would
  // lead to sub/a.xml, which does not exist.
  EXPECT_EQ(context.command_line_dataset_path, top + "/a.xml");
}

// The process stays where it is when the folder cannot be entered. The settings still take the
// text of the last "-p=", and a relative one is kept as given, unlike after a move that worked.
TEST(CommandLine, ProjectDirectoryThatDoesNotExistIsKeptSilently) {
  WorkingDirectoryGuard guard;
  AppContext context;
  Outcome run = Read(context, {"-p=/nonexistent/rurirud-dir", "-p=relative-missing"});
  EXPECT_EQ(Cwd(), guard.saved());
  EXPECT_EQ(context.settings.project_directory, "relative-missing");
  EXPECT_EQ(context.settings.program_directory, "relative-missing");
  EXPECT_EQ(run.out, std::string(kProgram) + "\n");
}

// ---------------------------------------------------------------------------
// Dataset arguments.

TEST(CommandLine, DatasetArguments) {
  TempDir dir("cmdline-data");
  const std::string a = dir.File("a.xml"), b = dir.File("b.xml"), missing = dir.File("missing.xml");
  const std::string broken = dir.File("broken.xml");
  testing::WriteFile(a, test::SmallDataset());
  testing::WriteFile(b, test::SmallDataset());
  testing::WriteFile(broken, "<Rurirud>\n <Plan HINT=\"\">cut off");

  // A case gives the arguments and what becomes of them: the dataset loaded, whether the last
  // argument is unknown, and the one that is warned of.
  struct Case {
    std::vector<std::string> args;
    std::string loaded;    // "" when none
    bool unknown = false;  // the last argument is reported as unknown
    std::string ignored;   // the argument warned of as neither option nor dataset
  };
  // Until a dataset has loaded, an argument that is no option is tried as a path and warned of
  // when it fails. After that, a further one is unknown and ends the run, while real options such
  // as "-l=0" are still read.
  const std::vector<Case> cases = {
      {{a}, a, false, ""},
      {{missing}, "", false, missing},
      {{missing, a}, a, false, missing},
      {{broken, a}, a, false, broken},
      {{missing, "--batch"}, "", false, missing},  // batch mode's own failure follows
      // In batch mode both end the program before anything is built.
      {{missing, a, "--batch"}, a, false, missing},
      {{"--batch", a, b}, a, true, ""},
      {{"--do-254", a}, a, false, "--do-254"},  // a path that does not load, then a dataset
      {{a, b}, a, true, ""},
      {{a, missing}, a, true, ""},  // any further path is unknown, loadable or not
      {{a, "--do-254"}, a, true, ""},
      {{a, "-l=0", "--batch"}, a, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    AppContext context;
    Outcome run = Read(context, c.args);
    EXPECT_EQ(context.command_line_dataset_loaded, !c.loaded.empty());
    EXPECT_EQ(context.command_line_dataset_path, c.loaded);
    EXPECT_TRUE(context.dataset.path.empty());  // set only by batch or window start
    if (!c.loaded.empty()) {
      // ASSERT, because the next line reads through the pointer.
      ASSERT_NE(context.dataset.root.item.child, nullptr);
      EXPECT_EQ(context.dataset.root.item.child->title, "Plan");
    } else {
      EXPECT_EQ(context.dataset.root.item.child, nullptr);
    }
    // A file that exists but does not load is named with its place and cause.
    const std::string cause =
        c.ignored == broken ? "  cannot load " + broken +
                                  ": line 2, column 16, in item \"Plan\": the file ends inside the item's text (error "
                                  "code #9)\n"
                            : "";
    const bool batch = std::find(c.args.begin(), c.args.end(), "--batch") != c.args.end();
    // True for {missing, a, "--batch"} only. With no dataset loaded, as in {missing, "--batch"},
    // the failure is left to RunBatch, and an unknown argument ends the run by its own way with
    // the usage text.
    const bool ends_batch = batch && !c.unknown && !c.ignored.empty() && !c.loaded.empty();
    // Built from up to three parts in the order they are printed: the warning, the cause for the
    // broken file, and the closing line of a batch run that ends here. An unknown argument adds
    // nothing, as it is reported on the other stream.
    EXPECT_EQ(run.err, (c.ignored.empty() ? ""
                                          : "Warning: \"" + c.ignored +
                                                "\" is not an option and not a dataset file that could be "
                                                "loaded; ignored.\n" +
                                                cause) +
                           (ends_batch ? "Nothing was built: an argument above is neither an option nor a dataset "
                                         "that loads.\n"
                                       : ""));
    if (ends_batch) {
      EXPECT_EQ(run.decision.mode, StartMode::Exit);
      EXPECT_EQ(run.decision.exit_status, 2);
      EXPECT_EQ(run.out, std::string(kProgram) + "\n");
    } else if (c.unknown) {
      EXPECT_EQ(run.decision.mode, StartMode::Exit);
      // The same mistake counts as a failure only in batch mode, where a script looks at the
      // status: {"--batch", a, b} ends with 2, {a, b} with 0.
      EXPECT_EQ(run.decision.exit_status, batch ? 2 : 0);
      std::ostringstream usage;
      PrintUsage(usage, context.settings);
      // Relies on the unknown argument being the last of its case; a new case with unknown set
      // must keep to that.
      EXPECT_EQ(run.out, std::string(kProgram) + "\nUnknown argument:  \"" + c.args.back() + "\"\n" + usage.str());
    } else {
      EXPECT_NE(run.decision.mode, StartMode::Exit);
      EXPECT_EQ(run.out, std::string(kProgram) + "\n");
    }
  }
}

// Mistyped options: each is warned of by name, once, as it is read, and
// changes nothing; the options around it still apply.
TEST(CommandLine, MistypedOptionsAreWarnedOfAndIgnored) {
  // Near misses of real options: wrong letter case, a missing '=' or '-', a value on a switch that
  // takes none. A lone "-" and an empty argument are warned of in the same way.
  const std::vector<std::string> mistyped = {"--DO254",     "--do-254", "--x46",     "--X45", "-l0",
                                             "--batch=yes", "-o=dir",   "--help-me", "-",     ""};
  for (const std::string& arg : mistyped) {
    SCOPED_TRACE(arg);
    AppContext context;
    // The mistyped argument stands between two good ones, so the test sees that reading goes on
    // after it.
    Outcome run = Read(context, {"-l=0", arg, "--x45"});
    EXPECT_EQ(run.err,
              "Warning: \"" + arg + "\" is not an option and not a dataset file that could be loaded; ignored.\n");
    EXPECT_EQ(run.out, std::string(kProgram) + "\n");
    AppSettings want;
    // Taken from the result itself, so the comparison below says nothing about this field; the
    // settings table covers it.
    want.program_directory = context.settings.program_directory;
    want.lock_server_port = 0;
    want.docbook_xml = true;
    want.xml_public_version = want.xml_system_version = "4.5";
    ExpectSameSettings(want, context.settings);
    EXPECT_FALSE(context.command_line_dataset_loaded);
  }
}

// A dataset is loaded when its argument is read: --DO-254 after it comes too
// late to clear the objective values.
TEST(CommandLine, Do254ModeAppliesToDatasetsReadAfterIt) {
  TempDir dir("cmdline-254");
  const std::string a = dir.File("a.xml");
  testing::WriteFile(a, test::SmallDataset());
  struct Case {
    std::vector<std::string> args;
    // The leaf's value for level B. "Y2" is read as 0x11; without the objective, bit 0x01, the
    // control category's 0x10 remains.
    uint32_t leaf_bb;
  };
  for (const Case& c : {Case{{"--DO-254", a}, 0x10u}, Case{{a, "--DO-254"}, 0x11u}, Case{{a}, 0x11u}}) {
    SCOPED_TRACE(Joined(c.args));
    AppContext context;
    Read(context, c.args);
    ASSERT_TRUE(context.command_line_dataset_loaded);
    const DataItem* plan = context.dataset.root.item.child;
    ASSERT_NE(plan, nullptr);
    ASSERT_NE(plan->child, nullptr);
    // Index 4 holds what the BB attribute gave. Only with "--DO-254" in front of the dataset is it
    // 0x10; given afterwards, the option changes the mode but not the values already read.
    EXPECT_EQ(plan->child->applicability[4], c.leaf_bb);
  }
}

TEST(CommandLine, FailedDatasetArgumentLeavesNoErrorRecord) {
  TempDir dir("cmdline-err");
  testing::WriteFile(dir.File("broken.xml"), "<Rurirud>\n <Plan HINT=\"\">cut off");
  AppContext context;
  Read(context, {dir.File("broken.xml")});
  EXPECT_FALSE(context.command_line_dataset_loaded);
  // A position of -1 means that no load error is on record. The failed argument has had its
  // warning, and its error must not turn up later as if it belonged to another load.
  EXPECT_EQ(LastLoadError().position, -1);
}

// ---------------------------------------------------------------------------
// Batch mode in-process (the build itself is covered with the real binary).

TEST(Batch, WithoutDatasetEndsWithOne) {
  // The context is filled by hand and no command line is read, so the message checked below is the
  // one RunBatch itself writes.
  AppContext context;
  context.settings.batch = true;
  std::ostringstream err;
  EXPECT_EQ(RunBatch(context, err), 1);
  EXPECT_EQ(err.str(), "Rurirud database not specified or not found.\n");
}

// A batch build says when the dataset was made for the other standard: its
// file's entries hold objective values (DO-178B) or control categories only
// (DO-254). A dataset that marks nothing says nothing.
// A dataset made for the other standard is refused, both standards named,
// and nothing is built; --any-standard builds it with a warning.
TEST(Batch, RefusesADatasetMadeForTheOtherStandard) {
  // Three files differ only in the leaf's BB attribute: "Y2" with an objective value, "N2" with a
  // control category alone, and none at all. Each is then built for one standard or the other.
  TempDir dir("cmdline-standard");
  const std::string do178 = dir.File("software.xml"), do254 = dir.File("hardware.xml");
  const std::string unmarked = dir.File("unmarked.xml");
  testing::WriteFile(do178, test::SmallDataset());
  std::string hardware = test::SmallDataset();
  // Replaces the seven characters of BB="Y2", so the category 2 stays while the objective goes,
  // which makes the file count as one for DO-254.
  hardware.replace(hardware.find("BB=\"Y2\""), 7, "BB=\"N2\"");
  testing::WriteFile(do254, hardware);
  std::string nothing = test::SmallDataset();
  // Eight characters: the blank before the attribute goes as well. The PSAC marks remain and do
  // not count for either standard.
  nothing.replace(nothing.find(" BB=\"Y2\""), 8, "");
  testing::WriteFile(unmarked, nothing);
  // These texts begin with the quote that closes the file name; the cases below add "Error: " or
  // "Warning: ", the opening quote and the path.
  const std::string to_178 =
      "\" holds DO-254 markings (control categories and no objective value), but the "
      "documents are built for DO-178B; give --DO-254 before the dataset to build its "
      "DO-254 documents.\n";
  const std::string to_254 =
      "\" holds DO-178B objective values, but the documents are built for DO-254 "
      "(--DO-254); leave --DO-254 out to build its DO-178B documents.\n";
  const std::string refused_178 =
      "\" was made for DO-254 (its applicability markings say so), but the documents would be built for DO-178B; "
      "give --DO-254 before the dataset to build its DO-254 documents, or add --any-standard to build these. Nothing "
      "was built.\n";
  const std::string refused_254 =
      "\" was made for DO-178B (its applicability markings say so), but the documents would be built for DO-254; "
      "leave --DO-254 out to build its DO-178B documents, or add --any-standard to build these. Nothing was built.\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // before "Success!" when the status is 0
  };
  const std::vector<Case> cases = {
      {{do178}, 0, ""},
      {{"--DO-254", do254}, 0, ""},
      {{do254}, 1, "Error: \"" + do254 + refused_178},
      {{"--DO-254", do178}, 1, "Error: \"" + do178 + refused_254},
      {{do178, "--DO-254"}, 1, "Error: \"" + do178 + refused_254},  // loaded with its objectives, built for DO-254
      {{"--any-standard", do254}, 0, "Warning: \"" + do254 + to_178},
      {{do178, "--DO-254", "--any-standard"}, 0, "Warning: \"" + do178 + to_254},
      {{unmarked}, 0, ""},
      {{"--DO-254", unmarked}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    AppContext context;
    // The common options come first and the case's own follow in their order, which matters:
    // "--DO-254" behind the dataset changes the build but not the values loaded.
    std::vector<std::string> args{"-l=0", "-o", "--batch"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Outcome read = Read(context, args);
    ASSERT_EQ(read.decision.mode, StartMode::Batch);
    std::ostringstream err;
    ::testing::internal::CaptureStdout();
    // The build's standard output is captured around this call and dropped. The call after it is
    // still needed although its result is unused, because it ends the capture; gtest allows only
    // one at a time, and the next round starts another.
    const int status = RunBatch(context, err);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, c.status);
    // A build that succeeds ends with "Success!", after the warning if there was one; a refused
    // one leaves the error text alone.
    EXPECT_EQ(err.str(), c.status == 0 ? c.err + "Success!\n" : c.err);
  }
}

// Nobody can answer in a batch run, so each question gets the most cautious answer its buttons
// offer. YesNoCancel gives Cancel and not No, because No to "Save?" would mean going on without
// saving. Ok is the only answer where there is just that button.
TEST(Batch, DialogsDeclineEverything) {
  BatchDialogs dialogs;
  MessageStyle style;
  style.buttons = Buttons::YesNo;
  EXPECT_EQ(dialogs.Message("Overwrite?", "Advisory", style), Answer::No);
  style.buttons = Buttons::YesNoCancel;
  EXPECT_EQ(dialogs.Message("Save?", "Advisory", style), Answer::Cancel);
  style.buttons = Buttons::OkCancel;
  EXPECT_EQ(dialogs.Message("Go on?", "Advisory", style), Answer::Cancel);
  style.buttons = Buttons::Ok;
  EXPECT_EQ(dialogs.Message("Done", "Status", style), Answer::Ok);
  // The dialogs that ask for a value return none, so a caller must handle the empty result before
  // using it.
  EXPECT_FALSE(dialogs.OpenFile({}).has_value());
  EXPECT_FALSE(dialogs.SaveFile({}).has_value());
  EXPECT_FALSE(dialogs.Number({}).has_value());
  EXPECT_FALSE(dialogs.SingleChoice({}).has_value());
}

}  // namespace
}  // namespace rurirud
