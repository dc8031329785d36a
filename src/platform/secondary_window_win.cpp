/*
 * Opens the window at most once: a repeat call only restores and brings forward the open one.
 */
#include "platform/secondary_window_win.h"

namespace velkor {

void SecondaryWindow::OpenOnce() {
  if (HWND open = Handle()) {
    if (IsIconic(open)) ShowWindow(open, SW_RESTORE);
    SetForegroundWindow(open);
    SetActiveWindow(open);
    return;
  }
  if (!CreateFromDesign()) return;
  OnCreated();
  ShowWindow(Handle(), SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
}

void SecondaryWindow::Close() {
  // Sends rather than posts WM_CLOSE, so the window has handled it before Close returns.
  if (IsOpen()) SendMessageW(Handle(), WM_CLOSE, 0, 0);
}

}  // namespace velkor
