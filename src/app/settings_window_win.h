// "系统设置": starting with Windows into the tray, and the start-up password. The boxes
// show the stored state each time the window opens.
#pragma once

#include <string>

#include "platform/platform_ops.h"
#include "platform/secondary_window_win.h"

namespace velkor {

class SettingsWindow : public SecondaryWindow {
 public:
  enum ControlId : int { kIdGroup = 100, kIdAutoStart, kIdPassword };

  SettingsWindow(PlatformOps& ops, std::string exePath, std::string configRoot);

 protected:
  void OnCreated() override;
  void OnCommand(int id, int code) override;

 private:
  PlatformOps& ops_;
  std::string exePath_;
  std::string configRoot_;
};

}  // namespace velkor
