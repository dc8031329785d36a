/*
 * Exercises two helpers used by the resident part of the app, on a fake platform and in-memory
 * rows. SwitchToTitle picks a row by exact title and switches the Desktop to it, updating
 * selection and state cells. TrayRowItems turns each row into a tray menu item.
 */
#include "app/resident.h"

#include <gtest/gtest.h>

#include "fake_platform.h"
#include "memory_rows.h"
#include "switching/shell_folders.h"

namespace velkor {
namespace {

using test::FakePlatform;
using test::MemoryRows;

// The per-user Shell Folders Desktop value, where a switch records the folder now in use.
std::string Desktop(FakePlatform& ops) { return ops.ReadRegText(RegRoot::CurrentUser, ShellFoldersValue("Desktop")); }

// Rows 1 and 2 share a title with a space, an ampersand and quotes. The first match, row 1, is
// selected and marked running, and the previously running row 0 goes idle, with no message shown.
TEST(SwitchToTitle, FirstRowWithExactlyThatTitle) {
  FakePlatform ops;
  for (const char* dir : {"C:\\app\\软件配置", "C:\\p\\a1", "C:\\p\\a2", "C:\\p\\b"}) ops.AddDir(dir);
  MemoryRows rows;
  rows.AddTexts({"0", "b", "---", "C:\\p\\b", "运行中"});
  rows.AddTexts({"1", "游 戏&\"x\"", "---", "C:\\p\\a1", "-"});
  rows.AddTexts({"2", "游 戏&\"x\"", "---", "C:\\p\\a2", "-"});
  FolderSizes sizes;
  SwitchToTitle(rows, ops, "C:\\app", sizes, "游 戏&\"x\"");
  EXPECT_EQ(rows.Selected(), 1);
  EXPECT_EQ(Desktop(ops), "C:\\p\\a1");
  EXPECT_EQ(rows.Cell(1, kColState), kStateRunning);
  EXPECT_EQ(rows.Cell(0, kColState), kStateIdle);
  EXPECT_TRUE(ops.messages.empty());
}

// A title differing in case, a trailing space, an empty title and a 300-character title all miss.
// Each shows one message quoting the title, writes no registry value, ends no process and selects
// nothing.
TEST(SwitchToTitle, NoSuchTitleChangesNothing) {
  const std::string longTitle(300, 'x');
  for (const std::string& title : {std::string("B"), std::string("b "), std::string(""), longTitle}) {
    FakePlatform ops;
    ops.AddDir("C:\\p\\b");
    MemoryRows rows;
    rows.AddTexts({"0", "b", "---", "C:\\p\\b", "-"});
    FolderSizes sizes;
    SwitchToTitle(rows, ops, "C:\\app", sizes, title);
    EXPECT_EQ(ops.messages, std::vector<std::string>{"没有找到桌面：" + title});
    EXPECT_TRUE(ops.regWriteLog.empty()) << title;
    EXPECT_TRUE(ops.endedProcesses.empty()) << title;
    EXPECT_EQ(rows.Selected(), -1);
  }
}

// Each ampersand is doubled, so the menu shows it literally: "&&x&" becomes "&&&&x&&". Only the
// running state gives a checked item; 载入出错 does not.
TEST(TrayRowItems, OnePerRowAmpersandsKeptRunningRowChecked) {
  MemoryRows rows;
  rows.AddTexts({"0", "A&B", "---", "C:\\a", "-"});
  rows.AddTexts({"1", "&&x&", "---", "C:\\b", "运行中"});
  rows.AddTexts({"2", "", "---", "C:\\c", "载入出错"});
  const std::vector<TrayRowItem> items = TrayRowItems(rows);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].caption, "A&&B");
  EXPECT_EQ(items[1].caption, "&&&&x&&");
  EXPECT_EQ(items[2].caption, "");
  EXPECT_FALSE(items[0].checked);
  EXPECT_TRUE(items[1].checked);
  EXPECT_FALSE(items[2].checked);
}

}  // namespace
}  // namespace velkor
