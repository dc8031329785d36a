/*
 * Shows a modal prompt for one line of text, built from a dialog template in memory rather than
 * from a resource. TemplateWriter lays out the header and the four items as WORDs. ShowInputBox
 * passes a State, holding pointers to the prompt and the caller's string, through
 * DialogBoxIndirectParamW to InputProc. InputProc keeps the State with the dialog and writes the
 * typed text back only on OK.
 */
#include "platform/input_box_win.h"

#include <windows.h>

#include <vector>

namespace velkor {
namespace {

// Builds an in-memory dialog template (DLGTEMPLATE and its items, WORD aligned).
class TemplateWriter {
 public:
  void Word(WORD w) { data_.push_back(w); }
  // The low word goes first, matching the little-endian layout of a DWORD field.
  void Dword(DWORD d) { Word(LOWORD(d)), Word(HIWORD(d)); }
  void Text(const std::wstring& s) {
    for (wchar_t c : s) Word(static_cast<WORD>(c));
    Word(0);
  }
  void AlignDword() {
    // Each item must start on a DWORD boundary; an odd count of WORDs so far means one padding
    // WORD is needed.
    if (data_.size() % 2) Word(0);
  }
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls, const std::wstring& text) {
    AlignDword();
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Word(x), Word(y), Word(cx), Word(cy), Word(id);
    // 0xFFFF followed by an ordinal names a predefined class: 0x0080 is a button, 0x0081 an edit
    // box, 0x0082 a static.
    Word(0xFFFF), Word(cls);
    Text(text);
    // The size of the item's creation data: none.
    Word(0);
  }
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(data_.data()); }

 private:
  std::vector<WORD> data_;
};

struct State {
  const std::wstring* prompt;
  std::wstring* text;
};

INT_PTR CALLBACK InputProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      auto* state = reinterpret_cast<State*>(lp);
      // The State lives on ShowInputBox's stack until the modal call returns, so the pointer kept
      // here stays valid for every later message.
      SetWindowLongPtrW(dlg, DWLP_USER, lp);
      SetDlgItemTextW(dlg, kIdInputPrompt, state->prompt->c_str());
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        auto* state = reinterpret_cast<State*>(GetWindowLongPtrW(dlg, DWLP_USER));
        const int n = GetWindowTextLengthW(GetDlgItem(dlg, kIdInputText));
        // One extra unit holds the terminator GetDlgItemTextW writes; the resize drops it again.
        std::wstring typed(n + 1, L'\0');
        GetDlgItemTextW(dlg, kIdInputText, typed.data(), n + 1);
        typed.resize(n);
        *state->text = typed;
        EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

}  // namespace

bool ShowInputBox(const std::wstring& title, const std::wstring& prompt, std::wstring& text, bool masked) {
  TemplateWriter t;
  t.Dword(DS_MODALFRAME | DS_CENTER | DS_SHELLFONT | DS_SETFOREGROUND | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  t.Dword(0);
  // This count must match the four Item calls below.
  t.Word(4);  // items
  t.Word(0), t.Word(0), t.Word(200), t.Word(66);
  t.Word(0);  // no menu
  t.Word(0);  // default class
  t.Text(title);
  // A point size and a typeface must follow the title, because DS_SHELLFONT includes DS_SETFONT.
  t.Word(9);
  t.Text(L"MS Shell Dlg");
  t.Item(SS_LEFT, 7, 7, 186, 10, kIdInputPrompt, 0x0082, L"");
  t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | (masked ? ES_PASSWORD : 0), 7, 20, 186, 14, kIdInputText, 0x0081, L"");
  t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 89, 43, 50, 15, IDOK, 0x0080, L"确定");
  t.Item(BS_PUSHBUTTON | WS_TABSTOP, 143, 43, 50, 15, IDCANCEL, 0x0080, L"取消");
  State state{&prompt, &text};
  // Cancel, Esc and a dialog that could not be made (-1) all give false, and `text` keeps its
  // value.
  return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.Get(), nullptr, InputProc,
                                 reinterpret_cast<LPARAM>(&state)) == IDOK;
}

}  // namespace velkor
