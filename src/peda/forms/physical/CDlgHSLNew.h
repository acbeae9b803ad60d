#pragma once
// CDlgHSLNew: moisture content by oven drying, all specimens in one grid.

#include "peda/formview/CStandardTestForm.h"

class CDlgHSLNew : public CStandardTestForm {
  Q_OBJECT
 public:
  explicit CDlgHSLNew(QWidget* parent = nullptr);
  void RecalcRow(int column) override;
  QString RowLinesPrefix(CTestGridCtrl* grid) override;
  void NameRowLines(CTestGridCtrl* grid) override;
  void OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) override;
};
