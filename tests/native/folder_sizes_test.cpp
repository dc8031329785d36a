#include "catalogue/folder_sizes.h"

#include <gtest/gtest.h>

#include "memory_rows.h"

namespace velkor {
namespace {

using test::MemoryRows;
constexpr uint64_t kMiB = 1048576;

TEST(FolderSizes, SizeText) {
  EXPECT_EQ(SizeText(0), "0 MB");
  EXPECT_EQ(SizeText(kMiB - 1), "0 MB");
  EXPECT_EQ(SizeText(kMiB), "1 MB");
  EXPECT_EQ(SizeText(6 * kMiB - 1), "5 MB");
  EXPECT_EQ(SizeText(5ull << 30), "5120 MB");  // beyond 32 bits
}

class SizesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a", "b", "c"}) rows.AddTexts({"0", name, "5 MB", std::string("D:\\") + name, "-"});
  }
  std::vector<std::string> SizeCells() const {
    std::vector<std::string> out;
    for (int r = 0; r < rows.RowCount(); ++r) out.push_back(rows.Cell(r, kColSize));
    return out;
  }
  std::vector<std::string> QueuedPaths() const {
    std::vector<std::string> out;
    for (const SizeJob& job : heard) out.push_back(job.path);
    return out;
  }
  MemoryRows rows;
  std::vector<SizeJob> heard;
  FolderSizes sizes{[this](const std::vector<SizeJob>& jobs) { heard = jobs; }};
};

TEST_F(SizesTest, RowsWaitInOrderAndTakeTheirAnswers) {
  sizes.MeasureFrom(rows, 1);
  EXPECT_EQ(SizeCells(), (std::vector<std::string>{"5 MB", "---", "---"}));
  EXPECT_EQ(QueuedPaths(), (std::vector<std::string>{"D:\\b", "D:\\c"}));
  // Answers may come in any order; each reaches its own row once.
  const std::vector<SizeJob> jobs = heard;
  EXPECT_TRUE(sizes.Accept(rows, jobs[1], 3 * kMiB));
  EXPECT_TRUE(sizes.Accept(rows, jobs[0], 2 * kMiB));
  EXPECT_FALSE(sizes.Accept(rows, jobs[0], 9 * kMiB));
  EXPECT_EQ(SizeCells(), (std::vector<std::string>{"5 MB", "2 MB", "3 MB"}));
  EXPECT_TRUE(sizes.Queue().empty());
}

TEST_F(SizesTest, OnlyTheNewestAskCounts) {
  sizes.MeasureFrom(rows, 0);
  const std::vector<SizeJob> first = heard;
  // A switch asks for one row again: the rest stay queued, in row order.
  sizes.MeasureRow(rows, 1);
  EXPECT_EQ(QueuedPaths(), (std::vector<std::string>{"D:\\a", "D:\\b", "D:\\c"}));
  EXPECT_FALSE(sizes.Accept(rows, first[1], 9 * kMiB));
  EXPECT_TRUE(sizes.Accept(rows, first[0], 1 * kMiB));
  // The list refreshed again: nothing measured before counts.
  sizes.MeasureFrom(rows, 0);
  const std::vector<SizeJob> second = heard;
  EXPECT_FALSE(sizes.Accept(rows, first[2], 9 * kMiB));
  EXPECT_EQ(SizeCells(), (std::vector<std::string>{"---", "---", "---"}));
  for (const SizeJob& job : second) EXPECT_TRUE(sizes.Accept(rows, job, 4 * kMiB));
  EXPECT_EQ(SizeCells(), (std::vector<std::string>{"4 MB", "4 MB", "4 MB"}));
}

TEST_F(SizesTest, ADeletedRowTakesNoAnswerAndMovesNoOther) {
  sizes.MeasureFrom(rows, 0);
  const std::vector<SizeJob> jobs = heard;
  rows.DeleteRow(1);
  // A new row with the deleted row's path is another row: the old answer is not its.
  rows.AddTexts({"3", "b again", "---", "D:\\b", "-"});
  EXPECT_FALSE(sizes.Accept(rows, jobs[1], 9 * kMiB));
  EXPECT_TRUE(sizes.Accept(rows, jobs[2], 3 * kMiB));
  EXPECT_EQ(SizeCells(), (std::vector<std::string>{"---", "3 MB", "---"}));
  // The next ask leaves the deleted row out of the queue.
  sizes.MeasureRow(rows, 2);
  EXPECT_EQ(QueuedPaths(), (std::vector<std::string>{"D:\\a", "D:\\b"}));
  EXPECT_EQ(heard[1].rowId, rows.RowId(2));
}

TEST_F(SizesTest, ARowWhosePathChangedTakesNoOldAnswer) {
  sizes.MeasureRow(rows, 0);
  rows.SetCell(0, kColPath, "D:\\elsewhere");
  EXPECT_FALSE(sizes.Accept(rows, heard[0], 9 * kMiB));
  EXPECT_EQ(rows.Cell(0, kColSize), "---");
}

}  // namespace
}  // namespace velkor
