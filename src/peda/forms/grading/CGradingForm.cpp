/*
 * Runs a form that shows one soil specimen at a time: its header boxes, its grid rows and its
 * grading-curve page. A specimen chosen in the selector goes through SaveHeader first, then
 * ShowSpecimen loads the header and the rows or curve. LoadHeader fills the controls, opens the
 * header rows that a later save rests on and resets the marks; edits set the marks again.
 * StoreHeader acts on them in one transaction, which can also recompute the rows that depend on
 * the stored header. SetupControls has to run before OnInitialUpdate, because the other methods
 * work through the controls it keeps.
 */
#include "peda/forms/grading/CGradingForm.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

#include "common/SpecimenOrder.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/OpenProject.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/grading/CDlgKFSXQX.h"
#include "peda/forms/grading/CGradingRecordPage.h"
#include "peda/forms/grading/GradingCalc.h"
#include "peda/forms/grading/GradingData.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/SpecimenWrites.h"
#include "peda/formview/TestDateEdit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/GraphWnd.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"

namespace {
namespace gradingmsg {
const QString kNotANumber = QStringLiteral("请输入一个数字。");
// TakeNumber fills %1 with its upper bound, so a bound of 100 asks for a number between 0 and 100.
const QString kRange = QStringLiteral("请输入一个介于 0 和 %1 之间的数字。");
}  // namespace gradingmsg
}  // namespace

// m_headerRows gets one entry per distinct table name: a test with header KeFen and second table
// KeFenSX ends with two entries, not three, since KeFen is already there when the loop reaches it.
// An empty second table name adds none.
CGradingForm::CGradingForm(const GradingTest& test, QWidget* parent) : CPEDAFormView(parent), m_test(test) {
  setWindowTitle(test.title);
  m_nMinWidth = test.minimumSize.width();
  m_nMinHeight = test.minimumSize.height();
  // The results row too, which the grading-curve page writes for every method.
  for (const QString& table : {m_test.headerTable, m_test.secondHeaderTable, QStringLiteral("KeFen")})
    if (!table.isEmpty() && !m_headerRows.count(table)) m_headerRows[table] = std::make_unique<CHeaderRow>(this);
}

CGradingForm::~CGradingForm() = default;

// The derived form calls this once its widgets exist. Edits of staff and date only set the header
// mark here; the writing happens when a box is left or the specimen is saved.
void CGradingForm::SetupControls(const GradingFormControls& c) {
  m_c = c;
  UseSpecimenSelector(c.selector);
  // The specimen row keeps the particle-size forms' look: a list 240 wide
  // and flat steps whose tips name their keys.
  c.selector->SetStepTexts(CSpecimenSelector::SpacedFirst, CSpecimenSelector::AllKeys);
  c.selector->SetFlatSteps(240);
  c.selector->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  // Leaving a specimen saves it; a failed save keeps it.
  c.selector->beforeMove = [this] { return SaveHeader(); };
  // The new specimen is loaded only on this signal; the save of the old one belongs in beforeMove,
  // while its values are still in the controls.
  connect(c.selector, &CSpecimenSelector::specimenChanged, this, [this] { ShowSpecimen(); });
  connect(c.calculate, &QAbstractButton::clicked, this, [this] { OnCalculate(); });
  connect(c.summary, &QAbstractButton::clicked, this, [this] { OnSummaryTable(); });
  // The date is the specimen's own: none shows as none, and a written row
  // dates a specimen that has none yet.
  UseTestDate(c.date);
  // Filling a box from code raises the same signal as typing, so MarkHeaderChanged ignores it
  // while m_bLoading is set.
  for (QComboBox* combo : {c.tester, c.calculator, c.checker})
    connect(combo, &QComboBox::editTextChanged, this, [this] { MarkHeaderChanged(); });
  connect(c.date, &QDateEdit::dateChanged, this, [this] { MarkHeaderChanged(); });
  // Stays hidden until ShowCalculateButton is called with true.
  c.calculate->hide();
  StoreHeaderWhenLeft({c.tester, c.calculator, c.checker, c.date});
}

