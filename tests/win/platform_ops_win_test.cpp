/*
 * Exercises the Win32 platform layer against the real system. The areas covered are code-page
 * conversion, key derivation and random bytes, registry values, folder sizes, moves and whole-file
 * replacement, folder removal, shortcuts, process lists, error texts and path canonicalisation.
 * Most tests work in a TempDir or TempKey, act through Win32PlatformOps or a free helper, and then
 * check the result with direct Win32 calls. Several Win32Safety tests require Wine, because they
 * make names and links from the Linux side; others cover deep trees walked on a small stack and
 * files held open by other handles.
 */
#include "platform/platform_ops_win.h"

#include <windows.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include "platform/failure_log_win.h"
#include "platform/handles_win.h"
#include "platform/password_hash.h"
#include "platform/paths.h"
#include "platform/text_win.h"
#include "tools/classification.h"
#include "unix_side_win.h"
#include "win_fixtures_win.h"

namespace velkor {
namespace {

using test::ReadFileW;
using test::TempDir;
using test::TempKey;
using test::WriteFileW;

// ComInit is declared before ops, so COM is started before the platform object is built and is
// ended only after that object is destroyed. The shortcut test relies on COM being available.
class Win32Ops : public ::testing::Test {
 protected:
  ComInit com;
  Win32PlatformOps ops;
};

TEST_F(Win32Ops, AnsiCodePageIsChinese) {
  // Under Wine the code page follows LC_ALL; a silent fallback to 1252 would make
  // every GBK expectation meaningless.
  ASSERT_EQ(GetACP(), 936u);
  std::string ansi;
  ASSERT_TRUE(ops.ToAnsi("工作", ansi));
  EXPECT_EQ(ansi, "\xB9\xA4\xD7\xF7");
  EXPECT_EQ(ops.FromAnsi(ansi), "工作");
  // A character with no form in the code page makes the conversion fail; no substitute character
  // is produced.
  EXPECT_FALSE(ops.ToAnsi("smile \xF0\x9F\x98\x80", ansi));  // U+1F600 has no GBK form
}

TEST(CodePageText, ConvertsWithoutLossOrRefuses) {
  // 65001 is the ANSI code page of a system set to use UTF-8 everywhere; flags that
  // suit GBK are invalid for it, which refused every text.
  struct Case {
    unsigned codePage;
    const char* utf8;
    bool ok;
    std::string bytes;
  } cases[] = {
      {936, "工作 a", true, "\xB9\xA4\xD7\xF7 a"},
      {936, "smile \xF0\x9F\x98\x80", false, ""},
      {936, "", true, ""},
      {65001, "工作 a", true, "工作 a"},
      {65001, "smile \xF0\x9F\x98\x80", true, "smile \xF0\x9F\x98\x80"},
      {65001, "", true, ""},
      {1252, "caf\xC3\xA9", true, "caf\xE9"},
      {1252, "工", false, ""},
  };
  for (const Case& c : cases) {
    // The "untouched" seed shows what a failing call leaves behind. Bytes are compared only for
    // the cases that succeed.
    std::string bytes = "untouched";
    EXPECT_EQ(ToCodePage(c.codePage, c.utf8, bytes), c.ok) << c.codePage << " " << c.utf8;
    if (c.ok) {
      EXPECT_EQ(bytes, c.bytes) << c.codePage << " " << c.utf8;
      // Each successful case must also convert back: the expected bytes, read in the same code
      // page, must give the case's original UTF-8 text.
      EXPECT_EQ(FromCodePage(c.codePage, c.bytes), c.utf8) << c.codePage;
    }
  }
}

TEST_F(Win32Ops, PasswordKeyAndRandomBytes) {
  // The system's PBKDF2 where it has one gives the standard's answer, as the program's own does.
  const std::string key = ops.DeriveKey("Password", "NaCl", 80000);
  // The layer's key must equal the program's own PBKDF2-HMAC-SHA256 with a 32-byte output. The
  // prefix check on the next line ties both to a fixed value, so the two cannot agree on a wrong
  // answer.
  EXPECT_EQ(key, Pbkdf2HmacSha256("Password", "NaCl", 80000, 32));
  EXPECT_EQ(key.substr(0, 4), "\x4d\xdc\xd8\xf6");
  std::string a, b;
  ASSERT_TRUE(ops.RandomBytes(16, a));
  ASSERT_TRUE(ops.RandomBytes(16, b));
  EXPECT_EQ(a.size(), 16u);
  // Two independent 16-byte draws coming out equal would point to a broken source.
  EXPECT_NE(a, b);
}

TEST_F(Win32Ops, RegistryValues) {
  TempKey key;
  const std::string base = key.utf8() + "\\Sub";
  // A missing key or value reads as "" or 0 rather than as an error.
  EXPECT_EQ(ops.ReadRegText(RegRoot::CurrentUser, base + "\\Missing"), "");
  EXPECT_EQ(ops.ReadRegNumber(RegRoot::CurrentUser, base + "\\Missing"), 0u);
  // The last path component is the value name and the rest is the key, as the direct query of the
  // value "Desktop" under key\Sub further down confirms.
  ASSERT_TRUE(ops.WriteRegText(RegRoot::CurrentUser, base + "\\Desktop", "C:\\p\\工作\\Desktop\\"));
  EXPECT_EQ(ops.ReadRegText(RegRoot::CurrentUser, base + "\\Desktop"), "C:\\p\\工作\\Desktop\\");
  ASSERT_TRUE(ops.WriteRegNumber(RegRoot::CurrentUser, base + "\\Handle", 0x12345678));
  EXPECT_EQ(ops.ReadRegNumber(RegRoot::CurrentUser, base + "\\Handle"), 0x12345678u);
  // Values of the other kind read as empty.
  EXPECT_EQ(ops.ReadRegText(RegRoot::CurrentUser, base + "\\Handle"), "");
  EXPECT_EQ(ops.ReadRegNumber(RegRoot::CurrentUser, base + "\\Desktop"), 0u);

  UniqueKey raw;
  ASSERT_EQ(
      RegOpenKeyExW(HKEY_CURRENT_USER, (key.wide() + L"\\Sub").c_str(), 0, KEY_SET_VALUE | KEY_QUERY_VALUE, raw.put()),
      ERROR_SUCCESS);
  const wchar_t expand[] = L"%SystemRoot%\\x";
  // Writes a REG_EXPAND_SZ directly, because the direct query below shows that WriteRegText stores
  // plain REG_SZ.
  RegSetValueExW(raw.get(), L"Expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand), sizeof(expand));
  DWORD type = 0;
  ASSERT_EQ(RegQueryValueExW(raw.get(), L"Desktop", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  raw.reset();
  // Reading the REG_EXPAND_SZ value must expand it: no '%' remains, the "\x" tail is kept, and the
  // result equals ExpandText on the same text.
  const std::string expanded = ops.ReadRegText(RegRoot::CurrentUser, base + "\\Expand");
  EXPECT_EQ(expanded.find('%'), std::string::npos) << expanded;
  EXPECT_EQ(expanded.substr(expanded.size() - 2), "\\x");
  EXPECT_EQ(ops.ExpandText("%SystemRoot%\\x"), expanded);
  // A variable that is not set is left exactly as typed.
  EXPECT_EQ(ops.ExpandText("%VelkorUnset%\\工作"), "%VelkorUnset%\\工作");
}

TEST_F(Win32Ops, FolderSizeIsSixtyFourBitAndSkipsLinks) {
  TempDir dir;
  // These are the cancel flags. never lets the walk finish; stopped is already set, so FolderSize
  // gives nullopt instead of a partial total.
  const std::atomic<bool> never{false}, stopped{true};
  CreateDirectoryW((dir / L"sub").c_str(), nullptr);
  CreateDirectoryW((dir / L"sub\\deeper").c_str(), nullptr);
  WriteFileW(dir / L"a.bin", std::string(1572864, 'a'));
  WriteFileW(dir / L"sub\\deeper\\b.bin", std::string(1000, 'b'));
  EXPECT_EQ(ops.FolderSize(dir.utf8(), never), 1572864u + 1000u);
  // A trailing backslash gives the same total, and a missing folder gives 0 rather than nullopt.
  EXPECT_EQ(ops.FolderSize(dir.utf8() + "\\", never), 1572864u + 1000u);
  EXPECT_EQ(ops.FolderSize(dir.utf8() + "\\missing", never), 0u);
  EXPECT_EQ(ops.FolderSize(dir.utf8(), stopped), std::nullopt);

  // A sparse 3 GiB file: its size must survive past 32 bits.
  UniqueFile big(CreateFileW((dir / L"big.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  ASSERT_TRUE(big);
  LARGE_INTEGER at;
  // 3 << 30 bytes is 3 GiB. Moving the file pointer there and calling SetEndOfFile sets the size
  // without writing data. The expected total of 3221225472 + 1572864 + 1000 lies beyond the signed
  // 32-bit range.
  at.QuadPart = 3ll << 30;
  SetFilePointerEx(big.get(), at, nullptr, FILE_BEGIN);
  SetEndOfFile(big.get());
  big.reset();
  EXPECT_EQ(ops.FolderSize(dir.utf8(), never), (3ull << 30) + 1572864u + 1000u);
}

TEST_F(Win32Ops, FilesFoldersAndListing) {
  TempDir dir;
  const std::string root = dir.utf8();
  EXPECT_TRUE(ops.MakeDirectory(root + "\\桌面"));
  // MakeDirectory fails both on a folder that already exists and on a path whose parent is
  // missing.
  EXPECT_FALSE(ops.MakeDirectory(root + "\\桌面"));
  EXPECT_FALSE(ops.MakeDirectory(root + "\\a\\b"));  // one level only
  WriteFileW(dir / L"桌面\\x.doc", "doc");
  EXPECT_TRUE(ops.Exists(root + "\\桌面"));
  EXPECT_TRUE(ops.Exists(root + "\\桌面\\x.doc"));
  // Exists also takes a wildcard pattern and is true when any entry matches it.
  EXPECT_TRUE(ops.Exists(root + "\\桌面\\*.doc"));
  EXPECT_FALSE(ops.Exists(root + "\\桌面\\*.txt"));
  EXPECT_TRUE(IsFolder(ops, root + "\\桌面"));
  EXPECT_TRUE(IsFolder(ops, root + "\\桌面\\"));
  EXPECT_FALSE(IsFolder(ops, root + "\\桌面\\x.doc"));
  EXPECT_FALSE(IsFolder(ops, root + "\\missing"));

  std::vector<DirEntry> entries = ops.ListDirectory(root + "\\桌面\\*.*");
  bool sawFile = false;
  for (const DirEntry& e : entries)
    if (e.name == "x.doc") sawFile = !e.directory && e.archive;
  EXPECT_TRUE(sawFile);

  EXPECT_TRUE(ops.MovePath(root + "\\桌面\\x.doc", root + "\\y.doc"));
  WriteFileW(dir / L"z.doc", "keep");
  // A move onto an existing name fails, and the target keeps its old contents.
  EXPECT_FALSE(ops.MovePath(root + "\\y.doc", root + "\\z.doc"));  // never replaces
  EXPECT_EQ(ReadFileW(dir / L"z.doc"), "keep");

  // Across volumes (the prefix's drive and a tmpfs through Z:) a move copies and then
  // deletes; a source that cannot be deleted (held open without delete sharing) must
  // fail the move and leave no second copy behind.
  const std::wstring other = L"Z:\\dev\\shm\\velkor_" + test::UniqueSuffix();
  ASSERT_TRUE(CreateDirectoryW(other.c_str(), nullptr));
  WriteFileW(dir / L"held.doc", "held");
  WriteFileW(dir / L"free.doc", "free");
  {
    // This handle shares reading only, so the source cannot be deleted after the copy, which is
    // the case the move must fail on.
    UniqueFile held(
        CreateFileW((dir / L"held.doc").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    EXPECT_FALSE(ops.MovePath(root + "\\held.doc", Narrow(other) + "\\held.doc"));
    // A failed cross-volume move leaves no copy at the destination and leaves the source
    // unchanged.
    EXPECT_EQ(GetFileAttributesW((other + L"\\held.doc").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ReadFileW(dir / L"held.doc"), "held");
  }
  EXPECT_TRUE(ops.MovePath(root + "\\free.doc", Narrow(other) + "\\free.doc"));
  EXPECT_EQ(GetFileAttributesW((dir / L"free.doc").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(ReadFileW(other + L"\\free.doc"), "free");
  // Removes the folder on the other volume, which TempDir does not own.
  test::RemoveTreeW(other);

  const DateTime created = ops.FolderCreationDate(root + "\\桌面");
  SYSTEMTIME now;
  GetLocalTime(&now);
  // Only the year is compared with the local clock, as the folder was created moments earlier.
  EXPECT_EQ(created.year, now.wYear);
  // A missing folder gives a default-constructed DateTime.
  EXPECT_EQ(ops.FolderCreationDate(root + "\\missing"), DateTime{});
}

TEST_F(Win32Ops, ReplaceFileContentsIsWholeAndLeavesNoTemporary) {
  TempDir dir;
  const std::string file = dir.utf8() + "\\桌面列表.dat";
  // The length 7 keeps the embedded NUL, so a write that stopped at the first zero byte would show
  // up.
  ASSERT_TRUE(ops.ReplaceFileContents(file, std::string("one\0two", 7)));
  ASSERT_TRUE(ops.ReplaceFileContents(file, "new"));
  std::string back;
  ASSERT_TRUE(ops.ReadWholeFile(file, back));
  EXPECT_EQ(back, "new");
  // After two replacements no ".tmp" file is left beside the target.
  EXPECT_FALSE(ops.Exists(file + ".tmp"));
  EXPECT_FALSE(ops.ReplaceFileContents(dir.utf8() + "\\missing\\c.dat", "x"));
  EXPECT_FALSE(ops.ReadWholeFile(dir.utf8() + "\\missing\\c.dat", back));
  EXPECT_TRUE(ops.RemoveFile(file));
  EXPECT_FALSE(ops.Exists(file));
  // Removing a file that is already gone returns true.
  EXPECT_TRUE(ops.RemoveFile(file)) << "already gone counts as gone";
}

TEST_F(Win32Ops, RemoveFolderReportsWhatItLeft) {
  TempDir dir;
  const std::wstring tree = dir / L"profile";
  CreateDirectoryW(tree.c_str(), nullptr);
  CreateDirectoryW((tree + L"\\Desktop").c_str(), nullptr);
  WriteFileW(tree + L"\\Desktop\\a.txt", "a");
  // complete is set only when the whole tree, including the nested file, is gone.
  EXPECT_TRUE(ops.RemoveFolder(Narrow(tree)).complete);
  EXPECT_FALSE(ops.Exists(Narrow(tree)));

  CreateDirectoryW(tree.c_str(), nullptr);
  WriteFileW(tree + L"\\held.txt", "h");
  // The handle lacks delete sharing, so held.txt stays. The result must be marked incomplete and
  // count at least one entry left; the handle is released before the missing-folder case.
  UniqueFile held(
      CreateFileW((tree + L"\\held.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  const RemovalResult partial = ops.RemoveFolder(Narrow(tree));
  EXPECT_FALSE(partial.complete);
  EXPECT_GE(partial.entriesLeft, 1u);
  held.reset();
  // A folder that does not exist counts as an incomplete removal.
  EXPECT_FALSE(ops.RemoveFolder(Narrow(dir / L"missing")).complete);
}

TEST_F(Win32Ops, ShortcutPointsAtTarget) {
  TempDir dir;
  const std::string link = dir.utf8() + "\\WinowsVelkor.lnk";
  // The link is read back through the shell's own IShellLinkW and IPersistFile, and its target is
  // compared without regard to case.
  ASSERT_TRUE(ops.CreateShortcut(link, "C:\\windows\\notepad.exe"));
  ComPtr<IShellLinkW> shell;
  ASSERT_TRUE(
      SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, shell.put_void())));
  ComPtr<IPersistFile> file;
  ASSERT_TRUE(SUCCEEDED(shell->QueryInterface(IID_IPersistFile, file.put_void())));
  ASSERT_TRUE(SUCCEEDED(file->Load(Widen(link).c_str(), STGM_READ)));
  wchar_t target[MAX_PATH] = L"";
  shell->GetPath(target, MAX_PATH, nullptr, 0);
  EXPECT_EQ(_wcsicmp(target, L"C:\\windows\\notepad.exe"), 0) << Narrow(target);
}

TEST_F(Win32Ops, ProcessListNamesThisProgram) {
  bool found = false;
  for (const ProcessEntry& p : ops.ProcessList())
    if (p.id == GetCurrentProcessId()) found = p.exeName == "win_tests.exe";
  EXPECT_TRUE(found);
}

// Actions that can fail say so to their caller (and why, on the debugger output).
TEST_F(Win32Ops, FailedActionsSaySo) {
  test::TempDir dir;
  EXPECT_FALSE(ops.EndProcess(0xFFFFFFF0u));  // no such process
  EXPECT_FALSE(ops.StartProcess(dir.utf8() + "\\missing.exe", 0));
  EXPECT_FALSE(ops.MakeDirectory(dir.utf8() + "\\missing\\deeper"));
  EXPECT_FALSE(ops.MovePath(dir.utf8() + "\\missing.txt", dir.utf8() + "\\moved.txt"));
}

// Any attributes at all, for a file or a folder, count as existing.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(Win32Safety, RemovalTellsAFolderNamedWithADotFromTheLinkBesideIt) {
  // Wine is required because "a." and the link can only be made from the Linux side.
  ASSERT_TRUE(test::RunningUnderWine());
  Win32PlatformOps ops;
  TempDir dir;
  const std::wstring outside = dir / L"outside", tree = dir / L"tree";
  CreateDirectoryW(outside.c_str(), nullptr);
  CreateDirectoryW(tree.c_str(), nullptr);
  WriteFileW(outside + L"\\precious.txt", "keep");
  // "a." is a real folder; "a" beside it is a link to a folder outside the tree. Asked
  // for "tree\a.\*", the system trims the dot and lists the link's target.
  ASSERT_TRUE(test::MakeUnixFolder(tree, "a."));
  ASSERT_TRUE(test::MakeUnixLink(outside, tree + L"\\a"));
  WriteFileW(L"\\\\?\\" + tree + L"\\a.\\inside.txt", "x");
  ASSERT_TRUE(Exists(tree + L"\\a\\precious.txt"));

  // The removal must walk "a." by its exact name; precious.txt, reachable through the link, must
  // survive.
  const RemovalResult result = ops.RemoveFolder(Narrow(tree));
  EXPECT_EQ(ReadFileW(outside + L"\\precious.txt"), "keep");
  EXPECT_FALSE(Exists(L"\\\\?\\" + tree + L"\\a."));
  // Wine cannot remove the link: it stays, counted as a link.
  EXPECT_EQ(result.linksLeft, 1u);
  // The one entry left is the link itself, so entriesLeft is 1 and linksLeft is 1.
  EXPECT_EQ(result.entriesLeft, 1u);  // the tree stays only because the link does
}

TEST(SystemErrors, AreToldInTheSystemsWordsWithTheirCode) {
  const struct {
    uint32_t code;
    const char* shown;
  } cases[] = {{ERROR_ACCESS_DENIED, "（错误代码 5）"}, {0x80070002u, "（错误代码 0x80070002）"}};
  for (const auto& c : cases) {
    wchar_t* text = nullptr;
    ASSERT_GT(
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, c.code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr),
        0u);
    std::wstring own = text;
    LocalFree(text);
    // FormatMessage ends its text with a line break; once that is trimmed, SystemErrorText must
    // equal the system text followed by the bracketed code.
    own.erase(own.find_last_not_of(L"\r\n ") + 1);
    EXPECT_EQ(SystemErrorText(c.code), Narrow(own) + c.shown);
  }
  // A failed operation gives its code with the result.
  TempDir dir;
  Win32PlatformOps ops;
  // A failed MakeDirectory carries the system's error code in .error: a missing parent gives
  // ERROR_PATH_NOT_FOUND, an existing folder ERROR_ALREADY_EXISTS.
  EXPECT_EQ(ops.MakeDirectory(dir.utf8() + "\\missing\\deeper").error, static_cast<uint32_t>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(ops.MakeDirectory(dir.utf8()).error, static_cast<uint32_t>(ERROR_ALREADY_EXISTS));
}

TEST(Win32Safety, AMoveNeverDeletesTheFileItMoved) {
  ASSERT_TRUE(test::RunningUnderWine());
  Win32PlatformOps ops;
  TempDir dir;
  const std::wstring desk = dir / L"desk";
  ASSERT_TRUE(CreateDirectoryW(desk.c_str(), nullptr));
  WriteFileW(desk + L"\\Pic.JPG", "upper");
  // pic.jpg differs from Pic.JPG only in case, which Wine cannot create itself, so it comes from
  // the Linux side.
  ASSERT_TRUE(test::MakeUnixFile(desk, "pic.jpg", "lower"));
  // After the move pic.jpg answers to the name Pic.JPG: another file, which the move
  // must neither take for its own source nor count as left behind.
  const MoveCount count = MoveCategory(ops, Narrow(desk), kCategories[1]);
  EXPECT_EQ(count.moved, 2);
  EXPECT_EQ(count.left, 0);
  const std::wstring pictures = desk + L"\\桌面整理\\图片文件";
  EXPECT_EQ(ReadFileW(pictures + L"\\Pic.JPG"), "upper");
  // The second file to arrive under a name already taken gets " (2)" before its extension and does
  // not replace the first.
  EXPECT_EQ(ReadFileW(pictures + L"\\pic (2).jpg"), "lower");
  EXPECT_FALSE(Exists(desk + L"\\pic.jpg"));
}

// FingerprintOf follows the file itself, not its name. It is unchanged after a rename, changes
// when a file is deleted and made again under the old name, and is empty for a missing file.
TEST(Win32Safety, AFileMadeAgainUnderTheSameNameIsAnotherFile) {
  TempDir dir;
  const std::wstring file = dir / L"a.doc", renamed = dir / L"b.doc";
  WriteFileW(file, "first");
  const std::optional<FileFingerprint> first = FingerprintOf(file);
  ASSERT_TRUE(first);
  ASSERT_TRUE(MoveFileW(file.c_str(), renamed.c_str()));
  EXPECT_EQ(FingerprintOf(renamed), first);  // the same file under another name
  ASSERT_TRUE(DeleteFileW(renamed.c_str()));
  WriteFileW(file, "second!");
  const std::optional<FileFingerprint> second = FingerprintOf(file);
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_FALSE(FingerprintOf(dir / L"missing.doc"));
}

// The walks run on a thread with a small stack: a walk that recursed would overflow it
// long before the bottom of the tree.
template <typename Work>
void OnSmallStack(Work work) {
  // Call::Run adapts the lambda to CreateThread's signature. Passing &work is sound because the
  // caller waits for the thread before work goes out of scope.
  struct Call {
    static DWORD WINAPI Run(void* p) {
      (*static_cast<Work*>(p))();
      return 0;
    }
  };
  // Reserves a 64 KiB stack. A failed ASSERT inside this void template only returns from the
  // template, not from the calling test.
  UniqueHandle thread(CreateThread(nullptr, 64 * 1024, Call::Run, &work, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  ASSERT_TRUE(thread);
  ASSERT_EQ(WaitForSingleObject(thread.get(), 60000), WAIT_OBJECT_0);
  // The exit code starts at 1, so a thread whose code cannot be read, or that did not end
  // normally, fails the check.
  DWORD code = 1;
  GetExitCodeThread(thread.get(), &code);
  EXPECT_EQ(code, 0u);
}

TEST(Win32Safety, DeepTreesAreMeasuredAndRemovedWithoutRecursion) {
  Win32PlatformOps ops;
  TempDir dir;
  std::wstring deep = L"\\\\?\\" + dir.wide() + L"\\deep";
  const std::wstring top = dir / L"deep";
  for (int level = 0; level < 400; ++level) {
    if (level > 0) deep += L"\\d";
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr)) << level;
  }
  WriteFileW(deep + L"\\f.bin", std::string(1000, 'x'));
  uint64_t size = 0;
  const std::atomic<bool> never{false};
  RemovalResult result;
  // value() throws if FolderSize gives nullopt; never is not set, so a nullopt here can only come
  // from a failure.
  OnSmallStack([&] { size = ops.FolderSize(Narrow(top), never).value(); });
  EXPECT_EQ(size, 1000u);
  OnSmallStack([&] { result = ops.RemoveFolder(Narrow(top)); });
  EXPECT_TRUE(result.complete);
  EXPECT_FALSE(Exists(top));
}

TEST(Win32Safety, SavesSucceedWhileAnotherProgramReadsTheFile) {
  Win32PlatformOps ops;
  TempDir dir;
  const std::wstring file = dir / L"桌面列表.dat";
  WriteFileW(file, "old contents");
  // A reader that shares reading and writing, as viewers and backup tools do.
  UniqueFile reader(
      CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(reader);
  ASSERT_TRUE(ops.ReplaceFileContents(Narrow(file), "new"));
  reader.reset();
  EXPECT_EQ(ReadFileW(file), "new");

  // A folder named like a temporary file blocks nothing.
  CreateDirectoryW((file + L".tmp").c_str(), nullptr);
  ASSERT_TRUE(ops.ReplaceFileContents(Narrow(file), "newer"));
  EXPECT_EQ(ReadFileW(file), "newer");
  WIN32_FIND_DATAW fd;
  UniqueFind left(FindFirstFileW((file + L".*.tmp").c_str(), &fd));
  EXPECT_FALSE(left) << "a temporary file was left behind";
}

TEST(Win32Safety, ReadsAreBoundedAndLockedFilesUnreadable) {
  Win32PlatformOps ops;
  TempDir dir;
  const std::wstring file = dir / L"c.dat";
  WriteFileW(file, std::string(100, 'x'));
  std::string bytes;
  // A limit equal to the size reads the file in full, and a limit one byte smaller gives TooLarge.
  EXPECT_EQ(ops.ReadFileAtMost(Narrow(file), 100, bytes).outcome, ReadOutcome::Read);
  EXPECT_EQ(bytes.size(), 100u);
  EXPECT_EQ(ops.ReadFileAtMost(Narrow(file), 99, bytes).outcome, ReadOutcome::TooLarge);
  // Share mode 0 blocks every other open, so the read reports Unreadable. The handle stays open
  // until the end of the test.
  UniqueFile locked(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_EQ(ops.ReadFileAtMost(Narrow(file), 100, bytes).outcome, ReadOutcome::Unreadable);
}

TEST(Win32Safety, CanonicalFormAgreesWithTheSystem) {
  Win32PlatformOps ops;
  const std::string cwd = ops.CurrentDirectory();
  ASSERT_TRUE(IsAbsolutePath(cwd)) << cwd;
  for (const std::string& folder : {ops.WindowsFolder(), ops.SystemFolder(), ops.UserProfileFolder()})
    EXPECT_TRUE(IsAbsolutePath(folder)) << folder;
  // The typed forms cover slashes, doubled separators, "." and "..", trailing dots and spaces, a
  // UNC path, drive-relative forms and bare relative paths.
  for (const char* typed : {"C:/", "C:\\\\", "C:\\.", "C:\\x\\..", "\\.", ".", ".\\", "..\\run", "C:\\a\\\\b//c\\",
                            "C:\\x\\a.", "C:\\x\\a .", "\\\\srv\\share\\..\\x", "C:\\x\\...", "C:.", "C:sub"}) {
    const auto canonical = CanonicalPath(typed, cwd);
    ASSERT_TRUE(canonical) << typed;
    wchar_t full[MAX_PATH] = L"";
    GetFullPathNameW(Widen(typed).c_str(), MAX_PATH, full, nullptr);
    std::string system = Narrow(full);
    // GetFullPathNameW keeps a trailing backslash; it is dropped unless the path is a drive root
    // such as "C:\", whose length is 3.
    if (system.size() > 3 && system.back() == '\\') system.pop_back();
    EXPECT_TRUE(SamePath(*canonical, system)) << typed << ": " << *canonical << " / " << system;
  }
}

}  // namespace
}  // namespace velkor
