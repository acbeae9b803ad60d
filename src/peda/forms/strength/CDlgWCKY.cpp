/*
 * Keeps one selected specimen in step between the selector, the record page with its two reading
 * grids, the curve page and the WuCeKangYa row. A change of specimen loads the apparatus, then the
 * grids and dimensions, then the stored summary, and redraws the curves last. Storing runs the
 * other way, dimensions before the summary, because the readings and strengths follow the
 * dimensions. RefreshStrengths shows values worked out from the grids as they stand, while
 * ShowStoredResults and ShowStoredSummary show what the database holds. All of them end in
 * SetResults, where 0 stands for no result.
 */
#include "peda/forms/strength/CDlgWCKY.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "common/SpecimenOrder.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/OpenProject.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/strength/UnconfinedResults.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgWCKY.h"

namespace {
namespace wcmsg {
const QString kSummaryTable = QStringLiteral("无法打开无侧限抗压强度试验成果汇总表!");
const QString kInstrumentTable = QStringLiteral("无法打开无侧抗压试验表!");
const QString kParameterTable = QStringLiteral("无法打开无侧限压缩仪参数表!");
const QString kRecordTable = QStringLiteral("无法打开无侧限抗压强度试验记录表!");
}  // namespace wcmsg

const QString kWcSummary = QStringLiteral("WuCeKangYa");

// Not a number, infinity, negative values and anything below 0.000001 become 0, the form's value
// for no result.
double wcUsable(double v) { return std::isfinite(v) && v >= 1e-6 ? v : 0.0; }
// A value of 0 gives an empty box. A small but usable one is still shown: 0.004 passes the limit
// and reads "0.00".
QString wcShown(double v) { return v >= 1e-6 ? text::formatFixed(v, 2) : QString(); }
}  // namespace

CDlgWCKY::CDlgWCKY(QWidget* parent) : CSheetTestForm(cmd::UnconfinedSummary, parent), ui(new Ui::CDlgWCKY) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgWCKY"));
  m_nMinWidth = 760;
  m_nMinHeight = 510;
  BindStaff(QStringLiteral("WC_"), ui->date1098, ui->combo1146, ui->combo1147, ui->combo1149);
  BindSpecimenRow(ui->selector, ui->button1094, QStringLiteral("计算轴向应变和轴向应力"), ui->button1093);
  m_pageRecord.SetOwner(this);
  m_pageCurve.SetOwner(this);
  m_pageCurve.SetCalculateButton(ui->button1094);
  // activated is sent only for a choice by the user, so the setCurrentIndex calls in
  // LoadInstrument do not overwrite the ring coefficients.
  connect(ui->combo1102, QOverload<int>::of(&QComboBox::activated), this, [this] { OnInstrumentChanged(); });
  // The apparatus chosen is stored at once, with the ring coefficients it gives the dimensions.
  StoreWhenLeft({ui->combo1102}, [this] { return m_pageRecord.SaveSpecimenDims() && SaveSummary(); });
}

// The last store reads the boxes and both pages, so it has to come before the sheet is released
// and ui is deleted. It is also started here because a base destructor would no longer reach this
// class's Finish.
CDlgWCKY::~CDlgWCKY() {
  FinishOnce();
  ReleaseSheet();
  delete ui;
}

QPushButton* CDlgWCKY::CalculateButton() const { return ui->button1094; }
QComboBox* CDlgWCKY::Apparatus() const { return ui->combo1102; }

// An id other than these three gives null.
QLineEdit* CDlgWCKY::Edit(int id) const {
  switch (id) {
    case 1177: return ui->edit1177;
    case 1178: return ui->edit1178;
    case 1180: return ui->edit1180;
    default: return nullptr;
  }
}

// Only specimens whose SY_WCKY is -1 are offered. The placeholder for the project is left to be
// bound when the query is run.
QString CDlgWCKY::SpecimenSql() const {
  return QStringLiteral("select ZKBH,SYBH,SNBH from ShiYang WHERE GCSY = ? and SY_WCKY = -1 order by ") +
         kSpecimenOrder;
}

