// The one seam through which every message box, file dialog, number entry and
// choice dialog passes: the program shows real dialogs, tests script answers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rurirud {

enum class Answer { Ok, Yes, No, Cancel };
enum class Icon { None, Information, Exclamation, Warning, Error, Question };
enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel, Cancel };  // Cancel: a single Cancel button (wxCANCEL alone)

struct MessageStyle {
  Icon icon = Icon::None;
  Buttons buttons = Buttons::Ok;
  bool centred = false;
  bool has_parent = true;  // false for boxes shown without a parent window
};

// Where a message box appears.
enum class BoxPlace {
  OverParent,         // the toolkit's default place, over the parent window
  CentredOverParent,  // centred over the parent window
  CentredOnScreen,    // no parent, centred on the screen
  Unplaced,           // no parent, the toolkit's default place
};

inline MessageStyle BoxStyle(Icon icon, Buttons buttons, BoxPlace place) {
  MessageStyle style;
  style.icon = icon;
  style.buttons = buttons;
  style.centred = place == BoxPlace::CentredOverParent || place == BoxPlace::CentredOnScreen;
  style.has_parent = place == BoxPlace::OverParent || place == BoxPlace::CentredOverParent;
  return style;
}

struct FileDialogSpec {
  std::string message;
  std::string default_directory;
  std::string default_file;
  std::string default_extension;
  std::string wildcard;
  bool must_exist = false;
  bool overwrite_prompt = false;
};

struct NumberDialogSpec {
  std::string message;
  std::string prompt;
  std::string caption;
  long value = 0;
  long min = 0;
  long max = 100;
};

struct ChoiceDialogSpec {
  std::string message;
  std::string caption;
  std::vector<std::string> choices;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual Answer Message(const std::string& text, const std::string& caption, MessageStyle style) = 0;
  virtual std::optional<std::string> OpenFile(const FileDialogSpec& request) = 0;  // nullopt: cancelled
  virtual std::optional<std::string> SaveFile(const FileDialogSpec& request) = 0;
  virtual std::optional<long> Number(const NumberDialogSpec& request) = 0;
  virtual std::optional<int> SingleChoice(const ChoiceDialogSpec& request) = 0;
};

}  // namespace rurirud
