#include "peda/forms/limits/CLimitsTestForm.h"

#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QPushButton>
#include <QToolButton>
#include <initializer_list>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/limits/CLimitsCurvePage.h"
#include "peda/forms/limits/CLimitsRecordPage.h"
#include "peda/forms/limits/LimitRows.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/TestDateEdit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"
#include "ui_CLimitsTestForm.h"

namespace {
namespace msg {
const QString kGridFailed = QStringLiteral("%1表格初始化失败!");
const QString kTipFirst = QStringLiteral("第一个试样");
const QString kTipPrev = QStringLiteral("上一个试样");
const QString kTipNext = QStringLiteral("下一个试样");
const QString kTipLast = QStringLiteral("最后一个试样");
const QString kTipSummary = QStringLiteral("打开本试验的汇总表");
const QString kConeNewRowFailed = QStringLiteral("界限含水率试验:无法打开联合测定试验记录表!");
const QString kCupNewRowFailed = QStringLiteral("碟式仪试验:无法打开碟式仪试验记录表!");
}  // namespace msg
constexpr unsigned kSummaryCommand = 119;
// A moisture typed over its masses stands out from the computed ones.
const QColor kTypedMoisture(255, 214, 170);
constexpr int kTypeMismatch = 6156;
const QString kFilter = QStringLiteral("ZKBH = ? AND SYBH = ?");
}  // namespace

CLimitsTestForm::CLimitsTestForm(limitscalc::RecordKind kind, QWidget* parent)
    : CPEDAFormView(parent), ui(new Ui::CLimitsTestForm), m_kind(kind) {
  ui->setupUi(this);
  ui->static1151->hide();
  // The sheet takes the free space; the right-hand column keeps its size.
  for (QWidget* w : std::initializer_list<QWidget*>{ui->group1124, ui->group1137, ui->group1133, ui->button1093})
    w->setMaximumWidth(260);
  ui->layoutMain->setStretch(0, 1);
  testdate::PrepareEmpty(ui->date1098);
  ui->button1096->setToolTip(msg::kTipFirst);
  ui->button1091->setToolTip(msg::kTipPrev);
  ui->button1092->setToolTip(msg::kTipNext);
  ui->button1095->setToolTip(msg::kTipLast);
  ui->button1093->setToolTip(msg::kTipSummary);
  m_nMinWidth = 760;
  m_nMinHeight = 460;
  connect(ui->button1096, &QToolButton::clicked, this, [this] { MoveFirstSpecimen(); });
  connect(ui->button1091, &QToolButton::clicked, this, [this] { MovePrevSpecimen(); });
  connect(ui->button1092, &QToolButton::clicked, this, [this] { MoveNextSpecimen(); });
  connect(ui->button1095, &QToolButton::clicked, this, [this] { MoveLastSpecimen(); });
  connect(ui->button1093, &QPushButton::clicked, this, [this] { OnSummaryTable(); });
  connect(ui->combo1090, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { SelectSpecimen(index); });
  for (QComboBox* c : {ui->combo1146, ui->combo1147, ui->combo1149})
    connect(c, &QComboBox::editTextChanged, this, [this] { MarkChanged(); });
  connect(ui->date1098, &QDateEdit::dateChanged, this, [this] { MarkChanged(); });
}

// The forms save in their own destructors: SaveResults is theirs.
CLimitsTestForm::~CLimitsTestForm() { delete ui; }

limitsdb::SpecimenKey CLimitsTestForm::CurrentKey() const {
  if (!HasSpecimen()) return {g_nCurProjectId, {}, {}};
  return {g_nCurProjectId, m_specimens[m_nCurrent].borehole, m_specimens[m_nCurrent].specimen};
}

bool CLimitsTestForm::GetCurrentSpecimen(QString* borehole, QString* specimen) const {
  return physforms::SpecimenKeyAt(m_specimens, m_nCurrent, borehole, specimen);
}

int CLimitsTestForm::ActivePage() const { return m_pSheet ? m_pSheet->GetActiveIndex() : -1; }

void CLimitsTestForm::FillSelector() {
  const bool loading = m_bLoading;
  m_bLoading = true;
  ui->combo1090->clear();
  for (const physforms::Specimen& s : m_specimens) ui->combo1090->addItem(s.itemText());
  ui->combo1090->setCurrentIndex(m_nCurrent);
  m_bLoading = loading;
}

