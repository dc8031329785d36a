/*
 * Implements platform operations on Windows: registry reads and writes, process listing and
 * ending, file and folder inspection, reading, replacement, moving and removal, shortcuts and
 * process launch, system folders and version, dialogs, key derivation and random bytes. Narrow
 * strings cross the interface and are widened for each system call, and results are narrowed back.
 * Failures go through Refused or Failed, which record the failing call and its subject, and are
 * returned as OpResult or a similar result. Registry helpers split a "key\value" path and hold any
 * opened key in a UniqueKey, so it closes on every return. The folder walks share an explicit
 * stack over extended-length paths instead of recursion.
 */
#include "platform/platform_ops_win.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <optional>

#include "platform/failure_log_win.h"
#include "platform/find_process_window_win.h"
#include "platform/handles_win.h"
#include "platform/input_box_win.h"
#include "platform/password_hash.h"
#include "platform/paths.h"
#include "platform/proc_address_win.h"
#include "platform/text_win.h"

namespace velkor {
namespace {

// Only two roots exist: any value other than CurrentUser maps to the local-machine hive.
HKEY RootKey(RegRoot root) { return root == RegRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

// Splits "key\value" at its last backslash; no backslash names a value at the root.
void SplitValuePath(const std::string& path, std::wstring& key, std::wstring& value) {
  // Example: "Software\App\Name" gives key "Software\App" and value "Name". "Software\App\" gives
  // an empty value name, which the registry treats as the key's default value.
  const size_t slash = path.rfind('\\');
  key = slash == std::string::npos ? std::wstring() : Widen(path.substr(0, slash));
  value = Widen(slash == std::string::npos ? path : path.substr(slash + 1));
}

// Opens the key for reading; the root itself is returned unowned for an empty path.
bool OpenForRead(RegRoot root, const std::wstring& key, UniqueKey& owned, HKEY& handle) {
  // The root handle is predefined and must not be closed, so `owned` stays empty and only `handle`
  // is set.
  if (key.empty()) {
    handle = RootKey(root);
    return true;
  }
  // Read access only (KEY_QUERY_VALUE); a missing key and a denied key both return false.
  if (RegOpenKeyExW(RootKey(root), key.c_str(), 0, KEY_QUERY_VALUE, owned.put()) != ERROR_SUCCESS) return false;
  handle = owned.get();
  return true;
}

// RegCreateKeyExW creates every missing key along the path, so writing never needs the key to
// exist. An empty key writes straight into the root.
OpResult WriteValue(RegRoot root, const std::string& path, DWORD type, const void* data, DWORD size) {
  std::wstring key, value;
  SplitValuePath(path, key, value);
  UniqueKey owned;
  HKEY handle = RootKey(root);
  if (!key.empty()) {
    const LSTATUS created =
        RegCreateKeyExW(RootKey(root), key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, owned.put(), nullptr);
    if (created != ERROR_SUCCESS) return Refused(L"RegCreateKeyExW", key, created);
    handle = owned.get();
  }
  // `size` is in bytes and, for text, must include the terminator.
  const LSTATUS set = RegSetValueExW(handle, value.c_str(), 0, type, static_cast<const BYTE*>(data), size);
  return set == ERROR_SUCCESS ? OpResult{} : Refused(L"RegSetValueExW", value, set);
}

bool IsDots(const wchar_t* name) { return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0; }

// The walks below keep their own list of folders instead of recursing: a deep tree
// must not be able to exhaust the stack. Names are extended-length ("\\?\") so the
// system takes "a." and "a " literally instead of trimming them to a neighbour's name.

std::optional<uint64_t> SizeOfTree(const std::wstring& top, const std::atomic<bool>& stop) {
  // `pending` is used as a stack, so the walk is depth-first and holds at most the folders found
  // but not yet visited.
  uint64_t total = 0;
  std::vector<std::wstring> pending{top};
  while (!pending.empty()) {
    const std::wstring folder = std::move(pending.back());
    pending.pop_back();
    WIN32_FIND_DATAW fd;
    UniqueFind find(FindFirstFileW((folder + L"\\*").c_str(), &fd));
    if (!find) continue;  // unreadable: skipped, the rest still counts
    do {
      // The stop flag is checked before each entry, so a cancel ends even a single huge folder
      // quickly. nullopt means cancelled, never failed.
      if (stop.load(std::memory_order_relaxed)) return std::nullopt;
      if (IsDots(fd.cFileName)) continue;
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        // A junction or symbolic link belongs to another tree: not followed.
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) pending.push_back(folder + L"\\" + fd.cFileName);
      } else {
        // The size comes in two 32-bit halves. For example, high 1 and low 5 give 4294967301
        // bytes.
        total += (static_cast<uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
      }
    } while (FindNextFileW(find.get(), &fd));
  }
  return total;
}

// Removes what is inside `top`, then `top`; links are removed, never entered. A folder
// that stays only because something inside it stayed is not counted again.
void RemoveTree(const std::wstring& top, RemovalResult& result) {
  // Each folder is pushed twice: first to handle its entries, then marked emptied to remove the
  // folder itself. The second entry sits below its children on the stack, so it pops only after
  // all of them.
  struct Pending {
    std::wstring folder;
    bool emptied;         // its entries have been handled; only the folder itself is left
    uint64_t leftBefore;  // leftovers counted before its entries were handled
  };
  std::vector<Pending> pending{{top, false, 0}};
  while (!pending.empty()) {
    Pending current = std::move(pending.back());
    pending.pop_back();
    if (current.emptied) {
      // A failed removal counts only when Failed returns false, the same test the entries below
      // use. It adds a leftover only if no descendant stayed. Example: a locked file inside folder
      // A raises entriesLeft from 0 to 1. A's own failure then sees 1 != leftBefore 0 and is not
      // counted again.
      if (!RemoveDirectoryW(current.folder.c_str()) && !Failed(L"RemoveDirectoryW", current.folder) &&
          result.entriesLeft == current.leftBefore)
        ++result.entriesLeft;
      continue;
    }
    // `leftBefore` snapshots the count now, before any descendant can add to it.
    pending.push_back({current.folder, true, result.entriesLeft});
    WIN32_FIND_DATAW fd;
    UniqueFind find(FindFirstFileW((current.folder + L"\\*").c_str(), &fd));
    // An unreadable folder still gets its removal attempt from the entry just pushed.
    if (!find) continue;
    do {
      if (IsDots(fd.cFileName)) continue;
      const std::wstring path = current.folder + L"\\" + fd.cFileName;
      const DWORD attrs = fd.dwFileAttributes;
      // Only real folders are entered; a directory link has both bits set and falls to the next
      // branch.
      if ((attrs & FILE_ATTRIBUTE_DIRECTORY) && !(attrs & FILE_ATTRIBUTE_REPARSE_POINT)) {
        pending.push_back({path, false, 0});
      } else if (attrs & FILE_ATTRIBUTE_REPARSE_POINT) {
        const bool removed = (attrs & FILE_ATTRIBUTE_DIRECTORY)
                                 ? RemoveDirectoryW(path.c_str()) || Failed(L"RemoveDirectoryW", path)
                                 : DeleteFileW(path.c_str()) || Failed(L"DeleteFileW", path);
        // An entry left here counts both as an entry and as a link.
        if (!removed) ++result.entriesLeft, ++result.linksLeft;
      } else if (!DeleteFileW(path.c_str()) && !Failed(L"DeleteFileW", path)) {
        ++result.entriesLeft;
      }
    } while (FindNextFileW(find.get(), &fd));
  }
}

// The full path of `path` in extended-length form, for the walks.
std::wstring ExtendedFullPath(const std::string& path) {
  // Two-call pattern: the first call returns the needed length including the terminator, and the
  // second returns the length written without it, which trims the string. A zero first call gives
  // an empty result, which FolderSize treats as size 0.
  const std::wstring wide = Widen(path);
  const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return {};
  std::wstring full(n, L'\0');
  full.resize(GetFullPathNameW(wide.c_str(), n, full.data(), nullptr));
  while (full.size() > 3 && full.back() == L'\\') full.pop_back();
  return Widen(ExtendedLengthPath(Narrow(full)));
}

// `get` has the GetWindowsDirectoryW shape. Zero means failure, and a value above MAX_PATH is the
// size it would have needed. Both give an empty string.
std::string FolderOf(UINT(WINAPI* get)(LPWSTR, UINT)) {
  wchar_t buffer[MAX_PATH + 1] = L"";
  const UINT n = get(buffer, MAX_PATH + 1);
  return n > 0 && n <= MAX_PATH ? Narrow(buffer) : std::string();
}

DateTime ToDateTime(const SYSTEMTIME& st) { return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond}; }

}  // namespace