void CGradingForm::StoreHeaderWhenLeft(const QList<QWidget*>& boxes) {
  StoreWhenLeft(boxes, [this] {
    // Answers true without storing while values are being loaded, after the closing save has
    // begun, or when there is no specimen to store for.
    if (m_bLoading || m_bFinished || !HasSpecimen()) return true;
    return StoreHeader();
  });
}

// Fills the selector, then builds the sheet with the record and curve pages and shows the first
// header. With no specimen flagged for this test it stops early, so the sheet and page pointers
// stay null and the other methods have to test them.
void CGradingForm::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  // Kept so that FinishOnce can tell at closing whether this same project is still open.
  m_nProjectId = formHost().Project().id;
  m_c.selector->Fill(SpecimenQuery(), {formHost().Project().id});
  if (!HasSpecimen()) return;
  // Filling the staff lists can change their edit text, which would otherwise count as a header
  // edit.
  m_bLoading = true;
  FillStaffCombos({m_c.tester, m_c.calculator, m_c.checker});
  m_bLoading = false;
  m_pSheet = new CResizePropertySheet(windowTitle());
  m_pRecordPage = m_test.recordPage(this, m_test.recordCaption);
  m_pCurvePage = new CDlgKFSXQX(this, m_test.kind);
  m_pSheet->AddPage(m_pRecordPage, m_pRecordPage->windowTitle());
  m_pSheet->AddPage(m_pCurvePage, m_pCurvePage->windowTitle());
  QWidget* frame = m_c.sheetFrame;
  QWidget* holder = frame->parentWidget();
  m_pRecordPage->Build();
  if (!m_pSheet->Create(holder ? holder : this)) {
    delete m_pSheet;
    m_pSheet = nullptr;
    return;
  }
  // The sheet takes over the frame's slot in the layout; if there is no layout, or it does not
  // hold the frame, the sheet is placed at the frame's geometry instead.
  if (QLayout* layout = holder ? holder->layout() : nullptr; !layout || !layout->replaceWidget(frame, m_pSheet))
    m_pSheet->setGeometry(frame->geometry());
  frame->hide();
  LoadHeader();
  if (m_pGrid) m_pGrid->setFocus();
}

// The flag is a column name, which SQL cannot bind as a parameter, so it is put into the text; the
// project id stays a bound parameter that the caller supplies.
QString CGradingForm::SpecimenQuery() const {
  return QStringLiteral("select ZKBH,SYBH,SNBH from ShiYang where GCSY = ? and %1 <> 0 order by %2")
      .arg(m_test.flag, kSpecimenOrder);
}

bool CGradingForm::HasSpecimen() const { return m_c.selector && m_c.selector->HasCurrent(); }
int CGradingForm::CurrentIndex() const { return m_c.selector ? m_c.selector->CurrentIndex() : -1; }

// Without a specimen the two keys are null, keeping the list at three values for a query with
// three placeholders.
QVariantList CGradingForm::SpecimenKeys() const {
  if (!HasSpecimen()) return {formHost().Project().id, QVariant(), QVariant()};
  return {formHost().Project().id, Borehole(), Specimen()};
}
storedresults::SpecimenKey CGradingForm::ShownKey() const { return {formHost().Project().id, Borehole(), Specimen()}; }
QString CGradingForm::Borehole() const { return HasSpecimen() ? m_c.selector->Borehole() : QString(); }
QString CGradingForm::Specimen() const { return HasSpecimen() ? m_c.selector->Specimen() : QString(); }

// With a grid, its rows are bound to the new specimen; without one, the curve page is reloaded
// only if it is the active page.
void CGradingForm::ShowSpecimen() {
  LoadHeader();
  if (m_pGrid)
    InitRows();
  else if (m_pSheet && m_pSheet->GetActivePage() == m_pCurvePage)
    m_pCurvePage->ReloadSpecimen();
}

