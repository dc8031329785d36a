#include "app/single_instance_win.h"

#include "platform/text_win.h"
#include "platform/win_util_win.h"

namespace velkor {
namespace {

bool IsOtherInstanceWindow(HWND window, HWND own, const wchar_t* windowClass) {
  wchar_t cls[64] = L"";
  DWORD pid = 0;
  return window && window != own && IsWindow(window) && GetClassNameW(window, cls, ARRAYSIZE(cls)) &&
         wcscmp(cls, windowClass) == 0 && GetWindowThreadProcessId(window, &pid) && pid != GetCurrentProcessId();
}

}  // namespace

bool SingleInstance::AnotherIsRunning(PlatformOps& ops, const char* name, HWND window, bool store,
                                      const wchar_t* windowClass, const std::function<bool(HWND first)>& reachFirst,
                                      const std::function<void()>& unreached) {
  constexpr DWORD kTryMs = 30000, kPauseMs = 100;
  UniqueHandle mutex(CreateMutexW(nullptr, TRUE, Widen(name).c_str()));
  if (mutex && WaitForSingleObject(mutex.get(), 100) == WAIT_TIMEOUT) {
    if (!store) return true;
    bool becameFirst = false;
    for (const DWORD start = GetTickCount(); GetTickCount() - start < kTryMs; Sleep(kPauseMs)) {
      HWND first = reinterpret_cast<HWND>(static_cast<uintptr_t>(ops.ReadRegNumber(RegRoot::LocalMachine, name)));
      // A user who may not write at the root of HKEY_LOCAL_MACHINE leaves the value
      // missing or stale: find the first instance by its window class instead.
      if (!IsOtherInstanceWindow(first, window, windowClass)) {
        first = nullptr;
        ForEachTopLevelWindow([&](HWND other) {
          if (IsOtherInstanceWindow(other, window, windowClass)) first = other;
          return first == nullptr;
        });
      }
      if (first && reachFirst(first)) return true;
      // The other has ended meanwhile: this one is first now.
      if ((becameFirst = WaitForSingleObject(mutex.get(), 0) != WAIT_TIMEOUT)) break;
    }
    if (!becameFirst) {
      unreached();
      return true;
    }
  }
  if (store)
    ops.WriteRegNumber(RegRoot::LocalMachine, name, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)));
  mutex_ = std::move(mutex);
  return false;
}

}  // namespace velkor
