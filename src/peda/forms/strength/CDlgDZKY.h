#pragma once
// CDlgDZKY: the uniaxial compressive strength test of rock ("单轴抗压强度",
// cmd::RockCompression). One grid holds every determination of the specimens that
// carry the test: diameter and failure load typed, area and strength computed
// as they are typed. A group is one specimen's determinations of one bedding
// and one moisture state; each group's average and range in its rows, and the
// summary's strength of each moisture state and softening coefficient per
// specimen and bedding state, are worked out where the determinations are
// stored (rockstore::WorkSpecimen); "计算平均值和平行差" works them out for
// every specimen and names the groups the summary cannot place.

#include <QSet>
#include <QString>

#include "peda/formview/CPEDAFormView.h"

namespace Ui {
class CDlgDZKY;
}
class QCloseEvent;
class QPushButton;

class CDlgDZKY : public CPEDAFormView {
  Q_OBJECT
 public:
  explicit CDlgDZKY(QWidget* parent = nullptr);
  ~CDlgDZKY() override;

  void OnInitialUpdate() override;
  // Brings the rows in line with the flagged specimens, then requeries.
  void RefreshGrid() override;
  bool InitGrid(const QString& table, bool allowAdd, bool allowDelete, bool allowUpdate, bool rebuild, const QString& where = {},
                const QString& from = {}, const QString& select = {}, const QString& order = {},
                const QVariantList& whereParams = {}) override;
  bool RefusesCell(CTestGridCtrl* grid, int row, int column) const override;
  void OnGridColUpdated(CTestGridCtrl* grid, int column) override;
  void OnGridAddNew(CTestGridCtrl* grid) override { CPEDAFormView::OnGridAddNew(grid); }

  // A row for every flagged specimen without one (number 1, "垂直或无层理",
  // "天然", taking part), and the lab numbers of the rows brought in line.
  // False when the form has nothing to show (no flagged specimen, or a table
  // that cannot be read, which has been said).
  bool SyncRecordRows();
  // Area from the diameter, strength from load and area, in the current row.
  void CalcRecord(int column);
  // Every group's average and parallel difference, then the summary.
  bool CalcAverages();
  // Before the summary table opens: the row being typed is written (and
  // with it what rests on it). False when it was refused.
  bool SaveSummary();
  bool OnInsertRowAll();
  bool OnInsertRowCurrent();
  void OnSummaryTable();
  QPushButton* Button(int id) const;

 protected:
  void OnFormatTextGrid(CTestGridCtrl* grid, int column, QVariant& value, qint64 bookmark) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool settleRow();
  void finishOnce();

  Ui::CDlgDZKY* ui;
  bool m_bFinished = false;
};
