// The way back: the user's own shell-folder values are kept before the program changes
// them, and written back exactly on request.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/folder_sizes.h"
#include "catalogue/program_paths.h"
#include "catalogue/row_list.h"
#include "catalogue/shell_folder_backup.h"
#include "platform/platform_ops.h"
#include "switching/shell_folders.h"

namespace velkor {

inline constexpr char kExactRestoreCaption[] = "还原到切换前的文件夹";

inline constexpr char kAskExactRestore[] =
    "您确定把桌面、我的文档等文件夹还原到切换前的样子吗？\n（将结束并重新启动桌面）";
inline constexpr char kNoBackup[] = "没有找到可用的切换前文件夹备份，没有做任何修改。";
inline constexpr char kBackupFileDamaged[] = "切换前文件夹的备份文件已损坏或不完整，已改用注册表中保存的备份副本。";

bool BackupAvailable(PlatformOps& ops, const std::string& configRoot);

// Before the first change of the shell folders: keeps the user's values unless a
// backup exists, warns about a synced Desktop or Documents folder, and says so when
// the values already point into a profile. False when the switch must not go on.
bool KeepTheWayBack(PlatformOps& ops, const AppPaths& paths);

// The folders of sync clients the user has: OneDrive's folders from its own key and
// from the user's environment.
std::vector<std::string> SyncFolders(PlatformOps& ops);

// The changes that bring the keys from `current` back to `backup`: values that differ
// are written with their own type and bytes, shell-folder values that did not exist
// are removed; everything else is left alone.
RegChangePlan ExactRestorePlan(const ShellFolderSnapshot& backup, const ShellFolderSnapshot& current);

// "还原到切换前的文件夹": asks, ends the shell, writes the backup back as one step,
// starts the shell again, reports and refreshes the list.
void RestoreFromBackup(PlatformOps& ops, RowList& rows, FolderSizes& sizes, const std::string& configRoot);

}  // namespace velkor
