#include "tools/search_engine.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/text.h"

namespace velkor {
namespace {

bool SameIgnoringCase(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

}  // namespace

char* PieceBuffer::Reserve(size_t size) {
  if (size > capacity_) {
    data_.reset();  // the old one goes first: two large buffers at once are not needed
    data_.reset(new char[size]);
    capacity_ = size;
  }
  return data_.get();
}

std::string TextList::TakeLast() {
  std::string last;
  if (!texts_.empty()) {
    last.swap(texts_.back());
    texts_.pop_back();
  }
  return last;
}

std::string ResultRowText(const std::string& name, const std::string& searchDir) {
  // Only a leading search directory goes: the same letters further on belong to the name.
  if (name.size() >= searchDir.size() && SameIgnoringCase(name.data(), searchDir.data(), searchDir.size()))
    return name.substr(searchDir.size());
  return name;
}

void SearchEngine::StartSearch(const SearchRequest& request) {
  if (searching_) return;
  state_.searchDir = request.directory + "\\";
  PrepareSearch(request);
  lastRows_ = lastCount_ = Clock::now();
  if (request.includeSubdirs) {
    TreeSearch();
  } else {
    FlatSearch();
  }
  // Idle windows keep no pieces.
  state_.slotBuffers.clear();
  searching_ = false;
  view_.SetSearching(false);
}

void SearchEngine::PrepareSearch(const SearchRequest& request) {
  searching_ = true;
  view_.SetSearching(true);
  // The piece chosen is the piece read, and the worker count chosen is the number of
  // files read at once.
  state_.chunkSize = std::max(request.chunkSize, 1);
  state_.threadLimit = std::max(request.threadLimit, 1);
  // A stop pressed after the last check of the previous search must not end this one.
  state_.stopRequested = false;
  state_.stopReading = false;
  state_.pattern = PatternFinder(request.patterns);
  std::vector<std::string> withMark = request.patterns;
  withMark.insert(withMark.end(), request.afterBigEndianMark.begin(), request.afterBigEndianMark.end());
  state_.patternAfterMark = request.afterBigEndianMark.empty() ? PatternFinder() : PatternFinder(std::move(withMark));
  state_.summaryNote = request.summaryNote;
  const size_t longest = std::max(state_.pattern.Longest(), state_.patternAfterMark.Longest());
  state_.carry = longest == 0 ? 0 : longest - 1;
  state_.slotBuffers.clear();
  state_.slotBuffers.resize(static_cast<size_t>(state_.threadLimit));
  state_.slotNames.assign(static_cast<size_t>(state_.threadLimit), std::string());
  {
    std::lock_guard<std::mutex> lock(state_.finishedLock);
    state_.queue.clear();
    state_.walkDone = false;
    state_.walkWaits = SearchState::WalkWait::Nothing;
    state_.workersStarted = state_.workersEnded = state_.idleWorkers = 0;
    state_.taken = 0;
    state_.foundRows.clear();
    state_.foundCount = 0;
  }
  run_.clear();
  counting_ = request.includeSubdirs;  // the flat walk keeps no count
  shownCount_ = 0;
  view_.ClearResults();
}

void SearchEngine::FlatSearch() {
  const std::unique_ptr<DirectoryListing> listing = system_.List(state_.searchDir);
  auto next = [&] {
    ListedEntry entry;
    while (listing->Next(entry))
      if (entry.archive) return entry.name;
    return std::string();
  };
  const std::string first = next();
  const uint32_t t0 = system_.TickCount();
  // The first file is examined right here, before any worker runs.
  if (!first.empty()) {
    state_.slotNames[0] = first;
    SearchFileJob(1);
    for (std::string name = next(); !name.empty(); name = next()) {
      if (state_.stopRequested) break;  // the name just fetched is dropped
      HandOut(std::move(name));
    }
    HandOutRun();
  }
  WaitForAll();
  state_.stopRequested = false;
  SearchSummary(t0);
}

void SearchEngine::TreeSearch() {
  TextList dirs;
  dirs.Add(state_.searchDir);
  const uint32_t t0 = system_.TickCount();
  std::vector<std::string> subdirs;
  while (dirs.Count() > 0 && !state_.stopRequested) {
    std::string dir = dirs.TakeLast();
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    // One pass per folder: its files are handed out while it is listed, its folders
    // are walked afterwards, the last listed first.
    const std::unique_ptr<DirectoryListing> listing = system_.List(dir);
    subdirs.clear();
    ListedEntry entry;
    while (listing->Next(entry)) {
      if (entry.directory) {
        if (!entry.link && entry.name != "." && entry.name != "..") subdirs.push_back(dir + entry.name);
        continue;
      }
      HandOut(dir + entry.name);
      if (state_.stopRequested) break;  // the walk ends; the next name is not fetched
    }
    // A folder's files reach the workers before the next folder is listed.
    HandOutRun();
    for (std::string& sub : subdirs) dirs.Add(std::move(sub));
  }
  WaitForAll();
  state_.stopRequested = false;
  ShowCount();
  SearchSummary(t0);
}

void SearchEngine::HandOut(std::string name) {
  run_.push_back(std::move(name));
  if (run_.size() >= kRunLength) HandOutRun();
}

void SearchEngine::HandOutRun() {
  ShowProgress();
  // After a stop the names gathered are dropped: only the files in hand are finished.
  if (run_.empty() || state_.stopRequested) {
    run_.clear();
    return;
  }
  if (state_.workersStarted == 0) StartWorkers();
  if (state_.workersStarted == 0) {
    // No worker could be started: the files are examined here.
    for (std::string& name : run_) {
      if (state_.stopRequested) break;  // a file examined here is in hand until its end
      state_.slotNames[0] = std::move(name);
      {
        std::lock_guard<std::mutex> lock(state_.finishedLock);
        ++state_.taken;
      }
      SearchFileJob(1);
      ShowProgress();
    }
    run_.clear();
    return;
  }
  std::unique_lock<std::mutex> lock(state_.finishedLock);
  while (state_.queue.size() >= kQueueLimit && !state_.stopRequested) {
    state_.walkWaits = SearchState::WalkWait::Room;
    // Wakes when half the queue is taken, and meanwhile to show the rows found.
    if (!state_.roomSignal.wait_for(lock, std::chrono::milliseconds(kRowsInterval),
                                    [&] { return state_.queue.size() <= kQueueLimit / 2; })) {
      lock.unlock();
      ShowProgress();
      lock.lock();
    }
  }
  state_.walkWaits = SearchState::WalkWait::Nothing;
  for (std::string& name : run_) state_.queue.push_back(std::move(name));
  // One idle worker is woken; it wakes the next if files are left when it takes one.
  if (state_.idleWorkers > 0) state_.handedOut.notify_one();
  run_.clear();
}

void SearchEngine::StartWorkers() {
  for (int slot = 1; slot <= state_.threadLimit; ++slot) {
    {
      std::lock_guard<std::mutex> lock(state_.finishedLock);
      ++state_.workersStarted;
    }
    if (!system_.StartWorker([this, slot] { Work(slot); })) {
      std::lock_guard<std::mutex> lock(state_.finishedLock);
      --state_.workersStarted;
      break;
    }
  }
}

void SearchEngine::Work(int slot) {
  std::unique_lock<std::mutex> lock(state_.finishedLock);
  for (;;) {
    while (state_.queue.empty() && !state_.walkDone && !state_.stopRequested) {
      ++state_.idleWorkers;
      state_.handedOut.wait(lock);
      --state_.idleWorkers;
    }
    // After a stop the files still queued are left: only those in hand are finished.
    if (state_.queue.empty() || state_.stopRequested) break;
    state_.slotNames[static_cast<size_t>(slot - 1)] = std::move(state_.queue.front());
    state_.queue.pop_front();
    ++state_.taken;
    if (!state_.queue.empty() && state_.idleWorkers > 0) state_.handedOut.notify_one();
    if (state_.walkWaits == SearchState::WalkWait::Room && state_.queue.size() <= kQueueLimit / 2)
      state_.roomSignal.notify_one();
    lock.unlock();
    SearchFileJob(slot);
    lock.lock();
  }
  ++state_.workersEnded;
  // The walk is woken under the lock: once it is released the engine may be gone.
  if (state_.walkWaits != SearchState::WalkWait::Nothing) state_.roomSignal.notify_one();
}

void SearchEngine::SearchFileJob(int slot) {
  const std::string& name = state_.slotNames[static_cast<size_t>(slot - 1)];
  bool found = false;
  if (!state_.pattern.Empty() || !state_.patternAfterMark.Empty()) {
    const std::string path = name.find('\\') == std::string::npos ? state_.searchDir + name : name;
    if (const std::unique_ptr<PieceReader> file = system_.OpenForReading(path))
      found = FindInFile(*file, state_.slotBuffers[static_cast<size_t>(slot - 1)]);
  }
  if (!found) return;
  std::string row = ResultRowText(name, state_.searchDir);
  std::lock_guard<std::mutex> lock(state_.finishedLock);
  state_.foundRows.push_back(std::move(row));
  ++state_.foundCount;
}

bool SearchEngine::FindInFile(PieceReader& file, PieceBuffer& pieceBuffer) const {
  const uint64_t size = file.Size();
  if (size == 0) return false;
  // A file no larger than a piece is read in one call of its own size: neither the
  // read nor the buffer is larger than the file.
  const size_t piece = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(state_.chunkSize), size));
  const bool whole = piece == size;
  // The last pattern length - 1 bytes of a piece are kept in front of the next one,
  // so an occurrence across two pieces, or longer than a piece, is found.
  char* buffer = pieceBuffer.Reserve(piece + state_.carry);
  const PatternFinder* finder = &state_.pattern;
  // The byte-order mark is told by the file's first two bytes, whichever pieces hold them.
  unsigned char head[2];
  size_t headSeen = 0;
  size_t carried = 0;
  for (bool first = true;; first = false) {
    // A file already handed out is still opened after a stop, but read no further.
    if (!first && state_.stopReading.load(std::memory_order_relaxed)) return false;
    const size_t got = file.Read(buffer + carried, piece);
    if (got == 0) return false;
    for (size_t i = 0; headSeen < 2 && i < got; ++i) head[headSeen++] = static_cast<unsigned char>(buffer[carried + i]);
    if (headSeen == 2 && finder == &state_.pattern && !state_.patternAfterMark.Empty() && head[0] == 0xFE &&
        head[1] == 0xFF)
      finder = &state_.patternAfterMark;
    const size_t held = carried + got;
    if (finder->FoundIn(buffer, held)) return true;
    if (got < piece || whole) return false;  // the end of the file
    carried = std::min(state_.carry, held);
    std::memmove(buffer, buffer + held - carried, carried);
  }
}