void CLimitsTestForm::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  m_bLoading = true;
  m_nProjectId = g_nCurProjectId;
  physforms::LoadSpecimens(QStringLiteral("SY_JXHSL"), false, &m_specimens);
  m_nCurrent = m_specimens.isEmpty() ? -1 : 0;
  FillSelector();
  for (QComboBox* c : {ui->combo1146, ui->combo1147, ui->combo1149}) {
    FillStaffCombo(c);
    c->setCurrentIndex(-1);
    c->setEditText(QString());
  }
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
  curve->OnInitDialog();
  m_nShownPage = 0;
  connect(m_pSheet, &QTabWidget::currentChanged, this, [this](int index) { OnPageChanged(index); });
}

void CLimitsTestForm::OnPageChanged(int index) {
  if (m_bSwitchingPage || !m_pSheet) return;
  if (m_nShownPage == 0 && index != 0 && m_pRecordPage && !m_pRecordPage->OnKillActive()) {
    m_bSwitchingPage = true;
    m_pSheet->setCurrentIndex(0);
    m_bSwitchingPage = false;
    return;
  }
  m_nShownPage = index;
  if (index == 0 && m_pRecordPage) m_pRecordPage->OnSetActive();
  if (index == 1 && m_pCurvePage) m_pCurvePage->OnSetActive();
}