void CDlgWCKY::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  FillSpecimens();
  FillComboFromConfig(ui->combo1102, QStringLiteral("SELECT YSY_BH FROM WCXYSY_CS WHERE PZBZ = ? order by YSY_H,YSY_V"),
                      {formHost().Project().configSet});
  // A filled combo box selects its first entry by itself. Without this reset a specimen with no
  // stored apparatus would show that entry, and SaveSummary would write it.
  ui->combo1102->setCurrentIndex(-1);
  FillStaff();
  m_pageRecord.InitPage();
  // Without a sheet the stored values are not loaded at all.
  if (!CreateSheet(ui->layoutMain, ui->frame1151, {&m_pageRecord, &m_pageCurve})) return;
  LoadInstrument();
  m_pageRecord.LoadSpecimenDims();
  LoadSummary();
}

// ============================================================== specimens

// The dimensions first: the readings and the strengths stored with the summary follow them.
bool CDlgWCKY::LeaveSpecimen() { return m_pageRecord.SaveSpecimenDims() && SaveSummary(); }

// The summary is shown after the grids are bound to the new specimen, and the curves come last
// because they are drawn for what was just loaded.
void CDlgWCKY::OnSpecimenChanged() {
  LoadInstrument();
  ReloadRecordGrids();
  LoadSummary();
  RedrawCurvePage(m_pageCurve, CurvePage);
}

void CDlgWCKY::ReloadRecordGrids() {
  if (!Selector()->HasCurrent()) return;
  // Both grids read the same table and differ only in WC_TYLX, so each gets its own type in the
  // filter, with the borehole and specimen as bound values.
  for (int type : {CDlgWCKYJL::Undisturbed, CDlgWCKYJL::Remoulded}) {
    CTestGridCtrl* g = m_pageRecord.GridOf(type);
    if (!g) continue;
    // InitGrid takes no grid argument and works on the current one, so this must come first;
    // otherwise both filters would go to the same grid.
    SetCurrentGrid(g);
    if (!InitGrid(CDlgWCKYJL::kTable, true, true, true, false, QStringLiteral("ZKBH = ? AND SYBH = ? AND WC_TYLX = %1").arg(type),
                  {}, {}, {}, {Borehole(), Specimen()}))
      ui::messageBox(kGridFailed.arg(CDlgWCKYJL::kTable), MB_OK, this);
  }
  // The loop changed the current grid, and a missing grid is skipped in it, so the choice is made
  // explicitly afterwards.
  m_pageRecord.MakeGridCurrent(m_pageRecord.GridOf(CDlgWCKYJL::Remoulded));
  m_pageRecord.LoadSpecimenDims();
}

void CDlgWCKY::OnGridAddNew(CTestGridCtrl* grid) {
  if (!grid) return;
  // The first reading of a specimen starts at number 1 and takes part in the result: -1 in WC_SYCY
  // is the mark RefreshStrengths looks for. Later rows get neither value here.
  if (grid->RecordCount() == 0) {
    grid->Column(QStringLiteral("SYXH")).SetValue(1);
    grid->Column(QStringLiteral("WC_SYCY")).SetValue(-1);
  }
  // The grid is filtered by these two columns, so a new row needs them to belong to the specimen
  // shown.
  grid->Column(QStringLiteral("ZKBH")).SetValue(Borehole());
  grid->Column(QStringLiteral("SYBH")).SetValue(Specimen());
  CPEDAFormView::OnGridAddNew(grid);
}

// ============================================================== apparatus

void CDlgWCKY::LoadInstrument() {
  if (!Selector()->HasCurrent()) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select WC_YQBH from WuCeKangYa where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, Borehole(), Specimen()})) {
    ui::messageBox(wcmsg::kInstrumentTable);
    return;
  }
  if (rs.IsEOF()) return;
  // The match ignores case. An apparatus missing from the list gives -1, which leaves the box
  // without a selection.
  ui->combo1102->setCurrentIndex(ui->combo1102->findText(rs.GetString(QStringLiteral("WC_YQBH")), Qt::MatchFixedString));
}

