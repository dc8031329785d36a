// The list's size cells: asked for by the procedures, measured later (at run time on a
// worker, away from the window) and written only while the answer is still wanted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/row_list.h"

namespace velkor {

// One row's folder to measure. `generation` tells a row asked twice which answer counts.
struct SizeJob {
  uint64_t rowId = 0;
  uint64_t generation = 0;
  std::string path;
  bool operator==(const SizeJob&) const = default;
};

// Whole mebibytes followed by " MB".
std::string SizeText(uint64_t bytes);

// Lives on the window thread. The rows wait with "---" in their size cells.
class FolderSizes {
 public:
  // Hears the whole queue, in row order, each time rows are asked for.
  using QueueListener = std::function<void(const std::vector<SizeJob>&)>;
  explicit FolderSizes(QueueListener queued = {}) : queued_(std::move(queued)) {}

  // Rows `first` to the last. A row asked for again waits for the newer answer only.
  void MeasureFrom(RowList& rows, int first);
  void MeasureRow(RowList& rows, int row);
  // Writes "N MB" when `job` is still its row's newest and the row is still there with
  // that path; false when the answer came too late to count.
  bool Accept(RowList& rows, const SizeJob& job, uint64_t bytes);
  // The jobs still unanswered, in row order.
  const std::vector<SizeJob>& Queue() const { return queue_; }

 private:
  void Ask(RowList& rows, int row);
  void Publish(const RowList& rows);

  QueueListener queued_;
  std::vector<SizeJob> queue_;
  uint64_t generation_ = 0;
};

}  // namespace velkor
