/*
 * Lays out the search window from a design table, checks what was typed and runs the content
 * search engine on a thread of its own, showing what it finds. SetSearching, ClearResults,
 * AddResults and SetStatus only post messages, with any text in a heap payload carried by lParam.
 * OnSearchMessage takes those payloads on the window thread and updates the controls. StopSearch
 * asks the engine to stop, joins the search thread and gives back the process priority class
 * raised for the search. It runs when the search reports its end, on WM_DESTROY and in the
 * destructor. resultsDir_ keeps the folder that the listed rows are passed with to
 * RunResultAction.
 */
#include "tools/search_window_win.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <span>

#include "platform/menu_builder_win.h"
#include "platform/text_win.h"
#include "platform/win_util_win.h"
#include "tools/search_input.h"

namespace velkor {
namespace {

// Captions are clipped, never wrapped: the designed widths leave no room for a second line.
constexpr DWORD kLabel = SS_LEFTNOWORDWRAP;

using namespace design;
// clang-format off
constexpr ControlSpec kSearchDesign[] = {
    Edit(kIdSearchDir,          "编辑框_目录路径",   {14, 24, 299, 20}),
    Button(kIdBrowse,           "按钮_目录",         {317, 22, 27, 22},  L"…"),
    Frame(kIdOptionsFrame,      "外形框1",           {12, 48, 332, 57}),
    Radio(kIdTextMode,          "单选框_文本",       {10, 9, 48, 18},    L"文本").Style(WS_GROUP).InFrame(kIdOptionsFrame),
    Radio(kIdHexMode,           "单选框_16进制",     {81, 9, 66, 18},    L"16进制").InFrame(kIdOptionsFrame),
    // 含子目录 moved left, under the piece size caption, to make room for 多种编码.
    CheckBox(kIdSubdirs,        "选择框_含子目录",   {157, 8, 72, 20},   L"含子目录").Style(WS_GROUP).InFrame(kIdOptionsFrame),
    CheckBox(kIdMultiEncoding,  "选择框_多种编码",   {241, 8, 80, 20},   L"多种编码").Style(WS_GROUP).InFrame(kIdOptionsFrame),
    Label(kIdThreadsLabel,      "标签7",             {11, 32, 62, 18},   L"最大线程：").Style(kLabel).InFrame(kIdOptionsFrame),
    DropList(kIdThreads,        "组合框_最大线程组", {74, 30, 46, 20}).InFrame(kIdOptionsFrame),
    Label(kIdChunkLabel,        "标签_单线内存",     {157, 32, 59, 18},  L"单线内存：").Style(kLabel).InFrame(kIdOptionsFrame),
    DropList(kIdChunk,          "组合框_单线内存",   {222, 30, 66, 20}).InFrame(kIdOptionsFrame),
    Frame(kIdPatternFrame,      "外形框2",           {12, 110, 331, 55}),
    Label(kIdTextLabel,         "标签5",             {20, 10, 32, 18},   L"文本：").Style(kLabel).InFrame(kIdPatternFrame),
    Edit(kIdTextPattern,        "文本查找框",        {53, 8, 218, 18}).InFrame(kIdPatternFrame),
    Label(kIdHexLabel,          "标签6",             {7, 32, 45, 18},    L"16进制：").Style(kLabel).InFrame(kIdPatternFrame),
    Edit(kIdHexPattern,         "进制查找框",        {53, 31, 218, 18}).InFrame(kIdPatternFrame),
    Button(kIdFind,             "按钮_查找",         {278, 4, 46, 21},   L"查找").InFrame(kIdPatternFrame),
    Button(kIdStop,             "按钮_停止",         {278, 30, 46, 21},  L"停止").InFrame(kIdPatternFrame),
    ListView(kIdResults,        "超级列表框_结果列表", {12, 168, 332, 168}).Style(LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS),
    StatusBar(kIdStatus,        "状态条1"),
    // Created last, so it lies below the controls that sit on it.
    Tab(kIdTab,                 "高级选择夹1",       {0, 0, 376, 344}),
};
// clang-format on

constexpr WindowDesign kSearchWindowDesign{kSearchWindowClass, L"搜索窗口", 380, 391, kSearchDesign};

// The popup's caption is the level-0 item; MenuChildren takes the level-1 items that follow it as
// the menu, and the "-" items are separators.
constexpr char kResultMenuCaption[] = "右键菜单";
// clang-format off
constexpr MenuItem kResultMenu[] = {
    {kResultMenuCaption, 0, false, 0},
    {"默认方式打开", 1, true, kIdOpenResult},
    {"-", 1, true, 0},
    {"默认编辑器打开", 1, true, kIdEditResult},
    {"-", 1, true, 0},
    {"浏览所在文件夹", 1, true, kIdExploreResult},
};
// clang-format on

constexpr char kOpeningHint[] = "  请先选择需要查找的目录，进行相应设置后点击查找按钮。";
constexpr char kTextModeHint[] = "  请在查找内容-文本之后输入你需要查找的内容";
constexpr char kHexModeHint[] = "  请在查找内容-16进制之后输入你需要查找的内容";
constexpr char kBrowseTitle[] = "Please choose a catalogue";
// Design units, scaled to the window's DPI in FitStatusParts.
constexpr int kStatusPartPadding = 14;

// What the search's thread posts: lParam owns a heap payload the window frees.
constexpr UINT kMsgSearching = WM_APP + 1;  // wParam: searching or not
// The four messages are consecutive, from kMsgSearching to kMsgStatus. The drain in WM_DESTROY
// peeks exactly that range, so a new search message must stay inside it or its payload would never
// be freed.
constexpr UINT kMsgClear = WM_APP + 2;
constexpr UINT kMsgRows = WM_APP + 3;    // lParam: std::vector<std::string>*
constexpr UINT kMsgStatus = WM_APP + 4;  // wParam: the part; lParam: std::string*

// Enabled as this window always has on opening; the search itself needs no privilege, so a refusal is ignored.
void EnableDebugPrivilege() {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &raw)) return;
  // Owning the token closes it on every return below.
  UniqueHandle token(raw);
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  // The privilege is enabled only when its LUID is found, and the result of the adjustment is not
  // checked.
  if (LookupPrivilegeValueW(nullptr, SE_DEBUG_NAME, &privileges.Privileges[0].Luid))
    AdjustTokenPrivileges(token.get(), FALSE, &privileges, sizeof(privileges), nullptr, nullptr);
}

