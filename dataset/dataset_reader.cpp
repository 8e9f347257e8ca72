#include "dataset/dataset_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "base/byte_count.h"
#include "dataset/byte_source.h"
#include "dataset/item_decoding.h"
#include "dataset/load_report.h"
#include "dataset/propagate.h"

namespace rurirud {
namespace {

constexpr size_t kMaxTagLength = 4095;
constexpr long kTextBufferStep = 32768;
constexpr long kLatexNoteSize = 65536;

constexpr const char* kGrowthLine = "Enlarging text buffer to %ld bytes @%ld.";
constexpr const char* kOutOfMemoryLine = "Out of memory.";
constexpr const char* kLatexNote =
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
    "-------------------------------------------------";

LoadErrorRecord g_load_error;

// The text buffer shared by every load of the run. Its size is the one the
// growth lines report, whatever the text's bytes are decoded from: the read
// buffer when the text lies whole in it, else `g_text_bytes`, which keeps its
// capacity between texts.
long g_text_buffer_size = 0;
std::string g_text_bytes;

bool ErrorRecordClear() { return g_load_error.position == -1; }

// The growth lines the buffer prints when a text of `length` bytes (plus its
// terminating zero) does not fit: one per step, as if the text were read
// again after each one. It is in fact read once.
void GrowTextBufferFor(size_t length, long text_position, Diagnostics& diagnostics) {
  while (static_cast<long>(length) + 1 > g_text_buffer_size) {
    g_text_buffer_size += kTextBufferStep;
    char line[96];  // formed without the heap, which may be what ran out
    const int written = std::snprintf(line, sizeof line, kGrowthLine, g_text_buffer_size, text_position);
    diagnostics.Line(DiagnosticKind::kProgress, std::string_view(line, static_cast<size_t>(written)));
    if (g_text_buffer_size == kLatexNoteSize) diagnostics.Line(DiagnosticKind::kProgress, kLatexNote);
  }
}

enum class TagResult { kTag, kEnd };

// Skips to the next "<" and reads the tag: everything up to the next ">".
// `tag_position` is the "<", or the end of the file when there is none.
TagResult ReadTag(ByteSource& in, std::string& tag, long& tag_position) {
  tag.clear();
  if (!in.SkipTo('<')) {
    tag_position = in.Position();
    return TagResult::kEnd;
  }
  tag_position = in.Position();
  in.Get();
  // An over-long tag and an end of file give the same codes everywhere.
  return in.ReadDelimited('>', kMaxTagLength, tag) ? TagResult::kTag : TagResult::kEnd;
}

const char* FirstSpace(const char* begin, const char* end) { return FindFormatSpace(begin, end); }

bool IsEndTag(const std::string& tag) { return !tag.empty() && tag[0] == '/'; }

// The name of an end tag: after the "/", up to the first white space.
void EndTagName(const std::string& tag, std::string& name) {
  const char* begin = tag.data() + 1;
  name.assign(begin, FirstSpace(begin, tag.data() + tag.size()));
}

// One run of siblings under construction.
struct Level {
  DataItem* parent;
  DataItem* last;        // the run's latest item, none at first
  long start;            // where the run began, for the error record
  size_t start_name_at;  // where the parent's start name begins in the names kept for a report
};

// What a load with a report keeps on the way; none of it changes the load:
// a note that cannot be allocated is left out.
struct ReportState {
  ReportState(LoadReport* report_to, const DataItem* top_item) : report(report_to), top(top_item) {}
  LoadReport* report;
  const DataItem* top;
  std::string names;  // the start names of the open items, one after another
  std::string scratch;
  bool names_lost = false;  // an allocation failed: end tags are no longer checked
  bool item_lines = false;  // report.item_lines is filled
};

// The line of the "<" of `tag`, just read from `in`: the tag's own line
// feeds are behind.
long TagLine(ByteSource& in, const std::string& tag) {
  return in.Line() - static_cast<long>(CountByte(tag.data(), tag.data() + tag.size(), '\n'));
}

// Notes the line of an item's start tag, when the report asks for lines.
void NoteItemLine(ReportState* state, ByteSource& in, const std::string& tag) {
  if (state == nullptr || !state->item_lines) return;
  state->report->item_lines.push_back(TagLine(in, tag));
}

// The titles from below `top` down to `item`.
ItemPath PathTo(const DataItem* item, const DataItem* top) {
  ItemPath path;
  for (; item != nullptr && item != top; item = item->parent) path.push_back(item->title);
  return ItemPath(path.rbegin(), path.rend());
}

// Notes the innermost failure of a load; runs once per load.
void NoteFault(ReportState* state, int code, long position, const DataItem* item, bool file_ended,
               const std::string& end_name = std::string()) {
  if (state == nullptr || state->report->fault.code != 0) return;
  ReadFault& fault = state->report->fault;
  fault.code = code;
  fault.position = position;
  fault.file_ended = file_ended;
  try {
    fault.item = PathTo(item, state->top);
    fault.end_name = end_name;
  } catch (const std::bad_alloc&) {
  }
}

// A tag that holds a "<" began at a "<" that does not begin a tag; the
// first one in the file is noted, with the item it follows.
void NoteStrayLessThan(ReportState* state, const std::string& tag, long tag_position, const DataItem* item) {
  if (state == nullptr || state->report->stray_less_than.position >= 0) return;
  if (tag.find('<') == std::string::npos) return;
  try {
    state->report->stray_less_than.item = PathTo(item, state->top);
    state->report->stray_less_than.position = tag_position;
  } catch (const std::bad_alloc&) {
  }
}

// An item with children is opened: its start name is kept for its end tag.
size_t KeepStartName(ReportState* state, const std::string& start_name) {
  if (state == nullptr) return 0;
  const size_t at = state->names.size();
  if (state->names_lost) return at;
  try {
    state->names += start_name;
  } catch (const std::bad_alloc&) {
    state->names_lost = true;
  }
  return at;
}

// At the end tag of `finished`, an item with children: notes an end tag that
// decodes to another title than the item's. The reader takes it.
void CheckEndTag(ReportState* state, const std::string& tag, long tag_position, const DataItem& finished,
                 size_t start_name_at) {
  if (state == nullptr || state->names_lost) return;
  const char* start = state->names.data() + start_name_at;
  const size_t start_length = state->names.size() - start_name_at;
  const char* begin = tag.data() + 1;
  const size_t length = static_cast<size_t>(FirstSpace(begin, tag.data() + tag.size()) - begin);
  try {
    if (length != start_length || std::char_traits<char>::compare(begin, start, length) != 0) {
      DecodeName(begin, begin + length, state->scratch);
      if (state->scratch != finished.title) {
        state->report->end_tag_mismatches.push_back({PathTo(&finished, state->top), std::string(start, start_length),
                                                     std::string(begin, length), tag_position});
      }
    }
  } catch (const std::bad_alloc&) {
  }
  state->names.resize(start_name_at);
}

// What a whole load does to each item, done as soon as the item's subtree is
// read, while its record is still in the cache: count the markings as the
// file holds them, and raise applicability as PropagateApplicability does.
struct LoadPasses {
  bool do254_mode;
  ApplicabilityMarkings* markings;  // nullptr: not counted
  ReportState* noted;               // nullptr: nothing noted beyond the error record
};

// `item`'s subtree is read; `parent` is where it is merged, nullptr when that
// is the item the load started from, which is never raised.
void FinishItem(const LoadPasses& passes, DataItem& item, DataItem* parent) {
  if (item.child == nullptr && passes.do254_mode) ClearObjectives(item);
  if (parent != nullptr) CoverDescendant(*parent, item, passes.do254_mode);
}

int ReadItemsWith(int level, ByteSource& in, DataItem& parent, std::string& end_tag, long& end_tag_position,
                  const LoadPasses* passes, Diagnostics& diagnostics) {
  // Nesting is kept on an explicit stack, so the depth of the file never
  // reaches the call stack.
  if (level == 0) ClearLoadError();
  ReportState* const noted = passes != nullptr ? passes->noted : nullptr;
  std::vector<Level> levels;
  levels.push_back({&parent, nullptr, in.Position(), 0});
  std::string tag;
  std::string start_name;  // the latest start tag's name, as the file spells it
  std::string name;
  std::string decoded_name;
  long tag_position = -1;
  bool tag_pending = false;  // a child's start tag already read by its parent
  int code = 0;
  int memory_code = 3;
  long text_position = -1;
  try {
    for (;;) {
      if (!tag_pending) {
        if (ReadTag(in, tag, tag_position) != TagResult::kTag) {
          code = 2;
          NoteFault(noted, code, tag_position, levels.back().parent, in.AtEnd());
          break;
        }
        if (noted != nullptr) {
          NoteStrayLessThan(noted, tag, tag_position, levels.back().last ? levels.back().last : levels.back().parent);
        }
      }
      tag_pending = false;
      if (IsEndTag(tag)) {
        DataItem* finished = levels.back().parent;
        if (levels.size() == 1) {
          end_tag.swap(tag);
          end_tag_position = tag_position;
          return 0;
        }
        if (noted != nullptr) CheckEndTag(noted, tag, tag_position, *finished, levels.back().start_name_at);
        levels.pop_back();
        if (passes != nullptr) FinishItem(*passes, *finished, levels.size() > 1 ? levels.back().parent : nullptr);
        continue;
      }

      Level& run = levels.back();
      memory_code = 3;
      DataItem* item = new DataItem;
      item->parent = run.parent;
      if (run.last == nullptr) {
        run.parent->child = item;
      } else {
        run.last->next = item;
      }
      run.last = item;

      NoteItemLine(noted, in, tag);
      const char* tag_begin = tag.data();
      const char* tag_end = tag_begin + tag.size();
      const char* name_end = FirstSpace(tag_begin, tag_end);
      memory_code = 4;
      item->type.assign(tag_begin, name_end);
      memory_code = 5;
      DecodeName(tag_begin, name_end, item->title);
      start_name.assign(tag_begin, name_end);
      memory_code = 0;  // taken from the attribute step
      ApplyAttributes(name_end, tag_end, *item);
      if (passes != nullptr && passes->markings != nullptr) AddMarkings(*item, *passes->markings);

      memory_code = 10;
      text_position = in.Position();
      char* raw = nullptr;
      size_t raw_length = 0;
      if (in.TakeBufferedUntil('<', raw, raw_length)) {
        // Most texts lie whole in the read buffer: decoded from there.
        GrowTextBufferFor(raw_length, text_position, diagnostics);
      } else {
        g_text_bytes.clear();
        const bool text_complete = in.ReadUntil('<', g_text_bytes);
        GrowTextBufferFor(g_text_bytes.size(), text_position, diagnostics);
        if (!text_complete) {
          code = 9;
          g_load_error = {9, text_position};
          NoteFault(noted, code, text_position, item, true);
          break;
        }
        raw = &g_text_bytes[0];
        raw_length = g_text_bytes.size();
      }
      DecodeText(raw, raw_length, item->text);

      memory_code = 3;
      if (ReadTag(in, tag, tag_position) != TagResult::kTag) {
        code = 11;
        NoteFault(noted, code, tag_position, item, in.AtEnd());
        break;
      }
      if (noted != nullptr) NoteStrayLessThan(noted, tag, tag_position, item);
      if (IsEndTag(tag)) {
        EndTagName(tag, name);
        // The same spelling decodes to the same title; only another one
        // needs decoding to be compared.
        if (name != start_name) {
          DecodeName(name.data(), name.data() + name.size(), decoded_name);
          if (decoded_name != item->title) {
            code = 12;
            NoteFault(noted, code, tag_position, item, false, name);
            if (noted != nullptr && run.parent != &parent && decoded_name == run.parent->title) {
              noted->report->fault.closes_parent = true;
              noted->report->fault.run_start = run.start;
            }
            break;
          }
        }
        if (passes != nullptr) FinishItem(*passes, *item, run.parent == &parent ? nullptr : run.parent);
        continue;
      }
      if (level + static_cast<long>(levels.size()) >= kMaxItemNesting) {
        // The child's run is refused like an item that cannot be allocated.
        if (ErrorRecordClear()) g_load_error = {3, tag_position, true};
        NoteFault(noted, 3, tag_position, item, false);
        return 13;
      }
      tag_pending = true;
      levels.push_back({item, nullptr, tag_position, KeepStartName(noted, start_name)});
    }
  } catch (const std::bad_alloc&) {
    code = memory_code;
    if (code == 0) code = LastAttributeStep() == AttributeStep::kType ? 7 : 6;
    if (code == 10) {
      try {
        diagnostics.Line(DiagnosticKind::kFailure, kOutOfMemoryLine);
      } catch (const std::bad_alloc&) {
        // A sink that cannot keep the line loses it; the code says it all the same.
      }
      g_load_error = {10, text_position};
    }
  }
  if (ErrorRecordClear()) g_load_error = {code, levels.back().start};
  // A failure without a note of its own (memory) is where the record says.
  NoteFault(noted, code, g_load_error.position, levels.back().last ? levels.back().last : levels.back().parent, false);
  return levels.size() > 1 ? 13 : code;
}

}  // namespace

int ReadItems(int level, ByteSource& in, DataItem& parent, std::string& end_tag) {
  long end_tag_position = -1;
  return ReadItemsWith(level, in, parent, end_tag, end_tag_position, nullptr, ConsoleDiagnostics());
}

namespace {

// Closes the descriptor on every way out of a load.
class FileCloser {
 public:
  explicit FileCloser(int fd) : fd_(fd) {}
  ~FileCloser() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

