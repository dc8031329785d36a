// A modeless top-level window without owner, opened at most once at a time: a second
// request restores or activates the open one and does not run its creation again.
#pragma once

#include <windows.h>

#include "platform/designed_window_win.h"

namespace velkor {

class SecondaryWindow : public DesignedWindow {
 public:
  explicit SecondaryWindow(const WindowDesign& design) : DesignedWindow(design, KeyHandling::Dialog) {}

  void OpenOnce();
  void Close();

 protected:
  // The window's creation handler: runs once per opening, after the controls exist.
  virtual void OnCreated() {}
  // Esc closes the window unless it says otherwise.
  void OnEscape() override { Close(); }
};

}  // namespace velkor
