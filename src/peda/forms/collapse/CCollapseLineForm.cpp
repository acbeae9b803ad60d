#include "peda/forms/collapse/CCollapseLineForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "common/SpecimenOrder.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/collapse/CollapseChart.h"
#include "peda/forms/collapse/SummaryRowWriter.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/SplineCalc.h"
#include "peda/formview/StoredResults.h"
#include "peda/formview/TestDateEdit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CCollapseLineForm.h"

namespace {
namespace msg {
const QString kSeriesTable = QStringLiteral("打开配置数据库湿陷压力序列表失败!");
const QString kSummaryTable = QStringLiteral("打开数据库湿陷表失败!");
const QString kTipImport = QStringLiteral("导入已做试验数据");
const QString kTipSummary = QStringLiteral("打开本试验的汇总表");
const QString kNoSelfWeightPressure =
    QStringLiteral("导入提示：试样%1-%2还没有饱和自重压力,请先在\"饱和自重压力\"中计算,没有导入!");
}  // namespace msg

const QString kSteps = QStringLiteral("ShiXianSXQSYL");
const QString kSummary = QStringLiteral("ShiXian");
const QString kFilter = QStringLiteral("SYLX = ? AND ZKBH = ? AND SYBH = ?");
const QString kCollapseSpecimens =
    QStringLiteral("select ZKBH,SYBH,SNBH from ShiYang WHERE GCSY = ? and  SY_SXXS <> 0 order by ") + kSpecimenOrder;
constexpr float kMarkerRadius = 4.0f;
constexpr float kTextHeight = 5.0f * kMarkerRadius;

double numberOf(const QLineEdit* e) { return text::parseLeadingNumber(e->text().trimmed()); }
}  // namespace

CCollapseLineForm::CCollapseLineForm(int method, QWidget* parent)
    : CPEDAFormView(parent), ui(new Ui::CCollapseLineForm), m_nMethod(method) {
  ui->setupUi(this);
  UseSpecimenSelector(ui->selector);
  m_nMinWidth = 570;
  m_nMinHeight = 480;
  UseTestDate(ui->date1098);
  ui->button1279->setToolTip(msg::kTipImport);
  ui->button1093->setToolTip(msg::kTipSummary);
  ui->button1174->setToolTip(QStringLiteral("撤销"));
  ui->button1175->setToolTip(QStringLiteral("恢复"));
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  for (QLineEdit* e : {ui->edit1282, ui->edit1286, ui->edit1284}) e->setReadOnly(true);
  connect(ui->button1094, &QPushButton::clicked, this, [this] { OnCompute(); });
  connect(ui->button1279, &QPushButton::clicked, this, [this] { OnImportSelfWeightPressure(); });
  connect(ui->button1093, &QPushButton::clicked, this, [this] { OnOpenSummary(); });
  connect(ui->button1174, &QPushButton::clicked, this, [this] { m_wndGraph.Undo(); });
  connect(ui->button1175, &QPushButton::clicked, this, [this] { m_wndGraph.Redo(); });
  connect(&m_wndGraph, &CGraphWnd::elementsChanged, this, [this] { m_bCurveShaped = CurveShaped(); });
  ui->selector->SetStepTexts(CSpecimenSelector::TightFirst, CSpecimenSelector::FirstKeyOnly);
  ui->selector->beforeMove = [this] { return beforeSpecimenMove(); };
  connect(ui->selector, &CSpecimenSelector::specimenChanged, this, [this] { onSpecimenChanged(); });
  // The coefficients follow a pressure typed after 计算 as they follow a dragged curve.
  for (QLineEdit* e : {ui->edit1275, ui->edit1278})
    connect(e, &QLineEdit::textChanged, this, [this] {
      if (!m_bShowingSummary) ShowKeptResults();
    });
  // The staff and the date, and the pressures typed, are stored as they are left.
  StoreWhenLeft({ui->combo1146, ui->combo1147, ui->combo1149, ui->date1098},
                [this] { return m_bFinished || SaveStaffAndDate(); });
  StoreWhenLeft({ui->edit1275, ui->edit1278}, [this] { return m_bFinished || SaveSummary(); });
}

CCollapseLineForm::~CCollapseLineForm() {
  // The derived form has finished (its destructor calls finishOnce while it is whole).
  m_wndGraph.SetDxf(nullptr);
  delete ui;
}

