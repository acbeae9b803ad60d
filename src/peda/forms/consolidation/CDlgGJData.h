#pragma once
// CDlgGJData: the load-step page of the consolidation form (first page of
// its sheet, "固结数据"). Its grid shows the shown specimen's load steps
// (GuJieRec1: pressure, dial reading, compressed height, void ratio) and
// computes a step's height and void ratio from its reading less the
// consolidometer's own deformation at the step pressure; "计算" recomputes
// every step, by the quick method scaled to the final reading. The form
// routes the grid's events here (CDlgGJ::ConnectPageGrid).

#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "peda/forms/consolidation/ConsolidationCalc.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/CTestGridCtrl.h"

class QLabel;
class CDlgGJ;
class CGridPageLeave;
class CSpecimenSelector;

// The specimens of the open project that take the consolidation test, in the
// project's order, as the consolidation forms list them (bound: the project).
extern const QString kConsolidationSpecimens;
// Whether the specimen still takes the consolidation test; false also when
// the list cannot be read (*readable false then).
bool TakesConsolidationTest(const QString& borehole, const QString& specimen, bool* readable);
// A refresh of a consolidation form's list of specimens. The shown specimen
// stays current when it still takes the test; otherwise `save` stores it
// first (false keeps everything as it is) and the first specimen, or none,
// becomes current, without a signal. The answer says what the form shows next.
enum class SpecimenRefill {
  Unchanged,  // the list could not be read, or the specimen left could not be saved
  Same,       // the specimen shown before
  Other,      // another specimen, or none
};
SpecimenRefill RefillConsolidationSpecimens(CSpecimenSelector* selector, const std::function<bool()>& save);

class CDlgGJData : public QWidget, public CSheetPage {
  Q_OBJECT
 public:
  explicit CDlgGJData(QWidget* parent = nullptr);

  void SetOwner(CDlgGJ* form) { m_pForm = form; }
  // Creates the grid, binds it to the shown specimen and registers it with the form.
  bool OnInitDialog();
  void OnSetActive() override;
  // Commits the pending row; false keeps the page (a refused row, or once after a type error).
  bool OnKillActive() override;

  // Recomputes the grid's current row; 1 when computed, 0 when refused.
  int CalcRow(int column);
  // Recomputes every row (the quick method by its correction factor): the
  // form's 计算, which works them out from the stored readings and header.
  void RecalcAll();
  // Before 计算 works the rows out: the pending row written, and the pane
  // told of falling readings and of what keeps the rows from being computed
  // (no height, no consolidometer, the quick method's last two rows).
  void TellBeforeCalculating();
  // The line over the grid that says which formula made the rows.
  void ShowFormula();
  QLabel* FormulaLabel() const { return m_pFormula; }
  // Adds p0 to the pressure of every row; the rows are worked out again as
  // their pressures are stored (the correction depends on the pressure).
  void AddP0(float p0);

  // The grid's events, as the form routes them.
  void OnColUpdated(int column);
  void OnColumnNotify(int column);
  void OnAddNew();
  bool RefusesColumn(int column) const;  // the height and the coefficient are computed
  // True when the page answered the error itself (`text`: the grid's words naming the cell).
  bool OnError(int code, const QString& text, int& response);

  // The load steps whose reading falls under a growing load, by the grid's
  // bookmark, with the tip that says why the row is tinted.
  QHash<qint64, QString> FallingRows() const;
  // Tells the pane, naming the specimen, of the falling readings: every one,
  // or only the current row's.
  void TellFallingReadings(bool currentRowOnly);

  CTestGridCtrl* Grid() { return m_pGrid; }
  CTestGridCtrl m_wndGrid;
  CTestGridCtrl* m_pGrid = nullptr;
  // 1 once a load step of the shown specimen was edited; the form clears it
  // when another specimen is shown.
  int m_nEdited = 0;

 private:
  bool commitRow();
  std::vector<gjcalc::StepRow> gridRows();
  // The instrument deformation at p for the rows, with the boxes of the lookup.
  std::optional<double> deformation(double p, const QString& instrument);
  std::vector<gjcalc::FallingReading> falling() const;
  CDlgGJ* m_pForm = nullptr;
  // Leaving the page writes the pending row, or stays (a refused key, once after a type error).
  CGridPageLeave* m_pLeave = nullptr;
  QLabel* m_pFormula = nullptr;
  // The page writes rows itself: what the grid reports of them is its own doing.
  bool m_bWriting = false;
};
