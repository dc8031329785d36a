// Starts the program on a prepared run folder and watches it from outside: the time to
// a visible main window, then the longest time its window thread took to answer, asked
// every 20 ms, during start-up, "刷新显示" and a switch. Prints one line per phase.
//
//   startup_probe --catalogue FILE DESKTOP...   writes a catalogue of these desktops
//   startup_probe EXE TITLE                     runs and measures; TITLE is switched to
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/main_menu.h"
#include "app/main_window_win.h"
#include "catalogue/catalogue_file.h"
#include "platform/handles_win.h"
#include "platform/platform_ops_win.h"
#include "platform/text_win.h"
#include "tools/search_window_win.h"

namespace {

using namespace velkor;

double Now() {
  static const double perMs = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart / 1000.0;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart / perMs;
}

HWND MainOf(DWORD pid, bool visibleOnly) {
  for (HWND w = FindWindowExW(nullptr, nullptr, kMainWindowClass, nullptr); w;
       w = FindWindowExW(nullptr, w, kMainWindowClass, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == pid && (!visibleOnly || IsWindowVisible(w))) return w;
  }
  return nullptr;
}

// Asks the window every 20 ms from a thread of its own; keeps the longest wait.
class AnswerWatch {
 public:
  explicit AnswerWatch(DWORD pid) : thread_([this, pid] { Run(pid); }) {}
  ~AnswerWatch() { Stop(); }
  // The longest wait since the last call.
  double TakeLongest() { return longest_.exchange(0); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run(DWORD pid) {
    while (!stop_) {
      const double asked = Now();
      if (HWND w = MainOf(pid, false)) {
        DWORD_PTR r = 0;
        SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &r);
        const double waited = Now() - asked;
        double seen = longest_.load();
        while (waited > seen && !longest_.compare_exchange_weak(seen, waited)) {
        }
      }
      const double next = asked + 20 - Now();
      if (next > 0) Sleep(static_cast<DWORD>(next));
    }
  }
  std::atomic<bool> stop_{false};
  std::atomic<double> longest_{0};
  std::thread thread_;
};

int WriteCatalogue(int argc, wchar_t** argv) {
  std::vector<CatalogueRow> rows;
  for (int i = 3; i < argc; ++i) {
    std::string title = "p";
    title += std::to_string(i - 2);
    // The list keeps its texts in the ANSI code page, as the program reads them.
    std::string path;
    if (!Win32PlatformOps().ToAnsi(Narrow(argv[i]), path)) return 1;
    rows.push_back({{std::to_string(i - 3), title, "---", path, ""}});
  }
  const std::string bytes = EncodeCatalogue(rows, kColumnCount);
  UniqueFile file(CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc >= 3 && std::wstring(argv[1]) == L"--catalogue") return WriteCatalogue(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: startup_probe EXE TITLE SEARCH_FOLDER | --catalogue FILE DESKTOP...\n");
    return 2;
  }
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  const double started = Now();
  if (!CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 1;
  UniqueHandle process(pi.hProcess), thread(pi.hThread);
  AnswerWatch watch(pi.dwProcessId);
  HWND main = nullptr;
  while (!(main = MainOf(pi.dwProcessId, true)) && Now() - started < 60000) Sleep(1);
  const double visible = Now() - started;
  if (!main) return 1;
  // Sizes arrive after the window shows: the phase lasts until they may all have come.
  Sleep(2000);
  std::printf("visible %.1f\nstartup %.1f\n", visible, watch.TakeLongest());
  // The figures mean something only when the list holds the profiles.
  HWND list = FindWindowExW(main, nullptr, L"SysListView32", nullptr);
  std::printf("rows %d\n", static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)));

  // Sent rather than posted: the time it takes is the time the window thread spends in it.
  const double refreshAsked = Now();
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(main, WM_COMMAND, kCmdRefresh, 0, SMTO_NORMAL, 30000, &ignored);
  std::printf("refresh-call %.1f\n", Now() - refreshAsked);
  Sleep(2000);
  std::printf("refresh %.1f\n", watch.TakeLongest());

  const std::string title = Narrow(argv[2]);
  COPYDATASTRUCT data{kSwitchRequestTag, static_cast<DWORD>(title.size()), const_cast<char*>(title.data())};
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 30000, &answer);
  Sleep(2000);
  std::printf("switch %.1f\n", watch.TakeLongest());

  // A search of the first profile's tree for a text none of its files holds.
  PostMessageW(main, WM_COMMAND, kCmdSearch, 0);
  HWND search = nullptr;
  for (const double opened = Now(); !(search = FindWindowW(kSearchWindowClass, nullptr)) && Now() - opened < 10000;)
    Sleep(10);
  if (!search) return 1;
  SetDlgItemTextW(search, kIdSearchDir, argv[3]);
  SetDlgItemTextW(search, kIdTextPattern, L"velkor-none-such-text");
  const double searched = Now();
  PostMessageW(search, WM_COMMAND, MAKEWPARAM(kIdFind, BN_CLICKED), 0);
  HWND find = GetDlgItem(search, kIdFind);
  while (IsWindowEnabled(find) && Now() - searched < 5000) Sleep(1);  // started
  while (!IsWindowEnabled(find) && Now() - searched < 600000) Sleep(5);
  std::printf("search-time %.1f\nsearch %.1f\n", Now() - searched, watch.TakeLongest());
  std::fflush(stdout);
  watch.Stop();
  TerminateProcess(process.get(), 0);
  WaitForSingleObject(process.get(), 10000);
  return 0;
}
