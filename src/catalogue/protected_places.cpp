/*
 * Decides whether a path may be acted on. CheckPlace first rejects paths that are not absolute or
 * cannot be resolved. It then compares the canonical folder with the Windows, system,
 * user-profile, program, catalogue and profiles folders, and the first match sets the problem
 * text. CheckRemoval adds a check against every folder that the live shell-folder values or the
 * kept backups name. `canonical` stays empty when the path is rejected before it resolves.
 */
#include "catalogue/protected_places.h"

#include <optional>

#include "catalogue/catalogue_file.h"
#include "catalogue/shell_folder_backup.h"
#include "platform/paths.h"

namespace velkor {
namespace {

std::optional<std::string> Canonical(PlatformOps& ops, const std::string& path) {
  // An empty folder name gives no place, and checks against it then pass. The program folder is
  // the exception: with no place for it, every path is refused.
  if (path.empty()) return std::nullopt;
  return CanonicalPath(path, ops.CurrentDirectory());
}

// True when `folder` is `place` or lies above it.
bool OnTheWayTo(const std::string& folder, const std::optional<std::string>& place) {
  return place && PathWithin(*place, folder);
}

// Why removing `folder` (canonical) would take one of the user's own folders, or "".
std::string OwnFolderProblem(PlatformOps& ops, const AppPaths& paths, const std::string& folder) {
  const std::optional<ShellFolderSnapshot> now = ReadShellFolders(ops);
  if (!now) return "无法读取当前的桌面文件夹设置，不能确定其中没有您自己的文件夹";
  std::vector<NamedFolder> own = FoldersNamed(ops, *now);
  for (const ShellFolderBackup& backup : KeptBackups(ops, paths.ConfigRoot())) {
    const std::vector<NamedFolder> kept = FoldersNamed(ops, backup.keys);
    own.insert(own.end(), kept.begin(), kept.end());
  }
  // A named folder equal to the target reads as 是 and one below it as 里面有. For example, Personal =
  // D:\Work\Docs with target D:\Work gives 里面有.
  for (const NamedFolder& named : own)
    if (PathWithin(named.canonical, folder))
      return (SamePath(named.canonical, folder) ? "是" : "里面有") + std::string("您自己的文件夹（") + named.name +
             " = " + named.path + "）";
  return {};
}

}  // namespace

PlaceCheck CheckPlace(PlatformOps& ops, const AppPaths& paths, const std::string& path) {
  PlaceCheck check;
  if (HoldsRawBytes(path)) {
    check.problem = "含有本系统编码无法表示的字符，无法确定它所指的文件夹";
    return check;
  }
  if (!IsAbsolutePath(path)) {
    check.problem = "不是完整的路径（应为 X:\\… 或 \\\\服务器\\共享\\… 的形式）";
    return check;
  }
  // Resolved with no current folder, since the path is already known to be absolute.
  const auto canonical = CanonicalPath(path, "");
  if (!canonical) {
    check.problem = "无法确定它所指的文件夹（含设备名、非法字符或以点、空格结尾的中间文件夹名）";
    return check;
  }
  check.canonical = *canonical;
  const std::string& c = check.canonical;
  const auto windows = Canonical(ops, ops.WindowsFolder());
  const auto system = Canonical(ops, ops.SystemFolder());
  const auto program = Canonical(ops, paths.runDir);
  if (IsRootPath(c))
    check.problem = "是磁盘或共享的根目录";
  else if ((windows && PathWithin(c, *windows)) || (system && PathWithin(c, *system)) || OnTheWayTo(c, windows) ||
           OnTheWayTo(c, system))
    check.problem = "是 Windows 或系统文件夹";
  else if (OnTheWayTo(c, Canonical(ops, ops.UserProfileFolder())))
    check.problem = "是用户文件夹本身或它的上级文件夹";
  else if (!program || OnTheWayTo(c, program))
    check.problem = "是本程序所在的文件夹或它的上级文件夹";
  else if (OnTheWayTo(c, Canonical(ops, paths.CatalogueFile())))
    check.problem = "保存着桌面列表文件";
  else if (SamePath(c, Canonical(ops, paths.ProfilesRoot()).value_or("")))
    check.problem = "是存放所有桌面的文件夹本身";
  return check;
}

PlaceCheck CheckRemoval(PlatformOps& ops, const AppPaths& paths, const std::string& path) {
  PlaceCheck check = CheckPlace(ops, paths, path);
  if (check.Allowed()) check.problem = OwnFolderProblem(ops, paths, check.canonical);
  return check;
}

}  // namespace velkor