// Missing keys, missing values, non-text types and failed reads all return an empty string, which
// is indistinguishable from stored empty text.
std::string Win32PlatformOps::ReadRegText(RegRoot root, const std::string& path) {
  std::wstring key, value;
  SplitValuePath(path, key, value);
  UniqueKey owned;
  HKEY handle;
  if (!OpenForRead(root, key, owned, handle)) return {};
  DWORD type = 0, size = 0;
  // The first query asks only for the type and byte size of the data.
  if (RegQueryValueExW(handle, value.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ) return {};
  // One extra character is added beyond the stored size, so text stored without a terminator still
  // ends in zero. For example, 12 bytes give 7 characters, and the second query may fill 14 bytes.
  std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
  if (RegQueryValueExW(handle, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
      ERROR_SUCCESS)
    return {};
  // The text is cut at the first zero within what was returned, dropping the terminator and
  // anything after an embedded zero.
  data.resize(wcsnlen(data.c_str(), size / sizeof(wchar_t)));
  // REG_EXPAND_SZ text has its %NAME% references expanded through ExpandText; REG_SZ is returned
  // as stored.
  return type == REG_EXPAND_SZ ? ExpandText(Narrow(data)) : Narrow(data);
}

std::string Win32PlatformOps::ExpandText(const std::string& text) {
  const std::wstring wide = Widen(text);
  // The first call returns the needed size in characters, terminator included. A failed call
  // returns 0, which yields an empty result.
  const DWORD n = ExpandEnvironmentStringsW(wide.c_str(), nullptr, 0);
  std::wstring expanded(n, L'\0');
  ExpandEnvironmentStringsW(wide.c_str(), expanded.data(), n);
  expanded.resize(wcsnlen(expanded.c_str(), expanded.size()));
  return Narrow(expanded);
}

// Returns 0 for a missing key or value, for a type other than REG_DWORD, or for data larger than
// four bytes. Callers cannot tell these apart from a stored 0.
uint32_t Win32PlatformOps::ReadRegNumber(RegRoot root, const std::string& path) {
  std::wstring key, value;
  SplitValuePath(path, key, value);
  UniqueKey owned;
  HKEY handle;
  if (!OpenForRead(root, key, owned, handle)) return 0;
  DWORD type = 0, data = 0, size = sizeof(data);
  if (RegQueryValueExW(handle, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return 0;
  return data;
}

OpResult Win32PlatformOps::WriteRegText(RegRoot root, const std::string& path, const std::string& value) {
  const std::wstring text = Widen(value);
  // The byte count includes the terminator: "abc" is stored as 4 characters, 8 bytes.
  return WriteValue(root, path, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

OpResult Win32PlatformOps::WriteRegNumber(RegRoot root, const std::string& path, uint32_t value) {
  const DWORD data = value;
  return WriteValue(root, path, REG_DWORD, &data, sizeof(data));
}

// Fills `values` with each value's name, type and raw data bytes. A missing key counts as success
// with an empty list, and any other failure returns false.
bool Win32PlatformOps::ReadRegValues(RegRoot root, const std::string& key, std::vector<RegValue>& values) {
  values.clear();
  UniqueKey owned;
  const LONG opened = RegOpenKeyExW(RootKey(root), Widen(key).c_str(), 0, KEY_QUERY_VALUE, owned.put());
  if (opened == ERROR_FILE_NOT_FOUND) return true;
  if (opened != ERROR_SUCCESS) return false;
  DWORD maxName = 0, maxData = 0;
  if (RegQueryInfoKeyW(owned.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName, &maxData,
                       nullptr, nullptr) != ERROR_SUCCESS)
    return false;
  // The reported maximum name length excludes the terminator, hence the +1.
  std::wstring name(maxName + 1, L'\0');
  std::string data(maxData + 2, '\0');
  for (DWORD index = 0, retries = 0;;) {
    DWORD nameSize = static_cast<DWORD>(name.size()), dataSize = static_cast<DWORD>(data.size()), type = 0;
    const LONG got = RegEnumValueW(owned.get(), index, name.data(), &nameSize, nullptr, &type,
                                   reinterpret_cast<BYTE*>(data.data()), &dataSize);
    if (got == ERROR_NO_MORE_ITEMS) return true;
    // Each value may be retried 7 times; the 8th ERROR_MORE_DATA falls through and fails the whole
    // read.
    if (got == ERROR_MORE_DATA && ++retries < 8) {  // the value grew since the sizes were asked
      name.resize(name.size() * 2 + 256);
      // On ERROR_MORE_DATA, `dataSize` holds the size now required, so the new buffer always
      // covers it.
      data.resize(std::max<size_t>(data.size() * 2, dataSize));
      continue;
    }
    if (got != ERROR_SUCCESS) return false;
    // `index` advances only after a success, so a retry re-reads the same value.
    values.push_back({Narrow(name.substr(0, nameSize)), type, data.substr(0, dataSize)});
    ++index;
    retries = 0;
  }
}

OpResult Win32PlatformOps::WriteRegValue(RegRoot root, const std::string& key, const RegValue& value) {
  UniqueKey owned;
  const std::wstring wideKey = Widen(key), name = Widen(value.name);
  // The key and any missing parents are created first, as in WriteValue.
  const LSTATUS created =
      RegCreateKeyExW(RootKey(root), wideKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, owned.put(), nullptr);
  if (created != ERROR_SUCCESS) return Refused(L"RegCreateKeyExW", wideKey, created);
  // The system adds a terminator to a text whose counted bytes lack one when the next
  // character in memory is zero; a non-zero guard after the data keeps it exact.
  std::string data = value.data;
  data.append("\xff\xff", 2);
  const LSTATUS set = RegSetValueExW(owned.get(), name.c_str(), 0, value.type,
                                     reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(value.data.size()));
  return set == ERROR_SUCCESS ? OpResult{} : Refused(L"RegSetValueExW", name, set);
}

// Idempotent: a missing key or a missing value both count as success.
OpResult Win32PlatformOps::DeleteRegValue(RegRoot root, const std::string& key, const std::string& name) {
  UniqueKey owned;
  const std::wstring wideKey = Widen(key), wideName = Widen(name);
  const LSTATUS opened = RegOpenKeyExW(RootKey(root), wideKey.c_str(), 0, KEY_SET_VALUE, owned.put());
  if (opened == ERROR_FILE_NOT_FOUND) return {};
  if (opened != ERROR_SUCCESS) return Refused(L"RegOpenKeyExW", wideKey, opened);
  const LSTATUS deleted = RegDeleteValueW(owned.get(), wideName.c_str());
  return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND ? OpResult{}
                                                                     : Refused(L"RegDeleteValueW", wideName, deleted);
}

// Lists every process in a snapshot, with its id, its executable name and whether it shares this
// process's session.
std::vector<ProcessEntry> Win32PlatformOps::ProcessList() {
  std::vector<ProcessEntry> out;
  DWORD ownSession = 0;
  const bool knowOwn = ProcessIdToSessionId(GetCurrentProcessId(), &ownSession);
  UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return out;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL ok = Process32FirstW(snapshot.get(), &entry); ok; ok = Process32NextW(snapshot.get(), &entry)) {
    const wchar_t* name = entry.szExeFile;
    // Any folder part of the executable name is dropped: "C:\x\app.exe" becomes "app.exe".
    if (const wchar_t* slash = wcsrchr(name, L'\\')) name = slash + 1;
    DWORD session = 0;
    // `same` is false when this process's session is unknown or the other process's session cannot
    // be read, not only when they differ.
    const bool same = knowOwn && ProcessIdToSessionId(entry.th32ProcessID, &session) && session == ownSession;
    out.push_back({entry.th32ProcessID, Narrow(name), same});
  }
  return out;
}

// The id is kept as text for the failure message. The process is ended with exit code 0.
OpResult Win32PlatformOps::EndProcess(uint32_t id) {
  const std::wstring which = std::to_wstring(id);
  UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, id));
  if (!process) return Refused(L"OpenProcess", which);
  return TerminateProcess(process.get(), 0) ? OpResult{} : Refused(L"TerminateProcess", which);
}

OpResult Win32PlatformOps::ShellOpen(const std::string& verb, const std::string& file) {
  // An empty verb passes null, so the file's default action is used.
  const std::wstring v = Widen(verb), target = Widen(file);
  // Values up to 32 are error codes (SE_ERR_...), the rest a success.
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, verb.empty() ? nullptr : v.c_str(), target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32 ? OpResult{} : Refused(L"ShellExecuteW", v, target);
}

std::optional<uint64_t> Win32PlatformOps::FolderSize(const std::string& path, const std::atomic<bool>& stop) {
  // An empty or unresolvable path measures as 0; only a cancel returns nullopt.
  if (path.empty()) return 0;
  const std::wstring folder = ExtendedFullPath(path);
  return folder.empty() ? 0 : SizeOfTree(folder, stop);
}

// Returns the creation time converted to local time, or a default DateTime if the path is missing,
// unreadable or not a folder.
DateTime Win32PlatformOps::FolderCreationDate(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  FILETIME local;
  SYSTEMTIME st;
  if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data) ||
      !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !FileTimeToLocalFileTime(&data.ftCreationTime, &local) ||
      !FileTimeToSystemTime(&local, &st))
    return {};
  return ToDateTime(st);
}

// CreateDirectoryW creates only the last component; an existing folder or a missing parent is
// refused.
OpResult Win32PlatformOps::MakeDirectory(const std::string& path) {
  const std::wstring folder = Widen(path);
  return CreateDirectoryW(folder.c_str(), nullptr) ? OpResult{} : Refused(L"CreateDirectoryW", folder);
}

// Existing paths return their kind with code 0. Not-found errors mean Missing. Any other error,
// such as a denied parent, is logged and reported as Unreachable with its code.
PathState Win32PlatformOps::Inspect(const std::string& path) {
  const std::wstring name = Widen(path);
  const DWORD attrs = GetFileAttributesW(name.c_str());
  if (attrs != INVALID_FILE_ATTRIBUTES)
    return {attrs & FILE_ATTRIBUTE_DIRECTORY ? PathKind::Folder : PathKind::File, 0};
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {PathKind::Missing, error};
  Failed(L"GetFileAttributesW", name, static_cast<LSTATUS>(error));
  return {PathKind::Unreachable, error};
}

// Uses FindFirstFileW, so a wildcard pattern such as "C:\logs\*.txt" is true when any entry
// matches.
bool Win32PlatformOps::Exists(const std::string& path) {
  WIN32_FIND_DATAW fd;
  UniqueFind find(FindFirstFileW(Widen(path).c_str(), &fd));
  return static_cast<bool>(find);
}

// The wide sharing lets the file be read while another program writes, renames or deletes it.
// `bytes` is cleared only after the open succeeds, and a read error returns with the part read so
// far.
OpResult Win32PlatformOps::ReadWholeFile(const std::string& path, std::string& bytes) {
  const std::wstring name = Widen(path);
  UniqueFile file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return Refused(L"CreateFileW", name);
  bytes.clear();
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer, sizeof(buffer), &got, nullptr)) return Refused(L"ReadFile", name);
    // ReadFile reporting zero bytes marks the end of the file.
    if (got == 0) return {};
    bytes.append(buffer, got);
  }
}

