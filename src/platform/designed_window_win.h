// A top-level window made from its design table, owning its window: the object comes
// back with every message through one window procedure (kept with the window from
// WM_NCCREATE, forgotten on WM_NCDESTROY), its controls are made with the window and
// placed again when the DPI changes, and a window that asks for them gets the dialog
// keys (Tab between controls, Enter, Esc).
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "platform/handles_win.h"
#include "platform/window_design_win.h"

namespace velkor {

enum class KeyHandling { Plain, Dialog };

class DesignedWindow {
 public:
  DesignedWindow(const WindowDesign& design, KeyHandling keys) : design_(design), keys_(keys) {}
  DesignedWindow(const DesignedWindow&) = delete;
  DesignedWindow& operator=(const DesignedWindow&) = delete;
  virtual ~DesignedWindow();

  HWND Handle() const { return window_; }
  bool IsOpen() const { return window_ != nullptr; }

 protected:
  // Makes the window, not shown yet; false when it could not be made or OnCreate refused it.
  bool CreateFromDesign(HMENU menu = nullptr);

  // Runs as the window is made, once its controls exist; false refuses the window.
  virtual bool OnCreate() { return true; }
  virtual void OnCommand(int /*id*/, int /*code*/) {}
  // Enter in the edit box `id`; by default it presses the window's main button (IDOK).
  virtual void OnEnter(int /*id*/) { OnCommand(IDOK, BN_CLICKED); }
  // Esc, which only a window with dialog keys gets.
  virtual void OnEscape() {}
  // Asked before the window closes; false keeps it open.
  virtual bool CanClose() { return true; }
  // After the controls were placed again for a new DPI.
  virtual void OnDpiChanged() {}
  // Any other message; return true when handled (`result` is then returned).
  virtual bool OnMessage(UINT /*msg*/, WPARAM /*wp*/, LPARAM /*lp*/, LRESULT& /*result*/) { return false; }

  HWND Control(int id) const { return GetDlgItem(window_, id); }
  std::string Text(int id) const;
  void SetText(int id, const std::string& text) const;
  bool Checked(int id) const;
  void SetChecked(int id, bool checked) const;
  void Enable(int id, bool enabled) const { EnableWindow(Control(id), enabled); }
  std::span<const ControlSpec> Controls() const { return design_.controls; }
  UINT Dpi() const { return WindowDpi(window_); }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK EditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR self);
  LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
  void MakeControls();
  LRESULT ColorStatic(HDC dc, HWND control);
  bool HasTab() const;

  const WindowDesign design_;
  const KeyHandling keys_;
  HWND window_ = nullptr;
  UniqueFont font_;
};

}  // namespace velkor