CSpecimenSelector* CCollapseLineForm::Selector() const { return ui->selector; }
QString CCollapseLineForm::Borehole() const { return ui->selector->Borehole(); }
QString CCollapseLineForm::Specimen() const { return ui->selector->Specimen(); }
QDateEdit* CCollapseLineForm::DateEdit() const { return ui->date1098; }

QLineEdit* CCollapseLineForm::Edit(int id) const { return findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id)); }
QComboBox* CCollapseLineForm::Combo(int id) const { return findChild<QComboBox*>(QStringLiteral("combo%1").arg(id)); }
QPushButton* CCollapseLineForm::Button(int id) const { return findChild<QPushButton*>(QStringLiteral("button%1").arg(id)); }

CCollapseCurve* CCollapseLineForm::Curve() const { return dynamic_cast<CCollapseCurve*>(m_wndGraph.FindGouJian(m_nCurveId)); }

// ============================================================== opening and specimens

void CCollapseLineForm::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  CreateGraphWnd(this, m_wndGraph, 1294, 5);
  ui->layoutLeft->setStretch(0, 2);
  ui->layoutLeft->setStretch(1, 3);
  ui->selector->Fill(kCollapseSpecimens, {formHost().Project().id});
  FillStaffCombos({ui->combo1146, ui->combo1147, ui->combo1149});
  CreateGrid(ui->static1075);
  m_series.clear();
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("select SX_SJYL from SXYLXL where PZBZ = ? and SX_SFCY = -1 order by SX_SJYL"),
               {formHost().Project().configSet})) {
    ui::messageBox(msg::kSeriesTable, MB_OK, this);
    return;
  }
  for (; !rs.IsEOF(); rs.MoveNext()) m_series.append(rs.GetDouble(QStringLiteral("SX_SJYL"), 0.0));
  m_bSeriesRead = true;
  LoadSpecimen();
  RedrawCurve();
  LoadSummary();
  takeBaseline();
  if (m_pGrid) m_pGrid->setFocus();
}

void CCollapseLineForm::LoadSpecimen() {
  m_bEdited = false;
  m_bStepsLaidOut = false;
  if (!ui->selector->HasCurrent()) return;
  const bool none = LoadStepPressures() && m_stepPressures.isEmpty() && m_bSeriesRead;
  BindGrid(!m_pGrid || !m_pGrid->m_bColumnsBuilt);
  if (none) LayOutSteps();
  GetMaxPressure();
  LoadSummary();
  if (m_pGrid) m_pGrid->setFocus();
}

bool CCollapseLineForm::LoadStepPressures() {
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select ZKBH,SYBH, SXYL from ShiXianSXQSYL where GCSY = ? and SYLX = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, m_nMethod, Borehole(), Specimen()})) {
    ui::messageBox(StepsTableMessage(), MB_OK, this);
    return false;
  }
  m_stepPressures.clear();
  for (; !rs.IsEOF(); rs.MoveNext()) m_stepPressures.append(rs.GetDouble(QStringLiteral("SXYL"), 0.0));
  return true;
}

void CCollapseLineForm::LayOutSteps() {
  if (!m_pGrid || !m_pGrid->DataSource() || m_series.isEmpty()) return;
  // Shown, not stored: the series is stored with the first reading typed
  // into any of its steps, each step with the pressure and height it is
  // laid out with, and a step is the specimen's step of its pressure
  // whoever stores it first.
  m_pGrid->DataSource()->SetShownRowsStoredTogether(true);
  const QStringList identity{QStringLiteral("GCSY"), QStringLiteral("ZKBH"), QStringLiteral("SYBH"),
                             QStringLiteral("SYLX"), QStringLiteral("SXYL")};
  for (double p : m_series)
    m_pGrid->DataSource()->AppendShownRow({{QStringLiteral("GCSY"), formHost().Project().id},
                                           {QStringLiteral("SYLX"), m_nMethod},
                                           {QStringLiteral("SX_SFCY"), -1},
                                           {QStringLiteral("CSGD"), 20.0},
                                           {QStringLiteral("SXYL"), physcalc::asWritten(p, 0)},
                                           {QStringLiteral("ZKBH"), Borehole()},
                                           {QStringLiteral("SYBH"), Specimen()}},
                                          identity);
  m_pGrid->Rebind();
  m_bStepsLaidOut = true;
}

