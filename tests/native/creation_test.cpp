/*
 * Tests profile creation through the ProfilesTest fixture, which supplies a fake platform, rows,
 * app paths, a profiles root and a context. Without a custom path, CreateProfile makes the profile
 * folder, its Desktop, any ticked folders and a shortcut to the program. It then appends a row and
 * saves the catalogue. A result is Created, Refused or Nothing, and a refusal must leave no
 * folder, row or saved file. DuplicateTitleCheck asks the user once for each existing title that
 * contains the new one.
 */
#include "catalogue/creation.h"

#include <gtest/gtest.h>

#include "catalogue/profile_layout.h"
#include "profiles_fixture.h"

namespace velkor {
namespace {

using test::FakePlatform;
using test::MemoryRows;
using test::ProfilesTest;

TEST_F(ProfilesTest, CreateWithAllOptionsMakesEveryFolderRowAndFile) {
  CreationRequest request{"工作", "", {}};
  // Ticking every option should make the eight optional folders as well as the root and Desktop.
  request.options.fill(true);
  ASSERT_EQ(CreateProfile(context, request), CreationResult::Created);
  for (const char* sub : {"", "\\Desktop", "\\Cookies", "\\Personal", "\\Favorites", "\\History",
                          "\\Temporary Internet Files", "\\Startup", "\\Local AppData", "\\AppData"})
    EXPECT_TRUE(ops.HasDir(root + "工作" + sub)) << sub;
  EXPECT_EQ(ops.shortcuts, std::vector<std::string>{root + "工作\\Desktop\\WinowsVelkor.lnk->C:\\app\\v.exe"});
  // A new row holds its index, the title, the waiting size text, the Desktop path and an empty
  // state, and the saved record holds the same cells.
  const std::vector<std::string> expected = {"0", "工作", "---", root + "工作\\Desktop", ""};
  EXPECT_EQ(rows.Texts(), std::vector<std::vector<std::string>>{expected});
  ASSERT_EQ(SavedRows().size(), 1u);
  EXPECT_EQ(SavedRows()[0].cells, expected);
  EXPECT_EQ(ops.messages, std::vector<std::string>{"[工作]创建完毕！"});
}

TEST_F(ProfilesTest, CreateWithoutOptionsMakesExactlyThreeThings) {
  const size_t dirsBefore = ops.dirs.size();
  ASSERT_EQ(CreateProfile(context, {"a", "", {}}), CreationResult::Created);
  // Without options only the root and Desktop are made, plus one shortcut.
  EXPECT_EQ(ops.dirs.size(), dirsBefore + 2);  // root and Desktop
  EXPECT_EQ(ops.shortcuts.size(), 1u);
}

TEST_F(ProfilesTest, CustomPathMakesNothingAndKeepsThePathAsTyped) {
  // A custom path is used as typed, trailing backslash included, and nothing is made or linked
  // there.
  CreationRequest request{"c", "D:\\My Desk\\", {}};
  request.options.fill(true);
  const size_t dirsBefore = ops.dirs.size();
  ASSERT_EQ(CreateProfile(context, request), CreationResult::Created);
  EXPECT_EQ(ops.dirs.size(), dirsBefore);
  EXPECT_TRUE(ops.shortcuts.empty());
  EXPECT_EQ(rows.Cell(0, kColPath), "D:\\My Desk\\");
  // The ticked folders are declined in words, not silently.
  EXPECT_EQ(ops.messages, std::vector<std::string>{
                              "[c]创建完毕！\n自定义路径的桌面只使用这个文件夹本身，勾选的其他文件夹没有创建。"});
  ops.messages.clear();
  ASSERT_EQ(CreateProfile(context, {"d", "D:\\Other", {}}), CreationResult::Created);
  // With no options ticked, the note about unmade folders is left out.
  EXPECT_EQ(ops.messages, std::vector<std::string>{"[d]创建完毕！"});
}

TEST_F(ProfilesTest, FoldersThatCannotBeMadeAreNamedWithTheSystemsReason) {
  CreationRequest request{"工作", "", {}};
  request.options.fill(true);
  ops.refusedDirs.insert(root + "工作\\Favorites");
  // A refused folder is named in the message with the system's reason, while a folder that already
  // exists gives no message. Creation goes on past the failure, so AppData is still made.
  ops.AddDir(root + "工作\\Startup");  // already there: nothing to say
  ASSERT_EQ(CreateProfile(context, request), CreationResult::Created);
  EXPECT_TRUE(ops.HasDir(root + "工作\\AppData"));
  EXPECT_EQ(ops.messages,
            std::vector<std::string>{"[工作]创建完毕！\n文件夹无法创建：" + root + "工作\\Favorites\n[system text 5]"});
}

TEST_F(ProfilesTest, RefusedRequestsMakeAndSaveNothing) {
  // Refused titles include path separators, colons, wildcards, dot names, a trailing dot, space or
  // tab, and device names with or without an extension in any case. Refused custom paths include
  // wildcards, a colon after the drive, and characters that cannot be represented.
  const std::vector<CreationRequest> refused = {
      {"..\\x", "", {}},     {"a:b", "", {}},       {"a/b", "", {}},
      {"what?", "", {}},     {"..", "", {}},        {".", "", {}},
      {"dot.", "", {}},      {"sp ", "", {}},       {"CON", "", {}},
      {"com1.txt", "", {}},  {"COM0", "", {}},      {"conout$.log", "", {}},
      {"tab\t", "", {}},     {"conin$", "", {}},    {std::string("x") + test::kUnrepresentable, "", {}},
      {"ok", "D:\\a*b", {}}, {"ok", "D:\\a:b", {}}, {"ok", std::string("D:\\") + test::kUnrepresentable, {}},
  };
  for (const CreationRequest& request : refused) {
    FakePlatform fresh;
    // Each case gets a fresh platform holding only the profiles folder, so any folder or file left
    // behind is caught.
    fresh.AddDir("C:\\app\\软件配置\\桌面配置");
    MemoryRows list;
    CatalogueContext ctx{fresh, list, paths};
    const size_t dirsBefore = fresh.dirs.size();
    EXPECT_EQ(CreateProfile(ctx, request), CreationResult::Refused) << request.title << " " << request.customPath;
    EXPECT_EQ(fresh.dirs.size(), dirsBefore) << request.title;
    EXPECT_EQ(list.RowCount(), 0) << request.title;
    EXPECT_TRUE(fresh.files.empty()) << request.title;
    ASSERT_EQ(fresh.messages.size(), 1u) << request.title;
    EXPECT_EQ(fresh.messages[0].find("创建完毕"), std::string::npos);
  }
  // COM0 is refused but COM10 is allowed, and inner dots or spaces do not make a title bad.
  for (const char* fine : {"COM10", "console", "a.b", "工作 2", "x..y"}) EXPECT_FALSE(TitleProblem(fine)) << fine;
}

TEST_F(ProfilesTest, EmptyTitleDoesNothing) {
  // An empty title gives Nothing, with no message, even when a custom path is given.
  EXPECT_EQ(CreateProfile(context, {"", "D:\\x", {}}), CreationResult::Nothing);
  EXPECT_TRUE(ops.messages.empty());
  EXPECT_EQ(rows.RowCount(), 0);
}

TEST_F(ProfilesTest, DesktopThatCannotBeMadeIsNeverReportedAsCreated) {
  FakePlatform noRoot;  // the profiles folder is missing
  CatalogueContext ctx{noRoot, rows, paths};
  // Without the profiles folder the desktop cannot be made, so the result is Refused and no
  // success message appears.
  EXPECT_EQ(CreateProfile(ctx, {"a", "", {}}), CreationResult::Refused);
  EXPECT_EQ(rows.RowCount(), 0);
  ASSERT_EQ(noRoot.messages.size(), 1u);
  EXPECT_EQ(noRoot.messages[0].find("创建完毕"), std::string::npos);
}

TEST_F(ProfilesTest, UnsavableCatalogueKeepsTheRowAndSaysSo) {
  // If the catalogue cannot be saved, the row stays and a second message reports the failure.
  ops.unwritableFiles.insert(paths.CatalogueFile());
  ASSERT_EQ(CreateProfile(context, {"a", "", {}}), CreationResult::Created);
  EXPECT_EQ(rows.RowCount(), 1);
  EXPECT_EQ(ops.messages.size(), 2u);
}

TEST_F(ProfilesTest, DuplicateQuestionOncePerContainingRow) {
  rows.AddTexts({"0", "my Desk 2"});
  rows.AddTexts({"1", "other"});
  rows.AddTexts({"2", "DESK"});
  struct Case {
    std::string title;
    std::deque<int> answers;
    size_t questions;
    std::string after;
  } cases[] = {
      {"desk", {kOk, kOk}, 2, "desk"}, {"desk", {kCancel}, 1, ""},  // emptied: no later row asks
      {"desk 2", {}, 1, "desk 2"},     {"zzz", {}, 0, "zzz"},      {"", {}, 0, ""},
  };
  for (Case& c : cases) {
    ops.reminders.clear();
    ops.messageAnswers = c.answers;
    DuplicateTitleCheck(context, c.title);
    EXPECT_EQ(ops.reminders.size(), c.questions) << c.after;
    EXPECT_EQ(c.title, c.after);
    for (const std::string& text : ops.reminders) EXPECT_EQ(text, "列表中存在重复的名称了,您确定继续创建吗？");
  }
}

TEST_F(ProfilesTest, RowIndexIsTheRowCount) {
  rows.AddTexts({"0", "x"});
  rows.AddTexts({"5", "y"});
  CreateProfile(context, {"z", "D:\\z", {}});
  // The new row's index is the row count, 2, not one past the largest index, 5.
  EXPECT_EQ(rows.Cell(2, kColIndex), "2");
}

TEST_F(ProfilesTest, CustomPathsThatNameNoSafeFolderAreRefused) {
  // Each of these would have emptied a drive or the program's own folder on deletion.
  for (const char* path : {"D:/", "D:\\\\", "D:\\.", "D:\\x\\..", "\\.", "D:.", ".", ".\\", "T:.", "..\\run",
                           "D:", "\\\\srv\\share", "C:\\app", "C:\\app\\软件配置\\桌面配置\\", "C:\\Windows\\System32",
                           "C:\\Users\\tester", "D:\\a.\\b", "D:\\x\\nul"}) {
    FakePlatform fresh;
    fresh.AddDir(root);
    MemoryRows list;
    CatalogueContext ctx{fresh, list, paths};
    // Each of these paths is refused and leaves no row and no catalogue file.
    EXPECT_EQ(CreateProfile(ctx, {"c", path, {}}), CreationResult::Refused) << path;
    EXPECT_EQ(list.RowCount(), 0) << path;
    EXPECT_FALSE(fresh.HasFile(paths.CatalogueFile())) << path;
  }
  // A folder under a drive, a folder under a share, and a folder inside the user profile are
  // accepted.
  for (const char* path : {"D:\\My Desk\\", "\\\\srv\\share\\desk", "C:\\Users\\tester\\Desktop"})
    EXPECT_EQ(CreateProfile(context, {"c", path, {}}), CreationResult::Created) << path;
}

TEST_F(ProfilesTest, TitlesThatDifferOnlyInCaseAskFirst) {
  rows.AddTexts({"0", "Тест"});
  rows.AddTexts({"1", "ＡＢ"});
  // The case-blind comparison also covers Cyrillic and full-width Latin letters.
  for (std::string title : {"тест", "ａｂ", "ТЕСТ"}) {
    ops.reminders.clear();
    DuplicateTitleCheck(context, title);
    EXPECT_EQ(ops.reminders.size(), 1u) << title;
  }
}

TEST_F(ProfilesTest, RefusedCreationLeavesNoEmptyFolder) {
  ops.refusedDirs.insert(root + "x\\Desktop");
  ASSERT_EQ(CreateProfile(context, {"x", "", {}}), CreationResult::Refused);
  // When the Desktop cannot be made, the root folder this creation just made is removed.
  EXPECT_FALSE(ops.HasDir(root + "x"));
  // A root that was there before is not the creation's to take back.
  ops.AddFile(root + "x\\old.txt", "o");
  ASSERT_EQ(CreateProfile(context, {"x", "", {}}), CreationResult::Refused);
  // The root already held a file, so it is kept along with that file.
  EXPECT_TRUE(ops.HasFile(root + "x\\old.txt"));
}

}  // namespace
}  // namespace velkor
