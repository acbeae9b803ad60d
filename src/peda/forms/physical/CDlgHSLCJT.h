#pragma once
// CDlgHSLCJT: the moisture content of the fine-grained fraction of specimens
// with coarse particles, one row per specimen flagged SY_HSLCJT. The whole
// specimen's moisture content and the content of particles coarser than
// 0.5 mm are fetched from the moisture and grading summaries on request; a
// cell edit recomputes its row. A moisture content fetched follows the
// moisture result wherever that is stored, with the row's result, and a row
// is worked out wherever an input of it is stored (the test's stored-result
// rule); one the technician typed stands. Deleting rows clears the
// specimens' flag.

#include <QList>
#include <QString>

#include "peda/formview/CBalanceTarget.h"
#include "peda/formview/CPEDAFormView.h"

namespace Ui {
class CDlgHSLCJT;
}

class CDlgHSLCJT : public CPEDAFormView {
  Q_OBJECT
 public:
  explicit CDlgHSLCJT(QWidget* parent = nullptr);
  ~CDlgHSLCJT() override;

  void OnInitialUpdate() override;
  void RefreshGrid() override;
  bool RefusesCell(CTestGridCtrl* grid, int row, int column) const override;
  void DeleteRows() override;

  // The row calculation of the grid's current row.
  void CalcFineMoisture();
  void OnCalculate();
  void OnReadRelatedData();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void OnColUpdatedGrid(CTestGridCtrl* grid, int column) override;

 private:
  void FinishOnce();
  Ui::CDlgHSLCJT* ui;
  // Rows made at opening, as made; removed again at closing when nobody used them.
  struct MadeRow {
    qint64 rowid = 0;
    qint64 version = 0;
    QString borehole, specimen;
  };
  QList<MadeRow> m_inserted;
  bool m_bUsed = false;
  bool m_bFinished = false;
  int m_nProjectId = -1;  // the project the form was opened for
};
