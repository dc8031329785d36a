#include "app/command_line.h"

#include "platform/text.h"

namespace velkor {

StartOptions ParseCommandLine(const std::vector<std::string>& args) {
  StartOptions options;
  for (const std::string& arg : args) {
    if (AsciiLower(arg) == "/tray") {
      options.tray = true;
    } else {
      options.unknown = arg;
      break;
    }
  }
  return options;
}

std::string UnknownOptionMessage(const std::string& argument) {
  return "无法识别的命令行参数：" + argument + "\n\n可用的参数：\n/tray";
}

}  // namespace velkor
