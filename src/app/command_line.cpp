#include "app/command_line.h"

#include "platform/text.h"

namespace velkor {

StartOptions ParseCommandLine(const std::vector<std::string>& args) {
  StartOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string option = AsciiLower(args[i]);
    if (option == "/tray") {
      options.tray = true;
    } else if (option == "/switch" && i + 1 < args.size()) {
      options.switchTitle = args[++i];
    } else {
      options.unknown = args[i];
      break;
    }
  }
  return options;
}

std::string UnknownOptionMessage(const std::string& argument) {
  return "无法识别的命令行参数：" + argument + "\n\n可用的参数：\n/switch <桌面标题>\n/tray";
}

}  // namespace velkor