void CCollapseLineForm::BindGrid(bool rebuild) {
  if (!m_pGrid || !ui->selector->HasCurrent()) return;
  if (!InitGrid(kSteps, true, true, true, rebuild, kFilter, {}, {}, QStringLiteral("SXYL"), {m_nMethod, Borehole(), Specimen()}))
    ui::messageBox(kGridFailed.arg(kSteps), MB_OK, this);
  m_steps.Take(formHost().ProjectDb(), StepSources());
}

bool CCollapseLineForm::beforeSpecimenMove() {
  // A refused write keeps the user on the specimen, shown again as stored.
  return SaveStaffAndDate() && SaveSummary();
}

void CCollapseLineForm::onSpecimenChanged() {
  LoadSpecimen();
  RedrawCurve();
  takeBaseline();
}

QString CCollapseLineForm::FormName() const {
  return m_nMethod == 2 ? QStringLiteral("双线法黄土湿陷") : QStringLiteral("单线法黄土湿陷");
}

QVector<collapsecalc::Assignment> CCollapseLineForm::StaffAndDateAssignments() const {
  return {{QStringLiteral("SX_SYFZR"), ui->combo1146->currentText()},
          {QStringLiteral("SX_JSFZR"), ui->combo1147->currentText()},
          {QStringLiteral("SX_XHFZR"), ui->combo1149->currentText()},
          {QStringLiteral("SX_SYDATE"), testdate::Text(ui->date1098).isEmpty() ? QVariant() : QVariant(testdate::Text(ui->date1098))}};
}

void CCollapseLineForm::takeBaseline() {
  // What the form would write if its user changed nothing: the shared
  // summary columns are written only where they differ from it, so a
  // value another form stored meanwhile is not overwritten with what this
  // form merely showed. The date counts as the stored one (none when a
  // first opening only showed today's).
  m_baseline = SummaryAssignments() + StaffAndDateAssignments();
  for (collapsecalc::Assignment& a : m_baseline)
    if (a.column == QLatin1String("SX_SYDATE")) a.value = m_strStoredDate.isEmpty() ? QVariant() : QVariant(m_strStoredDate);
  m_storedAsRead = SummaryAssignmentsAsRead();
}

void CCollapseLineForm::RefreshGrid() {
  ui->selector->Refill(kCollapseSpecimens, {formHost().Project().id});
  if (m_pGrid) CPEDAFormView::RefreshGrid();
}

void CCollapseLineForm::OnGridAddNew(CTestGridCtrl* grid) {
  if (!grid) return;
  grid->Column(QStringLiteral("ZKBH")).SetValue(Borehole());
  grid->Column(QStringLiteral("SYBH")).SetValue(Specimen());
  grid->Column(QStringLiteral("SYLX")).SetValue(m_nMethod);
  if (m_nMethod == 2) grid->Column(QStringLiteral("SX_SFCY")).SetValue(-1);
  CPEDAFormView::OnGridAddNew(grid);
}

void CCollapseLineForm::DeleteRows() {
  const int before = m_pGrid ? m_pGrid->RecordCount() : 0;
  const bool quiet = ShownCurveIsStored();
  CPEDAFormView::DeleteRows();
  if (m_pGrid && m_pGrid->RecordCount() != before) StepsChanged(quiet);
}

QVector<collapsecalc::Assignment> CCollapseLineForm::SummaryAssignmentsAsRead() const {
  QVector<collapsecalc::Assignment> out;
  for (const collapsecalc::Assignment& a : m_baseline) {
    if (a.column.startsWith(QLatin1String("SX_SYFZR")) || a.column == QLatin1String("SX_JSFZR") ||
        a.column == QLatin1String("SX_XHFZR") || a.column == QLatin1String("SX_SYDATE"))
      continue;
    out.append({a.column, m_summaryRow.IsOpen() && !m_summaryRow.IsEOF() ? m_summaryRow.GetFieldValue(a.column) : QVariant()});
  }
  return out;
}