void CLimitsTestForm::ReloadRecordGrid(bool rebuild) {
  if (!m_pGrid) return;
  const QString table = limitscalc::recordTable(m_kind);
  const QVariantList params = HasSpecimen() ? QVariantList{m_specimens[m_nCurrent].borehole, m_specimens[m_nCurrent].specimen}
                                            : QVariantList{QVariant(), QVariant()};
  if (!InitGrid(table, HasSpecimen(), true, true, rebuild, kFilter, {}, {}, {}, params))
    AfxMessageBox(msg::kGridFailed.arg(table));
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

void CLimitsTestForm::OnFetchCellStyleGrid(qint64 bookmark, int column, CGridStyle& style) {
  if (!isMoistureColumn(column)) return;
  // The record being typed has no bookmark yet: it sits on the new-row line.
  const int row = bookmark ? m_pGrid->RowOfBookmark(bookmark) : m_pGrid->NewRowLine();
  if (typedMoistureAt(row)) style.background = kTypedMoisture;
}

void CLimitsTestForm::OnFetchCellTipsGrid(int pane, int column, int row, QString& tip) {
  CPEDAFormView::OnFetchCellTipsGrid(pane, column, row, tip);
  if (!isMoistureColumn(column)) return;
  if (row == -5 && m_pGrid) row = m_pGrid->NewRowLine();
  if (const auto typed = typedMoistureAt(row)) tip = limitscalc::msgTypedMoisture(*typed);
}

void CLimitsTestForm::SelectSpecimen(int index) {
  if (m_specimens.isEmpty() || index < 0 || index >= m_specimens.size()) return;
  // A row the database refuses stays on the screen to be mended; so does the specimen.
  if ((m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) || !SaveResults(false)) {
    ui->combo1090->setCurrentIndex(m_nCurrent);
    return;
  }
  m_nCurrent = index;
  ui->combo1090->setCurrentIndex(index);
  ReloadRecordGrid(false);
  LoadSummary();
  if (m_pCurvePage) {
    if (ActivePage() == 1) m_pCurvePage->RefreshCurve();
    m_pCurvePage->SyncDrawnSpecimen(ActivePage() == 0);
  }
}

void CLimitsTestForm::stepSpecimen(physforms::SpecimenStep step) {
  const int target = physforms::StepSpecimen(m_nCurrent, static_cast<int>(m_specimens.size()), step);
  if (target >= 0) SelectSpecimen(target);
}
void CLimitsTestForm::MoveFirstSpecimen() { stepSpecimen(physforms::SpecimenStep::First); }
void CLimitsTestForm::MovePrevSpecimen() { stepSpecimen(physforms::SpecimenStep::Prev); }
void CLimitsTestForm::MoveNextSpecimen() { stepSpecimen(physforms::SpecimenStep::Next); }
void CLimitsTestForm::MoveLastSpecimen() { stepSpecimen(physforms::SpecimenStep::Last); }

void CLimitsTestForm::RefreshGrid() {
  QString borehole, specimen;
  const bool had = GetCurrentSpecimen(&borehole, &specimen);
  physforms::LoadSpecimens(QStringLiteral("SY_JXHSL"), false, &m_specimens);
  int index = m_specimens.isEmpty() ? -1 : 0;
  if (had)
    for (int i = 0; i < m_specimens.size(); ++i)
      if (m_specimens[i].sameKey(borehole, specimen)) index = i;
  const bool same = had && index >= 0 && m_specimens[index].sameKey(borehole, specimen);
  m_nCurrent = index;
  FillSelector();
  if (!m_pGrid) return;
  if (same) {
    CPEDAFormView::RefreshGrid();
    return;
  }
  // The shown specimen no longer takes the test: the first one (or none) is shown.
  if (m_pGrid->DataChanged()) m_pGrid->CancelUpdate();
  m_bChanged = false;
  ReloadRecordGrid(false);
  LoadSummary();
  if (m_pCurvePage) {
    if (ActivePage() == 1) m_pCurvePage->RefreshCurve();
    m_pCurvePage->SyncDrawnSpecimen(ActivePage() == 0);
  }
}

void CLimitsTestForm::OnGridAddNew() {
  if (!m_pGrid || !HasSpecimen()) return;
  CTestGridCtrl& g = *m_pGrid;
  const int number = limitsdb::NextSequence(formHost().ProjectDb(), m_kind, CurrentKey());
  if (number < 0) {
    OutputMessage(m_kind == limitscalc::RecordKind::Cone ? msg::kConeNewRowFailed : msg::kCupNewRowFailed);
    return;
  }
  // Every new determination takes part until the technician clears it.
  g.Column(m_kind == limitscalc::RecordKind::Cone ? QStringLiteral("LHCD_SYCY") : QStringLiteral("DSY_SYCY")).SetValue(-1);
  g.Column(QStringLiteral("ZKBH")).SetValue(m_specimens[m_nCurrent].borehole);
  g.Column(QStringLiteral("SYBH")).SetValue(m_specimens[m_nCurrent].specimen);
  g.Column(QStringLiteral("SYXH")).SetValue(number);
  CPEDAFormView::OnGridAddNew();
}

void CLimitsTestForm::OnColUpdatedGrid(int column) {
  MarkChanged();
  if (m_pRecordPage) m_pRecordPage->RecalcRow(column);
}

void CLimitsTestForm::OnNotifyGrid() {
  MarkChanged();
  CPEDAFormView::OnNotifyGrid();
}

void CLimitsTestForm::OnErrorGrid(int code, const QString& text, int& response) {
  CPEDAFormView::OnErrorGrid(code, text, response);
  if (code == kTypeMismatch && m_pRecordPage) m_pRecordPage->OnDataError(code);
}

// Numbers show the dictionary's decimals, as the technician writes them on the sheet.
void CLimitsTestForm::OnFormatTextGrid(int column, QVariant& value, qint64) {
  if (m_pGrid) physforms::FormatFixedDecimals(m_pGrid->m_strTable, m_pGrid->Column(column).DataField(), value);
}

void CLimitsTestForm::OnSummaryTable() {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  if (!SaveResults(false)) return;
  if (hasFormHost() && formHost().MainWindow()) formHost().RunCommand(kSummaryCommand);
}

QList<QPair<QString, QVariant>> CLimitsTestForm::StaffColumns() const {
  const QString date = testdate::Text(ui->date1098);
  return {{QStringLiteral("JXHS_SYDATE"), date.isEmpty() ? QVariant() : QVariant(date)},
          {QStringLiteral("JXHS_SYFZR"), ui->combo1146->currentText().trimmed()},
          {QStringLiteral("JXHS_JSFZR"), ui->combo1147->currentText().trimmed()},
          {QStringLiteral("JXHS_XHFZR"), ui->combo1149->currentText().trimmed()}};
}

void CLimitsTestForm::ShowDate(const QString& stored) {
  const bool loading = m_bLoading;
  m_bLoading = true;
  testdate::Show(ui->date1098, stored);
  m_bLoading = loading;
}

void CLimitsTestForm::ShowStaff(const CADORecordset& rs) {
  const bool loading = m_bLoading;
  m_bLoading = true;
  ui->combo1146->setEditText(rs.GetString(QStringLiteral("JXHS_SYFZR")));
  ui->combo1147->setEditText(rs.GetString(QStringLiteral("JXHS_JSFZR")));
  ui->combo1149->setEditText(rs.GetString(QStringLiteral("JXHS_XHFZR")));
  m_bLoading = loading;
}

void CLimitsTestForm::ReportFailure(const QString& error) {
  if (!error.isEmpty()) AfxMessageBox(error);
}

void CLimitsTestForm::FinishOnce() {
  if (m_bFinished) return;
  m_bFinished = true;
  // Nothing is written once the project the form belongs to has been closed.
  if (!hasFormHost() || !formHost().ProjectDb().IsOpen() || g_nCurProjectId != m_nProjectId || m_nProjectId < 0) return;
  if (m_pGrid && m_pGrid->DataChanged()) m_pGrid->Update();
  SaveResults(false);
}

void CLimitsTestForm::closeEvent(QCloseEvent* event) {
  FinishOnce();
  CPEDAFormView::closeEvent(event);
}
