#include "catalogue/creation_window_win.h"

#include <commctrl.h>

#include <algorithm>
#include <array>

#include "catalogue/creation.h"

namespace velkor {
namespace {

using enum CreationWindow::ControlId;
using namespace design;

constexpr ControlSpec OptionBoxSpec(const OptionBox& box) {
  if (box.id == 0 || !box.caption) throw "an optional folder without its check box";
  return CheckBox(box.id, box.designName, {box.x, box.y, box.width, box.height}, box.caption).OnPage(1);
}

// The boxes of the optional folders, row by row as they are placed: that is their Tab order.
constexpr auto kOptionBoxes = [] {
  std::array<ControlSpec, kOptionalFolders.size()> boxes{};
  std::transform(kOptionalFolders.begin(), kOptionalFolders.end(), boxes.begin(),
                 [](const ShellFolder& folder) { return OptionBoxSpec(folder.box); });
  std::sort(boxes.begin(), boxes.end(),
            [](const ControlSpec& a, const ControlSpec& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  return boxes;
}();

// clang-format off
constexpr auto kControls = JoinControls(
    std::to_array<ControlSpec>({
        Label(kIdTitleLabel,    "透明标签1", {26, 72, 92, 32},    L"桌面标题").Style(SS_CENTERIMAGE).OnPage(0),
        Edit(kIdTitle,          "编辑框1",   {96, 71, 192, 32},   L"").OnPage(0),
        Button(kIdCreate,       "按钮1",     {95, 128, 177, 32},  L"创建新桌面").OnPage(0),
        Button(kIdNextPage,     "按钮2",     {271, 128, 16, 32},  L"〉").OnPage(0),
        Label(kIdPathLabel,     "透明标签2", {8, 28, 88, 24},     L"自定义桌面路径").Style(SS_CENTERIMAGE).OnPage(1),
        Edit(kIdPath,           "编辑框2",   {99, 25, 208, 31},   L"").OnPage(1),
        Button(kIdBrowse,       "按钮3",     {307, 24, 29, 32},   L">>>").OnPage(1),
    }),
    kOptionBoxes,
    std::to_array<ControlSpec>({
        CheckBox(kIdSelectAll,  "选择框9",   {190, 132, 88, 16},  L"全部选择").OnPage(1),
        Button(kIdPreviousPage, "按钮4",     {8, 168, 16, 32},    L"<").OnPage(1),
        // The tab control only frames the pages (they are switched by the buttons); it comes
        // last so the pages' controls are drawn above it.
        Tab(kIdTab,             "高级选择夹1", {0, 0, 376, 208}),
        StatusBar(kIdStatus,    "状态条1",   {0, 202, 374, 20}),
    }));
// clang-format on

constexpr WindowDesign kDesign{L"VelkorCreationWindow", L"创建新桌面", 380, 250, kControls};

}  // namespace

CreationWindow::CreationWindow(CatalogueContext& context) : SecondaryWindow(kDesign), context_(context) {}

void CreationWindow::OnCreated() {
  ShowPage(Handle(), Controls(), 0);
  SetFocus(Control(kIdTitle));
}

void CreationWindow::OnEnter(int id) {
  // Enter creates from the title box alone, without the duplicate question; in the
  // custom path box it is only the end of typing.
  if (id == kIdTitle) Create(false);
}

void CreationWindow::OnEscape() {
  // A stray Esc must not throw away what was typed or ticked: it asks first.
  bool touched = !Text(kIdTitle).empty() || !Text(kIdPath).empty();
  for (const ShellFolder& folder : kOptionalFolders) touched = touched || Checked(folder.box.id);
  if (!touched || context_.ops.ShowMessage("关闭窗口将丢弃已填写的内容，确定关闭吗？", Buttons::OkCancel) == kOk)
    Close();
}

void CreationWindow::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return;
  switch (id) {
    case kIdNextPage: ShowPage(Handle(), Controls(), 1); break;
    case kIdPreviousPage: ShowPage(Handle(), Controls(), 0); break;
    case kIdSelectAll:
      for (const ShellFolder& folder : kOptionalFolders) SetChecked(folder.box.id, Checked(kIdSelectAll));
      break;
    case kIdBrowse:
      if (std::string path = context_.ops.BrowseForFolder("Please choose a catalogue"); !path.empty())
        SetText(kIdPath, path);
      break;
    case kIdCreate: Create(true); break;
  }
}

void CreationWindow::Create(bool askAboutDuplicates) {
  CreationRequest request;
  request.title = Text(kIdTitle);
  if (askAboutDuplicates) {
    DuplicateTitleCheck(context_, request.title);
    if (request.title.empty()) SetText(kIdTitle, "");
  }
  request.customPath = Text(kIdPath);
  for (size_t i = 0; i < request.options.size(); ++i) request.options[i] = Checked(kOptionalFolders[i].box.id);
  if (CreateProfile(context_, request) != CreationResult::Created) return;
  SetText(kIdTitle, "");
  Close();
}

}  // namespace velkor
