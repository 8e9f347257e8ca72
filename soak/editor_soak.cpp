// Seeded random walk through the real dataset editor on a copy of an example
// project: selections, typing in the text and hint boxes, renames, document
// check boxes, applicability cycles, additions from the framework and custom
// ones, deletions, markup and insertion helpers, list and table wizards,
// searches and document navigation, and saves. Run in the sanitizer build
// under Xvfb (scripts/run-soak.sh). At the end the editor commits and saves;
// the file must load back to the tree the editor shows (labels and nesting
// of its tree control) and to the fields of every item, within what the file
// format carries.
//
// editor_soak EXAMPLE.xml WORKDIR STEPS SEED
#include <sys/resource.h>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset_reader.h"
#include "editor/wx_text.h"
#include "editor/xml_editor_dialog.h"
#include "startup/app_context.h"

using namespace rurirud;

namespace {

// Answers every question at random, as a hurried author would.
class RandomDialogs : public Dialogs {
 public:
  // The generator is shared with the walk, so answers and steps draw from one sequence. An extra
  // draw anywhere changes everything after it for the same seed.
  explicit RandomDialogs(std::mt19937& rng) : rng_(rng) {}
  Answer Message(const std::string&, const std::string&, MessageStyle style) override {
    ++messages;
    switch (style.buttons) {
      case Buttons::Ok:
        return Answer::Ok;
      case Buttons::YesNo:
        // Yes in three cases of four.
        return rng_() % 4 != 0 ? Answer::Yes : Answer::No;
      case Buttons::YesNoCancel:
        // Cancel, Yes and No come out about equally often: a third cancels, and the rest is split
        // in half.
        return rng_() % 3 == 0 ? Answer::Cancel : rng_() % 2 ? Answer::Yes : Answer::No;
      case Buttons::OkCancel:
        return rng_() % 3 == 0 ? Answer::Cancel : Answer::Ok;
      default:
        return rng_() % 2 ? Answer::Ok : Answer::Cancel;
    }
    return Answer::Ok;
  }
  // Neither file dialog gives a path.
  std::optional<std::string> OpenFile(const FileDialogSpec&) override { return std::nullopt; }
  std::optional<std::string> SaveFile(const FileDialogSpec&) override { return std::nullopt; }
  std::optional<long> Number(const NumberDialogSpec& request) override {
    if (rng_() % 5 == 0) return std::nullopt;
    // At most six above the minimum, which keeps generated lists and tables small: limits 1 and 20
    // give 1 to 7, limits 1 and 3 give 1 to 3. The maximum must not lie below the minimum.
    return request.min + static_cast<long>(rng_() % static_cast<unsigned>(std::min(request.max - request.min, 6L) + 1));
  }
  std::optional<int> SingleChoice(const ChoiceDialogSpec& request) override {
    // The test for an empty list comes first, as the remainder below would divide by zero.
    if (request.choices.empty() || rng_() % 5 == 0) return std::nullopt;
    return static_cast<int>(rng_() % request.choices.size());
  }
  long messages = 0;

 private:
  std::mt19937& rng_;
};

// Plain words mixed with what could upset saving and loading: markup, bare and escaped XML
// characters, multi-byte UTF-8 and white space. The first six entries are also the search terms of
// the walk, so they should stay plain words.
const std::vector<std::string> kWords = {
    "fuel", "quantity", "shall", "sensor",      "probe",        "TBD", "<emphasis>gauge</emphasis>", "&",
    "<",    ">",        "&amp;", "caf\xC3\xA9", "\xE2\x86\x92", "A&B", "<trace>SYS-1</trace>",       "[SR1]",
    "{*}",  "\t",       "  ",    "\n",          "_x_",          "(A)"};

// Gives 0 to max_words words, so the empty text is among the results. About one separator in six
// is a line feed.
std::string RandomText(std::mt19937& rng, int max_words) {
  std::string text;
  const int n = static_cast<int>(rng() % static_cast<unsigned>(max_words + 1));
  for (int i = 0; i < n; ++i) {
    if (i) text += rng() % 6 == 0 ? "\n" : " ";
    text += kWords[rng() % kWords.size()];
  }
  return text;
}

// No main loop runs in this program, so queued events are handled only when this is called.
void Pump() {
  wxTheApp->ProcessPendingEvents();
  wxYield();
}

// Titles and hints come back from the file with "." for bytes outside 32..126 and line feed.
std::string Carried(const std::string& s) {
  // The replacement goes byte by byte, so an accented letter of two UTF-8 bytes becomes two dots.
  std::string out = s;
  for (char& ch : out) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c != 10 && (c < 32 || c > 126)) ch = '.';
  }
  return out;
}

