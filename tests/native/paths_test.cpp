/*
 * Checks the path helpers in platform/paths.h against tables of typed spellings and the result
 * each must give. Canonical paths are resolved against a working folder of C:\app, and a refusal
 * is printed as kNone so that refusals and paths compare as plain strings in one table. The other
 * tests cover device-name detection, the extended-length prefix, what counts as absolute, and name
 * comparison under the file system's case rules. Every row streams its input into the failure
 * message, so a failing row names itself.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace velkor {
namespace {

// Text that an empty result from CanonicalPath prints as through value_or. The tables use it as
// the expected value for every refused spelling.
constexpr char kNone[] = "(refused)";

TEST(CanonicalPath, EverySpellingResolvesToWhatItNamesOrIsRefused) {
  // The current folder is the program's, as when the program runs.
  const std::string cwd = "C:\\app";
  // One row: the text as a user typed it, and the canonical path expected, or kNone if it must be
  // refused.
  struct Case {
    const char* typed;
    const char* canonical;
  };
  // clang-format off
  const Case cases[] = {
      {"D:/", "D:\\"},               {"D:\\\\", "D:\\"},             {"D:\\.", "D:\\"},
      {"D:\\x\\..", "D:\\"},         {"\\.", "C:\\"},                {"D:.", "D:\\"},
      {".", "C:\\app"},              {".\\", "C:\\app"},             {"..\\run", "C:\\run"},
      {"T:.", "T:\\"},               {"C:.", "C:\\app"},             {"C:sub", "C:\\app\\sub"},
      {"d:\\a\\\\b//c\\", "D:\\a\\b\\c"},                            {"D:\\a\\..\\..\\..\\b", "D:\\b"},
      {"D:\\x\\a.", "D:\\x\\a"},     {"D:\\x\\a .. ", "D:\\x\\a"},   {"D:\\x\\...", "D:\\x"},
      {"\\\\srv\\share", "\\\\srv\\share\\"},                        {"\\\\srv\\share\\..\\..", "\\\\srv\\share\\"},
      {"//srv/share/a", "\\\\srv\\share\\a"},                        {"\\\\srv", kNone},
      {"\\\\srv\\", kNone},          {"\\\\?\\D:\\x", kNone},         {"\\\\.\\D:", kNone},
      {"D:\\x\\CON", kNone},         {"D:\\nul.txt\\y", kNone},       {"D:\\com1", kNone},
      {"D:\\a.\\b", kNone},          {"D:\\a \\b", kNone},            {"D:\\a:s", kNone},
      {"D:\\a*", kNone},             {"", kNone},                     {"D:\\桌面\\工作", "D:\\桌面\\工作"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // An empty result means the spelling was refused; value_or maps it to kNone.
    const auto got = CanonicalPath(c.typed, cwd);
    EXPECT_EQ(got.value_or(kNone), c.canonical) << c.typed;
  }
  // One 300-character name takes the path past the classic 260-character MAX_PATH limit. The
  // result must come back unchanged, so length alone is never a reason to refuse.
  const std::string deep = "D:\\" + std::string(300, 'x') + "\\y";
  EXPECT_EQ(CanonicalPath(deep, cwd).value_or(kNone), deep);
}

// Device names match in any case, with or without an extension after a dot, and with trailing
// spaces ("com1 ", "NUL .x.y"). COM and LPT take exactly one digit, so "COM10", "LPT" and "COMA"
// are ordinary names, as are names with a prefix ("xnul", ".nul").
TEST(DeviceNames, AnyCaseWithOrWithoutExtension) {
  for (const char* device : {"CON", "prn", "Aux", "nul.txt", "NUL .x.y", "com0", "COM9", "lpt1.log", "LPT0", "CONIN$",
                             "conout$.txt", "com1 "})
    EXPECT_TRUE(IsDeviceName(device)) << device;
  for (const char* name : {"", "CON1", "COM10", "console", "LPT", "xnul", "nul_", "工作", ".nul", "COMA"})
    EXPECT_FALSE(IsDeviceName(name)) << name;
}

// A drive path gains "\\?\" in front. A share path "\\s\h\a" becomes "\\?\UNC\s\h\a", keeping only
// one of its two leading backslashes. Each case says why the other spellings come back unchanged.
TEST(ExtendedLengthPath, DriveAndSharePathsTakeThePrefixOnce) {
  struct Case {
    const char* path;
    const char* extended;
  } cases[] = {
      {"D:\\a.", "\\\\?\\D:\\a."},
      {"\\\\s\\h\\a", "\\\\?\\UNC\\s\\h\\a"},
      {"\\\\?\\D:\\a", "\\\\?\\D:\\a"},          // literal already
      {"\\\\?\\UNC\\s\\h", "\\\\?\\UNC\\s\\h"},  // literal already
      {"\\\\.\\pipe\\x", "\\\\.\\pipe\\x"},      // a device, not a share
      {"D:/a", "D:/a"},                          // the prefix would make "/" part of a name
      {"a\\b", "a\\b"},                          // relative: the prefix would change what it names
  };
  for (const Case& c : cases) EXPECT_EQ(ExtendedLengthPath(c.path), c.extended) << c.path;
}

// Only a drive letter with a separator after it, or a full server and share, is absolute. "D:x"
// and "\x" depend on a current folder, and "\\srv" or "\\srv\" lack a share.
TEST(CanonicalPath, OnlyDriveAndSharePathsAreAbsolute) {
  for (const char* p : {"D:\\", "D:/x", "\\\\srv\\share", "\\\\srv\\share\\x"}) EXPECT_TRUE(IsAbsolutePath(p)) << p;
  for (const char* p : {"D:", "D:.", "D:x", "\\x", "\\.", ".", "..\\run", "x", "\\\\srv", "\\\\srv\\"})
    EXPECT_FALSE(IsAbsolutePath(p)) << p;
}

// SamePath folds case beyond ASCII: Cyrillic letters and full-width Latin letters too. PathWithin
// compares whole folder names, so "D:\ab" is not within "D:\a", and a path is not within its own
// subfolder.
TEST(CanonicalPath, ComparedAsTheFileSystemComparesNames) {
  EXPECT_TRUE(SamePath("C:\\Users\\Me\\Desktop", "c:\\users\\me\\DESKTOP"));
  EXPECT_TRUE(SamePath("D:\\Тест", "D:\\тест"));
  EXPECT_TRUE(SamePath("D:\\ＡＢ", "D:\\ａｂ"));
  EXPECT_FALSE(SamePath("D:\\ab", "D:\\ab2"));
  EXPECT_TRUE(PathWithin("D:\\A\\b", "d:\\a"));
  EXPECT_TRUE(PathWithin("D:\\a", "D:\\"));
  EXPECT_FALSE(PathWithin("D:\\ab", "D:\\a"));
  EXPECT_FALSE(PathWithin("D:\\a", "D:\\a\\b"));
  EXPECT_EQ(ParentPath("D:\\a"), "D:\\");
  EXPECT_EQ(ParentPath("\\\\s\\h\\a"), "\\\\s\\h\\");
  // Each lower-case letter maps to its single upper-case letter: ÿ→Ÿ, ё→Ё, and both σ and final
  // ς→Σ. ß has no single-letter upper case and stays as it is, and a trailing byte that forms no
  // character passes through unchanged.
  EXPECT_EQ(UpcaseForNames("aÿßЁёΣσς\xFF"), "AŸßЁЁΣΣΣ\xFF");
}

}  // namespace
}  // namespace velkor
