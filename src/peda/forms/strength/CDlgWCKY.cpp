#include "peda/forms/strength/CDlgWCKY.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/physical/PhysicalForms.h"
#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/TestDateEdit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgWCKY.h"

namespace {
namespace msg {
const QString kSummaryTable = QStringLiteral("无法打开无侧限抗压强度试验成果汇总表!");
const QString kInstrumentTable = QStringLiteral("无法打开无侧抗压试验表!");
const QString kParameterTable = QStringLiteral("无法打开无侧限压缩仪参数表!");
const QString kRecordTable = QStringLiteral("无法打开无侧限抗压强度试验记录表!");
const QString kGridFailed = QStringLiteral("%1表格初始化失败!");
const QString kTipCalculate = QStringLiteral("计算轴向应变和轴向应力");
const QString kTipSummary = QStringLiteral("打开本试验的汇总表");
const QString kRecomputed =
    QStringLiteral("无侧限抗压强度试验:试样%1-%2的强度按试验记录重新得出(最大轴向应力,无峰值时取轴向应变15%处的应力),"
                   "原状%3 kPa,重塑%4 kPa,灵敏度%5,已存入汇总表");
}  // namespace msg

const QString kSummary = QStringLiteral("WuCeKangYa");
constexpr unsigned kSummaryCommand = 126;

QVariant result(double v) { return v < 1e-6 ? QVariant() : QVariant(physcalc::asWritten(v, 2)); }
double usable(double v) { return std::isfinite(v) && v >= 1e-6 ? v : 0.0; }
QString shown(double v) { return v >= 1e-6 ? text::formatFixed(v, 2) : QString(); }
QString shownOrNone(double v) { return v >= 1e-6 ? text::formatFixed(v, 2) : QStringLiteral("无"); }
bool sameResult(double a, double b) { return std::fabs(a - b) < 0.005; }
}  // namespace

CDlgWCKY::CDlgWCKY(QWidget* parent) : CPEDAFormView(parent), ui(new Ui::CDlgWCKY) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgWCKY"));
  m_nMinWidth = 760;
  m_nMinHeight = 510;
  UseTestDate(ui->date1098);
  ui->button1094->setToolTip(msg::kTipCalculate);
  ui->button1093->setToolTip(msg::kTipSummary);
  for (QPushButton* b : {ui->button1094, ui->button1093}) b->setAutoDefault(false);
  m_pageRecord.SetOwner(this);
  m_pageCurve.SetOwner(this);
  m_pageCurve.SetCalculateButton(ui->button1094);
  connect(ui->button1094, &QPushButton::clicked, this, [this] { OnCalculate(); });
  connect(ui->button1093, &QPushButton::clicked, this, [this] { OnSummaryTable(); });
  connect(ui->combo1102, QOverload<int>::of(&QComboBox::activated), this, [this] { OnInstrumentChanged(); });
  ui->selector->beforeMove = [this] { return beforeSpecimenMove(); };
  connect(ui->selector, &CSpecimenSelector::specimenChanged, this, [this] { onSpecimenChanged(); });
}

CDlgWCKY::~CDlgWCKY() {
  finishOnce();
  if (m_pSheet) {
    m_pSheet->ReleasePages();
    delete m_pSheet;
    m_pSheet = nullptr;
  }
  delete ui;
}

CSpecimenSelector* CDlgWCKY::Selector() const { return ui->selector; }
QPushButton* CDlgWCKY::CalculateButton() const { return ui->button1094; }
QComboBox* CDlgWCKY::Apparatus() const { return ui->combo1102; }
QString CDlgWCKY::Borehole() const { return ui->selector->Borehole(); }
QString CDlgWCKY::Specimen() const { return ui->selector->Specimen(); }
int CDlgWCKY::ActivePage() const { return m_pSheet ? m_pSheet->GetActiveIndex() : -1; }

QLineEdit* CDlgWCKY::Edit(int id) const {
  switch (id) {
    case 1177: return ui->edit1177;
    case 1178: return ui->edit1178;
    case 1180: return ui->edit1180;
    default: return nullptr;
  }
}

bool CDlgWCKY::GetCurrentSpecimen(QString* borehole, QString* specimen) const {
  if (!ui->selector->HasCurrent()) return false;
  *borehole = Borehole();
  *specimen = Specimen();
  return true;
}

QString CDlgWCKY::specimenSql() const {
  return QStringLiteral("select ZKBH,SYBH,SNBH from ShiYang WHERE GCSY = ? and SY_WCKY = -1 order by ZKH,ZKV,SYSD");
}

