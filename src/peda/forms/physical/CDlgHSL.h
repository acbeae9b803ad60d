#pragma once
// CDlgHSL: moisture content by oven drying, one specimen at a time.

#include "peda/formview/CClassicTestForm.h"

class CDlgHSL : public CClassicTestForm {
  Q_OBJECT
 public:
  explicit CDlgHSL(QWidget* parent = nullptr);
  void RecalcRow(int column) override;
  QString RowLinesPrefix(CTestGridCtrl* grid) override;
  void NameRowLines(CTestGridCtrl* grid) override;
  void OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) override;
};
