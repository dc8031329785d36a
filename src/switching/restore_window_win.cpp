/*
 * Builds the restore window from a table of a frame, an account edit box and a button. A click of
 * the button hands the edit box's text to RestoreOriginalFolders as the account name.
 */
#include "switching/restore_window_win.h"

#include "platform/text_win.h"
#include "switching/restore.h"

namespace velkor {
namespace {

using namespace design;
// clang-format off
constexpr ControlSpec kControls[] = {
    Frame(kIdRestoreGroup,    "分组框1", {0, 3, 304, 112}, L"键入当前登录账户"),
    Edit(kIdRestoreAccount,   "编辑框1", {49, 37, 200, 32}, L"Administrator").InFrame(kIdRestoreGroup),
    Button(kIdRestoreButton,  "按钮1",   {76, 75, 148, 31}, L"立即还原").InFrame(kIdRestoreGroup),
};
// clang-format on

constexpr WindowDesign kDesign{kRestoreWindowClass, L"还原到系统原来的桌面", 306, 144, kControls};

}  // namespace

RestoreWindow::RestoreWindow(CatalogueContext& context, FolderSizes& sizes)
    : SecondaryWindow(kDesign), context_(context), sizes_(sizes) {}

void RestoreWindow::OnCreated() {
  // The logon name replaces the designed text; it is empty when it cannot be read.
  SetText(kIdRestoreAccount, context_.ops.LogonName());
  // The designed title is replaced by one chosen from the running system's generation.
  SetWindowTextW(Handle(), Widen(RestoreWindowTitle(OsGenerationOf(context_.ops.Version()))).c_str());
}

void RestoreWindow::OnCommand(int id, int code) {
  // The account text is read at click time, so a name the user typed replaces the logon name put
  // there by OnCreated.
  if (id == kIdRestoreButton && code == BN_CLICKED)
    RestoreOriginalFolders(context_.ops, context_.rows, sizes_, Text(kIdRestoreAccount), context_.paths);
}

}  // namespace velkor
