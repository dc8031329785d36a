// Measures the list's folders away from the window: one thread of lowest priority, one
// folder tree at a time, each answer posted to the window.
#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "catalogue/folder_sizes.h"
#include "platform/platform_ops.h"
#include "platform/win_util_win.h"

namespace velkor {

// The payload of the posted message; the window takes it with TakePosted<SizeAnswer>.
struct SizeAnswer {
  SizeJob job;
  uint64_t bytes = 0;
};

class SizeWorker {
 public:
  // Answers go to `window` as `message` with the answer in lParam.
  SizeWorker(PlatformOps& ops, UINT message) : ops_(ops), message_(message) {}
  ~SizeWorker() { Stop(); }
  SizeWorker(const SizeWorker&) = delete;
  SizeWorker& operator=(const SizeWorker&) = delete;

  // The queue from now on. The walk under way goes on only when its job is still queued.
  void Replace(HWND window, const std::vector<SizeJob>& jobs);
  // Ends the walk under way and waits for the thread; later answers are never posted.
  void Stop();
  // Frees the answers still waiting in `window`'s queue, once the worker has stopped.
  void DropPosted(HWND window) const;

 private:
  void Run();

  PlatformOps& ops_;
  const UINT message_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<SizeJob> queue_;
  std::optional<SizeJob> current_;
  HWND window_ = nullptr;
  bool stopping_ = false;
  std::atomic<bool> abandon_{false};  // the walk under way is no longer wanted
  std::thread thread_;
};

}  // namespace velkor
