#include "catalogue/folder_sizes.h"

#include <algorithm>
#include <unordered_map>

namespace velkor {

std::string SizeText(uint64_t bytes) { return std::to_string(bytes / 1048576) + " MB"; }

// Each measuring call bumps the generation, queues one job per row in place of any older one for
// that row, blanks the size cell and republishes the queue; Accept writes only an answer equal to
// a job still queued.
void FolderSizes::MeasureFrom(RowList& rows, int first) {
  ++generation_;
  for (int r = std::max(first, 0); r < rows.RowCount(); ++r) Ask(rows, r);
  Publish(rows);
}

void FolderSizes::MeasureRow(RowList& rows, int row) {
  if (row < 0 || row >= rows.RowCount()) return;
  ++generation_;
  Ask(rows, row);
  Publish(rows);
}

void FolderSizes::Ask(RowList& rows, int row) {
  const uint64_t id = rows.RowId(row);
  // Only the newest request per row survives, so an earlier answer no longer matches anything in
  // Accept.
  std::erase_if(queue_, [id](const SizeJob& job) { return job.rowId == id; });
  queue_.push_back({id, generation_, rows.Cell(row, kColPath)});
  rows.SetCell(row, kColSize, kSizeUnmeasured);
}

// Rows deleted meanwhile leave the queue here; the rest go in list order.
void FolderSizes::Publish(const RowList& rows) {
  std::unordered_map<uint64_t, SizeJob> waiting;
  for (SizeJob& job : queue_) waiting.emplace(job.rowId, std::move(job));
  queue_.clear();
  for (int r = 0; r < rows.RowCount(); ++r)
    if (auto it = waiting.find(rows.RowId(r)); it != waiting.end()) queue_.push_back(std::move(it->second));
  if (queued_) queued_(queue_);
}

bool FolderSizes::Accept(RowList& rows, const SizeJob& job, uint64_t bytes) {
  const auto waiting = std::find(queue_.begin(), queue_.end(), job);
  if (waiting == queue_.end()) return false;
  queue_.erase(waiting);
  for (int r = 0; r < rows.RowCount(); ++r) {
    if (rows.RowId(r) != job.rowId) continue;
    // The row id matched but its path changed after the job was made: the measured folder is no
    // longer this row's.
    if (rows.Cell(r, kColPath) != job.path) return false;
    rows.SetCell(r, kColSize, SizeText(bytes));
    return true;
  }
  return false;
}

}  // namespace velkor