void CCollapseLineForm::FollowStoredResults() {
  if (!m_summaryRow.IsOpen()) return;
  m_summaryRow.Requery();
  // A column the row holds anew since it was read was stored by the rules of
  // the steps: the form would write it only when its user changes it again.
  for (const collapsecalc::Assignment& now : SummaryAssignmentsAsRead()) {
    bool moved = true;
    for (collapsecalc::Assignment& was : m_storedAsRead)
      if (was.column == now.column) {
        moved = !summaryrow::SameValue(was.value, now.value);
        was.value = now.value;
      }
    if (!moved) continue;
    for (collapsecalc::Assignment& b : m_baseline)
      if (b.column == now.column) b.value = now.value;
  }
}

bool CCollapseLineForm::ShownCurveIsStored() const {
  const CCollapseCurve* c = Curve();
  if (!c || !m_summaryRow.IsOpen() || m_summaryRow.IsEOF()) return false;
  QVector<QPointF> points;
  for (const CFPoint& p : c->ControlPoints()) points.append(QPointF(p.x, p.y));
  const collapsecalc::PointTexts shown = collapsecalc::formatControlPoints(points);
  return shown.x == m_summaryRow.GetString(CurveColumnX()) && shown.y == m_summaryRow.GetString(CurveColumnY());
}

bool CCollapseLineForm::StoreInputs(const QVector<collapsecalc::Assignment>& inputs) {
  if (!ui->selector->HasCurrent()) return true;
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  // What the steps are worked out with is what the form shows (a list's
  // first instruments too, on a specimen that has none stored): compared
  // with the row as stored, not as first shown.
  const bool row = m_summaryRow.IsOpen() && !m_summaryRow.IsEOF();
  for (const collapsecalc::Assignment& a : inputs)
    for (collapsecalc::Assignment& b : m_baseline)
      if (b.column == a.column) b.value = row ? m_summaryRow.GetFieldValue(a.column) : QVariant();
  return writeSummary(inputs, false);
}

void CCollapseLineForm::ShowStepsAsStored(bool quietRedraw) {
  // Read again where they stand (a step typed below the others keeps its
  // place until the specimen is shown again); all read anew when one is gone.
  if (m_pGrid && !m_bFinished) {
    bool all = true;
    for (int row = 0; row < m_pGrid->m_rs.GetRecordCount(); ++row)
      all = (m_pGrid->m_rs.IsShownRow(row) || m_pGrid->m_rs.RereadRow(row)) && all;
    if (all) m_pGrid->RefreshDisplay();
    else CPEDAFormView::RefreshGrid();
  }
  m_steps.Take(formHost().ProjectDb(), StepSources());
  FollowStoredResults();
  GetMaxPressure();
  RebuildFromMeasured(quietRedraw);
}

// ============================================================== chart and curve

