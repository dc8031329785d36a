// The Win32 implementation of the program's system operations.
#pragma once

#include <optional>
#include <string>

#include "platform/platform_ops.h"

namespace velkor {

// What tells one file from another that has, or had, the same name: its number on its
// volume, and its size and times, since a file system may give a deleted file's number
// to the next file made.
struct FileFingerprint {
  uint32_t volume = 0;
  // All fields start at zero, so a default-made fingerprint equals only another default-made one.
  // FingerprintOf reports a failed open as nothing rather than as these zeros.
  uint64_t index = 0, size = 0, created = 0, written = 0;
  // The defaulted comparison checks every field, so a file rewritten under its own number compares
  // unequal once its size or write time changes.
  bool operator==(const FileFingerprint&) const = default;
};
// Nothing when nothing can be opened at `path`.
std::optional<FileFingerprint> FingerprintOf(const std::wstring& path);

// Overrides every operation it declares from PlatformOps, so callers can hold it as a
// PlatformOps&, as RestoreOriginalFolders does.
class Win32PlatformOps : public PlatformOps {
 public:
  std::string ReadRegText(RegRoot root, const std::string& path) override;
  uint32_t ReadRegNumber(RegRoot root, const std::string& path) override;
  OpResult WriteRegText(RegRoot root, const std::string& path, const std::string& value) override;
  OpResult WriteRegNumber(RegRoot root, const std::string& path, uint32_t value) override;
  // Hands the values back through `values` and answers with a bool, unlike the writes beside it,
  // which return an OpResult.
  bool ReadRegValues(RegRoot root, const std::string& key, std::vector<RegValue>& values) override;
  OpResult WriteRegValue(RegRoot root, const std::string& key, const RegValue& value) override;
  OpResult DeleteRegValue(RegRoot root, const std::string& key, const std::string& name) override;
  std::string ExpandText(const std::string& text) override;
  std::vector<ProcessEntry> ProcessList() override;
  OpResult EndProcess(uint32_t id) override;
  OpResult ShellOpen(const std::string& verb, const std::string& file) override;
  // `stop` is atomic, so another thread can set it while the size is being worked out. The result
  // is optional, so a caller must handle having no size.
  std::optional<uint64_t> FolderSize(const std::string& path, const std::atomic<bool>& stop) override;
  DateTime FolderCreationDate(const std::string& path) override;
  OpResult MakeDirectory(const std::string& path) override;
  PathState Inspect(const std::string& path) override;
  bool Exists(const std::string& path) override;
  OpResult ReadWholeFile(const std::string& path, std::string& bytes) override;
  ReadResult ReadFileAtMost(const std::string& path, uint64_t limit, std::string& bytes) override;
  OpResult ReplaceFileContents(const std::string& path, const std::string& bytes) override;
  OpResult RemoveFile(const std::string& path) override;
  // The ANSI text comes back through `ansi` beside a bool, while FromAnsi returns its text
  // directly. Only this direction gives the caller a failure to check.
  bool ToAnsi(const std::string& utf8, std::string& ansi) override;
  std::string FromAnsi(const std::string& ansi) override;
  std::vector<DirEntry> ListDirectory(const std::string& pattern) override;
  RemovalResult RemoveFolder(const std::string& path) override;
  OpResult MovePath(const std::string& source, const std::string& target) override;
  OpResult CreateShortcut(const std::string& linkPath, const std::string& target) override;
  OpResult StartProcess(const std::string& commandLine, uint32_t waitMs) override;
  std::string LogonName() override;
  std::string CurrentDirectory() override;
  std::string WindowsFolder() override;
  std::string SystemFolder() override;
  std::string UserProfileFolder() override;
  OsVersion Version() override;
  std::string BrowseForFolder(const std::string& title) override;
  std::string ErrorText(uint32_t code) override;
  // The int is a button code; RestoreOriginalFolders compares it with kOk.
  int ShowMessage(const std::string& text, Buttons buttons) override;
  int ShowReminder(const std::string& text) override;
  bool InputBox(const std::string& title, const std::string& prompt, std::string& text, Typing typing) override;
  // The key comes back as a std::string of bytes, made from the password, the salt and the
  // iteration count.
  std::string DeriveKey(const std::string& password, const std::string& salt, uint32_t iterations) override;
  OpResult RandomBytes(size_t count, std::string& bytes) override;
};

// The caption of every plain message box.
inline constexpr wchar_t kMessageCaption[] = L"信息：";

}  // namespace velkor
