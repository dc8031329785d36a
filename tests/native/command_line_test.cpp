#include "app/command_line.h"

#include <gtest/gtest.h>

namespace velkor {
namespace {

TEST(CommandLine, Options) {
  const struct {
    std::vector<std::string> args;
    bool tray;
    std::optional<std::string> unknown;
  } cases[] = {
      {{}, false, {}},           {{"/tray"}, true, {}}, {{"/TRAY"}, true, {}}, {{"/tray", "/hide"}, true, "/hide"},
      {{"tray"}, false, "tray"}, {{""}, false, ""},
  };
  for (const auto& c : cases) {
    const StartOptions options = ParseCommandLine(c.args);
    EXPECT_EQ(options.tray, c.tray) << ::testing::PrintToString(c.args);
    EXPECT_EQ(options.unknown, c.unknown) << ::testing::PrintToString(c.args);
  }
}

TEST(CommandLine, UnknownOptionMessageNamesTheArgumentAndTheOptions) {
  const std::string message = UnknownOptionMessage("/hide");
  EXPECT_NE(message.find("/hide"), std::string::npos);
  EXPECT_NE(message.find("/tray"), std::string::npos);
}

}  // namespace
}  // namespace velkor