void CGradingForm::SelectSpecimen(int index) {
  if (index != CurrentIndex()) m_c.selector->MoveTo(index);
}

bool CGradingForm::SelectSpecimenByText(const QString& text) {
  const int index = m_c.selector->Combo()->findText(text, Qt::MatchExactly);
  if (index < 0) return false;
  m_c.selector->MoveTo(index);
  return true;
}

// Refills the list after specimens may have been added, renamed or removed, and finds the shown
// one again by borehole and specimen number, ignoring case. If it is still there, the header
// controls are left as they are.
void CGradingForm::RefreshGrid() {
  QString borehole, specimen;
  const bool had = GetCurrentSpecimen(&borehole, &specimen);
  m_c.selector->Fill(SpecimenQuery(), {formHost().Project().id});
  // The shown specimen by its key (its lab number may have changed).
  int index = -1;
  for (int i = 0; had && i < m_c.selector->Count(); ++i)
    if (m_c.selector->Boreholes()[i].compare(borehole, Qt::CaseInsensitive) == 0 &&
        m_c.selector->Specimens()[i].compare(specimen, Qt::CaseInsensitive) == 0)
      index = i;
  if (index >= 0) {
    m_c.selector->SetCurrentIndex(index);
    if (m_pGrid) CPEDAFormView::RefreshGrid();
    return;
  }
  // The shown specimen is gone: show the first one (nothing when none is left).
  if (m_pGrid && m_pGrid->DataChanged()) m_pGrid->CancelUpdate();
  m_c.selector->SetCurrentIndex(m_c.selector->Count() > 0 ? 0 : -1);
  LoadHeader();
  if (m_pGrid)
    InitRows();
  else if (m_pCurvePage && m_pSheet && m_pSheet->GetActivePage() == m_pCurvePage)
    m_pCurvePage->ReloadSpecimen();
}

// ---------------------------------------------------------------- rows

void CGradingForm::InitRows() {
  // Binding comes first: LayOutRows needs the new specimen's data source and its row count to
  // decide whether anything has to be laid out.
  BindRows();
  LayOutRows();
  m_bRowsEdited = false;
  if (m_pGrid) m_pGrid->setFocus();
}

void CGradingForm::LayOutRows() {
  // A specimen that already has rows is left alone, so the configured rows are not added a second
  // time.
  if (!m_pGrid || !m_pGrid->DataSource() || !HasSpecimen() || m_pGrid->RecordCount() > 0) return;
  LaidOutRows laidOut;
  if (!NewRows(&laidOut) || laidOut.rows.isEmpty()) return;
  CADORecordset* rs = m_pGrid->DataSource();
  rs->SetShownRowsStoredTogether(true);
  // These three keys match the ones AppendConfiguredRows puts at the front of each row; the test
  // adds the columns that tell its rows apart within the specimen.
  const QStringList identity = QStringList{QStringLiteral("GCSY"), QStringLiteral("ZKBH"), QStringLiteral("SYBH")} + laidOut.identity;
  for (const auto& row : laidOut.rows) rs->AppendShownRow(row, identity);
  m_pGrid->Rebind();
}

bool CGradingForm::BindRows() {
  if (!m_pGrid) return false;
  // Null keys match no row, since an SQL comparison with NULL is not true; without a specimen the
  // grid is bound but empty.
  QVariantList params{QVariant(), QVariant()};
  if (HasSpecimen()) params = {Borehole(), Specimen()};
  // No rows are typed under blank keys: without a specimen the grid takes no new row.
  const bool ok = InitGrid(RowTable(), HasSpecimen(), true, true, false, QStringLiteral("ZKBH = ? AND SYBH = ?"), {}, {}, {}, params);
  if (!ok) AfxMessageBox(kGridFailed.arg(RowTable()));
  return ok;
}

