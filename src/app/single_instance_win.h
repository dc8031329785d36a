// One instance per session: a named mutex, and the first instance's window handle
// kept as a number value at the root of HKEY_LOCAL_MACHINE.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/handles_win.h"
#include "platform/platform_ops.h"

namespace velkor {

class SingleInstance {
 public:
  // True when another instance owns the mutex: its window has been handed to
  // `reachFirst` (which says whether it was reached) and this process should end. The
  // first instance may still be starting, with no window to find yet, or busy: it is
  // tried again for half a minute, and `unreached` runs when it never answered. False
  // when this is the first instance, also when the other ended meanwhile; the mutex is
  // then held until this object goes.
  bool AnotherIsRunning(PlatformOps& ops, const char* name, HWND window, bool store, const wchar_t* windowClass,
                        const std::function<bool(HWND first)>& reachFirst, const std::function<void()>& unreached);

 private:
  UniqueHandle mutex_;
};

}  // namespace velkor