// Reads at most `limit` bytes, and a size exactly equal to the limit is accepted. For example,
// with a 1 MiB limit a 10 MiB file returns TooLarge from its reported size, without reading a
// byte.
ReadResult Win32PlatformOps::ReadFileAtMost(const std::string& path, uint64_t limit, std::string& bytes) {
  const std::wstring name = Widen(path);
  UniqueFile file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size;
  if (!file || !GetFileSizeEx(file.get(), &size)) return {ReadOutcome::Unreadable, Refused(L"CreateFileW", name).error};
  if (static_cast<uint64_t>(size.QuadPart) > limit) return {ReadOutcome::TooLarge};
  bytes.clear();
  char buffer[65536];
  DWORD got = 0;
  for (;;) {
    if (!ReadFile(file.get(), buffer, sizeof(buffer), &got, nullptr))
      return {ReadOutcome::Unreadable, Refused(L"ReadFile", name).error};
    if (got == 0) break;
    bytes.append(buffer, got);
    // If the file grows past the limit mid-read, the result is TooLarge and `bytes` keeps the part
    // read.
    if (bytes.size() > limit) return {ReadOutcome::TooLarge};  // grew while being read
  }
  return {ReadOutcome::Read};
}

namespace {

// Empty data succeeds without a write call, since `written` stays 0, which equals the size. A
// short write counts as failure.
bool WriteAll(HANDLE file, const std::string& bytes) {
  DWORD written = 0;
  return (bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) &&
         written == bytes.size();
}

// A temporary name nobody else uses: this process, a counter, and a fresh file.
UniqueFile CreateTemporaryBeside(const std::wstring& target, std::wstring& temp) {
  // The name has the form "<target>.<process id>-<counter>.tmp", for example
  // "C:\cfg\a.ini.4120-7.tmp". The counter is atomic, so threads of this process never build the
  // same name.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + L".tmp";
    // CREATE_NEW fails rather than opening an existing file, and sharing 0 keeps others out while
    // it is written.
    UniqueFile file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file || GetLastError() != ERROR_FILE_EXISTS) return file;  // a folder of that name: try the next
    if (GetFileAttributesW(temp.c_str()) == INVALID_FILE_ATTRIBUTES) return file;
  }
  // After 100 taken names the function gives up with an empty handle.
  return UniqueFile();
}

}  // namespace

