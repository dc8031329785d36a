// Starting with Windows: one value under the current user's Run key starts the
// program into the tray.
#pragma once

#include <string>

#include "platform/platform_ops.h"

namespace velkor {

inline constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char kAutoStartValue[] = "Windows多Velkor";

// The Run value's text for the program at `exePath`: the quoted path and "/tray".
std::string AutoStartCommand(const std::string& exePath);

// Whether the Run value exists, whatever it holds.
bool AutoStartEnabled(PlatformOps& ops);

// Writes or removes the Run value; true when the value is as asked afterwards.
bool SetAutoStart(PlatformOps& ops, const std::string& exePath, bool enabled);

// A Run value that names another place (the program was moved, or the value was
// edited) is pointed at this program again; a missing value stays missing.
void CorrectAutoStart(PlatformOps& ops, const std::string& exePath);

}  // namespace velkor
