// Tidying a profile's desktop: files of the ticked categories move, by extension,
// into category folders under "\桌面整理" of the same desktop folder.
#pragma once

#include <array>
#include <string>

#include "catalogue/catalogue_context.h"

namespace velkor {

inline constexpr size_t kMostExtensions = 5;

// A category's check box and done mark in the window: design names, the box's top at
// 96 DPI and its caption as designed. The captions list the extensions in an order of
// their own, and the audio box says "音乐文件" although its folder is "音频文件".
struct CategoryBox {
  const char* name;
  int y;
  const wchar_t* caption;
  const char* markName;
};

struct Category {
  std::array<const char*, kMostExtensions> extensions;  // in the order they are looked for; unused slots null
  const char* folder;                                   // below the desktop folder
  CategoryBox box;
};

// clang-format off
inline constexpr auto kCategories = std::to_array<Category>({
    {{"doc", "txt", "xls", "ppt"},        "\\桌面整理\\文档文件",
     {"选择框1", 20,  L"文档文件（doc\\xls\\txt\\ppt)",      "透明标签1"}},
    {{"jpg", "gif", "bmp", "ico", "png"}, "\\桌面整理\\图片文件",
     {"选择框2", 42,  L"图片文件（jpg\\bmp\\gif\\png\\ico)", "透明标签2"}},
    {{"rar", "zip", "7z"},                "\\桌面整理\\压缩包",
     {"选择框3", 67,  L"压缩包（rar\\zip\\7z)",              "透明标签3"}},
    {{"rmvb", "mp4", "avi", "mpg"},       "\\桌面整理\\视频文件",
     {"选择框4", 90,  L"视频文件（rmvb\\mp4\\avi\\mpg\\)",    "透明标签4"}},
    {{"mp3", "wav", "wma"},               "\\桌面整理\\音频文件",
     {"选择框5", 114, L"音乐文件（mp3\\wav\\wma)",           "透明标签5"}},
});
// clang-format on

// Which categories run: one for each of kCategories.
using CategoryTicks = std::array<bool, kCategories.size()>;

struct MoveCount {
  int moved = 0;
  int left = 0;           // matching files that could not be moved
  std::string firstLeft;  // the first of them and the system's reason
  std::string problem;    // why the category folder cannot be used; then nothing is moved
};

// Moves the files of one category out of the desktop folder `desktop`. A file that
// cannot be moved stays and is counted; a name already taken in the category folder
// gets a free one ("name (2).ext"), so nothing is ever replaced. A category folder
// that cannot be made (a file holds its name, say) leaves the category's files alone.
MoveCount MoveCategory(PlatformOps& ops, const std::string& desktop, const Category& category);

// The window's done marks, one per category.
class DoneMarks {
 public:
  virtual ~DoneMarks() = default;
  virtual void HideAll() = 0;
  virtual void Show(size_t category) = 0;
};

// Runs the ticked categories on the selected row's desktop, showing each one's mark
// as it finishes, then the closing message. With no desktop selected it only says so.
void ClassifyDesktop(CatalogueContext& context, const CategoryTicks& ticked, DoneMarks& marks);

// "name (n).ext" for the n-th copy of "name.ext".
std::string NumberedName(const std::string& name, int n);

}  // namespace velkor
