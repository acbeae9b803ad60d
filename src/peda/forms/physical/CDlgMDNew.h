#pragma once
// CDlgMDNew: density by ring knife, all specimens in one grid. A specimen
// with a moisture result gets it in its rows, and their dry densities, as
// the classic form does: when the form opens, on a refresh, before
// calculating and in a row being typed; its moisture cells take no typing
// then (the pane says where the value comes from). Without a result the
// moisture content is typed into the rows (a changed one recomputes the dry
// density at once).

#include <QHash>

#include "peda/formview/CStandardTestForm.h"

class CDlgMDNew : public CStandardTestForm {
  Q_OBJECT
 public:
  explicit CDlgMDNew(QWidget* parent = nullptr);
  void RecalcRow(int column) override;
  QString RowLinesPrefix(CTestGridCtrl* grid) override;
  void NameRowLines(CTestGridCtrl* grid) override;
  bool RefusesCell(CTestGridCtrl* grid, int row, int column) const override;
  void OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) override;
  void OnFetchCellTipsGrid(CTestGridCtrl* grid, int pane, int column, int row, QString& tip) override;

 protected:
  void BeforeShowingRows() override;

 private:
  // The moisture result of the specimen of a grid row, none without one.
  physcalc::Cell moistureOfRow(CTestGridCtrl* grid, int row) const;
  QHash<QString, double> m_moisture;  // by KeyOf(borehole, specimen): the specimens with a moisture result
};
