// The way back of the real program: the user's own shell folders are kept before the
// first switch and written back exactly; a refused write leaves no half switch. These
// cases end the shell, so their suite is named ...ShellE2E (see tests/CMakeLists.txt).
#include <windows.h>
#include <shlwapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "catalogue/catalogue_view.h"
#include "catalogue/profile_layout.h"
#include "driver_win.h"
#include "platform/handles_win.h"
#include "platform/platform_ops_win.h"
#include "platform/text_win.h"
#include "switching/shell_backup.h"
#include "switching/shell_folders.h"

namespace velkor::e2e {
namespace {

using Rows = std::vector<std::vector<std::string>>;

RegValue Sz(const std::string& name, const std::string& text) { return {name, kRegSz, RegTextData(text)}; }
RegValue Expand(const std::string& name, const std::string& text) { return {name, kRegExpandSz, RegTextData(text)}; }

std::vector<DWORD> ShellPids() {
  std::vector<DWORD> pids;
  UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL ok = Process32FirstW(snapshot.get(), &entry); ok; ok = Process32NextW(snapshot.get(), &entry))
    if (wcscmp(entry.szExeFile, L"explorer.exe") == 0) pids.push_back(entry.th32ProcessID);
  return pids;
}

// Makes both shell-folder keys hold exactly these values.
void WriteKeys(const ShellFolderSnapshot& keys) {
  Win32PlatformOps ops;
  const ShellFolderSnapshot now = *ReadShellFolders(ops);
  for (const KeyValues& key : now)
    for (const RegValue& value : key.values) ops.DeleteRegValue(RegRoot::CurrentUser, key.key, value.name);
  for (const KeyValues& key : keys)
    for (const RegValue& value : key.values) ops.WriteRegValue(RegRoot::CurrentUser, key.key, value);
}

// Every value of `expected` is there with its type and bytes; values the restarted
// shell adds on its own are its business.
void ExpectKeysHold(const ShellFolderSnapshot& expected) {
  Win32PlatformOps ops;
  const ShellFolderSnapshot now = *ReadShellFolders(ops);
  for (size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(expected[k].key);
    for (const RegValue& value : expected[k].values) {
      const auto it = std::find_if(now[k].values.begin(), now[k].values.end(),
                                   [&](const RegValue& v) { return v.name == value.name; });
      ASSERT_NE(it, now[k].values.end()) << value.name;
      EXPECT_EQ(it->type, value.type) << value.name;
      EXPECT_EQ(it->data, value.data) << value.name << ": " << RegDataText(it->data);
    }
  }
}

// Both shell-folder keys, every value, put back exactly at the end; the program's own
// key (the backup's second copy) is removed before and after.
class ShellFoldersKept {
 public:
  ShellFoldersKept() : before_(*ReadShellFolders(ops_)) { RemoveProgramKey(); }
  ~ShellFoldersKept() {
    WriteKeys(before_);
    RemoveProgramKey();
  }
  static void RemoveProgramKey() {
    const std::wstring key = Widen(kProgramKey);
    SHDeleteKeyW(HKEY_CURRENT_USER, key.c_str());  // the tree, on XP too
  }

 private:
  Win32PlatformOps ops_;
  ShellFolderSnapshot before_;
};

// Ends, at the end of a test, every explorer.exe started during it.
class NewShellsEnded {
 public:
  NewShellsEnded() : before_(ShellPids()) {}
  ~NewShellsEnded() {
    for (DWORD pid : ShellPids()) {
      if (std::find(before_.begin(), before_.end(), pid) != before_.end()) continue;
      UniqueHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
      if (process && TerminateProcess(process.get(), 0)) WaitForSingleObject(process.get(), 5000);
    }
  }