// Adds every caption in order and selects `selected`, so the defaults passed in must be valid
// indexes into `choices`.
void FillChoices(HWND box, std::span<const SearchChoice> choices, int selected, UINT dpi) {
  for (const SearchChoice& choice : choices)
    SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(choice.caption).c_str()));
  SendMessageW(box, CB_SETCURSEL, selected, 0);
  // The designed height is the field's; the dropped list needs room for every item.
  RECT r;
  GetWindowRect(box, &r);
  // The height covers the field and one 20-unit row per item: 5 choices give 24 + 100 = 124 units
  // before scaling to `dpi`.
  SetWindowPos(box, nullptr, 0, 0, r.right - r.left, Scale(24 + 20 * static_cast<int>(choices.size()), dpi),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Gives a valid index into a table of `count` entries, so `count` must be at least 1. No selection
// (CB_GETCURSEL returns -1) gives 0, and an index of 7 with 5 entries is clamped to 4.
int ChoiceIndex(HWND box, size_t count) {
  const LRESULT index = SendMessageW(box, CB_GETCURSEL, 0, 0);
  return index < 0 ? 0 : static_cast<int>(std::min<LRESULT>(index, static_cast<LRESULT>(count) - 1));
}

}  // namespace

UniqueMenu BuildResultMenu() {
  constexpr std::span<const MenuItem> items = MenuChildren(kResultMenu, kResultMenuCaption);
  // Checked while compiling, so a caption with no children in the table fails the build rather
  // than building an empty popup.
  static_assert(!items.empty(), "a popup menu without items");
  return BuildPopupMenu(items);
}

