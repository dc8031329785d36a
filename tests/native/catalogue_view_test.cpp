/*
 * Tests how the desktop catalogue list refreshes its size and state columns, using a fake platform
 * and in-memory rows. The fixture makes five rows: one points at a folder holding a 1.5 MiB file,
 * and four point at one desktop folder spelled in different ways. Both shell folder registry keys
 * name that folder as the Desktop. A refresh resets every size cell at once and sets each row's
 * state; AnswerSizes then delivers the queued measurements, so a test must call it after a refresh
 * before it checks sizes.
 */
#include "catalogue/catalogue_view.h"

#include <gtest/gtest.h>

#include "answer_sizes.h"
#include "catalogue/catalogue_file.h"
#include "fake_platform.h"
#include "memory_rows.h"

namespace velkor {
namespace {

using test::AnswerSizes;
using test::FakePlatform;
using test::MemoryRows;

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 1572864 bytes show as 1 MB in the expected table, so sizes are rounded down to whole
    // mebibytes.
    ops.AddFile("C:\\p\\a\\Desktop\\big.bin", std::string(1572864, 'x'));  // 1.5 MiB
    ops.AddDir("C:\\p\\b\\Desktop");
    // Both keys name the same folder here; OneKeyAloneIsNoRunningDesktop overwrites one of them
    // and expects no row to be marked running.
    ops.regText["HKCU\\" + std::string(kShellFoldersKey) + "\\Desktop"] = "C:\\p\\b\\Desktop";
    ops.regText["HKCU\\" + std::string(kUserShellFoldersKey) + "\\Desktop"] = "C:\\p\\b\\Desktop";
    rows.AddTexts({"0", "a", "---", "C:\\p\\a\\Desktop", ""});
    rows.AddTexts({"1", "b", "---", "C:\\p\\b\\Desktop", ""});
    rows.AddTexts({"2", "b2", "---", "C:\\p\\b\\Desktop", ""});
    // Rows 3 and 4 differ from the registry value only in letter case and a trailing backslash,
    // yet they end with "-", so a running row needs an exact text match.
    rows.AddTexts({"3", "case", "---", "c:\\p\\b\\Desktop", ""});
    rows.AddTexts({"4", "slash", "---", "C:\\p\\b\\Desktop\\", ""});
  }
  FakePlatform ops;
  MemoryRows rows;
  FolderSizes sizes;
};

TEST_F(ViewTest, RefreshMarksAtOnceAndMeasuresByteForByteLater) {
  for (int r = 0; r < rows.RowCount(); ++r) rows.SetCell(r, kColSize, "9 MB");
  RefreshDisplay(rows, ops, sizes);
  // Every size cell gets the waiting text before any answer arrives, even a cell that held a stale
  // value such as 9 MB.
  for (int r = 0; r < rows.RowCount(); ++r) EXPECT_EQ(rows.Cell(r, kColSize), "---") << r;
  EXPECT_EQ(rows.Cell(1, kColState), "运行中");
  AnswerSizes(sizes, rows, ops);
  EXPECT_EQ(rows.Texts(), (std::vector<std::vector<std::string>>{
                              {"0", "a", "1 MB", "C:\\p\\a\\Desktop", "-"},
                              {"1", "b", "0 MB", "C:\\p\\b\\Desktop", "运行中"},
                              {"2", "b2", "0 MB", "C:\\p\\b\\Desktop", "运行中"},
                              {"3", "case", "0 MB", "c:\\p\\b\\Desktop", "-"},
                              {"4", "slash", "0 MB", "C:\\p\\b\\Desktop\\", "-"},
                          }));
}

TEST_F(ViewTest, OneKeyAloneIsNoRunningDesktop) {
  for (const char* key : {kShellFoldersKey, kUserShellFoldersKey}) {
    SCOPED_TRACE(key);
    rows.Clear();
    // Clear comes first because SetUp appends its five rows again on each pass.
    ViewTest::SetUp();
    ops.regText["HKCU\\" + std::string(key) + "\\Desktop"] = "C:\\elsewhere";
    RefreshDisplay(rows, ops, sizes);
    for (int r = 0; r < rows.RowCount(); ++r) EXPECT_EQ(rows.Cell(r, kColState), "-") << r;
  }
}

TEST_F(ViewTest, RunningStateRefreshLeavesFirstRowSize) {
  rows.SetCell(0, kColSize, "7 MB");
  // Row 0 keeps its 7 MB text, so this refresh measures only the rows after the first, while row
  // 0's state is still set.
  RunningStateRefresh(rows, ops, sizes);
  AnswerSizes(sizes, rows, ops);
  EXPECT_EQ(rows.Cell(0, kColSize), "7 MB");
  EXPECT_EQ(rows.Cell(1, kColSize), "0 MB");
  EXPECT_EQ(rows.Cell(0, kColState), "-");
}

TEST_F(ViewTest, NoDesktopValueMarksOnlyEmptyPaths) {
  ops.regText.clear();
  rows.AddTexts({"5", "empty", "", "", ""});
  // With no registry values the Desktop value is empty, and only the row with an empty path cell
  // matches it.
  RefreshDisplay(rows, ops, sizes);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(rows.Cell(r, kColState), "-");
  EXPECT_EQ(rows.Cell(5, kColState), "运行中");
}

TEST_F(ViewTest, StartupFillLoadsWhenTheFileExists) {
  ops.AddDir("C:\\cfg");
  MemoryRows saved;
  saved.AddTexts({"0", "b", "---", "C:\\p\\b\\Desktop", ""});
  ops.files["C:\\cfg\\c.dat"] = EncodeCatalogue({saved.Row(0)}, kColumnCount);
  MemoryRows list;
  StartupFill(list, "C:\\cfg\\c.dat", ops, sizes);
  AnswerSizes(sizes, list, ops);
  EXPECT_EQ(list.Texts(), (std::vector<std::vector<std::string>>{{"0", "b", "0 MB", "C:\\p\\b\\Desktop", "运行中"}}));
  MemoryRows none;
  // A missing catalogue file leaves the list empty.
  StartupFill(none, "C:\\cfg\\missing.dat", ops, sizes);
  EXPECT_EQ(none.RowCount(), 0);
}

}  // namespace
}  // namespace velkor