// Writes the whole content to a fresh file beside the target, flushes it, then renames it over the
// target with write-through. Readers see either the old or the new content.
OpResult Win32PlatformOps::ReplaceFileContents(const std::string& path, const std::string& bytes) {
  const std::wstring target = Widen(path);
  std::wstring temp;
  {
    UniqueFile file = CreateTemporaryBeside(target, temp);
    // The name reported is a pattern because each attempt used a different temporary name.
    if (!file) return Refused(L"CreateFileW", target + L".*.tmp");
    if (!WriteAll(file.get(), bytes) || !FlushFileBuffers(file.get())) {
      const OpResult failed = Refused(L"WriteFile", temp);
      // The handle is released before deleting, because a file opened without sharing cannot be
      // deleted.
      file.reset();
      DeleteFileW(temp.c_str());
      return failed;
    }
  }
  if (MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
  Failed(L"MoveFileExW", temp, target);
  DeleteFileW(temp.c_str());
  // The swap is refused while another program holds the file open without sharing
  // deletion (a reader, typically). Writing in place, as a plain save does, still
  // works then; it is not atomic, so it is only the fallback.
  UniqueFile file(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return Refused(L"CreateFileW", target);
  // SetEndOfFile cuts off old content past the new end. Without it, replacing 100 bytes with 40
  // would leave the last 60 old bytes.
  return WriteAll(file.get(), bytes) && SetEndOfFile(file.get()) && FlushFileBuffers(file.get())
             ? OpResult{}
             : Refused(L"WriteFile", target);
}

// Idempotent: a missing file or missing folder path counts as success.
OpResult Win32PlatformOps::RemoveFile(const std::string& path) {
  const std::wstring file = Widen(path);
  if (DeleteFileW(file.c_str())) return {};
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
             ? OpResult{}
             : Refused(L"DeleteFileW", file, static_cast<LSTATUS>(error));
}

// Converts between the narrow text and the system's active code page, whichever it is on this
// machine.
bool Win32PlatformOps::ToAnsi(const std::string& utf8, std::string& ansi) { return ToCodePage(GetACP(), utf8, ansi); }

std::string Win32PlatformOps::FromAnsi(const std::string& ansi) { return FromCodePage(GetACP(), ansi); }

// The pattern goes to FindFirstFileW as given, so "." and ".." appear when it matches them. No
// match or an error both give an empty list.
std::vector<DirEntry> Win32PlatformOps::ListDirectory(const std::string& pattern) {
  std::vector<DirEntry> out;
  WIN32_FIND_DATAW fd;
  UniqueFind find(FindFirstFileW(Widen(pattern).c_str(), &fd));
  if (!find) return out;
  do {
    out.push_back({Narrow(fd.cFileName), (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                   (fd.dwFileAttributes & FILE_ATTRIBUTE_ARCHIVE) != 0});
  } while (FindNextFileW(find.get(), &fd));
  return out;
}

// The path must canonicalise and must not be a root. A missing path or a non-folder is refused as
// incomplete before anything is removed.
RemovalResult Win32PlatformOps::RemoveFolder(const std::string& path) {
  const auto canonical = CanonicalPath(path, "");
  if (!canonical || IsRootPath(*canonical)) return {false, 0};
  const std::wstring folder = Widen(ExtendedLengthPath(*canonical));
  const DWORD attrs = GetFileAttributesW(folder.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_DIRECTORY)) return {false, 0};
  RemovalResult result;
  // A link at the top is removed as itself; the tree it points to is never entered.
  if (attrs & FILE_ATTRIBUTE_REPARSE_POINT) {
    if (!RemoveDirectoryW(folder.c_str())) result.entriesLeft = result.linksLeft = 1;
  } else {
    RemoveTree(folder, result);
  }
  result.complete = result.entriesLeft == 0;
  return result;
}

// Only attribute access is requested, so files locked for reading still answer. Backup semantics
// let folders open, and opening the reparse point describes a link itself rather than its target.
std::optional<FileFingerprint> FingerprintOf(const std::wstring& path) {
  UniqueFile file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!file || !GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
  auto number = [](DWORD high, DWORD low) { return (static_cast<uint64_t>(high) << 32) | low; };
  // Volume serial and file index identify the file; size and times show it unchanged. Two equal
  // fingerprints mean the same, unmodified file.
  return FileFingerprint{info.dwVolumeSerialNumber, number(info.nFileIndexHigh, info.nFileIndexLow),
                         number(info.nFileSizeHigh, info.nFileSizeLow),
                         number(info.ftCreationTime.dwHighDateTime, info.ftCreationTime.dwLowDateTime),
                         number(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)};
}

OpResult Win32PlatformOps::MovePath(const std::string& source, const std::string& target) {
  // Never replaces: a move across volumes copies, then deletes the source.
  const std::wstring from = Widen(source), to = Widen(target);
  // Taken before the move, so whatever answers to the source name afterwards can be compared with
  // it.
  const std::optional<FileFingerprint> moving = FingerprintOf(from);
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_COPY_ALLOWED)) return Refused(L"MoveFileExW", from, to);
  const std::optional<FileFingerprint> left = FingerprintOf(from);
  // Nothing left at the source means the move completed.
  if (!left) return {};
  // Something answers to the source's name. Only when it is the very file that was
  // moved (copied, but it could not be deleted, and the system still reports success)
  // is the copy taken back; another file of that name (another case of it where names
  // are case-sensitive, or one written there since) is not this move's business.
  if (left != moving) return {};
  // A read-only copy would refuse deletion, so its attributes are cleared first.
  SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(to.c_str());
  // Reported as a sharing violation, with "(kept)" marking that the source stayed in place and the
  // copy was taken back.
  return Refused(L"MoveFileExW", from + L" (kept) -> " + to, ERROR_SHARING_VIOLATION);
}

