#include "peda/forms/grading/CGradingForm.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLayout>
#include <QLineEdit>
#include <QWheelEvent>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/grading/CDlgKFSXQX.h"
#include "peda/forms/grading/CGradingRecordPage.h"
#include "peda/forms/grading/GradingCalc.h"
#include "peda/forms/grading/GradingData.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/TestDateEdit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/GraphWnd.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"

namespace {
namespace gradingmsg {
const QString kGridFailed = QStringLiteral("%1表格初始化失败!");
const QString kNotANumber = QStringLiteral("请输入一个数字。");
const QString kRange = QStringLiteral("请输入一个介于 0 和 %1 之间的数字。");
}  // namespace gradingmsg
}  // namespace

CGradingForm::CGradingForm(int kind, QWidget* parent) : CPEDAFormView(parent), m_nKind(kind) {}

CGradingForm::~CGradingForm() = default;

void CGradingForm::SetupControls(const GradingFormControls& c, const QString& flag) {
  m_c = c;
  m_strFlag = flag;
  c.first->setToolTip(QStringLiteral("第一个试样 (Ctrl+Up)"));
  c.prev->setToolTip(QStringLiteral("上一个试样 (Ctrl+LEFT)"));
  c.next->setToolTip(QStringLiteral("下一个试样 (Ctrl+RIGHT)"));
  c.last->setToolTip(QStringLiteral("最后一个试样 (Ctrl+DOWN)"));
  connect(c.first, &QAbstractButton::clicked, this, [this] { MoveFirstSpecimen(); });
  connect(c.prev, &QAbstractButton::clicked, this, [this] { MovePrevSpecimen(); });
  connect(c.next, &QAbstractButton::clicked, this, [this] { MoveNextSpecimen(); });
  connect(c.last, &QAbstractButton::clicked, this, [this] { MoveLastSpecimen(); });
  connect(c.selector, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { SelectSpecimen(i, true); });
  connect(c.calculate, &QAbstractButton::clicked, this, [this] { OnCalculate(); });
  connect(c.summary, &QAbstractButton::clicked, this, [this] { OnSummaryTable(); });
  // The date is the specimen's own: none shows as none, and a written row
  // dates a specimen that has none yet.
  testdate::PrepareEmpty(c.date);
  connect(&m_wndGrid, &CDataGrid::afterUpdate, this, [this] { testdate::FillTodayIfEmpty(m_c.date); });
  c.calculate->hide();
}

void CGradingForm::FillSelector() {
  m_bLoading = true;
  m_c.selector->clear();
  for (const physforms::Specimen& s : m_specimens) m_c.selector->addItem(s.itemText());
  m_c.selector->setCurrentIndex(m_nCurrent);
  m_bLoading = false;
}

void CGradingForm::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  m_nProjectId = g_nCurProjectId;
  physforms::LoadSpecimens(m_strFlag, true, &m_specimens);
  m_nCurrent = m_specimens.isEmpty() ? -1 : 0;
  FillSelector();
  if (m_nCurrent < 0) return;
  m_bLoading = true;
  for (QComboBox* c : {m_c.tester, m_c.calculator, m_c.checker}) {
    FillStaffCombo(c);
    c->setCurrentIndex(-1);
    c->setEditText(QString());
  }
  m_bLoading = false;
  m_pSheet = new CResizePropertySheet(windowTitle());
  m_pRecordPage = CreateRecordPage();
  m_pCurvePage = new CDlgKFSXQX(this, m_nKind);
  m_pSheet->AddPage(m_pRecordPage, m_pRecordPage->windowTitle());
  m_pSheet->AddPage(m_pCurvePage, m_pCurvePage->windowTitle());
  QWidget* frame = m_c.sheetFrame;
  QWidget* holder = frame->parentWidget();
  m_pRecordPage->Build(QString());
  if (!m_pSheet->Create(holder ? holder : this)) {
    delete m_pSheet;
    m_pSheet = nullptr;
    return;
  }
  if (QLayout* layout = holder ? holder->layout() : nullptr; !layout || !layout->replaceWidget(frame, m_pSheet))
    m_pSheet->setGeometry(frame->geometry());
  frame->hide();
  LoadHeader();
  if (m_pGrid) m_pGrid->setFocus();
}

QVariantList CGradingForm::SpecimenKeys() const {
  if (!HasSpecimen()) return {g_nCurProjectId, QVariant(), QVariant()};
  return {g_nCurProjectId, m_specimens[m_nCurrent].borehole, m_specimens[m_nCurrent].specimen};
}
QString CGradingForm::Borehole() const { return HasSpecimen() ? m_specimens[m_nCurrent].borehole : QString(); }
QString CGradingForm::Specimen() const { return HasSpecimen() ? m_specimens[m_nCurrent].specimen : QString(); }

