/*
 * Refuses to delete a profile while a live shell-folder value points at or into its folders. Those
 * folders are the row's path cell and, when the title is a valid folder name, the profiles root
 * plus the title. A value whose folder matches one named in a kept backup counts as the user's own
 * and is ignored.
 */
#include "catalogue/shell_folder_use.h"

#include <algorithm>
#include <vector>

#include "catalogue/catalogue_view.h"
#include "catalogue/profile_layout.h"
#include "catalogue/shell_folder_backup.h"
#include "platform/paths.h"

namespace velkor {

// If either path fails to canonicalise, the answer is false.
bool PathIsOrIsInside(const std::string& path, const std::string& folder) {
  const std::optional<std::string> p = CanonicalPath(path, ""), f = CanonicalPath(folder, "");
  return p && f && PathWithin(*p, *f);
}

std::optional<std::string> ProfileInUseProblem(CatalogueContext& context, int row) {
  PlatformOps& ops = context.ops;
  const std::string title = context.rows.Cell(row, kColTitle);
  std::vector<std::string> folders = {context.rows.Cell(row, kColPath)};
  if (!title.empty() && !TitleProblem(title)) folders.push_back(context.paths.ProfilesRoot() + title);
  std::vector<NamedFolder> own;
  for (const ShellFolderBackup& backup : KeptBackups(ops, context.paths.ConfigRoot())) {
    const std::vector<NamedFolder> kept = FoldersNamed(ops, backup.keys);
    own.insert(own.end(), kept.begin(), kept.end());
  }
  const auto isOwn = [&](const NamedFolder& named) {
    return std::any_of(own.begin(), own.end(),
                       [&](const NamedFolder& o) { return SamePath(o.canonical, named.canonical); });
  };
  // If the keys cannot be read, the snapshot is empty, so nothing is found in use and this check
  // does not block the deletion.
  for (const NamedFolder& named : FoldersNamed(ops, ReadShellFolders(ops).value_or(ShellFolderSnapshot{}))) {
    if (isOwn(named)) continue;
    for (const std::string& folder : folders) {
      if (!PathIsOrIsInside(named.path, folder)) continue;
      return "桌面[" + title + "]的文件夹仍在被系统使用，现在不能删除：\n" + named.key + "\\" + named.name + " = " +
             named.path + "\n请先切换到其他桌面，或用“程序设定”→“还原到切换前的文件夹”找回您原来的文件夹，然后再删除。";
    }
  }
  return std::nullopt;
}

}  // namespace velkor