QVector<QPointF> CCollapseLineForm::CollectMeasuredPoints() const {
  QVector<QPointF> points{QPointF(0.0, 0.0)};
  if (!m_pGrid) return points;
  CTestGridCtrl* g = m_pGrid;
  const int n = g->RecordCount();
  for (int row = 0; row < n; ++row) {
    if (g->Column(QStringLiteral("SX_SFCY")).CellValue(row).toInt() != -1) continue;
    // Single precision, as the chart keeps its points.
    const double p = static_cast<float>(g->Column(QStringLiteral("SXYL")).CellValue(row).toDouble());
    const double c = static_cast<float>(g->Column(QStringLiteral("SXXS")).CellValue(row).toDouble());
    if (IsMeasuredPoint(p, c)) points.append(QPointF(p, c * collapsecalc::kScale));
  }
  // A row typed below the others (the grid sorts on the next load) still takes its place on the curve.
  std::stable_sort(points.begin() + 1, points.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
  return points;
}

double CCollapseLineForm::GetMaxPressure() {
  m_dMaxPressure = 0.0;
  if (!m_pGrid) return 0.0;
  const int n = m_pGrid->RecordCount();
  for (int row = 0; row < n; ++row) {
    const double v = m_pGrid->Column(QStringLiteral("SXYL")).CellValue(row).toDouble();
    if (m_dMaxPressure - collapsecalc::kTol < v) m_dMaxPressure = v;
  }
  return m_dMaxPressure;
}

void CCollapseLineForm::RemoveCurve() { collapsechart::RemoveCurve(m_wndGraph, &m_nCurveId); }

void CCollapseLineForm::BuildBackground() {
  DXF* d = collapsechart::NewBackground(m_wndGraph, m_pDrawing);
  // The extents take every step, included or not.
  double xmax = 0.0, ymax = 0.0;
  if (m_pGrid) {
    for (int row = 0; row < m_pGrid->RecordCount(); ++row) {
      xmax = std::max(xmax, m_pGrid->Column(QStringLiteral("SXYL")).CellValue(row).toDouble());
      ymax = std::max(ymax, m_pGrid->Column(QStringLiteral("SXXS")).CellValue(row).toDouble());
    }
  }
  m_extents = collapsecalc::chartExtents(xmax, ymax, ExtentsWithTolerance());
  const float a = m_extents.xEnd, b = m_extents.yEnd, top = b * static_cast<float>(collapsecalc::kScale);
  const float t = kTextHeight;
  d->Draw_Text(80.0f, -90.0f, 2.0f * t, 0.0f, QStringLiteral("湿陷系数与压力关系曲线"));
  // Counted steps: the last line is drawn whatever the rounding of the end.
  for (int i = 0; 50.0 * i < double(a) + collapsecalc::kTol; ++i) {
    const float x = 50.0f * float(i);
    d->Draw_Line(x, 0.0f, x, top, 1.0f);
    d->Draw_Text(x, -20.0f, t, 0.0f, text::formatFixed(x, 0));
  }
  for (int i = 0; i * 5 / 1000.0 < double(b) + collapsecalc::kTol; ++i) {
    const double y = i * 5 / 1000.0;
    const float yy = static_cast<float>(y * collapsecalc::kScale);
    d->Draw_Line(0.0f, yy, a, yy, 1.0f);
    d->Draw_Text(-70.0f, yy, t, 0.0f, text::formatFixed(y, 3));
  }
  d->Draw_Text(a + 30.0f, -10.0f, 1.5f * t, 0.0f, QStringLiteral("P(kPa)"));
  d->Draw_Text(-30.0f, top + 20.0f, 2.0f * t, 0.0f, QStringLiteral("δ"));
  // The measured points but the origin.
  d->SetCurColor(QStringLiteral("3"));
  const QVector<QPointF> points = CollectMeasuredPoints();
  for (int i = 1; i < points.size(); ++i)
    d->Draw_Circle(static_cast<float>(points[i].x()), static_cast<float>(points[i].y()), kMarkerRadius, 1.0f);
  m_wndGraph.SetDxf(d);
  m_wndGraph.All();
}

void CCollapseLineForm::CreateCurve(const QVector<QPointF>& points) {
  auto curve = std::make_unique<CCollapseCurve>();
  curve->m_pHost = this;
  collapsechart::ReplaceCurve(m_wndGraph, &m_nCurveId, std::move(curve), points);
}

QVector<QPointF> CCollapseLineForm::LoadCurvePoints() {
  if (!ui->selector->HasCurrent()) return CollectMeasuredPoints();
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select %1,%2 from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?").arg(CurveColumnX(), CurveColumnY()),
               {formHost().Project().id, Borehole(), Specimen()})) {
    ui::messageBox(msg::kSummaryTable, MB_OK, this);
    return {};
  }
  if (!rs.IsEOF()) {
    const QVector<QPointF> stored = collapsecalc::parseControlPoints(rs.GetString(CurveColumnX()), rs.GetString(CurveColumnY()));
    if (!stored.isEmpty()) return stored;
  }
  return CollectMeasuredPoints();
}

bool CCollapseLineForm::CurveShaped() const {
  const CCollapseCurve* c = Curve();
  if (!c) return false;
  const QVector<QPointF> measured = CollectMeasuredPoints();
  const std::vector<CFPoint>& shown = c->ControlPoints();
  if (int(shown.size()) != measured.size()) return true;
  for (int i = 0; i < measured.size(); ++i)
    if (std::fabs(shown[size_t(i)].x - measured[i].x()) > 0.5 || std::fabs(shown[size_t(i)].y - measured[i].y()) > 0.5) return true;
  return false;
}

void CCollapseLineForm::RedrawCurve() {
  RemoveCurve();
  BuildBackground();
  CreateCurve(LoadCurvePoints());
  m_wndGraph.UndoInit();
  m_wndGraph.All();
  m_bCurveShaped = CurveShaped();
}

