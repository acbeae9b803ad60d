#pragma once
// CDlgSXXS: the loess tests measured at one pressure per specimen, one grid
// row per flagged specimen: the collapse coefficient under pressure (mode 1,
// "压力湿陷系数", ShiXianSXXS), the self-weight collapse coefficient (mode 2,
// "自重湿陷系数", ShiXianZZXS) and the leaching deformation coefficient
// (mode 3, "溶滤变形系数", ShiXianRLXS). The mode comes from the opening
// command. Editing a row computes its coefficient and writes to the
// specimen's summary row in ShiXian what the edit changed: the row's result
// (with its staff and date, never blanking them) when a reading, the height,
// the pressure or the included flag changed, a staff or date column when
// that column was typed. A computed coefficient dates a row without a date.

#include <QString>
#include <QStringList>
#include <optional>

#include "peda/forms/collapse/CollapseCalc.h"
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

  void CalcCoefficients(int column);
  // Writes the grid's pending row (each edit has written its part of the
  // summary already); false when the row was refused.
  bool SaveSummary();
  // The summary columns the edit of `field` in the current row changes; with
  // `takenBack`, the coefficient the row no longer has is taken out of the
  // summary where it stands there. False when a write failed.
  bool SaveSummaryOf(const QString& field, std::optional<double> takenBack = std::nullopt);
  // A deleted row's coefficient `d` at pressure `p` taken out of the
  // specimen's summary where it stands there (a value another form stored stays).
  bool TakeBackFromSummary(const QString& borehole, const QString& specimen, double p, double d);
  // What a row of (p, d) left out or deleted put into the specimen's summary
  // and still stands there, to be emptied (a value another form stored stays);
  // read from `db`. *error says why the summary could not be read.
  QVector<collapsecalc::Assignment> TakenBack(CADODataBase& db, const QString& borehole, const QString& specimen, double p,
                                              double d, QString* error = nullptr) const;
  // The form's name in the summary's lines.
  QString SummaryFormName() const;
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
};
