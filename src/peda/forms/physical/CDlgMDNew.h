#pragma once
// CDlgMDNew: density by ring knife, all specimens in one grid. The moisture
// of a ring specimen is a reading of this grid: a ring's own moisture differs
// from the moisture test's. A specimen with a moisture result proposes it in
// a row being typed whose moisture cell is empty, with its dry density; a
// proposal follows the result wherever the result is stored (the density
// test's stored-result rule, which also proposes it in rows typed before
// the result was there). A moisture typed into a row stays and recomputes
// its dry density at once.
// Return stops on the moisture of a specimen without a moisture result (the
// reading is typed there) and passes a proposal (a click reaches it).

#include <QHash>

#include "peda/formview/CStandardTestForm.h"

class CDlgMDNew : public CStandardTestForm {
  Q_OBJECT
 public:
  explicit CDlgMDNew(QWidget* parent = nullptr);
  void OnInitialUpdate() override;
  void RecalcRow(int column) override;
  // Whether Enter and Tab stop on the ring moisture of a row.
  bool IsRingMoistureStop(CTestGridCtrl* grid, int row) const;
  QString RowLinesPrefix(CTestGridCtrl* grid) override;
  void NameRowLines(CTestGridCtrl* grid) override;
  void OnFetchCellTipsGrid(CTestGridCtrl* grid, int pane, int column, int row, QString& tip) override;

 protected:
  void BeforeShowingRows() override;
  // After a store: a ring being typed proposes its specimen's moisture as stored now.
  void ShowStoredValues() override;

 private:
  // The moisture result of the specimen of a grid row, none without one.
  physcalc::Cell moistureOfRow(CTestGridCtrl* grid, int row) const;
  QHash<QString, double> m_moisture;  // by KeyOf(borehole, specimen): the specimens with a moisture result
};
