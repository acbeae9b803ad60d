/*
 * Runs the load-step page of the consolidation form: a grid over GuJieRec1 with a line above it
 * naming the formula its rows fit. An edited cell arrives through OnColUpdated, which warns of
 * falling readings and, for the standard method, computes that row from the form's H0, e0 and
 * instrument. Work on the whole specimen goes through the form or a ResultStore transaction, after
 * the pending grid row has been committed. The form pointer must be set before OnInitDialog builds
 * the grid, as the other methods do nothing without both. Free functions at the top list the
 * specimens that take the test and refill the selector.
 */
#include "peda/forms/consolidation/CDlgGJData.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "common/SpecimenOrder.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/consolidation/CDlgGJ.h"
#include "peda/forms/consolidation/ConsolidometerCalibration.h"
#include "peda/formview/CGridPageLeave.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"

namespace {
const QString kTable = QStringLiteral("GuJieRec1");
const QString kPressure = QStringLiteral("GJ_JYYL");
const QString kReading = QStringLiteral("GJ_SYZBXL");
const QString kHeight = QStringLiteral("GJ_YSHSYGG");
const QString kVoidRatio = QStringLiteral("GJ_SYKXB");
}  // namespace

// The project id is the one parameter. TakesConsolidationTest repeats the same SY_GJSY = -1
// condition, so a change to one must be made in the other, or a refill would look for a specimen
// the list does not hold.
const QString kConsolidationSpecimens =
    QStringLiteral("select ZKBH,SYBH,SNBH from ShiYang where GCSY = ? and SY_GJSY = -1 order by ") + kSpecimenOrder;

// `readable` separates a failed query from a specimen that no longer takes the test: both return
// false, but only the second may lead the caller to leave the specimen.
bool TakesConsolidationTest(const QString& borehole, const QString& specimen, bool* readable) {
  CADORecordset rs(&formHost().ProjectDb());
  *readable = rs.Open(QStringLiteral("select 1 from ShiYang where GCSY = ? and SY_GJSY = -1 and ZKBH = ? COLLATE NOCASE "
                                     "and SYBH = ? COLLATE NOCASE"),
                      {formHost().Project().id, borehole, specimen});
  return *readable && !rs.IsEOF();
}

// Refills the list while keeping the shown specimen if it still takes the test. Unchanged covers
// an unreadable table, a refused save and a failed refill; Same and Other tell the caller whether
// the specimen on screen is still the one shown before.
SpecimenRefill RefillConsolidationSpecimens(CSpecimenSelector* selector, const std::function<bool()>& save) {
  const bool had = selector->HasCurrent();
  const QString borehole = selector->Borehole(), specimen = selector->Specimen();
  bool readable = true;
  const bool same = had && TakesConsolidationTest(borehole, specimen, &readable);
  if (!readable) return SpecimenRefill::Unchanged;
  // Must run before Refill, while the selector still names the specimen being left. A specimen
  // that stays is not saved here.
  if (!same && had && !save()) return SpecimenRefill::Unchanged;
  if (!selector->Refill(kConsolidationSpecimens, {formHost().Project().id})) return SpecimenRefill::Unchanged;
  if (same) {
    // Looked up again by its numbers, since specimens added or removed before it shift its index:
    // third in the old list, it may be fourth in the new one.
    selector->SetCurrentIndex(selector->IndexOf(borehole, specimen));
    return SpecimenRefill::Same;
  }
  // An empty list gets index -1, no current specimen.
  selector->SetCurrentIndex(selector->Count() > 0 ? 0 : -1);
  return SpecimenRefill::Other;
}

CDlgGJData::CDlgGJData(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CDlgGJData"));
  setWindowTitle(QStringLiteral("固结数据"));
}

// Builds the page once: a later call finds m_pGrid set and returns true without a second layout.
// Without a form it returns false and can be called again.
bool CDlgGJData::OnInitDialog() {
  if (!m_pForm || m_pGrid) return m_pGrid != nullptr;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_pFormula = new QLabel(this);
  m_pFormula->setObjectName(QStringLiteral("labelFormula"));
  m_pFormula->setWordWrap(true);
  layout->addWidget(m_pFormula);
  m_wndGrid.setObjectName(QStringLiteral("grid1056"));
  layout->addWidget(&m_wndGrid);
  m_pGrid = &m_wndGrid;
  m_pForm->ConnectPageGrid(m_pGrid);
  m_pForm->SetCurrentGrid(m_pGrid);
  m_pForm->m_pLoadStepGrid = m_pGrid;
  m_pLeave = new CGridPageLeave(m_pForm, this);
  m_pLeave->Watch(m_pGrid);
  // A failed binding is told, but the page still counts as built.
  if (!m_pForm->BindPageGrid(m_pGrid, kTable, true)) AfxMessageBox(CDlgGJ::kGridFailed.arg(kTable));
  m_wndGrid.show();
  return true;
}

