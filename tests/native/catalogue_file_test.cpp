/*
 * Tests the catalogue file format. SaveCatalogue encodes rows to bytes through the platform, and
 * LoadCatalogue and DecodeCatalogue turn bytes back into rows of kColumnCount cells; StartupFill
 * and CreateProfile cover a file that cannot be loaded. An entry is a kind byte, an eight-byte
 * 0xFF run and an eight-byte zero run, then its text and terminators. Kind 0 starts a row and
 * gives its first cell, and every other kind adds a cell. All tests run on FakePlatform files and
 * MemoryRows, so results are compared byte for byte.
 */
#include "catalogue/catalogue_file.h"

#include <gtest/gtest.h>
#include <random>

#include "catalogue/catalogue_view.h"
#include "catalogue/creation.h"
#include "fake_platform.h"
#include "memory_rows.h"

namespace velkor {
namespace {

using test::FakePlatform;
using test::MemoryRows;

// Head is 17 bytes in all: one kind byte, eight 0xFF bytes and eight zero bytes.
std::string Head(char kind) { return std::string(1, kind) + std::string(8, '\xFF') + std::string(8, '\0'); }
// For a kind-0 entry the second zero ends an empty hover tip, which sits between the two
// terminators (see the tip cases).
std::string Entry(char kind, const std::string& text) { return Head(kind) + text + std::string(2, '\0'); }

TEST(CatalogueFile, WorkedExampleIsByteExact) {
  const std::string expected =
      Entry(0, "0") + Entry(1, "work") + Entry(1, "---") + Entry(1, "C:\\d\\Desktop") + Entry(1, "");
  // Five heads of 17 make 85, the texts make 1+4+3+12+0 = 20, and five pairs of terminators make
  // 10, giving 115.
  ASSERT_EQ(expected.size(), 115u);
  MemoryRows rows;
  rows.AddTexts({"0", "work", "---", "C:\\d\\Desktop", ""});
  FakePlatform ops;
  ops.AddDir("C:\\cfg");
  ASSERT_TRUE(SaveCatalogue(rows, "C:\\cfg\\桌面列表.dat", ops));
  EXPECT_EQ(ops.files["C:\\cfg\\桌面列表.dat"], expected);
}

TEST(CatalogueFile, EmptyListIsEmptyFileAndBack) {
  MemoryRows rows;
  FakePlatform ops;
  ops.AddDir("C:\\cfg");
  ASSERT_TRUE(SaveCatalogue(rows, "C:\\cfg\\c.dat", ops));
  EXPECT_EQ(ops.files["C:\\cfg\\c.dat"], "");
  rows.AddTexts({"x"});
  // Unlike a missing file, an empty file does load, and it clears the row added beforehand.
  LoadCatalogue(rows, "C:\\cfg\\c.dat", ops);
  EXPECT_EQ(rows.RowCount(), 0);
}

TEST(CatalogueFile, RoundTripKeepsTextsOrderAndRowNumbers) {
  MemoryRows rows;
  rows.AddTexts({"0", "工作", "---", "C:\\p\\工作\\Desktop", ""});
  rows.AddTexts({"1", "", "3 MB", "D:\\x\\", "运行中"});
  // Built in full rather than from texts, so the round trip must keep its two extra members as
  // well as its cells.
  CatalogueRow odd{{"7", "t", "", "", "-"}, 3, -42};
  rows.AppendRow(odd);
  FakePlatform ops;
  ops.AddDir("C:\\cfg");
  ASSERT_TRUE(SaveCatalogue(rows, "C:\\cfg\\c.dat", ops));
  MemoryRows loaded;
  LoadCatalogue(loaded, "C:\\cfg\\c.dat", ops);
  EXPECT_EQ(loaded.Texts(), rows.Texts());
  EXPECT_EQ(loaded.Row(2), odd);
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::vector<std::vector<std::string>> rows;
};

TEST(CatalogueFile, DecodeToleratesOddFiles) {
  const std::vector<DecodeCase> cases = {
      {"cell before any row is ignored", Entry(1, "stray") + Entry(0, "0") + Entry(1, "a"), {{"0", "a", "", "", ""}}},
      {"extra cells are ignored",
       Entry(0, "0") + Entry(1, "a") + Entry(1, "b") + Entry(1, "c") + Entry(1, "d") + Entry(1, "e"),
       {{"0", "a", "b", "c", "d"}}},
      {"missing cells stay empty",
       Entry(0, "0") + Entry(1, "a") + Entry(0, "1"),
       {{"0", "a", "", "", ""}, {"1", "", "", "", ""}}},
      {"kinds 0x02 and 0xFF are cells", Entry(0, "0") + Entry(2, "a") + Entry('\xFF', "b"), {{"0", "a", "b", "", ""}}},
      {"tip texts are skipped", Head(0) + "0" + '\0' + "tip" + '\0' + Entry(1, "a"), {{"0", "a", "", "", ""}}},
      {"truncated head is dropped", Entry(0, "0") + Head(1).substr(0, 9), {{"0", "", "", "", ""}}},
      {"text without terminator is dropped", Entry(0, "0") + Head(1) + "abc", {{"0", "", "", "", ""}}},
      {"tip without terminator is dropped", Entry(0, "0") + Head(1) + "abc" + '\0' + "ti", {{"0", "", "", "", ""}}},
      {"single byte", std::string(1, '\0'), {}},
      {"zeros", std::string(40, '\0'), {{"", "", "", "", ""}, {"", "", "", "", ""}}},
  };
  // In "zeros" each 19 bytes decode as one row: a 17-byte head whose runs are not checked, then an
  // empty text and tip. So 40 bytes give two rows and the last 2 bytes are dropped.
  for (const DecodeCase& c : cases) {
    std::vector<std::vector<std::string>> got;
    for (const CatalogueRow& r : DecodeCatalogue(c.bytes, kColumnCount)) got.push_back(r.cells);
    EXPECT_EQ(got, c.rows) << c.name;
  }
}

TEST(CatalogueFile, RandomBytesNeverCrash) {
  // The fixed seed makes any failing round repeat.
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(rng() % 200, '\0');
    // One draw in four is a zero, so terminators and kind-0 row starts turn up often.
    for (char& b : bytes) b = static_cast<char>(rng() % 4 == 0 ? 0 : rng());
    // However the bytes fall, every decoded row is padded or cut to exactly five cells.
    for (const CatalogueRow& r : DecodeCatalogue(bytes, kColumnCount)) ASSERT_EQ(r.cells.size(), 5u);
  }
}

TEST(CatalogueFile, UnreadableFileLeavesTheListAlone) {
  MemoryRows rows;
  rows.AddTexts({"0", "old"});
  FakePlatform ops;
  // A file that cannot be read reports Unreadable and keeps the rows already shown.
  EXPECT_EQ(LoadCatalogue(rows, "C:\\missing.dat", ops), LoadOutcome::Unreadable);
  EXPECT_EQ(rows.RowCount(), 1);
}

TEST(CatalogueFile, SaveRefusesWhatTheCodePageCannotHold) {
  MemoryRows rows;
  rows.AddTexts({"0", std::string("bad") + test::kUnrepresentable});
  FakePlatform ops;
  ops.AddFile("C:\\cfg\\c.dat", "previous");
  // Encoding fails before anything is written, so the previous bytes stay as they were.
  EXPECT_FALSE(SaveCatalogue(rows, "C:\\cfg\\c.dat", ops));
  EXPECT_EQ(ops.files["C:\\cfg\\c.dat"], "previous");
}

TEST(CatalogueFile, FailedSaveKeepsPreviousFile) {
  MemoryRows rows;
  rows.AddTexts({"0", "a"});
  FakePlatform ops;
  ops.AddFile("C:\\cfg\\c.dat", "previous");
  ops.unwritableFiles.insert("C:\\cfg\\c.dat");
  EXPECT_FALSE(SaveCatalogue(rows, "C:\\cfg\\c.dat", ops));
  EXPECT_EQ(ops.files["C:\\cfg\\c.dat"], "previous");
}

// Bytes the code page cannot turn into text are held as raw marks in the cells. They must come out
// byte for byte on the next save, the tip included.
TEST(CatalogueFile, BytesTheCodePageCannotReadSurviveALoadAndASave) {
  // Titles, paths and the row's hover tip as another machine or an editor left them.
  const std::string tip = "tip \x81\xFF";
  const std::string bytes = Head(0) + "0" + std::string(1, '\0') + tip + std::string(1, '\0') +
                            Entry(1,
                                  "\xFF\xFE"
                                  "ab") +
                            Entry(1, "-\xED\xB2\x80-") + Entry(1, "D:\\\x80\\Desktop") + Entry(1, "-") + Entry(0, "1") +
                            Entry(1, "plain") + Entry(1, "") + Entry(1, "D:\\p") + Entry(1, "");
  FakePlatform ops;
  ops.AddFile("C:\\cfg\\c.dat", bytes);
  MemoryRows rows;
  ASSERT_EQ(LoadCatalogue(rows, "C:\\cfg\\c.dat", ops), LoadOutcome::Loaded);
  ASSERT_EQ(rows.RowCount(), 2);
  EXPECT_EQ(rows.Cell(1, kColTitle), "plain");
  // Only the row holding the 0x80 byte carries raw marks; the plain row does not.
  EXPECT_TRUE(HoldsRawBytes(rows.Cell(0, kColPath)));
  EXPECT_FALSE(HoldsRawBytes(rows.Cell(1, kColPath)));
  ops.files.erase("C:\\cfg\\c.dat");
  ASSERT_TRUE(SaveCatalogue(rows, "C:\\cfg\\c.dat", ops));
  EXPECT_EQ(ops.files["C:\\cfg\\c.dat"], bytes);
}

TEST(CatalogueFile, OneUnreadableByteLeavesTheRestOfItsTextReadable) {
  // Raw bytes are marked U+DC00 + the byte ("\xED\xB2\x80" is the mark of 0x80).
  const struct {
    std::string stored, text;
  } cases[] = {
      {"\xE4\xB8\xAD\x80\xE6\x96\x87", "\xE4\xB8\xAD\xED\xB2\x80\xE6\x96\x87"},
      {"\xD0\x86\xB2", "\xD0\x86\xED\xB2\xB2"},
      {"\xE4\xB8", "\xED\xB3\xA4\xED\xB2\xB8"},
  };
  // In the third case both bytes of the cut sequence are marked: 0xE4 becomes U+DCE4 (ED B3 A4)
  // and 0xB8 becomes U+DCB8 (ED B2 B8).
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    const std::string bytes = Entry(0, "0") + Entry(1, c.stored) + Entry(1, "---") + Entry(1, "D:\\p") + Entry(1, "");
    FakePlatform ops;
    ops.AddFile("C:\\cfg\\c.dat", bytes);
    MemoryRows rows;
    ASSERT_EQ(LoadCatalogue(rows, "C:\\cfg\\c.dat", ops), LoadOutcome::Loaded);
    EXPECT_EQ(rows.Cell(0, kColTitle), c.text);
    ASSERT_TRUE(SaveCatalogue(rows, "C:\\cfg\\c.dat", ops));
    EXPECT_EQ(ops.files["C:\\cfg\\c.dat"], bytes);
  }
}

