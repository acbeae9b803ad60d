#pragma once
// CDlgMD: density by ring knife, one specimen at a time. A new ring row
// takes the specimen's moisture result; the rows that took it follow the
// result, with their dry densities, wherever the result is stored (the
// density test's stored-result rule), so showing a specimen writes nothing.
// A moisture typed into a row (the ring's own, typed in the standard form,
// or here while the specimen had no result) stays: shown locked with the
// column, its tip says it was typed, and the pane names it where it differs
// from the result.

#include "peda/formview/CClassicTestForm.h"

class CDlgMD : public CClassicTestForm {
  Q_OBJECT
 public:
  explicit CDlgMD(QWidget* parent = nullptr);
  void RecalcRow(int column) override;
  QString RowLinesPrefix(CTestGridCtrl* grid) override;
  void NameRowLines(CTestGridCtrl* grid) override;
  void RefreshGrid() override;
  // After a store: the moisture a new ring takes is the specimen's result as stored now.
  void ShowStoredValues() override;
  // The grid's columns as built, the moisture column locked or open for the
  // specimen shown (the first one included, whose grid is built after its
  // moisture was copied).
  bool InitGrid(const QString& table, bool allowAdd, bool allowDelete, bool allowUpdate, bool rebuild,
                const QString& where = {}, const QString& from = {}, const QString& select = {}, const QString& order = {},
                const QVariantList& whereParams = {}) override;
  // A new determination takes the specimen's moisture content.
  void OnGridAddNew(CTestGridCtrl* grid) override;
  // Reads the shown specimen's moisture result, which new rows take and the
  // moisture column shows as its source.
  void ReadMoisture();
  // The moisture column is locked and tinted while the moisture test supplies
  // the value, and its tip names that source.
  void ShowMoistureSource();
  void OnFetchCellTipsGrid(CTestGridCtrl* grid, int pane, int column, int row, QString& tip) override;

 protected:
  void BeforeShowSpecimen() override { ReadMoisture(); }

 private:
  physcalc::Cell m_moisture;  // of the shown specimen, as last copied
};