void CDlgGJData::OnSetActive() {
  if (!m_pGrid || !m_pForm) return;
  ShowGrid(m_pForm, m_pGrid);
  m_pForm->LoadRecords();
}

bool CDlgGJData::commitRow() { return CGridPageLeave::CommitPendingRow(m_pForm, m_pGrid); }

// A refused leave returns before the form's current grid is touched. That grid is cleared only if
// it is still this one, so a grid another page has made current stays.
bool CDlgGJData::OnKillActive() {
  if (m_pLeave && !m_pLeave->CanLeave()) return false;
  if (m_pGrid && m_pForm && m_pForm->GetCurrentGrid() == m_pGrid) m_pForm->SetCurrentGrid(nullptr);
  return true;
}

// Handles only the two errors of a value that does not fit its column's type; false leaves other
// codes to the caller.
bool CDlgGJData::OnError(int code, const QString& text, int& response) {
  if (code != kErrTypeMismatch && code != kErrNotIntegral) return false;
  AfxMessageBox(CPEDAFormView::TypeMismatchText(text));
  response = 0;
  return true;
}

void CDlgGJData::OnColUpdated(int column) {
  if (!m_pForm || !m_pGrid) return;
  const QString field = column >= 0 && column < m_pGrid->ColumnCount() ? m_pGrid->Column(column).DataField() : QString();
  // Either value can make a step fall or stop falling, and the neighbouring steps with it, so the
  // whole display is redrawn while the message is limited to the edited row.
  if (field.compare(kPressure, Qt::CaseInsensitive) == 0 || field.compare(kReading, Qt::CaseInsensitive) == 0) {
    TellFallingReadings(true);
    m_pGrid->RefreshDisplay();
  }
  m_pForm->m_bRecordsUnchanged = false;
  m_nEdited = 1;
  // Quick method: every row depends on the last reading, so the rows follow
  // when the row is written (FollowMethod); the standard formula computes the row at once.
  if (m_pForm->MethodIndex() == 1) return;
  CalcRow(column);
  ShowFormula();
}

// Puts grid row i at index i, empty cells included, so the row number in each result can be used
// directly as a grid row by the callers.
std::vector<gjcalc::FallingReading> CDlgGJData::falling() const {
  if (!m_pGrid) return {};
  const int n = m_pGrid->RecordCount();
  std::vector<gjcalc::StepRow> rows(static_cast<size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) {
    rows[size_t(i)].pressure = physcalc::cellFromVariant(m_pGrid->Column(kPressure).CellValue(i));
    rows[size_t(i)].reading = physcalc::cellFromVariant(m_pGrid->Column(kReading).CellValue(i));
  }
  return gjcalc::fallingReadings(rows);
}

// Keyed by bookmark, not row number, because the form's row style event identifies a row by its
// bookmark.
QHash<qint64, QString> CDlgGJData::FallingRows() const {
  QHash<qint64, QString> out;
  for (const gjcalc::FallingReading& f : falling()) out.insert(m_pGrid->RowBookmark(f.row), gjcalc::fallingReadingText(f));
  return out;
}

// With `currentRowOnly` an edit reports just its own row; before a calculation all falling steps
// are told.
void CDlgGJData::TellFallingReadings(bool currentRowOnly) {
  if (!m_pGrid || !m_pForm) return;
  QString borehole, specimen;
  if (!m_pForm->GetCurrentSpecimen(&borehole, &specimen)) return;
  const int current = m_pGrid->RowOfBookmark(m_pGrid->Bookmark());
  for (const gjcalc::FallingReading& f : falling()) {
    if (currentRowOnly && f.row != current) continue;
    const QVariant number = m_pGrid->ColumnIndex(QStringLiteral("GJ_JZXH")) >= 0
                                ? m_pGrid->Column(QStringLiteral("GJ_JZXH")).CellValue(f.row)
                                : QVariant();
    // A step without a number is named by its place: grid row 2 reads as step 3.
    const QString step = number.isNull() ? QString::number(f.row + 1) : number.toString();
    OutputMessage(QStringLiteral("固结: 试样%1-%2第%3级(%4kPa)的").arg(borehole, specimen, step, text::formatFixed(f.pressure, 1)) +
                  gjcalc::fallingReadingText(f));
  }
}

void CDlgGJData::OnColumnNotify(int) { m_nEdited = 1; }