OpResult Win32PlatformOps::CreateShortcut(const std::string& linkPath, const std::string& target) {
  const std::wstring link = Widen(linkPath);
  ComPtr<IShellLinkW> shellLink;
  // COM must already be initialised on the calling thread; otherwise this fails and the failure is
  // returned.
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, shellLink.put_void());
  if (FAILED(hr)) return Refused(L"CoCreateInstance(ShellLink)", link, hr);
  shellLink->SetPath(Widen(target).c_str());
  shellLink->SetShowCmd(SW_SHOW);
  ComPtr<IPersistFile> file;
  hr = shellLink->QueryInterface(IID_IPersistFile, file.put_void());
  // Only QueryInterface and Save decide the result; the SetPath and SetShowCmd results are not
  // checked.
  if (SUCCEEDED(hr)) hr = file->Save(link.c_str(), TRUE);
  return SUCCEEDED(hr) ? OpResult{} : Refused(L"IPersistFile::Save", link, hr);
}

OpResult Win32PlatformOps::StartProcess(const std::string& commandLine, uint32_t waitMs) {
  // CreateProcessW may write into the command line, so a writable copy is passed.
  std::wstring line = Widen(commandLine);
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return Refused(L"CreateProcessW", line);
  // Both handles are closed when the wrappers leave scope; the started process keeps running.
  UniqueHandle process(pi.hProcess), thread(pi.hThread);
  // Waits up to `waitMs` for the process to await input. The outcome is ignored, so a timeout or a
  // process without windows still counts as started.
  WaitForInputIdle(process.get(), waitMs);
  return {};
}

