// The byte-class table against the rules it replaces, and the scan against
// the table at every position, for each byte value: built once with the
// body of the build and once with the scalar body.
#include "base/byte_class.h"

#include <gtest/gtest.h>

#include <string>

namespace rurirud {
namespace {

// Each class as its users state it.
bool ByRule(ByteClass byte_class, int c) {
  switch (byte_class) {
    case ByteClass::kFormatSpace:
      return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    case ByteClass::kTextMarkup:
      return c == '<' || c == '>' || c == '&';
    case ByteClass::kNameEscaped:
      return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == ' ');
    case ByteClass::kNotPlainText: {
      const bool forbidden_control = (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
      const bool plain = c < 0x80 && c != '\r' && c != '\n' && c != '<' && c != '>' && c != '&' && !forbidden_control;
      return !plain;
    }
    case ByteClass::kTraceMark:
      return c == '[' || c == '<';
    case ByteClass::kCount:
      break;
  }
  return false;
}

const char* Find(ByteClass byte_class, const char* begin, const char* end) {
  switch (byte_class) {
    case ByteClass::kFormatSpace:
      return FindByteOfClass<ByteClass::kFormatSpace>(begin, end);
    case ByteClass::kTextMarkup:
      return FindByteOfClass<ByteClass::kTextMarkup>(begin, end);
    case ByteClass::kNameEscaped:
      return FindByteOfClass<ByteClass::kNameEscaped>(begin, end);
    case ByteClass::kNotPlainText:
      return FindByteOfClass<ByteClass::kNotPlainText>(begin, end);
    case ByteClass::kTraceMark:
      return FindByteOfClass<ByteClass::kTraceMark>(begin, end);
    case ByteClass::kCount:
      break;
  }
  return end;
}

constexpr ByteClass kClasses[] = {ByteClass::kFormatSpace, ByteClass::kTextMarkup, ByteClass::kNameEscaped,
                                  ByteClass::kNotPlainText, ByteClass::kTraceMark};

TEST(ByteClass, TableHoldsEachRule) {
  for (ByteClass byte_class : kClasses) {
    for (int c = 0; c < 256; ++c) {
      EXPECT_EQ(IsInByteClass(byte_class, static_cast<char>(c)), ByRule(byte_class, c))
          << "class " << static_cast<int>(byte_class) << ", byte " << c;
    }
  }
}

// One byte of every value at every place of runs shorter and longer than a
// block, among bytes outside the class: found exactly where it stands, or
// not at all. The run lies inside a larger buffer, so a scan that read
// past its end would find the guard bytes, which are in the class.
TEST(ByteClass, ScanFindsTheFirstByteOfTheClass) {
  for (ByteClass byte_class : kClasses) {
    const char outside =
        byte_class == ByteClass::kNameEscaped ? 'a' : (byte_class == ByteClass::kFormatSpace ? 'x' : ' ');
    const char guard = byte_class == ByteClass::kFormatSpace ? ' ' : '<';
    ASSERT_FALSE(IsInByteClass(byte_class, outside));
    ASSERT_TRUE(IsInByteClass(byte_class, guard));
    for (int c = 0; c < 256; ++c) {
      const bool in_class = ByRule(byte_class, c);
      for (size_t length = 0; length <= 40; ++length) {
        for (size_t at = 0; at < length; ++at) {
          std::string buffer(length + 16, guard);
          buffer.replace(0, length, length, outside);
          buffer[at] = static_cast<char>(c);
          const char* begin = buffer.data();
          const char* found = Find(byte_class, begin, begin + length);
          ASSERT_EQ(found - begin, static_cast<std::ptrdiff_t>(in_class ? at : length))
              << "class " << static_cast<int>(byte_class) << ", byte " << c << ", at " << at << " of " << length;
        }
      }
    }
  }
}

// The copy gives the same place and copies what lies before it, spaces as
// "_" where asked, whatever the length and wherever the class byte stands.
TEST(ByteClass, CopyStopsAtTheSamePlaceAndCopiesWhatPrecedes) {
  const std::string kept = "Ab c-9 Zz_";  // no byte of kNameEscaped but "_"
  for (size_t length = 0; length <= 40; ++length) {
    for (size_t at = 0; at <= length; ++at) {
      std::string input;
      for (size_t i = 0; i < length; ++i) input += i == at ? '&' : kept[i % (kept.size() - 1)];
      std::string expected = input.substr(0, at);
      for (char& c : expected) c = c == ' ' ? '_' : c;
      std::string out(length + 16, '\0');
      const char* begin = input.data();
      const char* stop = CopyToByteOfClass<ByteClass::kNameEscaped, ' ', '_'>(begin, begin + length, &out[0]);
      ASSERT_EQ(stop - begin, static_cast<std::ptrdiff_t>(at)) << "length " << length;
      EXPECT_EQ(out.substr(0, at), expected) << "length " << length << ", at " << at;
      std::string plain(length + 16, '\0');
      CopyToByteOfClass<ByteClass::kTextMarkup>(begin, begin + length, &plain[0]);
      EXPECT_EQ(plain.substr(0, at), input.substr(0, at)) << "length " << length << ", at " << at;
    }
  }
}

}  // namespace
}  // namespace rurirud
