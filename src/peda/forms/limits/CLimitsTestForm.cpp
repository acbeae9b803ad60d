#include "peda/forms/limits/CLimitsTestForm.h"

#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QPushButton>
#include <initializer_list>

#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/limits/CLimitsCurvePage.h"
#include "peda/forms/limits/CLimitsRecordPage.h"
#include "peda/forms/limits/LimitRows.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/StoredResults.h"
#include "peda/formview/TestDateEdit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "ui_CLimitsTestForm.h"

namespace {
namespace msg {
const QString kTipSummary = QStringLiteral("打开本试验的汇总表");
const QString kConeNewRowFailed = QStringLiteral("界限含水率试验:无法打开联合测定试验记录表!");
const QString kCupNewRowFailed = QStringLiteral("碟式仪试验:无法打开碟式仪试验记录表!");
const QString kRecordCountFailed = QStringLiteral("界限含水率:刷新试验人员等信息时,打不开界限含水率试验记录表");
}  // namespace msg
// A moisture typed over its masses stands out from the computed ones.
const QColor kTypedMoisture(255, 214, 170);
}  // namespace

CLimitsTestForm::CLimitsTestForm(limitscalc::RecordKind kind, QWidget* parent)
    : CPEDAFormView(parent), ui(new Ui::CLimitsTestForm), m_kind(kind), m_pShownRow(new CHeaderRow(this)) {
  ui->setupUi(this);
  UseSpecimenSelector(ui->selector);
  ui->static1151->hide();
  // The sheet takes the free space; the right-hand column keeps its size.
  for (QWidget* w : std::initializer_list<QWidget*>{ui->group1124, ui->group1137, ui->group1133, ui->button1093})
    w->setMaximumWidth(260);
  ui->layoutMain->setStretch(0, 1);
  testdate::PrepareEmpty(ui->date1098);
  physforms::ShapeSelector(ui->selector, CSpecimenSelector::StepTips(CSpecimenSelector::NoKeys));
  ui->button1093->setToolTip(msg::kTipSummary);
  m_nMinWidth = 760;
  m_nMinHeight = 460;
  connect(ui->button1093, &QPushButton::clicked, this, [this] { OnSummaryTable(); });
  ui->selector->beforeMove = [this] { return LeaveSpecimen(); };
  connect(ui->selector, &CSpecimenSelector::specimenChanged, this, [this] { ShowSpecimen(); });
  for (QComboBox* c : {ui->combo1146, ui->combo1147, ui->combo1149})
    connect(c, &QComboBox::editTextChanged, this, [this] { MarkChanged(); });
  connect(ui->date1098, &QDateEdit::dateChanged, this, [this] { MarkChanged(); });
  // The date and the staff are stored as they are left.
  StoreWhenLeft({ui->combo1146, ui->combo1147, ui->combo1149, ui->date1098},
                [this] { return m_bLoading || m_bFinished || !HasSpecimen() || !m_bChanged || SaveResults(false); });
}

// The forms save in their own destructors: the columns a save writes are theirs.
CLimitsTestForm::~CLimitsTestForm() {
  delete m_pShownRow;
  delete ui;
}

bool CLimitsTestForm::HasSpecimen() const { return ui->selector->HasCurrent(); }
int CLimitsTestForm::CurrentIndex() const { return ui->selector->CurrentIndex(); }

limitsdb::SpecimenKey CLimitsTestForm::CurrentKey() const {
  return {formHost().Project().id, ui->selector->Borehole(), ui->selector->Specimen()};
}

int CLimitsTestForm::ActivePage() const { return m_pSheet ? m_pSheet->GetActiveIndex() : -1; }

void CLimitsTestForm::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  m_bLoading = true;
  m_nProjectId = formHost().Project().id;
  physforms::FillSelector(ui->selector, QStringLiteral("SY_JXHSL"), false);
  FillStaffCombos({ui->combo1146, ui->combo1147, ui->combo1149});
  CreatePages();
  // A written determination dates its specimen when it has no date yet.
  if (m_pGrid) connect(m_pGrid, &CDataGrid::afterUpdate, this, [this] { testdate::FillTodayIfEmpty(ui->date1098); });
  m_bLoading = false;
  m_bChanged = false;
}