// Both types are loaded with the same ring, so both edits get one coefficient. If the table has no
// entry for the apparatus, they keep their text.
void CDlgWCKY::OnInstrumentChanged() {
  if (ui->combo1102->currentIndex() < 0) return;
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("SELECT YSY_LDXS FROM WCXYSY_CS WHERE YSY_BH = ? AND PZBZ = ? "),
               {ui->combo1102->currentText(), formHost().Project().configSet})) {
    ui::messageBox(wcmsg::kParameterTable);
    return;
  }
  if (rs.IsEOF()) return;
  // The coefficient is rounded to two decimals before it reaches the edits: 1.236 becomes 1.24.
  const QString c = text::formatFixed(text::parseLeadingNumber(rs.GetString(QStringLiteral("YSY_LDXS"))), 2);
  for (int type : {CDlgWCKYJL::Undisturbed, CDlgWCKYJL::Remoulded}) m_pageRecord.Edit(type, CDlgWCKYJL::Coefficient)->setText(c);
}

// ============================================================== results

void CDlgWCKY::SetResults(double undisturbed, double remoulded, double sensitivity) {
  SetUndisturbedStrength(undisturbed);
  SetRemouldedStrength(remoulded);
  SetSensitivity(sensitivity);
}

// The member keeps the full value and the box only its two decimals, so code that needs the
// strength reads UndisturbedStrength and not the text.
void CDlgWCKY::SetUndisturbedStrength(double q) {
  m_dUndisturbed = wcUsable(q);
  ui->edit1177->setText(wcShown(m_dUndisturbed));
}

void CDlgWCKY::SetRemouldedStrength(double q) {
  m_dRemoulded = wcUsable(q);
  ui->edit1178->setText(wcShown(m_dRemoulded));
}

void CDlgWCKY::SetSensitivity(double s) {
  m_dSensitivity = wcUsable(s);
  ui->edit1180->setText(wcShown(m_dSensitivity));
}