bool CGradingForm::GetCurrentSpecimen(QString* borehole, QString* specimen) const {
  return physforms::SpecimenKeyAt(m_specimens, m_nCurrent, borehole, specimen);
}

void CGradingForm::SelectSpecimen(int index, bool force) {
  if (m_specimens.isEmpty() || index < 0 || index >= m_specimens.size()) return;
  if (!force && index == m_nCurrent) return;
  if (!SaveHeader(true)) {
    // The shown specimen stays; the new choice stays visible in the selector.
    return;
  }
  m_nCurrent = index;
  m_bLoading = true;
  m_c.selector->setCurrentIndex(index);
  m_bLoading = false;
  LoadHeader();
  if (m_pGrid)
    InitRows();
  else if (m_pSheet && m_pSheet->GetActivePage() == m_pCurvePage)
    m_pCurvePage->ReloadSpecimen();
}

bool CGradingForm::SelectSpecimenByText(const QString& text) {
  const int index = m_c.selector->findText(text, Qt::MatchExactly);
  if (index < 0) return false;
  m_c.selector->setCurrentIndex(index);
  SelectSpecimen(index, true);
  return true;
}

void CGradingForm::stepSpecimen(physforms::SpecimenStep step) {
  const int target = physforms::StepSpecimen(m_nCurrent, static_cast<int>(m_specimens.size()), step);
  if (target >= 0) SelectSpecimen(target);
}
void CGradingForm::MoveFirstSpecimen() { stepSpecimen(physforms::SpecimenStep::First); }
void CGradingForm::MovePrevSpecimen() { stepSpecimen(physforms::SpecimenStep::Prev); }
void CGradingForm::MoveNextSpecimen() { stepSpecimen(physforms::SpecimenStep::Next); }
void CGradingForm::MoveLastSpecimen() { stepSpecimen(physforms::SpecimenStep::Last); }

void CGradingForm::RefreshGrid() {
  QString borehole, specimen;
  const bool had = GetCurrentSpecimen(&borehole, &specimen);
  physforms::LoadSpecimens(m_strFlag, true, &m_specimens);
  int index = -1;
  for (int i = 0; had && i < m_specimens.size(); ++i)
    if (m_specimens[i].sameKey(borehole, specimen)) index = i;
  if (index >= 0) {
    m_nCurrent = index;
    FillSelector();
    if (m_pGrid) CPEDAFormView::RefreshGrid();
    return;
  }
  // The shown specimen is gone: show the first one (nothing when none is left).
  if (m_pGrid && m_pGrid->DataChanged()) m_pGrid->CancelUpdate();
  m_nCurrent = m_specimens.isEmpty() ? -1 : 0;
  FillSelector();
  LoadHeader();
  if (m_pGrid)
    InitRows();
  else if (m_pCurvePage && m_pSheet && m_pSheet->GetActivePage() == m_pCurvePage)
    m_pCurvePage->ReloadSpecimen();
}

// ---------------------------------------------------------------- rows

void CGradingForm::InitRows() {
  m_bRowsCreated = false;
  if (HasSpecimen() && CountSpecimenRows(Borehole(), Specimen(), RowTable()) == 0) {
    Statements inserts;
    if (!NewRows(&inserts)) return;
    physforms::RunInTransaction(RowTable(), inserts);
    m_bRowsCreated = true;
  }
  BindRows();
  m_bRowsEdited = false;
  if (m_pGrid) m_pGrid->setFocus();
}

bool CGradingForm::BindRows() {
  if (!m_pGrid) return false;
  QVariantList params{QVariant(), QVariant()};
  if (HasSpecimen()) params = {Borehole(), Specimen()};
  // No rows are typed under blank keys: without a specimen the grid takes no new row.
  const bool ok = InitGrid(RowTable(), HasSpecimen(), true, true, false, QStringLiteral("ZKBH = ? AND SYBH = ?"), {}, {}, {}, params);
  if (!ok) AfxMessageBox(gradingmsg::kGridFailed.arg(RowTable()));
  return ok;
}

bool CGradingForm::SettleRows() {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  if (m_bRowsEdited || !m_bRowsCreated || !HasSpecimen()) return true;
  if (m_pGrid) m_pGrid->ReleaseRows();
  const bool deleted = formHost().ProjectDb().Execute(
      QStringLiteral("delete from %1 where GCSY = ? and ZKBH = ? and SYBH = ?").arg(RowTable()), SpecimenKeys());
  if (m_pGrid && !m_bFinished) BindRows();
  return deleted;
}

void CGradingForm::SettleResults(bool leaving) {
  if (!leaving || !m_bChangedSinceResults || !HasSpecimen()) return;
  gradingdata::RecomputeStaleResults(Borehole(), Specimen());
  m_bChangedSinceResults = false;
}

void CGradingForm::MarkRowsEdited() {
  m_bRowsEdited = true;
  m_bRowsCalculated = false;
  m_bChangedSinceResults = true;
}

