/*
 * Tests profile switching. SwitchPlan chooses the registry writes for a profile's desktop path.
 * SwitchToProfile and SwitchOnDoubleClick end the shell, write the shell folder values and update
 * the catalogue rows. EndShell and ShellRestart are tested on their own. OrderedPlatform logs
 * snapshots, ended processes, writes, reads, messages and opens in one list, so tests can check
 * that the process snapshot comes first and all writes come before the read-backs. Profiles builds
 * the shared start: three rows with one profile in use. Each test then changes it through
 * rows.Select and the fake's fields.
 */
#include "switching/switching.h"

#include <gtest/gtest.h>
#include <set>

#include "answer_sizes.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_view.h"
#include "fake_platform.h"
#include "memory_rows.h"
#include "switching/shell_backup.h"
#include "switching/shell_restart.h"

namespace velkor {
namespace {

using test::FakePlatform;
using test::MemoryRows;
using Texts = std::vector<std::vector<std::string>>;

constexpr char kRunDir[] = "C:\\app";

RegWritePlan Both(const std::string& name, const std::string& value) {
  // Each folder is written twice with the same text, the Shell Folders value first and the User
  // Shell Folders value second, and a plan comparison is order sensitive.
  return {{ShellFoldersValue(name), value}, {UserShellFoldersValue(name), value}};
}

RegWritePlan Join(std::initializer_list<RegWritePlan> parts) {
  RegWritePlan all;
  // Parts are appended in the order given, so the expected plan keeps the table order of the
  // folders.
  for (const RegWritePlan& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The fake, also keeping one log of the steps whose order matters.
class OrderedPlatform : public FakePlatform {
 public:
  std::vector<std::string> steps;

  std::vector<ProcessEntry> ProcessList() override {
    steps.push_back("snapshot");
    return FakePlatform::ProcessList();
  }
  OpResult EndProcess(uint32_t id) override {
    steps.push_back("end " + std::to_string(id));
    return FakePlatform::EndProcess(id);
  }
  OpResult WriteRegText(RegRoot root, const std::string& path, const std::string& value) override {
    // Only the text after the last backslash is logged, so a write to a path ending in \Desktop
    // logs as "write Desktop".
    steps.push_back("write " + path.substr(path.rfind('\\') + 1));
    return FakePlatform::WriteRegText(root, path, value);
  }
  std::string ReadRegText(RegRoot root, const std::string& path) override {
    steps.push_back("read");
    return FakePlatform::ReadRegText(root, path);
  }
  int ShowMessage(const std::string& text, Buttons buttons) override {
    steps.push_back("message " + text);
    return FakePlatform::ShowMessage(text, buttons);
  }
  OpResult ShellOpen(const std::string& verb, const std::string& file) override {
    steps.push_back("open " + file);
    return FakePlatform::ShellOpen(verb, file);
  }
};

TEST(SwitchPlan, DesktopFirstThenFoldersFromRootOrDesktopFolder) {
  // The profiles folder is passed as "C:\p\"; a desktop exactly one level below it, named Desktop
  // with that case, makes its parent a profile root whose own folders are looked for first.
  const std::string root = "C:\\p\\工作";
  struct Case {
    const char* what;
    std::string desktop;
    std::set<std::string> existing;
    RegWritePlan expected;
  } cases[] = {
      {"no further folders", root + "\\Desktop", {}, Both("Desktop", root + "\\Desktop")},
      {"root wins over the desktop folder, table order kept",
       root + "\\Desktop",
       {root + "\\AppData", root + "\\Favorites", root + "\\Desktop\\Favorites", root + "\\Desktop\\Cookies"},
       Join({Both("Desktop", root + "\\Desktop"), Both("Cookies", root + "\\Desktop\\Cookies"),
             Both("Favorites", root + "\\Favorites"), Both("AppData", root + "\\AppData")})},
      {"every folder, each under its own value name",
       root + "\\Desktop",
       {root + "\\Cookies", root + "\\Personal", root + "\\Favorites", root + "\\History",
        root + "\\Temporary Internet Files", root + "\\Startup", root + "\\Local AppData", root + "\\AppData"},
       Join({Both("Desktop", root + "\\Desktop"), Both("Cookies", root + "\\Cookies"),
             Both("Personal", root + "\\Personal"), Both("Favorites", root + "\\Favorites"),
             Both("History", root + "\\History"), Both("Cache", root + "\\Temporary Internet Files"),
             Both("Startup", root + "\\Startup"), Both("Local AppData", root + "\\Local AppData"),
             Both("AppData", root + "\\AppData")})},
      {"trailing backslash written as is, folders found without doubling it",
       root + "\\Desktop\\",
       {root + "\\History", root + "\\Desktop\\Startup"},
       Join({Both("Desktop", root + "\\Desktop\\"), Both("History", root + "\\History"),
             Both("Startup", root + "\\Desktop\\Startup")})},
      {"custom path: only inside the desktop folder",
       "D:\\mine",
       {"D:\\Favorites", "D:\\mine\\Personal"},
       Join({Both("Desktop", "D:\\mine"), Both("Personal", "D:\\mine\\Personal")})},
      {"another case of Desktop is no profile root",
       "C:\\p\\x\\desktop",
       {"C:\\p\\x\\Cookies"},
       Both("Desktop", "C:\\p\\x\\desktop")},
      {"a custom path ending in Desktop has no root: the user's real AppData stays",
       "C:\\Users\\me\\Desktop",
       {"C:\\Users\\me\\AppData", "C:\\Users\\me\\Desktop\\Personal"},
       Join({Both("Desktop", "C:\\Users\\me\\Desktop"), Both("Personal", "C:\\Users\\me\\Desktop\\Personal")})},
      {"nor does one deeper inside the profiles folder",
       "C:\\p\\a\\b\\Desktop",
       {"C:\\p\\a\\b\\AppData"},
       Both("Desktop", "C:\\p\\a\\b\\Desktop")},
      {"the profiles folder spelled in another case still holds the profile",
       "c:\\P\\工作\\Desktop",
       {"c:\\P\\工作\\AppData"},
       Join({Both("Desktop", "c:\\P\\工作\\Desktop"), Both("AppData", "c:\\P\\工作\\AppData")})},
  };
  for (const Case& c : cases) {
    std::vector<std::string> asked;
    // The callback answers which folders exist. Recording each asked path shows it is consulted
    // even in the cases where only Desktop is written.
    const RegWritePlan plan = SwitchPlan(c.desktop, "C:\\p\\", [&](const std::string& path) {
      asked.push_back(path);
      return c.existing.count(path) > 0;
    });
    EXPECT_EQ(plan, c.expected) << c.what;
    EXPECT_FALSE(asked.empty()) << c.what;
  }
}

const std::string kWork = "C:\\app\\软件配置\\桌面配置\\工作";
const std::string kGame = "C:\\app\\软件配置\\桌面配置\\游戏";

// Three profiles: 工作 with a Favorites folder, 游戏 in use, 丢失 without folders.
struct Profiles {
  Profiles() {
    // 1572864 bytes is 1.5 × 1048576. The size cell later reads "1 MB", so the shown size is cut
    // down to whole megabytes.
    ops.AddFile(kWork + "\\Desktop\\big.bin", std::string(1572864, 'x'));
    ops.AddDir(kWork + "\\Favorites");
    ops.AddDir(kGame + "\\Desktop");
    // Only 10 and 12 match the name exactly; the other case spellings and the .bak name are left
    // running.
    ops.processes = {{10, "explorer.exe"}, {11, "Explorer.EXE"}, {12, "explorer.exe"}, {13, "explorer.exe.bak"}};
    // Columns are index, name, size, path and state; an empty state cell is filled by the switch.
    rows.AddTexts({"0", "工作", "---", kWork + "\\Desktop", ""});
    rows.AddTexts({"1", "游戏", "9 MB", kGame + "\\Desktop", "运行中"});
    rows.AddTexts({"2", "丢失", "---", "C:\\gone\\Desktop", "-"});
    // 游戏 is in use and the way back is kept already: these cases are about the switch itself.
    ops.regText["HKCU\\" + ShellFoldersValue("Desktop")] = kGame + "\\Desktop";
    ops.regText["HKCU\\" + UserShellFoldersValue("Desktop")] = kGame + "\\Desktop";
    ops.AddFile(std::string(kRunDir) + "\\软件配置\\" + kBackupFileName, EncodeBackup({}));
  }
  std::string Reg(const std::string& path) { return ops.ReadRegText(RegRoot::CurrentUser, path); }

  OrderedPlatform ops;
  MemoryRows rows;
  FolderSizes sizes;
};

class SwitchTest : public ::testing::Test, protected Profiles {};

TEST_F(SwitchTest, EndsShellMarksRowsWritesReadsBackThenMeasures) {
  rows.Select(0);
  SwitchToProfile(rows, ops, kRunDir, sizes);
  // Trace: one snapshot, the two exact matches ended, Desktop and then Favorites each written to
  // both keys (工作 has a Favorites folder), and two reads only after all writes.
  EXPECT_EQ(ops.steps, (std::vector<std::string>{"snapshot", "end 10", "end 12", "write Desktop", "write Desktop",
                                                 "write Favorites", "write Favorites", "read", "read"}));
  EXPECT_EQ(ops.regWriteLog, (std::vector<std::string>{
                                 "HKCU\\" + ShellFoldersValue("Desktop") + "=" + kWork + "\\Desktop",
                                 "HKCU\\" + UserShellFoldersValue("Desktop") + "=" + kWork + "\\Desktop",
                                 "HKCU\\" + ShellFoldersValue("Favorites") + "=" + kWork + "\\Favorites",
                                 "HKCU\\" + UserShellFoldersValue("Favorites") + "=" + kWork + "\\Favorites",
                             }));
  // The switch and its state come at once; only the size waits for the worker.
  EXPECT_EQ(rows.Texts(), (Texts{{"0", "工作", "---", kWork + "\\Desktop", "运行中"},
                                 {"1", "游戏", "9 MB", kGame + "\\Desktop", "-"},
                                 {"2", "丢失", "---", "C:\\gone\\Desktop", "-"}}));
  // Only the new desktop is queued for measuring; AnswerSizes runs the queue and fills row 0's
  // size cell.
  ASSERT_EQ(sizes.Queue().size(), 1u);
  EXPECT_EQ(sizes.Queue()[0].path, kWork + "\\Desktop");
  test::AnswerSizes(sizes, rows, ops);
  EXPECT_EQ(rows.Cell(0, kColSize), "1 MB");
  EXPECT_TRUE(ops.messages.empty());
  EXPECT_TRUE(ops.shellOpens.empty());
}

TEST_F(SwitchTest, FolderMissingFromTheNextProfileKeepsThePreviousValue) {
  rows.Select(0);
  SwitchToProfile(rows, ops, kRunDir, sizes);
  rows.Select(1);
  SwitchToProfile(rows, ops, kRunDir, sizes);
  // 游戏 has no Favorites folder, so its plan leaves Favorites out and the value written for 工作
  // remains.
  EXPECT_EQ(Reg(ShellFoldersValue("Desktop")), kGame + "\\Desktop");
  EXPECT_EQ(Reg(UserShellFoldersValue("Desktop")), kGame + "\\Desktop");
  EXPECT_EQ(Reg(ShellFoldersValue("Favorites")), kWork + "\\Favorites");
  EXPECT_EQ(Reg(UserShellFoldersValue("Favorites")), kWork + "\\Favorites");
  EXPECT_EQ(rows.Cell(0, kColState), "-");
  EXPECT_EQ(rows.Cell(1, kColState), "运行中");
  test::AnswerSizes(sizes, rows, ops);
  // 游戏's Desktop folder is empty, so it measures as 0 MB.
  EXPECT_EQ(rows.Cell(1, kColSize), "0 MB");
}

TEST_F(SwitchTest, MissingDesktopFolderIsReportedThenTheRunDirectoryOpens) {
  rows.Select(2);
  const Texts before = rows.Texts();
  SwitchToProfile(rows, ops, kRunDir, sizes);
  // The snapshot is still taken, but the missing path is caught before any process ends: one
  // message, then the run folder is opened.
  EXPECT_EQ(ops.steps,
            (std::vector<std::string>{"snapshot", std::string("message ") + kProfileMissing, "open C:\\app"}));
  EXPECT_EQ(ops.shellOpens, (std::vector<std::string>{"open|C:\\app"}));
  EXPECT_TRUE(ops.endedProcesses.empty());
  EXPECT_TRUE(ops.regWriteLog.empty());
  EXPECT_EQ(rows.Texts(), before);
}

TEST_F(SwitchTest, NothingHappensWithoutAPath) {
  rows.AddTexts({"3", "空", "---", "", "-"});
  // Selection -1 reads no path and row 3 has an empty one; both leave everything untouched without
  // a message.
  for (int selected : {-1, 3}) {
    rows.Select(selected);
    const Texts before = rows.Texts();
    SwitchToProfile(rows, ops, kRunDir, sizes);
    EXPECT_TRUE(ops.messages.empty()) << selected;
    EXPECT_TRUE(ops.endedProcesses.empty()) << selected;
    EXPECT_TRUE(ops.regWriteLog.empty()) << selected;
    EXPECT_TRUE(ops.shellOpens.empty()) << selected;
    EXPECT_EQ(rows.Texts(), before) << selected;
  }
}

TEST_F(SwitchTest, PathsDeletionWouldRefuseOrThatAreNoFolderAreNotSwitchedTo) {
  // As an edited or old catalogue may hold them; each names something that exists.
  ops.AddFile("S:\\f\\file.txt", "abc");
  for (const char* dir :
       {"\\\\.\\S:\\x", "\\\\?\\S:\\x", "S:\\a.\\Desktop", "S:\\a \\Desktop", "S:\\", "C:\\app\\x\\Desktop"})
    ops.AddDir(dir);
  // The catalogue is written with a byte that is not valid UTF-8 in its path. Whatever text
  // LoadCatalogue makes of it is then created as a folder and must be refused for its encoding.
  ops.files["C:\\app\\软件配置\\桌面列表.dat"] =
      EncodeCatalogue({{{"0", "raw", "---", "S:\\x\xFF", ""}}}, kColumnCount);
  MemoryRows loaded;
  LoadCatalogue(loaded, "C:\\app\\软件配置\\桌面列表.dat", ops);
  ops.AddDir(loaded.Cell(0, kColPath));
  struct Case {
    std::string path;
    const char* why;
  } cases[] = {
      {"S:\\f\\file.txt", "不是文件夹"},
      {"\\\\.\\S:\\x", "不是完整的路径"},
      {"\\\\?\\S:\\x", "不是完整的路径"},
      {"S:\\a.\\Desktop", "无法确定它所指的文件夹"},
      {"S:\\a \\Desktop", "无法确定它所指的文件夹"},
      {"S:\\", "根目录"},
      {"x\\Desktop", "不是完整的路径"},
      {"C:\\app\\.\\", "本程序所在的文件夹"},
      {loaded.Cell(0, kColPath), "编码无法表示"},
  };
  // Each case adds row 3, expects one message naming both the path and the reason, and deletes the
  // row again so the next case reuses index 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    rows.AddTexts({"3", "t", "---", c.path, "-"});
    rows.Select(3);
    const Texts before = rows.Texts();
    ops.messages.clear();
    SwitchToProfile(rows, ops, kRunDir, sizes);
    ASSERT_EQ(ops.messages.size(), 1u);
    EXPECT_NE(ops.messages[0].find(c.path), std::string::npos) << ops.messages[0];
    EXPECT_NE(ops.messages[0].find(c.why), std::string::npos) << ops.messages[0];
    EXPECT_TRUE(ops.endedProcesses.empty());
    EXPECT_TRUE(ops.regWriteLog.empty());
    EXPECT_TRUE(ops.shellOpens.empty());
    EXPECT_EQ(rows.Texts(), before);
    rows.DeleteRow(3);
  }
  // A file named like one of a profile's folders is no folder either.
  ops.AddFile(kWork + "\\Personal", "not a folder");
  rows.Select(0);
  SwitchToProfile(rows, ops, kRunDir, sizes);
  // A file named Personal inside 工作 is skipped, so the Personal value stays empty while Favorites
  // is still written.
  EXPECT_EQ(Reg(ShellFoldersValue("Personal")), "");
  EXPECT_EQ(Reg(ShellFoldersValue("Favorites")), kWork + "\\Favorites");
}

TEST_F(SwitchTest, RefusedDesktopWriteMarksLoadError) {
  ops.refusedRegWrites = {"HKCU\\" + ShellFoldersValue("Desktop"), "HKCU\\" + UserShellFoldersValue("Desktop"),
                          "HKCU\\" + ShellFoldersValue("Favorites"), "HKCU\\" + UserShellFoldersValue("Favorites")};
  rows.Select(0);
  SwitchToProfile(rows, ops, kRunDir, sizes);
  // All four writes are refused, but only one is logged, because the switch stops at the first
  // refusal.
  EXPECT_EQ(ops.regWriteLog.size(), 1u);  // one step: nothing after the refused write
  EXPECT_EQ(ops.endedProcesses, (std::vector<uint32_t>{10, 12}));
  // The ended shell is started again by its full path under the Windows folder.
  EXPECT_EQ(ops.shellOpens, std::vector<std::string>{"open|C:\\Windows\\explorer.exe"});
  ASSERT_EQ(ops.messages.size(), 1u);
  EXPECT_NE(ops.messages[0].find(ShellFoldersValue("Desktop")), std::string::npos) << ops.messages[0];
  EXPECT_EQ(rows.Cell(0, kColState), "载入出错");
  // The rows are re-marked from the registry after the failure, so 游戏 stays in use while row 0
  // gets the load-error state.
  EXPECT_EQ(rows.Cell(1, kColState), "运行中") << "put back: 游戏 is still the desktop in use";
  EXPECT_EQ(rows.Cell(2, kColState), "-");
  test::AnswerSizes(sizes, rows, ops);
  // Row 0 is still measured after the failed switch.
  EXPECT_EQ(rows.Cell(0, kColSize), "1 MB");
}

TEST_F(SwitchTest, DoubleClickAsksOnlyForTheRowInUse) {
  struct Case {
    int selected;
    int answer;
    bool asked;
    bool switched;
  } cases[] = {
      {1, kCancel, true, false},  // in use, Cancel: nothing ended, nothing written
      {1, kOk, true, true},
      {0, kCancel, false, true},  // not in use: no question
      {-1, kOk, false, false},    // no selection: the state reads empty, nothing happens
  };
  for (const Case& c : cases) {
    // A fresh Profiles for each case, so the logs and the message queue start empty.
    Profiles p;
    p.rows.Select(c.selected);
    p.ops.messageAnswers = {c.answer};
    SwitchOnDoubleClick(p.rows, p.ops, kRunDir, p.sizes);
    EXPECT_EQ(p.ops.messages, c.asked ? std::vector<std::string>{kAskReload} : std::vector<std::string>{})
        << c.selected;
    if (c.asked) {
      EXPECT_EQ(p.ops.messageButtons[0], Buttons::OkCancel) << "the question has a Cancel button";
    }
    EXPECT_EQ(!p.ops.endedProcesses.empty(), c.switched) << c.selected;
    EXPECT_EQ(!p.ops.regWriteLog.empty(), c.switched) << c.selected;
  }
}
TEST(EndShell, EndsExactlyTheProcessesNamedExplorerExe) {
  FakePlatform ops;
  const std::vector<ProcessEntry> snapshot = {{4, "explorer.exe"},     {5, "EXPLORER.EXE"},  {6, "Explorer.exe"},
                                              {7, "explorer.exe.bak"}, {8, "xexplorer.exe"}, {9, ""},
                                              {3, "explorer.exe"}};
  ops.processes = snapshot;
  EndShell(ops, snapshot);
  // Matching is exact, case included: only 4 and 3 end, in snapshot order.
  EXPECT_EQ(ops.endedProcesses, (std::vector<uint32_t>{4, 3}));
}

TEST(EndShell, LeavesTheShellsOfOtherSessionsAlone) {
  // Run as administrator, the snapshot lists the shells of every logged-on user.
  FakePlatform ops;
  const std::vector<ProcessEntry> snapshot = {
      {4, "explorer.exe", false}, {5, "explorer.exe", true}, {6, "explorer.exe", false}};
  ops.processes = snapshot;
  EndShell(ops, snapshot);
  EXPECT_EQ(ops.endedProcesses, (std::vector<uint32_t>{5}));
}

TEST(EndShell, RestartEndsTheShellThenStartsOneEvenWhenNoneRan) {
  // Both with and without a running shell, the restart starts explorer.exe from ops.windowsFolder
  // joined with one backslash, even when the folder name holds a space.
  for (bool running : {true, false}) {
    OrderedPlatform ops;
    if (running) ops.processes = {{7, "explorer.exe"}, {8, "other.exe"}};
    // By full path: an "explorer.exe" beside the program must never be the one started.
    ops.windowsFolder = "D:\\Win Dir";
    ShellRestart(ops);
    const std::string shell = "open D:\\Win Dir\\explorer.exe";
    EXPECT_EQ(ops.steps, running ? (std::vector<std::string>{"snapshot", "end 7", shell})
                                 : (std::vector<std::string>{"snapshot", shell}));
    EXPECT_EQ(ops.shellOpens, (std::vector<std::string>{"open|D:\\Win Dir\\explorer.exe"}));
  }
}

}  // namespace
}  // namespace velkor
