/*
 * Measures folder sizes on a background thread. Replace swaps in a new job queue and starts the
 * thread when first needed. Run takes one job at a time under the mutex and measures it with the
 * mutex released, while Stop sets both flags and joins the thread. FolderSize watches the shared
 * abandon_ flag to cut a walk short.
 */
#include "catalogue/size_worker_win.h"

#include <algorithm>

namespace velkor {

void SizeWorker::Replace(HWND window, const std::vector<SizeJob>& jobs) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  window_ = window;
  queue_.assign(jobs.begin(), jobs.end());
  if (current_) {
    const auto same = std::find(queue_.begin(), queue_.end(), *current_);
    // If the job being measured is still wanted, it is taken out of the new queue so it is not
    // measured twice; otherwise its walk is told to stop.
    if (same == queue_.end())
      abandon_ = true;
    else
      queue_.erase(same);
  }
  if (!thread_.joinable() && !queue_.empty()) thread_ = std::thread(&SizeWorker::Run, this);
  wake_.notify_one();
}

void SizeWorker::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    abandon_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void SizeWorker::DropPosted(HWND window) const {
  MSG msg;
  while (PeekMessageW(&msg, window, message_, message_, PM_REMOVE)) TakePosted<SizeAnswer>(msg.lParam);
}

void SizeWorker::Run() {
  // The window and everything else the user runs come first.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    current_ = std::move(queue_.front());
    queue_.pop_front();
    abandon_ = false;
    const SizeJob job = *current_;
    lock.unlock();
    const std::optional<uint64_t> bytes = ops_.FolderSize(job.path, abandon_);
    lock.lock();
    current_.reset();
    // A failed or abandoned walk posts nothing; any other answer goes to the window named by the
    // latest Replace.
    if (!bytes || abandon_) continue;
    PostOwned(window_, message_, 0, std::make_unique<SizeAnswer>(SizeAnswer{job, *bytes}));
  }
}

}  // namespace velkor
