/*
 * Undoes the name encoding in one pass from left to right: a leading digit mark is taken off once,
 * then each step tries a numeric escape, an underscore and a plain character, in that order.
 */
#include "element_name.h"

#include <cctype>

namespace rurirud::utility {
namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// At `p` an "_r<digits>r_" escape? Then gives its character and its length.
bool ReadEscape(const char* p, char* character, int* length) {
  if (p[0] != '_' || p[1] != 'r' || !IsDigit(p[2])) return false;
  const char* q = p + 2;
  long code = 0;
  while (IsDigit(*q)) {
    // The value stops growing below 10000, so a long run of digits cannot overflow it.
    if (code < 1000) code = code * 10 + (*q - '0');  // larger codes all give '.'
    ++q;
  }
  // Without the closing "r_" the caller reads the underscore as a space: "_r65x" gives " r65x",
  // while "_r65r_" gives "A".
  if (q[0] != 'r' || q[1] != '_') return false;
  *character = (code >= 33 && code <= 126) ? static_cast<char>(code) : '.';
  *length = static_cast<int>(q + 2 - p);
  return true;
}

}  // namespace

void DecodeElementName(const char* name, char (&title)[kTitleMax + 1]) {
  int out = 0;
  const char* p = name != nullptr ? name : "";
  if (p[0] == '_' && IsDigit(p[1]) && p[2] == '_') {
    title[out++] = p[1];
    p += 3;
  }
  while (*p != '\0' && out < kTitleMax) {
    char character = 0;
    int length = 0;
    if (ReadEscape(p, &character, &length)) {
      title[out++] = character;
      p += length;
    } else if (*p == '_') {
      title[out++] = ' ';
      ++p;
    } else {
      title[out++] = *p++;
    }
  }
  title[out] = '\0';
}

}  // namespace rurirud::utility
