/*
 * Exercises the catalogue commands for deleting a profile and opening its folder, plus DateText,
 * on the fake platform and in-memory rows from the profiles fixture. Each test sets up files,
 * folders, registry values and scripted message-box answers on ops, selects a row, runs the
 * command, and then checks the files left, the row count, the saved catalogue and the exact
 * messages shown. DeletionTest starts from one profile made by CreateProfile. LegacyDeletionTest
 * instead adds hand-written rows, in the column order number, title, size, path, state, as an old
 * or edited catalogue could hold them, and keeps a set of surrounding files that no deletion may
 * remove.
 */
#include "catalogue/profile_commands.h"

#include <gtest/gtest.h>

#include "catalogue/catalogue_view.h"
#include "catalogue/creation.h"
#include "catalogue/shell_folder_backup.h"
#include "platform/paths.h"
#include "profiles_fixture.h"

namespace velkor {
namespace {

using test::FakePlatform;
using test::MemoryRows;
using test::ProfilesTest;

// Each test starts with profile 工作 created with every option on and a file inside its Desktop, so
// deletion has content to remove. Row 0 is selected.
class DeletionTest : public ProfilesTest {
 protected:
  void SetUp() override {
    ProfilesTest::SetUp();
    CreationRequest request{"工作", "", {}};
    request.options.fill(true);
    CreateProfile(context, request);
    ops.AddFile(root + "工作\\Desktop\\note.txt", "n");
    // Drops whatever CreateProfile showed, so the message indices in the tests count from the
    // deletion's first question.
    ops.messages.clear();
    rows.Select(0);
  }
};

// Deletion asks two questions. With cancelAt 0 the first answer is Cancel and one message is
// shown. With cancelAt 1 the answers are OK then Cancel and two are shown. In both cases folders,
// files and the row stay exactly as they were.
TEST_F(DeletionTest, AsksTwiceAndCancelChangesNothing) {
  for (int cancelAt : {0, 1}) {
    ops.messages.clear();
    ops.messageAnswers = cancelAt == 0 ? std::deque<int>{kCancel} : std::deque<int>{kOk, kCancel};
    // Snapshots taken before the call, so the whole tree can be compared afterwards.
    const auto dirs = ops.dirs;
    const auto files = ops.files;
    DeleteProfile(context);
    EXPECT_EQ(ops.dirs, dirs);
    EXPECT_EQ(ops.files, files);
    EXPECT_EQ(rows.RowCount(), 1);
    ASSERT_EQ(ops.messages.size(), static_cast<size_t>(cancelAt + 1));
    EXPECT_EQ(ops.messages[0], "您确认删除桌面信息吗？删除后将无法进行恢复！工作");
  }
  // After the loop, messages still hold the cancelAt 1 round, which reached the second question.
  EXPECT_EQ(ops.messages[1], "最后一次确认啦！~你真的真的要删除吗？删除后将无法进行恢复！工作");
}

// No answers are scripted here, and the test expects deletion to go ahead. It therefore relies on
// the fake answering both questions with OK by default.
TEST_F(DeletionTest, OkRemovesFoldersRowAndSaves) {
  DeleteProfile(context);
  for (const std::string& d : ops.dirs) EXPECT_EQ(d.find("工作"), std::string::npos) << d;
  EXPECT_EQ(rows.RowCount(), 0);
  EXPECT_TRUE(SavedRows().empty());
  EXPECT_EQ(ops.messages.back(), "桌面已经被删除！");
}

// A row whose state reads 运行中 is refused before any question is asked. The only message is the
// refusal, and the Desktop folder stays.
TEST_F(DeletionTest, RunningProfileIsRefused) {
  rows.SetCell(0, kColState, "运行中");
  DeleteProfile(context);
  EXPECT_EQ(ops.messages, std::vector<std::string>{"您的桌面正在运行中，请先退出该桌面或切换其他桌面后再进行删除！"});
  EXPECT_TRUE(ops.HasDir(root + "工作\\Desktop"));
}

// A locked file keeps its folder on disk, yet the row still goes. The report names the folder with
// its full path and a count of entries that were in use or read-only.
TEST_F(DeletionTest, WhatCouldNotBeRemovedIsReported) {
  ops.lockedFiles.insert(root + "工作\\Desktop\\note.txt");
  DeleteProfile(context);
  EXPECT_EQ(rows.RowCount(), 0);
  // One message after the two questions: the row went, the folder stayed, and why.
  ASSERT_EQ(ops.messages.size(), 3u);
  EXPECT_TRUE(ops.messages[2].starts_with("桌面已经从列表中删除，但以下文件夹没有完全删除")) << ops.messages[2];
  EXPECT_NE(ops.messages[2].find(root + "工作\\Desktop：1 个文件或文件夹正在使用或为只读"), std::string::npos);
  EXPECT_TRUE(ops.HasFile(root + "工作\\Desktop\\note.txt"));
}

// Row 1 has title ".." and path "D:\". Row 2 has title "..\.." and a path of blanks. Neither may
// remove the program's configuration folder, a file at the drive root, or the first profile's
// Desktop.
TEST_F(DeletionTest, NeverLeavesItsGround) {
  // Rows from an edited catalogue: a bare drive and a title that climbs out.
  ops.AddFile("C:\\app\\软件配置\\keep.txt", "k");
  ops.AddFile("D:\\data.txt", "d");
  ops.AddDir("D:\\");
  rows.AddTexts({"1", "..", "---", "D:\\", "-"});
  rows.AddTexts({"2", "..\\..", "---", "  ", "-"});
  for (int row : {1, 2}) {
    rows.Select(row);
    DeleteProfile(context);
  }
  EXPECT_TRUE(ops.HasFile("C:\\app\\软件配置\\keep.txt"));
  EXPECT_TRUE(ops.HasFile("D:\\data.txt"));
  EXPECT_TRUE(ops.HasDir(root + "工作\\Desktop"));
}

// Deletes rows that were never made by CreateProfile and checks that every file recorded in kept
// survives each attempt.
class LegacyDeletionTest : public ProfilesTest {
 protected:
  // Deletes a row an old or edited catalogue holds; the drives D: and T: and the
  // program's folder hold files that must all survive.
  std::string Delete(const std::string& title, const std::string& path) {
    // Row 9 with the given title and path. The size and state cells are placeholders.
    rows.AddTexts({"9", title, "---", path, "-"});
    rows.Select(rows.RowCount() - 1);
    ops.messages.clear();
    DeleteProfile(context);
    // Three messages means two questions plus one outcome. A refusal must therefore come after
    // both questions rather than in place of them.
    EXPECT_EQ(ops.messages.size(), 3u) << path;
    // Returns the outcome message, or an empty string if nothing was shown, so later find checks
    // simply fail.
    return ops.messages.empty() ? "" : ops.messages.back();
  }
  void SetUp() override {
    ProfilesTest::SetUp();
    for (const char* f : {"D:\\keep.txt", "D:\\x\\keep.txt", "T:\\keep.txt", "C:\\app\\v.exe",
                          "C:\\app\\软件配置\\桌面列表.dat", "C:\\run\\keep.txt", "C:\\keep.txt"})
      ops.AddFile(f, "k");
    // Taken after the files are added, so it holds exactly the files that must survive.
    kept = ops.files;
  }
  std::map<std::string, std::string> kept;
};

// Each report must quote the path exactly as the row holds it, followed by a full-width colon, and
// must contain 未删除. Every file in kept must still exist after each attempt.
TEST_F(LegacyDeletionTest, EverySpellingOfARootOrTheProgramFolderIsRefusedAndSaid) {
  for (const char* path : {"D:/", "D:\\\\", "D:\\.", "D:\\x\\..", "\\.", "D:.", ".", ".\\", "T:.", "..\\run",
                           "D:", "D:\\", " D:\\", "\\\\srv\\share\\", "C:\\app\\软件配置"}) {
    const std::string said = Delete("t", path);
    EXPECT_NE(said.find(std::string(path) + "："), std::string::npos) << path << " | " << said;
    EXPECT_NE(said.find("未删除"), std::string::npos) << said;
    for (const auto& [file, contents] : kept) EXPECT_TRUE(ops.HasFile(file)) << path << " removed " << file;
  }
}

// A missing drive, an unknown server and a share the fake reports unreachable with error 5 each
// produce "无法访问" plus the system text for their error number. A path that turns out to be a file
// is reported as such, and its contents stay untouched.
TEST_F(LegacyDeletionTest, AFolderThatCannotBeReachedIsNotSaidToBeDeleted) {
  ops.AddDir("\\\\srv\\share\\other");
  ops.unreachable["\\\\srv\\share\\locked"] = 5;
  ops.AddFile("D:\\file", "f");
  // One case: the path in the row and the part of the report it must produce.
  const struct {
    const char* path;
    std::string said;
  } cases[] = {
      {"Q:\\x", "Q:\\x：无法访问，未删除：[system text 15]"},
      {"\\\\nobody\\share\\x", "\\\\nobody\\share\\x：无法访问，未删除：[system text 53]"},
      {"\\\\srv\\share\\locked", "\\\\srv\\share\\locked：无法访问，未删除：[system text 5]"},
      {"D:\\file", "D:\\file：是一个文件，不是文件夹，未删除"},
  };
  for (const auto& c : cases) {
    const std::string said = Delete("", c.path);
    EXPECT_EQ(said.find("桌面已经被删除"), std::string::npos) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
  EXPECT_EQ(ops.files["D:\\file"], "f");
  // A desktop that is simply gone from a drive that is there was deleted before.
  EXPECT_EQ(Delete("", "D:\\gone"), "桌面已经被删除！");
}

// The path cell is empty, so the folder comes from the title under the profiles folder. Titles
// that climb out, name a device or contain a colon are refused, and no file in kept is removed.
TEST_F(LegacyDeletionTest, ProfileRootsOutsideTheProfilesFolderAreRefusedAndSaid) {
  for (const char* title : {"..", "..\\..", "a\\..\\..\\..", "CON", "x:y"}) {
    const std::string said = Delete(title, "");
    EXPECT_NE(said.find("未删除"), std::string::npos) << title << " | " << said;
    for (const auto& [file, contents] : kept) EXPECT_TRUE(ops.HasFile(file)) << title << " removed " << file;
  }
}

// For each title the row names root+"a\Desktop\". Deleting it removes the whole profile folder
// root+"a". Each pass adds the file again, because the previous pass removed it.
TEST_F(LegacyDeletionTest, TrailingBackslashAndTrailingDotsNameTheirFolder) {
  // "a." and "a " are the folder "a" to Windows: that is what the row made and names.
  for (const char* title : {"a.", "a ", "a. ."}) {
    ops.AddFile(root + "a\\Desktop\\n.txt", "n");
    const std::string said = Delete(title, root + "a\\Desktop\\");
    EXPECT_EQ(said, "桌面已经被删除！") << title;
    EXPECT_FALSE(ops.HasDir(root + "a")) << title;
  }
  // With a locked file, the report lists both the Desktop and its profile folder "b", each in
  // canonical form.
  ops.AddFile(root + "b\\Desktop\\n.txt", "n");
  ops.lockedFiles.insert(root + "b\\Desktop\\n.txt");
  const std::string said = Delete("b.", root + "b\\Desktop\\");
  EXPECT_NE(said.find(root + "b\\Desktop："), std::string::npos) << said;
  EXPECT_NE(said.find(root + "b："), std::string::npos) << said;
}

// The byte is carried into the loaded cell rather than replaced. Deletion must refuse with 编码无法表示
// instead of mapping the path to a similar folder such as D:\x, whose file must survive.
TEST_F(LegacyDeletionTest, PathsWithBytesTheCodePageLacksAreNotGuessedAt) {
  // As a load leaves such a path: "D:\x" followed by the raw byte 0xFF.
  ops.AddFile("D:\\x\\in.txt", "i");
  MemoryRows loaded;
  // The cell passes through EncodeCatalogue and LoadCatalogue, so the path is exactly what a real
  // load produces.
  ops.files[paths.CatalogueFile()] = EncodeCatalogue({{{"0", "t", "---", "D:\\x\xFF", ""}}}, kColumnCount);
  LoadCatalogue(loaded, paths.CatalogueFile(), ops);
  const std::string said = Delete("t", loaded.Cell(0, kColPath));
  EXPECT_NE(said.find("编码无法表示"), std::string::npos) << said;
  for (const auto& [file, contents] : kept) EXPECT_TRUE(ops.HasFile(file)) << file;
  EXPECT_TRUE(ops.HasFile("D:\\x\\in.txt"));
}

// A link inside the Desktop is not followed, so the file it points at survives. The report counts
// the link as a link, not as an entry in use.
TEST_F(LegacyDeletionTest, LinksLeftBehindAreNamedAsLinks) {
  ops.AddDir(root + "l\\Desktop\\link");
  ops.AddFile(root + "l\\Desktop\\link\\outside.txt", "o");  // what the link points at
  ops.links.insert(root + "l\\Desktop\\link");
  const std::string said = Delete("l", root + "l\\Desktop");
  EXPECT_NE(said.find("1 个链接无法删除"), std::string::npos) << said;
  EXPECT_EQ(said.find("正在使用"), std::string::npos) << said;
  EXPECT_TRUE(ops.HasFile(root + "l\\Desktop\\link\\outside.txt"));
}

// Row 8 uses D:\desk\inner. Deleting a row whose folder contains it is refused, the other row is
// named in the report, and its file stays.
TEST_F(LegacyDeletionTest, AFolderAnotherRowUsesStays) {
  ops.AddFile("D:\\desk\\inner\\mine.txt", "m");
  rows.AddTexts({"8", "inner", "---", "D:\\desk\\inner", "-"});
  const std::string said = Delete("outer", "D:\\desk");
  EXPECT_NE(said.find("桌面“inner”仍在使用其中的文件夹"), std::string::npos) << said;
  EXPECT_TRUE(ops.HasFile("D:\\desk\\inner\\mine.txt"));
}

// The first question names the folder in canonical form: "D:/desk/" is shown as D:\desk. The
// answers then let the folder go.
TEST_F(LegacyDeletionTest, CustomFolderIsNamedInFullBeforeItGoes) {
  ops.AddFile("D:\\desk\\a.txt", "a");
  Delete("c", "D:/desk/");
  ASSERT_EQ(ops.messages.size(), 3u);
  EXPECT_NE(ops.messages[0].find("将删除文件夹及其中的全部内容：D:\\desk"), std::string::npos) << ops.messages[0];
  EXPECT_FALSE(ops.HasDir("D:\\desk"));
}

// The backup file and the registry copy name different folders. Protection takes the names from
// both, plus the current User Shell Folders values. %USERPROFILE% expands to the fake's
// C:\Users\tester, and %MUSIC% expands through ops.environment.
TEST_F(LegacyDeletionTest, TheUsersOwnFoldersAreKeptWhicheverRowNamesThem) {
  // The user's folders as the backup keeps them (file and registry copy may differ)
  // and as the keys name them now, after a switch into a profile.
  const auto value = [](const char* name, uint32_t type, const std::string& text) {
    // Builds a registry value whose data is the given text, in the form RegTextData produces.
    return RegValue{name, type, RegTextData(text)};
  };
  const RegValue docs = value("Personal", kRegSz, "D:\\data\\Docs"), music = value("My Music", kRegExpandSz, "%MUSIC%");
  ops.files[paths.ConfigRoot() + kBackupFileName] =
      EncodeBackup({{{kShellFoldersKey, {value("Desktop", kRegSz, "D:\\own\\desk"), docs}},
                     {kUserShellFoldersKey, {value("Desktop", kRegExpandSz, "%USERPROFILE%\\我的桌面")}}},
                    ""});
  ops.SetRegValue(kProgramKey, {kBackupValueName, kRegBinary,
                                EncodeBackup({{{kShellFoldersKey, {value("Favorites", kRegSz, "D:\\copy\\fav")}},
                                               {kUserShellFoldersKey, {music}}},
                                              ""})});
  // Desktop now names the profile, as after a switch. The Desktop that is protected must therefore
  // be the backed-up D:\own\desk.
  ops.SetRegValue(kShellFoldersKey, value("Desktop", kRegSz, root + "工作\\Desktop"));
  ops.SetRegValue(kShellFoldersKey, docs);
  ops.SetRegValue(kUserShellFoldersKey, music);
  ops.environment["MUSIC"] = "D:\\music";
  struct Case {
    const char* path;
    const char* why;  // empty: the folder goes
  } cases[] = {
      {"D:\\own\\desk", "是您自己的文件夹（Desktop = D:\\own\\desk）"},
      {"d:/OWN/desk/", "是您自己的文件夹（Desktop = D:\\own\\desk）"},
      {"D:\\copy\\fav", "是您自己的文件夹（Favorites = D:\\copy\\fav）"},
      {"C:\\Users\\tester\\我的桌面", "是您自己的文件夹（Desktop = C:\\Users\\tester\\我的桌面）"},
      {"D:\\data", "里面有您自己的文件夹（Personal = D:\\data\\Docs）"},
      {"D:\\music", "是您自己的文件夹（My Music = D:\\music）"},
      {"D:\\data\\Docs\\profile", ""},
  };
  for (const Case& c : cases) {
    // Every case path is absolute, so an empty cwd is enough. value() would throw on a refusal,
    // which would fail the test at once.
    const std::string folder = CanonicalPath(c.path, "").value();
    // A file inside, so that keeping or removing the folder can be seen.
    ops.AddFile(folder + "\\mine.txt", "m");
    const std::string said = Delete("t", c.path);
    // A folder inside a user folder (D:\data\Docs\profile) may go. A folder that contains one
    // (D:\data) is refused, and both the value's name and its canonical value are quoted.
    if (*c.why) {
      EXPECT_NE(said.find(std::string(c.path) + "：" + c.why + "，未删除"), std::string::npos) << said;
      EXPECT_TRUE(ops.HasFile(folder + "\\mine.txt")) << c.path;
    } else {
      EXPECT_EQ(said, "桌面已经被删除！") << c.path;
      EXPECT_FALSE(ops.HasDir(folder)) << c.path;
    }
    EXPECT_EQ(rows.RowCount(), 0) << "the row goes all the same: " << c.path;
  }
}

// Selection -1 means none. Both commands then show the same prompt and nothing is opened. With row
// 0 selected, opening records verb|path for the profile's Desktop.
TEST_F(DeletionTest, CommandsWithoutSelectionOnlyTell) {
  rows.Select(-1);
  DeleteProfile(context);
  OpenProfileFolder(context);
  EXPECT_EQ(ops.messages, std::vector<std::string>(2, "请先在列表中选择一个桌面！"));
  EXPECT_TRUE(ops.shellOpens.empty());
  rows.Select(0);
  OpenProfileFolder(context);
  EXPECT_EQ(ops.shellOpens, std::vector<std::string>{"open|" + root + "工作\\Desktop"});
}

// Trailing zero parts are dropped, but a zero before a non-zero part stays: 0:00:07 prints as
// 0时0分7秒. A default DateTime prints as 1899年12月30日.
TEST(DateTextTest, DropsTrailingZeroParts) {
  struct Case {
    DateTime value;
    const char* text;
  } cases[] = {
      {{2016, 2, 17, 9, 5, 0}, "2016年2月17日9时5分"},
      {{2016, 2, 17, 0, 0, 0}, "2016年2月17日"},
      {{2016, 2, 17, 9, 0, 0}, "2016年2月17日9时"},
      {{2016, 2, 17, 0, 0, 7}, "2016年2月17日0时0分7秒"},
      {{2016, 12, 1, 23, 59, 59}, "2016年12月1日23时59分59秒"},
      {DateTime{}, "1899年12月30日"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateText(c.value), c.text);
}

}  // namespace
}  // namespace velkor
