// What a profile folder holds: the Desktop folder with the shortcut to the program,
// and the optional folders of the shell-folder table.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velkor {

inline constexpr char kDesktopFolder[] = "\\Desktop";
// Spelled so ("Winows") on purpose: profiles made by earlier versions hold a shortcut of
// exactly this name, and creation replaces it rather than adding a second one.
inline constexpr char kShortcutName[] = "\\WinowsVelkor.lnk";

// The keys whose values switching points at a profile's folders.
inline constexpr char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline constexpr char kUserShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// The creation window's check box for an optional folder: id, design name, place and
// size at 96 DPI on the window's second page, caption.
struct OptionBox {
  int id = 0;
  const char* designName = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
  const wchar_t* caption = nullptr;
};

struct ShellFolder {
  const char* profileFolder;  // appended to the profile's base folder; "" for the desktop itself
  const char* valueName;      // in both keys
  OptionBox box;              // none for the desktop, which every profile has
};

// In the order switching goes through it; the Desktop comes first. Creation makes the
// folders of the other rows in this order too, each one when its box is ticked. The
// restore's default paths (switching/restore.cpp) name their rows by value name.
// clang-format off
inline constexpr auto kShellFolderTable = std::to_array<ShellFolder>({
    {"",                          "Desktop",       {}},
    {"\\Cookies",                 "Cookies",       {132, "选择框2", 103, 83, 69, 16,   L"Cookies"}},
    {"\\Personal",                "Personal",      {133, "选择框3", 18, 83, 69, 16,    L"我的文档"}},
    {"\\Favorites",               "Favorites",     {134, "选择框4", 18, 132, 69, 16,   L"收藏夹"}},
    {"\\History",                 "History",       {135, "选择框5", 190, 83, 69, 16,   L"历史记录"}},
    {"\\Temporary Internet Files", "Cache",         {136, "选择框6", 103, 132, 88, 16,  L"临时文件夹"}},
    {"\\Startup",                 "Startup",       {137, "选择框7", 18, 107, 69, 16,   L"启动路径"}},
    {"\\Local AppData",           "Local AppData", {138, "选择框8", 190, 107, 137, 16, L"应用程序临时目录"}},
    {"\\AppData",                 "AppData",       {131, "选择框1", 103, 107, 69, 16,  L"应用数据"}},
});
// clang-format on

// The rows a profile may have or not: every row but the desktop's.
inline constexpr auto kOptionalFolders = std::span(kShellFolderTable).subspan<1>();

// `valueName` when a row of the table has it; anything else does not compile where it
// is used as a constant.
consteval const char* ShellFolderName(std::string_view valueName) {
  for (const ShellFolder& folder : kShellFolderTable)
    if (valueName == folder.valueName) return folder.valueName;
  throw "not a value of the shell-folder table";
}

// Why `title` cannot name a profile folder, or nothing when it can: one folder name,
// no characters Windows forbids in names, not "." or "..", no trailing dot or space,
// no device name.
std::optional<std::string> TitleProblem(const std::string& title);
// Why `path` cannot be a custom desktop path, or nothing.
std::optional<std::string> CustomPathProblem(const std::string& path);

}  // namespace velkor