std::string Win32PlatformOps::LogonName() {
  // Room for 256 characters and the terminator.
  wchar_t name[257];
  DWORD size = ARRAYSIZE(name);
  return GetUserNameW(name, &size) ? Narrow(name) : std::string();
}

std::string Win32PlatformOps::CurrentDirectory() {
  // The first call returns the needed size including the terminator. The second returns the length
  // written, which trims the string.
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring dir(n, L'\0');
  dir.resize(GetCurrentDirectoryW(n, dir.data()));
  return Narrow(dir);
}

std::string Win32PlatformOps::WindowsFolder() { return FolderOf(GetWindowsDirectoryW); }

std::string Win32PlatformOps::SystemFolder() { return FolderOf(GetSystemDirectoryW); }

std::string Win32PlatformOps::UserProfileFolder() {
  // SHGetFolderPathW writes into a buffer assumed to hold MAX_PATH characters. On failure the
  // result is an empty string.
  wchar_t buffer[MAX_PATH] = L"";
  return SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, buffer)) ? Narrow(buffer)
                                                                                                  : std::string();
}

OsVersion Win32PlatformOps::Version() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  // The version as reported to this program is what matters, so the deprecated call.
#if defined(_MSC_VER)
#pragma warning(suppress : 4996)
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
  if (!GetVersionExW(&info)) return {false, 0, 0};
