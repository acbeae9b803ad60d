#pragma once
// CDlgMD: density by ring knife, one specimen at a time. The specimen's
// moisture content comes from the moisture summary each time the specimen is
// shown, refreshed or calculated; a changed moisture content brings the dry
// densities of the rows along. A moisture typed into a row (the ring's own,
// typed in the standard form, or here while the specimen had no result)
// stays: shown locked with the column, its tip says it was typed, and the
// pane names it where it differs from the result.

#include "peda/formview/CClassicTestForm.h"

class CDlgMD : public CClassicTestForm {
  Q_OBJECT
 public:
  explicit CDlgMD(QWidget* parent = nullptr);
  void RecalcRow(int column) override;
  QString RowLinesPrefix(CTestGridCtrl* grid) override;
  void NameRowLines(CTestGridCtrl* grid) override;
  void RefreshGrid() override;
  // The grid's columns as built, the moisture column locked or open for the
  // specimen shown (the first one included, whose grid is built after its
  // moisture was copied).
  bool InitGrid(const QString& table, bool allowAdd, bool allowDelete, bool allowUpdate, bool rebuild,
                const QString& where = {}, const QString& from = {}, const QString& select = {}, const QString& order = {},
                const QVariantList& whereParams = {}) override;
  // A new determination takes the specimen's moisture content.
  void OnGridAddNew(CTestGridCtrl* grid) override;
  // Copies the shown specimen's moisture content into its rows (only rows
  // whose value differs are written) and recomputes their dry densities.
  void CopyMoisture();
  // The moisture column is locked and tinted while the moisture test supplies
  // the value, and its tip names that source.
  void ShowMoistureSource();
  void OnFetchCellTipsGrid(CTestGridCtrl* grid, int pane, int column, int row, QString& tip) override;

 protected:
  void BeforeShowSpecimen() override { CopyMoisture(); }
  void BeforeCalculate() override;

 private:
  physcalc::Cell m_moisture;  // of the shown specimen, as last copied
};
