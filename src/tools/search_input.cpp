/*
 * Refuses a folder box that is blank after trimming spaces or that LookAt finds not to be a
 * folder, writing why into message and naming the folder.
 */
#include "tools/search_input.h"

#include "platform/text.h"

namespace velkor {

bool CheckSearchFolder(PlatformOps& ops, const std::string& folder, std::string& message) {
  // An empty box would search the current drive from its root.
  if (TrimSpaces(folder).empty()) {
    message = kNoSearchFolder;
    return false;
  }
  const PathState state = LookAt(ops, folder);
  switch (state.kind) {
    case PathKind::Folder: return true;
    case PathKind::File: message = "需要查找的目录是一个文件，不是目录：\n" + folder; break;
    case PathKind::Missing: message = "需要查找的目录不存在：\n" + folder; break;
    // Only this case also adds the system's own text for the error LookAt recorded.
    case PathKind::Unreachable:
      message = "无法访问需要查找的目录：\n" + folder + "\n" + ops.ErrorText(state.error);
      break;
  }
  return false;
}

}  // namespace velkor
