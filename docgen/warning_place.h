// The name of the place a text stands in, for the warnings about it; a
// name that takes work to make is made only when a warning needs it.
#pragma once

#include <string>
#include <string_view>

#include "interfaces/diagnostics.h"

namespace rurirud {

class WarningPlace {
 public:
  WarningPlace() = default;
  WarningPlace(std::string_view name) : name_(name) {}
  WarningPlace(const std::string& name) : name_(name) {}
  WarningPlace(const char* name) : name_(name) {}

  // A place whose name `make()` gives; `make` must outlive every use.
  template <typename Make>
  static WarningPlace Made(const Make& make) {
    WarningPlace place;
    place.make_ = [](const void* maker) { return (*static_cast<const Make*>(maker))(); };
    place.maker_ = &make;
    return place;
  }

  // The same place once it has been warned of: what stands there is
  // written the same way, without a second warning.
  WarningPlace Silenced() const {
    WarningPlace place = *this;
    place.silent_ = true;
    return place;
  }
  bool silent() const { return silent_; }

  // The name; `unnamed` when there is none.
  std::string Name(const char* unnamed) const {
    std::string name = make_ != nullptr ? make_(maker_) : std::string(name_);
    return name.empty() ? std::string(unnamed) : name;
  }

 private:
  std::string_view name_;
  std::string (*make_)(const void*) = nullptr;
  const void* maker_ = nullptr;
  bool silent_ = false;
};

// Gives the warning line "Warning: PLACE: WHAT" to `diagnostics`, where the
// build's warnings about texts go; nothing for a silent place.
void WarnAt(Diagnostics& diagnostics, const WarningPlace& where, const std::string& what);

}  // namespace rurirud
