// "还原到系统原来的桌面": the account whose default shell folders are written back.
#pragma once

#include "catalogue/catalogue_context.h"
#include "catalogue/folder_sizes.h"
#include "platform/secondary_window_win.h"

namespace velkor {

// Ids of the window's three controls. WindowDesign's consteval constructor rejects a table in
// which two of them clash.
enum RestoreControl : int { kIdRestoreGroup = 100, kIdRestoreAccount = 101, kIdRestoreButton = 102 };

inline constexpr wchar_t kRestoreWindowClass[] = L"VelkorRestoreWindow";

// Shown through SecondaryWindow::OpenOnce, which runs OnCreated only when it builds a new window.
class RestoreWindow : public SecondaryWindow {
 public:
  RestoreWindow(CatalogueContext& context, FolderSizes& sizes);

 protected:
  void OnCreated() override;
  void OnCommand(int id, int code) override;

 private:
  // Held as references, so the context and the sizes must outlive the window.
  CatalogueContext& context_;
  FolderSizes& sizes_;
};

}  // namespace velkor
