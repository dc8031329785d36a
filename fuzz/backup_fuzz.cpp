// The backup of the shell-folder values: any snapshot comes back from its file exactly;
// any bytes either decode to a snapshot that encodes to those very bytes, or are refused.
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

#include "switching/shell_backup.h"

namespace {

using velkor::ShellFolderSnapshot;

void Check(bool condition) {
  if (!condition) std::abort();
}

void DecodedIsWhatWasEncoded(const std::string& bytes) {
  if (const auto snapshot = velkor::DecodeBackup(bytes)) Check(velkor::EncodeBackup(*snapshot) == bytes);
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

void SnapshotSurvives(FuzzedDataProvider& data) {
  ShellFolderSnapshot snapshot;
  for (int keys = data.ConsumeIntegralInRange(0, 3); keys > 0; --keys) {
    snapshot.push_back({data.ConsumeRandomLengthString(30), {}});
    for (int values = data.ConsumeIntegralInRange(0, 4); values > 0; --values) {
      const uint32_t type = data.ConsumeIntegral<uint32_t>();
      std::string name = data.ConsumeRandomLengthString(20);
      snapshot.back().values.push_back({std::move(name), type, data.ConsumeRandomLengthString(60)});
    }
  }
  const std::optional<ShellFolderSnapshot> back = velkor::DecodeBackup(velkor::EncodeBackup(snapshot));
  Check(back && *back == snapshot);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  DecodedIsWhatWasEncoded(text);
  DecodedIsWhatWasEncoded(WithEndLine(text));
  FuzzedDataProvider data(bytes, size);
  SnapshotSurvives(data);
  return 0;
}
