/*
 * Drives SizeWorker against a fake platform where the walk of one folder spins until the stop flag
 * is set. The tests gather the answers the worker posts to a message-only window: each arrives as
 * message kAnswer, and its lParam is taken back as a SizeAnswer. The tests check that replacing
 * the job list abandons a walk that is no longer listed. They also check that Stop ends a walk
 * under way, posts nothing, and leaves the worker stopped.
 */
#include "catalogue/size_worker_win.h"

#include <gtest/gtest.h>

#include "fake_platform.h"

namespace velkor {
namespace {

constexpr UINT kAnswer = WM_APP + 7;

// "D:\\endless" is a folder whose walk goes on until it is told to stop.
class EndlessFolder : public test::FakePlatform {
 public:
  std::optional<uint64_t> FolderSize(const std::string& path, const std::atomic<bool>& stop) override {
    if (path != "D:\\endless") return FakePlatform::FolderSize(path, stop);
    // The count lets a test wait until the worker is truly inside the endless walk before it
    // replaces or stops it.
    ++walksStarted;
    while (!stop) Sleep(1);
    return std::nullopt;
  }
  std::atomic<int> walksStarted{0};
};

class SizeWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ops.AddFile("D:\\a\\x.bin", std::string(1048576, 'x'));
    window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
  }
  void TearDown() override {
    // The worker is stopped first, so no answer can be posted after DropPosted has dealt with the
    // window's queue, and only then is the window destroyed.
    worker.Stop();
    worker.DropPosted(window);
    DestroyWindow(window);
  }
  void WaitForWalk() {
    while (ops.walksStarted == 0) Sleep(1);
  }
  std::vector<SizeAnswer> AnswersUntilQuiet() {
    std::vector<SizeAnswer> answers;
    MSG msg;
    // Returns only after 50 rounds of 10 ms in a row pass with no answer. Any answer resets the
    // count, so a late answer is still caught.
    for (int quiet = 0; quiet < 50; ++quiet) {
      while (PeekMessageW(&msg, window, kAnswer, kAnswer, PM_REMOVE))
        answers.push_back(*TakePosted<SizeAnswer>(msg.lParam)), quiet = 0;
      Sleep(10);
    }
    return answers;
  }
  EndlessFolder ops;
  HWND window = nullptr;
  SizeWorker worker{ops, kAnswer};
  // Two jobs: the endless walk, and D:\a, which holds only the 1 MiB file added in SetUp.
  const SizeJob endless{1, 1, "D:\\endless"}, a{2, 1, "D:\\a"};
};

TEST_F(SizeWorkerTest, AWalkNoLongerQueuedIsAbandonedForTheNext) {
  worker.Replace(window, {endless, a});
  WaitForWalk();
  worker.Replace(window, {a});
  const std::vector<SizeAnswer> answers = AnswersUntilQuiet();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].job, a);
  // 1048576 is exactly the size of the one file placed under D:\a.
  EXPECT_EQ(answers[0].bytes, 1048576u);
}

TEST_F(SizeWorkerTest, StopEndsTheWalkUnderWayAndPostsNothing) {
  worker.Replace(window, {endless, a});
  WaitForWalk();
  worker.Stop();  // returns only because the walk saw the stop
  EXPECT_TRUE(AnswersUntilQuiet().empty());
  worker.Replace(window, {a});  // a stopped worker stays stopped
  EXPECT_TRUE(AnswersUntilQuiet().empty());
}

}  // namespace
}  // namespace velkor