// The two brushes live as long as the window and are the ones OnColor hands back for the pattern
// boxes.
SearchWindow::SearchWindow(CatalogueContext& context)
    : SecondaryWindow(kSearchWindowDesign),
      context_(context),
      engine_(system_, *this),
      whiteBrush_(CreateSolidBrush(RGB(255, 255, 255))),
      greyBrush_(CreateSolidBrush(kDisabledPatternColor)) {}

// The search thread uses this window and engine_, so it must be joined before any member is
// destroyed.
SearchWindow::~SearchWindow() { StopSearch(); }

void SearchWindow::OnCreated() {
  const UINT dpi = Dpi();
  FillChoices(Control(kIdThreads), kThreadLimitChoices, kDefaultThreadLimitChoice, dpi);
  FillChoices(Control(kIdChunk), kChunkSizeChoices, kDefaultChunkSizeChoice, dpi);

  HWND list = Control(kIdResults);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = const_cast<wchar_t*>(L"搜寻结果");
  column.cx = Scale(307, dpi);
  ListView_InsertColumn(list, 0, &column);
  ListView_SetColumnWidth(list, 0, Scale(307, dpi));

  // Part 1 is still empty here, so part 0 gets the whole bar except the padding.
  FitStatusParts();

  // Starts from the path column of the row selected in the catalogue.
  SetText(kIdSearchDir, context_.rows.Cell(context_.rows.Selected(), kColPath));
  if (context_.ops.Version().nt) EnableDebugPrivilege();
  ShowStatus(0, kOpeningHint);
  // The initial state matches text mode: the hex box is disabled, and Stop stays disabled until a
  // search starts.
  SetChecked(kIdTextMode, true);
  SetChecked(kIdSubdirs, true);
  SetChecked(kIdMultiEncoding, true);
  Enable(kIdTextPattern, true);
  Enable(kIdHexPattern, false);
  Enable(kIdStop, false);
}

void SearchWindow::OnCommand(int id, int /*code*/) {
  switch (id) {
    case kIdFind: StartSearch(); break;
    // Stop only asks the engine to stop. The thread is joined later, when the search posts
    // kMsgSearching with false.
    case kIdStop: engine_.RequestStop(); break;
    case kIdTextMode: SetPatternMode(true); break;
    case kIdHexMode: SetPatternMode(false); break;
    case kIdBrowse: BrowseForDirectory(); break;
    case kIdOpenResult: ActOnSelection(ResultAction::Open, true); break;
    case kIdEditResult: ActOnSelection(ResultAction::Edit, true); break;
    case kIdExploreResult: ActOnSelection(ResultAction::ExploreFolder, true); break;
  }
}

bool SearchWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lp);
      if (header->idFrom != kIdResults) return false;
      if (header->code == NM_RCLICK) PopUpResultMenu();
      // A double click needs no selected row: with none, the action gets an empty name along with
      // resultsDir_.
      if (header->code == NM_DBLCLK) ActOnSelection(ResultAction::ShowInExplorer, false);
      // Returning false lets the notification's default handling go on.
      return false;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: return OnColor(reinterpret_cast<HWND>(lp), reinterpret_cast<HDC>(wp), result);
    case kMsgSearching:
    case kMsgClear:
    case kMsgRows:
    // Handled here; the default procedure never sees these payloads.
    case kMsgStatus: OnSearchMessage(msg, wp, lp); return true;
    case WM_DESTROY: {
      // Joining first means nothing more can be posted, so the loop below finds every payload
      // still owed.
      StopSearch();
      // What the search posted before it ended is freed with the window.
      MSG left;
      while (PeekMessageW(&left, Handle(), kMsgSearching, kMsgStatus, PM_REMOVE))
        OnSearchMessage(left.message, left.wParam, left.lParam);
      // False, so the window's default destruction still runs.
      return false;
    }
  }
  return false;
}

// Does nothing to the thread when none is joinable, so calling it repeatedly is harmless.
// Resetting raised_ restores the priority class the process had before the search.
void SearchWindow::StopSearch() {
  if (searchThread_.joinable()) {
    engine_.RequestStop();
    searchThread_.join();
  }
  raised_.reset();
}

