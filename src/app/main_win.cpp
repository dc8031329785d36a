// Program entry: COM and the common controls, the main window, the message loop.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_window_win.h"
#include "platform/handles_win.h"
#include "platform/platform_ops_win.h"
#include "platform/text_win.h"
#include "platform/win_util_win.h"

// The site as one piece of data in the program (external, so it is kept whole), where
// a look at the built file finds it.
extern const char kVelkorSiteAddress[] = VELKOR_SITE_ADDRESS;

namespace {

std::string ExecutablePath() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return velkor::Narrow(path);
}

// The arguments after the program's name, split by the system's own rules.
std::vector<std::string> Arguments() {
  int count = 0;
  const velkor::UniqueLocal argv(CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::string> args;
  for (int i = 1; argv && i < count; ++i) args.push_back(velkor::Narrow(reinterpret_cast<PWSTR*>(argv.get())[i]));
  return args;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  velkor::Win32PlatformOps ops;
  const velkor::StartOptions options = velkor::ParseCommandLine(Arguments());
  if (options.unknown) {
    ops.ShowMessage(velkor::UnknownOptionMessage(*options.unknown), velkor::Buttons::Ok);
    return 0;
  }
  const velkor::ComInit com;
  INITCOMMONCONTROLSEX icc{sizeof(icc),
                           ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);

  const velkor::AppPaths paths = velkor::AppPaths::FromExecutable(ExecutablePath());
  SetCurrentDirectoryW(velkor::Widen(paths.runDir + "\\").c_str());

  // The build names the site: the maker's for the program users get, a local server
  // for the copy the end-to-end tests start.
  velkor::MainWindow window(ops, paths, kVelkorSiteAddress);
  if (window.Create(options.tray || options.switchTitle ? SW_HIDE : showCommand, options.switchTitle)) {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) velkor::DispatchWindowMessage(msg);
  }
  return 0;
}
