// The size worker done at once, for tests of the procedures that ask for sizes.
#pragma once

#include <atomic>

#include "catalogue/folder_sizes.h"
#include "platform/platform_ops.h"

namespace velkor::test {

// Measures every queued row and hands the answers back, in queue order.
inline void AnswerSizes(FolderSizes& sizes, RowList& rows, PlatformOps& ops) {
  const std::atomic<bool> never{false};
  const std::vector<SizeJob> jobs = sizes.Queue();
  for (const SizeJob& job : jobs) sizes.Accept(rows, job, ops.FolderSize(job.path, never).value());
}

}  // namespace velkor::test
