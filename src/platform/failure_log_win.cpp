/*
 * Formats a failed system call as one line of debugger output, and turns an error code into text
 * for the user. The overloads of Failed and Refused without an explicit code read the thread's
 * last error. They pass it to the overload that takes a code, and only that overload writes the
 * line. Refused also returns the code as an OpResult. SystemErrorText asks the system for its
 * message and appends the code in the same notation as the log line.
 */
#include "platform/failure_log_win.h"

#include <cstdio>

#include "platform/text_win.h"

namespace velkor {
namespace {

// HRESULTs (and status codes) are read in hex, plain error codes in decimal.
std::wstring CodeText(uint32_t code) {
  // Below 0x80000000 the code is shown in decimal, so 5 gives "5". A code with the top bit set, as
  // HRESULTs have, gives eight hex digits after "0x".
  if (code < 0x80000000u) return std::to_wstring(code);
  wchar_t text[16];
  std::swprintf(text, 16, L"0x%08X", static_cast<unsigned>(code));
  return text;
}

}  // namespace

bool Failed(const wchar_t* call, const std::wstring& argument) { return Failed(call, argument, GetLastError()); }

bool Failed(const wchar_t* call, const std::wstring& from, const std::wstring& to) {
  // Read before the two texts are joined, so the string work cannot change the last error first.
  const DWORD error = GetLastError();
  return Failed(call, from + L" -> " + to, error);
}

bool Failed(const wchar_t* call, const std::wstring& argument, LSTATUS error) {
  const std::wstring line = L"WindowsVelkor: " + std::wstring(call) + L"(" + argument + L") failed, error " +
                            CodeText(static_cast<uint32_t>(error)) + L"\n";
  OutputDebugStringW(line.c_str());
  return false;
}

OpResult Refused(const wchar_t* call, const std::wstring& argument) { return Refused(call, argument, GetLastError()); }

OpResult Refused(const wchar_t* call, const std::wstring& from, const std::wstring& to) {
  const DWORD error = GetLastError();
  return Refused(call, from + L" -> " + to, error);
}

OpResult Refused(const wchar_t* call, const std::wstring& argument, LSTATUS error) {
  Failed(call, argument, error);
  // A zero code becomes ERROR_GEN_FAILURE, because an OpResult with error 0 tests as success.
  return {error != 0 ? static_cast<uint32_t>(error) : ERROR_GEN_FAILURE};
}

std::string SystemErrorText(uint32_t code) {
  // The system's language first; where it has no text for the code, any it has.
  std::wstring text;
  // The first pass asks for the system's default language; language 0 lets the system pick any
  // language it has. ALLOCATE_BUFFER makes the system allocate the text, which is freed with
  // LocalFree on each pass.
  for (DWORD language : {static_cast<DWORD>(MAKELANGID(LANG_NEUTRAL, SUBLANG_SYS_DEFAULT)), DWORD{0}}) {
    wchar_t* buffer = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, language, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    if (n > 0) text.assign(buffer, n);
    LocalFree(buffer);
    if (n > 0) break;
  }
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
  // System messages end in a line break, which is stripped above. When neither language had text,
  // a fixed fallback stands in, and the code is appended either way.
  if (text.empty()) text = L"未知错误";
  return Narrow(text + L"（错误代码 " + CodeText(code) + L"）");
}

}  // namespace velkor
