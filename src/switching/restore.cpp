#include "switching/restore.h"

#include <span>

#include "catalogue/catalogue_view.h"
#include "switching/shell_backup.h"
#include "switching/shell_restart.h"

namespace velkor {

std::string RestoreWindowTitle(OsGeneration generation) {
  switch (generation) {
    case OsGeneration::XP: return "还原到系统原来的桌面[WinXP]";
    case OsGeneration::Win7: return "还原到系统原来的桌面[Win7]";
    case OsGeneration::Other: break;
  }
  return "还原到系统原来的桌面";
}

namespace {

enum class Keys { Both, ShellFoldersOnly, UserShellFoldersOnly };

// A shell folder's default as the restore writes it: `path` with the account name in
// place of its '*' (no path can hold one), or `otherwise` when that folder is missing.
struct FolderDefault {
  const char* valueName;
  Keys keys;
  const char* path;
  const char* otherwise = nullptr;
};

// In the order they are written. The lower-case "settings" of the Personal row is kept:
// it names the same folder on Windows, and the value written is exactly the text tested.
// clang-format off
constexpr FolderDefault kWin7Defaults[] = {
    {ShellFolderName("Desktop"),  Keys::Both, "C:\\Users\\*\\Desktop"},
    {ShellFolderName("AppData"),  Keys::Both, "C:\\Users\\*\\AppData\\Roaming"},
    {ShellFolderName("Cookies"),  Keys::Both, "C:\\Users\\*\\AppData\\Roaming\\Microsoft\\Windows\\Cookies"},
    {ShellFolderName("Personal"), Keys::UserShellFoldersOnly, "C:\\Documents and settings\\*\\My Documents",
                                  "D:\\My Documents\\"},
    {ShellFolderName("Startup"),  Keys::Both,
                                  "C:\\Users\\*\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup"},
    {ShellFolderName("History"),  Keys::Both, "C:\\Users\\*\\AppData\\Local\\Microsoft\\Windows\\History"},
};
constexpr FolderDefault kXpDefaults[] = {
    {ShellFolderName("Desktop"),  Keys::Both,             "C:\\Documents and Settings\\*\\桌面"},
    {ShellFolderName("Personal"), Keys::ShellFoldersOnly, "C:\\Documents and Settings\\*\\My Documents"},
    {ShellFolderName("Startup"),  Keys::ShellFoldersOnly, "C:\\Documents and Settings\\*\\「开始」菜单\\程序\\启动"},
};
// clang-format on

void AddDefaults(RegWritePlan& plan, std::span<const FolderDefault> defaults, const std::string& name,
                 const FolderTest& exists) {
  for (const FolderDefault& folder : defaults) {
    std::string path = folder.path;
    path.replace(path.find('*'), 1, name);
    if (folder.otherwise && !exists(path)) path = folder.otherwise;
    if (folder.keys != Keys::UserShellFoldersOnly) plan.push_back({ShellFoldersValue(folder.valueName), path});
    if (folder.keys != Keys::ShellFoldersOnly) plan.push_back({UserShellFoldersValue(folder.valueName), path});
  }
}

}  // namespace

RegWritePlan RestorePlan(const std::string& name, OsGeneration generation, const FolderTest& exists) {
  RegWritePlan plan;
  AddDefaults(plan, kWin7Defaults, name, exists);
  if (generation == OsGeneration::XP) AddDefaults(plan, kXpDefaults, name, exists);
  return plan;
}

void RestoreOriginalFolders(PlatformOps& ops, RowList& rows, FolderSizes& sizes, const std::string& name,
                            const AppPaths& paths) {
  if (ops.ShowMessage(kAskRestore, Buttons::OkCancel) != kOk) return;
  // These fixed texts replace the user's own values too: they are kept first.
  if (!KeepTheWayBack(ops, paths)) return;
  const OsGeneration generation = OsGenerationOf(ops.Version());
  EndShell(ops, ops.ProcessList());
  const RegStepResult result =
      ApplyRegWrites(ops, RestorePlan(name, generation, FolderTestOf(ops)), StepRecord{paths.ConfigRoot(), "还原设置"});
  if (!result.ok) ShellRestart(ops);  // nothing was written
  ops.ShowMessage(result.ok ? std::string(kRestoreDone) : StepRefusedText("还原", result), Buttons::Ok);
  RunningStateRefresh(rows, ops, sizes);
}

}  // namespace velkor
