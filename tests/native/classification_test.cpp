/*
 * Tests desktop tidying. ClassifyDesktop takes the selected row's path, makes a tidy folder inside
 * it and one subfolder per ticked category that has a matching file, and moves matching top-level
 * files into them. It then reports in one message and drives a DoneMarks. The fixture selects a
 * single row whose path is kDesk. Run clears the messages and the recorded marks before each call,
 * so each run is checked on its own.
 */
#include "tools/classification.h"

#include <gtest/gtest.h>

#include "fake_platform.h"
#include "memory_rows.h"

namespace velkor {
namespace {

using test::FakePlatform;
using test::MemoryRows;

// Records mark calls as text: HideAll logs "hide;" and Show logs the category number plus one, so
// category 1 logs "2;".
struct RecordedMarks : DoneMarks {
  std::string log;
  void HideAll() override { log += "hide;"; }
  void Show(size_t category) override { log += std::to_string(category + 1) + ";"; }
};

const std::string kDesk = "C:\\p\\a\\Desktop";
const std::string kTidy = kDesk + "\\桌面整理";

class ClassificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rows.AddTexts({"0", "a", "---", kDesk, ""});
    rows.Select(0);
    ops.AddDir(kDesk);
  }
  void Run(CategoryTicks ticked) {
    ops.messages.clear();
    marks.log.clear();
    ClassifyDesktop(context, ticked, marks);
  }
  FakePlatform ops;
  MemoryRows rows;
  AppPaths paths{"C:\\app", "v.exe"};
  CatalogueContext context{ops, rows, paths};
  RecordedMarks marks;
};

TEST_F(ClassificationTest, NothingTicked) {
  ops.AddFile(kDesk + "\\a.doc");
  Run({});
  // Even with nothing ticked, the marks are hidden and the done message appears, and no folder is
  // made.
  EXPECT_EQ(marks.log, "hide;");
  EXPECT_EQ(ops.messages, std::vector<std::string>{"整理完毕！"});
  EXPECT_TRUE(ops.HasFile(kDesk + "\\a.doc"));
  EXPECT_TRUE(ops.madeDirs.empty());
}

TEST_F(ClassificationTest, PicturesOnlyMakesFoldersInOrderAndMovesEveryPictureKind) {
  // Each file's content is its own name, so the test can check by content that each file reached
  // its destination, including a name with a space.
  for (const char* name : {"a.jpg", "b.gif", "c.bmp", "d.ico", "e.png", "f.doc", "照片 1.jpg"})
    ops.AddFile(kDesk + "\\" + name, name);
  Run({false, true, false, false, false});
  // The tidy folder must be made before its category folder, and madeDirs records that order.
  EXPECT_EQ(ops.madeDirs, (std::vector<std::string>{kTidy, kTidy + "\\图片文件"}));
  for (const char* name : {"a.jpg", "b.gif", "c.bmp", "d.ico", "e.png", "照片 1.jpg"}) {
    EXPECT_FALSE(ops.HasFile(kDesk + "\\" + name)) << name;
    EXPECT_EQ(ops.files[kTidy + "\\图片文件\\" + name], name);
  }
  EXPECT_TRUE(ops.HasFile(kDesk + "\\f.doc"));
  // Pictures is category index 1, logged as 2.
  EXPECT_EQ(marks.log, "hide;2;");
}

TEST_F(ClassificationTest, FoldersAndSubFolderFilesStay) {
  // A folder named like a document, and a document one level down, are both left in place: only
  // files directly in the desktop are moved.
  ops.AddDir(kDesk + "\\x.doc");
  ops.AddFile(kDesk + "\\sub\\y.doc");
  Run({true, false, false, false, false});
  EXPECT_TRUE(ops.HasDir(kDesk + "\\x.doc"));
  EXPECT_TRUE(ops.HasFile(kDesk + "\\sub\\y.doc"));
  EXPECT_FALSE(ops.HasDir(kTidy + "\\文档文件"));  // made only when a file is found
  // The tidy folder itself is made even when no file matches.
  EXPECT_TRUE(ops.HasDir(kTidy));
}

TEST_F(ClassificationTest, NameCollisionKeepsBothFiles) {
  ops.AddFile(kTidy + "\\文档文件\\a.txt", "older");
  ops.AddFile(kTidy + "\\文档文件\\a (2).txt", "second");
  ops.AddFile(kDesk + "\\a.txt", "newer");
  ops.AddFile(kDesk + "\\README", "no extension");
  Run({true, false, false, false, false});
  EXPECT_EQ(ops.files[kTidy + "\\文档文件\\a.txt"], "older");
  // "a.txt" and "a (2).txt" are already taken, so the newcomer gets the next free number, 3, and
  // the older file keeps its content.
  EXPECT_EQ(ops.files[kTidy + "\\文档文件\\a (3).txt"], "newer");
  // NumberedName puts the number before the last extension; a name with no dot, or only a leading
  // dot, gets it at the end.
  EXPECT_EQ(NumberedName("README", 2), "README (2)");
  EXPECT_EQ(NumberedName(".profile", 2), ".profile (2)");
  EXPECT_EQ(NumberedName("a.b.zip", 4), "a.b (4).zip");
}

