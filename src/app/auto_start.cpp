#include "app/auto_start.h"

#include <vector>

namespace velkor {
namespace {

const std::string kValuePath = std::string(kRunKey) + "\\" + kAutoStartValue;

}  // namespace

std::string AutoStartCommand(const std::string& exePath) { return "\"" + exePath + "\" /tray"; }

bool AutoStartEnabled(PlatformOps& ops) {
  std::vector<RegValue> values;
  ops.ReadRegValues(RegRoot::CurrentUser, kRunKey, values);
  for (const RegValue& value : values)
    if (value.name == kAutoStartValue) return true;
  return false;
}

bool SetAutoStart(PlatformOps& ops, const std::string& exePath, bool enabled) {
  if (enabled) return static_cast<bool>(ops.WriteRegText(RegRoot::CurrentUser, kValuePath, AutoStartCommand(exePath)));
  return static_cast<bool>(ops.DeleteRegValue(RegRoot::CurrentUser, kRunKey, kAutoStartValue));
}

void CorrectAutoStart(PlatformOps& ops, const std::string& exePath) {
  // A value that is not text reads as "" and is rewritten as well.
  if (AutoStartEnabled(ops) && ops.ReadRegText(RegRoot::CurrentUser, kValuePath) != AutoStartCommand(exePath))
    SetAutoStart(ops, exePath, true);
}

}  // namespace velkor
