#include "tools/classification_window_win.h"

#include <array>

namespace velkor {
namespace {

using enum ClassificationWindow::ControlId;
using namespace design;

// The line and the button follow the last category's mark.
constexpr int kMarksBottom = 16 + 24 * static_cast<int>(kCategories.size());

constexpr auto kCategoryControls = [] {
  std::array<ControlSpec, 2 * kCategories.size()> controls{};
  for (size_t i = 0; i < kCategories.size(); ++i) {
    const CategoryBox& box = kCategories[i].box;
    const int markY = 16 + 24 * static_cast<int>(i);
    controls[i] = CheckBox(ClassificationWindow::BoxId(i), box.name, {35, box.y, 240, 16}, box.caption);
    controls[kCategories.size() + i] =
        Label(ClassificationWindow::MarkId(i), box.markName, {255, markY, 22, 24}, L"√").Style(SS_CENTERIMAGE);
  }
  return controls;
}();

// clang-format off
constexpr auto kControls = JoinControls(kCategoryControls, std::to_array<ControlSpec>({
    Picture(kIdLine, "图片框1", {0, kMarksBottom + 3, 320, 2}),
    Button(kIdRun,   "按钮1",   {55, kMarksBottom + 13, 192, 31}, L"快速分类"),
}));
// clang-format on

constexpr WindowDesign kDesign{L"VelkorClassificationWindow", L"桌面文件快速分类", 313, kMarksBottom + 78, kControls};

}  // namespace

ClassificationWindow::ClassificationWindow(CatalogueContext& context) : SecondaryWindow(kDesign), context_(context) {}

void ClassificationWindow::OnCreated() { HideAll(); }

void ClassificationWindow::HideAll() {
  for (size_t i = 0; i < kCategories.size(); ++i) ShowWindow(Control(MarkId(i)), SW_HIDE);
}

void ClassificationWindow::Show(size_t category) {
  ShowWindow(Control(MarkId(category)), SW_SHOW);
  UpdateWindow(Handle());
}

void ClassificationWindow::OnCommand(int id, int code) {
  // Moving files runs from the button alone, never from Enter (IDOK).
  if (id != kIdRun || code != BN_CLICKED) return;
  CategoryTicks ticked{};
  for (size_t i = 0; i < ticked.size(); ++i) ticked[i] = Checked(BoxId(i));
  {
    WaitCursor busy;
    ClassifyDesktop(context_, ticked, *this);
  }
  // Off the button, so that a later stray Enter does not run it again.
  if (GetFocus() == Control(kIdRun)) SetFocus(Control(BoxId(0)));
}

}  // namespace velkor
