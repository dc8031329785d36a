// "创建新桌面": a title, or on the second page a custom path and the optional folders.
#pragma once

#include "catalogue/catalogue_context.h"
#include "platform/secondary_window_win.h"

namespace velkor {

class CreationWindow : public SecondaryWindow {
 public:
  // The option boxes take their ids from the shell-folder table (OptionBox).
  enum ControlId : int {
    kIdTab = 100,
    kIdStatus,
    kIdTitleLabel = 110,
    kIdTitle,
    kIdCreate,
    kIdNextPage,
    kIdPathLabel = 120,
    kIdPath,
    kIdBrowse,
    kIdPreviousPage,
    kIdSelectAll = 139,
  };

  explicit CreationWindow(CatalogueContext& context);

 protected:
  void OnCreated() override;
  void OnCommand(int id, int code) override;
  void OnEnter(int id) override;
  void OnEscape() override;

 private:
  void Create(bool askAboutDuplicates);

  CatalogueContext& context_;
};

}  // namespace velkor
