// Why a system call failed, for whoever watches the debugger output (DebugView, a
// debugger, Wine's +debugstr channel): the call, what it was given and the error code.
// The user reads the system's own text for the code (SystemErrorText).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/platform_ops.h"

namespace velkor {

// Records the failure with this thread's last error and returns false. Call it right
// after the failing call, with arguments that need no work to pass, so that nothing
// can change the last error first.
bool Failed(const wchar_t* call, const std::wstring& argument);
// A call with a source and a target.
bool Failed(const wchar_t* call, const std::wstring& from, const std::wstring& to);
// The same for calls that return their error code (the registry's, HRESULTs).
bool Failed(const wchar_t* call, const std::wstring& argument, LSTATUS error);

// As Failed, giving the code with the result (never 0, which would read as success).
OpResult Refused(const wchar_t* call, const std::wstring& argument);
OpResult Refused(const wchar_t* call, const std::wstring& from, const std::wstring& to);
OpResult Refused(const wchar_t* call, const std::wstring& argument, LSTATUS error);

// The system's text for `code` in the system's language, then the code itself, in
// decimal, or in hex for an HRESULT.
std::string SystemErrorText(uint32_t code);

}  // namespace velkor
