/*
 * Base window built from a WindowDesign. CreateFromDesign registers the class and creates the
 * window, passing this object along. WindowProc stores the object on WM_NCCREATE and routes every
 * later message through Dispatch. Dispatch handles creation, commands, Esc, close, DPI changes and
 * teardown itself, and offers every other message to OnMessage before its own colour and
 * background handling. Edit boxes are subclassed so that Enter reaches OnEnter with the box's id.
 */
#include "platform/designed_window_win.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/later_windows_win.h"
#include "platform/win_util_win.h"

namespace velkor {

DesignedWindow::~DesignedWindow() {
  // Destroying the window sends WM_NCDESTROY, which clears window_ and detaches this object from
  // the window.
  if (window_) DestroyWindow(window_);
}

bool DesignedWindow::CreateFromDesign(HMENU menu) {
  RegisterWindowClass(design_.className, WindowProc);
  CreateDesignedWindow(design_, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, this, menu);
  // window_ is set on WM_NCCREATE. If OnCreate returns false, WM_CREATE fails and WM_NCDESTROY
  // clears window_ again, so false means the window was not created.
  return window_ != nullptr;
}

std::string DesignedWindow::Text(int id) const { return WindowText(Control(id)); }

void DesignedWindow::SetText(int id, const std::string& text) const { SetWindowTextUtf8(Control(id), text); }

bool DesignedWindow::Checked(int id) const { return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void DesignedWindow::SetChecked(int id, bool checked) const {
  SendMessageW(Control(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The object passed to CreateWindow comes back on WM_NCCREATE and is kept with the window.
LRESULT CALLBACK DesignedWindow::WindowProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<DesignedWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  // Messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object and get
  // default handling.
  auto* self = reinterpret_cast<DesignedWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return self ? self->Dispatch(msg, wp, lp) : DefWindowProcW(window, msg, wp, lp);
}

// Edit boxes report Enter to their window themselves, so the window knows which box
// it was pressed in.
LRESULT CALLBACK DesignedWindow::EditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR self) {
  switch (msg) {
    case WM_GETDLGCODE:
      // Asking for all keys when Enter is pressed stops the dialog keyboard handling from taking
      // that key.
      if (lp && reinterpret_cast<const MSG*>(lp)->message == WM_KEYDOWN &&
          reinterpret_cast<const MSG*>(lp)->wParam == VK_RETURN)
        return DLGC_WANTALLKEYS;
      break;
    case WM_KEYDOWN:
      if (wp == VK_RETURN) {
        reinterpret_cast<DesignedWindow*>(self)->OnEnter(GetDlgCtrlID(edit));
        return 0;
      }
      break;
    case WM_CHAR:
      // The carriage-return character is swallowed too, so the box never receives it.
      if (wp == '\r') return 0;
      break;
    // The subclass is removed while the box's window still exists.
    case WM_NCDESTROY: RemoveWindowSubclass(edit, EditProc, 0); break;
  }
  return DefSubclassProc(edit, msg, wp, lp);
}

void DesignedWindow::MakeControls() {
  if (keys_ == KeyHandling::Dialog) UseDialogKeys(window_);
  font_.reset(CreateMessageFont(Dpi()));
  CreateControls(window_, design_.controls, font_.get());
  for (const ControlSpec& item : design_.controls)
    if (item.kind == ControlKind::Edit)
      SetWindowSubclass(Control(item.id), EditProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

bool DesignedWindow::HasTab() const {
  return std::any_of(design_.controls.begin(), design_.controls.end(),
                     [](const ControlSpec& s) { return s.kind == ControlKind::Tab; });
}

// Labels are transparent; on a window whose pages sit on a tab control, check boxes
// and labels take the tab's window colour instead of the dialog colour.
LRESULT DesignedWindow::ColorStatic(HDC dc, HWND control) {
  const bool onTab = HasTab();
  wchar_t cls[16] = L"";
  GetClassNameW(control, cls, 16);
  // Only enabled Static controls draw with a transparent background; disabled labels and check
  // boxes keep an opaque one.
  const bool label = _wcsicmp(cls, L"Static") == 0 && IsWindowEnabled(control);
  if (label) SetBkMode(dc, TRANSPARENT);
  if (onTab) {
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
  }
  // Off a tab, the default handler supplies the colours.
  return DefWindowProcW(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
}

LRESULT DesignedWindow::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  switch (msg) {
    case WM_CREATE: MakeControls(); return OnCreate() ? 0 : -1;
    case WM_COMMAND:
      // Esc comes as IDCANCEL from the dialog keyboard handling.
      if (LOWORD(wp) == IDCANCEL) {
        OnEscape();
        return 0;
      }
      OnCommand(LOWORD(wp), HIWORD(wp));
      return 0;
    case WM_CLOSE:
      if (CanClose()) DestroyWindow(window_);
      return 0;
    case WM_DPICHANGED:
      FollowDpiChange(window_, lp);
      font_.reset(CreateMessageFont(Dpi()));
      LayoutControls(window_, design_.controls, font_.get());
      OnDpiChanged();
      return 0;
    case WM_NCDESTROY: {
      // window_ is cleared before teardown so that the destructor does not destroy the window
      // again. The user-data pointer is zeroed so that any later message goes to DefWindowProc.
      HWND window = window_;
      window_ = nullptr;
      font_.reset();
      UseDialogKeys(window, false);
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      return DefWindowProcW(window, msg, wp, lp);
    }
  }
  // OnMessage sees every message not handled above and may take over the colour and background
  // handling below.
  if (OnMessage(msg, wp, lp, result)) return result;
  if (msg == WM_CTLCOLORSTATIC) return ColorStatic(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
  if (msg == WM_ERASEBKGND && HasTab()) {
    // Frames on a tab page draw their parent's background: make it the page's colour.
    RECT client;
    GetClientRect(window_, &client);
    FillRect(reinterpret_cast<HDC>(wp), &client, GetSysColorBrush(COLOR_WINDOW));
    return 1;
  }
  return DefWindowProcW(window_, msg, wp, lp);
}

}  // namespace velkor
