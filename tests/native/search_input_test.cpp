/*
 * Runs CheckSearchFolder against a fake platform seeded with folders, a file, a share folder and
 * one unreachable share path, checking each folder text against its expected message.
 */
#include "tools/search_input.h"

#include <gtest/gtest.h>

#include "fake_platform.h"

namespace velkor {
namespace {

TEST(SearchInput, RefusesAFolderThatCannotBeSearched) {
  test::FakePlatform ops;
  ops.AddDir("C:\\d\\sub");
  ops.AddFile("C:\\d\\a.txt");
  ops.AddDir("\\\\server\\share\\x");
  // The error code given here reappears as the system text that closes this folder's message.
  ops.unreachable["\\\\server\\share\\locked"] = 5;
  struct Case {
    const char* folder;
    std::string message;  // "" when the folder is searched
  } cases[] = {
      {"C:\\d", ""},
      {"C:\\d\\", ""},
      {"C:\\", ""},
      {"\\\\server\\share\\x", ""},
      {"", kNoSearchFolder},
      {" \xE3\x80\x80", kNoSearchFolder},
      {"C:\\d\\missing", "需要查找的目录不存在：\nC:\\d\\missing"},
      {"C:\\d\\a.txt", "需要查找的目录是一个文件，不是目录：\nC:\\d\\a.txt"},
      {"Q:\\d", "无法访问需要查找的目录：\nQ:\\d\n[system text 15]"},
      {"\\\\nobody\\share\\d", "无法访问需要查找的目录：\n\\\\nobody\\share\\d\n[system text 53]"},
      {"\\\\server\\share\\locked", "无法访问需要查找的目录：\n\\\\server\\share\\locked\n[system text 5]"},
  };
  for (const Case& c : cases) {
    std::string message;
    // Success must match an empty expected message, and the message is still compared on success,
    // so an accepted folder must leave it empty.
    EXPECT_EQ(CheckSearchFolder(ops, c.folder, message), c.message.empty()) << c.folder;
    EXPECT_EQ(message, c.message) << c.folder;
  }
}

}  // namespace
}  // namespace velkor
