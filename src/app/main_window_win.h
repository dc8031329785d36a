// The start window: the catalogue list, its menus and tray icon, and everything
// reached from them.
#pragma once

#include <windows.h>

#include <deque>
#include <optional>
#include <string>

#include "app/main_menu.h"
#include "app/settings_window_win.h"
#include "app/single_instance_win.h"
#include "app/startup.h"
#include "catalogue/catalogue_context.h"
#include "catalogue/creation_window_win.h"
#include "catalogue/folder_sizes.h"
#include "catalogue/list_view_rows_win.h"
#include "catalogue/properties_window_win.h"
#include "catalogue/size_worker_win.h"
#include "platform/designed_window_win.h"
#include "platform/platform_ops.h"
#include "switching/restore_window_win.h"
#include "tools/classification_window_win.h"
#include "tools/search_window_win.h"

namespace velkor {

inline constexpr wchar_t kMainWindowClass[] = L"VelkorMainWindow";
inline constexpr UINT kTrayMessage = WM_APP + 1;
inline constexpr UINT kSwitchMessage = WM_APP + 2;  // runs the oldest waiting switch request
// WM_COPYDATA from a later start: switch to the profile with this title (UTF-8 bytes).
inline constexpr ULONG_PTR kSwitchRequestTag = 0x56535754;
inline constexpr UINT kSizeMessage = WM_APP + 3;  // a row's size, measured by the worker

// "托盘菜单" with one item per row above its own items, the desktop in use checked.
UniqueMenu BuildTrayMenu(const RowList& rows);

class MainWindow : public DesignedWindow {
 public:
  // `site`: the maker's web site, visited at start and opened by "公司网站".
  MainWindow(PlatformOps& ops, AppPaths paths, std::string site);

  // Creates and shows the window. False when another instance runs already; a
  // `switchTitle` is then handed to it, otherwise its window is shown.
  bool Create(int showCommand, std::optional<std::string> switchTitle);
  CatalogueContext& Context() { return context_; }

 protected:
  bool OnCreate() override;
  void OnCommand(int command, int code) override;
  void OnDpiChanged() override;
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void OnNotify(const NMHDR& header);
  void PopUp(const UniqueMenu& menu);
  // Adds the tray icon, trying again for a few seconds while the taskbar refuses it.
  void AddTrayIcon();
  void TryTrayIcon();
  void RemoveTrayIcon();
  void Hide();
  // Shows the window, once the start-up password (if one is stored) has been given.
  void Show();
  // Asks for the password while the window is hidden; false leaves it hidden.
  bool Unlocked(int tries);
  void ConfirmExit();
  // True once the first instance has taken the title.
  bool HandOverSwitch(HWND first, const std::string& title);
  bool TakeSwitchRequest(const COPYDATASTRUCT& data);
  void RunSwitchRequest();

  PlatformOps& ops_;
  AppPaths paths_;
  std::string site_;
  ListViewRows rows_;
  CatalogueContext context_;
  SizeWorker sizeWorker_{ops_, kSizeMessage};
  FolderSizes sizes_{[this](const std::vector<SizeJob>& jobs) { sizeWorker_.Replace(Handle(), jobs); }};
  bool asking_ = false;  // a password question is open
  std::optional<std::string> startSwitch_;
  std::deque<std::string> switchRequests_;  // titles, run one by one from the message loop
  HICON icon_ = nullptr;
  UINT taskbarCreated_ = 0;
  int trayTriesLeft_ = 0;
  SingleInstance instance_;
  CreationWindow creation_{context_};
  PropertiesWindow properties_{context_};
  SettingsWindow settings_{ops_, paths_.ExecutablePath(), paths_.ConfigRoot()};
  ClassificationWindow classification_{context_};
  SearchWindow search_{context_};
  RestoreWindow restore_{context_, sizes_};
};

}  // namespace velkor