void CCollapseLineForm::RebuildFromMeasured(bool quiet) {
  // The technician's shaping rests on the steps as they were: it goes, and
  // the results are read off the curve through the steps as they are now.
  if (m_bCurveShaped && !quiet && ui->selector->HasCurrent())
    OutputMessage(QStringLiteral("%1：试样%2-%3 的曲线(含手工调整)已按各级测点重画,成果按重画的曲线读取")
                      .arg(FormName(), Borehole(), Specimen()));
  m_bCurveShaped = false;
  RemoveCurve();
  BuildBackground();
  CreateCurve(CollectMeasuredPoints());
  m_wndGraph.UndoInit();
  m_wndGraph.All();
}

// ============================================================== results

void CCollapseLineForm::applyResults(const collapsecalc::CurveResults& r) {
  if (r.coefficient) ui->edit1286->setText(*r.coefficient);
  if (r.selfWeight) ui->edit1284->setText(*r.selfWeight);
  if (r.initial) ui->edit1282->setText(*r.initial);
  for (const QString& m : r.messages) OutputMessage(m);
}

void CCollapseLineForm::collapseCurveDrawn(const SplineCalc& curve) {
  applyResults(collapsecalc::readCurveLive(curve, ui->edit1275->text(), ui->edit1278->text(), m_dMaxPressure));
}

void CCollapseLineForm::CalcResults() {
  applyResults(collapsecalc::readCurveChecked(Curve(), ui->edit1275->text(), ui->edit1278->text(), m_dMaxPressure));
}

void CCollapseLineForm::OnImportSelfWeightPressure() {
  if (!ui->selector->HasCurrent()) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select SXYL from ShiXianZZXS where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, Borehole(), Specimen()})) {
    ui::messageBox(SelfWeightTableMessage(), MB_OK, this);
    return;
  }
  const double p = rs.IsEOF() ? 0.0 : rs.GetDouble(QStringLiteral("SXYL"), 0.0);
  if (p > collapsecalc::kTol) {
    ui->edit1278->setText(text::formatFixed(p, 0));
  } else {
    OutputMessage(msg::kNoSelfWeightPressure.arg(Borehole(), Specimen()));
  }
}

void CCollapseLineForm::OnOpenSummary() {
  if (!SaveStaffAndDate() || !SaveSummary()) return;
  RunOnMainWindow(cmd::CollapseSummary);
}

// ============================================================== summary row

bool CCollapseLineForm::KeptCurve(SplineCalc* kept, collapsecalc::PointTexts* texts) const {
  *texts = {};
  const CCollapseCurve* c = Curve();
  if (!c) return false;
  QVector<QPointF> points;
  for (const CFPoint& p : c->ControlPoints()) points.append(QPointF(p.x, p.y));
  *texts = collapsecalc::formatControlPoints(points);
  // The curve as the row keeps it (its points rounded as stored), so that the
  // next showing reads the same results off it.
  CFPointArray stored;
  for (const QPointF& p : collapsecalc::parseControlPoints(texts->x, texts->y))
    stored.append(CFPoint(float(p.x()), float(p.y()), 0.0f));
  return kept->SetControlPoints(int(stored.size()), stored) && kept->Compute();
}

collapsecalc::KeptPressures CCollapseLineForm::KeptPressuresNow() const {
  collapsecalc::KeptPressures p;
  p.chosen = numberOf(ui->edit1275);
  p.selfWeight = numberOf(ui->edit1278);
  p.chosenEmptied = ui->edit1275->text().trimmed().isEmpty();
  p.selfWeightEmptied = ui->edit1278->text().trimmed().isEmpty();
  const CHeaderRow& row = m_summaryRow;
  if (row.IsOpen() && !row.IsEOF()) {
    p.storedChosen = row.GetDouble(QStringLiteral("SX_SXYL"), 0.0);
    p.storedSelfWeight = row.GetDouble(QStringLiteral("SX_ZZYL"), 0.0);
    p.stored200 = !row.GetFieldValue(QStringLiteral("SX_SXXS200")).isNull() ||
                        row.GetInt(QStringLiteral("SX_QZ200"), 0) == -1;
    p.stored300 = !row.GetFieldValue(QStringLiteral("SX_SXXS300")).isNull() ||
                        row.GetInt(QStringLiteral("SX_QZ300"), 0) == -1;
  }
  return p;
}

