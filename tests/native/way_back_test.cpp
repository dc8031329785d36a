// The way back: the user's own shell folders kept before the first change and written
// back exactly, and no step of switching or restoring left half done.
#include <functional>
#include <gtest/gtest.h>

#include "catalogue/catalogue_view.h"
#include "catalogue/profile_layout.h"
#include "fake_platform.h"
#include "memory_rows.h"
#include "switching/restore.h"
#include "switching/shell_backup.h"
#include "switching/switching.h"

namespace velkor {
namespace {

using test::FakePlatform;
using test::MemoryRows;

constexpr char kRunDir[] = "C:\\app";
const std::string kConfig = "C:\\app\\软件配置\\";
const std::string kProfiles = kConfig + "桌面配置\\";
const std::string kBackupFile = kConfig + kBackupFileName;
// Registry value under the program's key holding the second copy of the backup, as the fake stores
// it in regTyped.
const std::string kBackupCopy = std::string("HKCU\\") + kProgramKey + "\\" + kBackupValueName;

// Text values are stored in RegTextData's encoding, so the tests compare exact bytes and types
// with what the program reads.
RegValue Sz(const std::string& name, const std::string& text) { return {name, kRegSz, RegTextData(text)}; }
RegValue Expand(const std::string& name, const std::string& text) { return {name, kRegExpandSz, RegTextData(text)}; }

// The user's own folders: a mix of types, another drive, a value longer than MAX_PATH,
// an unterminated text and a type the program never writes.
struct UserFolders {
  UserFolders() {
    for (const RegValue& v : {Sz("Desktop", "C:\\Users\\me\\Desktop"), Sz("Personal", "E:\\文档"),
                              Sz("AppData", "C:\\Users\\me\\AppData\\Roaming"), Sz("Long", std::string(300, 'L')),
                              RegValue{"Odd", kRegSz, std::string("E\0:\0\\\0", 6)},
                              RegValue{"Blob", 0x4242, std::string("\x01\x00\xff", 3)}})
      ops.SetRegValue(kShellFoldersKey, v);
    // User Shell Folders differs from Shell Folders: Desktop has the expand type, Cache exists
    // only here, and Empty has no bytes at all.
    for (const RegValue& v : {Expand("Desktop", "%USERPROFILE%\\Desktop"), Expand("Personal", "E:\\文档"),
                              Sz("Cache", "%USERPROFILE%\\Cache"), RegValue{"Empty", kRegExpandSz, ""}})
      ops.SetRegValue(kUserShellFoldersKey, v);
    ops.AddDir(kProfiles);
    // 工作 has Desktop, Favorites and Personal; 游戏 has Desktop and AppData. So each switch writes a
    // different set of values.
    ops.AddDir(kProfiles + "工作\\Desktop");
    ops.AddDir(kProfiles + "工作\\Favorites");
    ops.AddDir(kProfiles + "工作\\Personal");
    ops.AddDir(kProfiles + "游戏\\Desktop");
    ops.AddDir(kProfiles + "游戏\\AppData");
    ops.processes = {{10, "explorer.exe"}};
    rows.AddTexts({"0", "工作", "---", kProfiles + "工作\\Desktop", "-"});
    rows.AddTexts({"1", "游戏", "---", kProfiles + "游戏\\Desktop", "-"});
  }
  // It dereferences without a check, so tests that call it assume both keys can be read.
  ShellFolderSnapshot Now() { return *ReadShellFolders(ops); }
  void SwitchTo(int row) {
    rows.Select(row);
    SwitchToProfile(rows, ops, kRunDir, sizes);
  }
  FakePlatform ops;
  MemoryRows rows;
  FolderSizes sizes;
};

class WayBackTest : public ::testing::Test, protected UserFolders {};

TEST_F(WayBackTest, BackupIsTakenBeforeTheFirstWriteAndKeptWhileInAProfile) {
  const ShellFolderSnapshot before = Now();
  SwitchTo(0);
  ASSERT_TRUE(ops.HasFile(kBackupFile));
  // Both the file and the registry copy hold the values exactly as they were before the first
  // write.
  EXPECT_EQ(DecodeBackup(ops.files[kBackupFile])->keys, before);
  ASSERT_TRUE(ops.regTyped.count(kBackupCopy));
  EXPECT_EQ(DecodeBackup(ops.regTyped[kBackupCopy].data)->keys, before);
  const std::string firstFile = ops.files[kBackupFile];
  SwitchTo(1);
  SwitchTo(0);
  // The backup stays the same while switching from 工作 to 游戏 and back, so the user's own folders
  // are never replaced by a profile's values.
  EXPECT_EQ(ops.files[kBackupFile], firstFile) << "a switch from a profile never replaces the backup";
  EXPECT_EQ(DecodeBackup(ops.regTyped[kBackupCopy].data)->keys, before);
  EXPECT_TRUE(ops.messages.empty());
}

TEST_F(WayBackTest, TheBackupFollowsTheUsersOwnLaterChanges) {
  SwitchTo(0);
  RestoreFromBackup(ops, rows, sizes, kConfig);
  // The user moves Documents and Favorites themselves, in both keys as the shell does.
  for (const char* key : {kShellFoldersKey, kUserShellFoldersKey}) {
    ops.SetRegValue(key, Sz("Personal", "F:\\新文档"));
    ops.SetRegValue(key, Sz("Favorites", "F:\\收藏"));
  }
  const ShellFolderSnapshot moved = Now();
  SwitchTo(1);
  // After the restore the program is out of every profile, so the next switch takes a new backup
  // that includes the user's own later moves.
  EXPECT_EQ(DecodeBackup(ops.files[kBackupFile])->keys, moved);
  EXPECT_EQ(DecodeBackup(ops.regTyped[kBackupCopy].data)->keys, moved);
  RestoreFromBackup(ops, rows, sizes, kConfig);
  EXPECT_EQ(Now(), moved);
}

// A second copy of the program in another folder, with a profile of its own; the first
// copy's profile 工作 has the shortcut every profile made by the program has.
TEST_F(WayBackTest, AnotherCopysProfileIsNeverTakenForTheUsersOwnFolders) {
  const std::string twoConfig = "C:\\two\\软件配置\\";
  struct Case {
    const char* what;
    bool shortcut, registryCopyKept, firstCopysFileKept;
    const char* said;  // in the one message the second copy shows
    bool restored;     // the second copy's way back leads to the user's own folders
  } cases[] = {
      {"found by its shortcut; the first copy's file is taken over", true, false, true, "C:\\app", true},
      {"found by the program folder the registry copy records", false, true, true, "", true},
      {"found by its shortcut, no backup of the first copy anywhere", true, false, false, "已经指向一个桌面配置",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UserFolders u;
    const ShellFolderSnapshot before = u.Now();
    if (c.shortcut) u.ops.AddFile(kProfiles + "工作\\Desktop" + kShortcutName, "LNK");
    u.SwitchTo(0);
    if (!c.registryCopyKept) u.ops.regTyped.erase(kBackupCopy);
    if (!c.firstCopysFileKept) u.ops.files.erase(kBackupFile);
    const ShellFolderSnapshot inFirstProfile = u.Now();
    u.ops.AddDir(twoConfig + "桌面配置\\乙\\Desktop");
    MemoryRows two;
    two.AddTexts({"0", "乙", "---", twoConfig + "桌面配置\\乙\\Desktop", "-"});
    two.Select(0);
    u.ops.messages.clear();
    SwitchToProfile(two, u.ops, "C:\\two", u.sizes);
    if (*c.said) {
      ASSERT_EQ(u.ops.messages.size(), 1u);
      EXPECT_NE(u.ops.messages[0].find(c.said), std::string::npos) << u.ops.messages[0];
    } else {
      EXPECT_TRUE(u.ops.messages.empty()) << u.ops.messages[0];
    }
    // In every case the second copy's switch goes ahead and marks its row as in use.
    EXPECT_EQ(two.Cell(0, kColState), "运行中");
    RestoreFromBackup(u.ops, two, u.sizes, twoConfig);
    EXPECT_EQ(u.Now(), c.restored ? before : inFirstProfile);
    if (c.restored) {
      // And from the first copy too, after the second switched again.
      SwitchToProfile(two, u.ops, "C:\\two", u.sizes);
      RestoreFromBackup(u.ops, u.rows, u.sizes, kConfig);
      EXPECT_EQ(u.Now(), before);
    }
  }
}

TEST_F(WayBackTest, ExactRestoreBringsBackTypesBytesAndRemovesWhatDidNotExist) {
  const ShellFolderSnapshot before = Now();
  SwitchTo(0);
  SwitchTo(1);
  ASSERT_NE(Now(), before);
  ASSERT_TRUE(ops.ReadRegText(RegRoot::CurrentUser, std::string(kShellFoldersKey) + "\\Favorites").size());
  ops.processes = {{20, "explorer.exe"}};
  ops.messages.clear();
  RestoreFromBackup(ops, rows, sizes, kConfig);
  // Favorites did not exist before, so the exact restore deletes it rather than writing an empty
  // value.
  EXPECT_EQ(Now(), before);  // byte for byte and type for type; Favorites is gone again
  EXPECT_EQ(ops.endedProcesses.back(), 20u);
  EXPECT_EQ(ops.shellOpens.back(), "open|C:\\Windows\\explorer.exe") << "the shell is started again";
  ASSERT_EQ(ops.messages.size(), 2u);
  // The exact restore asks OK or Cancel first; the second message lists what was written.
  EXPECT_EQ(ops.messages[0], kAskExactRestore);
  EXPECT_EQ(ops.messageButtons[0], Buttons::OkCancel);
  EXPECT_NE(ops.messages[1].find("Favorites"), std::string::npos) << "says what it wrote: " << ops.messages[1];
  EXPECT_EQ(rows.Cell(0, kColState), "-");
  EXPECT_EQ(rows.Cell(1, kColState), "-");
}

TEST_F(WayBackTest, FixedRestoreKeepsTheUserValuesBeforeItsFirstWrite) {
  const ShellFolderSnapshot before = Now();
  // Even with no backup yet, this restore keeps the current values before its first write, and its
  // first logged write is the registry copy.
  RestoreOriginalFolders(ops, rows, sizes, "abc", AppPaths{kRunDir, "v.exe"});
  EXPECT_EQ(DecodeBackup(ops.files[kBackupFile])->keys, before);
  ASSERT_FALSE(ops.regWriteLog.empty());
  EXPECT_EQ(ops.regWriteLog[0].rfind(kBackupCopy, 0), 0u) << ops.regWriteLog[0];
  ops.processes = {{30, "explorer.exe"}};
  RestoreFromBackup(ops, rows, sizes, kConfig);
  EXPECT_EQ(Now(), before);
}

// The program ended before each change a step makes in turn (the backup, the record of
// the step, every value), then started again: the keys hold the state from before the
// step or the state after it, never a mix, and one message says what was done.
TEST(CutOffStep, EveryPointLeavesBothKeysInOneStateAndSaysSoOnce) {
  struct Case {
    const char* what;
    // before sets up the state in front of the step, and step is the change that gets cut off.
    std::function<void(UserFolders&)> before, step;
  } cases[] = {
      {"first switch", [](UserFolders&) {}, [](UserFolders& u) { u.SwitchTo(0); }},
      {"switch between profiles", [](UserFolders& u) { u.SwitchTo(0); }, [](UserFolders& u) { u.SwitchTo(1); }},
      {"exact restore", [](UserFolders& u) { u.SwitchTo(1); },
       [](UserFolders& u) { RestoreFromBackup(u.ops, u.rows, u.sizes, kConfig); }},
      {"fixed restore", [](UserFolders& u) { u.SwitchTo(1); },
       [](UserFolders& u) {
         RestoreOriginalFolders(u.ops, u.rows, u.sizes, "abc", AppPaths{kRunDir, "v.exe"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UserFolders whole;
    // One uncut run gives the state after the step, to compare each cut-off run with.
    c.before(whole);
    c.step(whole);
    bool sawMixed = false;
    // The fake throws test::Killed after changesBeforeKill changes, and point rises by one each
    // round until the step completes without throwing.
    for (int point = 0;; ++point) {
      SCOPED_TRACE(point);
      UserFolders u;
      c.before(u);
      const ShellFolderSnapshot before = u.Now();
      u.ops.changesBeforeKill = point;
      try {
        c.step(u);
        break;  // past the last change: nothing was cut off
      } catch (const test::Killed&) {
      }
      // -1 stops the killing, so the reads that follow and the next start run normally.
      u.ops.changesBeforeKill = -1;
      // A state that is neither before nor after shows the cut fell inside the step; at least one
      // such point must occur.
      sawMixed = sawMixed || (u.Now() != before && u.Now() != whole.Now());
      // The next start: the cut-off step is finished off before the list is filled.
      u.ops.messages.clear();
      u.ops.shellOpens.clear();
      // Taken before FinishCutOffStep, which deletes the record of the step.
      const bool recorded = u.ops.HasFile(kConfig + kJournalFileName);
      FinishCutOffStep(u.ops, kConfig);
      StartupFill(u.rows, kConfig + "桌面列表.dat", u.ops, u.sizes);
      EXPECT_TRUE(u.Now() == before || u.Now() == whole.Now());
      EXPECT_FALSE(u.ops.HasFile(kConfig + kJournalFileName));
      // Without a record, the keys were never touched or the step had finished, so nothing is
      // said. With one, the step is undone and one message is shown.
      ASSERT_EQ(u.ops.messages.size(), recorded ? 1u : 0u);
      if (recorded) {
        EXPECT_EQ(u.Now(), before) << "a cut-off step is undone";
        EXPECT_NE(u.ops.messages[0].find("中断"), std::string::npos) << u.ops.messages[0];
        // If the cut came after the shell was ended, the shell is started again.
        if (u.ops.processes.empty()) {
          EXPECT_EQ(u.ops.shellOpens, std::vector<std::string>{"open|C:\\Windows\\explorer.exe"});
        }
      }
      const DesktopsInUse inUse = ReadDesktopsInUse(u.ops);
      for (int r = 0; r < u.rows.RowCount(); ++r)
        EXPECT_EQ(u.rows.Cell(r, kColState), RunningStateOf(u.rows.Cell(r, kColPath), inUse)) << r;
    }
    EXPECT_TRUE(sawMixed) << "some point lies inside the step";
  }
}

TEST(CutOffStep, ADamagedRecordIsSaidAndNothingIsWritten) {
  UserFolders u;
  u.SwitchTo(0);
  const ShellFolderSnapshot switched = u.Now();
  u.ops.regWriteLog.clear();
  u.ops.messages.clear();
  // A malformed record is reported once and removed, with no registry write.
  u.ops.AddFile(kConfig + kJournalFileName, "VelkorStep 1\nstep 00\nnone 00 00\nend 2 00000000\n");
  FinishCutOffStep(u.ops, kConfig);
  EXPECT_EQ(u.ops.messages.size(), 1u);
  EXPECT_TRUE(u.ops.regWriteLog.empty());
  EXPECT_EQ(u.Now(), switched);
  EXPECT_FALSE(u.ops.HasFile(kConfig + kJournalFileName)) << "said once, not at every start";
}

TEST_F(WayBackTest, ExactRestoreCancelledChangesNothing) {
  SwitchTo(0);
  const ShellFolderSnapshot switched = Now();
  ops.endedProcesses.clear();
  ops.regWriteLog.clear();
  // Cancel on the question leaves the keys, the shell and the log as they were.
  ops.messageAnswers = {kCancel};
  RestoreFromBackup(ops, rows, sizes, kConfig);
  EXPECT_EQ(Now(), switched);
  EXPECT_TRUE(ops.endedProcesses.empty());
  EXPECT_TRUE(ops.regWriteLog.empty());
}

TEST_F(WayBackTest, RefusedSwitchWriteRollsTheStepBack) {
  const ShellFolderSnapshot before = Now();
  // The third write of the switch (Desktop written to both keys, then Favorites).
  ops.refusedRegWrites = {"HKCU\\" + ShellFoldersValue("Favorites")};
  SwitchTo(0);
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(ops.shellOpens, std::vector<std::string>{"open|C:\\Windows\\explorer.exe"}) << "the shell comes back";
  ASSERT_EQ(ops.messages.size(), 1u);
  EXPECT_NE(ops.messages[0].find(ShellFoldersValue("Favorites")), std::string::npos) << ops.messages[0];
  EXPECT_NE(ops.messages[0].find("拒绝修改：[system text 5]"), std::string::npos) << ops.messages[0];
  // Only the target row gets the load-error state; row 1 was never in use.
  EXPECT_EQ(rows.Cell(0, kColState), "载入出错");
  EXPECT_EQ(rows.Cell(1, kColState), "-");
}

TEST_F(WayBackTest, RefusedRestoreWriteRollsTheStepBack) {
  SwitchTo(0);
  SwitchTo(1);
  const ShellFolderSnapshot switched = Now();
  ops.messages.clear();
  ops.refusedRegWrites = {"HKCU\\" + UserShellFoldersValue("Personal")};
  RestoreFromBackup(ops, rows, sizes, kConfig);
  // Two messages: the question first, then the error naming the refused value. After the rollback
  // 游戏 is still in use.
  EXPECT_EQ(Now(), switched);
  ASSERT_EQ(ops.messages.size(), 2u);
  EXPECT_NE(ops.messages[1].find(UserShellFoldersValue("Personal")), std::string::npos) << ops.messages[1];
  EXPECT_EQ(ops.shellOpens.back(), "open|C:\\Windows\\explorer.exe");
  EXPECT_EQ(rows.Cell(1, kColState), "运行中");
}

TEST_F(WayBackTest, UnreadableKeyStopsTheSwitchBeforeAnythingChanges) {
  ops.unreadableRegKeys = {std::string("HKCU\\") + kUserShellFoldersKey};
  SwitchTo(0);
  // The key is read before anything else, so a failed read leaves no backup, no writes and the
  // shell running.
  EXPECT_TRUE(ops.regWriteLog.empty());
  EXPECT_TRUE(ops.endedProcesses.empty());
  EXPECT_FALSE(ops.HasFile(kBackupFile));
  EXPECT_EQ(ops.messages.size(), 1u);
}

TEST_F(WayBackTest, DamagedFileFallsBackToTheRegistryCopy) {
  const ShellFolderSnapshot before = Now();
  SwitchTo(0);
  const std::string whole = ops.files[kBackupFile];
  struct Case {
    const char* what;
    std::string file;
    bool keepCopy;
    bool restored;
  } cases[] = {
      {"truncated", whole.substr(0, whole.size() / 2), true, true},
      {"one byte changed", std::string(whole).replace(whole.size() / 3, 1, "#"), true, true},
      {"empty", "", true, true},
      {"neither copy valid", whole.substr(0, whole.size() - 1), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UserFolders u;
    u.SwitchTo(0);
    u.SwitchTo(1);
    const ShellFolderSnapshot switched = u.Now();
    u.ops.files[kBackupFile] = c.file;
    if (!c.keepCopy) u.ops.regTyped[kBackupCopy].data.resize(10);
    EXPECT_EQ(BackupAvailable(u.ops, kConfig), c.keepCopy);
    u.ops.messages.clear();
    u.ops.regWriteLog.clear();
    u.ops.endedProcesses.clear();
    RestoreFromBackup(u.ops, u.rows, u.sizes, kConfig);
    ASSERT_FALSE(u.ops.messages.empty());
    if (c.restored) {
      EXPECT_EQ(u.ops.messages[0], kBackupFileDamaged);
      EXPECT_EQ(u.Now(), before);
    } else {
      EXPECT_EQ(u.ops.messages, std::vector<std::string>{kNoBackup});
      EXPECT_TRUE(u.ops.regWriteLog.empty());
      EXPECT_TRUE(u.ops.endedProcesses.empty());
      EXPECT_EQ(u.Now(), switched);
    }
  }
}

TEST(BackupFile, RoundTripKeepsEveryValueExactly) {
  const ShellFolderSnapshot snapshot = {
      {kShellFoldersKey,
       {Sz("Desktop", "D:\\桌面"), Sz("", "default value"), RegValue{"Odd", kRegSz, std::string("a\0b", 3)},
        RegValue{"Long", kRegExpandSz, RegTextData(std::string(600, 'x'))}, RegValue{"Bin", kRegBinary, ""},
        RegValue{"名 字\n", 0xFFFFFFFF, std::string("\0\0\xff\n END", 8)}}},
      {kUserShellFoldersKey, {}},
  };
  const ShellFolderBackup backup{snapshot, "D:\\程序 1"};
  const std::string bytes = EncodeBackup(backup);
  EXPECT_EQ(DecodeBackup(bytes), backup);
  // Every seventh prefix, every fifth byte with its low bit flipped, and one extra trailing byte
  // must each fail to decode.
  for (size_t cut = 0; cut < bytes.size(); cut += 7)
    EXPECT_FALSE(DecodeBackup(bytes.substr(0, cut))) << "cut at " << cut;
  for (size_t at = 0; at < bytes.size(); at += 5) {
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
    EXPECT_FALSE(DecodeBackup(damaged)) << "byte " << at;
  }
  EXPECT_FALSE(DecodeBackup(bytes + "x"));
  // A backup of the version before the program line stays readable.
  const std::string older = "VelkorShellFolders 1\nkey 6b\nvalue 1 44 4300\nend 2 de3e0440\n";
  // The older form has no program line and decodes with an empty program folder.
  EXPECT_EQ(DecodeBackup(older), (ShellFolderBackup{{{"k", {{"D", kRegSz, std::string("C\0", 2)}}}}, ""}));
}

TEST(ExactRestorePlan, WritesWhatDiffersRemovesShellFoldersThatDidNotExist) {
  const ShellFolderSnapshot backup = {{kShellFoldersKey, {Sz("Desktop", "C:\\d"), Sz("Personal", "E:\\p")}},
                                      {kUserShellFoldersKey, {Expand("Desktop", "%USERPROFILE%\\Desktop")}}};
  const ShellFolderSnapshot current = {
      {kShellFoldersKey, {Sz("Desktop", "C:\\x"), Sz("Personal", "E:\\p"), Sz("Favorites", "C:\\f"), Sz("Other", "o")}},
      {kUserShellFoldersKey, {Sz("Desktop", "%USERPROFILE%\\Desktop")}}};
  // Trace: Desktop differs, so it is written; Personal is equal, so it is skipped; Favorites is
  // missing from the backup, so a delete entry (third field true) is made; Other is left alone;
  // the User Desktop differs only in type, so it is rewritten as the expand type.
  EXPECT_EQ(ExactRestorePlan(backup, current),
            (RegChangePlan{{kShellFoldersKey, Sz("Desktop", "C:\\d")},
                           {kShellFoldersKey, {"Favorites", kRegSz, ""}, true},
                           {kUserShellFoldersKey, Expand("Desktop", "%USERPROFILE%\\Desktop")}}))
      << "Personal is equal, Other is no shell folder of the program's, REG_SZ differs from REG_EXPAND_SZ";
}

TEST_F(WayBackTest, SyncedDesktopIsWarnedAboutOnceBeforeTheFirstSwitch) {
  ops.SetRegValue("Software\\Microsoft\\OneDrive", Sz("UserFolder", "c:\\users\\me"));
  // Cancel: nothing ended, written or kept.
  ops.messageAnswers = {kCancel};
  // A configured sync folder makes the first switch ask; Cancel leaves no ended shell, no write
  // and no backup.
  SwitchTo(0);
  ASSERT_EQ(ops.messages.size(), 1u);
  EXPECT_NE(ops.messages[0].find("还原到切换前的文件夹"), std::string::npos) << ops.messages[0];
  EXPECT_EQ(ops.messageButtons[0], Buttons::OkCancel);
  EXPECT_TRUE(ops.endedProcesses.empty());
  EXPECT_TRUE(ops.regWriteLog.empty());
  EXPECT_FALSE(ops.HasFile(kBackupFile));
  // OK switches; the next switch does not ask again.
  SwitchTo(0);
  EXPECT_EQ(ops.messages.size(), 2u);
  EXPECT_EQ(rows.Cell(0, kColState), "运行中");
  SwitchTo(1);
  EXPECT_EQ(ops.messages.size(), 2u);
}

TEST(SyncFolders, FromOneDriveKeysAndTheUserEnvironment) {
  FakePlatform ops;
  ops.regText["HKCU\\Software\\Microsoft\\OneDrive\\Accounts\\Business1\\UserFolder"] = "D:\\OneDrive - Firma";
  ops.regText["HKCU\\Environment\\OneDrive"] = "C:\\Users\\me\\OneDrive";
  // Both the account key value and the user environment value are collected, with no empty
  // entries.
  const std::vector<std::string> folders = SyncFolders(ops);
  EXPECT_NE(std::find(folders.begin(), folders.end(), "D:\\OneDrive - Firma"), folders.end());
  EXPECT_NE(std::find(folders.begin(), folders.end(), "C:\\Users\\me\\OneDrive"), folders.end());
  for (const std::string& f : folders) EXPECT_FALSE(f.empty());
}

TEST_F(WayBackTest, ValuesAlreadyInAProfileAreSaidAndKeptAsTheFirstBackup) {
  ops.SetRegValue(kShellFoldersKey, Sz("Desktop", kProfiles + "游戏\\Desktop"));
  const ShellFolderSnapshot before = Now();
  SwitchTo(0);
  // The values already name a profile: this is said once, they are still kept as the backup, and
  // the next switch says nothing.
  ASSERT_EQ(ops.messages.size(), 1u);
  EXPECT_NE(ops.messages[0].find(kProfiles + "游戏\\Desktop"), std::string::npos) << ops.messages[0];
  EXPECT_EQ(DecodeBackup(ops.files[kBackupFile])->keys, before);
  SwitchTo(1);
  EXPECT_EQ(ops.messages.size(), 1u);
}

TEST_F(WayBackTest, RunningOnlyWhenBothKeysNameTheDesktop) {
  SwitchTo(0);
  EXPECT_EQ(rows.Cell(0, kColState), "运行中");
  const std::string desktop = kProfiles + "工作\\Desktop";
  ops.SetRegValue(kUserShellFoldersKey, Sz("Desktop", "C:\\elsewhere"));
  // Desktop must match in both keys: changing only the User Shell Folders value marks the row as
  // not in use.
  RunningStateRefresh(rows, ops, sizes);
  EXPECT_EQ(rows.Cell(0, kColState), "-");
  ops.SetRegValue(kUserShellFoldersKey, Sz("Desktop", desktop));
  RefreshDisplay(rows, ops, sizes);
  EXPECT_EQ(rows.Cell(0, kColState), "运行中");
  // A refused User Shell Folders write after a good Shell Folders one is a load error.
  ops.refusedRegWrites = {"HKCU\\" + UserShellFoldersValue("Desktop")};
  // The Shell Folders write succeeds but the User Shell Folders one is refused, so the row gets
  // the load-error state and both keys go back to 工作.
  SwitchTo(1);
  EXPECT_EQ(rows.Cell(1, kColState), "载入出错");
  EXPECT_EQ(rows.Cell(0, kColState), "运行中") << "rolled back: the first profile is still the one in use";
}

}  // namespace
}  // namespace velkor
