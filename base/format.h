// printf-style formatting into a std::string, for messages built from the
// byte-exact format strings that stand beside the code that shows them.
#pragma once

#include <string>

namespace rurirud {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace rurirud
