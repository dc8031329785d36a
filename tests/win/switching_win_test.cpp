// Registry plans of switching applied to a scratch key with the real system calls.
#include <windows.h>

#include <algorithm>
#include <gtest/gtest.h>

#include "catalogue/catalogue_view.h"
#include "platform/failure_log_win.h"
#include "platform/platform_ops_win.h"
#include "switching/shell_folders.h"
#include "switching/switching.h"
#include "win_fixtures_win.h"

namespace velkor {
namespace {

using test::TempDir;
using test::TempKey;

// Type and text of a value as stored, so a test can tell REG_SZ from REG_EXPAND_SZ. The default
// (REG_NONE, empty) stands for a value that is not there.
struct RawValue {
  DWORD type = REG_NONE;
  std::wstring text;
  bool operator==(const RawValue&) const = default;
};

RawValue ReadRaw(const std::wstring& key, const std::wstring& name) {
  wchar_t data[1024] = L"";
  // The size is one wide character less than the buffer. The buffer starts zeroed, so a value
  // stored without a terminator still ends in a zero. RRF_NOEXPAND returns expandable text
  // unexpanded.
  DWORD type = REG_NONE, size = sizeof(data) - sizeof(wchar_t);
  const LONG status =
      RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, data, &size);
  // Any failure, a missing value included, gives the empty RawValue, so tests compare against
  // RawValue{} to mean absent.
  return status == ERROR_SUCCESS ? RawValue{type, data} : RawValue{};
}

// The plan's paths moved below the scratch key, so the prefix's own values stay as they are.
RegWritePlan Below(const TempKey& key, RegWritePlan plan) {
  // Each path gets the scratch key in front: with scratch key K, the path X\Desktop becomes
  // K\X\Desktop.
  for (RegWrite& write : plan) write.path = key.utf8() + "\\" + write.path;
  return plan;
}

class SwitchingRegistry : public ::testing::Test {
 protected:
  // Creates the profile folder 工作 with Desktop, Favorites and AppData but no Cookies folder. The
  // first test expects no Cookies value to be written.
  void SetUp() override {
    for (const wchar_t* dir : {L"工作", L"工作\\Desktop", L"工作\\Favorites", L"工作\\AppData"})
      CreateDirectoryW((profiles / dir).c_str(), nullptr);
    // Keeps the trailing backslash; the Desktop values read back must equal this exact text.
    desktop = Narrow(profiles / L"工作\\Desktop") + "\\";
  }
  // Wide path of a subkey under the scratch key, in the form ReadRaw and DenyValueWrites take.
  std::wstring Key(const char* key) const { return scratch.wide() + L"\\" + Widen(key); }

