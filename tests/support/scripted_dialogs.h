// A Dialogs implementation for tests: it checks each dialog the code shows
// against what the test expects and answers as the test says.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "interfaces/dialogs.h"

namespace rurirud::testing {

struct DialogCall {
  std::string kind;  // "message", "open", "save", "number", "choice"
  std::string text;
  std::string caption;
  MessageStyle style;
  FileDialogSpec file;
  NumberDialogSpec number;
  ChoiceDialogSpec choice;
};

class ScriptedDialogs : public Dialogs {
 public:
  ~ScriptedDialogs() override;  // fails the test if expected dialogs never came

  // The next message must have exactly this text, caption, icon and buttons.
  void ExpectMessage(const std::string& text, const std::string& caption, Icon icon, Buttons buttons,
                     Answer answer = Answer::Ok);
  // The next message is answered with `answer`, whatever it says.
  void AnswerNextMessage(Answer answer);
  void AnswerOpenFile(std::optional<std::string> path);
  void AnswerSaveFile(std::optional<std::string> path);
  void AnswerNumber(std::optional<long> value);
  void AnswerChoice(std::optional<int> index);

  Answer Message(const std::string& text, const std::string& caption, MessageStyle style) override;
  std::optional<std::string> OpenFile(const FileDialogSpec& request) override;
  std::optional<std::string> SaveFile(const FileDialogSpec& request) override;
  std::optional<long> Number(const NumberDialogSpec& request) override;
  std::optional<int> SingleChoice(const ChoiceDialogSpec& request) override;

  const std::vector<DialogCall>& calls() const { return calls_; }
  bool AllAnswered() const { return script_.empty(); }

 private:
  struct Step {
    std::string kind;
    bool check_message = false;
    std::string text;
    std::string caption;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer answer = Answer::Ok;
    std::optional<std::string> path;
    std::optional<long> number;
    std::optional<int> choice;
  };
  const Step* Next(const std::string& kind, const std::string& what);

  std::deque<Step> script_;
  Step current_;
  std::vector<DialogCall> calls_;
};

}  // namespace rurirud::testing
