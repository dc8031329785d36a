/*
 * Keeps a copy of both shell-folder keys as a sealed record, stored twice: as a file in the
 * configuration folder and as a binary value under the program key. EncodeBackup writes a program
 * line, then key and value lines in hex. DecodeBackup reverses this and also accepts the older
 * header, which has no program line. LoadBackup prefers the registry copy, KeptBackups returns
 * every whole copy, and SaveBackup writes both copies after moving a damaged file aside.
 */
#include "catalogue/shell_folder_backup.h"

#include <algorithm>

#include "catalogue/catalogue_view.h"
#include "catalogue/checked_record.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace velkor {
namespace {

// Version 1 had no program line.
constexpr char kHeaderV1[] = "VelkorShellFolders 1";
constexpr char kHeader[] = "VelkorShellFolders 2";

// The bytes of both copies, when they can be read.
struct StoredCopies {
  std::optional<std::string> registry, file;
};

StoredCopies ReadCopies(PlatformOps& ops, const std::string& configRoot) {
  StoredCopies stored;
  std::vector<RegValue> values;
  ops.ReadRegValues(RegRoot::CurrentUser, kProgramKey, values);
  if (const RegValue* copy = FindValue(values, kBackupValueName)) stored.registry = copy->data;
  std::string file;
  if (ops.ReadWholeFile(configRoot + kBackupFileName, file)) stored.file = std::move(file);
  return stored;
}

}  // namespace

std::string EncodeBackup(const ShellFolderBackup& backup) {
  // Key, name, data and folder are written in hex, so bytes of any value fit in a single word of a
  // record line.
  std::vector<RecordLine> lines = {{"program", Hex(backup.programFolder)}};
  for (const KeyValues& key : backup.keys) {
    lines.push_back({"key", Hex(key.key)});
    for (const RegValue& value : key.values)
      lines.push_back({"value", std::to_string(value.type), Hex(value.name), Hex(value.data)});
  }
  return SealRecord(kHeader, lines);
}

std::optional<ShellFolderBackup> DecodeBackup(const std::string& bytes) {
  const std::optional<Record> record = OpenRecord(bytes);
  if (!record || (record->header != kHeader && record->header != kHeaderV1)) return std::nullopt;
  ShellFolderBackup backup;
  size_t at = 0;
  if (record->header == kHeader) {
    // A version 2 record must open with exactly ["program", hex]; anything else rejects the whole
    // backup.
    const RecordLine* program = record->lines.empty() ? nullptr : &record->lines[0];
    if (!program || program->size() != 2 || (*program)[0] != "program") return std::nullopt;
    const std::optional<std::string> folder = Unhex((*program)[1]);
    if (!folder) return std::nullopt;
    backup.programFolder = *folder;
    at = 1;
  }
  for (; at < record->lines.size(); ++at) {
    const RecordLine& words = record->lines[at];
    if (words.size() == 2 && words[0] == "key") {
      const std::optional<std::string> key = Unhex(words[1]);
      if (!key) return std::nullopt;
      backup.keys.push_back({*key, {}});
    } else if (words.size() == 4 && words[0] == "value" && !backup.keys.empty()) {
      const std::optional<uint32_t> type = DecimalNumber(words[1]);
      const std::optional<std::string> name = Unhex(words[2]), data = Unhex(words[3]);
      // Any word that does not decode fails the whole record, so a partial backup is never
      // returned.
      if (!type || !name || !data) return std::nullopt;
      backup.keys.back().values.push_back({*name, *type, *data});
    } else {
      return std::nullopt;
    }
  }
  return backup;
}

std::optional<ShellFolderSnapshot> ReadShellFolders(PlatformOps& ops) {
  ShellFolderSnapshot snapshot;
  for (const char* key : {kShellFoldersKey, kUserShellFoldersKey}) {
    snapshot.push_back({key, {}});
    // If either key cannot be read, the whole snapshot is absent, so callers never get one key
    // without the other.
    if (!ops.ReadRegValues(RegRoot::CurrentUser, key, snapshot.back().values)) return std::nullopt;
  }
  return snapshot;
}

const RegValue* FindValue(const std::vector<RegValue>& values, const std::string& name) {
  const auto it = std::find_if(values.begin(), values.end(),
                               [&](const RegValue& v) { return AsciiLower(v.name) == AsciiLower(name); });
  return it == values.end() ? nullptr : &*it;
}

std::string ValuePath(PlatformOps& ops, const RegValue& value) {
  if (value.type == kRegExpandSz) return ops.ExpandText(RegDataText(value.data));
  // A REG_SZ value is read as stored; any other type, REG_BINARY for instance, gives "", which
  // FoldersNamed skips.
  return value.type == kRegSz ? RegDataText(value.data) : std::string();
}

std::vector<NamedFolder> FoldersNamed(PlatformOps& ops, const ShellFolderSnapshot& snapshot) {
  std::vector<NamedFolder> folders;
  for (const KeyValues& key : snapshot)
    for (const RegValue& value : key.values) {
      const std::string path = ValuePath(ops, value);
      if (path.empty()) continue;
      // Values whose path cannot be canonicalised are dropped, so every NamedFolder has a
      // canonical form.
      if (std::optional<std::string> canonical = CanonicalPath(path, ""))
        folders.push_back({key.key, value.name, path, std::move(*canonical)});
    }
  return folders;
}

LoadedBackup LoadBackup(PlatformOps& ops, const std::string& configRoot) {
  LoadedBackup loaded;
  const StoredCopies stored = ReadCopies(ops, configRoot);
  for (const std::optional<std::string>& bytes : {stored.registry, stored.file}) {
    // The first copy that decodes wins; the file is used only when the registry copy is absent or
    // does not decode.
    if (!bytes || loaded.backup) continue;
    loaded.backup = DecodeBackup(*bytes);
    if (loaded.backup) loaded.bytes = *bytes;
  }
  // Damage is judged on the file alone, even when the registry copy was the one loaded.
  loaded.fileDamaged = stored.file && !DecodeBackup(*stored.file);
  return loaded;
}

std::vector<ShellFolderBackup> KeptBackups(PlatformOps& ops, const std::string& configRoot) {
  std::vector<ShellFolderBackup> kept;
  const StoredCopies stored = ReadCopies(ops, configRoot);
  for (const std::optional<std::string>& bytes : {stored.registry, stored.file})
    if (bytes)
      if (auto backup = DecodeBackup(*bytes)) kept.push_back(std::move(*backup));
  return kept;
}

bool SaveBackup(PlatformOps& ops, const std::string& configRoot, const std::string& bytes) {
  const std::string file = configRoot + kBackupFileName;
  // A damaged backup is still the user's: kept aside, never simply overwritten.
  std::string old;
  // An absent or empty file is left alone. A non-empty file that does not decode goes to the
  // .damaged file, replacing whatever was there before.
  if (ops.ReadWholeFile(file, old) && !old.empty() && !DecodeBackup(old))
    ops.ReplaceFileContents(file + ".damaged", old);
  const OpResult fileSaved = ops.ReplaceFileContents(file, bytes);
  const OpResult copySaved =
      ops.WriteRegValue(RegRoot::CurrentUser, kProgramKey, {kBackupValueName, kRegBinary, bytes});
  // Returns true when either write succeeded, since one whole copy is enough for LoadBackup to
  // find.
  return fileSaved || copySaved;
}

}  // namespace velkor
