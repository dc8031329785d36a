/*
 * Checks that the settings window's auto-start box mirrors whether the Run value exists in a fake
 * registry, and that clicking the box adds or removes that value. A refused write must leave the
 * box unticked.
 */
#include "app/settings_window_win.h"

#include <gtest/gtest.h>

#include "app/auto_start.h"
#include "fake_platform.h"

namespace velkor {
namespace {

enum : int { kAutoStartBox = 101 };
constexpr char kExe[] = "C:\\app\\WindowsVelkor.exe";
// Registry path under which the fake stores the Run value. Both tests look it up by this key and
// refuse writes to it.
const std::string kValue = std::string("HKCU\\") + kRunKey + "\\" + kAutoStartValue;

bool Ticked(HWND window) { return SendDlgItemMessageW(window, kAutoStartBox, BM_GETCHECK, 0, 0) == BST_CHECKED; }

TEST(SettingsWindowAutoStart, BoxFollowsTheRunValue) {
  // Covers both starting states: with the value absent a click must create it, with it present a
  // click must delete it, and neither may put up a message.
  for (bool stored : {false, true}) {
    test::FakePlatform ops;
    if (stored) ops.regText[kValue] = "anything";
    std::string held;
    SettingsWindow window(ops, kExe, held);
    window.OpenOnce();
    EXPECT_EQ(Ticked(window.Handle()), stored);
    // The click goes through the dialog as a user's would, so the window's own handler makes the
    // registry change.
    SendDlgItemMessageW(window.Handle(), kAutoStartBox, BM_CLICK, 0, 0);
    EXPECT_EQ(Ticked(window.Handle()), !stored);
    EXPECT_EQ(ops.regText.count(kValue), stored ? 0u : 1u);
    EXPECT_TRUE(ops.messages.empty());
    window.Close();
  }
}

TEST(SettingsWindowAutoStart, RefusedWriteLeavesTheBoxUnticked) {
  test::FakePlatform ops;
  ops.refusedRegWrites.insert(kValue);
  std::string held;
  SettingsWindow window(ops, kExe, held);
  window.OpenOnce();
  SendDlgItemMessageW(window.Handle(), kAutoStartBox, BM_CLICK, 0, 0);
  EXPECT_FALSE(Ticked(window.Handle()));
  window.Close();
}

}  // namespace
}  // namespace velkor