TEST(CatalogueFile, PrivateUseCharactersAreTextsNotRawBytes) {
  // A code page can give characters of U+F780..U+F7FF (UTF-8 always can; the fake's is
  // UTF-8): they are the text's own, whether typed or read from the file.
  const std::string stored[] = {"\xEF\x9E\x80", "\xE4\xB8\xAD\xEF\x9E\x80", "a\xEF\x9F\xBFz\xEF\x9E\xA5",
                                "\xEF\x9C\x80\xEF\x9F\xBF"};
  for (const std::string& text : stored) {
    SCOPED_TRACE(text);
    FakePlatform ops;
    ops.AddDir("C:\\cfg");
    MemoryRows rows;
    rows.AddTexts({"0", text, "---", "D:\\" + text, ""});
    ASSERT_TRUE(SaveCatalogue(rows, "C:\\cfg\\c.dat", ops));
    const std::string bytes = ops.files["C:\\cfg\\c.dat"];
    EXPECT_EQ(bytes, Entry(0, "0") + Entry(1, text) + Entry(1, "---") + Entry(1, "D:\\" + text) + Entry(1, ""));
    MemoryRows loaded;
    ASSERT_EQ(LoadCatalogue(loaded, "C:\\cfg\\c.dat", ops), LoadOutcome::Loaded);
    EXPECT_EQ(loaded.Texts(), rows.Texts());
    // These characters sit near the marks' range but are saved as their own UTF-8 bytes, not taken
    // for raw bytes.
    EXPECT_FALSE(HoldsRawBytes(loaded.Cell(0, kColPath)));
    ASSERT_TRUE(SaveCatalogue(loaded, "C:\\cfg\\c.dat", ops));
    EXPECT_EQ(ops.files["C:\\cfg\\c.dat"], bytes);
  }
}