QVector<collapsecalc::Assignment> CCollapseLineForm::SummaryAssignments() {
  // Every result is read off the curve as the row keeps it, at the pressures
  // shown and those the row holds: a pressure typed after 计算, a step
  // corrected on a later day or an instrument changed alone leaves no
  // coefficient of the old curve or filed under the wrong pressure.
  SplineCalc kept;
  collapsecalc::PointTexts texts;
  const bool curve = KeptCurve(&kept, &texts);
  QVector<collapsecalc::Assignment> out = collapsecalc::curveSummary(curve ? &kept : nullptr, KeptPressuresNow(), GetMaxPressure());
  // Without a curve (no measured step) the row keeps none either, else the
  // next showing would draw the old one again.
  out.append({CurveColumnX(), curve ? QVariant(texts.x) : QVariant()});
  out.append({CurveColumnY(), curve ? QVariant(texts.y) : QVariant()});
  return out;
}

void CCollapseLineForm::ShowKeptResults() {
  if (!ui->selector->HasCurrent()) return;
  SplineCalc kept;
  collapsecalc::PointTexts texts;
  const SplineCalc* curve = KeptCurve(&kept, &texts) ? &kept : nullptr;
  const double pmax = GetMaxPressure();
  auto show = [](QLineEdit* e, const std::optional<double>& v, int decimals) {
    e->setText(v ? text::formatFixed(*v, decimals) : QString());
  };
  show(ui->edit1286, collapsecalc::coefficientAt(curve, numberOf(ui->edit1275), pmax), 3);
  show(ui->edit1284, collapsecalc::coefficientAt(curve, numberOf(ui->edit1278), pmax), 3);
  show(ui->edit1282, collapsecalc::initialPressureOf(curve, pmax), 0);
}

QList<physforms::CPageReadings::Source> CCollapseLineForm::StepSources() const {
  if (!m_pGrid || !hasFormHost()) return {};
  return {{kSteps,
           QStringLiteral("湿陷试验记录"),
           QStringLiteral("GCSY = ? and SYLX = ? and ZKBH = ? and SYBH = ?"),
           {formHost().Project().id, m_nMethod, Borehole(), Specimen()},
           QStringLiteral("SXYL"),
           QStringLiteral("压力%1kPa的"),
           &m_pGrid->m_rs}};
}

bool CCollapseLineForm::writeSummary(const QVector<collapsecalc::Assignment>& assignments, bool fromSteps) {
  // Only what changed since the specimen was loaded.
  QVector<collapsecalc::Assignment> changed;
  for (const collapsecalc::Assignment& a : assignments) {
    bool same = false;
    for (const collapsecalc::Assignment& b : m_baseline)
      if (b.column == a.column) same = summaryrow::SameValue(b.value, a.value);
    if (!same) changed.append(a);
  }
  if (changed.isEmpty()) return true;
  const QString borehole = Borehole(), specimen = Specimen();
  // The row is made with the specimen's test flag; these forms never make one.
  if (!(m_summaryRow.IsOpen() && !m_summaryRow.IsEOF()) && CountSpecimenRows(borehole, specimen, kSummary) == 0)
    return true;
  QStringList lines;
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(
      formHost().ProjectDb(), kSummary,
      [&](physforms::ResultStore& store) {
        // The pane names what the row holds now: another window of this
        // program may have stored since (another program's change is refused).
        CADORecordset now(&store.Db());
        if (now.Open(QStringLiteral("select * from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"),
                     {formHost().Project().id, borehole, specimen}))
          lines = summaryrow::ReplacedLines(FormName(), borehole, specimen, now, changed);
        // Results read off a curve through steps that are no longer stored as read are refused.
        if (fromSteps && !store.CheckReadings(m_steps, StepSources(), borehole, specimen)) return false;
        QList<QPair<QString, QVariant>> values;
        for (const collapsecalc::Assignment& a : changed) values.append({a.column, a.value});
        return SaveShownRow(m_summaryRow, values) || store.Told();
      },
      this);
  if (outcome != physforms::ResultOutcome::Stored) {
    // Shown again as stored; the user decides anew on what the rows hold.
    if (!m_bFinished) {
      if (m_pGrid) CPEDAFormView::RefreshGrid();
      m_steps.Take(formHost().ProjectDb(), StepSources());
      GetMaxPressure();
      LoadSummary();
      RedrawCurve();
      takeBaseline();
    }
    return false;
  }
  for (const QString& l : lines) OutputMessage(l);
  for (const collapsecalc::Assignment& a : changed) {
    bool found = false;
    for (collapsecalc::Assignment& b : m_baseline)
      if (b.column == a.column) b.value = a.value, found = true;
    if (!found) m_baseline.append(a);
  }
  // The rules of the row may have worked out more from what was written.
  FollowStoredResults();
  return true;
}

