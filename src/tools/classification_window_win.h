// "桌面文件快速分类": tick categories, press "快速分类", see which ran.
#pragma once

#include "catalogue/catalogue_context.h"
#include "platform/secondary_window_win.h"
#include "tools/classification.h"

namespace velkor {

class ClassificationWindow : public SecondaryWindow, private DoneMarks {
 public:
  // Each category has a check box and a done mark, numbered from the first one's id.
  enum ControlId : int { kIdFirstBox = 101, kIdFirstMark = 111, kIdLine = 120, kIdRun = 121 };
  static constexpr int BoxId(size_t category) { return kIdFirstBox + static_cast<int>(category); }
  static constexpr int MarkId(size_t category) { return kIdFirstMark + static_cast<int>(category); }

  explicit ClassificationWindow(CatalogueContext& context);

 protected:
  void OnCreated() override;
  void OnCommand(int id, int code) override;

 private:
  void HideAll() override;
  void Show(size_t category) override;

  CatalogueContext& context_;
};

}  // namespace velkor
