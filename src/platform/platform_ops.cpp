/*
 * Holds helpers built on PlatformOps and the byte form of registry texts. RegTextData and
 * RegDataText convert between UTF-8 and the UTF-16LE bytes a string value stores. FolderExists,
 * IsFolder and LookAt each query the given PlatformOps. LookAt also canonicalises the path to
 * climb to its root.
 */
#include "platform/platform_ops.h"

#include "platform/paths.h"
#include "platform/text.h"

namespace velkor {

OsGeneration OsGenerationOf(const OsVersion& version) {
  if (!version.nt) return OsGeneration::Other;
  // Only NT versions 5.1 and 6.1 are told apart; every other version reads as Other.
  if (version.major == 5 && version.minor == 1) return OsGeneration::XP;
  if (version.major == 6 && version.minor == 1) return OsGeneration::Win7;
  return OsGeneration::Other;
}

std::string RegTextData(const std::string& utf8) {
  std::string out;
  // Each UTF-16 unit, terminator included, becomes its low byte, then its high byte: "A" gives the
  // four bytes 41 00 00 00.
  for (char16_t unit : Utf16Units(utf8) + u'\0') {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  }
  return out;
}

std::string RegDataText(const std::string& data) {
  std::string out;
  const size_t units = data.size() / 2;
  auto at = [&data](size_t i) {
    return static_cast<uint32_t>(static_cast<unsigned char>(data[2 * i])) |
           (static_cast<uint32_t>(static_cast<unsigned char>(data[2 * i + 1])) << 8);
  };
  for (size_t i = 0; i < units; ++i) {
    uint32_t code = at(i);
    if (code == 0) break;
    // A high surrogate followed by a low one joins into one code point: D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600.
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < units && at(i + 1) >= 0xDC00 && at(i + 1) < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (at(i + 1) - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code < 0xE000) {
      // An unpaired surrogate becomes U+FFFD, so the UTF-8 output never holds an encoded
      // surrogate.
      code = 0xFFFD;
    }
    AppendUtf8(out, code);
  }
  return out;
}

bool FolderExists(PlatformOps& ops, const std::string& path) {
  // UTF-8 never has 0x5C inside a multi-byte character, so the last byte is safe to test.
  if (!path.empty() && path.back() == '\\') return ops.Exists(path.substr(0, path.size() - 1));
  return ops.Exists(path);
}

bool IsFolder(PlatformOps& ops, const std::string& path) { return ops.Inspect(path).kind == PathKind::Folder; }

PathState LookAt(PlatformOps& ops, const std::string& path) {
  const PathState state = ops.Inspect(path);
  const std::optional<std::string> canonical = CanonicalPath(path, ops.CurrentDirectory());
  // Only a Missing result for a path that canonicalises is looked into further; any other state is
  // returned unchanged.
  if (state.kind != PathKind::Missing || !canonical) return state;
  std::string root = *canonical;
  while (!IsRootPath(root)) root = ParentPath(root);
  const PathState top = ops.Inspect(root);
  // The root is a folder, so the path itself really is missing.
  if (top.kind == PathKind::Folder) return state;
  // The system's codes for a drive or a network path that is not there.
  constexpr uint32_t kInvalidDrive = 15, kBadNetPath = 53;
  // A root that could not be looked at passes on its own code. A root that is simply missing gets
  // the fixed code for its kind: the network one for a \\server\share root, the drive one
  // otherwise.
  const uint32_t error = top.kind == PathKind::Unreachable ? top.error
                         : root.starts_with("\\\\")        ? kBadNetPath
                                                           : kInvalidDrive;
  return {PathKind::Unreachable, error};
}

std::string ShellProgramPath(PlatformOps& ops) { return ops.WindowsFolder() + "\\explorer.exe"; }

}  // namespace velkor