TEST_F(ClassificationTest, LockedFileIsLeftAndCounted) {
  ops.AddFile(kDesk + "\\held.mp3", "h");
  ops.AddFile(kDesk + "\\free.mp3", "f");
  // The locked file fails to move, but the other file still moves, and the message gives the count
  // and the failed name with the platform's reason.
  ops.lockedFiles.insert(kDesk + "\\held.mp3");
  Run({false, false, false, false, true});
  EXPECT_TRUE(ops.HasFile(kDesk + "\\held.mp3"));
  EXPECT_TRUE(ops.HasFile(kTidy + "\\音频文件\\free.mp3"));
  ASSERT_EQ(ops.messages.size(), 1u);
  EXPECT_NE(ops.messages[0].find("有 1 个文件无法移动"), std::string::npos) << ops.messages[0];
  EXPECT_NE(ops.messages[0].find("held.mp3：[system text 5]"), std::string::npos) << ops.messages[0];
  // Audio is category index 4, logged as 5; its mark shows even though one file stayed behind.
  EXPECT_EQ(marks.log, "hide;5;");
}

TEST_F(ClassificationTest, AFileHoldingAFolderNameIsNamedAndItsCategoryLeftAlone) {
  // A file at the tidy folder's path blocks every category, while a file at the pictures folder's
  // path blocks only pictures, so documents still move.
  for (const std::string& blocker : {kTidy, kTidy + "\\图片文件"}) {
    SCOPED_TRACE(blocker);
    FakePlatform fresh;
    fresh.AddDir(kDesk);
    fresh.AddFile(blocker, "not a folder");
    fresh.AddFile(kDesk + "\\a.jpg", "a");
    fresh.AddFile(kDesk + "\\b.doc", "b");
    CatalogueContext ctx{fresh, rows, paths};
    ClassifyDesktop(ctx, {true, true, false, false, false}, marks);
    EXPECT_TRUE(fresh.HasFile(kDesk + "\\a.jpg"));
    EXPECT_EQ(fresh.files[blocker], "not a folder");
    const bool docsMoved = blocker != kTidy;
    EXPECT_EQ(fresh.HasFile(kTidy + "\\文档文件\\b.doc"), docsMoved);
    EXPECT_EQ(fresh.messages, std::vector<std::string>{"整理完毕！\n有的分类没有整理：\n文件“" + blocker +
                                                       "”占用了分类文件夹的名字，请把它改名或移走。"});
  }
}

// Across volumes a move is a copy and a deletion; when the deletion fails the copy is
// taken back and the move has failed.
TEST_F(ClassificationTest, CopyWhoseSourceStaysIsNotCountedAsMoved) {
  ops.AddFile(kDesk + "\\kept.doc", "k");
  // The fake move reports success but leaves the source file in place.
  ops.sourcesKeptByMove.insert(kDesk + "\\kept.doc");
  Run({true, false, false, false, false});
  EXPECT_TRUE(ops.HasFile(kDesk + "\\kept.doc"));
  ASSERT_EQ(ops.messages.size(), 1u);
  EXPECT_NE(ops.messages[0].find("有 1 个文件无法移动"), std::string::npos) << ops.messages[0];
}

TEST_F(ClassificationTest, SecondRunMovesNothingAndShowsTheSameMarks) {
  ops.AddFile(kDesk + "\\a.zip");
  ops.AddFile(kDesk + "\\b.avi");
  Run({false, false, true, true, false});
  const auto files = ops.files;
  const std::string firstMarks = marks.log;
  Run({false, false, true, true, false});
  EXPECT_EQ(ops.files, files);
  EXPECT_EQ(marks.log, firstMarks);
  // The second run finds nothing to move, but shows the marks for the ticked categories 2 and 3
  // exactly as the first run did.
  EXPECT_EQ(firstMarks, "hide;3;4;");
}

TEST_F(ClassificationTest, MissingDesktopStillShowsMarksAndFinishes) {
  rows.SetCell(0, kColPath, "C:\\gone\\Desktop");
  Run({true, true, true, true, true});
  // A desktop path that does not exist still shows every ticked mark and ends with the plain done
  // message.
  EXPECT_EQ(marks.log, "hide;1;2;3;4;5;");
  EXPECT_EQ(ops.messages, std::vector<std::string>{"整理完毕！"});
}

TEST_F(ClassificationTest, NoDesktopSelectedOnlySaysSo) {
  ops.AddFile(kDesk + "\\a.doc");
  // Row -1 means no selection, and row 1 is a row with an empty path; neither starts a run, so the
  // marks are not even hidden.
  for (int row : {-1, 1}) {
    rows.AddTexts({"1", "empty path", "", "", ""});
    rows.Select(row);
    Run({true, true, true, true, true});
    EXPECT_EQ(ops.messages, std::vector<std::string>{"尚未选择需要进行分类的桌面！"});
    EXPECT_EQ(marks.log, "");
    EXPECT_TRUE(ops.HasFile(kDesk + "\\a.doc"));
  }
}

TEST_F(ClassificationTest, ProtectedFoldersAreNotTidied) {
  // The list covers drive roots with either separator, the current directory, the program folder,
  // the system folder and the user profile, all of which are refused.
  for (const char* desk : {"C:\\", "D:/", ".", "C:\\app", "C:\\Windows", "C:\\Users\\tester"}) {
    FakePlatform fresh;
    fresh.AddFile(std::string(desk) + "\\a.txt", "a");
    // A file in the program folder must survive, which shows that running on "C:\\app" moved
    // nothing.
    fresh.AddFile("C:\\app\\a.txt", "a");
    MemoryRows list;
    list.AddTexts({"0", "a", "---", desk, ""});
    list.Select(0);
    CatalogueContext ctx{fresh, list, paths};
    ClassifyDesktop(ctx, {true, true, true, true, true}, marks);
    EXPECT_TRUE(fresh.madeDirs.empty()) << desk;
    EXPECT_TRUE(fresh.HasFile("C:\\app\\a.txt")) << desk;
    ASSERT_EQ(fresh.messages.size(), 1u);
    EXPECT_NE(fresh.messages[0].find("不能整理"), std::string::npos) << desk;
  }
}

}  // namespace
}  // namespace velkor
