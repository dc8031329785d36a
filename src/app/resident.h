// Switching without the main list's selection: from the tray menu and the command line.
#pragma once

#include <string>
#include <vector>

#include "catalogue/folder_sizes.h"
#include "catalogue/row_list.h"
#include "platform/platform_ops.h"

namespace velkor {

inline constexpr char kNoSuchDesktop[] = "没有找到桌面：";

struct TrayRowItem {
  std::string caption;   // the row's title, "&" doubled so the menu shows it as itself
  bool checked = false;  // the desktop in use
};

// One item per row, in list order.
std::vector<TrayRowItem> TrayRowItems(const RowList& rows);

// Selects the row and switches to it, as "进入桌面" does.
void SwitchToRow(RowList& rows, PlatformOps& ops, const std::string& runDir, FolderSizes& sizes, int row);

// Switches to the first row with exactly this title; says so when there is none.
void SwitchToTitle(RowList& rows, PlatformOps& ops, const std::string& runDir, FolderSizes& sizes,
                   const std::string& title);

}  // namespace velkor
