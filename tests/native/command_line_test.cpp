/*
 * Tests ParseCommandLine against a table of argument lists with the expected tray flag, switch
 * title and unknown argument, and tests that UnknownOptionMessage names the bad argument and both
 * options.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace velkor {
namespace {

TEST(CommandLine, Options) {
  // In this table, option names match in any case, and /switch takes the next argument as the
  // title even when it is empty or looks like an option. A /switch with nothing after it is
  // reported as unknown, and an argument after a complete /switch pair is reported as unknown too.
  const struct {
    std::vector<std::string> args;
    bool tray;
    std::optional<std::string> switchTitle;
    std::optional<std::string> unknown;
  } cases[] = {
      // clang-format off
      {{}, false, {}, {}},
      {{"/tray"}, true, {}, {}},
      {{"/TRAY"}, true, {}, {}},
      {{"/tray", "/hide"}, true, {}, "/hide"},
      {{"tray"}, false, {}, "tray"},
      {{""}, false, {}, ""},
      {{"/switch", "游 戏 & \"1\""}, false, "游 戏 & \"1\"", {}},
      {{"/Switch", "/tray"}, false, "/tray", {}},  // a title may look like an option
      {{"/switch", ""}, false, "", {}},
      {{"/switch"}, false, {}, "/switch"},
      {{"/tray", "/switch", "a", "b"}, true, "a", "b"},
      // clang-format on
  };
  for (const auto& c : cases) {
    const StartOptions options = ParseCommandLine(c.args);
    EXPECT_EQ(options.tray, c.tray) << ::testing::PrintToString(c.args);
    EXPECT_EQ(options.switchTitle, c.switchTitle) << ::testing::PrintToString(c.args);
    EXPECT_EQ(options.unknown, c.unknown) << ::testing::PrintToString(c.args);
  }
}

TEST(CommandLine, UnknownOptionMessageNamesTheArgumentAndTheOptions) {
  const std::string message = UnknownOptionMessage("/hide");
  EXPECT_NE(message.find("/hide"), std::string::npos);
  EXPECT_NE(message.find("/tray"), std::string::npos);
  EXPECT_NE(message.find("/switch <桌面标题>"), std::string::npos);
}

}  // namespace
}  // namespace velkor
