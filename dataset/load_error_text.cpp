// The reader's result codes as words.
#include "dataset/load_error_text.h"

#include "dataset/dataset_reader.h"

namespace rurirud {

namespace {

// Turns load result codes and failure details into message text. A table gives the general words
// for a code, and the other functions put something more exact in their place when they can. The
// nesting functions and LoadFailureMessage consult the reader's LastLoadError record, so they must
// run before that record is cleared or replaced. DescribeReadFault works from its arguments alone
// and falls back on the table.
struct CodeText {
  int code;
  const char* text;
};

constexpr CodeText kLoadErrorTexts[] = {
    {2, "the file ends, or a tag is too long, where an item or its parent's end tag should follow"},
    {3, "no memory for a new item (or items nested too deeply)"},
    {4, "no memory for an item's type"},
    {5, "no memory for an item's title"},
    {6, "no memory for a hint"},
    {7, "no memory for a TYPE value"},
    {8, "no memory for an empty hint"},
    {9, "the file ends inside an item's text"},
    {10, "no memory for a text"},
    {11, "the file ends, or a tag is too long, after an item's text"},
    {12, "an item's end tag names another title"},
    {13, "an error inside the children of an item"},
    {101, "the file cannot be opened"},
    {102, "the file ends before or inside the root start tag, or the root tag is too long"},
    {103, "no memory for the root's type"},
    {104, "no memory for the root's title"},
    {105, "no memory for the root's text"},
    {106, "no memory for the root's hint"},
    {107, "the root's end tag is missing or names another root"},
};

std::string NestingText() { return "items nest more than " + std::to_string(kMaxItemNesting) + " levels deep"; }

}  // namespace

std::string DescribeLoadError(int code) {
  for (const CodeText& entry : kLoadErrorTexts) {
    if (entry.code == code) return entry.text;
  }
  return "reader error " + std::to_string(code);
}

std::string NestingLimitCause(int code) {
  // Both tests are needed: the code must come from the children of an item, and the record must
  // blame the limit.
  if (code != 13 || !LastLoadError().nesting_limit) return std::string();
  return NestingText();
}

std::string NestingLimitLine(int code) {
  std::string cause = NestingLimitCause(code);
  if (cause.empty()) return cause;
  // Overwrites the first letter of NestingText, so that text must go on beginning with "i".
  cause[0] = 'I';
  return "\n" + cause + ".";
}

std::string LoadFailureMessage(const std::string& path, int code) {
  const LoadErrorRecord& record = LastLoadError();
  const std::string nesting = NestingLimitCause(code);
  std::string message = "cannot load " + path + ": " + (nesting.empty() ? DescribeLoadError(code) : nesting);
  // Codes from 101 up concern the file or its root and get no position, even if the record holds
  // one.
  if (record.position >= 0 && code < 101) message += " at byte " + std::to_string(record.position);
  return message + " (error code #" + std::to_string(code) + ")";
}

std::string DescribeReadFault(const ReadFault& fault, bool nesting_limit) {
  const bool in_item = !fault.item.empty();
  switch (fault.code) {
    case 2:
      if (!fault.file_ended) return "a tag is longer than 4095 characters";
      return in_item ? "the file ends before the item's end tag" : "the file ends before the root's end tag";
    case 3:
      // The fault carries the code of the innermost level, so the limit shows up as 3 here but as
      // 13 in NestingLimitCause.
      if (nesting_limit) return NestingText();
      break;
    case 9:
      return "the file ends inside the item's text";
    case 11:
      return fault.file_ended ? "the file ends after the item's text, before its end tag"
                              : "the tag after the item's text is longer than 4095 characters";
    case 12:
      return "the end tag </" + fault.end_name + "> names another title than the item's";
    case 107:
      // An empty name leaves the choice to the table, whose words also cover a missing end tag.
      if (!fault.end_name.empty()) return "the end tag </" + fault.end_name + "> names another root than the file's";
      break;
    default:
      break;
  }
  return DescribeLoadError(fault.code);
}

std::string DescribeStrayLessThan() {
  return "a \"<\" that does not begin a tag (a \"<\" in a text is written \"&lt;\")";
}

}  // namespace rurirud
