/*
 * Presents a Win32 list view as a RowList. Cell text lives in the control itself, and extras_ runs
 * parallel to it, holding each row's hover tip and an identity taken from a counter whose first
 * value is 1, so a RowId of 0 means no row. Rows must be added through AppendRow and removed
 * through DeleteRow or Clear to keep the two aligned. Column headings, alignments and widths come
 * from one design table, with the widths scaled for the dpi.
 */
#include "catalogue/list_view_rows_win.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/text_win.h"
#include "platform/win_util_win.h"
#include "platform/window_design_win.h"

namespace velkor {
namespace {

struct ColumnDesign {
  const wchar_t* heading;
  int width;
  int format;
};

// clang-format off
constexpr ColumnDesign kColumns[kColumnCount] = {
    {L"序", 30, LVCFMT_LEFT},
    {L"桌面标题", 150, LVCFMT_CENTER},
    {L"占用空间", 60, LVCFMT_CENTER},
    {L"桌面路径", 150, LVCFMT_CENTER},
    {L"运行状态", 90, LVCFMT_CENTER},
};
// clang-format on

}  // namespace

void ScaleCatalogueColumns(HWND list, UINT dpi) {
  for (int c = 0; c < kColumnCount; ++c) ListView_SetColumnWidth(list, c, Scale(kColumns[c].width, dpi));
}

void AddCatalogueColumns(HWND list) {
  for (int c = 0; c < kColumnCount; ++c) {
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
    col.pszText = const_cast<wchar_t*>(kColumns[c].heading);
    col.fmt = kColumns[c].format;
    col.iSubItem = c;
    ListView_InsertColumn(list, c, &col);
  }
}

int ListViewRows::RowCount() const { return ListView_GetItemCount(list_); }

int ListViewRows::ColumnCount() const { return Header_GetItemCount(ListView_GetHeader(list_)); }

std::string ListViewRows::Cell(int row, int column) const {
  // Out-of-range rows or columns read as empty text instead of reaching the control.
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return {};
  return ListViewText(list_, row, column);
}

void ListViewRows::SetCell(int row, int column, const std::string& text) {
  if (row < 0 || row >= RowCount()) return;
  std::wstring wide = Widen(text);
  ListView_SetItemText(list_, row, column, wide.data());
}

CatalogueRow ListViewRows::Row(int row) const {
  CatalogueRow out;
  for (int c = 0, n = ColumnCount(); c < n; ++c) out.cells.push_back(Cell(row, c));
  LVITEMW item{};
  item.mask = LVIF_PARAM | LVIF_INDENT;
  item.iItem = row;
  if (ListView_GetItem(list_, &item)) {
    // Set only when the item can be read: an unknown row keeps CatalogueRow's defaults here and
    // gets one empty cell per column.
    out.itemValue = static_cast<int32_t>(item.lParam);
    out.indent = item.iIndent;
  }
  if (row >= 0 && static_cast<size_t>(row) < extras_.size()) out.tip = Narrow(extras_[row].tip);
  return out;
}

uint64_t ListViewRows::RowId(int row) const {
  return row >= 0 && static_cast<size_t>(row) < extras_.size() ? extras_[row].id : 0;
}

int ListViewRows::AppendRow(const CatalogueRow& row) {
  // The control creates the item with the first column's text; the other cells are set once the
  // inserted index is known.
  std::wstring first = Widen(row.cells.empty() ? std::string() : row.cells[0]);
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_INDENT;
  item.iItem = RowCount();
  item.pszText = first.data();
  item.lParam = row.itemValue;
  item.iIndent = row.indent;
  const int index = ListView_InsertItem(list_, &item);
  if (index < 0) return index;
  // The extra goes at the index the control reports, clamped to the vector's end, so extras_ stays
  // aligned by row.
  extras_.insert(extras_.begin() + std::min<size_t>(index, extras_.size()), Extra{Widen(row.tip), ++lastId_});
  for (size_t c = 1; c < row.cells.size(); ++c) SetCell(index, static_cast<int>(c), row.cells[c]);
  return index;
}

void ListViewRows::DeleteRow(int row) {
  // The extra is dropped only when the control really removed the row, which keeps both lengths
  // equal.
  if (ListView_DeleteItem(list_, row) && row >= 0 && static_cast<size_t>(row) < extras_.size())
    extras_.erase(extras_.begin() + row);
}

void ListViewRows::Clear() {
  ListView_DeleteAllItems(list_);
  extras_.clear();
}

void ListViewRows::FillInfoTip(NMLVGETINFOTIPW& request) const {
  if (!request.pszText || request.cchTextMax <= 0) return;
  // An empty tip shows none, not the row's own text.
  const std::wstring tip = request.iItem >= 0 && static_cast<size_t>(request.iItem) < extras_.size()
                               ? extras_[request.iItem].tip
                               : std::wstring();
  // cchTextMax counts the terminator: with 5, a tip of 8 characters is cut to 4 plus the null.
  const size_t n = std::min(tip.size(), static_cast<size_t>(request.cchTextMax - 1));
  tip.copy(request.pszText, n);
  request.pszText[n] = L'\0';
}

int ListViewRows::Selected() const { return ListView_GetNextItem(list_, -1, LVNI_SELECTED); }

void ListViewRows::Select(int row) {
  ListView_SetItemState(list_, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(list_, row, FALSE);
}

}  // namespace velkor
