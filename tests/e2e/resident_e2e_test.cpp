/*
 * Tests the program's resident behaviour from outside: the HKCU Run value for auto-start, a /tray
 * start, the start-up password and a rejected command-line option. Each test starts a fresh copy
 * through ProgramUnderTest. It drives the settings window by control id, the password box by
 * window title and the message boxes in the order they come. Tests that touch the Run value hold a
 * RunValueCleared for their whole length. Password tests first store a password through the
 * settings window with StoreAPassword, then start the program again in the same run folder, where
 * the password file stays.
 */
#include <gtest/gtest.h>

#include "app/auto_start.h"
#include "app/main_menu.h"
#include "app/settings.h"
#include "driver_win.h"
#include "platform/input_box_win.h"
#include "platform/platform_ops_win.h"

namespace velkor::e2e {
namespace {

// Control ids of the auto-start and password check boxes in the settings window.
enum : int { kAutoStartBox = 101, kPasswordBox = 102 };

// Full path of the auto-start value, Run key plus value name, in the form ReadRegText and
// WriteRegText take.
const std::string kRunValuePath = std::string(kRunKey) + "\\" + kAutoStartValue;

std::string RunValue() { return Win32PlatformOps().ReadRegText(RegRoot::CurrentUser, kRunValuePath); }

// The prefix's system would start the program from a Run value left behind.
struct RunValueCleared {
  // Cleared at both ends, so neither a value from before the test nor one it made survives it.
  RunValueCleared() { Clear(); }
  ~RunValueCleared() { Clear(); }
  static void Clear() { Win32PlatformOps().DeleteRegValue(RegRoot::CurrentUser, kRunKey, kAutoStartValue); }
};

// True once the program's window thread has finished starting and serves messages.
bool Serving(HWND window) {
  DWORD_PTR result = 0;
  // WM_NULL with SMTO_BLOCK returns only once the window's thread pumps messages; zero means it
  // did not do so within 10 s.
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &result) != 0;
}

// Opens the menu bar's first menu with a click on it, as a user would, and keeps a
// picture of it.
void ShowFirstMenu(DWORD pid, HWND main, const std::string& shot) {
  // Half a menu-bar height above the client area's top edge and 20 px in, the point lies on the
  // menu bar's first item once turned into screen coordinates.
  POINT at{20, -GetSystemMetrics(SM_CYMENU) / 2};
  ClientToScreen(main, &at);
  SetCursorPos(at.x, at.y);
  // WM_NCLBUTTONDOWN with HTMENU and screen coordinates opens the menu under that point, as a
  // click there would.
  PostMessageW(main, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(at.x, at.y));
  HWND popup = nullptr;
  // A popup menu has class #32768. The wait's own result is not checked; the found handle is.
  WaitFor([&] { return (popup = FindWindowOf(pid, L"#32768", nullptr)) && IsWindowVisible(popup); });
  ASSERT_TRUE(popup);
  RECT area;
  GetWindowRect(main, &area);
  RECT menu;
  GetWindowRect(popup, &menu);
  // The picture covers the window and the popup together, since the popup may hang outside the
  // window.
  UnionRect(&area, &area, &menu);
  SaveScreenArea(area, shot);
  PostMessageW(main, WM_CANCELMODE, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(popup); }));
}

TEST(ResidentE2E, SettingsReachableAndAutoStartWrittenAndRemoved) {
  ASSERT_TRUE(test::RunningUnderWine());
  const RunValueCleared cleared;
  ProgramUnderTest program;
  program.Start();
  HWND main = program.MainWindow();
  ASSERT_TRUE(main);
  ShowFirstMenu(program.Pid(), main, "settings_menu");

  ChooseCommand(main, kCmdSettings);
  HWND settings = WaitWindow(program.Pid(), L"系统设置");
  ASSERT_TRUE(settings);
  // The Run value was cleared before the start, so auto-start begins unticked.
  EXPECT_FALSE(IsChecked(settings, kAutoStartBox));
  ClickButton(settings, kAutoStartBox);
  // The expected command is built from this copy's exe path in the run folder.
  const std::string command = AutoStartCommand(Narrow(program.Exe()));
  EXPECT_TRUE(WaitFor([&] { return RunValue() == command; })) << RunValue();
  SaveScreenshot(settings, "settings_auto_start");
  PostMessageW(settings, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(settings); }));

  // Opened again, the box shows the stored value; unticked, the value goes.
  ChooseCommand(main, kCmdSettings);
  settings = WaitWindow(program.Pid(), L"系统设置");
  ASSERT_TRUE(settings);
  EXPECT_TRUE(IsChecked(settings, kAutoStartBox));
  ClickButton(settings, kAutoStartBox);
  // Done only when the value is gone from the Run key and the box shows unticked.
  EXPECT_TRUE(WaitFor([&] {
    std::vector<RegValue> values;
    Win32PlatformOps().ReadRegValues(RegRoot::CurrentUser, kRunKey, values);
    for (const RegValue& v : values)
      if (v.name == kAutoStartValue) return false;
    return !IsChecked(settings, kAutoStartBox);
  }));
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitExit(5000), 0u);
}

