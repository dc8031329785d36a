// The program's command line: "/tray" starts into the tray, "/switch <title>" switches
// to a desktop (in the running instance when there is one).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velkor {

struct StartOptions {
  bool tray = false;
  std::optional<std::string> switchTitle;
  std::optional<std::string> unknown;  // the first argument not understood
};

// `args` are the arguments after the program's own name, already split by the
// Windows rules. Option names ignore case.
StartOptions ParseCommandLine(const std::vector<std::string>& args);

// What a user is told about an argument the program does not know.
std::string UnknownOptionMessage(const std::string& argument);

}  // namespace velkor