TEST(CatalogueFile, RowHoverTipsAreKept) {
  FakePlatform ops;
  // The tip sits between the row's number text and the second terminator of the kind-0 entry.
  ops.AddFile("C:\\cfg\\c.dat", Head(0) + "0" + std::string(1, '\0') + "工作用的桌面" + std::string(1, '\0') +
                                    Entry(1, "工作") + Entry(1, "---") + Entry(1, "D:\\w") + Entry(1, ""));
  MemoryRows rows;
  LoadCatalogue(rows, "C:\\cfg\\c.dat", ops);
  ASSERT_EQ(rows.RowCount(), 1);
  EXPECT_EQ(rows.Row(0).tip, "工作用的桌面");
  const std::string read = ops.files["C:\\cfg\\c.dat"];
  ASSERT_TRUE(SaveCatalogue(rows, "C:\\cfg\\c.dat", ops));
  // Saving the loaded row rebuilds the tip's place, so the file comes back unchanged.
  EXPECT_EQ(ops.files["C:\\cfg\\c.dat"], read);
}

class UnloadableCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override { ops.AddDir(root); }
  // Starts the program on `bytes`, then creates a profile, as a user would next.
  void StartAndCreate(const std::string& bytes) {
    ops.files[paths.CatalogueFile()] = bytes;
    // catalogueFileKept is set exactly when StartupFill reports that the list could not be filled.
    // CreateProfile then saves with that flag, and the tests check whether the old bytes were
    // moved aside or left in place.
    context.catalogueFileKept = !StartupFill(rows, paths.CatalogueFile(), ops, sizes);
    CreateProfile(context, {"new", "", {}});
  }
  FakePlatform ops;
  MemoryRows rows;
  AppPaths paths{"C:\\app", "v.exe"};
  FolderSizes sizes;
  CatalogueContext context{ops, rows, paths};
  const std::string root = "C:\\app\\软件配置\\桌面配置";
  // These are three well-formed rows, so only the fake's unreadableFiles or the size bounds make
  // loading fail.
  const std::string threeRows = Entry(0, "0") + Entry(0, "1") + Entry(0, "2");
  const std::string aside = "C:\\app\\软件配置\\桌面列表.dat.unreadable";
};

