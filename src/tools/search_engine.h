// The content search: walks one directory (or its whole tree) on the calling thread,
// hands the files to worker threads in runs and reports the files that hold the
// pattern. It never touches a window: what it shows goes through SearchView.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/search_pattern.h"
#include "tools/search_system.h"

namespace velkor {

struct SearchChoice {
  const char* caption;
  int value;
};

// The piece size and worker count boxes: the value follows the item index.
inline constexpr SearchChoice kChunkSizeChoices[] = {{"256K", 262144}, {"512k", 524288},  {"1M", 1048576},
                                                     {"2M", 2097152},  {"10M", 10485760}, {"1K", 1024}};
inline constexpr int kDefaultChunkSizeChoice = 0;
inline constexpr SearchChoice kThreadLimitChoices[] = {{"1", 1}, {"2", 2}, {"5", 5}, {"10", 10}, {"20", 20}};
inline constexpr int kDefaultThreadLimitChoice = 2;

inline constexpr char kSummaryPrefix[] = "  搜索完毕，总耗时";

// The program's own ordered list of texts; the tree walk uses it as a stack.
class TextList {
 public:
  void Add(std::string text) { texts_.push_back(std::move(text)); }
  // Removes and returns the last text; "" when the list is empty.
  std::string TakeLast();
  int Count() const { return static_cast<int>(texts_.size()); }

 private:
  std::vector<std::string> texts_;
};

// Where the search shows its progress. Every call comes from the thread that runs
// the search.
class SearchView {
 public:
  virtual ~SearchView() = default;
  virtual void SetSearching(bool searching) = 0;  // 查找 disabled and 停止 enabled while true
  virtual void ClearResults() = 0;
  virtual void AddResults(const std::vector<std::string>& rows) = 0;  // appended in this order
  virtual void SetStatus(int part, const std::string& text) = 0;
};

struct SearchRequest {
  std::string directory;              // as typed; "\" is appended
  std::vector<std::string> patterns;  // the byte forms looked for; a file holding any of them is found
  // Looked for as well in files that start with the UTF-16BE byte-order mark FE FF.
  std::vector<std::string> afterBigEndianMark;
  std::string summaryNote;  // added to the closing summary
  int chunkSize = kChunkSizeChoices[kDefaultChunkSizeChoice].value;
  int threadLimit = kThreadLimitChoices[kDefaultThreadLimitChoice].value;
  bool includeSubdirs = true;
};

// How often, at most, the walk hands the view its found rows and its count, in
// milliseconds. Each one costs the window a repaint, which under Wine takes processor
// time from the search itself; these are still more often than the eye follows.
inline constexpr int kRowsInterval = 50;
inline constexpr int kCountInterval = 100;

// The walk hands files out in runs of kRunLength names, and at the end of each
// folder's listing. It waits only when kQueueLimit names are waiting, and then
// until half of them are taken: the threads wake each other once per many files, not
// once per file.
inline constexpr size_t kRunLength = 64;
inline constexpr size_t kQueueLimit = 1024;

// A worker's piece buffer, kept for the whole search and grown only to what the
// largest file it met needs, so a large piece choice costs nothing on small files.
class PieceBuffer {
 public:
  char* Reserve(size_t size);

 private:
  std::unique_ptr<char[]> data_;  // left uninitialised: only the bytes read are touched
  size_t capacity_ = 0;
};

struct SearchState {
  std::string searchDir;  // ends with "\" while a search runs
  PatternFinder pattern;
  PatternFinder patternAfterMark;  // for files that start with FE FF; empty when not needed
  std::string summaryNote;
  int chunkSize = 0;
  int threadLimit = 0;
  size_t carry = 0;  // the longest pattern's length - 1, of either finder
  // Slot k (1..threadLimit) is element k - 1: the file its worker examines and the
  // buffer it reads into (one piece, or the whole file when it is smaller, plus the
  // longest pattern's length - 1 bytes carried over from the piece before). Each slot
  // has one worker for the whole search, which takes the next file handed out as soon
  // as its own is done.
  std::vector<std::string> slotNames;
  std::vector<PieceBuffer> slotBuffers;
  std::atomic<bool> stopRequested{false};  // set from the thread that shows the search
  // Set with stopRequested and kept until the next search: workers read it between
  // pieces, so a large file does not hold up 停止 or the window's closing.
  std::atomic<bool> stopReading{false};

  std::mutex finishedLock;             // guards what follows
  std::condition_variable roomSignal;  // for the walk: the queue has room, or a worker ended
  std::condition_variable handedOut;   // for the workers: files, or the end of the walk
  std::deque<std::string> queue;       // files handed out and not yet taken by a worker
  bool walkDone = false;
  // What the walk waits for, so that a worker wakes it only when that has come.
  enum class WalkWait { Nothing, Room, End } walkWaits = WalkWait::Nothing;
  int workersStarted = 0, workersEnded = 0, idleWorkers = 0;
  // Files taken by a worker (or examined by the walk itself): the count shown. After a
  // stop, the files still queued are never taken and so never counted.
  int taken = 0;
  std::vector<std::string> foundRows;  // rows not yet shown
  int foundCount = 0;
};

class SearchEngine {
 public:
  SearchEngine(SearchSystem& system, SearchView& view) : system_(system), view_(view) {}
  SearchEngine(const SearchEngine&) = delete;
  SearchEngine& operator=(const SearchEngine&) = delete;

  // Runs the whole search and returns when it has ended with its summary.
  void StartSearch(const SearchRequest& request);
  // The button 停止, from any thread: the walk ends, files handed out but not yet
  // taken by a worker are dropped, and the files the workers hold are read no further
  // than the piece in hand.
  void RequestStop() {
    state_.stopRequested = true;
    state_.stopReading = true;
  }

 private:
  using Clock = std::chrono::steady_clock;

  void PrepareSearch(const SearchRequest& request);
  void FlatSearch();
  void TreeSearch();
  // Adds `name` to the run being gathered, and hands the run out when it is long
  // enough.
  void HandOut(std::string name);
  // Hands out the names gathered, waiting while the queue is full. Starts the
  // workers the first time.
  void HandOutRun();
  void StartWorkers();
  // A worker: examines the files handed out until the walk is done and none is left,
  // or the search is stopped.
  void Work(int slot);
  void SearchFileJob(int slot);
  bool FindInFile(PieceReader& file, PieceBuffer& buffer) const;
  // Ends the walk and waits until every worker has ended.
  void WaitForAll();
  void SearchSummary(uint32_t t0);
  // The found rows and the count, at most every kRowsInterval / kCountInterval ms.
  void ShowProgress();
  void ShowCount();
  void ShowFoundRows();

  SearchSystem& system_;
  SearchView& view_;
  SearchState state_;
  bool searching_ = false;
  std::vector<std::string> run_;  // names gathered by the walk and not yet handed out
  bool counting_ = false;
  int shownCount_ = 0;
  Clock::time_point lastRows_, lastCount_;
};

// The row shown for a found file: its name without the search directory in front
// (ASCII letters compared without case); a bare name stays as it is.
std::string ResultRowText(const std::string& name, const std::string& searchDir);

}  // namespace velkor
