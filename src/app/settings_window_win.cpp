/*
 * A dialog with two check boxes in a frame, one for starting with Windows and one for the start-up
 * password, each set from the stored state when the window is created.
 */
#include "app/settings_window_win.h"

#include "app/auto_start.h"
#include "app/settings.h"

namespace velkor {
namespace {

using enum SettingsWindow::ControlId;

using namespace design;
// clang-format off
constexpr ControlSpec kControls[] = {
    CheckBox(kIdAutoStart, "选择框1", {24, 27, 256, 24}, L"开启自动启动，默认托盘运行").InFrame(kIdGroup),
    CheckBox(kIdPassword,  "选择框2", {24, 60, 232, 16}, L"每次打开都需要进行密码认证").InFrame(kIdGroup),
    Frame(kIdGroup,        "分组框1", {0, -3, 367, 224}),
};
// clang-format on

constexpr WindowDesign kDesign{L"VelkorSettingsWindow", L"系统设置", 372, 250, kControls};

}  // namespace

SettingsWindow::SettingsWindow(PlatformOps& ops, std::string exePath, std::string configRoot)
    : SecondaryWindow(kDesign), ops_(ops), exePath_(std::move(exePath)), configRoot_(std::move(configRoot)) {}

void SettingsWindow::OnCreated() {
  SetChecked(kIdAutoStart, AutoStartEnabled(ops_));
  // Reads the stored password, not the box, so a damaged file shows unticked.
  SetChecked(kIdPassword, StoredPassword(ops_, configRoot_) == PasswordState::Stored);
}

void SettingsWindow::OnCommand(int id, int code) {
  if (id == kIdAutoStart && code == BN_CLICKED) {
    SetAutoStart(ops_, exePath_, Checked(kIdAutoStart));
    SetChecked(kIdAutoStart, AutoStartEnabled(ops_));  // a refused write leaves the box as the registry is
  }
  // The box takes PasswordToggled's result rather than the click, so a Cancel, a wrong password or
  // a failed write shows what is really stored.
  if (id == kIdPassword && code == BN_CLICKED)
    SetChecked(kIdPassword, PasswordToggled(ops_, configRoot_, Checked(kIdPassword)));
}

}  // namespace velkor
