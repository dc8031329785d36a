// The catalogue file: whatever a load makes of a file, a save writes its texts back
// byte for byte; and texts put in the list come back from a save and a load unchanged.
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

#include "catalogue/catalogue_file.h"
#include "fake_platform.h"
#include "memory_rows.h"

namespace {

using velkor::CatalogueRow;
using velkor::kColumnCount;

constexpr char kFile[] = "C:\\cfg\\c.dat";

void Check(bool condition) {
  if (!condition) std::abort();
}

void FileSurvivesALoadAndASave(const std::string& bytes) {
  velkor::test::FakePlatform ops;
  ops.AddFile(kFile, bytes);
  velkor::test::MemoryRows rows;
  if (velkor::LoadCatalogue(rows, kFile, ops) != velkor::LoadOutcome::Loaded) return;
  ops.files.erase(kFile);
  Check(velkor::SaveCatalogue(rows, kFile, ops));
  Check(ops.files[kFile] == velkor::EncodeCatalogue(velkor::DecodeCatalogue(bytes, kColumnCount), kColumnCount));
}

bool HoldsRawBytes(const CatalogueRow& row) {
  for (const std::string& text : row.cells)
    if (velkor::HoldsRawBytes(text)) return true;
  return velkor::HoldsRawBytes(row.tip);
}

void TextsSurviveASaveAndALoad(FuzzedDataProvider& data) {
  velkor::test::MemoryRows rows;
  while (data.remaining_bytes() > 0 && rows.RowCount() < 4) {
    CatalogueRow row;
    // A text in the list ends before any zero, as it does in the list view.
    auto text = [&data] { return std::string(data.ConsumeRandomLengthString(40).c_str()); };
    for (int c = 0; c < kColumnCount; ++c) row.cells.push_back(text());
    row.tip = text();
    rows.AppendRow(row);
  }
  velkor::test::FakePlatform ops;
  ops.AddDir("C:\\cfg");
  if (!velkor::SaveCatalogue(rows, kFile, ops)) return;  // a text the code page cannot hold is refused
  velkor::test::MemoryRows loaded;
  Check(velkor::LoadCatalogue(loaded, kFile, ops) == velkor::LoadOutcome::Loaded);
  Check(loaded.RowCount() == rows.RowCount());
  // Marks of raw bytes that together read as a character (no load makes such a text)
  // come back as that character; every other text comes back as it was, and the bytes
  // stay the same whatever the text held.
  const std::string saved = ops.files[kFile];
  for (int r = 0; r < rows.RowCount(); ++r)
    if (!HoldsRawBytes(rows.Row(r))) Check(loaded.Row(r) == rows.Row(r));
  Check(velkor::SaveCatalogue(loaded, kFile, ops));
  Check(ops.files[kFile] == saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FileSurvivesALoadAndASave(std::string(reinterpret_cast<const char*>(bytes), size));
  FuzzedDataProvider data(bytes, size);
  TextsSurviveASaveAndALoad(data);
  return 0;
}
