// The backup of the shell-folder values: any snapshot comes back from its file exactly;
// any bytes either decode to a snapshot that encodes to those very bytes, or are refused.
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

#include "catalogue/shell_folder_backup.h"

namespace {

using velkor::ShellFolderBackup;

void Check(bool condition) {
  if (!condition) std::abort();
}

// Older backups are read too but written anew in today's form, so only today's form
// must come back byte for byte.
void DecodedIsWhatWasEncoded(const std::string& bytes) {
  const auto backup = velkor::DecodeBackup(bytes);
  if (backup && bytes.starts_with("VelkorShellFolders 2\n")) Check(velkor::EncodeBackup(*backup) == bytes);
}

// The same bytes with a correct last line, so that the lines before it are read
// rather than refused for their check sum.
std::string WithEndLine(const std::string& bytes) {
  const std::string body = bytes.substr(0, bytes.rfind('\n') + 1);
  size_t lines = 0;
  for (char c : body) lines += c == '\n';
  uint32_t hash = 2166136261u;
  for (unsigned char c : body) hash = (hash ^ c) * 16777619u;
  char sum[9];
  std::snprintf(sum, sizeof(sum), "%08x", hash);
  return body + "end " + std::to_string(lines == 0 ? 0 : lines - 1) + " " + sum + "\n";
}

void BackupSurvives(FuzzedDataProvider& data) {
  ShellFolderBackup backup;
  backup.programFolder = data.ConsumeRandomLengthString(40);
  for (int keys = data.ConsumeIntegralInRange(0, 3); keys > 0; --keys) {
    backup.keys.push_back({data.ConsumeRandomLengthString(30), {}});
    for (int values = data.ConsumeIntegralInRange(0, 4); values > 0; --values) {
      const uint32_t type = data.ConsumeIntegral<uint32_t>();
      std::string name = data.ConsumeRandomLengthString(20);
      backup.keys.back().values.push_back({std::move(name), type, data.ConsumeRandomLengthString(60)});
    }
  }
  const std::optional<ShellFolderBackup> back = velkor::DecodeBackup(velkor::EncodeBackup(backup));
  Check(back && *back == backup);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  DecodedIsWhatWasEncoded(text);
  DecodedIsWhatWasEncoded(WithEndLine(text));
  FuzzedDataProvider data(bytes, size);
  BackupSurvives(data);
  return 0;
}