// True when there is no grid or nothing is pending; otherwise the outcome of committing the row.
bool CGradingForm::SettleRows() { return !m_pGrid || !m_pGrid->DataChanged() || m_pGrid->Update(); }

// Shows the header and takes it as the new starting point for edits. The header rows are reopened
// even when ShowHeader fails, but then the marks keep their values and HeaderShown is not called.
void CGradingForm::LoadHeader() {
  m_bLoading = true;
  const bool shown = ShowHeader();
  openHeaderRows();
  m_bLoading = false;
  if (!shown) return;
  // Runs after loading has ended, so what it does to the controls may set the header mark; the
  // mark is therefore cleared after it, not before.
  HeaderShown();
  m_bHeaderChanged = false;
  // Stored rows count as current until MarkRowsEdited says otherwise.
  m_bRowsCalculated = true;
}

void CGradingForm::ShowStoredValues() {
  // Reloading would overwrite typed values, so it is skipped while the header is changed or a grid
  // row is pending. The base class is called either way.
  if (HasSpecimen() && !m_bHeaderChanged && !(m_pGrid && m_pGrid->DataChanged())) {
    // Rows still to be calculated stay so: showing the header calculates nothing.
    const bool calculated = m_bRowsCalculated;
    LoadHeader();
    m_bRowsCalculated = calculated;
  }
  CPEDAFormView::ShowStoredValues();
}

// Commits the grid, stores the header, then calculates if needed. Only the first two can hold the
// specimen; OnCalculate reports no result. When StoreHeader has already recomputed the rows they
// are marked calculated, so the default RowsNeedCalculating does not ask for it again.
bool CGradingForm::SaveHeader() {
  if (!SettleRows() || !StoreHeader()) return false;
  if (RowsNeedCalculating()) OnCalculate();
  return true;
}

// Checks and reads the typed values first, then writes header and dependent rows in one
// transaction, and shows messages and refreshed rows only after the commit. Returns true without
// writing when neither header nor rows were edited.
bool CGradingForm::StoreHeader() {
  // SaveHeader has settled the grid already, but StoreHeaderWhenLeft calls this method directly.
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  // Edited rows alone also cause a header write, so a specimen with readings gets its header row
  // even if no header box was touched.
  const bool write = m_bHeaderChanged || m_bRowsEdited;
  if (write && !ExchangeHeader(true)) return false;
  if (write && HasSpecimen()) {
    // A header row is never written for a specimen the project no longer has.
    if (!specimenwrite::CheckBeforeWrite(formHost().ProjectDb(), formHost().Project().id, m_test.title, Borehole(),
                                         Specimen())) {
      RereadAfterSpecimenGone(Borehole(), Specimen());
      return false;
    }
    // Collected after ExchangeHeader has accepted the typed numbers, and before the transaction
    // opens.
    const QList<HeaderRow> writes = HeaderWrites();
    // What the stored rows were computed from before this save.
    const bool follow = RowsFollowStoredHeader();
    bool recompute = false;
    StoredRowsOutcome rows;
    const physforms::ResultOutcome outcome = physforms::StoreComputedResult(
        formHost().ProjectDb(), m_test.headerTable,
        [&](physforms::ResultStore& store) {
          // Clears refusals left by an earlier attempt; the failure branch below reads these marks
          // to decide whether to reload the header.
          for (const HeaderRow& row : writes) headerRow(row.table).SetRefused(false);
          adoptOwnRows();
          // Has to be read before StoreWithHeader and the row writes, or the comparison would see
          // only new values. If a stored share of 60 becomes 55, the two lists differ and the rows
          // are recomputed; if only the tester's name changed, they are equal and the rows stay.
          const QVariantList inputsBefore = follow ? StoredRowInputs() : QVariantList();
          if (!StoreWithHeader(store)) return false;
          for (const HeaderRow& row : writes)
            if (!SaveShownRow(headerRow(row.table), row.values, {}, row.values)) return store.Told();
          // A header value the rows are computed from changed: the rows follow the
          // header as stored now, in this transaction, or nothing of the save is kept.
          recompute = follow && StoredRowInputs() != inputsBefore;
          if (!recompute) return true;
          // Reads the header just written in this still open transaction. A refusal here also
          // drops the header writes made above.
          rows = StoredRowsFromHeader();
          if (!rows.refusal.isEmpty()) return store.Refuse(rows.refusal);
          return store.Run(rows.updates, RowTable());
        },
        this);
    if (outcome != physforms::ResultOutcome::Stored) {
      const bool refused = std::any_of(writes.begin(), writes.end(),
                                       [&](const HeaderRow& row) { return headerRow(row.table).Refused(); });
      // A row refused shows the specimen as stored; otherwise the header rows
      // stand as they were read and the values typed stay shown, to be put right.
      if (refused)
        LoadHeader();
      else
        openHeaderRows();
      return false;
    }
    // The rows as this save left them (or made them) are what the next save rests on.
    openHeaderRows();
    // The lines and boxes gathered inside the transaction are shown only now, so nothing is
    // announced for a save that was not kept.
    if (recompute) {
      for (const QString& line : rows.lines) OutputMessage(line);
      for (const QString& box : rows.boxes) AfxMessageBox(box);
      m_bRowsCalculated = true;
      if (!rows.updates.isEmpty()) {
        if (m_pGrid) CPEDAFormView::RefreshGrid();
        NameStoredRows();
      }
    }
  }
  return true;
}