void CDlgWCKY::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  ui->selector->Fill(specimenSql(), {g_nCurProjectId});
  FillComboFromConfig(ui->combo1102, QStringLiteral("SELECT YSY_BH FROM WCXYSY_CS WHERE PZBZ = ? order by YSY_H,YSY_V"),
                      {g_nCurConfigSet});
  ui->combo1102->setCurrentIndex(-1);
  for (QComboBox* c : {ui->combo1146, ui->combo1147, ui->combo1149}) {
    FillStaffCombo(c);
    c->setCurrentIndex(-1);
    c->setEditText(QString());
  }
  m_pageRecord.InitPage();
  m_pSheet = new CResizePropertySheet(QStringLiteral("Z"), nullptr, 0);
  m_pSheet->setObjectName(QStringLiteral("sheet"));
  m_pSheet->AddPage(&m_pageRecord, m_pageRecord.windowTitle());
  m_pSheet->AddPage(&m_pageCurve, m_pageCurve.windowTitle());
  ui->layoutMain->replaceWidget(ui->frame1151, m_pSheet);
  ui->frame1151->hide();
  m_pSheet->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  ui->layoutMain->setStretch(0, 1);
  ui->layoutMain->setStretch(1, 0);
  if (!m_pSheet->Create(this)) {
    delete m_pSheet;
    m_pSheet = nullptr;
    return;
  }
  LoadInstrument();
  m_pageRecord.LoadSpecimenDims();
  LoadSummary();
}

// ============================================================== specimens

bool CDlgWCKY::beforeSpecimenMove() {
  if (!SaveSummary()) return false;
  m_pageRecord.SaveSpecimenDims();
  return true;
}

void CDlgWCKY::onSpecimenChanged() {
  LoadInstrument();
  ReloadRecordGrids();
  LoadSummary();
  const bool curveInFront = ActivePage() == CurvePage;
  if (curveInFront) m_pageCurve.Redraw();
  m_pageCurve.ResetDrawnSpecimen(curveInFront);
}

void CDlgWCKY::MoveFirstSpecimen() { ui->selector->StepTo(CSpecimenSelector::First); }
void CDlgWCKY::MovePrevSpecimen() { ui->selector->StepTo(CSpecimenSelector::Prev); }
void CDlgWCKY::MoveNextSpecimen() { ui->selector->StepTo(CSpecimenSelector::Next); }
void CDlgWCKY::MoveLastSpecimen() { ui->selector->StepTo(CSpecimenSelector::Last); }

void CDlgWCKY::ReloadRecordGrids() {
  if (!ui->selector->HasCurrent()) return;
  for (int type : {CDlgWCKYJL::Undisturbed, CDlgWCKYJL::Remoulded}) {
    CTestGridCtrl* g = m_pageRecord.GridOf(type);
    if (!g) continue;
    SetCurrentGrid(g);
    if (!InitGrid(CDlgWCKYJL::kTable, true, true, true, false, QStringLiteral("ZKBH = ? AND SYBH = ? AND WC_TYLX = %1").arg(type),
                  {}, {}, {}, {Borehole(), Specimen()}))
      ui::messageBox(msg::kGridFailed.arg(CDlgWCKYJL::kTable), MB_OK, this);
  }
  m_pageRecord.MakeGridCurrent(m_pageRecord.GridOf(CDlgWCKYJL::Remoulded));
  m_pageRecord.LoadSpecimenDims();
}

void CDlgWCKY::OnGridAddNew() {
  if (!m_pGrid) return;
  if (m_pGrid->RecordCount() == 0) {
    m_pGrid->Column(QStringLiteral("SYXH")).SetValue(1);
    m_pGrid->Column(QStringLiteral("WC_SYCY")).SetValue(-1);
  }
  m_pGrid->Column(QStringLiteral("ZKBH")).SetValue(Borehole());
  m_pGrid->Column(QStringLiteral("SYBH")).SetValue(Specimen());
  CPEDAFormView::OnGridAddNew();
}

// ============================================================== apparatus

void CDlgWCKY::LoadInstrument() {
  if (!ui->selector->HasCurrent()) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select WC_YQBH from WuCeKangYa where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {g_nCurProjectId, Borehole(), Specimen()})) {
    ui::messageBox(msg::kInstrumentTable);
    return;
  }
  if (rs.IsEOF()) return;
  ui->combo1102->setCurrentIndex(ui->combo1102->findText(rs.GetString(QStringLiteral("WC_YQBH")), Qt::MatchFixedString));
}

