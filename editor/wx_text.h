// Moving texts between the stored form (bytes, normally UTF-8) and the
// toolkit's strings without losing a byte of an unedited text.
#pragma once

#include <string>

#include <wx/string.h>

#include "editor/rules/text_units_logic.h"

namespace rurirud {

static_assert(sizeof(wchar_t) == sizeof(char32_t), "wxString holds one code point per wchar_t here");

inline wxString ToWx(const std::u32string& text) {
  return wxString(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

inline std::u32string ToU32(const wxString& text) {
  const std::wstring wide = text.ToStdWstring();
  return std::u32string(reinterpret_cast<const char32_t*>(wide.data()), wide.size());
}

inline wxString StoredToWx(const std::string& stored) { return ToWx(DecodeStoredText(stored)); }
inline std::string WxToStored(const wxString& text) { return EncodeStoredText(ToU32(text)); }

}  // namespace rurirud