TEST(ResidentE2E, TrayStartShowsNoWindowAndCorrectsAMovedRunValue) {
  ASSERT_TRUE(test::RunningUnderWine());
  const RunValueCleared cleared;
  // Leaves a Run value that names another folder; the /tray start is expected to rewrite it to
  // this copy's path.
  Win32PlatformOps().WriteRegText(RegRoot::CurrentUser, kRunValuePath, "\"C:\\old place\\WindowsVelkor.exe\" /tray");
  ProgramUnderTest program;
  program.Start(L"/tray");
  // With /tray the main window exists but stays hidden, so MainWindow, which waits for a visible
  // window, would not find it.
  HWND main = program.HiddenMainWindow();
  ASSERT_TRUE(main);
  // Waiting until the window serves messages gives the hidden check weight; a window not yet shown
  // at all would pass it too.
  ASSERT_TRUE(Serving(main));
  EXPECT_FALSE(IsWindowVisible(main));
  // The window answers while its start-up waits on the shell's tray, so the correction may come after.
  const std::string command = AutoStartCommand(Narrow(program.Exe()));
  EXPECT_TRUE(WaitFor([&] { return RunValue() == command; })) << RunValue();

  PostMessageW(main, WM_APP + 1, 1, WM_LBUTTONDBLCLK);  // the tray icon's double click
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) && !IsIconic(main); }));
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitExit(5000), 0u);
}

// Answers the password question of the first process with `typed`.
void AnswerPassword(DWORD pid, const std::string& typed) {
  HWND ask = WaitWindow(pid, L"安全密码");
  ASSERT_TRUE(ask);
  // When asking, the box masks what is typed; StoreAPassword checks that setting a new one shows
  // it as typed.
  EXPECT_TRUE(GetWindowLongW(GetDlgItem(ask, kIdInputText), GWL_STYLE) & ES_PASSWORD);
  SetControlText(ask, kIdInputText, typed);
  PostMessageW(ask, WM_COMMAND, IDOK, 0);
}

// Starts the program, sets `password` in its settings window as a user does, and ends it.
void StoreAPassword(ProgramUnderTest& program, const std::string& password) {
  program.Start();
  HWND main = program.MainWindow();
  ASSERT_TRUE(main);
  ChooseCommand(main, kCmdSettings);
  HWND settings = WaitWindow(program.Pid(), L"系统设置");
  ASSERT_TRUE(settings);
  EXPECT_FALSE(IsChecked(settings, kPasswordBox));
  ClickButton(settings, kPasswordBox);
  HWND input = WaitWindow(program.Pid(), L"安全密码");
  ASSERT_TRUE(input);
  EXPECT_FALSE(GetWindowLongW(GetDlgItem(input, kIdInputText), GWL_STYLE) & ES_PASSWORD) << "set as typed";
  SetControlText(input, kIdInputText, password);
  PostMessageW(input, WM_COMMAND, IDOK, 0);
  // The confirmation repeats the new password, and only after it does the box show ticked.
  EXPECT_EQ(Reply(program.Pid(), IDOK), "记录已更新，请牢记密码：" + password);
  EXPECT_TRUE(WaitFor([&] { return IsChecked(settings, kPasswordBox); }));
  PostMessageW(main, WM_CLOSE, 0, 0);
  ASSERT_EQ(program.WaitExit(5000), 0u);
}