void SearchEngine::WaitForAll() {
  std::unique_lock<std::mutex> lock(state_.finishedLock);
  state_.walkDone = true;
  state_.handedOut.notify_all();
  while (state_.workersEnded < state_.workersStarted) {
    state_.walkWaits = SearchState::WalkWait::End;
    if (!state_.roomSignal.wait_for(lock, std::chrono::milliseconds(kRowsInterval),
                                    [&] { return state_.workersEnded >= state_.workersStarted; })) {
      lock.unlock();
      ShowProgress();
      lock.lock();
    }
  }
  state_.walkWaits = SearchState::WalkWait::Nothing;
  state_.queue.clear();  // what a stop left untaken
}

void SearchEngine::ShowProgress() {
  const Clock::time_point now = Clock::now();
  if (now - lastRows_ >= std::chrono::milliseconds(kRowsInterval)) {
    ShowFoundRows();
    lastRows_ = now;
  }
  if (now - lastCount_ >= std::chrono::milliseconds(kCountInterval)) {
    ShowCount();
    lastCount_ = now;
  }
}

void SearchEngine::ShowCount() {
  if (!counting_) return;
  int taken;
  {
    std::lock_guard<std::mutex> lock(state_.finishedLock);
    taken = state_.taken;
  }
  if (taken == shownCount_) return;
  shownCount_ = taken;
  view_.SetStatus(1, std::to_string(taken));
}

void SearchEngine::ShowFoundRows() {
  std::vector<std::string> rows;
  {
    std::lock_guard<std::mutex> lock(state_.finishedLock);
    rows.swap(state_.foundRows);
  }
  if (!rows.empty()) view_.AddResults(rows);
}

void SearchEngine::SearchSummary(uint32_t t0) {
  ShowFoundRows();
  const uint32_t t1 = system_.TickCount();
  int found;
  {
    std::lock_guard<std::mutex> lock(state_.finishedLock);
    found = state_.foundCount;
  }
  system_.Beep();
  view_.SetStatus(
      0, kSummaryPrefix + std::to_string(t1 - t0) + "毫秒。找到文件总数" + std::to_string(found) + state_.summaryNote);
}

}  // namespace velkor
