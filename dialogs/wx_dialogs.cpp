/*
 * Turns the program's dialog requests into wxWidgets dialogs and their results back into plain
 * values. Texts cross the border as UTF-8 in both directions. Message boxes combine their style
 * bits in MessageBoxStyle, while the file, number and choice dialogs go through the toolkit's
 * one-call helpers. A cancelled helper dialog comes back as an empty optional, so callers need not
 * know the toolkit's own cancel values.
 */
#include "dialogs/wx_dialogs.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/window.h>

namespace rurirud {

namespace {

// FromUTF8 gives an empty string when the bytes are not valid UTF-8, and c_str() ends the text at
// the first NUL.
wxString Wx(const std::string& s) { return wxString::FromUTF8(s.c_str()); }
std::string Std(const wxString& s) { return std::string(s.utf8_str()); }

long IconBits(Icon icon) {
  switch (icon) {
    case Icon::Information:
      return wxICON_INFORMATION;
    case Icon::Exclamation:
      return wxICON_EXCLAMATION;
    case Icon::Warning:
      return wxICON_WARNING;
    case Icon::Error:
      return wxICON_ERROR;
    case Icon::Question:
      return wxICON_QUESTION;
    case Icon::None:
      break;
  }
  return 0;
}

long ButtonBits(Buttons buttons) {
  switch (buttons) {
    case Buttons::YesNo:
      return wxYES_NO;
    case Buttons::YesNoCancel:
      return wxYES_NO | wxCANCEL;
    case Buttons::OkCancel:
      return wxOK | wxCANCEL;
    case Buttons::Cancel:
      return wxCANCEL;  // the toolkit adds its own OK beside it
    case Buttons::Ok:
      break;
  }
  return wxOK;
}

std::optional<std::string> AskFile(wxWindow* parent, const FileDialogSpec& request, long flags) {
  wxString chosen = wxFileSelector(Wx(request.message), Wx(request.default_directory), Wx(request.default_file),
                                   Wx(request.default_extension), Wx(request.wildcard), flags, parent);
  // The toolkit reports a cancelled file dialog as an empty path.
  if (chosen.empty()) return std::nullopt;
  return Std(chosen);
}

}  // namespace

long MessageBoxStyle(MessageStyle style) {
  // The three parts use separate bits, so they can be joined with OR: a centred question with
  // YesNo gives wxICON_QUESTION | wxYES_NO | wxCENTRE.
  return IconBits(style.icon) | ButtonBits(style.buttons) | (style.centred ? wxCENTRE : 0);
}

Answer WxDialogs::Message(const std::string& text, const std::string& caption, MessageStyle style) {
  // wxCENTRE centres the box on its parent, or on the screen without one.
  wxMessageDialog box(style.has_parent ? parent_ : nullptr, Wx(text), Wx(caption), MessageBoxStyle(style));
  switch (box.ShowModal()) {
    case wxID_YES:
      return Answer::Yes;
    case wxID_NO:
      return Answer::No;
    case wxID_OK:
      return Answer::Ok;
    // Any other result, wxID_CANCEL included, counts as Cancel.
    default:
      return Answer::Cancel;
  }
}

std::optional<std::string> WxDialogs::OpenFile(const FileDialogSpec& request) {
  return AskFile(parent_, request, wxFD_OPEN | (request.must_exist ? wxFD_FILE_MUST_EXIST : 0));
}

std::optional<std::string> WxDialogs::SaveFile(const FileDialogSpec& request) {
  return AskFile(parent_, request, wxFD_SAVE | (request.overwrite_prompt ? wxFD_OVERWRITE_PROMPT : 0));
}

std::optional<long> WxDialogs::Number(const NumberDialogSpec& request) {
  long value = wxGetNumberFromUser(Wx(request.message), Wx(request.prompt), Wx(request.caption), request.value,
                                   request.min, request.max, parent_);
  // -1 is the toolkit's value for a cancelled number dialog.
  if (value == -1) return std::nullopt;
  return value;
}

std::optional<int> WxDialogs::SingleChoice(const ChoiceDialogSpec& request) {
  wxArrayString choices;
  for (const std::string& c : request.choices) choices.Add(Wx(c));
  int index = wxGetSingleChoiceIndex(Wx(request.message), Wx(request.caption), choices, parent_);
  // The choices were added in request order, so the index fits request.choices directly; a
  // cancelled dialog gives -1.
  if (index < 0) return std::nullopt;
  return index;
}

}  // namespace rurirud