TEST(ResidentE2E, PasswordAskedBeforeTheWindowShows) {
  ASSERT_TRUE(test::RunningUnderWine());
  ProgramUnderTest program;
  StoreAPassword(program, "开门 pw");
  const std::wstring file = program.ConfigRoot() + L"\\" + Widen(kPasswordFileName);
  // The stored file's bytes do not contain the password's first word as the test's string holds
  // it.
  EXPECT_EQ(test::ReadFileW(file).find("开门"), std::string::npos);

  // The next start asks before any window shows: a wrong answer, then the right one.
  program.Start();
  HWND ask = WaitWindow(program.Pid(), L"安全密码");
  ASSERT_TRUE(ask);
  SaveScreenshot(ask, "password_at_start");
  // While the password is asked, no visible main window of this process exists yet.
  EXPECT_FALSE(FindWindowOf(program.Pid(), L"VelkorMainWindow", nullptr) &&
               IsWindowVisible(FindWindowOf(program.Pid(), L"VelkorMainWindow", nullptr)));
  AnswerPassword(program.Pid(), "开门");
  // A leading part of the password is refused.
  EXPECT_EQ(Reply(program.Pid(), IDOK), "密码错误！");
  AnswerPassword(program.Pid(), "开门 pw");
  HWND main = program.MainWindow();
  ASSERT_TRUE(main);

  // Hidden to the tray, it asks again before it shows; a wrong answer leaves it hidden.
  PostMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }));
  PostMessageW(main, WM_APP + 1, 1, WM_LBUTTONDBLCLK);  // the tray icon's double click
  // From the tray, three wrong answers keep the process running and the window hidden; the show
  // command then asks again.
  for (int i = 0; i < 3; ++i) {
    AnswerPassword(program.Pid(), "x");
    EXPECT_EQ(Reply(program.Pid(), IDOK), "密码错误！");
  }
  EXPECT_FALSE(IsWindowVisible(main));
  ChooseCommand(main, kCmdShow);
  AnswerPassword(program.Pid(), "开门 pw");
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) && !IsIconic(main); }));

  // Unticking asks for it, then clears it.
  ChooseCommand(main, kCmdSettings);
  HWND settings = WaitWindow(program.Pid(), L"系统设置");
  ASSERT_TRUE(settings);
  EXPECT_TRUE(IsChecked(settings, kPasswordBox));
  ClickButton(settings, kPasswordBox);
  AnswerPassword(program.Pid(), "开门 pw");
  EXPECT_EQ(Reply(program.Pid(), IDOK), "密码已清除！");
  // Clearing the password removes its file.
  EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitExit(5000), 0u);
}

TEST(ResidentE2E, ThreeWrongPasswordsEndTheStartAndADamagedFileLocksNobodyOut) {
  ASSERT_TRUE(test::RunningUnderWine());
  ProgramUnderTest program;
  StoreAPassword(program, "pw");

  program.Start();
  // At start-up, three wrong answers end the process, with exit code 0.
  for (int i = 0; i < 3; ++i) {
    AnswerPassword(program.Pid(), "no");
    EXPECT_EQ(Reply(program.Pid(), IDOK), "密码错误！");
  }
  EXPECT_EQ(program.WaitExit(5000), 0u);

  const std::wstring file = program.ConfigRoot() + L"\\" + Widen(kPasswordFileName);
  // An empty file and one with a header line but an unreadable body are both reported as damaged.
  // The program then opens without a password and leaves the file's bytes as they were.
  for (const std::string& damaged : {std::string(), std::string("VelkorPassword 1\ngarbage\n")}) {
    test::WriteFileW(file, damaged);
    program.Start();
    EXPECT_NE(Reply(program.Pid(), IDOK).find("已损坏"), std::string::npos);
    HWND main = program.MainWindow();
    ASSERT_TRUE(main);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitExit(5000), 0u);
    EXPECT_EQ(test::ReadFileW(file), damaged);
  }
}

TEST(ResidentE2E, UnknownOptionIsExplainedAndStartsNothing) {
  ASSERT_TRUE(test::RunningUnderWine());
  ProgramUnderTest program;
  // /hide is no option; the box names it along with the options that are accepted, and after OK
  // the process ends with no main window.
  program.Start(L"/hide");
  HWND box = WaitMessageBox(program.Pid());
  ASSERT_TRUE(box);
  const std::string text = MessageBoxText(box);
  EXPECT_NE(text.find("/hide"), std::string::npos) << text;
  EXPECT_NE(text.find("/tray"), std::string::npos) << text;
  EXPECT_NE(text.find("/switch <桌面标题>"), std::string::npos) << text;
  SaveScreenshot(box, "unknown_option");
  Answer(box, IDOK);
  EXPECT_EQ(program.WaitExit(5000), 0u);
  EXPECT_FALSE(FindWindowOf(program.Pid(), L"VelkorMainWindow", nullptr));
}

}  // namespace
}  // namespace velkor::e2e
