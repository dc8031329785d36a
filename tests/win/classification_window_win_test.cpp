/*
 * Drives the classification window through its controls, with a fake platform and a one-row list
 * whose row is selected and whose folder holds one file. Enter must not start the classification
 * from the ticked box or from the window itself. Only a click on the run button moves the file,
 * and the message it reports appears once.
 */
#include "tools/classification_window_win.h"

#include <gtest/gtest.h>

#include "fake_platform.h"
#include "memory_rows.h"
#include "window_probes_win.h"

namespace velkor {
namespace {

using test::PressKey;

TEST(ClassificationWindowKeys, EnterNeverRunsTheClassification) {
  test::FakePlatform ops;
  ops.AddFile("C:\\d\\a.txt", "x");
  test::MemoryRows rows;
  rows.AppendRow({{"0", "d", "---", "C:\\d", ""}});
  rows.Select(0);
  AppPaths paths{"C:\\app", "v.exe"};
  CatalogueContext context{ops, rows, paths};
  ClassificationWindow window(context);
  window.OpenOnce();
  HWND w = window.Handle();
  HWND box = GetDlgItem(w, ClassificationWindow::BoxId(0));
  SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
  // Enter goes first to the ticked box and then to the window itself. The file staying put and no
  // message being shown prove that neither key press ran it.
  for (HWND target : {box, w}) PressKey(w, target, VK_RETURN);
  EXPECT_TRUE(ops.HasFile("C:\\d\\a.txt"));
  EXPECT_TRUE(ops.messages.empty());

  // Clicked: the button takes the focus, and a later stray Enter must not run it again.
  HWND run = GetDlgItem(w, ClassificationWindow::kIdRun);
  SetFocus(run);
  SendMessageW(run, BM_CLICK, 0, 0);
  EXPECT_FALSE(ops.HasFile("C:\\d\\a.txt"));
  EXPECT_EQ(ops.messages, std::vector<std::string>{"整理完毕！"});
  // This Enter goes to whatever has the focus after the click, which is the run button.
  PressKey(w, GetFocus(), VK_RETURN);
  EXPECT_EQ(ops.messages.size(), 1u);
  window.Close();
}

}  // namespace
}  // namespace velkor
