/*
 * Runs end-to-end tests of the program's desktop profiles from outside. Each ProfilesE2E test
 * starts a fresh copy in its own run folder and finds its main window. It drives menus, dialogs
 * and message boxes through the driver functions, then closes the program and expects exit code 0.
 * Results are checked three ways: the rows the program's list shows, the rows decoded from the
 * catalogue file on disk, and the folders and files under the profiles root. One test builds the
 * catalogue and the HKCU shell-folder values before the start instead of through the program.
 * Message boxes are answered in the order the program raises them, since each Reply takes the next
 * one.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "app/settings_window_win.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_view.h"
#include "catalogue/creation_window_win.h"
#include "catalogue/properties_window_win.h"
#include "driver_win.h"
#include "platform/input_box_win.h"
#include "platform/platform_ops_win.h"
#include "platform/proc_address_win.h"
#include "unix_side_win.h"

namespace velkor::e2e {
namespace {

using Rows = std::vector<std::vector<std::string>>;

using enum CreationWindow::ControlId;

// INVALID_FILE_ATTRIBUTES has every bit set, so it must be ruled out first; otherwise a missing
// path would pass the directory test.
bool IsDir(const std::wstring& path) {
  const DWORD attrs = GetFileAttributesW(path.c_str());
  return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY);
}
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Decodes the catalogue file the program wrote and turns each cell back from the ANSI code page,
// so the same expected rows can be compared against both the file and the list.
Rows SavedRows(const ProgramUnderTest& program) {
  Win32PlatformOps ops;
  Rows rows;
  for (const CatalogueRow& row : DecodeCatalogue(test::ReadFileW(program.CatalogueFile()), kColumnCount)) {
    rows.emplace_back();
    for (const std::string& cell : row.cells) rows.back().push_back(ops.FromAnsi(cell));
  }
  return rows;
}

// SetUp fails the test outright outside Wine or when no main window appears. TearDown posts a
// close and expects a clean exit within 5 s. A test that already ended the program still passes,
// since WaitExit gives the exit code of an ended process.
class ProfilesE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::RunningUnderWine());
    program.Start();
    main = program.MainWindow();
    ASSERT_TRUE(main);
  }
  void TearDown() override {
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitExit(5000), 0u);
  }
  // Returns whatever WaitWindow gives, which may be null if the window never shows; callers check
  // it when it matters.
  HWND OpenCreation() {
    ChooseCommand(main, kCmdNewDesktop);
    return WaitWindow(program.Pid(), L"创建新桌面");
  }
  // Types a title and presses the create button; returns the message shown.
  std::string CreateByButton(const std::string& title) {
    HWND window = OpenCreation();
    SetControlText(window, kIdTitle, title);
    ClickButton(window, kIdCreate);
    const std::string message = Reply(program.Pid(), IDOK);
    // Only a successful create closes the window; after a refusal it stays open, so waiting here
    // would only spend the timeout.
    if (message.find("创建完毕") != std::string::npos) WaitFor([&] { return !IsWindow(window); });
    return message;
  }

  ProgramUnderTest program;
  HWND main = nullptr;
};

TEST_F(ProfilesE2E, CreateWithAllOptionsThenWithNone) {
  ChooseCommand(main, kCmdNewDesktop);  // chosen twice: still one window
  HWND window = OpenCreation();
  ASSERT_TRUE(window);
  int count = 0;
  // Counts visible top-level windows with this title across all processes; the second choice of
  // the command must reuse the open window.
  for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, nullptr, L"创建新桌面"));) count += IsWindowVisible(w) ? 1 : 0;
  EXPECT_EQ(count, 1);
  SaveScreenshot(window, "creation_page0");
  // The select-all button is posted, so the ticks of all optional folder boxes are polled rather
  // than read once.
  ClickButton(window, kIdNextPage);
  ClickButton(window, kIdSelectAll);
  ASSERT_TRUE(WaitFor([&] {
    return std::all_of(kOptionalFolders.begin(), kOptionalFolders.end(),
                       [&](const ShellFolder& folder) { return IsChecked(window, folder.box.id); });
  }));
  SaveScreenshot(window, "creation_page1");
  ClickButton(window, kIdPreviousPage);
  SetControlText(window, kIdTitle, "工作");
  ClickButton(window, kIdCreate);
  EXPECT_EQ(Reply(program.Pid(), IDOK), "[工作]创建完毕！");
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(window); }));

  // With every option ticked, the profile holds Desktop plus each optional shell folder listed
  // here; the empty suffix checks the profile folder itself.
  const std::wstring root = program.ProfilesRoot() + L"\\工作";
  for (const wchar_t* sub : {L"", L"\\Desktop", L"\\Cookies", L"\\Personal", L"\\Favorites", L"\\History",
                             L"\\Temporary Internet Files", L"\\Startup", L"\\Local AppData", L"\\AppData"})
    EXPECT_TRUE(IsDir(root + sub)) << Narrow(sub);
  EXPECT_TRUE(Exists(root + L"\\Desktop\\WinowsVelkor.lnk"));
  // Expected row: id 0, the title, '---' in the size column, the desktop folder path and an empty
  // last column.
  const Rows expected = {{"0", "工作", "---", Narrow(root + L"\\Desktop"), ""}};
  EXPECT_EQ(ReadRows(program.List(), kColumnCount), expected);
  EXPECT_EQ(SavedRows(program), expected);

  EXPECT_EQ(CreateByButton("plain"), "[plain]创建完毕！");
  const std::wstring plain = program.ProfilesRoot() + L"\\plain";
  EXPECT_TRUE(IsDir(plain + L"\\Desktop"));
  EXPECT_FALSE(IsDir(plain + L"\\Cookies"));  // a new opening starts with no option ticked
  SaveScreenshot(main, "main_window_rows");
}

TEST_F(ProfilesE2E, DuplicateQuestionEnterAndRefusedTitles) {
  // The duplicate check ignores case: "DESK" against the existing "desk" raises the reminder
  // instead of creating.
  ASSERT_EQ(CreateByButton("desk"), "[desk]创建完毕！");
  HWND window = OpenCreation();
  SetControlText(window, kIdTitle, "DESK");
  ClickButton(window, kIdCreate);
  HWND reminder = nullptr;
  // The reminder is a dialog-class (#32770) window looked up by its title.
  ASSERT_TRUE(WaitFor([&] { return (reminder = FindWindowOf(program.Pid(), L"#32770", L"友情提醒")) != nullptr; }));
  EXPECT_EQ(MessageBoxText(reminder), "列表中存在重复的名称了,您确定继续创建吗？");
  SaveScreenshot(reminder, "creation_reminder");
  // Cancelling empties the title box but keeps the creation window open, and no row is added.
  Answer(reminder, IDCANCEL);
  EXPECT_TRUE(WaitFor([&] { return ControlText(window, kIdTitle).empty(); }));
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(ReadRows(program.List(), kColumnCount).size(), 1u);

  // Enter in the title box creates without asking.
  SetControlText(window, kIdTitle, "desk");
  SetForegroundWindow(window);
  // Enter is posted straight to the title edit; the duplicate "desk" is created without the
  // reminder, making two rows.
  PostMessageW(GetDlgItem(window, kIdTitle), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Reply(program.Pid(), IDOK), "[desk]创建完毕！");
  EXPECT_EQ(ReadRows(program.List(), kColumnCount).size(), 2u);

  // A title that climbs out of the profiles root or holds a colon is refused. No folder appears
  // under the profiles root or the config root, and the catalogue keeps its two rows.
  for (const char* bad : {"..\\x", "a:b"}) {
    const std::string message = CreateByButton(bad);
    EXPECT_EQ(message.find("创建完毕"), std::string::npos) << message;
    EXPECT_FALSE(Exists(program.ProfilesRoot() + L"\\a"));
    EXPECT_FALSE(Exists(program.RunDir() / L"软件配置\\x"));
    EXPECT_EQ(SavedRows(program).size(), 2u);
    // The refused window is still open; closing it makes each bad title start from a new opening.
    PostMessageW(WaitWindow(program.Pid(), L"创建新桌面"), WM_CLOSE, 0, 0);
  }
}

TEST_F(ProfilesE2E, PropertiesAndDeletion) {
  ASSERT_EQ(CreateByButton("工作"), "[工作]创建完毕！");
  const std::wstring root = program.ProfilesRoot() + L"\\工作";
  HWND list = program.List();
  SelectRow(list, 0);
  ChooseCommand(main, kCmdProperties);
  HWND properties = WaitWindow(program.Pid(), L"桌面属性");
  ASSERT_TRUE(properties);
  EXPECT_EQ(ControlText(properties, PropertiesWindow::kIdTitle), "工作");
  EXPECT_EQ(ControlText(properties, PropertiesWindow::kIdSize), "---");
  SYSTEMTIME now;
  GetLocalTime(&now);
  // rfind from position 0 is a prefix test: only the leading year followed by 年 is compared, not
  // the rest of the date.
  EXPECT_EQ(ControlText(properties, PropertiesWindow::kIdDate).rfind(std::to_string(now.wYear) + "年", 0), 0u)
      << ControlText(properties, PropertiesWindow::kIdDate);
  SaveScreenshot(properties, "properties");
  // With no row selected, the open window is brought back, not refused.
  ShowWindow(properties, SW_MINIMIZE);
  ASSERT_TRUE(WaitFor([&] { return IsIconic(properties) != FALSE; }));
  // -1 clears the selection, so Properties has only the already open window to act on.
  SelectRow(list, -1);
  ChooseCommand(main, kCmdProperties);
  EXPECT_TRUE(WaitFor([&] { return !IsIconic(properties); }));
  EXPECT_FALSE(WaitMessageBox(program.Pid(), 500)) << "no question about the selection";
  EXPECT_EQ(ControlText(properties, PropertiesWindow::kIdTitle), "工作");
  ClickButton(properties, PropertiesWindow::kIdClose);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(properties); }));

  // A link inside the profile that points outside it: the folder it points to keeps
  // its files. (Wine shows a Unix symbolic link as a directory reparse point.) Beside
  // it a real folder "a." that the system would trim to the link's name "a".
  const std::wstring outside = program.RunDir() / L"outside";
  CreateDirectoryW(outside.c_str(), nullptr);
  test::WriteFileW(outside + L"\\precious.txt", "keep");
  ASSERT_TRUE(test::MakeUnixLink(outside, root + L"\\Desktop\\link"));
  ASSERT_TRUE(test::MakeUnixLink(outside, root + L"\\Desktop\\a"));
  ASSERT_TRUE(test::MakeUnixFolder(root + L"\\Desktop", "a."));
  test::WriteFileW(L"\\\\?\\" + root + L"\\Desktop\\a.\\inside.txt", "x");
  // Polls until the outside file can be reached through the link from the Windows side.
  ASSERT_TRUE(WaitFor([&] { return Exists(root + L"\\Desktop\\link\\precious.txt"); }));

  SelectRow(list, 0);
  ChooseCommand(main, kCmdDeleteDesktop);
  // Deleting asks twice; cancelling the first question changes nothing.
  EXPECT_EQ(Reply(program.Pid(), IDCANCEL), "您确认删除桌面信息吗？删除后将无法进行恢复！工作");
  ChooseCommand(main, kCmdDeleteDesktop);
  Reply(program.Pid(), IDOK);
  // Cancelling the second question also leaves the folders and the saved row in place.
  EXPECT_EQ(Reply(program.Pid(), IDCANCEL), "最后一次确认啦！~你真的真的要删除吗？删除后将无法进行恢复！工作");
  EXPECT_TRUE(IsDir(root + L"\\Desktop"));
  EXPECT_EQ(SavedRows(program).size(), 1u);

  // Third try: both questions confirmed, then the program's closing report follows.
  ChooseCommand(main, kCmdDeleteDesktop);
  Reply(program.Pid(), IDOK);
  Reply(program.Pid(), IDOK);
  // Wine cannot remove the links themselves, so the one closing message says the row
  // went and the links stayed, as links.
  const std::string left = Reply(program.Pid(), IDOK);
  EXPECT_TRUE(left.starts_with("桌面已经从列表中删除，但以下文件夹没有完全删除")) << left;
  EXPECT_NE(left.find("2 个链接无法删除"), std::string::npos) << left;
  EXPECT_EQ(left.find("正在使用"), std::string::npos) << left;
  // The file behind the links survives and the real "a." folder beside them is gone. The row
  // leaves both the list and the catalogue file.
  EXPECT_EQ(test::ReadFileW(outside + L"\\precious.txt"), "keep");
  EXPECT_FALSE(Exists(L"\\\\?\\" + root + L"\\Desktop\\a."));
  EXPECT_TRUE(ReadRows(list, kColumnCount).empty());
  EXPECT_TRUE(SavedRows(program).empty());
}

// With no selected row, the delete command answers with a prompt instead of acting.
TEST_F(ProfilesE2E, RowCommandsWithoutSelectionTell) {
  ChooseCommand(main, kCmdDeleteDesktop);
  EXPECT_EQ(Reply(program.Pid(), IDOK), "请先在列表中选择一个桌面！");
}

// Set up by hand before the start: one catalogue row whose folder does not exist, and one whose
// folder is named by both HKCU Desktop values, so it counts as the running profile. The guards put
// the registry values back when the test ends.
TEST(ProfilesOnDiskE2E, MissingFolderDateAndRunningProfileRefusal) {
  ASSERT_TRUE(test::RunningUnderWine());
  ProgramUnderTest program;
  CreateDirectoryW(program.ConfigRoot().c_str(), nullptr);
  const std::wstring running = program.RunDir() / L"running";
  CreateDirectoryW(running.c_str(), nullptr);
  RegistryTextGuard desktop(std::string(kShellFoldersKey) + "\\Desktop");
  desktop.Set(Narrow(running));
  // A profile runs only when both keys name its desktop.
  RegistryTextGuard userDesktop(std::string(kUserShellFoldersKey) + "\\Desktop");
  userDesktop.Set(Narrow(running));
  ASSERT_TRUE(program.WriteCatalogue(
      {{{"0", "gone", "---", Narrow(program.RunDir() / L"gone"), ""}}, {{"1", "in use", "---", Narrow(running), ""}}}));
  program.Start();
  HWND main = program.MainWindow();
  ASSERT_TRUE(main);
  // The properties show the size the list has: measured by then.
  ASSERT_TRUE(WaitFor([&] {
    const auto rows = ReadRows(program.List(), kColumnCount);
    // Row 0's folder is missing, yet once measured its size shows as 0 MB.
    return !rows.empty() && rows[0][kColSize] == "0 MB";
  }));

  SelectRow(program.List(), 0);
  ChooseCommand(main, kCmdProperties);
  HWND properties = WaitWindow(program.Pid(), L"桌面属性");
  ASSERT_TRUE(properties);
  // For a missing folder the date field holds this fixed text rather than the current day.
  EXPECT_EQ(ControlText(properties, PropertiesWindow::kIdDate), "1899年12月30日");
  EXPECT_EQ(ControlText(properties, PropertiesWindow::kIdSize), "0 MB");
  PostMessageW(properties, WM_CLOSE, 0, 0);

  SelectRow(program.List(), 1);
  ChooseCommand(main, kCmdDeleteDesktop);
  // Deleting the running profile is refused before any confirmation, and its folder stays.
  EXPECT_EQ(Reply(program.Pid(), IDOK), "您的桌面正在运行中，请先退出该桌面或切换其他桌面后再进行删除！");
  EXPECT_NE(GetFileAttributesW(running.c_str()), INVALID_FILE_ATTRIBUTES);
  // This test has no fixture, so it closes the program itself.
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitExit(5000), 0u);
}

TEST_F(ProfilesE2E, SettingsPasswordTrayAndExit) {
  ChooseCommand(main, kCmdSettings);
  HWND settings = WaitWindow(program.Pid(), L"系统设置");
  ASSERT_TRUE(settings);
  SaveScreenshot(settings, "settings");
  ClickButton(settings, SettingsWindow::kIdPassword);
  HWND input = WaitWindow(program.Pid(), L"安全密码");
  ASSERT_TRUE(input);
  SaveScreenshot(input, "settings_password");
  SetControlText(input, kIdInputText, "pw1");
  // IDOK is posted as the WM_COMMAND the input box's OK button would send.
  PostMessageW(input, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(Reply(program.Pid(), IDOK), "记录已更新，请牢记密码：pw1");
  PostMessageW(settings, WM_CLOSE, 0, 0);

  ChooseCommand(main, kCmdVersion);
  EXPECT_EQ(Reply(program.Pid(), IDOK), "本软件版本为:1.2");

  // Minimizing hides the main window, so the check is on visibility, not on the minimized state.
  PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }));
  PostMessageW(main, WM_APP + 1, 1, WM_LBUTTONDBLCLK);  // the tray icon's double click
  // The tray double click asks for the password set above before it shows the window.
  HWND ask = WaitWindow(program.Pid(), L"安全密码");    // the password set above
  ASSERT_TRUE(ask);
  SetControlText(ask, kIdInputText, "pw1");
  PostMessageW(ask, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) && !IsIconic(main); }));

  ChooseCommand(main, kCmdExit);
  // Cancelling the exit question keeps the process: after 500 ms WaitExit still reports
  // STILL_ACTIVE.
  EXPECT_EQ(Reply(program.Pid(), IDCANCEL), "您确定退出软件吗？");
  EXPECT_EQ(program.WaitExit(500), static_cast<DWORD>(STILL_ACTIVE));
  ChooseCommand(main, kCmdExit);
  Reply(program.Pid(), IDOK);
  EXPECT_EQ(program.WaitExit(3000), 0u);
}

TEST_F(ProfilesE2E, EscapeClosesEverySecondaryWindow) {
  ASSERT_EQ(CreateByButton("esc"), "[esc]创建完毕！");
  // Row 0 is selected so the commands that act on a row open their window instead of asking for a
  // selection.
  SelectRow(program.List(), 0);
  const struct {
    int command;
    const wchar_t* prefix;  // the title, up to any system suffix
  } windows[] = {{kCmdNewDesktop, L"创建新桌面"}, {kCmdRestore, L"还原到系统原来的桌面"},
                 {kCmdProperties, L"桌面属性"},   {kCmdClassify, L"桌面文件快速分类"},
                 {kCmdSearch, L"搜索窗口"},       {kCmdSettings, L"系统设置"}};
  for (const auto& w : windows) {
    ChooseCommand(main, w.command);
    HWND window = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      // Walks every top-level window and keeps a visible one of this process whose title starts
      // with the prefix; titles are read into 64 characters, longer than every prefix here.
      for (HWND h = nullptr; (h = FindWindowExW(nullptr, h, nullptr, nullptr));) {
        wchar_t title[64] = L"";
        GetWindowTextW(h, title, 64);
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        if (pid == program.Pid() && IsWindowVisible(h) && wcsncmp(title, w.prefix, wcslen(w.prefix)) == 0) window = h;
      }
      return window != nullptr;
    })) << Narrow(w.prefix);
    // Escape is posted to the window itself, not to a control inside it.
    PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(window); })) << Narrow(w.prefix);
  }
}

// Escape with a typed title asks first. Cancelling keeps both the window and the text; confirming
// closes it without creating a row.
TEST_F(ProfilesE2E, EscapeAsksBeforeDroppingATypedTitle) {
  HWND window = OpenCreation();
  ASSERT_TRUE(window);
  SetControlText(window, kIdTitle, "未保存");
  PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
  HWND box = WaitMessageBox(program.Pid());
  ASSERT_TRUE(box);
  EXPECT_EQ(MessageBoxText(box), "关闭窗口将丢弃已填写的内容，确定关闭吗？");
  SaveScreenshot(box, "creation_escape_question");
  Answer(box, IDCANCEL);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(ControlText(window, kIdTitle), "未保存");
  PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(Reply(program.Pid(), IDOK), "关闭窗口将丢弃已填写的内容，确定关闭吗？");
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(window); }));
  EXPECT_TRUE(ReadRows(program.List(), kColumnCount).empty());
}

// The menus of another process cannot be read under Wine; they are opened the way a
// user's keyboard and clicks would open them, and photographed.
TEST_F(ProfilesE2E, MenusOpenForTheEye) {
  // A popup menu is a visible window of the menu class in the program's process.
  const auto popupShown = [&] {
    for (HWND menu = nullptr; (menu = FindWindowExW(nullptr, menu, L"#32768", nullptr));) {
      DWORD pid = 0;
      GetWindowThreadProcessId(menu, &pid);
      if (pid == program.Pid() && IsWindowVisible(menu)) return true;
    }
    return false;
  };
  // The capture reaches 200 pixels past the window's right and bottom edges, so menus that drop
  // beyond them are in the picture.
  RECT area;
  GetWindowRect(main, &area);
  area.right += 200, area.bottom += 200;

  // SC_KEYMENU with no key selects the menu bar as Alt would; Down then opens its first menu.
  PostMessageW(main, WM_SYSCOMMAND, SC_KEYMENU, 0);
  PostMessageW(main, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_TRUE(WaitFor(popupShown)) << "menu bar";
  // The popup is found before it has surely finished painting; the pause gives it time before the
  // capture.
  Sleep(300);
  SaveScreenArea(area, "menu_bar_open");
  // The first Escape closes the open menu and the second leaves the menu bar.
  PostMessageW(main, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(main, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(WaitFor([&] { return !popupShown(); }));

  RECT list;
  GetWindowRect(program.List(), &list);
  // Puts the cursor inside the captured area before the tray icon's right-button message.
  SetCursorPos(list.left + 100, list.top + 60);
  PostMessageW(main, WM_APP + 1, 1, WM_RBUTTONUP);  // the tray icon's right button
  EXPECT_TRUE(WaitFor(popupShown)) << "tray menu";
  Sleep(300);
  SaveScreenArea(area, "tray_menu_open");
  // WM_CANCELMODE to the main window cancels the open popup menu.
  PostMessageW(main, WM_CANCELMODE, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return !popupShown(); }));

  // A right click on an empty part of the list opens the list's menu.
  PostMessageW(program.List(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 150));
  PostMessageW(program.List(), WM_RBUTTONUP, 0, MAKELPARAM(100, 150));
  EXPECT_TRUE(WaitFor(popupShown)) << "list menu";
  Sleep(300);
  SaveScreenArea(area, "list_menu_open");
  PostMessageW(main, WM_CANCELMODE, 0, 0);
  Sleep(300);
  // After all three menus, the main window must still be shown.
  EXPECT_TRUE(IsWindowVisible(main));
}

}  // namespace
}  // namespace velkor::e2e
