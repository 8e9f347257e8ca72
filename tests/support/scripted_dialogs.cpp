/*
 * Plays back a queue of expected dialogs. The test fills script_ in the order the dialogs should
 * appear; each dialog the code shows is first recorded in calls_, then Next takes the front step
 * and checks its kind, and the step's answer is returned. Mismatches are reported as non-fatal
 * GoogleTest failures, so the code under test still gets an answer and runs on. Steps left over
 * when the object dies fail the test too.
 */
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace rurirud::testing {

ScriptedDialogs::~ScriptedDialogs() {
  // The conditional keeps front() from being called on an empty deque, where it is undefined.
  EXPECT_TRUE(script_.empty()) << script_.size() << " scripted dialog(s) never shown; first: "
                               << (script_.empty() ? "" : script_.front().kind + " " + script_.front().text);
}

void ScriptedDialogs::ExpectMessage(const std::string& text, const std::string& caption, Icon icon, Buttons buttons,
                                    Answer answer) {
  Step s;
  s.kind = "message";
  // Makes Message compare text, caption, icon and buttons; without this flag a step only supplies
  // its answer.
  s.check_message = true;
  s.text = text;
  s.caption = caption;
  s.icon = icon;
  s.buttons = buttons;
  s.answer = answer;
  script_.push_back(s);
}

void ScriptedDialogs::AnswerNextMessage(Answer answer) {
  Step s;
  // check_message stays false, so the message may say anything.
  s.kind = "message";
  s.answer = answer;
  script_.push_back(s);
}

// An empty optional is a valid script entry: OpenFile hands it back as it is, and the step counts
// as used.
void ScriptedDialogs::AnswerOpenFile(std::optional<std::string> path) {
  Step s;
  s.kind = "open";
  s.path = std::move(path);
  script_.push_back(s);
}

void ScriptedDialogs::AnswerSaveFile(std::optional<std::string> path) {
  Step s;
  s.kind = "save";
  s.path = std::move(path);
  script_.push_back(s);
}

void ScriptedDialogs::AnswerNumber(std::optional<long> value) {
  Step s;
  s.kind = "number";
  s.number = value;
  script_.push_back(s);
}

void ScriptedDialogs::AnswerChoice(std::optional<int> index) {
  Step s;
  s.kind = "choice";
  s.choice = index;
  script_.push_back(s);
}

// Takes the next step if it has the wanted kind, otherwise fails the test and returns null. The
// pointer refers to current_, so it is good only until the next call.
const ScriptedDialogs::Step* ScriptedDialogs::Next(const std::string& kind, const std::string& what) {
  if (script_.empty()) {
    ADD_FAILURE() << "unexpected " << kind << " dialog: " << what;
    return nullptr;
  }
  // Copied before pop_front, which destroys the element in the queue.
  current_ = script_.front();
  script_.pop_front();
  // A step of the wrong kind has already been removed here, so the next dialog is checked against
  // the step after it.
  if (current_.kind != kind) {
    ADD_FAILURE() << "expected a " << current_.kind << " dialog, got " << kind << ": " << what;
    return nullptr;
  }
  return &current_;
}

Answer ScriptedDialogs::Message(const std::string& text, const std::string& caption, MessageStyle style) {
  DialogCall call;
  call.kind = "message";
  call.text = text;
  call.caption = caption;
  call.style = style;
  // Recorded before the script is consulted, so calls() also lists dialogs that nobody expected.
  calls_.push_back(call);
  const Step* step = Next("message", caption + ": " + text);
  // With no usable step the code still needs an answer: Ok when that is the only button, otherwise
  // No.
  if (step == nullptr) return style.buttons == Buttons::Ok ? Answer::Ok : Answer::No;
  if (step->check_message) {
    EXPECT_EQ(step->text, text);
    EXPECT_EQ(step->caption, caption);
    EXPECT_EQ(static_cast<int>(step->icon), static_cast<int>(style.icon)) << "icon of: " << text;
    EXPECT_EQ(static_cast<int>(step->buttons), static_cast<int>(style.buttons)) << "buttons of: " << text;
  }
  return step->answer;
}

std::optional<std::string> ScriptedDialogs::OpenFile(const FileDialogSpec& request) {
  DialogCall call;
  call.kind = "open";
  call.text = request.message;
  call.file = request;
  calls_.push_back(call);
  const Step* step = Next("open", request.message);
  // An unexpected dialog gives the same empty result as a scripted empty path; only the failure
  // added by Next tells them apart.
  return step ? step->path : std::nullopt;
}

std::optional<std::string> ScriptedDialogs::SaveFile(const FileDialogSpec& request) {
  DialogCall call;
  call.kind = "save";
  call.text = request.message;
  call.file = request;
  calls_.push_back(call);
  const Step* step = Next("save", request.message);
  return step ? step->path : std::nullopt;
}

std::optional<long> ScriptedDialogs::Number(const NumberDialogSpec& request) {
  DialogCall call;
  call.kind = "number";
  call.text = request.message;
  call.caption = request.caption;
  call.number = request;
  calls_.push_back(call);
  const Step* step = Next("number", request.message);
  return step ? step->number : std::nullopt;
}

std::optional<int> ScriptedDialogs::SingleChoice(const ChoiceDialogSpec& request) {
  DialogCall call;
  call.kind = "choice";
  call.text = request.message;
  call.caption = request.caption;
  call.choice = request;
  calls_.push_back(call);
  const Step* step = Next("choice", request.message);
  return step ? step->choice : std::nullopt;
}

}  // namespace rurirud::testing
