#include "app/main_window_win.h"

#include <gtest/gtest.h>

#include "fake_platform.h"

namespace velkor {
namespace {

TEST(MainWindow, ForgetsItsWindowOnceDestroyed) {
  test::FakePlatform ops;
  ops.AddDir("C:\\app");
  MainWindow window(ops, AppPaths{"C:\\app", "v.exe"}, "");
  ASSERT_TRUE(window.Create(SW_HIDE, std::nullopt));
  ASSERT_TRUE(IsWindow(window.Handle()));
  DestroyWindow(window.Handle());
  EXPECT_EQ(window.Handle(), nullptr);
  // The window ends the run as it goes: its quit must not reach the tests that follow.
  MSG quit;
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
}  // namespace velkor
