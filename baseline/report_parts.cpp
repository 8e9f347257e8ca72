// Wording shared by the text, spreadsheet and page reports.
#include "baseline/report_parts.h"

#include "base/markup.h"
#include "base/utf8.h"

namespace rurirud {

namespace {

// Turns the indexes, flags and counts of a comparison into the strings that the reports print. The
// functions keep no state: each reads the comparison, change or diff passed in, and an item index
// below zero means that the baseline has no such item. Document codes pass through one lookup that
// picks the DO-254 or DO-178 wording. For a text difference, one function selects the lines to
// show and another writes them with tags, escaping each piece of text on the way.
bool Do254(const Comparison& comparison) { return comparison.standard != nullptr && comparison.standard->do254_mode; }

// The index is not range-checked, so `document` must be a valid place in kDocumentKinds. A
// comparison whose standard is null gets the DO-178B code.
std::string Code(const Comparison& comparison, int document) {
  return Do254(comparison) ? kDocumentKinds[document].do254_code : kDocumentKinds[document].do178b_code;
}

std::string CodeList(const Comparison& comparison, const std::vector<int>& documents) {
  std::string text;
  for (int d : documents) {
    if (!text.empty()) text += ", ";
    text += Code(comparison, d);
  }
  return text;
}

}  // namespace

std::string MarkupEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (const char* reference = MarkupReference(c)) {
      out += reference;
      ++i;
      continue;
    }
    // Where plain char is signed, a byte such as 0xE9 would be negative: it would pass the
    // control-character test below and print as a negative number.
    const unsigned char byte = static_cast<unsigned char>(c);
    // Line feeds and tabs stay, since the line structure depends on them; a carriage return
    // becomes a space like the other control characters.
    if (byte < 0x20 && c != '\n' && c != '\t') {
      out += ' ';
      ++i;
      continue;
    }
    const size_t length = Utf8SequenceLength(text, i);
    // Length 0 means that no sequence starts here. Only one byte is then consumed, so reading
    // resumes at the very next byte: a lone 0xE9 gives "&#233;" and the text after it is kept.
    if (length == 0) {
      out += "&#" + std::to_string(byte) + ";";
      ++i;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out;
}

std::string KindsText(const SectionChange& change) {
  std::string text;
  for (int k = 0; k < kChangeKindCount; ++k) {
    if (!change.Has(static_cast<ChangeKind>(k))) continue;
    if (!text.empty()) text += ", ";
    text += ChangeKindName(static_cast<ChangeKind>(k));
  }
  return text;
}

// The reference points into the baseline's own item, so it lasts only as long as that baseline.
// When new_item is negative, old_item must be a valid index.
const std::string& ChangeTitle(const Comparison& comparison, const SectionChange& change) {
  return change.new_item >= 0 ? comparison.new_baseline->items[change.new_item]->title
                              : comparison.old_baseline->items[change.old_item]->title;
}

std::vector<std::string> ChangeNotes(const Comparison& comparison, const SectionChange& change) {
  std::vector<std::string> notes;
  // An item present on both sides gets its old number only if that differs from the present one:
  // 3.2 becoming 3.3 gives "was 3.2". The second branch covers removals that fail this test, so
  // the old number is noted once at most.
  if (change.new_item >= 0 && change.old_item >= 0 && !change.old_section.empty() &&
      change.old_section != change.section) {
    notes.push_back("was " + std::string(change.old_section));
  } else if (change.Has(ChangeKind::Removed) && !change.old_section.empty()) {
    notes.push_back("was " + std::string(change.old_section));
  }
  // Retitled and Applicability changes need valid item indexes, as the old title and both sets of
  // values are read without a check.
  if (change.Has(ChangeKind::Retitled)) {
    notes.push_back("title was \"" + comparison.old_baseline->items[change.old_item]->title + "\"");
  }
  if (!change.documents_gained.empty()) notes.push_back("now also in " + CodeList(comparison, change.documents_gained));
  if (!change.documents_lost.empty()) notes.push_back("no longer in " + CodeList(comparison, change.documents_lost));
  if (change.Has(ChangeKind::Applicability)) {
    const DataItem& a = *comparison.old_baseline->items[change.old_item];
    const DataItem& b = *comparison.new_baseline->items[change.new_item];
    std::string text = "applicability";
    for (int i = 0; i < kApplicabilityCount; ++i) {
      if (a.applicability[i] == b.applicability[i]) continue;
      // 13 is the length of "applicability", so the first differing attribute follows a space and
      // later ones a comma. Rewording the prefix means changing this number too.
      text += text.size() > 13 ? ", " : " ";
      text += std::string(kApplicabilityAttributes[i]) + " " + ApplicabilityText(a.applicability[i]) + " -> " +
              ApplicabilityText(b.applicability[i]);
    }
    notes.push_back(text);
  }
  // An Added change that has an old item is not new to the dataset, only to this document; the
  // next line is the mirror case for Removed.
  if (change.Has(ChangeKind::Added) && change.old_item >= 0) notes.push_back("joined this document");
  if (change.Has(ChangeKind::Removed) && change.new_item >= 0) notes.push_back("left this document");
  return notes;
}

std::string RunText(const Comparison& comparison, const RenumberedRun& run) {
  if (run.count == 1) {
    return comparison.new_baseline->items[run.first_item]->title + " (was " + std::string(run.old_first) + ")";
  }
  return std::to_string(run.count) + " sections, " + std::string(run.first) + " to " + std::string(run.last) +
         " (were " + std::string(run.old_first) + " to " + std::string(run.old_last) + ")";
}

std::string CountsText(const DocumentChanges& document) {
  std::string text;
  for (int k = 0; k < kChangeKindCount; ++k) {
    if (document.counts[k] == 0) continue;
    if (!text.empty()) text += ", ";
    text += std::to_string(document.counts[k]) + " " + ChangeKindName(static_cast<ChangeKind>(k));
  }
  return text;
}

// The pointers refer to elements of `lines`, which must outlive the result and not be resized
// meanwhile.
std::vector<const DiffLine*> ShownDiffLines(const std::vector<DiffLine>& lines) {
  std::vector<const DiffLine*> shown;
  const size_t count = lines.size();
  // An index past the end counts as unchanged, so the look at i + 1 below needs no special case
  // for the last line.
  auto changed = [&lines, count](size_t i) { return i < count && lines[i].kind != DiffLine::Same; };
  bool gap = false;
  for (size_t i = 0; i < count; ++i) {
    const bool keep = changed(i) || changed(i + 1) || (i > 0 && changed(i - 1));
    if (keep) {
      if (gap && !shown.empty()) shown.push_back(nullptr);
      gap = false;
      shown.push_back(&lines[i]);
    } else {
      gap = true;
    }
  }
  if (gap && !shown.empty()) shown.push_back(nullptr);
  return shown;
}

// The strings in `markup` go out as they are, so they must already be valid markup; only the
// diff's text is escaped. The opening and closing strings are written even when no line is shown.
void WriteMarkupDiff(const std::vector<DiffLine>& lines, const DiffMarkup& markup, std::ostream& out) {
  out << markup.open;
  for (const DiffLine* line : ShownDiffLines(lines)) {
    if (line == nullptr) {
      out << markup.gap << '\n';
      continue;
    }
    switch (line->kind) {
      case DiffLine::Same:
        out << "  " << MarkupEscaped(line->new_text);
        break;
      case DiffLine::Removed:
        out << markup.removed_line_start << MarkupEscaped(line->old_text) << markup.removed_line_end;
        break;
      case DiffLine::Added:
        out << markup.added_line_start << MarkupEscaped(line->new_text) << markup.added_line_end;
        break;
      case DiffLine::Changed:
        out << "~ ";
        // The pieces come in reading order: Same and Removed together give the old line, Same and
        // Added the new one.
        for (const WordPiece& piece : line->words) {
          if (piece.kind == WordPiece::Same) out << MarkupEscaped(piece.text);
          if (piece.kind == WordPiece::Removed) {
            out << markup.removed_words_start << MarkupEscaped(piece.text) << markup.removed_words_end;
          }
          if (piece.kind == WordPiece::Added) {
            out << markup.added_words_start << MarkupEscaped(piece.text) << markup.added_words_end;
          }
        }
        break;
    }
    out << '\n';
  }
  out << markup.close;
}

// At least one index must be valid. A party known by name alone has both negative, and the caller
// has to handle it before calling.
std::string PartyText(const Comparison& comparison, int new_item, int old_item) {
  const DataItem& item =
      new_item >= 0 ? *comparison.new_baseline->items[new_item] : *comparison.old_baseline->items[old_item];
  const std::string place = ItemPlace(item, Do254(comparison));
  return place.empty() ? item.title : place + " " + item.title;
}

std::string MoreParties(long left_out) { return "and " + std::to_string(left_out) + " more"; }

// Expects at least one of the two flags to be set; with neither, the answer would be the new
// baseline.
const char* LinkPresence(const TraceParty& party) {
  if (party.in_old && party.in_new) return "";
  return party.in_old ? "old baseline only" : "new baseline only";
}

}  // namespace rurirud