// Sets two marks with separate effects: the edited mark makes StoreHeader write the header, the
// cleared calculated mark makes SaveHeader recalculate for tests that keep the default
// RowsNeedCalculating.
void CGradingForm::MarkRowsEdited() {
  m_bRowsEdited = true;
  m_bRowsCalculated = false;
}

void CGradingForm::MarkHeaderChanged() {
  if (!m_bLoading) m_bHeaderChanged = true;
}

// Does nothing without a specimen, so a new row is not given blank keys.
void CGradingForm::FillNewRowKeys(const QString& includeField) {
  if (!m_pGrid || !HasSpecimen()) return;
  m_pGrid->Column(QStringLiteral("ZKBH")).SetValue(Borehole());
  m_pGrid->Column(QStringLiteral("SYBH")).SetValue(Specimen());
  m_pGrid->Column(includeField).SetValue(-1);
}

void CGradingForm::WriteCells(std::initializer_list<CellResult> cells) {
  // An unset value leaves its cell untouched, whereas a value that is set but holds no number is
  // still passed on to the cell.
  for (const CellResult& c : cells)
    if (c.value) physforms::SetCell(m_pGrid, QString::fromLatin1(c.field), *c.value);
}

// Runs `compute` and its updates in one transaction. If `compute` returns false, its updates are
// not run. An empty list of updates still counts as calculated, but then the grid is not refreshed
// and no rows are named.
bool CGradingForm::StoreCalculation(
    const std::function<bool(physforms::ResultStore& store, Statements* updates)>& compute) {
  Statements updates;
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(
      formHost().ProjectDb(), RowTable(),
      [&](physforms::ResultStore& store) {
        // Each call starts from an empty list, so only the updates it computed itself are run.
        updates.clear();
        return compute(store, &updates) && store.Run(updates, RowTable());
      },
      this);
  if (outcome != physforms::ResultOutcome::Stored) return false;
  if (m_pGrid && !updates.isEmpty()) CPEDAFormView::RefreshGrid();
  if (!updates.isEmpty()) NameStoredRows();
  m_bRowsCalculated = true;
  return true;
}

void CGradingForm::OnFormatTextGrid(CTestGridCtrl* grid, int column, QVariant& value, qint64) {
  if (grid) physforms::FormatFixedDecimals(grid->m_strTable, grid->Column(column).DataField(), value);
}