void CDlgWCKY::OnInstrumentChanged() {
  if (ui->combo1102->currentIndex() < 0) return;
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("SELECT YSY_LDXS FROM WCXYSY_CS WHERE YSY_BH = ? AND PZBZ = ? "),
               {ui->combo1102->currentText(), g_nCurConfigSet})) {
    ui::messageBox(msg::kParameterTable);
    return;
  }
  if (rs.IsEOF()) return;
  const QString c = text::formatFixed(text::parseLeadingNumber(rs.GetString(QStringLiteral("YSY_LDXS"))), 2);
  for (int type : {CDlgWCKYJL::Undisturbed, CDlgWCKYJL::Remoulded}) m_pageRecord.Edit(type, CDlgWCKYJL::Coefficient)->setText(c);
}

// ============================================================== results

void CDlgWCKY::SetResults(double undisturbed, double remoulded, double sensitivity) {
  SetUndisturbedStrength(undisturbed);
  SetRemouldedStrength(remoulded);
  SetSensitivity(sensitivity);
}

void CDlgWCKY::SetUndisturbedStrength(double q) {
  m_dUndisturbed = usable(q);
  ui->edit1177->setText(shown(m_dUndisturbed));
}

void CDlgWCKY::SetRemouldedStrength(double q) {
  m_dRemoulded = usable(q);
  ui->edit1178->setText(shown(m_dRemoulded));
}

void CDlgWCKY::SetSensitivity(double s) {
  m_dSensitivity = usable(s);
  ui->edit1180->setText(shown(m_dSensitivity));
}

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
        if (take.CellValue(row).toInt() != -1) continue;
        const physcalc::Cell e = physcalc::cellFromVariant(strain.CellValue(row));
        const physcalc::Cell q = physcalc::cellFromVariant(stress.CellValue(row));
        if (e && q && *e > 0.0 && *q > 0.0) readings.append(QPointF(*e, *q));
      }
    }
    std::stable_sort(readings.begin(), readings.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    m_strength[type] = unconfinedcalc::measuredStrength(readings);
  }
  if (!anyRow) {
    m_strength[0].reset();
    m_strength[1].reset();
    return false;
  }
  const double qu = m_strength[0] ? m_strength[0]->stress : 0.0, qr = m_strength[1] ? m_strength[1]->stress : 0.0;
  const std::optional<double> st = unconfinedcalc::sensitivity(qu, qr);
  SetResults(qu, qr, st ? *st : 0.0);
  m_pageCurve.ShowStrengthGuides();
  return true;
}

void CDlgWCKY::OnGridNotify() {
  CPEDAFormView::OnGridNotify();
  if (RefreshStrengths()) SaveSummary();
}

void CDlgWCKY::OnCalculate() {
  m_pageRecord.CalcRecords();
  if (RefreshStrengths()) SaveSummary();
}

// ============================================================== summary

bool CDlgWCKY::SaveSummary(const QList<QPair<QString, QVariantList>>& extra) {
  if (!ui->selector->HasCurrent()) return true;
  for (int type : {CDlgWCKYJL::Undisturbed, CDlgWCKYJL::Remoulded})
    if (CTestGridCtrl* g = m_pageRecord.GridOf(type); g && g->DataChanged() && !g->Update()) return false;
  if (extra.isEmpty()) m_pageCurve.RebuildIfStale();
  const QVariantList key{g_nCurProjectId, Borehole(), Specimen()};
  const QString apparatus = ui->combo1102->currentIndex() >= 0 ? ui->combo1102->currentText() : QString();
  const QString dateText = testdate::Text(ui->date1098);
  const QVariantList plain{apparatus, dateText.isEmpty() ? QVariant() : QVariant(dateText), ui->combo1146->currentText(),
                           ui->combo1147->currentText(), ui->combo1149->currentText()};
  const QVariantList results{result(m_dUndisturbed), result(m_dRemoulded), result(m_dSensitivity)};
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select count(*) from WuCeKangYaRec where GCSY = ? and ZKBH = ? and SYBH = ?"), key)) {
    ui::messageBox(msg::kRecordTable);
    return true;
  }
  const bool hasReadings = rs.GetFieldValue(0).toInt() > 0;
  rs.Close();
  if (!rs.Open(QStringLiteral("Select count(*) from WuCeKangYa where GCSY = ? and ZKBH = ? and SYBH = ?"), key)) {
    ui::messageBox(msg::kSummaryTable);
    return true;
  }
  const bool hasRow = rs.GetFieldValue(0).toInt() > 0;
  rs.Close();
  const QString columns = QStringLiteral("GCSY,ZKBH,SYBH,WC_YQBH,WC_SYDATE,WC_SYFZR,WC_JSFZR,WC_XHFZR");
  QList<QPair<QString, QVariantList>> statements;
  if (!hasReadings) {
    // The stored results stay; a missing row is made only for a stored curve.
    if (hasRow)
      statements.append({QStringLiteral("update WuCeKangYa Set WC_YQBH = ?,WC_SYDATE = ?,WC_SYFZR = ?,WC_JSFZR = ?,WC_XHFZR = ? "
                                        "where GCSY = ? and ZKBH = ? and SYBH = ?"),
                         plain + key});
    else if (!extra.isEmpty())
      statements.append({QStringLiteral("insert into WuCeKangYa (%1) values (?,?,?,?,?,?,?,?)").arg(columns), key + plain});
  } else if (!hasRow) {
    statements.append({QStringLiteral("insert into WuCeKangYa (%1,WC_YZWCKYQD,WC_CSWCKYQD,WC_LMD) values (?,?,?,?,?,?,?,?,?,?,?)")
                           .arg(columns),
                       key + plain + results});
  } else {
    statements.append({QStringLiteral("update WuCeKangYa Set WC_YQBH = ?,WC_SYDATE = ?,WC_SYFZR = ?,WC_JSFZR = ?,WC_XHFZR = ?,"
                                      "WC_YZWCKYQD = ?,WC_CSWCKYQD = ?,WC_LMD = ? where GCSY = ? and ZKBH = ? and SYBH = ?"),
                       plain + results + key});
  }
  statements += extra;
  return physforms::RunInTransaction(kSummary, statements);
}

