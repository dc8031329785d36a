/*
 * Checks the auto-start entry against a fake registry. SetAutoStart writes or removes one value
 * under the Run key, AutoStartEnabled reports whether that value is there, and CorrectAutoStart
 * rewrites a stored value that differs from AutoStartCommand for the running exe. Each test builds
 * its own FakePlatform, whose maps stand in for the registry and log every write.
 */
#include "app/auto_start.h"

#include <gtest/gtest.h>

#include "fake_platform.h"

namespace velkor {
namespace {

using test::FakePlatform;

// This is the fake's key for the value (root, Run key, value name), the same form that
// refusedRegWrites and regTyped are keyed by.
const std::string kValue = std::string("HKCU\\") + kRunKey + "\\" + kAutoStartValue;
constexpr char kExe[] = "D:\\tools\\Velkor\\WindowsVelkor.exe";

TEST(AutoStart, WrittenAndRemovedBesideOtherRunValues) {
  FakePlatform ops;
  ops.regText[std::string("HKCU\\") + kRunKey + "\\Other"] = "other.exe";
  EXPECT_FALSE(AutoStartEnabled(ops));
  EXPECT_TRUE(SetAutoStart(ops, kExe, true));
  EXPECT_EQ(ops.regText[kValue], "\"D:\\tools\\Velkor\\WindowsVelkor.exe\" /tray");
  EXPECT_TRUE(AutoStartEnabled(ops));
  EXPECT_TRUE(SetAutoStart(ops, kExe, false));
  EXPECT_FALSE(AutoStartEnabled(ops));
  // A value beside ours must survive both the write and the removal.
  EXPECT_EQ(ops.regText.count(std::string("HKCU\\") + kRunKey + "\\Other"), 1u);
}

TEST(AutoStart, RefusedWriteIsReported) {
  FakePlatform ops;
  ops.refusedRegWrites.insert(kValue);
  EXPECT_FALSE(SetAutoStart(ops, kExe, true));
  EXPECT_FALSE(AutoStartEnabled(ops));
}

TEST(AutoStart, StartCorrectsAValueThatNamesAnotherPlace) {
  const struct {
    const char* name;
    RegValue stored;  // empty name: no value
    bool rewritten;
  } cases[] = {
      {"moved program", {kAutoStartValue, kRegSz, RegTextData("\"C:\\old\\WindowsVelkor.exe\" /tray")}, true},
      {"nonsense text", {kAutoStartValue, kRegSz, RegTextData("@@ \" /x")}, true},
      {"not a text", {kAutoStartValue, kRegDword, std::string(4, '\1')}, true},
      {"already right", {kAutoStartValue, kRegSz, RegTextData(AutoStartCommand(kExe))}, false},
      {"no value", {}, false},
  };
  for (const auto& c : cases) {
    FakePlatform ops;
    if (!c.stored.name.empty()) ops.regTyped[kValue] = c.stored;
    CorrectAutoStart(ops, kExe);
    // Only a stored value that differs from the command, whether by text or by type, is written
    // again; "already right" and "no value" leave the log empty.
    EXPECT_EQ(!ops.regWriteLog.empty(), c.rewritten) << c.name;
    // Correction never creates an entry, so one is enabled afterwards exactly when a value was
    // stored.
    EXPECT_EQ(AutoStartEnabled(ops), !c.stored.name.empty()) << c.name;
    if (c.rewritten) {
      EXPECT_EQ(ops.ReadRegText(RegRoot::CurrentUser, std::string(kRunKey) + "\\" + kAutoStartValue),
                AutoStartCommand(kExe))
          << c.name;
    }
  }
}

}  // namespace
}  // namespace velkor