// ---------------------------------------------------------------- header

void CGradingForm::ShowStaffAndDate(const CADORecordset& rs, const QString& prefix) {
  auto field = [&](const char* name) { return rs.GetString(prefix + QLatin1String(name)); };
  // When the specimen has no row the previous names remain in the boxes, and AddStaffAndDate will
  // take them as they stand.
  if (!rs.IsEOF()) {
    m_c.tester->setEditText(field("_SYFZR"));
    m_c.calculator->setEditText(field("_JSFZR"));
    m_c.checker->setEditText(field("_XHFZR"));
  }
  testdate::Show(m_c.date, rs.IsEOF() ? QString() : field("_SYDATE"));
}

void CGradingForm::AddStaffAndDate(const QString& prefix, HeaderRow* row) const {
  const QString date = testdate::Text(m_c.date);
  row->add(prefix + QLatin1String("_SYFZR"), m_c.tester->currentText());
  row->add(prefix + QLatin1String("_JSFZR"), m_c.calculator->currentText());
  row->add(prefix + QLatin1String("_XHFZR"), m_c.checker->currentText());
  row->add(prefix + QLatin1String("_SYDATE"), date.isEmpty() ? QVariant() : QVariant(date));
}

// Returns the entry for the table, making a closed one if there is none; such a new entry is
// opened by the next openHeaderRows.
CHeaderRow& CGradingForm::headerRow(const QString& table) {
  auto& row = m_headerRows[table];
  if (!row) row = std::make_unique<CHeaderRow>(this);
  return *row;
}

// Closes every row first, so that without a specimen none stays open on the previous one.
void CGradingForm::openHeaderRows() {
  for (auto& [table, row] : m_headerRows) row->Close();
  if (!hasFormHost() || !HasSpecimen()) return;
  // Taken before the rows are opened: if another program commits in between, the number is already
  // out of date and adoptOwnRows adopts nothing.
  m_nShownDataVersion = formHost().ProjectDb().DataVersion();
  for (auto& [table, row] : m_headerRows)
    row->OpenOn(&formHost().ProjectDb(), table, formHost().Project().id, Borehole(), Specimen());
}

// An open row at its end means the specimen was looked up and had no row in the table; that counts
// as not shown.
bool CGradingForm::hasShownRow(const QString& table) const {
  const auto it = m_headerRows.find(table);
  return it != m_headerRows.end() && it->second->IsOpen() && !it->second->IsEOF();
}

void CGradingForm::adoptOwnRows() {
  if (formHost().ProjectDb().DataVersion() != m_nShownDataVersion) return;
  for (auto& [table, row] : m_headerRows) {
    QString error;
    // Only a row that was read as missing and is stored by now is read again. A row that was read
    // with values keeps them as its basis, so changes made to it since can still be noticed.
    if (row->IsOpen() && row->IsEOF() && row->StoredRows(&error) > 0) row->Requery();
  }
}

bool CGradingForm::WriteCurveResults(const QString& table, const QList<QPair<QString, QVariant>>& values,
                                     bool makeMissing) {
  // The last argument holds the values for making a missing row; left empty, no row is made.
  return HasSpecimen() && SaveShownRow(headerRow(table), values, {}, makeMissing ? values : QList<QPair<QString, QVariant>>{});
}

// Passes no values for a missing row, unlike StoreHeader. On failure the header is reloaded, which
// replaces whatever is typed in its boxes.
bool CGradingForm::WriteHeaderNow(const QString& table, const QList<QPair<QString, QVariant>>& values) {
  if (SaveShownRow(headerRow(table), values)) return true;
  LoadHeader();
  return false;
}

