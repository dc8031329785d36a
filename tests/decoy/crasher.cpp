// Starts a long-lived child that shares its output, then crashes: the test runner must
// neither wait for a crash debugger nor for the child (scripts/check-crash).
#include <windows.h>

#include <string>

#include "platform/handles_win.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring sleeper(self, length);
  sleeper = sleeper.substr(0, sleeper.rfind(L'\\')) + L"\\sleeper.exe";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  if (CreateProcessW(sleeper.c_str(), nullptr, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
    velkor::UniqueHandle thread(started.hThread), process(started.hProcess);
  }
  volatile int* nowhere = nullptr;
  return *nowhere;
}
