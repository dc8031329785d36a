#include "switching/shell_backup.h"

#include <algorithm>
#include <cstdio>

#include "catalogue/catalogue_view.h"
#include "catalogue/profile_layout.h"
#include "catalogue/shell_folder_use.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "switching/shell_restart.h"

namespace velkor {
namespace {

constexpr char kShellFoldersUnreadable[] = "无法读取当前的桌面文件夹设置，为了能够还原，本次没有切换。";
constexpr char kBackupNotSaved[] = "无法保存切换前文件夹的备份，为了能够还原，本次没有切换。";

bool SameName(const std::string& a, const std::string& b) { return AsciiLower(a) == AsciiLower(b); }

bool IsShellFolderName(const std::string& name) {
  return std::any_of(kShellFolderTable.begin(), kShellFolderTable.end(),
                     [&](const ShellFolder& folder) { return SameName(folder.valueName, name); });
}

// The first shell-folder value (key path, backslash, name) whose path lies in one of `folders`.
std::optional<std::pair<std::string, std::string>> ValueInside(PlatformOps& ops, const ShellFolderSnapshot& snapshot,
                                                               const std::vector<std::string>& names,
                                                               const std::vector<std::string>& folders) {
  for (const KeyValues& key : snapshot)
    for (const RegValue& value : key.values) {
      if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, value.name); }))
        continue;
      const std::string path = ValuePath(ops, value);
      for (const std::string& folder : folders)
        if (PathIsOrIsInside(path, folder)) return std::make_pair(key.key + "\\" + value.name, path);
    }
  return std::nullopt;
}

// A shell-folder value that points into a profile.
struct ProfileValue {
  std::string value;       // key path, backslash, value name
  std::string path;        // as the value names it
  std::string configRoot;  // of the copy of the program that made the profile; "" when unknown
};

std::string Join(const std::string& folder, const std::string& name) {
  return folder.ends_with('\\') ? folder + name : folder + "\\" + name;
}

// The configuration folder of the copy of the program whose profile has this desktop
// folder (its profile root lies in "<program>\软件配置\桌面配置\"), or "".
std::string ConfigRootOfDesktop(const std::string& desktop) {
  const std::string root = ParentPath(desktop), profiles = ParentPath(root), config = ParentPath(profiles);
  const auto named = [](const std::string& folder, const std::string& name) {
    return !IsRootPath(folder) && SamePath(folder.substr(folder.rfind('\\') + 1), name);
  };
  if (!named(desktop, "Desktop") || !named(profiles, "桌面配置") || !named(config, "软件配置")) return {};
  return config + "\\";
}

// The first value that points into a profile of any copy of the program: into the
// profiles folder of a known copy (its configuration folder in `configRoots`), or into a
// profile found by the shortcut to the program that every profile's desktop holds. The
// value may name that desktop, a folder inside it or one beside it in the profile root.
std::optional<ProfileValue> ValueInProfile(PlatformOps& ops, const ShellFolderSnapshot& snapshot,
                                           const std::vector<std::string>& configRoots) {
  for (const NamedFolder& named : FoldersNamed(ops, snapshot)) {
    const std::string value = named.key + "\\" + named.name;
    for (const std::string& configRoot : configRoots)
      if (PathIsOrIsInside(named.canonical, configRoot + "桌面配置"))
        return ProfileValue{value, named.path, configRoot};
    const std::string parent = ParentPath(named.canonical);
    for (const std::string& desktop : {named.canonical, parent, Join(parent, "Desktop")})
      if (ops.Exists(Join(desktop, kShortcutName + 1)))
        return ProfileValue{value, named.path, ConfigRootOfDesktop(desktop)};
  }
  return std::nullopt;
}

std::string ChangesText(const RegChangePlan& plan) {
  if (plan.empty()) return "文件夹本来就和切换前一样，没有需要修改的值。";
  std::string text = "已还原到切换前的文件夹：";
  for (const RegChange& change : plan) {
    // "Shell Folders\Desktop": the key's last part is enough to tell the two apart.
    text += '\n';
    text.append(change.key, change.key.rfind('\\') + 1);
    text += '\\';
    text += change.value.name;
    if (change.remove)
      text += "（切换前没有此值，已删除）";
    else if (change.value.type == kRegSz || change.value.type == kRegExpandSz)
      text += " = " + RegDataText(change.value.data);
  }
  return text;
}

}  // namespace

bool BackupAvailable(PlatformOps& ops, const std::string& configRoot) {
  return LoadBackup(ops, configRoot).backup.has_value();
}

std::vector<std::string> SyncFolders(PlatformOps& ops) {
  // OneDrive's own record of its folders (Known Folder Move redirects into these), and
  // the variables it sets in the user's environment.
  static constexpr const char* kSources[][2] = {
      {"Software\\Microsoft\\OneDrive", "UserFolder"},
      {"Software\\Microsoft\\OneDrive\\Accounts\\Personal", "UserFolder"},
      {"Software\\Microsoft\\OneDrive\\Accounts\\Business1", "UserFolder"},
      {"Software\\Microsoft\\OneDrive\\Accounts\\Business2", "UserFolder"},
      {"Environment", "OneDrive"},
      {"Environment", "OneDriveConsumer"},
      {"Environment", "OneDriveCommercial"},
  };
  std::vector<std::string> folders;
  for (const auto& [key, name] : kSources) {
    std::vector<RegValue> values;
    ops.ReadRegValues(RegRoot::CurrentUser, key, values);
    if (const RegValue* value = FindValue(values, name)) {
      const std::string path = ValuePath(ops, *value);
      if (!path.empty() && std::find(folders.begin(), folders.end(), path) == folders.end()) folders.push_back(path);
    }
  }
  return folders;
}

