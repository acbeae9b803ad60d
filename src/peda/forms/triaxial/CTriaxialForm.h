#pragma once
// CTriaxialForm: the entry form of a triaxial test method (UU, CU or CD),
// one specimen of the open project at a time. A selector with four steps
// chooses the specimen; a sheet shows its record page, whose tabs bind the
// grid to the method's record tables; the column on the right holds the
// apparatus with its proving-ring coefficient, the shear rate, the strength
// values, the staff and the test date. The three forms are this class driven
// by their method description (TriaxialMethod.h).
//
// Leaving a specimen (a step, the list, the summary button, closing) first
// stores the settings (SanZouRec) and the summary (SanZhou) of the specimen
// left; series rows laid out for it and never typed into were never stored. The
// calculate button works out every shear reading of the specimen (CD: also
// the volume and density after the test) in one transaction that reads them.
// What rests on a stored input is worked out by the rules of
// TriaxialResults.h in the transaction that stores it, whoever stores it: an
// apparatus chosen is stored at once, and the pane says what a write of the
// form made the rules work out anew.

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

#include "peda/forms/triaxial/TriaxialCalc.h"
#include "peda/forms/triaxial/TriaxialMethod.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/StoredResults.h"

namespace Ui {
class CTriaxialForm;
}
namespace physforms {
class ResultStore;
}
class CResizePropertySheet;
class CSpecimenSelector;
class CTriaxialCurvePage;
class CTriaxialRecordPage;
class QLineEdit;
class QScrollBar;
class QTimer;

class CTriaxialForm : public CPEDAFormView {
  Q_OBJECT
 public:
  // The sheet's pages.
  enum { RecordPageIndex = 0, CurvePageIndex = 1 };

  CTriaxialForm(const triaxial::MethodDef& def, CTriaxialRecordPage* page, CTriaxialCurvePage* curvePage,
                QWidget* parent = nullptr);
  ~CTriaxialForm() override;

  const triaxial::MethodDef& Method() const { return m_def; }

  // ---- The form (selector, sheet, binding).
  void OnInitialUpdate() override;
  void RefreshGrid() override;
  void OnGridAddNew(CTestGridCtrl* grid) override;
  // Binds the grid to the selected tab's table, filtered to the current
  // specimen (and method, and moisture stage).
  void BindGrids(bool rebuildColumns);
  bool HasSpecimen() const;
  QString Borehole() const;
  QString SpecimenNo() const;
  int CurrentIndex() const;
  CTriaxialRecordPage* RecordPage() const { return m_pPage; }
  CTriaxialCurvePage* CurvePage() const { return m_pCurvePage; }
  // The calculate button works on the shear-readings tab only.
  void EnableCalculate(bool enable);
  CResizePropertySheet* Sheet() const { return m_pSheet; }

  // ---- Settings and summary.
  void LoadSummary();
  // After a store: the strength boxes as stored now, then the pages.
  void ShowStoredValues() override;
  // The specimen's SanZhou row as read when shown (see SaveShownRow).
  CHeaderRow m_summaryRow{this};
  void ShowApparatus();
  // Stores the strength values, staff, date and apparatus, and the stored
  // curves' columns (column, value) when the curve page stores them, on the
  // specimen's SanZhou row as shown (made when missing); false when a read
  // or write failed or the row changed elsewhere (reported).
  bool SaveSummary(const QList<QPair<QString, QVariant>>& curve = {});
  // The date and staff as shown onto the summary row (a specimen without
  // one gets it for what was typed); false when refused, the row shown
  // again as stored.
  bool SaveStaff();
  // Stores the ring coefficient and the shear rate the user changed onto the
  // method's SanZouRec row as read (made when missing); false when the
  // write failed (reported) or was refused (the values shown again as stored).
  bool SaveRingCoefficient();
  // That row as read when shown, and the coefficient and rate as shown then.
  CHeaderRow m_ringRow{this};
  QString m_ringShown[2];
  // The date and staff as SanZhou stores them, (column, value).
  QList<QPair<QString, QVariant>> staffPairs() const;
  void OnApparatusChanged();
  void OnSummaryTable();
  // The strength values (-1: none), as the curve page sets them.
  void SetStrength(double cohesion, double friction, double effCohesion, double effFriction);
  // One pair: the total (1211, 1212) or the effective one (1213, 1214).
  void SetStrengthPair(bool effective, double friction, double cohesion);
  // The strength scroll bars (1244-1247): an arrow click nudges the pair's
  // envelope line on the curve page (direction -1 the upper arrow, +1 the lower).
  void OnVScroll(int bar, int direction);
  QScrollBar* ScrollBar(int id) const;
  QLineEdit* StrengthEdit(int id) const;
  double m_dCohesion = -1, m_dFrictionAngle = -1, m_dEffCohesion = -1, m_dEffFrictionAngle = -1;