// Posted rather than sent, since these calls can come from the search thread. A send would wait on
// the window thread, and that thread may be blocked in StopSearch joining the search thread, which
// would deadlock.
void SearchWindow::SetSearching(bool searching) { PostMessageW(Handle(), kMsgSearching, searching, 0); }

void SearchWindow::ClearResults() { PostMessageW(Handle(), kMsgClear, 0, 0); }

void SearchWindow::AddResults(const std::vector<std::string>& rows) {
  // The rows are copied onto the heap, and the message's lParam owns the copy until TakePosted
  // takes it back.
  PostOwned(Handle(), kMsgRows, 0, std::make_unique<std::vector<std::string>>(rows));
}

void SearchWindow::SetStatus(int part, const std::string& text) {
  PostOwned(Handle(), kMsgStatus, static_cast<WPARAM>(part), std::make_unique<std::string>(text));
}

void SearchWindow::OnSearchMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case kMsgSearching:
      // The search posts false as it ends, so the join here returns promptly and the next
      // StartSearch finds no joinable thread.
      if (!wp) StopSearch();  // it has ended: its thread is done at once
      Enable(kIdFind, !wp);
      Enable(kIdStop, wp != 0);
      break;
    case kMsgClear: ListView_DeleteAllItems(Control(kIdResults)); break;
    case kMsgRows: {
      // TakePosted takes ownership, so the payload is freed once it has been shown.
      ShowRows(*TakePosted<std::vector<std::string>>(lp));
      break;
    }
    case kMsgStatus: {
      ShowStatus(static_cast<int>(wp), *TakePosted<std::string>(lp));
      break;
    }
  }
}

void SearchWindow::ShowRows(const std::vector<std::string>& rows) {
  HWND list = Control(kIdResults);
  // The list lays itself out and paints once per group, not once per row: under Wine
  // each row cost some 15 ms of drawing, far more than finding it.
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  // New rows are appended after those already listed, so the groups of one search build up in the
  // order they were posted.
  int at = ListView_GetItemCount(list);
  for (const std::string& row : rows) {
    std::wstring text = Widen(row);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = at++;
    item.pszText = text.data();
    ListView_InsertItem(list, &item);
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  // Redrawing was off while inserting, so the list is invalidated once to paint every new row.
  InvalidateRect(list, nullptr, TRUE);
}

void SearchWindow::ShowStatus(int part, const std::string& text) {
  SendMessageW(Control(kIdStatus), SB_SETTEXTW, part, reinterpret_cast<LPARAM>(Widen(text).c_str()));
  // Only the text in part 1 changes how wide the parts must be.
  if (part == 1) FitStatusParts();
}

void SearchWindow::FitStatusParts() {
  // Part 0 was designed 300 pixels wide, too narrow for its own first hint (27 wide
  // characters). It now takes everything the count in part 1 does not need, so the
  // hints and the summary stay readable at any DPI in a window of the designed size.
  HWND status = Control(kIdStatus);
  RECT client;
  GetClientRect(status, &client);
  // SB_GETTEXTLENGTHW returns the length in characters in its low word.
  const int count = LOWORD(SendMessageW(status, SB_GETTEXTLENGTHW, 1, 0));
  int need = 0;
  if (count > 0) {
    // One extra character for the terminating null that SB_GETTEXTW writes.
    std::wstring text(static_cast<size_t>(count) + 1, L'\0');
    SendMessageW(status, SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text.data()));
    HDC dc = GetDC(status);
    // Measures in the bar's own font so the width matches what is drawn.
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(status, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), count, &size);
    SelectObject(dc, old);
    ReleaseDC(status, dc);
    need = size.cx;
  }
  // Room for the part's frame and a little air on either side of its text.
  need += Scale(kStatusPartPadding, Dpi());
  // Right edges of the parts, where -1 runs to the end of the bar. With a 360-pixel bar, text 80
  // wide and 14 of padding, part 0 ends at 266. A bar narrower than that need gives 0 instead of a
  // negative edge.
  const int parts[] = {std::max<int>(client.right - need, 0), -1};
  SendMessageW(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
}