 private:
  std::vector<DWORD> before_;
};

// The user's own folders before any switch: a mix of types, another drive letter, a
// value longer than MAX_PATH and a text without terminator; Favorites and AppData
// missing from one key each.
class WayBackShellE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::RunningUnderWine());  // ends the shell and rewrites shell folders
    const std::string sf = kShellFoldersKey, usf = kUserShellFoldersKey;
    for (const char* name : {"Favorites", "AppData", "Personal"}) {
      ops.DeleteRegValue(RegRoot::CurrentUser, sf, name);
      ops.DeleteRegValue(RegRoot::CurrentUser, usf, name);
    }
    // Shell Folders agrees with User Shell Folders, as on a real system: a shell that
    // starts again may rewrite the first from the second. The user's Desktop exists:
    // Wine's explorer.exe crashes at start on a Desktop value naming no folder.
    const std::wstring ownDesktop = own / L"我的\\Desktop";
    ASSERT_TRUE(CreateDirectoryW((own / L"我的").c_str(), nullptr) && CreateDirectoryW(ownDesktop.c_str(), nullptr));
    const std::string desktop = Narrow(ownDesktop);
    for (const RegValue& value :
         {Sz("Desktop", desktop), Sz("Personal", "E:\\Documents"), Sz("AppData", "C:\\users\\me\\AppData\\Roaming"),
          Sz("Velkor Long", std::string(300, 'L')),
          RegValue{"Velkor Unterminated", kRegSz, std::string("D\0:\0\\\0", 6)}})
      ASSERT_TRUE(ops.WriteRegValue(RegRoot::CurrentUser, sf, value));
    for (const RegValue& value : {Expand("Desktop", desktop), Expand("Personal", "E:\\Documents"),
                                  Sz("AppData", "C:\\users\\me\\AppData\\Roaming"), Sz("Favorites", "D:\\Favorites")})
      ASSERT_TRUE(ops.WriteRegValue(RegRoot::CurrentUser, usf, value));
    before = *ReadShellFolders(ops);

    for (const std::wstring& dir :
         {program.ConfigRoot(), program.ProfilesRoot(), Root(L"工作"), Root(L"工作\\Desktop"), Root(L"工作\\Favorites"),
          Root(L"工作\\AppData"), Root(L"游戏"), Root(L"游戏\\Desktop"), Root(L"游戏\\Personal")})
      CreateDirectoryW(dir.c_str(), nullptr);
    work = Narrow(Root(L"工作\\Desktop"));
    game = Narrow(Root(L"游戏\\Desktop"));
    ASSERT_TRUE(program.WriteCatalogue({{{"0", "工作", "---", work, ""}}, {{"1", "游戏", "---", game, ""}}}));
    program.Start();
    main = program.MainWindow();
    ASSERT_TRUE(main);
    ASSERT_TRUE(WaitFor([&] { return ReadRows(program.List(), kColumnCount).size() == 2; }));
  }
  std::wstring Root(const std::wstring& below) const { return program.ProfilesRoot() + L"\\" + below; }
  std::string State(int row) {
    const Rows rows = ReadRows(program.List(), kColumnCount);
    return row < static_cast<int>(rows.size()) ? rows[row][kColState] : "<no row>";
  }
  ShellFolderSnapshot Now() { return *ReadShellFolders(ops); }
  // Every value from before is back with its type and bytes, and nothing left points
  // into the profiles.
  void ExpectAsBefore() {
    ExpectKeysHold(before);
    const std::string profiles = Narrow(program.ProfilesRoot());
    for (const KeyValues& key : Now())
      for (const RegValue& value : key.values)
        EXPECT_EQ(RegDataText(value.data).find(profiles), std::string::npos) << key.key << "\\" << value.name;
  }
  void OpenSettingsMenu(const char* screenshot) {
    RECT area;
    GetWindowRect(main, &area);
    area.right += 200, area.bottom += 200;
    PostMessageW(main, WM_SYSCOMMAND, SC_KEYMENU, 0);
    PostMessageW(main, WM_KEYDOWN, VK_DOWN, 0);
    Sleep(500);
    SaveScreenArea(area, screenshot);
    PostMessageW(main, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(main, WM_KEYDOWN, VK_ESCAPE, 0);
    Sleep(300);
  }

  Win32PlatformOps ops;
  ShellFoldersKept kept;
  NewShellsEnded newShells;
  test::TempDir own;
  ShellFolderSnapshot before;
  ProgramUnderTest program;
  HWND main = nullptr;
  std::string work, game;
};