 private:
  int fd_;
};

// Only a regular file is a dataset: a FIFO, a device or a directory is
// refused at once (opened without waiting for a writer), with errno saying why.
int OpenForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int LoadInto(ByteSource& in, DataItem& root, bool do254_mode, ApplicabilityMarkings* markings, LoadReport* report,
             Diagnostics& diagnostics, bool item_lines) {
  std::string tag;
  long tag_position = -1;
  if (item_lines) in.CountLines();
  if (ReadTag(in, tag, tag_position) != TagResult::kTag) return 102;
  if (item_lines) report->item_lines.push_back(TagLine(in, tag));
  tag.resize(static_cast<size_t>(FirstSpace(tag.data(), tag.data() + tag.size()) - tag.data()));
  try {
    root.type = tag;
  } catch (const std::bad_alloc&) {
    return 103;
  }
  try {
    DecodeName(tag.data(), tag.data() + tag.size(), root.title);
  } catch (const std::bad_alloc&) {
    return 104;
  }
  root.text.clear();
  root.hint.clear();
  root.colour = &kLoadedColour;

  // The root's own entries count as the file holds them; the root is never
  // raised, and only loses its objective values when it has no items.
  ApplicabilityMarkings counted;
  if (markings != nullptr) AddMarkings(root, counted);
  ReportState noting(report, &root);
  noting.item_lines = item_lines;
  const LoadPasses passes{do254_mode, markings != nullptr ? &counted : nullptr, report != nullptr ? &noting : nullptr};
  std::string stop_tag;
  long stop_position = -1;
  const int code = ReadItemsWith(0, in, root, stop_tag, stop_position, &passes, diagnostics);
  if (code != 0) return code;
  std::string end_name;
  try {
    EndTagName(stop_tag, end_name);
  } catch (const std::bad_alloc&) {
    return 107;
  }
  if (end_name != root.type) {
    NoteFault(passes.noted, 107, stop_position, nullptr, false, end_name);
    return 107;
  }
  if (markings != nullptr) *markings = counted;
  if (root.child == nullptr && do254_mode) ClearObjectives(root);
  return 0;
}

}  // namespace

LoadErrorRecord& LastLoadError() { return g_load_error; }

void ClearLoadError() { g_load_error = LoadErrorRecord{}; }

long TextBufferSize() { return g_text_buffer_size; }

void ResetTextBufferForTesting() {
  g_text_buffer_size = 0;
  std::string().swap(g_text_bytes);
}

namespace {

int LoadWith(const std::string& path, DataItem& root, bool do254_mode, ApplicabilityMarkings* markings,
             LoadReport* report, Diagnostics& diagnostics, bool item_lines = false) {
  const int fd = OpenForReading(path);
  const int open_errno = errno;
  FreeSubtree(&root);
  if (fd < 0) {
    if (report != nullptr) report->open_errno = open_errno;
    return 101;
  }
  FileCloser closer(fd);
  int code;
  try {
    ByteSource in(fd);
    code = LoadInto(in, root, do254_mode, markings, report, diagnostics, item_lines && report != nullptr);
  } catch (const std::bad_alloc&) {
    code = 102;  // not even the read buffer could be had
  }
  if (code != 0) FreeSubtree(&root);
  return code;
}

}  // namespace

int LoadDataset(const std::string& path, DataItem& root, bool do254_mode, ApplicabilityMarkings* markings) {
  return LoadWith(path, root, do254_mode, markings, nullptr, ConsoleDiagnostics());
}

int LoadDataset(const std::string& path, DataItem& root, bool do254_mode, Diagnostics& diagnostics,
                ApplicabilityMarkings* markings) {
  return LoadWith(path, root, do254_mode, markings, nullptr, diagnostics);
}

int LoadDatasetReporting(const std::string& path, DataItem& root, bool do254_mode, LoadReport& report,
                         Diagnostics& diagnostics, bool item_lines) {
  report = LoadReport{};
  const int code = LoadWith(path, root, do254_mode, &report.markings, &report, diagnostics, item_lines);
  if (code != 0) report.item_lines.clear();
  return code;
}

}  // namespace rurirud