// Fills the new row's keys from the current specimen; without one the row is left as it is.
void CDlgGJData::OnAddNew() {
  if (!m_pGrid || !m_pForm) return;
  QString borehole, specimen;
  if (!m_pForm->GetCurrentSpecimen(&borehole, &specimen)) return;
  CTestGridCtrl& g = *m_pGrid;
  g.Column(QStringLiteral("ZKBH")).SetValue(borehole);
  g.Column(QStringLiteral("SYBH")).SetValue(specimen);
  // A typed step takes part, is a loading step and comes after the others.
  if (g.ColumnIndex(QStringLiteral("GJ_SFCY")) >= 0) g.Column(QStringLiteral("GJ_SFCY")).SetValue(-1);
  if (g.ColumnIndex(QStringLiteral("GJ_SFHT")) >= 0) g.Column(QStringLiteral("GJ_SFHT")).SetValue(0);
  // The next number follows the highest stored one, not the row count: steps 1, 2 and 5 give 6.
  // With no stored steps max() is null, which reads as 0 and gives 1. If the query fails the
  // number is left alone.
  if (g.ColumnIndex(QStringLiteral("GJ_JZXH")) >= 0 && hasFormHost()) {
    CADORecordset rs(&formHost().ProjectDb());
    if (rs.Open(QStringLiteral("select max(GJ_JZXH) as N from GuJieRec1 where GCSY = ? and ZKBH = ? and SYBH = ?"),
                {formHost().Project().id, borehole, specimen}))
      g.Column(QStringLiteral("GJ_JZXH")).SetValue(rs.GetInt(QStringLiteral("N"), 0) + 1);
  }
  m_nEdited = 1;
}

// The void ratio is not refused here, which is why CalcRow has to respect one typed over.
bool CDlgGJData::RefusesColumn(int column) const {
  if (!m_pGrid || column < 0 || column >= m_pGrid->ColumnCount()) return false;
  const QString field = m_pGrid->Column(column).DataField();
  return field.compare(kHeight, Qt::CaseInsensitive) == 0 ||
         field.compare(QLatin1String("GJ_GJXS"), Qt::CaseInsensitive) == 0;
}

// Empty when the lookup fails, so each caller decides what a missing deformation means.
std::optional<double> CDlgGJData::deformation(double p, const QString& instrument) {
  float d = 0.0f;
  if (!GetInstrumentDeformation(static_cast<float>(p), instrument, &d)) return std::nullopt;
  return static_cast<double>(d);
}

// Computes height and void ratio of the current row only. Returns 1 when the row was computed or a
// typed-over value was kept, 0 when an input is missing.
int CDlgGJData::CalcRow(int column) {
  if (!m_pGrid || !m_pForm || m_pGrid->CurrentRow() < 0) return 0;
  // A value typed over its computed column (the void ratio) stays until its reading is edited.
  if (column >= 0 && column < m_pGrid->ColumnCount() &&
      m_pForm->ColumnTyping(kTable, m_pGrid->Column(column).DataField()) == CFieldInfo::Typing::TypedOver)
    return 1;
  // Reads the header controls into the form's fields first; H0, e0 and the instrument used below
  // would otherwise be those from before the last typing. A value out of bounds stops the
  // calculation.
  if (!m_pForm->UpdateData(true)) return 0;
  if (m_pForm->m_fH0 < 1e-6) {
    OutputMessage(gjcalc::msg::kNoHeight);
    return 0;
  }
  gjcalc::StepRow row;
  row.pressure = physforms::CellOf(m_pGrid, kPressure);
  // A step still being typed lacks its pressure or reading; that is normal, so no message is
  // given.
  if (!row.pressure) return 0;
  row.reading = physforms::CellOf(m_pGrid, kReading);
  if (!row.reading) return 0;
  row.voidRatio = physforms::CellOf(m_pGrid, kVoidRatio);
  const QString instrument = m_pForm->m_strInstrument.trimmed();
  if (instrument.isEmpty()) {
    OutputMessage(gjcalc::msg::kNoInstrumentRow);
    return 0;
  }
  // A failed lookup counts as zero deformation, so the row is still computed.
  const double d = deformation(*row.pressure, instrument).value_or(0.0);
  gjcalc::computeStep(row, m_pForm->m_fH0, m_pForm->m_fE0, d);
  physforms::SetCell(m_pGrid, kHeight, row.height);
  physforms::SetCell(m_pGrid, kVoidRatio, row.voidRatio);
  return 1;
}

// Reads cells by row number, which leaves the current row where it is. The caller must have
// checked m_pGrid.
std::vector<gjcalc::StepRow> CDlgGJData::gridRows() {
  CTestGridCtrl& g = *m_pGrid;
  const int n = g.RecordCount();
  std::vector<gjcalc::StepRow> rows(static_cast<size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) {
    rows[i].pressure = physcalc::cellFromVariant(g.Column(kPressure).CellValue(i));
    rows[i].reading = physcalc::cellFromVariant(g.Column(kReading).CellValue(i));
    rows[i].height = physcalc::cellFromVariant(g.Column(kHeight).CellValue(i));
    rows[i].voidRatio = physcalc::cellFromVariant(g.Column(kVoidRatio).CellValue(i));
  }
  return rows;
}