TEST_F(WayBackShellE2E, TwoSwitchesThenTheExactRestoreBringsBackEveryValue) {
  OpenSettingsMenu("menu_way_back_disabled");  // no backup yet: the item is grey
  DoubleClickRow(program.List(), 0);
  ASSERT_TRUE(WaitFor([&] { return State(0) == "运行中"; })) << State(0);
  SelectRow(program.List(), 1);
  ChooseCommand(main, kCmdEnterDesktop);
  ASSERT_TRUE(WaitFor([&] { return State(1) == "运行中"; })) << State(1);
  EXPECT_EQ(State(0), "-");
  ASSERT_NE(Now(), before);
  std::string file;
  ASSERT_TRUE(ops.ReadWholeFile(Narrow(program.ConfigRoot()) + "\\" + kBackupFileName, file));
  EXPECT_EQ(DecodeBackup(file)->keys, before) << "the backup holds the values from before the first switch";
  OpenSettingsMenu("menu_way_back_enabled");

  ChooseCommand(main, kCmdExactRestore);
  HWND box = WaitMessageBox(program.Pid());
  ASSERT_TRUE(box);
  EXPECT_EQ(MessageBoxText(box), kAskExactRestore);
  EXPECT_TRUE(GetDlgItem(box, IDCANCEL)) << "the question can be cancelled";
  SaveScreenshot(box, "way_back_question");
  Answer(box, IDOK);
  ASSERT_TRUE(WaitFor([&] {
    box = WaitMessageBox(program.Pid(), 100);
    return box && MessageBoxText(box).rfind("已还原到切换前的文件夹", 0) == 0;
  })) << (box ? MessageBoxText(box) : "no message");
  SaveScreenshot(box, "way_back_done");
  Answer(box, IDOK);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  ExpectAsBefore();  // every value of both keys, byte for byte and type for type
  EXPECT_TRUE(WaitFor([&] { return State(1) == "-"; }));
  // That the shell is started again is checked natively (way_back_test.cpp).
}

TEST_F(WayBackShellE2E, RefusedWriteLeavesTheKeysAsBeforeTheSwitch) {
  test::DenyValueWrites locked(Widen(kUserShellFoldersKey));
  ASSERT_TRUE(locked.Applied());
  DoubleClickRow(program.List(), 0);
  HWND box = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (box = WaitMessageBox(program.Pid(), 100)) != nullptr; }, 10000));
  const std::string text = MessageBoxText(box);
  EXPECT_NE(text.find(std::string(kUserShellFoldersKey) + "\\Desktop"), std::string::npos) << text;
  SaveScreenshot(box, "switch_refused_rolled_back");
  Answer(box, IDOK);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  ExpectAsBefore();  // the Shell Folders values written first are back as they were
  EXPECT_EQ(State(0), "载入出错");
  EXPECT_EQ(State(1), "-");
}

TEST_F(WayBackShellE2E, DamagedBackupFileUsesTheRegistryCopy) {
  DoubleClickRow(program.List(), 0);
  ASSERT_TRUE(WaitFor([&] { return State(0) == "运行中"; })) << State(0);
  const std::wstring file = program.ConfigRoot() + L"\\" + Widen(kBackupFileName);
  test::WriteFileW(file, "VelkorShellFolders 1\nkey 00\n");  // cut short
  ChooseCommand(main, kCmdExactRestore);
  HWND box = WaitMessageBox(program.Pid());
  ASSERT_TRUE(box);
  EXPECT_EQ(MessageBoxText(box), kBackupFileDamaged);
  Answer(box, IDOK);
  ASSERT_TRUE(WaitFor([&] {
    box = WaitMessageBox(program.Pid(), 100);
    return box && MessageBoxText(box) == kAskExactRestore;
  }));
  Answer(box, IDOK);
  ASSERT_TRUE(WaitFor([&] {
    box = WaitMessageBox(program.Pid(), 100);
    return box && MessageBoxText(box).rfind("已还原到切换前的文件夹", 0) == 0;
  }));
  Answer(box, IDOK);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  ExpectAsBefore();
}

