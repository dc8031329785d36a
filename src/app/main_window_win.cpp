#include "app/main_window_win.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "app/auto_start.h"
#include "app/resident.h"
#include "app/settings.h"
#include "catalogue/catalogue_view.h"
#include "catalogue/profile_commands.h"
#include "platform/failure_log_win.h"
#include "platform/menu_builder_win.h"
#include "platform/text_win.h"
#include "platform/win_util_win.h"
#include "switching/shell_backup.h"
#include "switching/shell_folders.h"
#include "switching/shell_restart.h"
#include "switching/switching.h"
#include "web/startup_visit_win.h"

namespace velkor {
namespace {

enum : int { kIdList = 1001 };
constexpr UINT kTrayId = 1;
constexpr UINT_PTR kTrayRetryTimer = 1;
constexpr UINT kTrayRetryMs = 250;
constexpr int kStartTries = 3;
constexpr int kTrayTries = 20;  // five seconds

constexpr ControlSpec kControls[] = {
    design::ListView(kIdList, "超级列表框1", {0, 0, 496, 232})
        .Style(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER),
};

// The title depends on the system and is set as the window is created.
constexpr WindowDesign kDesign{kMainWindowClass, nullptr, 505, 283, kControls, 50, 50};

constexpr DWORD kSwitchRequestLimit = 64 * 1024;

constexpr char kContactLink[] = "tencent://Message/?Uin=80012345&websiteName=velkor-soft&Menu=yes";

}  // namespace

UniqueMenu BuildTrayMenu(const RowList& rows) {
  UniqueMenu menu = BuildPopupMenu(kTrayMenu);
  const std::vector<TrayRowItem> items = TrayRowItems(rows);
  const int count = std::min<int>(static_cast<int>(items.size()), kCmdTrayRowEnd - kCmdTrayRowFirst);
  if (count > 0) InsertMenuW(menu.get(), 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
  for (int i = count - 1; i >= 0; --i)
    InsertMenuW(menu.get(), 0, MF_BYPOSITION | MF_STRING | (items[i].checked ? MF_CHECKED : MF_UNCHECKED),
                kCmdTrayRowFirst + i, Widen(items[i].caption).c_str());
  return menu;
}

MainWindow::MainWindow(PlatformOps& ops, AppPaths paths, std::string site)
    : DesignedWindow(kDesign, KeyHandling::Plain),
      ops_(ops),
      paths_(std::move(paths)),
      site_(std::move(site)),
      context_{ops_, rows_, paths_} {}

bool MainWindow::Create(int showCommand, std::optional<std::string> switchTitle) {
  startSwitch_ = std::move(switchTitle);
  if (!CreateFromDesign(BuildMenuBar(kMainMenu).release())) return false;
  // Three wrong answers, or Cancel, before the window ever showed end the program.
  if (showCommand != SW_HIDE && !Unlocked(kStartTries)) {
    DestroyWindow(Handle());
    return false;
  }
  ShowWindow(Handle(), showCommand);
  UpdateWindow(Handle());
  return true;
}

bool MainWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  result = 0;
  switch (msg) {
    case WM_SIZE:
      if (wp == SIZE_MINIMIZED) Hide();
      return true;
    case WM_INITMENUPOPUP:
      // The way back is offered only while a backup can be read.
      EnableMenuItem(reinterpret_cast<HMENU>(wp), kCmdExactRestore,
                     MF_BYCOMMAND | (BackupAvailable(ops_, paths_.ConfigRoot()) ? MF_ENABLED : MF_GRAYED));
      return true;
    case WM_NOTIFY: OnNotify(*reinterpret_cast<const NMHDR*>(lp)); return true;
    case WM_COPYDATA: result = TakeSwitchRequest(*reinterpret_cast<const COPYDATASTRUCT*>(lp)); return true;
    case kSwitchMessage: RunSwitchRequest(); return true;
    case kSizeMessage: {
      const std::unique_ptr<SizeAnswer> answer = TakePosted<SizeAnswer>(lp);
      sizes_.Accept(rows_, answer->job, answer->bytes);
      return true;
    }
    case kTrayMessage:
      if (LOWORD(lp) == WM_LBUTTONDBLCLK) Show();
      if (LOWORD(lp) == WM_RBUTTONUP) PopUp(BuildTrayMenu(rows_));
      return true;
    case WM_TIMER:
      if (wp == kTrayRetryTimer) TryTrayIcon();
      return true;
    case WM_DESTROY:
      sizeWorker_.Stop();
      sizeWorker_.DropPosted(Handle());
      KillTimer(Handle(), kTrayRetryTimer);
      RemoveTrayIcon();
      PostQuitMessage(0);
      return true;
  }
  if (msg == taskbarCreated_ && msg != 0) {
    AddTrayIcon();  // the shell started again: the icon must be added anew
    return true;
  }
  return false;
}

void MainWindow::OnDpiChanged() { ScaleCatalogueColumns(rows_.Handle(), Dpi()); }

bool MainWindow::OnCreate() {
  const auto reachFirst = [this](HWND first) {
    if (startSwitch_) return HandOverSwitch(first, *startSwitch_);
    return PostMessageW(first, WM_COMMAND, kCmdShow, 0) != 0;  // the first asks for the password if it must
  };
  const auto unreached = [this] {
    if (startSwitch_) ops_.ShowMessage("正在运行的程序没有回应，没有切换到桌面：" + *startSwitch_, Buttons::Ok);
  };
  if (instance_.AnotherIsRunning(ops_, kSingleInstanceName, Handle(), true, kMainWindowClass, reachFirst, unreached))
    return false;
  // Queued before anything below waits on another process, which lets a later start's
  // title in: this start's own switch comes first.
  if (startSwitch_) {
    switchRequests_.push_back(*startSwitch_);
    PostMessageW(Handle(), kSwitchMessage, 0, 0);
  }
  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  icon_ = reinterpret_cast<HICON>(GetClassLongPtrW(Handle(), GCLP_HICON));
  if (!icon_) icon_ = LoadIconW(nullptr, IDI_APPLICATION);
  AddTrayIcon();

  SetWindowTextW(Handle(), Widen(MainWindowTitle(OsGenerationOf(ops_.Version()))).c_str());
  EnsureConfigFolders(ops_, paths_);
  CorrectAutoStart(ops_, paths_.ExecutablePath());

  HWND list = Control(kIdList);
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_INFOTIP);
  AddCatalogueColumns(list);
  ScaleCatalogueColumns(list, Dpi());
  rows_.Attach(list);

