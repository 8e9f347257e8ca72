// The Dialogs seam shown with the real toolkit dialogs.
#pragma once

#include "interfaces/dialogs.h"

class wxWindow;

namespace rurirud {

class WxDialogs : public Dialogs {
 public:
  // Boxes with has_parent set, and the file, number and choice dialogs, are
  // shown over `parent` (may be null; change it with SetParent).
  explicit WxDialogs(wxWindow* parent = nullptr) : parent_(parent) {}

  void SetParent(wxWindow* parent) { parent_ = parent; }
  wxWindow* parent() const { return parent_; }

  Answer Message(const std::string& text, const std::string& caption, MessageStyle style) override;
  std::optional<std::string> OpenFile(const FileDialogSpec& request) override;
  std::optional<std::string> SaveFile(const FileDialogSpec& request) override;
  std::optional<long> Number(const NumberDialogSpec& request) override;
  std::optional<int> SingleChoice(const ChoiceDialogSpec& request) override;

 private:
  wxWindow* parent_;
};

// The toolkit style bits of a message box (icon, buttons, centring).
long MessageBoxStyle(MessageStyle style);

}  // namespace rurirud
