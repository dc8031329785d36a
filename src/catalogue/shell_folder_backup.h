// The user's own shell-folder values, kept exactly (name, type, bytes) before the
// program changes any of them: in a file in the configuration folder and a second copy
// under the program's own key, which every copy of the program shares.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform_ops.h"

namespace velkor {

inline constexpr char kBackupFileName[] = "切换前的文件夹.dat";
inline constexpr char kProgramKey[] = "Software\\Windows多Velkor";
inline constexpr char kBackupValueName[] = "ShellFoldersBackup";

struct KeyValues {
  std::string key;
  std::vector<RegValue> values;
  bool operator==(const KeyValues&) const = default;
};
// Shell Folders, then User Shell Folders.
using ShellFolderSnapshot = std::vector<KeyValues>;

struct ShellFolderBackup {
  ShellFolderSnapshot keys;
  std::string programFolder;  // of the copy of the program that took it; "" in older backups
  bool operator==(const ShellFolderBackup&) const = default;
};

std::string EncodeBackup(const ShellFolderBackup& backup);
// Nothing for bytes that are not one whole, intact backup.
std::optional<ShellFolderBackup> DecodeBackup(const std::string& bytes);

// Every value of both keys as it is now; nothing when a key cannot be read.
std::optional<ShellFolderSnapshot> ReadShellFolders(PlatformOps& ops);

// The value of that name, ignoring ASCII case as the registry does; nullptr when absent.
const RegValue* FindValue(const std::vector<RegValue>& values, const std::string& name);
// The folder a text value names as the shell reads it (REG_EXPAND_SZ expanded); "" for
// values of other types.
std::string ValuePath(PlatformOps& ops, const RegValue& value);

// A folder a text value names for certain.
struct NamedFolder {
  std::string key, name;  // of the value
  std::string path;       // as the value names it, expanded
  std::string canonical;
};
std::vector<NamedFolder> FoldersNamed(PlatformOps& ops, const ShellFolderSnapshot& snapshot);

struct LoadedBackup {
  std::optional<ShellFolderBackup> backup;
  std::string bytes;         // as stored
  bool fileDamaged = false;  // the file exists but is not a whole backup
};
// The registry copy when it is whole, since the copy that took the latest backup wrote
// it; else the file.
LoadedBackup LoadBackup(PlatformOps& ops, const std::string& configRoot);
// Both copies that are whole, registry copy first.
std::vector<ShellFolderBackup> KeptBackups(PlatformOps& ops, const std::string& configRoot);
// Writes both copies; a damaged file is kept aside first. False when neither was written.
bool SaveBackup(PlatformOps& ops, const std::string& configRoot, const std::string& bytes);

}  // namespace velkor
