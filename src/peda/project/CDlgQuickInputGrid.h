#pragma once
// Quick entry of routine physical indices: every specimen of the open
// project in one grid with its moisture content, density, specific gravity,
// liquid and plastic limit, typed straight into the tests' summary rows; a
// button computes each specimen's plasticity index and estimates its
// specific gravity from the empirical formula table.

#include <QSet>
#include <memory>

#include "common/SpecimenFlags.h"
#include "peda/formview/CPEDAFormView.h"

namespace Ui {
class CDlgQuickInputGrid;
}
class QPushButton;

class CDlgQuickInputGrid : public CPEDAFormView {
  Q_OBJECT
 public:
  explicit CDlgQuickInputGrid(QWidget* parent = nullptr);
  ~CDlgQuickInputGrid() override;

  QPushButton* CalcButton() const;
  QPushButton* FormulaButton() const;

  void OnInitialUpdate() override;
  void UnfixColumns() override;
  void RefreshGrid() override;
  bool RefusesCell(CTestGridCtrl* grid, int row, int column) const override;
  void OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) override;
  // A value whose summary row is gone or changed since it was read is
  // refused with the reason and the specimen, and the rows are read again.
  void OnErrorGrid(CTestGridCtrl* grid, int code, const QString& text, int& response) override;
  using CPEDAFormView::SetupColumns;
  virtual bool SetupColumns(const QString& table, bool allowAdd, bool allowDelete, bool allowUpdate, bool rebuild);

  // Button 1301: plasticity index and specific gravity of every specimen.
  void OnCalcPlasticityAndGravity();
  // Button 1174: opens the formula table.
  void OnSetFormulas();
  // Renamed and deleted specimens move or leave the working rows; new
  // specimens and changed tests make them again.
  void OnProjectChanged(const ProjectChange& change) override;
  // A specific gravity estimated from the plasticity index is shown so
  // (tinted, with a tip saying it follows the limits).
  void OnFetchCellStyleGrid(CTestGridCtrl* grid, qint64 bookmark, int column, CGridStyle& style) override;
  void OnFetchCellTipsGrid(CTestGridCtrl* grid, int pane, int column, int row, QString& tip) override;
  // Whether the row's specific gravity is such an estimate.
  bool IsEstimatedGravity(int row) const;
  // The working rows are a copy of the summaries: a summary stored by
  // another window or program makes them again (after a reading being
  // typed), so that they show what is stored.
  void OnTablesStored(const QSet<QString>& tables) override;

 protected:
  void FollowProjectChange(const ProjectChange& change) override;
  void BeforeHeldRowsRead() override;

 private:
  void lockKeyColumns();
  // Another program took the specimen away: said so, and the rows read again.
  void refuseGoneSpecimen(const specimen::Key& key);
  void rereadWorkingRows();
  // The working rows made again from the specimens and the summaries.
  void remakeWorkingRows();
  bool m_bRemakeDue = false;  // the specimens changed while a reading was typed
  // A row written: what the rules worked out from it (an estimated specific
  // gravity following the limits) is shown once the write is done.
  void showWhatFollowed();
  QSet<QString> m_estimated;  // the specimens whose specific gravity is an estimate (EstimateKey)

  std::unique_ptr<Ui::CDlgQuickInputGrid> m_ui;
};
