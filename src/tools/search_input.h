// The search window's folder box, checked before anything is searched.
#pragma once

#include <string>

#include "platform/platform_ops.h"

namespace velkor {

inline constexpr char kNoSearchFolder[] = "请先选择或输入需要查找的目录。";

// An empty box, a folder that is not there, a file, or a place the system cannot reach
// is refused (false) with a message naming what is wrong.
bool CheckSearchFolder(PlatformOps& ops, const std::string& folder, std::string& message);

}  // namespace velkor
