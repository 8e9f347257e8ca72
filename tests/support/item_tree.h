// Building small item trees in memory for tests, without any window code.
#pragma once

#include <string>

#include "dataset/data_item.h"

namespace rurirud::testing {

// Appends a child with these fields under `parent` and returns it.
DataItem* AddChild(DataItem& parent, const std::string& title, const std::string& type, const std::string& text = "",
                   const std::string& hint = "");

}  // namespace rurirud::testing