TEST_F(UnloadableCatalogueTest, AnUnreadableFileIsPutAsideNeverOverwritten) {
  ops.unreadableFiles.insert(paths.CatalogueFile());
  StartAndCreate(threeRows);
  // The old bytes move to the ".unreadable" name before the new catalogue is saved, and the first
  // message names that path.
  EXPECT_EQ(ops.files.at(aside), threeRows);
  ASSERT_FALSE(ops.messages.empty());
  EXPECT_NE(ops.messages[0].find(aside), std::string::npos) << ops.messages[0];
  EXPECT_EQ(DecodeCatalogue(ops.files.at(paths.CatalogueFile()), kColumnCount).size(), 1u);  // the new one
}

TEST_F(UnloadableCatalogueTest, AFileThatCannotBePutAsideIsNotSavedOver) {
  ops.unreadableFiles.insert(paths.CatalogueFile());
  // A locked file cannot be renamed, so it cannot be put aside and must not be saved over either.
  ops.lockedFiles.insert(paths.CatalogueFile());
  StartAndCreate(threeRows);
  EXPECT_EQ(ops.files.at(paths.CatalogueFile()), threeRows);
  EXPECT_FALSE(ops.HasFile(aside));
  EXPECT_NE(ops.messages[0].find("不会保存"), std::string::npos) << ops.messages[0];
  // Both failures say why, in the system's words.
  EXPECT_NE(ops.messages[0].find("无法读取：[system text 5]"), std::string::npos) << ops.messages[0];
  EXPECT_NE(ops.messages[0].find("无法改名：[system text 5]"), std::string::npos) << ops.messages[0];
  EXPECT_NE(ops.messages.back().find("无法保存"), std::string::npos) << ops.messages.back();
}

TEST_F(UnloadableCatalogueTest, HugeFilesAreNotLoadedAndKept) {
  // Nineteen zero bytes make one row, so this is one row over kMaxCatalogueRows; tooManyBytes is
  // one byte over kMaxCatalogueBytes.
  const std::string tooManyRows((kMaxCatalogueRows + 1) * 19, '\0');
  const std::string tooManyBytes(kMaxCatalogueBytes + 1, '\x01');
  for (const std::string& bytes : {tooManyRows, tooManyBytes}) {
    // The aside file and the messages are cleared so each size is judged on its own.
    ops.files.erase(aside);
    ops.messages.clear();
    rows.Clear();
    StartAndCreate(bytes);
    // The oversized file adds no rows; only the profile just created is listed.
    EXPECT_EQ(rows.RowCount(), 1);  // only the new profile
    EXPECT_EQ(ops.files.at(aside), bytes);
    EXPECT_NE(ops.messages[0].find("过大"), std::string::npos) << ops.messages[0];
  }
  // At the bound itself the file still loads.
  const std::string atBound(kMaxCatalogueRows * 19, '\0');
  ops.files[paths.CatalogueFile()] = atBound;
  MemoryRows full;
  EXPECT_EQ(LoadCatalogue(full, paths.CatalogueFile(), ops), LoadOutcome::Loaded);
  EXPECT_EQ(full.RowCount(), static_cast<int>(kMaxCatalogueRows));
}

}  // namespace
}  // namespace velkor
