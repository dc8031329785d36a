/*
 * Implements an in-memory fake of the platform operations, which tests prepare and inspect through
 * its public fields. Registry values live in three maps (text, number, typed), all keyed by a full
 * name such as "HKCU\\key\\value" built by Name. Files are a path-to-contents map and folders a
 * set of paths, and Parent, Strip and Under do all the path arithmetic. Most changing operations
 * call Change before acting, so a scripted kill throws with nothing done. Message, reminder and
 * input answers are taken in order from queues.
 */
#include "fake_platform.h"

#include <algorithm>

#include "platform/password_hash.h"

namespace velkor::test {
namespace {

// Recursive wildcard match: '*' either matches nothing or consumes one name character and retries,
// and '?' matches any one character. For example, "*.txt" against "a.txt" lets the star take "a",
// and ".txt" then matches exactly.
bool Glob(const char* pattern, const char* name) {
  if (*pattern == '\0') return *name == '\0';
  if (*pattern == '*') return Glob(pattern + 1, name) || (*name != '\0' && Glob(pattern, name + 1));
  if (*name == '\0') return false;
  return (*pattern == '?' || *pattern == *name) && Glob(pattern + 1, name + 1);
}

// Text before the last backslash: "C:\\a\\b" gives "C:\\a", and a path with no backslash gives "".
std::string Parent(const std::string& path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

// The test runs before the countdown, so a value of 2 lets two changes through and throws on the
// third. A negative value never counts down.
void FakePlatform::Change() {
  if (changesBeforeKill == 0) throw Killed{};
  if (changesBeforeKill > 0) --changesBeforeKill;
}

// Removing a file that is absent still succeeds.
OpResult FakePlatform::RemoveFile(const std::string& path) {
  Change();
  if (lockedFiles.count(path)) return kRefused;
  files.erase(path);
  return {};
}

// Drops only one trailing backslash.
std::string FakePlatform::Strip(const std::string& path) {
  return !path.empty() && path.back() == '\\' ? path.substr(0, path.size() - 1) : path;
}

// Strictly below: the backslash check keeps "C:\\ab" from counting as under "C:\\a", and a path is
// never under itself.
bool FakePlatform::Under(const std::string& path, const std::string& folder) const {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '\\';
}

// Adds the folder and each ancestor while it still holds a backslash, so "C:\\a\\b" adds
// "C:\\a\\b" and "C:\\a" but never the bare drive "C:".
void FakePlatform::AddDir(const std::string& path) {
  for (std::string p = Strip(path); !p.empty() && p.find('\\') != std::string::npos; p = Parent(p)) dirs.insert(p);
}

void FakePlatform::AddFile(const std::string& path, const std::string& contents) {
  AddDir(Parent(path));
  files[path] = contents;
}

// Any root other than CurrentUser is named under HKLM.
std::string FakePlatform::Name(RegRoot root, const std::string& path) {
  return (root == RegRoot::CurrentUser ? "HKCU\\" : "HKLM\\") + path;
}

// A typed value shadows regText. A typed value that is not text reads as "", and so does a missing
// name.
std::string FakePlatform::ReadRegText(RegRoot root, const std::string& path) {
  if (auto typed = regTyped.find(Name(root, path)); typed != regTyped.end())
    return typed->second.type == kRegSz || typed->second.type == kRegExpandSz ? RegDataText(typed->second.data)
                                                                              : std::string();
  auto it = regText.find(Name(root, path));
  return it == regText.end() ? std::string() : it->second;
}

// A missing name reads 0, the same as a stored 0.
uint32_t FakePlatform::ReadRegNumber(RegRoot root, const std::string& path) {
  auto it = regNumber.find(Name(root, path));
  return it == regNumber.end() ? 0 : it->second;
}

// The write is logged before the refusal check, so refused writes still appear in regWriteLog.
// Dropping the typed entry lets the new text be read back.
OpResult FakePlatform::WriteRegText(RegRoot root, const std::string& path, const std::string& value) {
  Change();
  const std::string name = Name(root, path);
  regWriteLog.push_back(name + "=" + value);
  if (refusedRegWrites.count(name)) return kRefused;
  regTyped.erase(name);
  regText[name] = value;
  return {};
}

// Clearing first means a failure returns an empty list. Only values directly in the key match, not
// values of its subkeys. Entries are merged by full name with typed values winning, and they come
// out in name order.
bool FakePlatform::ReadRegValues(RegRoot root, const std::string& key, std::vector<RegValue>& values) {
  values.clear();
  const std::string prefix = Name(root, key) + "\\";
  if (unreadableRegKeys.count(Name(root, key))) return false;
  auto inKey = [&prefix](const std::string& name) {
    return name.compare(0, prefix.size(), prefix) == 0 && name.find('\\', prefix.size()) == std::string::npos;
  };
  std::map<std::string, RegValue> found;
  for (const auto& [name, text] : regText)
    if (inKey(name)) found[name] = {name.substr(prefix.size()), kRegSz, RegTextData(text)};
  for (const auto& [name, number] : regNumber)
    if (inKey(name))
      found[name] = {name.substr(prefix.size()), kRegDword, std::string(reinterpret_cast<const char*>(&number), 4)};
  for (const auto& [name, value] : regTyped)
    if (inKey(name)) found[name] = value;
  for (const auto& [name, value] : found) values.push_back(value);
  return true;
}

// Text values log decoded, with "(expand)" marking expandable ones. Other types log only their
// type and size, e.g. "(type N, 4 bytes)". Erasing the other maps keeps each name in one map only.
OpResult FakePlatform::WriteRegValue(RegRoot root, const std::string& key, const RegValue& value) {
  Change();
  const std::string name = Name(root, key + "\\" + value.name);
  const bool text = value.type == kRegSz || value.type == kRegExpandSz;
  std::string entry = name;
  entry += value.type == kRegExpandSz ? "=(expand)" : "=";
  if (text) {
    entry += RegDataText(value.data);
  } else {
    entry += "(type " + std::to_string(value.type) + ", ";
    entry += std::to_string(value.data.size());
    entry += " bytes)";
  }
  regWriteLog.push_back(entry);
  if (refusedRegWrites.count(name)) return kRefused;
  regText.erase(name);
  regNumber.erase(name);
  regTyped[name] = value;
  return {};
}

// Succeeds even when the value is absent.
OpResult FakePlatform::DeleteRegValue(RegRoot root, const std::string& key, const std::string& valueName) {
  Change();
  const std::string name = Name(root, key + "\\" + valueName);
  regWriteLog.push_back(name + " removed");
  if (refusedRegWrites.count(name)) return kRefused;
  regText.erase(name);
  regNumber.erase(name);
  regTyped.erase(name);
  return {};
}

// Replaces each %NAME% pair, matching the name upper-cased, and USERPROFILE always comes from
// userProfileFolder. For example, "%userprofile%\\x" becomes "C:\\Users\\tester\\x". A '%' without
// a partner is copied as is.
std::string FakePlatform::ExpandText(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    // close is npos both when no '%' remains and when the last one is unpaired, and either way the
    // rest is copied.
    const size_t open = text.find('%', at), close = open == std::string::npos ? open : text.find('%', open + 1);
    if (close == std::string::npos) {
      out += text.substr(at);
      break;
    }
    std::string name = text.substr(open + 1, close - open - 1);
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    const auto known = environment.find(name);
    out += text.substr(at, open - at);
    // Unknown variables stay as written, as the system leaves them.
    out += name == "USERPROFILE"        ? userProfileFolder
           : known != environment.end() ? known->second
                                        : text.substr(open, close - open + 1);
    at = close + 1;
  }
  return out;
}

OpResult FakePlatform::WriteRegNumber(RegRoot root, const std::string& path, uint32_t value) {
  Change();
  const std::string name = Name(root, path);
  regWriteLog.push_back(name + "=" + std::to_string(value));
  if (refusedRegWrites.count(name)) return kRefused;
  regNumber[name] = value;
  return {};
}

// The id is recorded even when no listed process has it, and the call is then refused.
OpResult FakePlatform::EndProcess(uint32_t id) {
  Change();
  endedProcesses.push_back(id);
  return std::erase_if(processes, [id](const ProcessEntry& p) { return p.id == id; }) > 0 ? OpResult{} : kRefused;
}

// The stop flag is read once, before summing. A folder that doesn't exist sizes to 0, not nullopt.
std::optional<uint64_t> FakePlatform::FolderSize(const std::string& path, const std::atomic<bool>& stop) {
  if (stop) return std::nullopt;
  uint64_t total = 0;
  const std::string folder = Strip(path);
  for (const auto& [name, contents] : files)
    if (Under(name, folder)) total += contents.size();
  return total;
}

// A stored date is ignored once the folder is gone.
DateTime FakePlatform::FolderCreationDate(const std::string& path) {
  auto it = creationDates.find(Strip(path));
  return it == creationDates.end() || !HasDir(path) ? DateTime{} : it->second;
}

// Makes one level only: it is refused when the path is already a folder or file, when its parent
// is missing, or when it is listed in refusedDirs.
OpResult FakePlatform::MakeDirectory(const std::string& path) {
  Change();
  const std::string p = Strip(path);
  if (dirs.count(p) || files.count(p) || !dirs.count(Parent(p)) || refusedDirs.count(p)) return kRefused;
  dirs.insert(p);
  madeDirs.push_back(p);
  return {};
}

bool FakePlatform::Exists(const std::string& path) {
  // Without wildcards the match is exact, so a trailing backslash misses.
  if (path.find_first_of("*?") == std::string::npos) return dirs.count(path) || files.count(path);
  // A listing's "." and ".." entries count, so a "*" pattern on an existing empty folder exists.
  return !ListDirectory(path).empty();
}

// Unreachable places are checked first and hide any file or folder at or below them. A drive such
// as "C:" is never in dirs, so it is found through the folders below it.
PathState FakePlatform::Inspect(const std::string& path) {
  const std::string name = Strip(path);
  for (const auto& [place, error] : unreachable)
    if (name == place || Under(name, place)) return {PathKind::Unreachable, error};
  if (files.count(name)) return {PathKind::File, 0};
  // A drive or share is there when anything lies on it.
  const bool holds = std::any_of(dirs.begin(), dirs.end(), [&](const std::string& d) { return Under(d, name); });
  if (dirs.count(name) || holds) return {PathKind::Folder, 0};
  constexpr uint32_t kFileNotFound = 2;
  return {PathKind::Missing, kFileNotFound};
}

OpResult FakePlatform::ReadWholeFile(const std::string& path, std::string& bytes) {
  auto it = files.find(path);
  // Bytes are left untouched on failure.
  if (it == files.end() || unreadableFiles.count(path)) return kRefused;
  bytes = it->second;
  return {};
}

ReadResult FakePlatform::ReadFileAtMost(const std::string& path, uint64_t limit, std::string& bytes) {
  auto it = files.find(path);
  if (it == files.end() || unreadableFiles.count(path)) return {ReadOutcome::Unreadable, kRefused.error};
  // A file exactly at the limit is still read.
  if (it->second.size() > limit) return {ReadOutcome::TooLarge};
  bytes = it->second;
  return {ReadOutcome::Read};
}

namespace {

// Length of the well-formed UTF-8 sequence at `at`, 0 when there is none: as a real
// decoder, no overlong forms, no surrogates, nothing past U+10FFFF.
size_t Utf8SequenceAt(const std::string& s, size_t at) {
  // Lead byte 0xxxxxxx, 110xxxxx, 1110xxxx or 11110xxx gives length 1 to 4. Continuation bytes and
  // 0xF8 and above give 0.
  const auto b = static_cast<unsigned char>(s[at]);
  const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (n == 0 || at + n > s.size()) return 0;
  // 0x7F >> n keeps the lead's payload bits, e.g. 0x1F for a two-byte lead.
  uint32_t c = n == 1 ? b : b & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    const auto t = static_cast<unsigned char>(s[at + i]);
    if ((t >> 6) != 2) return 0;
    c = (c << 6) | (t & 0x3F);
  }
  // Indexed by length to reject overlong forms: C0 80 decodes to 0, below 0x80, so it gives 0.
  const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  return c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? 0 : n;
}

}  // namespace

// Each byte that starts no valid sequence becomes one '?', and the scan resumes at the next byte:
// "A\xFFB" gives "A?B".
std::string FakePlatform::FromAnsi(const std::string& ansi) {
  std::string out;
  for (size_t at = 0; at < ansi.size();) {
    const size_t n = Utf8SequenceAt(ansi, at);
    if (n == 0) {
      out.push_back('?');
      ++at;
      continue;
    }
    out.append(ansi, at, n);
    at += n;
  }
  return out;
}

OpResult FakePlatform::ReplaceFileContents(const std::string& path, const std::string& bytes) {
  Change();
  // The parent folder must exist. Otherwise the file is created or overwritten.
  if (unwritableFiles.count(path) || !dirs.count(Parent(path))) return kRefused;
  files[path] = bytes;
  return {};
}

bool FakePlatform::ToAnsi(const std::string& utf8, std::string& ansi) {
  // kUnrepresentable is the UTF-8 form of U+FFFF. On failure ansi is left untouched.
  if (utf8.find(kUnrepresentable) != std::string::npos) return false;
  for (size_t at = 0, n = 0; at < utf8.size(); at += n)
    if ((n = Utf8SequenceAt(utf8, at)) == 0) return false;  // a lone surrogate has no form in any code page
  ansi = utf8;
  return true;
}

std::vector<DirEntry> FakePlatform::ListDirectory(const std::string& pattern) {
  const std::string folder = Parent(pattern);
  // The +1 skips the separating backslash: "C:\\a\\*.txt" gives folder "C:\\a" and mask "*.txt".
  const std::string mask = pattern.substr(folder.size() + (folder.size() < pattern.size() ? 1 : 0));
  std::vector<DirEntry> out;
  auto consider = [&](const std::string& path, bool directory) {
    // Direct children only. Folders are listed before files, each group in sorted order.
    if (Parent(path) != folder) return;
    const std::string name = path.substr(folder.size() + 1);
    // "*.*" matches every name, as on Windows.
    if (mask == "*.*" || Glob(mask.c_str(), name.c_str())) out.push_back({name, directory, !directory});
  };
  if (dirs.count(folder)) {
    out.push_back({".", true, false});
    out.push_back({"..", true, false});
    // The dot entries are kept only for the masks "*" and "*.*".
    if (mask != "*.*" && mask != "*") out.clear();
  }
  for (const std::string& d : dirs) consider(d, true);
  for (const auto& [name, contents] : files) consider(name, false);
  return out;
}

// Folder links are neither removed nor entered. A locked file stays, and so does every folder from
// its parent up to the removed folder. For example, with "C:\\a\\b\\f" locked, removing "C:\\a"
// leaves one entry, keeps "C:\\a\\b" and "C:\\a", and reports incomplete.
RemovalResult FakePlatform::RemoveFolder(const std::string& path) {
  const std::string folder = Strip(path);
  // A missing folder gives {false, 0}.
  if (!dirs.count(folder)) return {false, 0};
  RemovalResult result{true, 0, 0};
  std::set<std::string> keep;  // folders holding something locked
  auto behindLink = [&](const std::string& path) {
    for (const std::string& link : links)
      if (Under(path, link)) return true;
    return false;
  };
  // Removing a link itself is refused, with one entry and one link left.
  if (links.count(folder)) return {false, 1, 1};
  for (const std::string& link : links) {
    if (!Under(link, folder)) continue;
    ++result.entriesLeft, ++result.linksLeft;
    for (std::string p = link; Under(p, folder) || p == folder; p = Parent(p)) keep.insert(p);
  }
  for (auto it = files.begin(); it != files.end();) {
    if (behindLink(it->first)) {
      ++it;
    } else if (Under(it->first, folder) && lockedFiles.count(it->first)) {
      ++result.entriesLeft;
      for (std::string p = Parent(it->first); Under(p, folder) || p == folder; p = Parent(p)) keep.insert(p);
      ++it;
    } else if (Under(it->first, folder)) {
      it = files.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(dirs, [&](const std::string& d) {
    return (d == folder || Under(d, folder)) && !keep.count(d) && !behindLink(d);
  });
  // Complete only when no link or locked file held anything back.
  result.complete = keep.empty();
  return result;
}

OpResult FakePlatform::MovePath(const std::string& source, const std::string& target) {
  Change();
  // Moves files only. The target must be free as a file and a folder, and its parent must exist.
  if (!files.count(source) || lockedFiles.count(source) || files.count(target) || dirs.count(target) ||
      !dirs.count(Parent(target)))
    return kRefused;
  // Checked after the others, and it refuses with nothing moved.
  if (sourcesKeptByMove.count(source)) return kRefused;
  files[target] = files[source];
  files.erase(source);
  return {};
}

OpResult FakePlatform::CreateShortcut(const std::string& linkPath, const std::string& target) {
  if (!dirs.count(Parent(linkPath))) return kRefused;
  shortcuts.push_back(linkPath + "->" + target);
  // Writes a file marked "LNK:" and the target, overwriting any file at that path.
  files[linkPath] = "LNK:" + target;
  return {};
}

int FakePlatform::ShowReminder(const std::string& text) {
  reminders.push_back(text);
  return NextAnswer();
}

int FakePlatform::ShowMessage(const std::string& text, Buttons buttons) {
  messages.push_back(text);
  messageButtons.push_back(buttons);
  return NextAnswer();
}

// Messages and reminders share one queue, and an empty queue answers kOk.
int FakePlatform::NextAnswer() {
  if (messageAnswers.empty()) return kOk;
  const int answer = messageAnswers.front();
  messageAnswers.pop_front();
  return answer;
}

// The typing is recorded even with no queued answer. An empty queue acts as a cancel, and a cancel
// leaves text as it was.
bool FakePlatform::InputBox(const std::string&, const std::string&, std::string& text, Typing typing) {
  inputTyping.push_back(typing);
  if (inputAnswers.empty()) return false;
  auto [ok, typed] = inputAnswers.front();
  inputAnswers.pop_front();
  if (ok) text = typed;
  return ok;
}

std::string FakePlatform::DeriveKey(const std::string& password, const std::string& salt, uint32_t iterations) {
  // Records the asked count so tests can check it, while deriving a 32-byte key with one round.
  derivedIterations = iterations;
  // One round: the slowness is the system's part, and the tests stay fast.
  return Pbkdf2HmacSha256(password, salt, 1, 32);
}

// Deterministic bytes: the counter continues across calls and wraps after 255, so a first call for
// 3 bytes gives 1, 2, 3. A failure leaves bytes untouched.
OpResult FakePlatform::RandomBytes(size_t count, std::string& bytes) {
  if (randomFails) return kRefused;
  bytes.clear();
  while (bytes.size() < count) bytes.push_back(static_cast<char>(++randomCounter_));
  return {};
}

}  // namespace velkor::test
