#include "app/resident.h"

#include "switching/switching.h"

namespace velkor {

void SwitchToRow(RowList& rows, PlatformOps& ops, const std::string& runDir, int row) {
  rows.Select(row);
  SwitchToProfile(rows, ops, runDir);
}

void SwitchToTitle(RowList& rows, PlatformOps& ops, const std::string& runDir, const std::string& title) {
  for (int row = 0; row < rows.RowCount(); ++row)
    if (rows.Cell(row, kColTitle) == title) return SwitchToRow(rows, ops, runDir, row);
  ops.ShowMessage(kNoSuchDesktop + title, Buttons::Ok);
}

}  // namespace velkor