void CLimitsTestForm::BuildSheet(CLimitsRecordPage* record, const QString& recordTitle, CLimitsCurvePage* curve,
                                 const QString& curveTitle) {
  m_pSheet = new CResizePropertySheet(QString(), nullptr, 0);
  m_pSheet->setObjectName(QStringLiteral("sheet1151"));
  m_pSheet->AddPage(record, recordTitle);
  m_pSheet->AddPage(curve, curveTitle);
  if (!m_pSheet->Create(this)) {
    delete m_pSheet;
    m_pSheet = nullptr;
    return;
  }
  m_pRecordPage = record;
  m_pCurvePage = curve;
  ui->layoutMain->replaceWidget(ui->static1151, m_pSheet);
  record->OnInitDialog();
}

void CLimitsTestForm::ReloadRecordGrid(bool rebuild) {
  if (!m_pGrid) return;
  const QString table = limitscalc::recordTable(m_kind);
  const QVariantList params = HasSpecimen() ? QVariantList{ui->selector->Borehole(), ui->selector->Specimen()}
                                            : QVariantList{QVariant(), QVariant()};
  if (!InitGrid(table, HasSpecimen(), true, true, rebuild, physforms::kSpecimenFilter, {}, {}, {}, params))
    AfxMessageBox(kGridFailed.arg(table));
  // Typed moistures are tinted, and each is told once when its specimen is shown.
  const QString moisture = limitscalc::tinFields(m_kind)[6];
  if (m_pGrid->ColumnIndex(moisture) >= 0) m_pGrid->Column(moisture).SetFetchStyle(true);
  for (int row = 0; row < m_pGrid->RecordCount(); ++row)
    if (const auto typed = typedMoistureAt(row))
      OutputMessage(limitsforms::RowName(m_pGrid, m_kind, row) + limitscalc::msgTypedMoisture(*typed));
  m_pGrid->setFocus();
}

bool CLimitsTestForm::isMoistureColumn(int column) const {
  return m_pGrid && column >= 0 && column < m_pGrid->ColumnCount() &&
         m_pGrid->Column(column).DataField().compare(limitscalc::tinFields(m_kind)[6], Qt::CaseInsensitive) == 0;
}

std::optional<limitscalc::TypedMoisture> CLimitsTestForm::typedMoistureAt(int row) const {
  if (!m_pGrid || row < 0 || row >= m_pGrid->RowCount()) return std::nullopt;
  return limitscalc::typedMoisture(m_kind, limitsforms::TinRowAt(m_pGrid, m_kind, row));
}

void CLimitsTestForm::OnFetchCellStyleGrid(CTestGridCtrl* grid, qint64 bookmark, int column, CGridStyle& style) {
  if (!isMoistureColumn(column)) return;
  // The record being typed has no bookmark yet: it sits on the new-row line.
  const int row = bookmark ? grid->RowOfBookmark(bookmark) : grid->NewRowLine();
  if (typedMoistureAt(row)) style.background = kTypedMoisture;
}

void CLimitsTestForm::OnFetchCellTipsGrid(CTestGridCtrl* grid, int pane, int column, int row, QString& tip) {
  CPEDAFormView::OnFetchCellTipsGrid(grid, pane, column, row, tip);
  // The form's one grid: the moisture typed over is the form's record grid's.
  if (grid != m_pGrid || !isMoistureColumn(column)) return;
  if (row == -5 && grid) row = grid->NewRowLine();
  if (const auto typed = typedMoistureAt(row)) tip = limitscalc::msgTypedMoisture(*typed);
}

void CLimitsTestForm::SelectSpecimen(int index) { ui->selector->MoveTo(index); }

bool CLimitsTestForm::LeaveSpecimen() {
  // A row the database refuses stays on the screen to be mended; so does the specimen.
  return !(m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) && SaveResults(false);
}

void CLimitsTestForm::ShowSpecimen() {
  ReloadRecordGrid(false);
  LoadSummary();
  if (m_pCurvePage) {
    if (ActivePage() == 1) m_pCurvePage->Redraw();
    m_pCurvePage->ResetDrawnSpecimen(ActivePage() == 1);
  }
}


