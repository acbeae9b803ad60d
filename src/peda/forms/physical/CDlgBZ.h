#pragma once
// CDlgBZ: specific gravity by pycnometer, one specimen at a time.

#include "peda/formview/CClassicTestForm.h"

class CDlgBZ : public CClassicTestForm {
  Q_OBJECT
 public:
  explicit CDlgBZ(QWidget* parent = nullptr);
  void RecalcRow(int column) override;
  void OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) override;
};