  // A switch or restore cut off last time is put back first, so the list shows what the
  // keys then hold.
  FinishCutOffStep(ops_, paths_.ConfigRoot());
  context_.catalogueFileKept = !StartupFill(rows_, paths_.CatalogueFile(), ops_, sizes_);
  StartStartupVisit(site_);
  return true;
}

void MainWindow::OnCommand(int command, int /*code*/) {
  switch (command) {
    case kCmdNewDesktop: creation_.OpenOnce(); break;
    case kCmdClassify: classification_.OpenOnce(); break;
    case kCmdSettings: settings_.OpenOnce(); break;
    case kCmdDeleteDesktop: DeleteProfile(context_); break;
    case kCmdOpenDesktop: OpenProfileFolder(context_); break;
    case kCmdProperties:
      // An open window is brought back whatever the selection; a new one needs a row.
      if (properties_.IsOpen() || SelectedRowOrTell(context_) >= 0) properties_.OpenOnce();
      break;
    case kCmdToTray: Hide(); break;
    case kCmdShow: Show(); break;
    case kCmdExit: ConfirmExit(); break;
    case kCmdVersion: ops_.ShowMessage(kVersionMessage, Buttons::Ok); break;
    case kCmdContact: ops_.ShellOpen("open", kContactLink); break;
    case kCmdWebsite: ops_.ShellOpen("open", site_); break;
    case kCmdRefresh: RefreshDisplay(rows_, ops_, sizes_); break;
    case kCmdSearch: search_.OpenOnce(); break;
    case kCmdEnterDesktop: {
      WaitCursor busy;
      SwitchToProfile(rows_, ops_, paths_.runDir, sizes_);
      break;
    }
    case kCmdRestartShell: ShellRestart(ops_); break;
    case kCmdRestore: restore_.OpenOnce(); break;
    case kCmdExactRestore: RestoreFromBackup(ops_, rows_, sizes_, paths_.ConfigRoot()); break;
    default:
      if (command >= kCmdTrayRowFirst && command - kCmdTrayRowFirst < rows_.RowCount()) {
        WaitCursor busy;
        SwitchToRow(rows_, ops_, paths_.runDir, sizes_, command - kCmdTrayRowFirst);
      }
  }
}

