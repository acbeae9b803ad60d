#pragma once
// CDlgZYPZL: the free swell test of expansive soil ("自由膨胀率",
// cmd::FreeSwell). One grid of all determinations of the flagged specimens; a
// volume stored gives the row's ratio, and the determinations stored give
// each specimen's average and parallel difference (a difference beyond the
// test's tolerance is drawn in the warning colours) and its summary's free
// swell, where they are stored. "计算平均值和平行差" works them out again
// for every specimen.

#include <QString>

#include "peda/forms/collapse/CSwellGridForm.h"

namespace Ui {
class CDlgZYPZL;
}

class CDlgZYPZL : public CSwellGridForm {
  Q_OBJECT
 public:
  explicit CDlgZYPZL(QWidget* parent = nullptr);
  ~CDlgZYPZL() override;

  void OnInitialUpdate() override;

  void DeleteRows() override { DeleteSelectedRows(); }

  // Average and parallel difference of every specimen, and its summary, in one transaction.
  bool OnCalculate() { return SaveSummary(); }
  bool OnInsertRowAll();
  bool OnInsertRowCurrent();
  QPushButton* Button(int id) const;

 protected:
  void OnFetchCellStyleGrid(CTestGridCtrl* grid, qint64 bookmark, int column, CGridStyle& style) override;

 private:
  Ui::CDlgZYPZL* ui;
};
