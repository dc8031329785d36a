/*
 * Checks a proposed profile title or custom desktop path and returns a message for the first rule
 * it breaks, or nothing when the text passes. Both checks share one control-character scan.
 */
#include "catalogue/profile_layout.h"

#include "platform/paths.h"

namespace velkor {
namespace {

bool HasControlCharacter(const std::string& text) {
  // Each byte is read unsigned, so UTF-8 bytes of 0x80 and up are never taken for control
  // characters.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

std::optional<std::string> TitleProblem(const std::string& title) {
  if (title.find_first_of("\\/:*?\"<>|") != std::string::npos || HasControlCharacter(title))
    return "桌面标题不能含有以下字符：\\ / : * ? \" < > | 以及控制字符。";
  if (title == "." || title == ".." || (!title.empty() && (title.back() == '.' || title.back() == ' ')))
    return "桌面标题不能是“.”或“..”，也不能以点或空格结尾。";
  if (IsDeviceName(title)) return "桌面标题不能使用系统保留的设备名称（如 CON、NUL、COM1、LPT1）。";
  return std::nullopt;
}

std::optional<std::string> CustomPathProblem(const std::string& path) {
  // A drive colon is allowed only as the second character ("D:\...").
  const size_t colon = path.find(':');
  // Example: "D:\x" has its only colon at index 1 and passes, while "D:\a:b" fails on the second
  // search from index 2.
  const bool badColon = colon != std::string::npos && (colon != 1 || path.find(':', 2) != std::string::npos);
  if (path.find_first_of("*?\"<>|") != std::string::npos || badColon || HasControlCharacter(path))
    return "自定义桌面路径不能含有以下字符：* ? \" < > | 以及控制字符，冒号只能用在盘符后。";
  return std::nullopt;
}

}  // namespace velkor