// Works on the cells on screen and writes nothing to the database. For each type it collects the
// readings that take part, sorts them by strain and keeps where the strength was read in
// m_strength, which StrengthOf hands out.
bool CDlgWCKY::RefreshStrengths() {
  bool anyRow = false;
  for (int type : {CDlgWCKYJL::Undisturbed, CDlgWCKYJL::Remoulded}) {
    QVector<QPointF> readings;
    if (CTestGridCtrl* g = m_pageRecord.GridOf(type)) {
      // The rows as shown, the one being typed included.
      anyRow = anyRow || g->RowCount() > 0;
      const CDataGridColumn take = g->Column(QStringLiteral("WC_SYCY")), strain = g->Column(QStringLiteral("WC_ZXYB")),
                            stress = g->Column(QStringLiteral("WC_ZXYL"));
      for (int row = 0; row < g->RowCount(); ++row) {
        // Rows that do not take part are passed over here, yet they have already counted for
        // anyRow.
        if (take.CellValue(row).toInt() != -1) continue;
        const physcalc::Cell e = physcalc::cellFromVariant(strain.CellValue(row));
        const physcalc::Cell q = physcalc::cellFromVariant(stress.CellValue(row));
        // Both values must be present and above zero. From the rows (0, 0), (2, 30) and (1, 20),
        // all taking part, the first is dropped and the sort below leaves (1, 20), (2, 30).
        if (e && q && *e > 0.0 && *q > 0.0) readings.append(QPointF(*e, *q));
      }
    }
    // measuredStrength gets the readings by rising strain, whatever order they were typed in. The
    // stable sort keeps readings of equal strain in row order.
    std::stable_sort(readings.begin(), readings.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    m_strength[type] = unconfinedcalc::measuredStrength(readings);
  }
  // Neither grid holds a row. The places where the strengths were read are dropped, but the result
  // boxes stay as they are, and false tells the caller so.
  if (!anyRow) {
    m_strength[0].reset();
    m_strength[1].reset();
    return false;
  }
  // A type without a strength counts as 0, which leaves its box empty; the same goes for a
  // sensitivity that cannot be formed.
  const double qu = m_strength[0] ? m_strength[0]->stress : 0.0, qr = m_strength[1] ? m_strength[1]->stress : 0.0;
  const std::optional<double> st = unconfinedcalc::sensitivity(qu, qr);
  SetResults(qu, qr, st ? *st : 0.0);
  m_pageCurve.ShowStrengthGuides();
  return true;
}

// Only the two reading grids lead to a refresh; a notice from another grid ends with the base
// class.
void CDlgWCKY::OnGridNotify(CTestGridCtrl* grid) {
  CPEDAFormView::OnGridNotify(grid);
  if (grid &&
      (grid == m_pageRecord.GridOf(CDlgWCKYJL::Undisturbed) || grid == m_pageRecord.GridOf(CDlgWCKYJL::Remoulded)))
    ReadingsStored();
}

void CDlgWCKY::ReadingsStored() {
  // The results and curves were worked out with the readings: the form shows
  // them as stored, and the curve page draws them anew.
  ShowStoredResults();
  // A visible curve page is redrawn at once. Otherwise only its mark is cleared, which leaves the
  // drawing until the page is next shown.
  if (ActivePage() == CurvePage) m_pageCurve.Redraw();
  else m_pageCurve.ClearDrawnMark();
}

void CDlgWCKY::OnCalculate() {
  if (!Selector()->HasCurrent()) return;
  // The dimensions shown are stored first (the readings follow them), then
  // every reading's strain and stress from them (a specimen whose dimensions
  // are missing is said, and its readings keep theirs) and the summary row,
  // and the strengths and curves are worked out from the readings as they stand.
  if (!m_pageRecord.SaveSpecimenDims()) return;
  // Comes after the dimensions are stored and before the summary, because SaveSummary also writes
  // the grid rows this changes.
  m_pageRecord.CalcRecords();
  // A refused row or summary ends the calculation here, before strengths are worked out from
  // readings that were not stored.
  if (!SaveSummary()) return;
  const storedresults::SpecimenKey key{formHost().Project().id, Borehole(), Specimen()};
  physforms::StoreComputedResult(
      formHost().ProjectDb(), kWcSummary,
      [&](physforms::ResultStore& store) { return storedresults::Run(store, unconfinedresults::kStrengthsRule, key); },
      this);
  // Reads the row back whatever the computation returned, so the boxes show what is stored and not
  // what was hoped for.
  ReadingsStored();
}

// ============================================================== summary

bool CDlgWCKY::SaveSummary(const QList<QPair<QString, QVariant>>& curve) {
  // Without a specimen there is nothing to store. True keeps callers that stop on false from being
  // held up.
  if (!Selector()->HasCurrent()) return true;
  // Rows still being edited go first, because the count below sees only stored readings. A row
  // that cannot be written stops the save before the summary is touched.
  for (int type : {CDlgWCKYJL::Undisturbed, CDlgWCKYJL::Remoulded})
    if (CTestGridCtrl* g = m_pageRecord.GridOf(type); g && g->DataChanged() && !g->Update()) return false;
  const QString apparatus = ui->combo1102->currentIndex() >= 0 ? ui->combo1102->currentText() : QString();
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select count(*) from WuCeKangYaRec where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, Borehole(), Specimen()})) {
    ui::messageBox(wcmsg::kRecordTable);
    return true;
  }
  // count(*) returns a row even when nothing matches, so no test for an empty result is needed.
  const bool hasReadings = rs.GetFieldValue(0).toInt() > 0;
  rs.Close();
  // The apparatus, date, staff and a stored curve go onto the row as shown;
  // the results are worked out from the readings where they are stored. A
  // specimen without a row gets one once it has readings, for a stored
  // curve, or for a date or staff the user typed.
  QList<QPair<QString, QVariant>> shown =
      QList<QPair<QString, QVariant>>{{QStringLiteral("WC_YQBH"), apparatus}} + StaffPairs();
  shown += curve;
  // For a specimen without readings, curve or typed staff this is false: an existing row is still
  // updated, but no new one is made.
  const bool make = hasReadings || !curve.isEmpty() || StaffTyped();
  // A specimen shown without a row takes nothing the user did not give it:
  // a row made elsewhere meanwhile is left as it is, not refused for the
  // method or apparatus the boxes show.
  const QList<QPair<QString, QVariant>> none;
  // The second argument holds the values for an existing row, the last those for a new one. With
  // no row and make false both are empty; with a row and make false only the first is filled; with
  // make true both are.
  if (WriteSummaryRow(kWcSummary, HasSummaryRow() || make ? shown : none, {}, make ? shown : none)) return true;
  // Refused or failed: the form shows the row as it is stored now.
  LoadInstrument();
  ShowStoredSummary();
  return false;
}