  // ---- Series rows of the selected tab.
  // Reads the included pressures of the series (messages when unreadable or empty).
  void LoadPressureSeries(QStringList* series);
  // Reads the series the selected tab's rows are laid out from (BindGrids).
  void ReadPressureSeries();
  QStringList m_arrPressureSeries;

  // ---- Calculations.
  // The ring coefficient as edit 1228 shows it (0 when empty or not a number).
  double RingCoefficient() const;
  // The dimensions of the stage at `pressure` from the stored density and consolidation rows.
  triaxcalc::StageDimensions StageDimensions(double pressure);
  void OnCalculate();

  // The specimen shown, as the stored results know it.
  storedresults::SpecimenKey ShownKey() const;
  // Rows deleted on the record page: what the rules worked out anew is said.
  void DeleteRows() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void OnColUpdatedGrid(CTestGridCtrl* grid, int column) override;
  void OnNotifyGrid(CTestGridCtrl* grid) override;
  void OnAddNewGrid(CTestGridCtrl* grid) override;
  void OnErrorGrid(CTestGridCtrl* grid, int code, const QString& text, int& response) override;
  // Numbers show the dictionary's decimals, as the record sheet writes them (79.50, not 79.5).
  void OnFormatTextGrid(CTestGridCtrl* grid, int column, QVariant& value, qint64 bookmark) override;

 private:
  // The specimens that take the method's test, in the project's order.
  QString specimenQuery() const;
  // Shows the specimen the selector made current.
  void showSpecimen();
  // After the current specimen changed: the curve page in front redraws, one behind forgets.
  void followSpecimen();
  void updateScrollBars();
  void showStrength();
  void setupStrengthRows();
  // Stores the specimen being left; once at closing.
  void finishOnce();
  // Stores the settings and the summary of the specimen shown.
  void storeSpecimen();
  // What the stored results of the specimen shown are now: the computed
  // values of its shear readings (by rowid) and its results row's strength
  // values and stored curves of the method (by column).
  struct ResultsPicture {
    QMap<qint64, QString> readings;
    QMap<QString, QString> summary;
  };
  ResultsPicture pictureResults() const;
  // Says in the pane what the rules worked out anew since `before` (the
  // readings when `readingsTold`, the strength and the stored curves), and
  // shows the strength as stored now.
  void tellWorkedOut(const ResultsPicture& before, bool readingsTold);
  // Runs a write of the form and says what the rules worked out anew for it.
  void followWrite(const std::function<void()>& write);
  // Stores the ring coefficient shown (the apparatus chosen) at once.
  void storeRing();

  Ui::CTriaxialForm* ui;
  const triaxial::MethodDef& m_def;
  CResizePropertySheet* m_pSheet = nullptr;
  CTriaxialRecordPage* m_pPage = nullptr;
  CTriaxialCurvePage* m_pCurvePage = nullptr;
  QTimer* m_pTimer = nullptr;
  CSpecimenSelector* m_pSelector = nullptr;
  int m_nProjectId = -1;
  bool m_bFinished = false;
  bool m_bLoading = false;
  // A tab without series rows for the specimen shows them laid out for
  // typing: grid rows only, stored together with the first reading
  // (CADORecordset::AppendShownRow).
  void layOutSeries(const triaxial::RecordTab& tab);
  // What the stored results were before the grid's pending row was written.
  std::optional<ResultsPicture> m_beforeGridWrite;
};
