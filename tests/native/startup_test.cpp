/*
 * Checks OsGenerationOf and MainWindowTitle together. Only versions 5.1 and 6.1, with a true first
 * field, get a bracketed suffix. Every other version, and 5.1 with a false first field, falls to
 * the plain title.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

namespace velkor {
namespace {

TEST(Startup, GenerationAndTitle) {
  struct Case {
    OsVersion version;
    const char* title;
  } cases[] = {
      {{true, 5, 1}, "Windows多Velkor[XP]"}, {{true, 6, 1}, "Windows多Velkor[Win7]"},
      {{true, 5, 0}, "Windows多Velkor1.2"},  {{true, 5, 2}, "Windows多Velkor1.2"},
      {{true, 6, 0}, "Windows多Velkor1.2"},  {{true, 6, 2}, "Windows多Velkor1.2"},
      {{true, 10, 0}, "Windows多Velkor1.2"}, {{false, 5, 1}, "Windows多Velkor1.2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MainWindowTitle(OsGenerationOf(c.version)), c.title) << c.version.major << "." << c.version.minor;
}

}  // namespace
}  // namespace velkor