void CLimitsTestForm::RefreshGrid() {
  const bool same = physforms::RefillSelector(ui->selector, QStringLiteral("SY_JXHSL"), false);
  if (!m_pGrid) return;
  if (same) {
    CPEDAFormView::RefreshGrid();
    return;
  }
  // The shown specimen no longer takes the test: the first one (or none) is shown.
  if (m_pGrid->DataChanged()) m_pGrid->CancelUpdate();
  m_bChanged = false;
  ShowSpecimen();
}

void CLimitsTestForm::OnGridAddNew(CTestGridCtrl* grid) {
  if (!grid || !HasSpecimen()) return;
  CTestGridCtrl& g = *grid;
  const int number = limitsdb::NextSequence(formHost().ProjectDb(), m_kind, CurrentKey());
  if (number < 0) {
    OutputMessage(m_kind == limitscalc::RecordKind::Cone ? msg::kConeNewRowFailed : msg::kCupNewRowFailed);
    return;
  }
  // Every new determination takes part until the technician clears it.
  g.Column(m_kind == limitscalc::RecordKind::Cone ? QStringLiteral("LHCD_SYCY") : QStringLiteral("DSY_SYCY")).SetValue(-1);
  g.Column(QStringLiteral("ZKBH")).SetValue(ui->selector->Borehole());
  g.Column(QStringLiteral("SYBH")).SetValue(ui->selector->Specimen());
  g.Column(QStringLiteral("SYXH")).SetValue(number);
  CPEDAFormView::OnGridAddNew(grid);
}

void CLimitsTestForm::OnNotifyGrid(CTestGridCtrl* grid) {
  MarkChanged();
  CPEDAFormView::OnNotifyGrid(grid);
}

// Numbers show rounded to the dictionary's decimals.
void CLimitsTestForm::OnFormatTextGrid(CTestGridCtrl* grid, int column, QVariant& value, qint64) {
  if (grid) physforms::FormatFixedDecimals(grid->m_strTable, grid->Column(column).DataField(), value);
}

void CLimitsTestForm::OnSummaryTable() {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  if (!SaveResults(false)) return;
  RunOnMainWindow(cmd::LimitsSummary);
}

bool CLimitsTestForm::SaveResults(bool force) { return saveResults(force, nullptr, {}); }

bool CLimitsTestForm::StoreFromPage(const physforms::CPageReadings& records,
                                    const QList<QPair<QString, QVariant>>& line) {
  return saveResults(true, &records, line);
}

QList<physforms::CPageReadings::Source> CLimitsTestForm::RecordSources() const {
  if (!HasSpecimen() || !hasFormHost()) return {};
  return {{limitscalc::recordTable(m_kind),
           limitscalc::methodName(m_kind) + QStringLiteral("记录"),
           QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ?"),
           CurrentKey().params(),
           {},
           {},
           nullptr}};
}

bool CLimitsTestForm::saveResults(bool force, const physforms::CPageReadings* records,
                                  const QList<QPair<QString, QVariant>>& line) {
  if (!HasSpecimen() || !hasFormHost()) return true;
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  if (!force && !m_bChanged) return true;
  CADODataBase& db = formHost().ProjectDb();
  const limitsdb::SpecimenKey key = CurrentKey();
  QString error;
  bool staleRow = false;
  QStringList said;
  // The limits are worked out from the determinations read inside the
  // transaction that stores them: no other program changes one in between.
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(
      db, QStringLiteral("JieXianHanShuiLv"),
      [&](physforms::ResultStore& store) {
        if (records && !store.CheckReadings(*records, RecordSources(), key.borehole, key.specimen)) return false;
        // 成果入库 computes the test: its tin rows take the tin table as it
        // stands now, the whole test at once; a store of one reading keeps
        // the tins' masses the rows were weighed with.
        said.clear();
        if (records && !limitsforms::RefreshTins(store, m_kind, {key.project, key.borehole, key.specimen}, &said))
          return false;
        limitscalc::MethodValues before;
        bool exists = false;
        if (!limitsdb::ReadMethodValues(db, key, &before, &exists)) {
          error = limitsdb::msgSummaryUnreadable();
          return store.Told();
        }
        // The date and staff the user changed go onto the row as it was
        // shown, never by the key over what another program stored since; a
        // row missing when shown is made with them.
        const QList<QPair<QString, QVariant>> staff = changedStaff();
        if (!staff.isEmpty() && !SaveShownRow(*m_pShownRow, staff, {}, staff)) {
          staleRow = m_pShownRow->Refused();
          return store.Told();
        }
        // The choices and the page's line (the row made when missing), then
        // the limits as the rule works them out from them, and the overall
        // limits of every method.
        if (!limitsdb::WriteColumns(store, key, ChoiceColumns() + line, &error)) return store.Told();
        if (!storedresults::Run(store, RuleName(), {key.project, key.borehole, key.specimen})) return false;
        return limitsdb::RunOverallLimits(store, key, before, &error) || store.Told();
      },
      this);
  if (staleRow) {
    // Told by the write; the row is shown again as stored, and the page with it.
    LoadSummary();
    if (m_pCurvePage && ActivePage() == 1) m_pCurvePage->Redraw();
    return false;
  }
  if (outcome == physforms::ResultOutcome::Refused) {
    ReloadRecordGrid(false);
    if (m_pCurvePage) m_pCurvePage->Redraw();
    return false;
  }
  if (outcome == physforms::ResultOutcome::Failed) {
    ReportFailure(error);
    return false;
  }
  for (const QString& l : std::as_const(said)) OutputMessage(l);
  AfterSave();
  // What was worked out is what the form shows now.
  LoadSummary();
  m_bChanged = false;
  return true;
}