void CGradingForm::MarkHeaderChanged() {
  if (!m_bLoading) m_bHeaderChanged = true;
}

void CGradingForm::FillNewRowKeys(const QString& includeField) {
  if (!m_pGrid || !HasSpecimen()) return;
  m_pGrid->Column(QStringLiteral("ZKBH")).SetValue(Borehole());
  m_pGrid->Column(QStringLiteral("SYBH")).SetValue(Specimen());
  m_pGrid->Column(includeField).SetValue(-1);
}

void CGradingForm::WriteCells(std::initializer_list<CellResult> cells) {
  for (const CellResult& c : cells)
    if (c.value) physforms::SetCell(m_pGrid, QString::fromLatin1(c.field), *c.value);
}

void CGradingForm::AppendCellUpdates(const QString& table, qint64 rowid, std::initializer_list<CellResult> cells,
                                     Statements* updates) {
  for (const CellResult& c : cells)
    if (c.value)
      updates->append({QStringLiteral("update %1 set %2 = ? where rowid = ?").arg(table, QLatin1String(c.field)),
                       {physcalc::variantFromCell(*c.value), rowid}});
}

void CGradingForm::StoreCalculated(const Statements& updates) {
  if (!physforms::RunInTransaction(RowTable(), updates)) return;
  if (m_pGrid && !updates.isEmpty()) CPEDAFormView::RefreshGrid();
  m_bRowsCalculated = true;
}

void CGradingForm::OnFormatTextGrid(int column, QVariant& value, qint64) {
  if (m_pGrid) physforms::FormatFixedDecimals(m_pGrid->m_strTable, m_pGrid->Column(column).DataField(), value);
}

// ---------------------------------------------------------------- header

void CGradingForm::ShowStaffAndDate(const CADORecordset& rs, const QString& prefix) {
  auto field = [&](const char* name) { return rs.GetString(prefix + QLatin1String(name)); };
  if (!rs.IsEOF()) {
    m_c.tester->setEditText(field("_SYFZR"));
    m_c.calculator->setEditText(field("_JSFZR"));
    m_c.checker->setEditText(field("_XHFZR"));
  }
  testdate::Show(m_c.date, rs.IsEOF() ? QString() : field("_SYDATE"));
}

QVariantList CGradingForm::StaffAndDate() const {
  const QString date = testdate::Text(m_c.date);
  return {m_c.tester->currentText(), m_c.calculator->currentText(), m_c.checker->currentText(),
          date.isEmpty() ? QVariant() : QVariant(date)};
}

bool CGradingForm::TakeNumber(QLineEdit* edit, float* out, bool validate, double max) {
  const QString t = edit->text().trimmed();
  double v = 0.0;
  if (!t.isEmpty() && (!text::parseNumber(t, &v) || (max > 0.0 && (v < 0.0 || v > max)))) {
    if (validate) {
      AfxMessageBox(max > 0.0 ? gradingmsg::kRange.arg(max) : gradingmsg::kNotANumber);
      edit->setFocus();
      edit->selectAll();
    }
    return false;
  }
  *out = static_cast<float>(v);
  return true;
}

QString CGradingForm::NumberText(const QVariant& v, int decimals) {
  const physcalc::Cell c = physcalc::cellFromVariant(v);
  return c ? gradingcalc::PlainNumber(*c, decimals) : QString();
}

// ---------------------------------------------------------------- commands

void CGradingForm::ShowCalculateButton(bool show) { m_c.calculate->setVisible(show); }

void CGradingForm::OnSummaryTable() {
  // What the technician sees in the summary is what the form holds.
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  if (HasSpecimen() && !SaveHeader(false)) return;
  if (hasFormHost() && formHost().MainWindow()) formHost().RunCommand(118);
}

void CGradingForm::OnSwitchTo(unsigned command, const QString& title) {
  const QString text = m_c.selector->currentText();
  if (!hasFormHost() || !formHost().MainWindow()) return;
  formHost().RunCommand(command);
  QWidget* view = nullptr;
  if (!formHost().FindViewByTitle(title, &view, true)) return;
  if (auto* other = qobject_cast<CGradingForm*>(view)) other->SelectSpecimenByText(text);
}

void CGradingForm::FinishOnce() {
  if (m_bFinished) return;
  m_bFinished = true;
  // Nothing is written once the project the form belongs to has been closed.
  if (!hasFormHost() || !formHost().ProjectDb().IsOpen() || g_nCurProjectId != m_nProjectId || m_nProjectId < 0) return;
  if (HasSpecimen()) SaveHeader(true);
}

void CGradingForm::wheelEvent(QWheelEvent* event) {
  if (m_pCurvePage && m_pCurvePage->GraphWnd()) {
    m_pCurvePage->GraphWnd()->MouseWheel(0, static_cast<short>(event->angleDelta().y()),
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
