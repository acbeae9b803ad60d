#pragma once
// CDlgZYPZL: the free swell test of expansive soil ("自由膨胀率",
// cmd::FreeSwell). One grid of all determinations of the flagged specimens; editing a
// volume gives the row's ratio, "计算平均值和平行差" the average and parallel
// difference of each specimen's included determinations (a difference beyond
// the test's tolerance is drawn in the warning colours), and the summary
// takes each specimen's average.

#include <QPair>
#include <QSet>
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

  void OnGridColUpdated(CTestGridCtrl* grid, int column) override;
  void DeleteRows() override;

  // Average and parallel difference of every specimen, in one transaction,
  // then every specimen's average into the summary.
  bool OnCalculate();
  // Every specimen's average into the summary, in one transaction; the
  // specimens whose determinations changed since their average was stored
  // get it first, as 计算平均值和平行差 gives it.
  bool SaveSummary() override;
  bool OnInsertRowAll();
  bool OnInsertRowCurrent();
  QPushButton* Button(int id) const;

 protected:
  void OnFetchCellStyleGrid(CTestGridCtrl* grid, qint64 bookmark, int column, CGridStyle& style) override;

 private:
  using SpecimenKey = QPair<QString, QString>;
  // Averages and differences of the specimens, all or only those in `only`;
  // a changed specimen (`m_changed`) whose determinations give no average
  // any more loses the one it had.
  bool StoreAverages(const QSet<SpecimenKey>* only);
  void Changed(const QString& borehole, const QString& specimen);

  Ui::CDlgZYPZL* ui;
  // The specimens whose determinations changed since their average was stored.
  QSet<SpecimenKey> m_changed;
};
