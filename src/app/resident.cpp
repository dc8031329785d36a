/*
 * Builds tray menu items from the catalogue rows and switches to a profile picked by row index or
 * by title; both paths select the row first and then call SwitchToProfile, which works from the
 * list's selection.
 */
#include "app/resident.h"

#include "switching/switching.h"

namespace velkor {

std::vector<TrayRowItem> TrayRowItems(const RowList& rows) {
  std::vector<TrayRowItem> items;
  for (int row = 0; row < rows.RowCount(); ++row) {
    TrayRowItem item;
    // Doubling keeps an ampersand literal in the menu: a title "R&D" becomes the caption "R&&D".
    for (char c : rows.Cell(row, kColTitle)) item.caption += c == '&' ? std::string("&&") : std::string(1, c);
    item.checked = rows.Cell(row, kColState) == kStateRunning;
    items.push_back(std::move(item));
  }
  return items;
}

void SwitchToRow(RowList& rows, PlatformOps& ops, const std::string& runDir, FolderSizes& sizes, int row) {
  rows.Select(row);
  SwitchToProfile(rows, ops, runDir, sizes);
}

void SwitchToTitle(RowList& rows, PlatformOps& ops, const std::string& runDir, FolderSizes& sizes,
                   const std::string& title) {
  for (int row = 0; row < rows.RowCount(); ++row)
    if (rows.Cell(row, kColTitle) == title) return SwitchToRow(rows, ops, runDir, sizes, row);
  ops.ShowMessage(kNoSuchDesktop + title, Buttons::Ok);
}

}  // namespace velkor