// The user's own folders in a scratch folder, never the prefix's Desktop (a link to the
// Linux home): the Desktop "我的桌面" and the Documents "Data\Docs", each holding a file.
class OwnFoldersShellE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::RunningUnderWine());  // ends the shell and rewrites shell folders
    for (const wchar_t* dir : {L"我的桌面", L"Data", L"Data\\Docs"}) CreateDirectoryW((home / dir).c_str(), nullptr);
    for (const wchar_t* file : kOwnFiles) test::WriteFileW(home / file, "mine");
    SetOwn("Desktop", L"我的桌面");
    SetOwn("Personal", L"Data\\Docs");
    before = *ReadShellFolders(ops);
  }
  // The value in both keys, as the shell's Location tab writes it.
  void SetOwn(const char* name, const std::wstring& below) {
    CreateDirectoryW((home / below).c_str(), nullptr);
    const std::string folder = Narrow(home / below);
    ASSERT_TRUE(ops.WriteRegValue(RegRoot::CurrentUser, kShellFoldersKey, Sz(name, folder)));
    ASSERT_TRUE(ops.WriteRegValue(RegRoot::CurrentUser, kUserShellFoldersKey, Expand(name, folder)));
  }
  // A copy of the program with the profile `title`, made as creation makes it (every
  // option folder, the shortcut to the program on its desktop), and `more` rows.
  void Prepare(const ProgramUnderTest& program, const std::wstring& title, std::vector<CatalogueRow> more = {}) {
    const std::wstring root = program.ProfilesRoot() + L"\\" + title;
    for (const std::wstring& dir : {program.ConfigRoot(), program.ProfilesRoot(), root})
      CreateDirectoryW(dir.c_str(), nullptr);
    for (const ShellFolder& folder : kShellFolderTable)
      CreateDirectoryW((root + Widen(*folder.profileFolder ? folder.profileFolder : kDesktopFolder)).c_str(), nullptr);
    ASSERT_TRUE(ops.CreateShortcut(Narrow(root) + kDesktopFolder + kShortcutName,
                                   program.RunDir().utf8() + "\\" + VELKOR_EXE_NAME));
    more.insert(more.begin(), CatalogueRow{{"0", Narrow(title), "---", Narrow(root) + kDesktopFolder, ""}});
    ASSERT_TRUE(program.WriteCatalogue(more));
  }
  static HWND Start(ProgramUnderTest& program) {
    program.Start();
    HWND main = program.MainWindow();
    WaitFor([&] { return !ReadRows(program.List(), kColumnCount).empty(); });
    return main;
  }
  static std::string State(ProgramUnderTest& program, int row) {
    const Rows rows = ReadRows(program.List(), kColumnCount);
    return row < static_cast<int>(rows.size()) ? rows[row][kColState] : "<no row>";
  }
  static void Switch(ProgramUnderTest& program, int row) {
    DoubleClickRow(program.List(), row);
    ASSERT_TRUE(WaitFor([&] { return State(program, row) == "运行中"; })) << State(program, row);
  }
  // "还原到切换前的文件夹", answered OK; the closing message.
  static std::string ExactRestore(ProgramUnderTest& program) {
    ChooseCommand(program.MainWindow(), kCmdExactRestore);
    const std::string asked = Reply(program.Pid(), IDOK);
    EXPECT_EQ(asked, kAskExactRestore);
    return Reply(program.Pid(), IDOK);
  }
  void ExpectOwnFilesKept() {
    for (const wchar_t* file : kOwnFiles) EXPECT_EQ(test::ReadFileW(home / file), "mine") << Narrow(file);
  }

  static constexpr const wchar_t* kOwnFiles[] = {L"我的桌面\\a.txt", L"Data\\Docs\\d.txt", L"Data\\other.txt"};
  ComInit com;  // for the shortcut
  Win32PlatformOps ops;
  ShellFoldersKept kept;
  NewShellsEnded newShells;
  test::TempDir home;
  ShellFolderSnapshot before;
};