void MainWindow::OnNotify(const NMHDR& header) {
  if (header.idFrom != kIdList) return;
  if (header.code == NM_RCLICK) PopUp(BuildPopupMenu(kListMenu));
  if (header.code == NM_DBLCLK) SwitchOnDoubleClick(rows_, ops_, paths_.runDir, sizes_);
  if (header.code == LVN_GETINFOTIPW)
    rows_.FillInfoTip(*reinterpret_cast<NMLVGETINFOTIPW*>(const_cast<NMHDR*>(&header)));
}

void MainWindow::PopUp(const UniqueMenu& menu) { PopUpMenuAtCursor(Handle(), menu.get(), 3); }

void MainWindow::AddTrayIcon() {
  // A taskbar that has just started may not take icons yet (the program ends the
  // shell itself when switching): tried again for a few seconds.
  trayTriesLeft_ = kTrayTries;
  TryTrayIcon();
}

void MainWindow::TryTrayIcon() {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = Handle();
  data.uID = kTrayId;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayMessage;
  data.hIcon = icon_;
  lstrcpynW(data.szTip, Widen(kTrayTip).c_str(), ARRAYSIZE(data.szTip));
  // Taken, or still there from before: nothing more to do.
  if (Shell_NotifyIconW(NIM_ADD, &data) || Shell_NotifyIconW(NIM_MODIFY, &data)) {
    KillTimer(Handle(), kTrayRetryTimer);
  } else if (--trayTriesLeft_ > 0) {
    SetTimer(Handle(), kTrayRetryTimer, kTrayRetryMs, nullptr);
  } else {
    Failed(L"Shell_NotifyIconW", L"NIM_ADD");
    KillTimer(Handle(), kTrayRetryTimer);
  }
}

void MainWindow::RemoveTrayIcon() {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = Handle();
  data.uID = kTrayId;
  Shell_NotifyIconW(NIM_DELETE, &data);
}

void MainWindow::Hide() { ShowWindow(Handle(), SW_HIDE); }

bool MainWindow::Unlocked(int tries) {
  if (asking_) return false;
  asking_ = true;
  const bool open = Unlock(ops_, paths_.ConfigRoot(), tries);
  asking_ = false;
  return open;
}

void MainWindow::Show() {
  if (!IsWindowVisible(Handle()) && !Unlocked(kStartTries)) return;
  ShowWindow(Handle(), SW_SHOW);
  ShowWindow(Handle(), SW_SHOWNORMAL);
}

bool MainWindow::HandOverSwitch(HWND first, const std::string& title) {
  COPYDATASTRUCT data{kSwitchRequestTag, static_cast<DWORD>(title.size()), const_cast<char*>(title.data())};
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(first, WM_COPYDATA, reinterpret_cast<WPARAM>(Handle()), reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG, 2000, &answer) &&
         answer;
}

bool MainWindow::TakeSwitchRequest(const COPYDATASTRUCT& data) {
  if (data.dwData != kSwitchRequestTag || data.cbData > kSwitchRequestLimit || (data.cbData && !data.lpData))
    return false;
  // The sender waits for this answer: the switch itself runs later from the message loop.
  switchRequests_.emplace_back(static_cast<const char*>(data.lpData), data.cbData);
  PostMessageW(Handle(), kSwitchMessage, 0, 0);
  return true;
}

void MainWindow::RunSwitchRequest() {
  if (switchRequests_.empty()) return;
  const std::string title = std::move(switchRequests_.front());
  switchRequests_.pop_front();
  WaitCursor busy;
  SwitchToTitle(rows_, ops_, paths_.runDir, sizes_, title);
}

void MainWindow::ConfirmExit() {
  if (ops_.ShowMessage("您确定退出软件吗？", Buttons::OkCancel) == kOk) DestroyWindow(Handle());
}

}  // namespace velkor