bool KeepTheWayBack(PlatformOps& ops, const AppPaths& paths) {
  const std::string configRoot = paths.ConfigRoot();
  const std::optional<ShellFolderSnapshot> now = ReadShellFolders(ops);
  if (!now) {
    ops.ShowMessage(kShellFoldersUnreadable, Buttons::Ok);
    return false;
  }
  std::vector<std::string> configRoots = {configRoot};
  for (const ShellFolderBackup& kept : KeptBackups(ops, configRoot))
    if (!kept.programFolder.empty()) configRoots.push_back(AppPaths{kept.programFolder, ""}.ConfigRoot());
  const std::optional<ProfileValue> inProfile = ValueInProfile(ops, *now, configRoots);
  std::string bytes;
  if (!inProfile) {
    // The user's own values: they are the way back now, replacing an older backup.
    if (const auto synced = ValueInside(ops, *now, {"Desktop", "Personal"}, SyncFolders(ops))) {
      const std::string text = "您现在的文件夹“" + synced->second +
                               "”由同步程序（OneDrive）同步。切换桌面后，同步程序可能会把文件移回或重新同步。\n"
                               "切换前的文件夹会先备份好，随时可以用“程序设定”→“" +
                               kExactRestoreCaption + "”找回。\n是否继续切换？";
      if (ops.ShowMessage(text, Buttons::OkCancel) != kOk) return false;
    }
    bytes = EncodeBackup({*now, paths.runDir});
  } else if (LoadBackup(ops, configRoot).backup) {
    return true;  // the values are a profile's: the backup of the user's own stays
  } else if (!inProfile->configRoot.empty() && ops.ReadWholeFile(inProfile->configRoot + kBackupFileName, bytes) &&
             DecodeBackup(bytes)) {
    ops.ShowMessage("当前的文件夹指向本程序另一个副本（" + ParentPath(ParentPath(inProfile->configRoot)) +
                        "）的桌面配置（" + inProfile->value + " = " + inProfile->path + "）。\n已改用那个副本保存的" +
                        "切换前文件夹备份，“" + kExactRestoreCaption + "”会还原到您自己的文件夹。",
                    Buttons::Ok);
  } else {
    ops.ShowMessage("注意：没有找到切换前文件夹的备份，而且当前的文件夹已经指向一个桌面配置（" + inProfile->value +
                        " = " + inProfile->path + "）。\n现在保存的就是这些值，“" + kExactRestoreCaption +
                        "”会还原到这里。",
                    Buttons::Ok);
    bytes = EncodeBackup({*now, paths.runDir});
  }
  if (!SaveBackup(ops, configRoot, bytes)) {
    ops.ShowMessage(kBackupNotSaved, Buttons::Ok);
    return false;
  }
  return true;
}

RegChangePlan ExactRestorePlan(const ShellFolderSnapshot& backup, const ShellFolderSnapshot& current) {
  RegChangePlan plan;
  for (const KeyValues& kept : backup) {
    static const std::vector<RegValue> kNone;
    const auto now =
        std::find_if(current.begin(), current.end(), [&](const KeyValues& k) { return k.key == kept.key; });
    const std::vector<RegValue>& values = now == current.end() ? kNone : now->values;
    for (const RegValue& value : kept.values) {
      const RegValue* present = FindValue(values, value.name);
      if (!present || present->type != value.type || present->data != value.data) plan.push_back({kept.key, value});
    }
    // Only the values switching writes are removed: others may have come from the system since.
    for (const RegValue& value : values)
      if (IsShellFolderName(value.name) && !FindValue(kept.values, value.name))
        plan.push_back({kept.key, {value.name, value.type, ""}, true});
  }
  return plan;
}

void RestoreFromBackup(PlatformOps& ops, RowList& rows, FolderSizes& sizes, const std::string& configRoot) {
  const LoadedBackup loaded = LoadBackup(ops, configRoot);
  if (!loaded.backup) {
    ops.ShowMessage(kNoBackup, Buttons::Ok);
    return;
  }
  if (loaded.fileDamaged) ops.ShowMessage(kBackupFileDamaged, Buttons::Ok);
  if (ops.ShowMessage(kAskExactRestore, Buttons::OkCancel) != kOk) return;
  EndShell(ops, ops.ProcessList());
  const std::optional<ShellFolderSnapshot> now = ReadShellFolders(ops);
  RegChangePlan plan;
  RegStepResult result;
  if (now) {
    plan = ExactRestorePlan(loaded.backup->keys, *now);
    result = ApplyRegStep(ops, plan, StepRecord{configRoot, kExactRestoreCaption});
  } else {
    result.ok = false;
    result.refused = kUserShellFoldersKey;
  }
  ShellRestart(ops);
  ops.ShowMessage(result.ok ? ChangesText(plan) : StepRefusedText("还原", result), Buttons::Ok);
  RunningStateRefresh(rows, ops, sizes);
}

}  // namespace velkor