void CDlgWCKY::LoadSummary() {
  if (!ui->selector->HasCurrent()) return;
  if (ActivePage() == RecordPage)
    for (int type : {CDlgWCKYJL::Undisturbed, CDlgWCKYJL::Remoulded})
      if (CTestGridCtrl* g = m_pageRecord.GridOf(type); g && g->DataChanged()) g->Update();
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select WC_YZWCKYQD,WC_CSWCKYQD,WC_LMD,WC_SYFZR,WC_SYDATE,WC_JSFZR,WC_XHFZR  from WuCeKangYa "
                              "where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {g_nCurProjectId, Borehole(), Specimen()})) {
    ui::messageBox(msg::kSummaryTable);
    return;
  }
  // The date is the specimen's own: none shows as none, not another specimen's or today's.
  testdate::Show(ui->date1098, rs.IsEOF() ? QString() : rs.GetString(QStringLiteral("WC_SYDATE")));
  if (rs.IsEOF()) {
    SetResults(0.0, 0.0, 0.0);
  } else {
    SetResults(rs.GetDouble(QStringLiteral("WC_YZWCKYQD"), 0.0), rs.GetDouble(QStringLiteral("WC_CSWCKYQD"), 0.0),
               rs.GetDouble(QStringLiteral("WC_LMD"), 0.0));
    ui->combo1146->setEditText(rs.GetString(QStringLiteral("WC_SYFZR")));
    ui->combo1147->setEditText(rs.GetString(QStringLiteral("WC_JSFZR")));
    ui->combo1149->setEditText(rs.GetString(QStringLiteral("WC_XHFZR")));
  }
  rs.Close();
  // Results stored by another rule (or none yet) give way to what the readings give.
  const double stored[3] = {m_dUndisturbed, m_dRemoulded, m_dSensitivity};
  if (!RefreshStrengths()) return;
  if (sameResult(stored[0], m_dUndisturbed) && sameResult(stored[1], m_dRemoulded) && sameResult(stored[2], m_dSensitivity))
    return;
  if (SaveSummary())
    OutputMessage(msg::kRecomputed.arg(Borehole(), Specimen(), shownOrNone(m_dUndisturbed), shownOrNone(m_dRemoulded),
                                       shownOrNone(m_dSensitivity)));
}

void CDlgWCKY::OnSummaryTable() {
  if (!SaveSummary()) return;
  if (hasFormHost() && formHost().MainWindow()) formHost().RunCommand(kSummaryCommand);
}

void CDlgWCKY::RefreshGrid() {
  ui->selector->Refill(specimenSql(), {g_nCurProjectId});
  if (m_pGrid) CPEDAFormView::RefreshGrid();
}

void CDlgWCKY::finishOnce() {
  if (m_bFinished) return;
  m_bFinished = true;
  m_pageRecord.SaveSpecimenDims();
  SaveSummary();
}

void CDlgWCKY::closeEvent(QCloseEvent* event) {
  finishOnce();
  CPEDAFormView::closeEvent(event);
}