#if !defined(_MSC_VER)
#pragma GCC diagnostic pop
#endif
  // The first field is true only on the NT platform line. A failed query returns false with both
  // numbers 0.
  return {info.dwPlatformId == VER_PLATFORM_WIN32_NT, info.dwMajorVersion, info.dwMinorVersion};
}

std::string Win32PlatformOps::BrowseForFolder(const std::string& title) {
  const std::wstring prompt = Widen(title);
  BROWSEINFOW bi{};
  // The dialog is owned by this thread's active window, if there is one.
  bi.hwndOwner = GetActiveWindow();
  bi.lpszTitle = prompt.c_str();
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
  // TaskMem frees the returned item list; a cancel returns null and an empty path.
  const TaskMem<ITEMIDLIST> chosen(SHBrowseForFolderW(&bi));
  if (!chosen) return {};
  wchar_t path[MAX_PATH] = L"";
  // A chosen item with no file-system path also gives an empty string.
  return SHGetPathFromIDListW(chosen.get(), path) ? Narrow(path) : std::string();
}

std::string Win32PlatformOps::ErrorText(uint32_t code) { return SystemErrorText(code); }

int Win32PlatformOps::ShowMessage(const std::string& text, Buttons buttons) {
  const UINT style = MB_TASKMODAL | (buttons == Buttons::OkCancel ? MB_OKCANCEL : MB_OK);
  // MessageBoxW returns 1 for OK and 2 for Cancel, so the result is 0 for OK and 1 for Cancel. A
  // failed box returns 0, which gives -1.
  return MessageBoxW(nullptr, Widen(text).c_str(), kMessageCaption, style) - 1;
}