bool CGradingForm::AppendConfiguredRows(
    const QString& query, const QStringList& identity,
    const std::function<QList<QPair<QString, QVariant>>(const CADORecordset&)>& valuesOf, LaidOutRows* rows) {
  CADORecordset rs(&formHost().ConfigDb());
  // A query that fails leaves `rows` untouched.
  if (!rs.Open(query, {formHost().Project().configSet})) return false;
  rows->identity = identity;
  const QList<QPair<QString, QVariant>> keys{{QStringLiteral("GCSY"), formHost().Project().id},
                                             {QStringLiteral("ZKBH"), Borehole()},
                                             {QStringLiteral("SYBH"), Specimen()}};
  // The three keys go in front of the test's own values: a query giving five configuration rows
  // yields five rows, each beginning with the same keys.
  for (; !rs.IsEOF(); rs.MoveNext()) rows->rows.append(keys + valuesOf(rs));
  return true;
}

bool CGradingForm::TakeNumber(QLineEdit* edit, float* out, bool validate, int decimals, double max) {
  const QString t = edit->text().trimmed();
  double v = 0.0;
  // The range counts only when max is above 0: with max 100, "101" and "-1" are refused, while
  // with max 0 any number that parses is taken, negative ones too. An empty edit skips the check
  // and gives 0. On refusal `out` keeps its old value.
  if (!t.isEmpty() && (!text::parseNumber(t, &v) || (max > 0.0 && (v < 0.0 || v > max)))) {
    if (validate) {
      AfxMessageBox(max > 0.0 ? gradingmsg::kRange.arg(max) : gradingmsg::kNotANumber);
      edit->setFocus();
      edit->selectAll();
    }
    return false;
  }
  // As the header row will hold it: single precision written with its decimals.
  *out = static_cast<float>(physcalc::asWritten(static_cast<double>(static_cast<float>(v)), decimals));
  return true;
}

QString CGradingForm::NumberText(const QVariant& v, int decimals) {
  const physcalc::Cell c = physcalc::cellFromVariant(v);
  return c ? text::formatFixedTrimmed(*c, decimals) : QString();
}

// ---------------------------------------------------------------- commands

void CGradingForm::ShowCalculateButton(bool show) { m_c.calculate->setVisible(show); }

void CGradingForm::OnSummaryTable() {
  // What the technician sees in the summary is what the form holds.
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  // SaveHeader shows its own messages; when it fails the summary is not opened.
  if (HasSpecimen() && !SaveHeader()) return;
  RunOnMainWindow(cmd::GradingSummary);
}

void CGradingForm::OnSwitchTo(unsigned command, const QString& title) {
  // Read before the command runs, since that opens or activates another form.
  const QString text = m_c.selector->Combo()->currentText();
  if (!hasFormHost() || !formHost().MainWindow()) return;
  formHost().RunCommand(command);
  QWidget* view = nullptr;
  if (!formHost().FindViewByTitle(title, &view, true)) return;
  // The other form lists only specimens carrying its own flag; if this one is not among them, it
  // keeps the specimen it shows.
  if (auto* other = qobject_cast<CGradingForm*>(view)) other->SelectSpecimenByText(text);
}

void CGradingForm::FinishOnce() {
  if (m_bFinished) return;
  // Set before saving, so a second call does not save again and boxes that lose the focus while
  // the form closes store nothing through StoreHeaderWhenLeft.
  m_bFinished = true;
  // Nothing is written once the project the form belongs to has been closed.
  if (!IsOwnProjectOpen(m_nProjectId)) return;
  if (HasSpecimen()) SaveHeader();
}

void CGradingForm::wheelEvent(QWheelEvent* event) {
  // Once the curve page exists the wheel event is accepted here and goes no further; without that
  // page it gets the base class's handling.
  if (m_pCurvePage) {
    m_pCurvePage->GraphWnd().MouseWheel(0, static_cast<short>(event->angleDelta().y()),
                                       event->globalPosition().toPoint());
    event->accept();
    return;
  }
  CPEDAFormView::wheelEvent(event);
}

void CGradingForm::closeEvent(QCloseEvent* event) {
  FinishOnce();
  CPEDAFormView::closeEvent(event);
}
