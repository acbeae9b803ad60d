#pragma once
// CDlgSXXS: the loess tests measured at one pressure per specimen, one grid
// row per flagged specimen: the collapse coefficient under pressure (mode 1,
// "压力湿陷系数", ShiXianSXXS), the self-weight collapse coefficient (mode 2,
// "自重湿陷系数", ShiXianZZXS) and the leaching deformation coefficient
// (mode 3, "溶滤变形系数", ShiXianRLXS). The mode comes from the opening
// command. A row stored has its coefficient worked out and the specimen's
// summary row in ShiXian takes what the change moved: the row's result (with
// its staff and date, never blanking them) when a reading, the height, the
// pressure or the included flag changed, a staff or date column when that
// column was typed (CollapseResults.h). A row whose readings give a
// coefficient is dated when it has no date. A specimen's row made for
// typing and left untouched goes again when the form closes.

#include <QString>
#include <QStringList>

#include "peda/forms/collapse/CollapseCalc.h"
#include "peda/forms/collapse/MadeRows.h"
#include "peda/formview/CPEDAFormView.h"

namespace Ui {
class CDlgSXXS;
}
class QPushButton;

class CDlgSXXS : public CPEDAFormView {
  Q_OBJECT
 public:
  explicit CDlgSXXS(QWidget* parent = nullptr);
  ~CDlgSXXS() override;

  void OnInitialUpdate() override;
  void DeleteRows() override;
  void RefreshGrid() override;
  bool RefusesCell(CTestGridCtrl* grid, int row, int column) const override;
  void OnGridColUpdated(CTestGridCtrl* grid, int column) override { CalcCoefficients(column); }
  void OnGridAddNew(CTestGridCtrl* grid) override { CPEDAFormView::OnGridAddNew(grid); }

  // A cell edited: the row is dated when its readings give a coefficient,
  // and stored (the coefficient and what the row gives the specimen's
  // summary row are worked out where it is stored; see CollapseResults.h).
  void CalcCoefficients(int column);
  // Writes the grid's pending row; false when the row was refused.
  bool SaveSummary();
  void OnSummaryTable();
  bool GetCurrentSpecimen(QString* borehole, QString* specimen) const override;

  int Mode() const { return m_nMode; }
  QString Table() const { return m_strTable; }
  QPushButton* SummaryButton() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The flagged specimens, their lab numbers synchronised and their missing rows made; false ends the opening.
  bool PrepareRows();
  void finishOnce();

  Ui::CDlgSXXS* ui;
  int m_nMode = 1;
  QString m_strTable = QStringLiteral("ShiXianSXXS");
  bool m_bFinished = false;
  // The rows made for flagged specimens without one.
  CMadeRows m_made;
};