// Text of nothing but white space becomes empty; inside the text white space stays, so " a b\n"
// gives "a b".
std::string Trimmed(const std::string& s) {
  const char* space = " \t\n\v\f\r";
  const size_t first = s.find_first_not_of(space);
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// One entry of the tree control, with the root at depth 0.
struct Shown {
  int depth;
  std::string label;
};

// Lists an entry before its children. CollectItems must keep the same order, because Compare pairs
// the lists by position.
void CollectTree(wxTreeCtrl* tree, const wxTreeItemId& entry, int depth, std::vector<Shown>& out) {
  out.push_back({depth, WxToStored(tree->GetItemText(entry))});
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = tree->GetFirstChild(entry, cookie); c.IsOk(); c = tree->GetNextChild(entry, cookie)) {
    CollectTree(tree, c, depth + 1, out);
  }
}

// The result points into the item tree, which must stay alive and unchanged in shape while the
// list is used.
void CollectItems(const DataItem& item, int depth, std::vector<std::pair<const DataItem*, int>>& out) {
  out.push_back({&item, depth});
  for (const DataItem* c = item.child; c != nullptr; c = c->next) CollectItems(*c, depth + 1, out);
}

// Loads the saved file afresh and compares it with both the tree control and the items in memory.
// Returns 0 when all agree and 1 otherwise. It also updates applicability in the editor's own
// items, which is why shown_root is not const.
int Compare(XmlEditorDialogClass& editor, DataItem& shown_root, const std::string& path, bool do254) {
  RootItem loaded;
  const int code = LoadDataset(path, loaded.item, do254);
  if (code != 0) {
    std::fprintf(stderr, "editor soak: the saved file does not load (code %d)\n", code);
    return 1;
  }
  std::vector<Shown> tree;
  CollectTree(editor.tree(), editor.tree()->GetRootItem(), 0, tree);
  std::vector<std::pair<const DataItem*, int>> file, memory;
  CollectItems(loaded.item, 0, file);
  PropagateApplicability(shown_root, do254);  // what the load does to the file's tree
  CollectItems(shown_root, 0, memory);
  int problems = 0;
  auto report = [&](size_t i, const std::string& what) {
    // Every difference is counted, but only the first ten are printed, so one shifted item does
    // not flood the log.
    if (++problems <= 10) std::fprintf(stderr, "editor soak: item %zu: %s\n", i, what.c_str());
  };
  // The loop below uses one index for all three lists, so unequal sizes end the comparison here.
  if (tree.size() != file.size() || memory.size() != file.size()) {
    std::fprintf(stderr, "editor soak: the editor shows %zu entries, holds %zu items, the file has %zu\n", tree.size(),
                 memory.size(), file.size());
    return 1;
  }
  for (size_t i = 0; i < file.size(); ++i) {
    const DataItem& f = *file[i].first;
    const DataItem& m = *memory[i].first;
    if (tree[i].depth != file[i].second) report(i, "nesting differs");
    // The label is what the user sees and the title is what was stored, so this also catches a
    // rename that never reached the item.
    if (Carried(tree[i].label) != f.title) report(i, "label \"" + tree[i].label + "\" but title \"" + f.title + "\"");
    if (i == 0) continue;  // the root's fields are not stored
    if (m.type != f.type) report(i, "type \"" + m.type + "\" but \"" + f.type + "\" in the file");
    if (Carried(m.hint) != f.hint) report(i, "hint \"" + m.hint + "\" but \"" + f.hint + "\" in the file");
    // Only the text in memory is trimmed: surrounding white space is not expected back from the
    // file.
    if (Trimmed(m.text) != f.text) report(i, "text \"" + m.text + "\" but \"" + f.text + "\" in the file");
    if (m.documents != f.documents) report(i, "document flags differ");
    if (m.applicability != f.applicability) report(i, "applicability differs");
  }
  std::fprintf(stderr, "editor soak: %zu items compared, %d differences\n", file.size(), problems);
  return problems == 0 ? 0 : 1;
}

class SoakApp : public wxApp {
 public:
  bool OnInit() override {
    wxInitAllImageHandlers();
    // SetActiveTarget hands back the previous target, which is then ours to delete. With stderr as
    // target, a logged error opens no message window that would hold up the walk.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    return true;
  }
};

}  // namespace

