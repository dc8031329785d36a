/*
 * Keeps the start-up password as a one-line checked record of method, iteration count, hex salt
 * and hex key derived through PlatformOps::DeriveKey. ReadHash is the only reader and tells three
 * cases apart: no file (nothing), a damaged file (iterations zero) and a good one. StoredPassword,
 * PasswordToggled and Unlock all decide from that result. StoreHash writes a fresh salt and key,
 * first copying a damaged file aside.
 */
#include "app/settings.h"

#include <optional>

#include "catalogue/checked_record.h"

namespace velkor {
namespace {

constexpr char kRecordHeader[] = "VelkorPassword 1";
constexpr char kMethod[] = "pbkdf2-sha256";
constexpr size_t kSaltSize = 16;
constexpr char kAskTitle[] = "安全密码";
constexpr char kAskPrompt[] = "请输入密码";

// Zero iterations marks a file that exists but could not be read or parsed; callers check it
// before using salt or key.
struct StoredHash {
  uint32_t iterations = 0;
  std::string salt, key;
};

std::string FileOf(const std::string& configRoot) { return configRoot + kPasswordFileName; }

// Nothing when there is no file; a damaged file gives a hash without iterations.
std::optional<StoredHash> ReadHash(PlatformOps& ops, const std::string& configRoot) {
  std::string bytes;
  // Only a missing file means no password; a file that exists but fails to read counts as damaged,
  // never as absent.
  if (ops.Inspect(FileOf(configRoot)).kind == PathKind::Missing) return std::nullopt;
  StoredHash damaged;
  if (!ops.ReadWholeFile(FileOf(configRoot), bytes)) return damaged;
  const std::optional<Record> record = OpenRecord(bytes);
  if (!record || record->header != kRecordHeader || record->lines.size() != 1) return damaged;
  const RecordLine& line = record->lines[0];
  if (line.size() != 4 || line[0] != kMethod) return damaged;
  const std::optional<uint32_t> iterations = DecimalNumber(line[1]);
  const std::optional<std::string> salt = Unhex(line[2]), key = Unhex(line[3]);
  // Zero is refused here because callers take zero iterations as the damaged mark; an empty key is
  // refused as well.
  if (!iterations || *iterations == 0 || !salt || !key || key->empty()) return damaged;
  return StoredHash{*iterations, *salt, *key};
}

bool Matches(PlatformOps& ops, const StoredHash& stored, const std::string& typed) {
  const std::string key = ops.DeriveKey(typed, stored.salt, stored.iterations);
  // Every byte compared, so the time taken says nothing of where they differ.
  unsigned char differ = key.size() != stored.key.size();
  for (size_t i = 0; i < key.size() && i < stored.key.size(); ++i) differ |= key[i] ^ stored.key[i];
  return differ == 0;
}

std::string DamagedText(const std::string& configRoot) {
  return "密码文件“" + FileOf(configRoot) +
         "”已损坏，无法核对密码，本次不需要密码。\n可以在“系统设置”中重新设置密码，损坏的文件会另存为“" +
         kPasswordFileName + ".damaged”。";
}

OpResult StoreHash(PlatformOps& ops, const std::string& configRoot, const std::string& password) {
  std::string salt;
  if (const OpResult got = ops.RandomBytes(kSaltSize, salt); !got) return got;
  const std::string key = ops.DeriveKey(password, salt, kPasswordIterations);
  const std::string file = FileOf(configRoot);
  // A damaged file is still the user's: kept aside, never simply overwritten.
  if (const std::optional<StoredHash> old = ReadHash(ops, configRoot); old && old->iterations == 0) {
    // One that cannot even be read is left as it is, rather than lost.
    std::string bytes;
    // If the damaged file cannot be read now, its error is returned before anything is written, so
    // the file stays in place.
    if (const OpResult read = ops.ReadWholeFile(file, bytes); !read) return read;
    if (const OpResult kept = ops.ReplaceFileContents(file + ".damaged", bytes); !kept) return kept;
  }
  return ops.ReplaceFileContents(
      file, SealRecord(kRecordHeader, {{kMethod, std::to_string(kPasswordIterations), Hex(salt), Hex(key)}}));
}

}  // namespace

PasswordState StoredPassword(PlatformOps& ops, const std::string& configRoot) {
  const std::optional<StoredHash> stored = ReadHash(ops, configRoot);
  if (!stored) return PasswordState::None;
  return stored->iterations ? PasswordState::Stored : PasswordState::Damaged;
}

bool PasswordToggled(PlatformOps& ops, const std::string& configRoot, bool ticked) {
  if (ticked) {
    std::string typed;
    ops.InputBox(kAskTitle, kAskPrompt, typed, Typing::Shown);
    // An empty text or Cancel keeps no password.
    if (typed.empty()) {
      ops.ShowMessage("记录已更新，请牢记密码：", Buttons::Ok);
      // Reports what is on disk, so the box returns to ticked only when an earlier password is
      // still stored.
      return StoredPassword(ops, configRoot) == PasswordState::Stored;
    }
    if (const OpResult stored = StoreHash(ops, configRoot, typed); !stored) {
      ops.ShowMessage("密码没有保存：" + ops.ErrorText(stored.error), Buttons::Ok);
      return StoredPassword(ops, configRoot) == PasswordState::Stored;
    }
    ops.ShowMessage("记录已更新，请牢记密码：" + typed, Buttons::Ok);
    return true;
  }
  // Unticking: a readable password must be typed first, and Cancel or a wrong one returns true so
  // the box stays ticked; a damaged file is removed without asking.
  const std::optional<StoredHash> stored = ReadHash(ops, configRoot);
  if (stored && stored->iterations) {
    std::string typed;
    if (!ops.InputBox(kAskTitle, kAskPrompt, typed, Typing::Masked)) return true;
    if (!Matches(ops, *stored, typed)) {
      ops.ShowMessage("密码错误！", Buttons::Ok);
      return true;
    }
  }
  if (stored) {
    if (const OpResult removed = ops.RemoveFile(FileOf(configRoot)); !removed) {
      ops.ShowMessage("密码没有清除：" + ops.ErrorText(removed.error), Buttons::Ok);
      return StoredPassword(ops, configRoot) == PasswordState::Stored;
    }
  }
  ops.ShowMessage("密码已清除！", Buttons::Ok);
  return false;
}

bool Unlock(PlatformOps& ops, const std::string& configRoot, int tries) {
  const std::optional<StoredHash> stored = ReadHash(ops, configRoot);
  if (!stored) return true;
  if (!stored->iterations) {
    ops.ShowMessage(DamagedText(configRoot), Buttons::Ok);
    return true;
  }
  // Each wrong try shows a message and asks again; Cancel ends at once with false, and with tries
  // of zero the window stays hidden.
  for (int i = 0; i < tries; ++i) {
    std::string typed;
    if (!ops.InputBox(kAskTitle, kAskPrompt, typed, Typing::Masked)) return false;
    if (Matches(ops, *stored, typed)) return true;
    ops.ShowMessage("密码错误！", Buttons::Ok);
  }
  return false;
}

}  // namespace velkor
