// An item's section number in one of the documents.
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace rurirud {

// Empty until the documents are numbered, and empty for every document the
// item does not stand in: most of an item's fourteen numbers stay empty, so
// an empty number takes one pointer instead of a whole string. It reads like
// a const std::string.
class SectionNumber {
 public:
  SectionNumber() = default;
  SectionNumber(const SectionNumber& other) { Assign(other.str()); }
  SectionNumber(SectionNumber&& other) noexcept = default;
  SectionNumber& operator=(const SectionNumber& other) {
    if (this != &other) Assign(other.str());
    return *this;
  }
  SectionNumber& operator=(SectionNumber&& other) noexcept = default;
  SectionNumber& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  const std::string& str() const { return text_ != nullptr ? *text_ : EmptyText(); }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  bool empty() const { return text_ == nullptr || text_->empty(); }
  std::size_t size() const { return str().size(); }
  // Keeps the string, which the next numbering of the same item reuses.
  void clear() {
    if (text_ != nullptr) text_->clear();
  }

 private:
  static const std::string& EmptyText();
  void Assign(std::string_view text) {
    if (text_ != nullptr) {
      text_->assign(text.data(), text.size());
    } else if (!text.empty()) {
      text_ = std::make_unique<std::string>(text);
    }
  }

  std::unique_ptr<std::string> text_;
};

inline bool operator==(const SectionNumber& a, const SectionNumber& b) { return a.str() == b.str(); }
inline bool operator!=(const SectionNumber& a, const SectionNumber& b) { return !(a == b); }
inline bool operator==(const SectionNumber& a, std::string_view b) { return std::string_view(a) == b; }
inline bool operator!=(const SectionNumber& a, std::string_view b) { return !(a == b); }
inline bool operator==(std::string_view a, const SectionNumber& b) { return b == a; }
inline bool operator!=(std::string_view a, const SectionNumber& b) { return !(b == a); }
inline std::string operator+(std::string text, const SectionNumber& number) {
  text += number.str();
  return text;
}
inline std::ostream& operator<<(std::ostream& out, const SectionNumber& number) { return out << number.str(); }

}  // namespace rurirud