int Win32PlatformOps::ShowReminder(const std::string& text) {
  // The box is owned by a window of this process when FindProcessWindow finds one. The caption is
  // fixed, and the result mapping matches ShowMessage.
  return MessageBoxW(FindProcessWindow(GetCurrentProcessId()), Widen(text).c_str(), L"友情提醒", MB_OKCANCEL) - 1;
}

bool Win32PlatformOps::InputBox(const std::string& title, const std::string& prompt, std::string& text, Typing typing) {
  // `text` is both the starting text and the result; a cancelled box leaves it unchanged.
  std::wstring typed = Widen(text);
  if (!ShowInputBox(Widen(title), Widen(prompt), typed, typing == Typing::Masked)) return false;
  text = Narrow(typed);
  return true;
}

std::string Win32PlatformOps::DeriveKey(const std::string& password, const std::string& salt, uint32_t iterations) {
  // The system's PBKDF2 came with Windows 7; earlier systems use the program's own.
  using OpenFn = LONG(WINAPI*)(void**, const wchar_t*, const wchar_t*, ULONG);
  using DeriveFn = LONG(WINAPI*)(void*, UCHAR*, ULONG, UCHAR*, ULONG, ULONGLONG, UCHAR*, ULONG, ULONG);
  using CloseFn = LONG(WINAPI*)(void*, ULONG);
  constexpr ULONG kHmacFlag = 0x8;  // BCRYPT_ALG_HANDLE_HMAC_FLAG
  // The library is loaded once per process and never freed; the functions are looked up on each
  // call.
  static const HMODULE library = LoadLibraryW(L"bcrypt.dll");
  const auto open = ProcAddress<OpenFn>(library, "BCryptOpenAlgorithmProvider");
  const auto derive = ProcAddress<DeriveFn>(library, "BCryptDeriveKeyPBKDF2");
  const auto close = ProcAddress<CloseFn>(library, "BCryptCloseAlgorithmProvider");
  void* algorithm = nullptr;
  // Opens SHA256 in HMAC mode, which PBKDF2 needs. A zero status means success.
  if (open && derive && close && open(&algorithm, L"SHA256", nullptr, kHmacFlag) == 0) {
    // The password and salt are copied because the system call takes non-const pointers. The key
    // is 32 bytes, one SHA-256 output.
    std::string key(32, '\0'), pw = password, s = salt;
    const LONG status = derive(algorithm, reinterpret_cast<UCHAR*>(pw.data()), static_cast<ULONG>(pw.size()),
                               reinterpret_cast<UCHAR*>(s.data()), static_cast<ULONG>(s.size()), iterations,
                               reinterpret_cast<UCHAR*>(key.data()), static_cast<ULONG>(key.size()), 0);
    // The algorithm handle is closed before the status is checked, so it is released on both
    // outcomes.
    close(algorithm, 0);
    if (status == 0) return key;
    Failed(L"BCryptDeriveKeyPBKDF2", L"SHA256", status);
  }
  // Reached when bcrypt or one of its functions is absent, or the system call failed. It uses the
  // same password, salt, count and 32-byte length.
  return Pbkdf2HmacSha256(password, salt, iterations, 32);
}

OpResult Win32PlatformOps::RandomBytes(size_t count, std::string& bytes) {
  // RtlGenRandom, the system's generator on every version the program runs on.
  using GenFn = BOOLEAN(WINAPI*)(void*, ULONG);
  // SystemFunction036 is the exported name of RtlGenRandom. The library is loaded once and never
  // freed.
  static const HMODULE library = LoadLibraryW(L"advapi32.dll");
  const auto generate = ProcAddress<GenFn>(library, "SystemFunction036");
  // `bytes` is sized before generating, so on failure it holds `count` zero bytes and only the
  // returned result shows the failure.
  bytes.assign(count, '\0');
  if (generate && generate(bytes.data(), static_cast<ULONG>(count))) return {};
  return Refused(L"SystemFunction036", std::to_wstring(count), ERROR_GEN_FAILURE);
}

}  // namespace velkor