TEST_F(OwnFoldersShellE2E, DeletingRowsOnTheUsersOwnFoldersKeepsEveryFile) {
  ProgramUnderTest program;
  Prepare(
      program, L"工作",
      {{{"1", "我的桌面", "---", Narrow(home / L"我的桌面"), ""}}, {{"2", "资料", "---", Narrow(home / L"Data"), ""}}});
  HWND main = Start(program);
  Switch(program, 0);
  for (const char* why : {"是您自己的文件夹（Desktop", "里面有您自己的文件夹（Personal"}) {
    SelectRow(program.List(), 1);
    ChooseCommand(main, kCmdDeleteDesktop);
    EXPECT_EQ(Reply(program.Pid(), IDOK).rfind("您确认删除桌面信息吗？", 0), 0u);
    EXPECT_EQ(Reply(program.Pid(), IDOK).rfind("最后一次确认啦！", 0), 0u);
    HWND box = WaitMessageBox(program.Pid());
    ASSERT_TRUE(box);
    const std::string said = MessageBoxText(box);
    EXPECT_NE(said.find(why), std::string::npos) << said;
    SaveScreenshot(box, std::string("own_folder_kept_") + (why[0] == '\xe6' ? "desktop" : "holder"));
    Answer(box, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  }
  EXPECT_TRUE(WaitFor([&] { return ReadRows(program.List(), kColumnCount).size() == 1; })) << "both rows went";
  ExpectOwnFilesKept();
  EXPECT_EQ(ExactRestore(program).rfind("已还原到切换前的文件夹", 0), 0u);
  ExpectKeysHold(before);
  ExpectOwnFilesKept();
}

TEST_F(OwnFoldersShellE2E, TheWayBackFollowsFoldersTheUserMovedThemselves) {
  ProgramUnderTest program;
  Prepare(program, L"工作");
  Start(program);
  Switch(program, 0);
  ExactRestore(program);
  ExpectKeysHold(before);
  // The user moves Documents and Favorites to another place themselves.
  CreateDirectoryW((home / L"新位置").c_str(), nullptr);
  SetOwn("Personal", L"新位置\\Docs");
  SetOwn("Favorites", L"新位置\\Fav");
  const ShellFolderSnapshot moved = *ReadShellFolders(ops);
  ASSERT_TRUE(WaitFor([&] { return State(program, 0) == "-"; }));
  Switch(program, 0);
  ExactRestore(program);
  ExpectKeysHold(moved);
}

TEST_F(OwnFoldersShellE2E, ASecondCopyNeverTakesTheFirstCopysProfileForTheUsersFolders) {
  ProgramUnderTest first, second;
  Prepare(first, L"甲");
  Prepare(second, L"乙");
  HWND main = Start(first);
  Switch(first, 0);
  ChooseCommand(main, kCmdExit);
  EXPECT_EQ(Reply(first.Pid(), IDOK), "您确定退出软件吗？");
  ASSERT_EQ(first.WaitExit(5000), 0u);
  ShellFoldersKept::RemoveProgramKey();  // the registry copy of the backup is lost

  Start(second);
  DoubleClickRow(second.List(), 0);
  HWND box = WaitMessageBox(second.Pid());
  ASSERT_TRUE(box);
  const std::string said = MessageBoxText(box);
  const std::string firstFolder = first.RunDir().utf8();
  EXPECT_NE(said.find(firstFolder.substr(firstFolder.rfind('\\'))), std::string::npos) << said;
  SaveScreenshot(box, "other_copys_profile");
  Answer(box, IDOK);
  ASSERT_TRUE(WaitFor([&] { return State(second, 0) == "运行中"; })) << State(second, 0);
  EXPECT_EQ(ExactRestore(second).rfind("已还原到切换前的文件夹", 0), 0u);
  ExpectKeysHold(before);

  // The first copy's way back leads there too, after the second switched once more.
  Switch(second, 0);
  ChooseCommand(second.MainWindow(), kCmdExit);
  EXPECT_EQ(Reply(second.Pid(), IDOK), "您确定退出软件吗？");
  ASSERT_EQ(second.WaitExit(5000), 0u);
  Start(first);
  EXPECT_EQ(ExactRestore(first).rfind("已还原到切换前的文件夹", 0), 0u);
  ExpectKeysHold(before);
}

TEST_F(OwnFoldersShellE2E, KilledInTheMiddleOfASwitchTheNextStartPutsTheKeysBack) {
  ProgramUnderTest program;
  Prepare(program, L"工作");  // every option folder: a switch of 18 writes
  const std::wstring record = program.ConfigRoot() + L"\\" + Widen(kJournalFileName);
  const std::string desktop = Narrow(program.ProfilesRoot()) + "\\工作" + kDesktopFolder;
  bool cutOff = false;
  int attempt = 0;
  for (; attempt < 10 && !cutOff; ++attempt) {
    HANDLE process = program.Start();
    ASSERT_TRUE(program.MainWindow());
    DoubleClickRow(program.List(), 0);
    // Ended the moment the first value of the switch is written: inside the step.
    const DWORD start = GetTickCount();
    while (ops.ReadRegText(RegRoot::CurrentUser, ShellFoldersValue("Desktop")) != desktop &&
           GetTickCount() - start < 10000) {
    }
    TerminateProcess(process, 9);
    ASSERT_EQ(WaitForSingleObject(process, 5000), WAIT_OBJECT_0);
    cutOff = GetFileAttributesW(record.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!cutOff) WriteKeys(before);  // the switch was whole before the end came: again
  }
  ASSERT_TRUE(cutOff) << "the end never came inside the switch";
  // For the record: how often it took, and whether values had been written by then.
  RecordProperty("attempts", attempt);
  RecordProperty("values written before the end", *ReadShellFolders(ops) != before ? "some" : "none");

  program.Start();
  HWND box = WaitMessageBox(program.Pid(), 10000);
  ASSERT_TRUE(box);
  const std::string said = MessageBoxText(box);
  EXPECT_NE(said.find("切换桌面"), std::string::npos) << said;
  EXPECT_NE(said.find("中断"), std::string::npos) << said;
  Sleep(300);
  SaveScreenshot(box, "cut_off_switch_put_back");
  Answer(box, IDOK);
  ASSERT_TRUE(program.MainWindow());
  ExpectKeysHold(before);
  EXPECT_EQ(GetFileAttributesW(record.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(WaitFor([&] { return State(program, 0) == "-"; })) << State(program, 0);
  EXPECT_FALSE(WaitMessageBox(program.Pid(), 500)) << "one message";
}

}  // namespace
}  // namespace velkor::e2e