// Copies the example, starts the toolkit, walks, saves and compares. Exit code 0 means the file
// matched, 1 a failure and 2 wrong arguments.
int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s EXAMPLE.xml WORKDIR STEPS SEED\n", argv[0]);
    return 2;
  }
  const std::string example = argv[1];
  const std::string work = argv[2];
  const long steps = std::atol(argv[3]);
  // The same seed repeats the same draws, which is how a failed run can be replayed.
  std::mt19937 rng(static_cast<unsigned>(std::atol(argv[4])));
  // Makes the last folder of the path only; its parent must exist.
  mkdir(work.c_str(), 0755);
  const std::string path = work + "/project.xml";
  {
    // The inner block closes both streams, so the copy is fully written before it is loaded. The
    // walk saves to this copy, not to the example.
    std::ifstream in(example, std::ios::binary);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
  }
  const std::string repo_framework = std::string(RURIRUD_SOURCE_DIR) + "/framework/.template.xml";

  // Has to come before wxEntryStart, which takes the application object set here. The toolkit owns
  // it from then on.
  wxApp::SetInstance(new SoakApp);
  // The toolkit sees only the program name, so it does not try to read our arguments as its own
  // options.
  int wx_argc = 1;
  char* wx_argv[] = {argv[0], nullptr};
  if (!wxEntryStart(wx_argc, wx_argv)) {
    std::fprintf(stderr, "cannot initialise the toolkit (no display?)\n");
    return 1;
  }
  // Called by hand because wxEntry, which would normally do it, is not used.
  wxTheApp->CallOnInit();
  wxTheApp->SetExitOnFrameDelete(false);

  int result = 0;
  {
    // Declared before the context and the editor so that it is destroyed after them; the context
    // holds a plain pointer to it.
    RandomDialogs dialogs(rng);
    AppContext context;
    context.dialogs = &dialogs;
    if (LoadDataset(path, context.dataset.root.item, false) != 0 ||
        LoadDataset(repo_framework, context.framework.root.item, false) != 0) {
      std::fprintf(stderr, "cannot load %s or the framework template\n", path.c_str());
      return 1;
    }
    context.dataset.path = path;
    context.dataset_loaded = true;
    std::unique_ptr<XmlEditorDialogClass> editor = BuildEditor(nullptr, context);
    editor->Show();
    Pump();

    // Counts and names share the index `kind`; a new operation needs its name at the same
    // position.
    long counts[20] = {};
    const char* names[20] = {"select",
                             "type text",
                             "type hint",
                             "rename",
                             "document box",
                             "objective",
                             "category",
                             "add from framework",
                             "add custom",
                             "delete",
                             "wrap",
                             "insert",
                             "list wizard",
                             "table wizard",
                             "find again",
                             "next of document",
                             "previous of document",
                             "save",
                             "select text",
                             "expert mode"};
    const auto walk_start = std::chrono::steady_clock::now();
    for (long step = 0; step < steps; ++step) {
      wxTreeCtrl* tree = editor->tree();
      // The limits below work as percentages: op below 25 selects an entry, 25 to 36 types text
      // (12 in 100), and so on up to 99.
      const unsigned op = rng() % 100;
      int kind;
      if (op < 25) {
        kind = 0;
        std::vector<Shown> all;
        std::vector<wxTreeItemId> entries;
        // A random entry: walk down from the root at random.
        wxTreeItemId e = tree->GetRootItem();
        // Stops at a leaf, after eight levels, or with a chance of one in four at each level, so
        // inner entries are selected too.
        for (int depth = 0; depth < 8 && e.IsOk() && tree->GetChildrenCount(e, false) > 0 && rng() % 4 != 0; ++depth) {
          const size_t n = tree->GetChildrenCount(e, false);
          wxTreeItemIdValue cookie;
          wxTreeItemId c = tree->GetFirstChild(e, cookie);
          // k starts between 0 and n - 1; zero keeps the first child.
          for (size_t k = rng() % n; k > 0 && c.IsOk(); --k) c = tree->GetNextChild(e, cookie);
          if (c.IsOk()) e = c;
        }
        if (e.IsOk()) tree->SelectItem(e);
      } else if (op < 37) {
        kind = 1;
        if (rng() % 2) {
          // SetValue sends the same text event as typing does, so the editor's handlers run.
          editor->item_text()->SetValue(wxString::FromUTF8(RandomText(rng, 12).c_str()));
        } else {
          editor->item_text()->AppendText(wxString::FromUTF8((" " + RandomText(rng, 3)).c_str()));
        }
      } else if (op < 41) {
        kind = 2;
        editor->hint_box()->SetValue(wxString::FromUTF8(RandomText(rng, 4).c_str()));
      } else if (op < 44) {
        kind = 3;
        const wxTreeItemId e = tree->GetSelection();
        if (e.IsOk()) tree->SetItemText(e, wxString::FromUTF8(("Item " + RandomText(rng, 2)).c_str()));
      } else if (op < 52) {
        kind = 4;
        const int i = static_cast<int>(rng() % kDocumentCount);
        wxCheckBox* box = editor->item_check(i);
        // A disabled box is left alone, as a user could not click it either.
        if (box != nullptr && box->IsEnabled()) {
          box->SetValue(!box->GetValue());
          // wxCheckBox::SetValue sends no event, so the handler is called directly after the box
          // has changed.
          editor->ToggleDocument(i);
        }
      } else if (op < 56) {
        kind = 5;
        editor->CycleObjective(static_cast<int>(rng() % kLevelCount));
      } else if (op < 60) {
        kind = 6;
        editor->CycleControlCategory(static_cast<int>(rng() % kLevelCount));
      } else if (op < 65) {
        kind = 7;
        editor->AddFromTemplate(rng() % 2 == 0);
      } else if (op < 69) {
        kind = 8;
        editor->AddCustom(rng() % 2 == 0);
      } else if (op < 72) {
        kind = 9;
        editor->DeleteSelected();
      } else if (op < 78) {
        kind = 10;
        const long length = editor->item_text()->GetLastPosition();
        // The + 1 lets the position after the last character be drawn too.
        const long a = length > 0 ? static_cast<long>(rng() % static_cast<unsigned>(length + 1)) : 0;
        const long b = length > 0 ? static_cast<long>(rng() % static_cast<unsigned>(length + 1)) : 0;
        // The two positions are drawn independently and so need sorting; equal ones give an empty
        // selection.
        editor->item_text()->SetSelection(std::min(a, b), std::max(a, b));
        // 0 to 6 must all be values of WrapKind; a kind added after them is reached only when the
        // 7 is raised.
        editor->Wrap(static_cast<WrapKind>(rng() % 7));
      } else if (op < 83) {
        kind = 11;
        const long length = editor->item_text()->GetLastPosition();
        const long a = length > 0 ? static_cast<long>(rng() % static_cast<unsigned>(length + 1)) : 0;
        // Equal ends select nothing and only place the caret where the insertion goes.
        editor->item_text()->SetSelection(a, a);
        editor->InsertFixed(static_cast<InsertKind>(rng() % 4));
      } else if (op < 85) {
        kind = 12;
        editor->RunListWizard();
      } else if (op < 87) {
        kind = 13;
        // With the button disabled nothing happens, yet the step still counts as a table wizard.
        if (editor->table_button()->IsEnabled()) editor->RunTableWizard();
      } else if (op < 91) {
        kind = 14;
        SearchSettings& s = editor->search_settings();
        // Drawn from the six plain words at the head of kWords.
        s.text = kWords[rng() % 6];
        s.titles = rng() % 2;
        s.hints = rng() % 2;
        s.descriptive_text = true;
        s.all_documents = rng() % 3 != 0;
        // Cleared first, so that exactly one document is ticked; it is drawn even when all
        // documents are searched.
        s.documents = {};
        s.documents[rng() % kDocumentCount] = true;
        editor->FindAgain();
      } else if (op < 95) {
        kind = rng() % 2 ? 15 : 16;
        wxChoice* choice = editor->navigation_choice();
        // An empty choice is skipped because the remainder by its count would divide by zero.
        if (choice != nullptr && choice->GetCount() > 0)
          choice->SetSelection(static_cast<int>(rng() % choice->GetCount()));
        if (kind == 15) {
          editor->GoToNextOfDocument();
        } else {
          editor->GoToPreviousOfDocument();
        }
      } else if (op < 97) {
        kind = 17;
        editor->SaveFromEditor();
      } else if (op < 99) {
        kind = 18;
        const long length = editor->item_text()->GetLastPosition();
        // The whole text stays selected for whichever operation comes next.
        editor->item_text()->SetSelection(0, length);
      } else {
        kind = 19;
        editor->FillMarkupChoice(rng() % 2 == 0);
      }
      ++counts[kind];
      // Lets the events of this step finish before the next one looks at the controls.
      Pump();
    }

    // Taken before the final save and the comparison, so it covers the walk alone.
    const double walk_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - walk_start).count();
    // The final save: commit what the boxes hold, then the editor's own save.
    editor->ReloadSelection();
    editor->SaveFromEditor();
    Pump();
    std::fprintf(stderr, "editor soak: %ld operations, seed %s, %ld dialog questions answered\n", steps, argv[4],
                 dialogs.messages);
    for (int k = 0; k < 20; ++k) std::fprintf(stderr, "  %-22s %6ld\n", names[k], counts[k]);
    // Must run while the editor still exists, since the labels are read from its tree control.
    result = Compare(*editor, context.dataset.root.item, path, context.settings.do254_mode);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "editor soak: %.1f s of walking, peak RSS %ld kB (sanitizer build)\n", walk_seconds,
                 usage.ru_maxrss);
    // The editor goes before the context it works on and while the toolkit still runs; the Pump
    // after it handles the events its closing leaves behind.
    editor.reset();
    Pump();
  }
  // Reached only after the block above has destroyed the editor, because no window may outlive the
  // toolkit.
  wxTheApp->OnExit();
  wxEntryCleanup();
  std::fprintf(stderr, "editor soak: %s\n", result == 0 ? "PASSED" : "FAILED");
  return result;
}