bool CCollapseLineForm::SaveSummary() {
  if (!ui->selector->HasCurrent()) return true;
  // A row being typed is written first; a refused row keeps the user here.
  if (m_pGrid && m_pGrid->DataChanged()) {
    if (!m_pGrid->Update()) return false;
    m_bEdited = true;
  }
  // What is stored is shown.
  if (!m_bFinished) ShowKeptResults();
  return writeSummary(SummaryAssignments(), true);
}

bool CCollapseLineForm::SaveStaffAndDate() {
  if (!ui->selector->HasCurrent()) return true;
  QVector<collapsecalc::Assignment> as = StaffAndDateAssignments();
  // Today's date of a first opening is not stored for steps nobody read.
  if (m_bDateFilled && !m_bEdited) as.removeLast();
  return writeSummary(as, false);
}

void CCollapseLineForm::LoadSummary() {
  m_bShowingSummary = true;
  LoadSummaryShown();
  m_bShowingSummary = false;
}

void CCollapseLineForm::LoadSummaryShown() {
  for (QLineEdit* e :
       std::initializer_list<QLineEdit*>{ui->edit1275, ui->edit1278, ui->edit1282, ui->edit1286, ui->edit1284})
    e->clear();
  m_strStoredDate.clear();
  m_bDateFilled = false;
  m_summaryRow.Close();
  if (!ui->selector->HasCurrent()) return;
  CHeaderRow& rs = m_summaryRow;
  if (!rs.OpenOn(&formHost().ProjectDb(), QStringLiteral("ShiXian"), formHost().Project().id, Borehole(), Specimen()) ||
      rs.IsEOF()) {
    for (QComboBox* c : {ui->combo1146, ui->combo1147, ui->combo1149}) c->setEditText(QString());
    testdate::Show(ui->date1098, QString());
    startDateOfFirstOpening();
    SummaryShown();
    return;
  }
  auto show = [&rs](QLineEdit* e, const char* column, int decimals) {
    const double v = rs.GetDouble(QString::fromLatin1(column), 0.0);
    e->setText(v > collapsecalc::kTol ? text::formatFixed(v, decimals) : QString());
  };
  show(ui->edit1275, "SX_SXYL", 0);
  show(ui->edit1278, "SX_ZZYL", 0);
  show(ui->edit1282, "SX_QSYL", 0);
  show(ui->edit1286, "SX_SXXS", 3);
  show(ui->edit1284, "SX_ZZXS", 3);
  ui->combo1146->setEditText(rs.GetString(QStringLiteral("SX_SYFZR")));
  ui->combo1147->setEditText(rs.GetString(QStringLiteral("SX_JSFZR")));
  ui->combo1149->setEditText(rs.GetString(QStringLiteral("SX_XHFZR")));
  // The date is the specimen's own: none shows as none, not another specimen's or today's.
  m_strStoredDate = rs.GetString(QStringLiteral("SX_SYDATE"));
  testdate::Show(ui->date1098, m_strStoredDate);
  startDateOfFirstOpening();
  LoadSummaryExtra(rs);
  SummaryShown();
}

void CCollapseLineForm::startDateOfFirstOpening() {
  // The first opening of a specimen (its steps made now) starts the test
  // date at today; it is stored once a step is read, not for steps that go.
  m_bDateFilled = m_bStepsLaidOut && testdate::FillTodayIfEmpty(ui->date1098);
}

// ============================================================== closing

void CCollapseLineForm::finishOnce() {
  if (m_bFinished) return;
  m_bFinished = true;
  SaveStaffAndDate();
  SaveSummary();
}

void CCollapseLineForm::closeEvent(QCloseEvent* event) {
  finishOnce();
  CPEDAFormView::closeEvent(event);
}


void CCollapseLineForm::ShowStoredValues() {
  ShowKeptResults();
  CPEDAFormView::ShowStoredValues();
}
