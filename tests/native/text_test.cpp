#include "platform/text.h"

#include <gtest/gtest.h>

namespace velkor {
namespace {

TEST(Utf16Units, WellFormedTextsAndEveryKindOfBrokenByte) {
  struct Case {
    const char* what;
    std::string utf8;
    std::u16string units;
  } cases[] = {
      {"ASCII", "ab", u"ab"},
      {"two, three and four bytes", "é工\xF0\x9F\x98\x80", u"é工\xD83D\xDE00"},
      {"empty", "", u""},
      {"stray continuation byte", "a\x80z", u"a\xFFFDz"},
      {"sequence cut by the end", "a\xE5\xB7", u"a\xFFFD\xFFFD"},
      {"sequence cut by another lead", "\xE5z", u"\xFFFDz"},
      {"overlong form", "\xC0\xAF", u"\xFFFD\xFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
      {"not a lead byte at all", "\xFF", u"\xFFFD"},
  };
  // The four-byte sequence becomes a surrogate pair. Each byte that cannot be used becomes one
  // U+FFFD, so a two-byte overlong form gives two and an encoded surrogate gives three.
  for (const Case& c : cases) EXPECT_EQ(Utf16Units(c.utf8), c.units) << c.what;
}

}  // namespace
}  // namespace velkor
