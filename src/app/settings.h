// The start-up password of the settings window. It is kept beside the program (the
// program is portable) as a salted, deliberately slow hash, never as text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform_ops.h"

namespace velkor {

inline constexpr char kPasswordFileName[] = "启动密码.dat";
inline constexpr uint32_t kPasswordIterations = 600000;

enum class PasswordState { None, Stored, Damaged };
PasswordState StoredPassword(PlatformOps& ops, const std::string& configRoot);

// Runs after the password check box changed to `ticked`: ticked, takes a new password;
// unticked, removes it once the user has typed it. True when a password is stored
// afterwards, which is what the box then shows.
bool PasswordToggled(PlatformOps& ops, const std::string& configRoot, bool ticked);

// Asks for the stored password before the main window shows, `tries` times at most.
// True when the window may show: the right password, none stored, or a damaged file
// (said, then passed over so the user is never locked out).
bool Unlock(PlatformOps& ops, const std::string& configRoot, int tries);

}  // namespace velkor