bool CDlgWCKY::WriteDimsRow(CHeaderRow& row, const QList<QPair<QString, QVariant>>& values,
                            const QList<QPair<QString, QVariant>>& newRow) {
  return SaveShownRow(row, values, {}, newRow);
}

bool CDlgWCKY::ShowStoredSummary() {
  ReadSummaryRow(kWcSummary);
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select WC_YZWCKYQD,WC_CSWCKYQD,WC_LMD,WC_SYFZR,WC_SYDATE,WC_JSFZR,WC_XHFZR  from WuCeKangYa "
                              "where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, Borehole(), Specimen()})) {
    ui::messageBox(wcmsg::kSummaryTable);
    return false;
  }
  // Called before the test for an empty result, so the date is also dealt with for a specimen that
  // has no row; the staff are shown only from a row.
  ShowStoredDate(rs);
  if (rs.IsEOF()) {
    // Clears the boxes, which would otherwise keep the results of the specimen shown before.
    SetResults(0.0, 0.0, 0.0);
  } else {
    SetResults(rs.GetDouble(QStringLiteral("WC_YZWCKYQD"), 0.0), rs.GetDouble(QStringLiteral("WC_CSWCKYQD"), 0.0),
               rs.GetDouble(QStringLiteral("WC_LMD"), 0.0));
    ShowStoredStaff(rs);
  }
  return true;
}

void CDlgWCKY::LoadSummary() {
  if (!Selector()->HasCurrent()) return;
  // A reading still being edited is written first, so the results read below are those that go
  // with it.
  if (ActivePage() == RecordPage)
    for (int type : {CDlgWCKYJL::Undisturbed, CDlgWCKYJL::Remoulded})
      if (CTestGridCtrl* g = m_pageRecord.GridOf(type); g && g->DataChanged()) g->Update();
  // The results as stored: showing a specimen changes nothing.
  ShowStoredSummary();
}

// Touches the three results only, so a date or staff typed but not yet stored survives. Unlike
// ShowStoredSummary it leaves the boxes alone when there is no row.
void CDlgWCKY::ShowStoredResults() {
  if (!Selector()->HasCurrent()) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral(
                   "Select WC_YZWCKYQD,WC_CSWCKYQD,WC_LMD from WuCeKangYa where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, Borehole(), Specimen()}) ||
      rs.IsEOF())
    return;
  SetResults(rs.GetDouble(QStringLiteral("WC_YZWCKYQD"), 0.0), rs.GetDouble(QStringLiteral("WC_CSWCKYQD"), 0.0),
             rs.GetDouble(QStringLiteral("WC_LMD"), 0.0));
}

// Other kinds of change are ignored. Each renamed specimen is passed on as old and new key, so
// dimensions not yet stored go to the row under its new name.
void CDlgWCKY::FollowProjectChange(const ProjectChange& change) {
  if (change.kind != ProjectChange::SpecimensRenamed) return;
  for (const auto& [from, to] : change.renamed)
    m_pageRecord.FollowRename(from.borehole, from.specimen, to.borehole, to.specimen);
}

// Both stores are tried: unlike in LeaveSpecimen, refused dimensions do not keep the summary from
// being written, since the form is closing anyway.
void CDlgWCKY::Finish() {
  m_pageRecord.SaveSpecimenDims();
  SaveSummary();
}

void CDlgWCKY::ShowStoredValues() {
  ShowStoredResults();
  CSheetTestForm::ShowStoredValues();
}
