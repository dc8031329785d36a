#include "tools/classification.h"

#include "catalogue/protected_places.h"

namespace velkor {

std::string NumberedName(const std::string& name, int n) {
  const size_t dot = name.rfind('.');
  const std::string suffix = " (" + std::to_string(n) + ")";
  return dot == std::string::npos || dot == 0 ? name + suffix : name.substr(0, dot) + suffix + name.substr(dot);
}

namespace {

// Makes `folder` unless it is there; why it cannot hold files otherwise.
std::string FolderProblem(PlatformOps& ops, const std::string& folder) {
  const OpResult made = ops.MakeDirectory(folder);
  switch (LookAt(ops, folder).kind) {
    case PathKind::Folder: return {};
    case PathKind::File: return "文件“" + folder + "”占用了分类文件夹的名字，请把它改名或移走";
    default: return "分类文件夹无法创建：" + folder + "\n" + ops.ErrorText(made.error);
  }
}

}  // namespace

MoveCount MoveCategory(PlatformOps& ops, const std::string& desktop, const Category& category) {
  MoveCount count;
  const std::string tidy = desktop + "\\桌面整理";
  ops.MakeDirectory(tidy);
  const std::string folder = desktop + category.folder;
  bool folderReady = false;
  for (const char* extension : category.extensions) {
    if (!extension) break;
    // One listing per extension: a file that cannot be moved is passed over instead
    // of being found again and again.
    for (const DirEntry& entry : ops.ListDirectory(desktop + "\\*." + extension)) {
      if (entry.directory) continue;
      if (!folderReady) {
        for (const std::string& needed : {tidy, folder}) {
          count.problem = FolderProblem(ops, needed);
          if (!count.problem.empty()) return count;
        }
        folderReady = true;
      }
      std::string target = folder + "\\" + entry.name;
      for (int n = 2; ops.Exists(target); ++n) target = folder + "\\" + NumberedName(entry.name, n);
      // Asking afterwards whether the source is gone would be wrong where names are
      // case-sensitive: another case of the name still answers to it.
      if (const OpResult moved = ops.MovePath(desktop + "\\" + entry.name, target); moved) {
        ++count.moved;
      } else {
        if (count.left++ == 0) count.firstLeft = entry.name + "：" + ops.ErrorText(moved.error);
      }
    }
  }
  return count;
}

void ClassifyDesktop(CatalogueContext& context, const CategoryTicks& ticked, DoneMarks& marks) {
  const std::string desktop = context.rows.Cell(context.rows.Selected(), kColPath);
  if (desktop.empty()) {
    context.ops.ShowMessage("尚未选择需要进行分类的桌面！", Buttons::Ok);
    return;
  }
  // Files are moved about inside this folder: never a root, a system folder or the
  // program's own.
  const PlaceCheck place = CheckPlace(context.ops, context.paths, desktop);
  if (!place.Allowed()) {
    context.ops.ShowMessage("这个桌面路径不能整理：" + desktop + "\n它" + place.problem + "。", Buttons::Ok);
    return;
  }
  marks.HideAll();
  int left = 0;
  std::string firstLeft, problems;
  for (size_t i = 0; i < kCategories.size(); ++i) {
    if (!ticked[i]) continue;
    const MoveCount count = MoveCategory(context.ops, desktop, kCategories[i]);
    if (left == 0) firstLeft = count.firstLeft;
    left += count.left;
    // One file holding the 桌面整理 name blocks every category: said once.
    if (!count.problem.empty() && problems.find(count.problem) == std::string::npos)
      problems += "\n" + count.problem + "。";
    marks.Show(i);
  }
  std::string text = "整理完毕！";
  if (!problems.empty()) text += "\n有的分类没有整理：" + problems;
  if (left > 0) text += "\n有 " + std::to_string(left) + " 个文件无法移动，仍留在原处，例如：\n" + firstLeft;
  context.ops.ShowMessage(text, Buttons::Ok);
}

}  // namespace velkor