  Win32PlatformOps ops;
  TempDir profiles;
  TempKey scratch;
  std::string desktop;
  // The config root ends in a backslash, because the rollback test appends kJournalFileName to it
  // directly.
  const StepRecord record{profiles.utf8() + "\\", "切换桌面"};
};

TEST_F(SwitchingRegistry, SwitchWritesPlainTextsIntoBothKeys) {
  ApplyRegWrites(ops, Below(scratch, SwitchPlan(desktop, Narrow(profiles.wide()), FolderTestOf(ops))), record);
  const std::wstring root = profiles / L"工作";
  for (const char* key : {kShellFoldersKey, kUserShellFoldersKey}) {
    SCOPED_TRACE(key);
    // Both keys get plain REG_SZ, not expandable text.
    EXPECT_EQ(ReadRaw(Key(key), L"Desktop"), (RawValue{REG_SZ, Widen(desktop)}));
    EXPECT_EQ(ReadRaw(Key(key), L"Favorites"), (RawValue{REG_SZ, root + L"\\Favorites"}));
    EXPECT_EQ(ReadRaw(Key(key), L"AppData"), (RawValue{REG_SZ, root + L"\\AppData"}));
    EXPECT_EQ(ReadRaw(Key(key), L"Cookies"), RawValue{});
  }
}

TEST_F(SwitchingRegistry, RefusedKeyIsPassedOverAndTheRestLands) {
  // Seeds an old Desktop value, so the test can see that the locked key keeps it.
  ASSERT_TRUE(ops.WriteRegText(RegRoot::CurrentUser, scratch.utf8() + "\\" + kShellFoldersKey + "\\Desktop", "old"));
  test::DenyValueWrites locked(Key(kShellFoldersKey));
  // Applied confirms the lock took hold; without it the test would prove nothing.
  ASSERT_TRUE(locked.Applied());
  ApplyRegWrites(ops, Below(scratch, SwitchPlan(desktop, Narrow(profiles.wide()), FolderTestOf(ops))), record);
  // In the locked key the old value stays and nothing new is added, while the other key receives
  // every write.
  EXPECT_EQ(ReadRaw(Key(kShellFoldersKey), L"Desktop").text, L"old");
  EXPECT_EQ(ReadRaw(Key(kShellFoldersKey), L"Favorites"), RawValue{});
  EXPECT_EQ(ReadRaw(Key(kUserShellFoldersKey), L"Desktop").text, Widen(desktop));
  EXPECT_EQ(ReadRaw(Key(kUserShellFoldersKey), L"AppData").text, (profiles / L"工作\\AppData"));
}

// Values the typed access must carry exactly: a text on another drive, an expandable
// text, one longer than MAX_PATH, one without terminator, an odd length, a type the
// program never writes, and an empty default value.
std::vector<RegValue> Awkward() {
  // Unterminated is three UTF-16 units with no trailing zero. Odd is five bytes, half a unit
  // short.
  return {
      {"Desktop", kRegSz, RegTextData("E:\\桌面")},
      {"Personal", kRegExpandSz, RegTextData("%USERPROFILE%\\Documents")},
      {"Long", kRegSz, RegTextData(std::string(400, 'L'))},
      {"Unterminated", kRegSz, std::string("C\0:\0\\\0", 6)},
      {"Odd", kRegExpandSz, std::string("C\0:\0\\", 5)},
      {"Strange", 0x4242, std::string("\x01\x00\xff", 3)},
      {"", kRegSz, ""},
  };
}

TEST_F(SwitchingRegistry, TypedValuesComeBackByteForByte) {
  const std::string key = scratch.utf8() + "\\typed";
  // The streamed name shows which value failed to write.
  for (const RegValue& value : Awkward())
    ASSERT_TRUE(ops.WriteRegValue(RegRoot::CurrentUser, key, value)) << value.name;
  std::vector<RegValue> read;
  ASSERT_TRUE(ops.ReadRegValues(RegRoot::CurrentUser, key, read));
  // Sorts by name, so the comparison does not depend on the order in which values are listed.
  auto byName = [](std::vector<RegValue> values) {
    std::sort(values.begin(), values.end(), [](const RegValue& a, const RegValue& b) { return a.name < b.name; });
    return values;
  };
  EXPECT_EQ(byName(read), byName(Awkward()));
  EXPECT_TRUE(ops.DeleteRegValue(RegRoot::CurrentUser, key, "Long"));
  // Deleting a value that is already gone must also report success.
  EXPECT_TRUE(ops.DeleteRegValue(RegRoot::CurrentUser, key, "Long")) << "already gone counts as gone";
  ASSERT_TRUE(ops.ReadRegValues(RegRoot::CurrentUser, key, read));
  EXPECT_EQ(read.size(), Awkward().size() - 1);
  // The key does not exist, yet the read succeeds and read, which still held values, comes back
  // empty. So the call replaces the vector's contents instead of appending to them.
  ASSERT_TRUE(ops.ReadRegValues(RegRoot::CurrentUser, key + "\\missing", read));
  EXPECT_TRUE(read.empty());
}

TEST_F(SwitchingRegistry, RefusedWriteRollsTheWholeStepBack) {
  const std::string sf = scratch.utf8() + "\\" + kShellFoldersKey, usf = scratch.utf8() + "\\" + kUserShellFoldersKey;
  // Both keys hold the awkward values first, so the rollback must restore each type and byte
  // exactly.
  for (const RegValue& value : Awkward()) {
    ASSERT_TRUE(ops.WriteRegValue(RegRoot::CurrentUser, sf, value));
    ASSERT_TRUE(ops.WriteRegValue(RegRoot::CurrentUser, usf, value));
  }
  std::vector<RegValue> sfBefore, usfBefore, now;
  ASSERT_TRUE(ops.ReadRegValues(RegRoot::CurrentUser, sf, sfBefore));
  ASSERT_TRUE(ops.ReadRegValues(RegRoot::CurrentUser, usf, usfBefore));
  test::DenyValueWrites locked(Key(kUserShellFoldersKey));
  ASSERT_TRUE(locked.Applied());
  // Shell Folders takes Desktop, Favorites (new) and AppData; the first User Shell
  // Folders write is refused.
  const RegWritePlan plan = Below(scratch, SwitchPlan(desktop, Narrow(profiles.wide()), FolderTestOf(ops)));
  // Puts every Shell Folders write before the User Shell Folders ones. The first group lands, the
  // first write of the locked key is refused, and ApplyRegStep must then undo the writes that
  // landed.
  RegWritePlan shellFirst;
  for (const RegWrite& write : plan)
    if (write.path.find("\\User Shell Folders\\") == std::string::npos) shellFirst.push_back(write);
  for (const RegWrite& write : plan)
    if (write.path.find("\\User Shell Folders\\") != std::string::npos) shellFirst.push_back(write);
  const RegStepResult result = ApplyRegStep(ops, shellFirst, record);
  EXPECT_FALSE(result.ok);
  // refused names the full path of the value that was denied.
  EXPECT_EQ(result.refused, usf + "\\Desktop");
  // The message says why in the system's own words.
  EXPECT_EQ(result.why, SystemErrorText(ERROR_ACCESS_DENIED));
  EXPECT_NE(StepRefusedText("切换", result).find("拒绝修改：" + SystemErrorText(ERROR_ACCESS_DENIED)),
            std::string::npos);
  // An empty notPutBack means every undone write was restored.
  EXPECT_TRUE(result.notPutBack.empty());
  ASSERT_TRUE(ops.ReadRegValues(RegRoot::CurrentUser, sf, now));
  EXPECT_EQ(now, sfBefore);
  ASSERT_TRUE(ops.ReadRegValues(RegRoot::CurrentUser, usf, now));
  EXPECT_EQ(now, usfBefore);
  EXPECT_FALSE(ops.Exists(record.configRoot + kJournalFileName)) << "put back whole: no record is left";
}

}  // namespace
}  // namespace velkor
