#pragma once
// CDlgBZNew: specific gravity by pycnometer, all specimens in one grid.

#include "peda/formview/CStandardTestForm.h"

class CDlgBZNew : public CStandardTestForm {
  Q_OBJECT
 public:
  explicit CDlgBZNew(QWidget* parent = nullptr);
  void RecalcRow(int column) override;
  void OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) override;
};
