/*
 * Checks the tray menu built from memory rows. With no rows it shows only Show and Exit. With
 * rows, each row's caption comes first, the ampersand doubled so it shows literally, and command
 * ids run from kCmdTrayRowFirst in row order. Only the row marked 运行中 is checked.
 */
#include <gtest/gtest.h>

#include "app/main_window_win.h"
#include "memory_rows.h"
#include "window_probes_win.h"

namespace velkor {
namespace {

TEST(TrayMenu, RowsAboveItsOwnItemsRunningRowChecked) {
  test::MemoryRows rows;
  EXPECT_EQ(test::MenuCaptions(BuildTrayMenu(rows).get()), "显示 - 退出");
  rows.AddTexts({"0", "A&B", "---", "C:\\a", "-"});
  rows.AddTexts({"1", "游戏", "---", "C:\\b", "运行中"});
  const UniqueMenu menu = BuildTrayMenu(rows);
  EXPECT_EQ(test::MenuCaptions(menu.get()), "A&&B 游戏 - 显示 - 退出");
  EXPECT_EQ(GetMenuItemID(menu.get(), 0), static_cast<UINT>(kCmdTrayRowFirst));
  EXPECT_EQ(GetMenuItemID(menu.get(), 1), static_cast<UINT>(kCmdTrayRowFirst + 1));
  EXPECT_FALSE(GetMenuState(menu.get(), 0, MF_BYPOSITION) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(menu.get(), 1, MF_BYPOSITION) & MF_CHECKED);
}

}  // namespace
}  // namespace velkor
