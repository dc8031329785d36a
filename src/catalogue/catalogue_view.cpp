#include "catalogue/catalogue_view.h"

#include "catalogue/catalogue_file.h"

namespace velkor {
namespace {

void MarkRowInUse(RowList& list, PlatformOps& ops) {
  const DesktopsInUse inUse = ReadDesktopsInUse(ops);
  for (int r = 0; r < list.RowCount(); ++r) list.SetCell(r, kColState, RunningStateOf(list.Cell(r, kColPath), inUse));
}

// A catalogue that could not be loaded is never overwritten: it is renamed to a free
// name beside itself, or, when even that fails, left where it is with saving off.
bool KeepUnloadableAside(PlatformOps& ops, const std::string& file, LoadOutcome outcome, uint32_t readError) {
  if (outcome == LoadOutcome::Loaded) return true;
  const std::string why = outcome == LoadOutcome::TooLarge ? "桌面列表文件过大（超过 1 MB 或 10000 个桌面），没有载入。"
                                                           : "桌面列表文件无法读取：" + ops.ErrorText(readError);
  OpResult moved;
  for (int n = 1; n <= 100; ++n) {
    const std::string aside = file + ".unreadable" + (n > 1 ? std::to_string(n) : std::string());
    if (ops.Exists(aside)) continue;
    if (!(moved = ops.MovePath(file, aside))) break;
    ops.ShowMessage(why + "\n原文件已原样保留为：\n" + aside + "\n列表从空白开始。", Buttons::Ok);
    return true;
  }
  const std::string kept = moved ? std::string() : "（无法改名：" + ops.ErrorText(moved.error) + "）";
  ops.ShowMessage(why + "\n原文件保留在原处" + kept + "，为了不覆盖它，本次运行中新建或删除桌面都不会保存到桌面列表。",
                  Buttons::Ok);
  return false;
}

}  // namespace

std::string DesktopInUse(PlatformOps& ops) {
  return ops.ReadRegText(RegRoot::CurrentUser, std::string(kShellFoldersKey) + "\\Desktop");
}

DesktopsInUse ReadDesktopsInUse(PlatformOps& ops) {
  return {DesktopInUse(ops), ops.ReadRegText(RegRoot::CurrentUser, std::string(kUserShellFoldersKey) + "\\Desktop")};
}

// Byte-for-byte: case and a trailing backslash on one side make the paths differ.
const char* RunningStateOf(const std::string& desktopPath, const DesktopsInUse& inUse) {
  return desktopPath == inUse.shellFolders && desktopPath == inUse.userShellFolders ? kStateRunning : kStateIdle;
}

bool StartupFill(RowList& list, const std::string& catalogueFile, PlatformOps& ops, FolderSizes& sizes) {
  bool writable = true;
  if (ops.Exists(catalogueFile)) {
    uint32_t readError = 0;
    const LoadOutcome loaded = LoadCatalogue(list, catalogueFile, ops, &readError);
    writable = KeepUnloadableAside(ops, catalogueFile, loaded, readError);
  }
  MarkRowInUse(list, ops);
  sizes.MeasureFrom(list, 0);
  return writable;
}

void RunningStateRefresh(RowList& list, PlatformOps& ops, FolderSizes& sizes) {
  MarkRowInUse(list, ops);
  // The first row keeps its size: only its state is refreshed here.
  sizes.MeasureFrom(list, 1);
}

void RefreshDisplay(RowList& list, PlatformOps& ops, FolderSizes& sizes) {
  MarkRowInUse(list, ops);
  sizes.MeasureFrom(list, 0);
}

}  // namespace velkor
