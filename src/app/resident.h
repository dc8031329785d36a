// Switching without the main list's selection: from the command line.
#pragma once

#include <string>
#include <vector>

#include "catalogue/row_list.h"
#include "platform/platform_ops.h"

namespace velkor {

inline constexpr char kNoSuchDesktop[] = "没有找到桌面：";

// Selects the row and switches to it, as "进入桌面" does.
void SwitchToRow(RowList& rows, PlatformOps& ops, const std::string& runDir, int row);

// Switches to the first row with exactly this title; says so when there is none.
void SwitchToTitle(RowList& rows, PlatformOps& ops, const std::string& runDir, const std::string& title);

}  // namespace velkor
