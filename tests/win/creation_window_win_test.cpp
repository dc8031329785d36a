/*
 * Tests how the profile creation window handles keys and tick boxes. Each case builds a fresh
 * CreationFixture, opens the window and sets its controls by message, then reads the memory rows,
 * the fake platform's folders and its recorded messages to see what happened. Enter creates a row
 * only from the title box, Escape asks before it drops anything typed or ticked, and each
 * optional-folder box creates its own folder under the new profile and no other.
 */
#include "catalogue/creation_window_win.h"

#include <gtest/gtest.h>

#include "catalogue/profile_layout.h"
#include "fake_platform.h"
#include "memory_rows.h"
#include "window_probes_win.h"

namespace velkor {
namespace {

using test::PressKey;
using enum CreationWindow::ControlId;
// The first optional-folder tick box; it serves as the check-box target for key presses and as the
// box ticked in the Escape cases.
constexpr int kIdFirstOption = kOptionalFolders[0].box.id;

// Members are built in declaration order, so ops, rows and paths exist before context refers to
// them, and context exists before the window is given it.
struct CreationFixture {
  test::FakePlatform ops;
  test::MemoryRows rows;
  AppPaths paths{"C:\\app", "v.exe"};
  CatalogueContext context{ops, rows, paths};
  CreationWindow window{context};
  HWND Item(int id) const { return GetDlgItem(window.Handle(), id); }
};

TEST(CreationWindowKeys, EnterCreatesOnlyFromTheTitleBox) {
  CreationFixture f;
  f.window.OpenOnce();
  ASSERT_TRUE(f.window.IsOpen());
  SetWindowTextW(f.Item(kIdTitle), L"desk");
  // Enter anywhere else: in the custom path box, on a check box, with the window itself focused.
  SetWindowTextW(f.Item(kIdPath), L"C:\\elsewhere");
  // Enter in the path box, on a tick box and on the window itself must add no row, show no message
  // and leave the window open.
  for (HWND target : {f.Item(kIdPath), f.Item(kIdFirstOption), f.window.Handle()})
    PressKey(f.window.Handle(), target, VK_RETURN);
  EXPECT_EQ(f.rows.RowCount(), 0);
  EXPECT_TRUE(f.ops.messages.empty());
  EXPECT_TRUE(f.window.IsOpen());

  // The same title, with Enter in the title box, creates exactly one row and closes the window.
  PressKey(f.window.Handle(), f.Item(kIdTitle), VK_RETURN);
  EXPECT_EQ(f.rows.RowCount(), 1);
  EXPECT_FALSE(f.window.IsOpen());
}

TEST(CreationWindowKeys, EscapeAsksBeforeItDropsWhatWasTyped) {
  // asks tells whether Escape must put up a question; every case except the empty one has
  // something to lose.
  struct Case {
    const wchar_t* title;
    const wchar_t* path;
    bool ticked;
    bool asks;
  } cases[] = {
      {L"", L"", false, false},  // nothing to lose: Esc closes at once
      {L"desk", L"", false, true},
      {L"", L"C:\\x", false, true},
      {L"", L"", true, true},
  };
  for (const Case& c : cases) {
    CreationFixture f;
    f.window.OpenOnce();
    SetWindowTextW(f.Item(kIdTitle), c.title);
    SetWindowTextW(f.Item(kIdPath), c.path);
    SendMessageW(f.Item(kIdFirstOption), BM_SETCHECK, c.ticked ? BST_CHECKED : BST_UNCHECKED, 0);
    // The first question is answered kCancel, so every case that asks must keep the window open
    // and the title text unchanged.
    f.ops.messageAnswers = {kCancel};
    PressKey(f.window.Handle(), f.Item(kIdTitle), VK_ESCAPE);
    EXPECT_EQ(f.ops.messages.size(), c.asks ? 1u : 0u) << Narrow(c.title) << Narrow(c.path);
    EXPECT_EQ(f.window.IsOpen(), c.asks) << "Cancel keeps the window and its texts";
    if (!c.asks) continue;
    wchar_t text[32] = L"";
    GetWindowTextW(f.Item(kIdTitle), text, 32);
    EXPECT_STREQ(text, c.title);
    // A second Escape, answered kOk, closes the window and still adds no row.
    f.ops.messageAnswers = {kOk};
    PressKey(f.window.Handle(), f.Item(kIdTitle), VK_ESCAPE);
    EXPECT_FALSE(f.window.IsOpen());
    EXPECT_EQ(f.rows.RowCount(), 0);
  }
}

TEST(CreationWindowBoxes, EachBoxMakesTheFolderItNames) {
  struct Case {
    const wchar_t* caption;
    const char* folder;
  } cases[] = {
      {L"Cookies", "\\Cookies"},
      {L"我的文档", "\\Personal"},
      {L"收藏夹", "\\Favorites"},
      {L"历史记录", "\\History"},
      {L"临时文件夹", "\\Temporary Internet Files"},
      {L"启动路径", "\\Startup"},
      {L"应用程序临时目录", "\\Local AppData"},
      {L"应用数据", "\\AppData"},
  };
  for (const Case& c : cases) {
    CreationFixture f;
    // ProfilesRoot plus the title "t" is where the ticked folder is expected to appear.
    const std::string profile = f.paths.ProfilesRoot() + "t";
    f.ops.AddDir(f.paths.ProfilesRoot());
    f.window.OpenOnce();
    SetWindowTextW(f.Item(kIdTitle), L"t");
    // The box is found by its caption among the window's Button children, so each row of the table
    // ties a visible caption to the folder it must create.
    HWND box = FindWindowExW(f.window.Handle(), nullptr, L"Button", c.caption);
    ASSERT_TRUE(box) << c.folder;
    SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(f.Item(kIdCreate), BM_CLICK, 0, 0);
    // Every optional folder is checked, and only the ticked one may exist. For example, ticking
    // 收藏夹 must create profile + "\Favorites" and none of the others.
    for (const ShellFolder& folder : kOptionalFolders)
      EXPECT_EQ(f.ops.HasDir(profile + folder.profileFolder), folder.profileFolder == std::string(c.folder))
          << "ticked " << c.folder << ", looked for " << folder.profileFolder;
  }
}

}  // namespace
}  // namespace velkor
