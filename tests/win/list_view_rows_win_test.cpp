#include "catalogue/list_view_rows_win.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "catalogue/catalogue_file.h"
#include "platform/platform_ops_win.h"
#include "platform/text_win.h"
#include "win_fixtures_win.h"

namespace velkor {
namespace {

std::string TipOf(const ListViewRows& rows, int row) {
  wchar_t text[64] = L"(unchanged)";
  NMLVGETINFOTIPW request{};
  request.iItem = row;
  request.pszText = text;
  request.cchTextMax = 64;
  rows.FillInfoTip(request);
  return Narrow(text);
}

TEST(CatalogueList, HoverTipsAndIdentitiesFollowTheirRows) {
  INITCOMMONCONTROLSEX init{sizeof(init), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&init);
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", LVS_REPORT, 0, 0, 400, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(list);
  AddCatalogueColumns(list);
  ListViewRows rows(list);
  for (const char* tip : {"first tip", "", "第三个"}) {
    CatalogueRow row;
    row.cells = {"0", "t", "---", "D:\\t", ""};
    row.tip = tip;
    rows.AppendRow(row);
  }
  EXPECT_EQ(TipOf(rows, 0), "first tip");
  EXPECT_EQ(TipOf(rows, 1), "");  // an empty tip shows none, not the row's text
  EXPECT_EQ(TipOf(rows, 2), "第三个");
  const uint64_t second = rows.RowId(1), third = rows.RowId(2);
  rows.DeleteRow(0);
  EXPECT_EQ(rows.Row(0).tip, "");
  EXPECT_EQ(rows.Row(1).tip, "第三个");
  EXPECT_EQ(TipOf(rows, 1), "第三个");
  EXPECT_EQ(rows.RowId(0), second);
  EXPECT_EQ(rows.RowId(1), third);
  rows.Clear();
  EXPECT_EQ(TipOf(rows, 0), "");
  EXPECT_EQ(rows.RowId(0), 0u);
  // A new row is never taken for one that was there before.
  rows.AppendRow(CatalogueRow{{"0", "t", "---", "D:\\t", ""}});
  EXPECT_NE(rows.RowId(0), second);
  EXPECT_NE(rows.RowId(0), third);
  DestroyWindow(list);
}

TEST(CatalogueList, BytesTheCodePageCannotReadComeBackThroughTheList) {
  // At run time the list holds the catalogue: what a load marks as unreadable bytes
  // must leave the list exactly as it went in.
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", LVS_REPORT, 0, 0, 400, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(list);
  AddCatalogueColumns(list);
  ListViewRows rows(list);
  Win32PlatformOps ops;
  test::TempDir dir;
  const std::string file = dir.utf8() + "\\c.dat";
  CatalogueRow row;
  row.cells = {"0", "\xB9\xA4\xD7\xF7", "---", "D:\\\x81\x20\xB9", ""};  // 工作 in GBK
  const std::string bytes = EncodeCatalogue({row}, kColumnCount);
  test::WriteFileW(Widen(file), bytes);
  ASSERT_EQ(LoadCatalogue(rows, file, ops), LoadOutcome::Loaded);
  EXPECT_TRUE(HoldsRawBytes(rows.Cell(0, kColPath)));
  EXPECT_EQ(rows.Cell(0, kColTitle), "工作");
  ASSERT_TRUE(SaveCatalogue(rows, file, ops));
  EXPECT_EQ(test::ReadFileW(Widen(file)), bytes);
  DestroyWindow(list);
}

}  // namespace
}  // namespace velkor