void SearchWindow::StartSearch() {
  // Only one search runs at a time.
  if (searchThread_.joinable()) return;
  SearchRequest request;
  std::string message;
  SearchPattern pattern;
  request.directory = Text(kIdSearchDir);
  // The folder is checked before the pattern, and `message` holds the reason from whichever check
  // refused.
  if (!CheckSearchFolder(context_.ops, request.directory, message) ||
      !MakeSearchPattern(context_.ops, Checked(kIdTextMode), Checked(kIdMultiEncoding), Text(kIdTextPattern),
                         Text(kIdHexPattern), pattern, message)) {
    context_.ops.ShowMessage(message, Buttons::Ok);
    return;
  }
  request.patterns = std::move(pattern.forms);
  // The big-endian form is looked for only after its byte-order mark, so it goes in a list of its
  // own.
  if (!pattern.bigEndian.empty()) request.afterBigEndianMark = {std::move(pattern.bigEndian)};
  if (pattern.ansiLeftOut) request.summaryNote = kAnsiLeftOut;
  request.chunkSize = kChunkSizeChoices[ChoiceIndex(Control(kIdChunk), std::size(kChunkSizeChoices))].value;
  request.threadLimit = kThreadLimitChoices[ChoiceIndex(Control(kIdThreads), std::size(kThreadLimitChoices))].value;
  request.includeSubdirs = Checked(kIdSubdirs);
  resultsDir_ = request.directory + "\\";
  // The buttons change at once, before the search posts its own state.
  Enable(kIdFind, false);
  Enable(kIdStop, true);
  // The class stays raised until StopSearch resets raised_.
  raised_.emplace(HIGH_PRIORITY_CLASS);
  // The request moves into the thread, which captures this; the thread must be joined before the
  // window goes.
  searchThread_ = std::thread([this, request = std::move(request)] { engine_.StartSearch(request); });
}

void SearchWindow::SetPatternMode(bool text) {
  SetChecked(kIdTextMode, text);
  SetChecked(kIdHexMode, !text);
  Enable(kIdTextPattern, text);
  Enable(kIdHexPattern, !text);
  // Both boxes are repainted so that OnColor swaps their white and grey.
  InvalidateRect(Control(kIdTextPattern), nullptr, TRUE);
  InvalidateRect(Control(kIdHexPattern), nullptr, TRUE);
  ShowStatus(0, text ? kTextModeHint : kHexModeHint);
}

void SearchWindow::BrowseForDirectory() {
  const std::string chosen = context_.ops.BrowseForFolder(kBrowseTitle);
  if (!chosen.empty()) SetText(kIdSearchDir, chosen);
  std::string dir = chosen;
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  // The rows of a running search stay joined to the directory they were found in.
  if (!searchThread_.joinable()) resultsDir_ = dir;
  // Shows the chosen folder, with its trailing backslash, as the status hint.
  ShowStatus(0, dir);
}

void SearchWindow::PopUpResultMenu() {
  const UniqueMenu menu = BuildResultMenu();
  PopUpMenuAtCursor(Handle(), menu.get());
}

void SearchWindow::ActOnSelection(ResultAction action, bool needsRow) {
  HWND list = Control(kIdResults);
  const int selected = ListView_GetNextItem(list, -1, LVNI_SELECTED);
  if (selected < 0 && needsRow) return;
  // Each row is passed as listed, together with the folder it was found in.
  RunResultAction(context_.ops, action, resultsDir_, selected < 0 ? std::string() : ListViewText(list, selected));
}

bool SearchWindow::OnColor(HWND control, HDC dc, LRESULT& result) const {
  const int id = GetDlgCtrlID(control);
  if (id != kIdTextPattern && id != kIdHexPattern) return false;
  // The box of the selected kind is white, the other one grey.
  const bool white = (id == kIdTextPattern) == Checked(kIdTextMode);
  SetBkColor(dc, white ? RGB(255, 255, 255) : kDisabledPatternColor);
  result = reinterpret_cast<LRESULT>(white ? whiteBrush_.get() : greyBrush_.get());
  return true;
}

}  // namespace velkor