void CLimitsTestForm::readShownRow() {
  m_pShownRow->Close();
  m_shownStaff = StaffColumns();
  if (!HasSpecimen() || !hasFormHost()) return;
  const limitsdb::SpecimenKey key = CurrentKey();
  m_pShownRow->OpenOn(&formHost().ProjectDb(), QStringLiteral("JieXianHanShuiLv"), key.project, key.borehole,
                      key.specimen);
}

QList<QPair<QString, QVariant>> CLimitsTestForm::changedStaff() const {
  const QList<QPair<QString, QVariant>> now = StaffColumns();
  QList<QPair<QString, QVariant>> out;
  for (int i = 0; i < now.size(); ++i)
    if (i >= m_shownStaff.size() || now[i].second.toString() != m_shownStaff[i].second.toString()) out.append(now[i]);
  return out;
}

QList<QPair<QString, QVariant>> CLimitsTestForm::StaffColumns() const {
  const QString date = testdate::Text(ui->date1098);
  return {{QStringLiteral("JXHS_SYDATE"), date.isEmpty() ? QVariant() : QVariant(date)},
          {QStringLiteral("JXHS_SYFZR"), ui->combo1146->currentText().trimmed()},
          {QStringLiteral("JXHS_JSFZR"), ui->combo1147->currentText().trimmed()},
          {QStringLiteral("JXHS_XHFZR"), ui->combo1149->currentText().trimmed()}};
}

void CLimitsTestForm::ShowStaff(const CADORecordset* row) {
  const bool loading = m_bLoading;
  m_bLoading = true;
  testdate::Show(ui->date1098, row ? row->GetString(QStringLiteral("JXHS_SYDATE")) : QString());
  const int records = row ? limitsdb::CountRecords(formHost().ProjectDb(), m_kind, CurrentKey()) : 0;
  if (records < 0) OutputMessage(msg::kRecordCountFailed);
  if (records > 0) {
    ui->combo1146->setEditText(row->GetString(QStringLiteral("JXHS_SYFZR")));
    ui->combo1147->setEditText(row->GetString(QStringLiteral("JXHS_JSFZR")));
    ui->combo1149->setEditText(row->GetString(QStringLiteral("JXHS_XHFZR")));
  }
  m_bLoading = loading;
  readShownRow();
}

void CLimitsTestForm::ReportFailure(const QString& error) {
  if (!error.isEmpty()) AfxMessageBox(error);
}

void CLimitsTestForm::FinishOnce() {
  if (m_bFinished) return;
  m_bFinished = true;
  if (!physforms::SettleForClosing(m_pGrid, m_nProjectId)) return;
  SaveResults(false);
}

void CLimitsTestForm::closeEvent(QCloseEvent* event) {
  FinishOnce();
  CPEDAFormView::closeEvent(event);
}

void CLimitsTestForm::ShowStoredValues() {
  ReadStoredResults();
  ShowResults();
  CPEDAFormView::ShowStoredValues();
}