void CDlgGJData::RecalcAll() {
  if (m_pForm) m_pForm->OnCalculate();
}

// Runs the calculation on a copy of the rows just for its message; the computed rows are dropped
// and the grid keeps its values. The pending row is committed first so that the copy includes it.
void CDlgGJData::TellBeforeCalculating() {
  if (!m_pGrid || !m_pForm || !hasFormHost()) return;
  m_bWriting = true;
  const bool committed = commitRow();
  m_bWriting = false;
  if (!committed) return;
  TellFallingReadings(false);
  std::vector<gjcalc::StepRow> rows = gridRows();
  gjcalc::RecalcInput in;
  in.h0 = m_pForm->m_fH0;
  in.e0 = m_pForm->m_fE0;
  in.quick = m_pForm->MethodIndex() == 1;
  in.instrument = m_pForm->m_strInstrument.trimmed();
  const QString instrument = in.instrument;
  QString message;
  gjcalc::recalcSteps(rows, in, [&](double p) { return deformation(p, instrument); }, &message);
  if (!message.isEmpty()) OutputMessage(message);
}

// Compares the rows as they stand with both formulas and changes none of them.
void CDlgGJData::ShowFormula() {
  if (!m_pFormula || !m_pGrid || !m_pForm || !hasFormHost()) return;
  gjcalc::RecalcInput in;
  in.h0 = m_pForm->m_fH0;
  in.e0 = m_pForm->m_fE0;
  in.quick = m_pForm->MethodIndex() == 1;
  in.instrument = m_pForm->m_strInstrument.trimmed();
  // Looked up without boxes: the line only says what the rows are.
  const auto lookup = [&](double p) -> std::optional<double> {
    float d = 0.0f;
    if (!GetInstrumentDeformation(formHost().ConfigDb(), formHost().Project().configSet, static_cast<float>(p),
                                  in.instrument, &d, false))
      return std::nullopt;
    return static_cast<double>(d);
  };
  const gjcalc::FormulaCheck check = gjcalc::formulaOfRows(gridRows(), in, lookup);
  m_pFormula->setText(gjcalc::formulaText(check, in.quick));
  // Red when the rows fit neither formula or fit the method not chosen: standard rows under the
  // quick method, for instance. Any other result of the check keeps the normal colour.
  const bool mismatch = check.formula == gjcalc::StepFormula::Neither ||
                        (check.formula == gjcalc::StepFormula::Standard && in.quick) ||
                        (check.formula == gjcalc::StepFormula::Quick && !in.quick);
  m_pFormula->setStyleSheet(mismatch ? QStringLiteral("color: #c00000;") : QString());
}

// Raises the pressure of every step of the specimen by P0 in one transaction. With P0 = 50, a step
// of 100 becomes 150 and an empty one 50.
void CDlgGJData::AddP0(float p0) {
  if (!m_pGrid || !m_pForm || !hasFormHost()) return;
  if (!commitRow()) return;
  CTestGridCtrl& g = *m_pGrid;
  const int n = g.RecordCount();
  if (n == 0) return;
  // The loop below moves the current row, so the user's place is kept here and restored after
  // storing.
  const qint64 bookmark = g.Bookmark();
  // Every pressure raised, or none.
  const auto raise = [&](physforms::ResultStore& store) {
    for (int i = 0; i < n; ++i) {
      g.SetCurrentRow(i);
      // An empty pressure becomes P0 itself.
      const double p = physcalc::cellFromVariant(g.Column(kPressure).Value()).value_or(0.0) + static_cast<double>(p0);
      g.Column(kPressure).SetValue(physcalc::asWritten(p, 6));
      // A row left unchanged, as with a P0 of 0, is not written. The first failed update ends the
      // loop and fails the whole store.
      if (g.DataChanged() && !g.Update()) return store.Fail();
    }
    return true;
  };
  m_bWriting = true;
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(formHost().ProjectDb(), kTable, raise, m_pForm);
  m_bWriting = false;
  if (outcome != physforms::ResultOutcome::Stored) {
    // Rows already raised in the grid would still show the new pressures although nothing was
    // stored, so they are read again.
    m_pForm->RequeryGrid(m_pGrid);
    return;
  }
  if (bookmark != 0) g.SetBookmark(bookmark);
  m_nEdited = 1;
  m_pForm->m_bRecordsUnchanged = false;
  m_pForm->FollowStored();
}
