// The computed cells of the main list: sizes and running state.
#pragma once

#include <cstdint>
#include <string>

#include "catalogue/folder_sizes.h"
#include "catalogue/profile_layout.h"
#include "catalogue/row_list.h"
#include "platform/platform_ops.h"

namespace velkor {

// The Desktop value of Shell Folders: the desktop the shell shows.
std::string DesktopInUse(PlatformOps& ops);

// The Desktop values of both keys. A profile runs only when both name its desktop:
// one key alone is a half switch.
struct DesktopsInUse {
  std::string shellFolders, userShellFolders;
};
DesktopsInUse ReadDesktopsInUse(PlatformOps& ops);
// "运行中" when both values equal `desktopPath` byte for byte, else "-".
const char* RunningStateOf(const std::string& desktopPath, const DesktopsInUse& inUse);

// Loads the catalogue file (when it exists), marks the row in use and asks for every
// row's size. A file that cannot be loaded is put aside and the user told; false when
// it had to stay in place, so that it must not be saved over.
bool StartupFill(RowList& list, const std::string& catalogueFile, PlatformOps& ops, FolderSizes& sizes);
// Marks the row in use; asks for every row's size but the first.
void RunningStateRefresh(RowList& list, PlatformOps& ops, FolderSizes& sizes);
// Asks for every row's size and marks the row in use.
void RefreshDisplay(RowList& list, PlatformOps& ops, FolderSizes& sizes);

}  // namespace velkor
