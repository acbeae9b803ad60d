#include "peda/forms/consolidation/CDlgGJXS.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/SpecimenWrites.h"
#include "peda/forms/consolidation/CDlgGJData.h"
#include "peda/forms/consolidation/CompressionStore.h"
#include "peda/forms/consolidation/ConsolidometerCalibration.h"
#include "peda/forms/consolidation/ConsolidationCalc.h"
#include "peda/forms/consolidation/TimeCurveChart.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/PointListCodec.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TabCtrlEx.h"
#include "ui_CDlgGJXS.h"

const QString CDlgGJXS::kTitle = QStringLiteral("沉降速率");

namespace {
namespace msg {
const QString kNoPressureSeries = QStringLiteral("注意:固结压力序列表中没有内容,请向其中添加压力序列!");
const QString kSummaryTableFailed = QStringLiteral("打不开固结汇总表");
const QString kTimeSeriesFailed = QStringLiteral("打不开固结时间序列表");
const QString kCoefficientFailed = QStringLiteral("无法更新固结系数数据");
const QString kNoCalibration = QStringLiteral("固结仪校正变形表中没有 %1 这个型号的固结仪!");
const QString kCloseConsolidation = QStringLiteral("必须关闭常规固结试验表，设置才可以保存！");
const QString kInstrumentFailed = QStringLiteral("常规固结试验表打开，无法保存！");
const QString kReadingsFailed = QStringLiteral("无法打开固结测沉降速率试验记录表!");
const QString kRefreshQuestion = QStringLiteral("重画曲线将丢失当前结果,继续吗?");
const QString kNoLoadStep = QStringLiteral("沉降速率:压力%1kPa不是试样%2-%3的加荷级(固结试验加荷记录中没有),成果未入库");
const QString kChartDropped = QStringLiteral(
    "沉降速率:试样%1-%2压力%3kPa的读数已改变,保存的时间曲线和由其得出的固结系数作废,离开本级时按读数重新作图并保存");
}  // namespace msg

const QString kReadings = QStringLiteral("GuJieXSRec");
const QString kSteps = QStringLiteral("GuJieRec1");
const QString kSummary = QStringLiteral("GuJie");
const QString kConsolidationTitle = QStringLiteral("固结");
// One tolerance for a step's rows: a step is its exact pressure.
constexpr double kSame = 0.001;

QString fixed(double v, int decimals) { return text::formatFixed(v, decimals); }
// A stored coefficient: the decimals it is written with, null when there is none.
QVariant storedOrNull(double v, int decimals) {
  return std::isfinite(v) && v >= 1e-6 ? QVariant(text::roundDecimal(v, decimals)) : QVariant();
}
QVariant storedFinite(double v, int decimals) { return std::isfinite(v) ? QVariant(text::roundDecimal(v, decimals)) : QVariant(); }
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

QPointF pointOf(const CFPoint& p) { return QPointF(p.x, p.y); }

// Control points of a curve element.
QVector<QPointF> controlPoints(const CGouJian* e) {
  QVector<QPointF> out;
  if (const auto* c = dynamic_cast<const CSplineElement*>(e))
    for (const CFPoint& p : c->ControlPoints()) out.append(pointOf(p));
  return out;
}
}  // namespace

bool DropStoredTimeChart(physforms::ResultStore& store, int project, const QString& borehole, const QString& specimen,
                         double pressure, bool* dropped) {
  CADODataBase& db = store.Db();
  const QString step = QStringLiteral(" where GCSY = ? and ZKBH = ? and SYBH = ? and GJ_SFHT = 0 and abs(GJ_JYYL - ?) < ?");
  const QVariantList key{project, borehole, specimen, pressure, kSame};
  if (dropped) {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("select count(*) from GuJieRec1") + step +
                     QStringLiteral(" and (GJ_T90QX is not null or GJ_T50QX is not null or GJ_T90 is not null or "
                                    "GJ_T50 is not null or GJ_GJXS90 is not null or GJ_GJXS50 is not null)"),
                 key))
      return store.Fail(rs.GetLastError(), kSteps);
    *dropped = rs.GetFieldValue(0).toInt() > 0;
  }
  if (!store.Run(QStringLiteral("update GuJieRec1 set GJ_T90QX = NULL, GJ_T90QY = NULL, GJ_T90ZX = NULL, GJ_T90ZY = NULL, "
                                "GJ_T50QX = NULL, GJ_T50QY = NULL, GJ_T50ZX = NULL, GJ_T50ZY = NULL, GJ_GJXS90 = NULL, "
                                "GJ_T90 = NULL, GJ_T90DS = NULL, GJ_GJXS50 = NULL, GJ_T50 = NULL, GJ_T50DS = NULL") +
                     step,
                 key, kSteps))
    return false;
  // The summary's copies of the coefficients at this pressure.
  for (int method : {90, 50}) {
    const QString column = timecurve::cvColumnFor(method, pressure);
    if (column.isEmpty()) continue;
    if (!store.Run(QStringLiteral("update GuJie set %1 = NULL where GCSY = ? and ZKBH = ? and SYBH = ? and %1 is not null")
                       .arg(column),
                   {project, borehole, specimen}, kSteps))
      return false;
  }
  return true;
}

CDlgGJXS::CDlgGJXS(QWidget* parent) : CPEDAFormView(parent), ui(new Ui::CDlgGJXS) {
  ui->setupUi(this);
  UseSpecimenSelector(ui->selector);
  setObjectName(QStringLiteral("CDlgGJXS"));
  m_nMinWidth = 460;
  m_nMinHeight = 360;
  for (int& id : m_ids) id = -1;
  m_sqrtPanel.SetForm(this);
  m_logPanel.SetForm(this);
  m_sqrtPanel.setObjectName(QStringLiteral("dialog213"));
  m_logPanel.setObjectName(QStringLiteral("dialog214"));
  m_wndGraph.setObjectName(QStringLiteral("graph1198"));
  ui->selector->SetStepTexts(CSpecimenSelector::SpacedFirst, CSpecimenSelector::AllKeys);
  // The list keeps its width and the steps stay flat, as the form always showed them.
  ui->selector->SetFlatSteps(240);
  // The step shown is saved before another specimen is shown; a failed save keeps it.
  ui->selector->beforeMove = [this] { return LeaveStep() != 0; };
  connect(ui->selector, &CSpecimenSelector::specimenChanged, this, [this] { reloadSpecimenAndStep(); });
  ui->button1174->setToolTip(QStringLiteral("撤  消"));
  ui->button1175->setToolTip(QStringLiteral("恢  复"));
  ui->button1207->setToolTip(QStringLiteral("刷新曲线"));
  ui->button1206->setToolTip(QStringLiteral("保  存"));
  ui->button1174->setEnabled(false);
  ui->button1175->setEnabled(false);

  connect(ui->combo1093, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { OnSelchangePressure(i); });
  connect(ui->combo1321, QOverload<int>::of(&QComboBox::activated), this, [this](int) { OnSelchangeInstrument(); });
  connect(ui->tab1180, &QTabWidget::currentChanged, this, [this](int i) {
    if (!m_bLoading) OnTabChange(i);
  });
  connect(ui->button1263, &QPushButton::clicked, this, [this] { OnCalculate(); });
  connect(ui->button1174, &QPushButton::clicked, this, [this] { OnUndo(); });
  connect(ui->button1175, &QPushButton::clicked, this, [this] { OnRedo(); });
  connect(ui->button1207, &QPushButton::clicked, this, [this] { OnRefreshCurve(); });
  connect(ui->button1206, &QPushButton::clicked, this, [this] { SaveResults(); });
  connect(ui->button1145, &QPushButton::clicked, this, [this] { OnSummaryTable(); });
  connect(ui->button1147, &QPushButton::clicked, this, [this] { OnConsolidationTest(); });

  m_pTimer = new QTimer(this);
  m_pTimer->setInterval(300);
  connect(m_pTimer, &QTimer::timeout, this, [this] {
    ui->button1174->setEnabled(m_wndGraph.CanUndo() != 0);
    ui->button1175->setEnabled(m_wndGraph.CanRedo() != 0);
  });
}

CDlgGJXS::~CDlgGJXS() {
  finishOnce();
  m_wndGraph.ClearContian();
  m_wndGraph.SetDxf(nullptr);
  m_pGrid = nullptr;
  // The panels and the graph window are members: their parents must not delete them.
  m_sqrtPanel.setParent(nullptr);
  m_logPanel.setParent(nullptr);
  m_wndGraph.setParent(nullptr);
  delete ui;
}

QVariantList CDlgGJXS::stepKey() const {
  QString b, s;
  GetCurrentSpecimen(&b, &s);
  return {formHost().Project().id, b, s, m_fPressure, kSame};
}

// ------------------------------------------------------------ opening

void CDlgGJXS::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  if (!hasFormHost()) return;
  m_nProjectId = formHost().Project().id;
  if (!ui->selector->Fill(kConsolidationSpecimens, {formHost().Project().id})) return;
  LoadStepPressures();
  CreateGrid(ui->static1075);
  m_bGridCreated = true;
  connect(&m_wndGrid, &CDataGrid::afterDelete, this, [this] {
    m_nRowsEdited = 1;
    markReadingsEdited();
  });
  m_bLoading = true;
  FillComboFromConfig(ui->combo1321, QStringLiteral("select DISTINCT GJYQ_YQBH from GJYQ_JZBX where PZBZ = ? order by GJYQ_YQBH"),
                      {formHost().Project().configSet});
  m_bLoading = false;
  LoadSpecimen();
  if (!bindGrid(true)) AfxMessageBox(kGridFailed.arg(kReadings));
  CreateTimeRows();

  LoadPointNumbers();
  GetStepHeights(&m_fH0, &m_fH1, &m_fH2);
  CreateGraphWnd(ui->tabPage0, m_wndGraph, 1198, 5);
  m_pTimer->start();
  showPanel();
  RedrawChart();
}

bool CDlgGJXS::bindGrid(bool rebuild) {
  if (!m_bGridCreated) return false;
  QString b, s;
  const bool has = GetCurrentSpecimen(&b, &s);
  // Without a specimen no row can be added under blank keys.
  return InitGrid(kReadings, has, true, true, rebuild, QStringLiteral("ZKBH = ? AND SYBH = ? AND abs(GJ_GJYL - ?) < ?"), {}, {}, {},
                  {b, s, m_fPressure, kSame});
}

void CDlgGJXS::LoadStepPressures() {
  QString b, s;
  if (!GetCurrentSpecimen(&b, &s) || !hasFormHost()) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select GJ_JYYL from GuJieRec1 where GCSY = ? and ZKBH = ? and SYBH = ? and GJ_SFHT = 0 ORDER BY GJ_JYYL"),
               {formHost().Project().id, b, s}))
    return;
  QVector<double> steps;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const double p = rs.GetDouble(QStringLiteral("GJ_JYYL"), 0.0);
    // The quick method reads twice at its last pressure: one step.
    if (steps.isEmpty() || std::fabs(steps.last() - p) >= 1e-6) steps.append(p);
  }
  rs.Close();
  if (steps.isEmpty()) {
    CADORecordset series(&formHost().ConfigDb());
    if (!series.Open(QStringLiteral("Select GJ_SJYL from GJYLXL where PZBZ = ? and GJ_SFCY = -1 order by GJ_SJYL"),
                     {formHost().Project().configSet}))
      return;
    for (; !series.IsEOF(); series.MoveNext()) steps.append(series.GetDouble(QStringLiteral("GJ_SJYL"), 0.0));
    if (steps.isEmpty()) {
      OutputMessage(msg::kNoPressureSeries);
      return;
    }
  }
  const bool loading = m_bLoading;
  m_bLoading = true;
  const int remembered = std::max(0, ui->combo1093->currentIndex());
  m_steps = steps;
  ui->combo1093->clear();
  for (double p : m_steps) ui->combo1093->addItem(fixed(p, 1));
  m_strInstrument.clear();
  CADORecordset gj(&formHost().ProjectDb());
  if (gj.Open(QStringLiteral("Select GJ_YQBH from GuJie where GCSY = ? and ZKBH = ? and SYBH = ?"),
              {formHost().Project().id, b, s}) &&
      !gj.IsEOF())
    m_strInstrument = gj.GetString(QStringLiteral("GJ_YQBH"));
  const int index = remembered < m_steps.size() ? remembered : int(m_steps.size()) - 1;
  ui->combo1093->setCurrentIndex(index);
  m_fPressure = m_steps.value(index);
  m_bLoading = loading;
}

void CDlgGJXS::LoadSpecimen() {
  LoadStepPressures();
  QString b, s;
  if (!GetCurrentSpecimen(&b, &s) || !hasFormHost()) {
    showMembers();
    return;
  }
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select GJ_GJXS90,GJ_GJXS50,GJ_T90,GJ_T90DS,GJ_T50,GJ_T50DS from GuJieRec1 where GCSY = ? and ZKBH = ? "
                              "and SYBH = ? and GJ_SFHT = 0 and abs(GJ_JYYL - ?) < ?"),
               stepKey()))
    return;
  m_fT90 = m_fT50 = m_fT90Zero = m_fT50Zero = 0.0;
  m_stepRowRead.Take(formHost().ProjectDb(), {stepRowSource()});
  m_cv90Read = rs.IsEOF() ? QVariant() : rs.GetFieldValue(QStringLiteral("GJ_GJXS90"));
  m_cv50Read = rs.IsEOF() ? QVariant() : rs.GetFieldValue(QStringLiteral("GJ_GJXS50"));
  if (rs.IsEOF()) {
    m_strCv90.clear();
    m_strCv50.clear();
  } else {
    m_fCv90 = rs.GetDouble(QStringLiteral("GJ_GJXS90"), 0.0);
    m_fCv50 = rs.GetDouble(QStringLiteral("GJ_GJXS50"), 0.0);
    // A coefficient not computed yet shows as an empty box.
    m_strCv90 = m_fCv90 < 1e-6 ? QString() : fixed(m_fCv90, 5);
    m_strCv50 = m_fCv50 < 1e-6 ? QString() : fixed(m_fCv50, 5);
    m_fT90 = rs.GetDouble(QStringLiteral("GJ_T90"), 0.0);
    m_fT90Zero = rs.GetDouble(QStringLiteral("GJ_T90DS"), 0.0);
    m_fT50 = rs.GetDouble(QStringLiteral("GJ_T50"), 0.0);
    m_fT50Zero = rs.GetDouble(QStringLiteral("GJ_T50DS"), 0.0);
  }
  rs.Close();
  // The row as shown is what a change of the instrument rests on.
  CHeaderRow& gj = m_header;
  if (!gj.OpenOn(&formHost().ProjectDb(), kSummary, formHost().Project().id, b, s)) {
    OutputMessage(msg::kSummaryTableFailed);
    return;
  }
  QLineEdit* facts[] = {ui->edit1324, ui->edit1326, ui->edit1185, ui->edit1329, ui->edit1331, ui->edit1333, ui->edit1335, ui->edit1188};
  const char* columns[] = {"ZKBH", "GJ_QTSD", "GJ_TLBZ1", "GJ_HSL1", "GJ_SMD", "GJ_ZZYL", "GJ_SSGD1", "GJ_KXB"};
  for (int i = 0; i < 8; ++i) facts[i]->setText(gj.IsEOF() ? QString() : textOf(gj.GetFieldValue(QLatin1String(columns[i]))));
  if (!gj.IsEOF()) m_strInstrument = gj.GetString(QStringLiteral("GJ_YQBH"));
  showMembers();
}

void CDlgGJXS::showMembers() {
  const bool loading = m_bLoading;
  m_bLoading = true;
  ui->edit1194->setText(m_strCv90);
  ui->edit1193->setText(m_strCv50);
  ui->combo1321->setCurrentIndex(ui->combo1321->findText(m_strInstrument));
  m_bLoading = loading;
}

void CDlgGJXS::CreateTimeRows() {
  QString b, s;
  if (!GetCurrentSpecimen(&b, &s) || !hasFormHost()) {
    bindGrid(false);
    return;
  }
  // The step's reading rows now; -1 when they cannot be counted.
  const auto rowsOfStep = [this] {
    CADORecordset rs(&formHost().ProjectDb());
    if (!rs.Open(QStringLiteral("select count(*) as N from GuJieXSRec where GCSY = ? and ZKBH = ? and SYBH = ? and "
                                "abs(GJ_GJYL - ?) < ?"),
                 stepKey()))
      return -1;
    return rs.GetInt(QStringLiteral("N"), 0);
  };
  const int count = rowsOfStep();
  if (count < 0) {
    AfxMessageBox(QStringLiteral("打不开%1数据表").arg(kReadings));
    return;
  }
  m_nRowsCreated = 0;
  if (count == 0) {
    CADORecordset series(&formHost().ConfigDb());
    if (!series.Open(QStringLiteral("Select GJ_JGSJ from GJSJXL where PZBZ = ? and GJ_SFCY = -1 order by GJ_SJXH"),
                     {formHost().Project().configSet})) {
      OutputMessage(msg::kTimeSeriesFailed);
      return;
    }
    QList<QPair<QString, QVariantList>> inserts;
    int i = 0;
    for (; !series.IsEOF(); series.MoveNext())
      inserts.append({QStringLiteral("insert into GuJieXSRec (GCSY,ZKBH,SYBH,GJ_GJYL,GJ_JGSJ,GJ_GJSJXH) VALUES (?,?,?,?,?,?)"),
                      {formHost().Project().id, b, s, m_fPressure, series.GetString(QStringLiteral("GJ_JGSJ")), ++i}});
    // Counted again where nobody writes in between: rows another program
    // made meanwhile are the step's, and none are made over them (nor go
    // again when the step is left).
    bool made = false;
    const auto makeRows = [&](physforms::ResultStore& store) {
      if (rowsOfStep() != 0) return true;
      made = true;
      return store.Run(inserts, kReadings);
    };
    if (physforms::StoreComputedResult(formHost().ProjectDb(), kReadings, makeRows, this) ==
            physforms::ResultOutcome::Stored &&
        made)
      m_nRowsCreated = 1;
  }
  if (!bindGrid(false)) AfxMessageBox(kGridFailed.arg(kReadings));
  m_nRowsEdited = 0;
  m_bChartDropped = false;
}

int CDlgGJXS::SaveStep() {
  QString b, s;
  if (!GetCurrentSpecimen(&b, &s) || !hasFormHost() || !formHost().ProjectDb().IsOpen()) return 1;
  // A row being typed is written first; one the database refuses keeps the step.
  if (m_bGridCreated && m_wndGrid.DataChanged() && !m_wndGrid.Update()) return 0;
  CADODataBase& db = formHost().ProjectDb();
  if (m_nRowsEdited == 0 && m_nRowsCreated == 1) {
    // Rows made on this visit and left untouched go again, unless anything
    // wrote into them meanwhile (the chart was drawn from them as made).
    physforms::CPageReadings left;
    bool dropped = false;
    const auto drop = [&](physforms::ResultStore& store) {
      if (m_readingsRead.DiffersFromTake(db, readingsSources())) return true;
      if (m_bGridCreated) m_wndGrid.ReleaseRows();
      if (!store.Run(QStringLiteral("delete from GuJieXSRec where GCSY = ? and ZKBH = ? and SYBH = ? and "
                                    "abs(GJ_GJYL - ?) < ?"),
                     stepKey(), kReadings))
        return false;
      left.Take(db, readingsSources());
      dropped = true;
      return true;
    };
    if (physforms::StoreComputedResult(db, kReadings, drop, this) != physforms::ResultOutcome::Stored) return 0;
    if (dropped) {
      m_readingsRead = left;
      m_nRowsCreated = 0;
      if (m_bGridCreated) {
        m_wndGrid.m_rs.Requery();
        m_wndGrid.Rebind();
      }
    }
  }
  // The readings changed on this visit, and the chart stored for the old ones
  // was dropped: the chart built anew from them is stored whole, with the
  // times and coefficients read off it, as 成果入库 stores it.
  if (m_bChartDropped) {
    m_bChartDropped = false;
    GetStepHeights(&m_fH0, &m_fH1, &m_fH2);
    RedrawChart();
    SaveResults();
    return 1;
  }
  // The coefficients belong to the loading row of the step: written when the
  // chart gave others than those read, and only while the readings they come
  // from and the row they go onto are as the form read them.
  const QVariant cv90 = storedOrNull(m_fCv90, 5), cv50 = storedOrNull(m_fCv50, 5);
  const auto same = [](const QVariant& a, const QVariant& b) {
    return a.isNull() || b.isNull() ? a.isNull() == b.isNull() : std::fabs(a.toDouble() - b.toDouble()) < 1e-9;
  };
  if (same(cv90, storedOrNull(m_cv90Read.toDouble(), 5)) && same(cv50, storedOrNull(m_cv50Read.toDouble(), 5)))
    return 1;
  physforms::CPageReadings row;
  const auto write = [&](physforms::ResultStore& store) {
    if (!readingsAsRead(store, QStringLiteral("固结系数"))) return false;
    if (!store.Run(QStringLiteral("update GuJieRec1 set GJ_GJXS90 = ?, GJ_GJXS50 = ? where GCSY = ? and ZKBH = ? and "
                                  "SYBH = ? and GJ_SFHT = 0 and abs(GJ_JYYL - ?) < ?"),
                   QVariantList{cv90, cv50} + stepKey(), kSteps))
      return false;
    // What this write made of the row is the form's own.
    row.Take(db, {stepRowSource()});
    return true;
  };
  switch (physforms::StoreComputedResult(db, kSteps, write, this)) {
    case physforms::ResultOutcome::Stored:
      break;
    case physforms::ResultOutcome::Refused:
      rereadStep();
      return 0;
    case physforms::ResultOutcome::Failed:
      OutputMessage(msg::kCoefficientFailed);
      return 0;
  }
  m_stepRowRead = row;
  m_cv90Read = cv90;
  m_cv50Read = cv50;
  return 1;
}

QList<physforms::CPageReadings::Source> CDlgGJXS::readingsSources() const {
  const QVariantList key = stepKey();
  return {{kReadings,
           QStringLiteral("压力%1kPa的沉降读数").arg(fixed(m_fPressure, 1)),
           QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ? and abs(GJ_GJYL - ?) < ?"),
           key,
           {},
           {},
           nullptr},
          // The chart's heights rest on the specimen's H0 alone of its summary row.
          {kSummary,
           QStringLiteral("试样高度"),
           QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ?"),
           key.mid(0, 3),
           {},
           {},
           nullptr,
           {QStringLiteral("GJ_SYGD")}}};
}

physforms::CPageReadings::Source CDlgGJXS::stepRowSource() const {
  return {kSteps,
          QStringLiteral("压力%1kPa的加荷记录").arg(fixed(m_fPressure, 1)),
          QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ? and GJ_SFHT = 0 and abs(GJ_JYYL - ?) < ?"),
          stepKey(),
          {},
          {},
          nullptr};
}

bool CDlgGJXS::readingsAsRead(physforms::ResultStore& store, const QString& result) {
  QString b, s;
  GetCurrentSpecimen(&b, &s);
  return store.CheckReadings(m_readingsRead, readingsSources(), b, s, result) &&
         store.CheckReadings(m_stepRowRead, {stepRowSource()}, b, s, result);
}

void CDlgGJXS::rereadStep() {
  LoadSpecimen();
  if (m_bGridCreated) {
    if (m_wndGrid.DataChanged()) m_wndGrid.CancelUpdate();
    m_wndGrid.m_rs.Requery();
    m_wndGrid.Rebind();
  }
  GetStepHeights(&m_fH0, &m_fH1, &m_fH2);
  LoadPointNumbers();
  if (m_sqrtPanel.IsCreated()) m_sqrtPanel.FillPointCombos();
  if (m_logPanel.IsCreated()) m_logPanel.FillPointCombos();
  RedrawChart();
}

// ------------------------------------------------------------ readings

int CDlgGJXS::GetInstrumentDeformation(float p, const QString& number, float* d) {
  if (!hasFormHost()) return 0;
  std::vector<gjcalc::CalibrationPoint> points;
  if (!ReadCalibration(formHost().ConfigDb(), formHost().Project().configSet, number, &points)) return 0;
  if (points.empty()) {
    OutputMessage(msg::kNoCalibration.arg(number));
    return 0;
  }
  const gjcalc::Deformation r = gjcalc::deformationAt(points, p);
  if (r.status != gjcalc::DeformationStatus::Ok) {
    AfxMessageBox(r.message);
    return 0;
  }
  *d = static_cast<float>(r.value);
  return 1;
}

void CDlgGJXS::OnColUpdatedGrid(CTestGridCtrl* grid, int column) { CalcDeformation(column); }

void CDlgGJXS::OnFormatTextGrid(CTestGridCtrl* grid, int column, QVariant& value, qint64) {
  if (m_bGridCreated && column >= 0 && column < m_wndGrid.ColumnCount())
    physforms::FormatFixedDecimals(m_wndGrid.m_strTable, m_wndGrid.Column(column).DataField(), value);
}

void CDlgGJXS::CalcDeformation(int column) {
  if (!m_bGridCreated || column < 0 || column >= m_wndGrid.ColumnCount()) return;
  const QString field = m_wndGrid.Column(column).DataField();
  const QString reading = physforms::TextOf(&m_wndGrid, QStringLiteral("GJ_BXDS")).trimmed();
  const QString deformation = physforms::TextOf(&m_wndGrid, QStringLiteral("GJ_TYBX")).trimmed();
  m_strInstrument = ui->combo1321->currentText().trimmed();
  const bool readingField = field.compare(QLatin1String("GJ_BXDS"), Qt::CaseInsensitive) == 0;
  const bool deformationField = field.compare(QLatin1String("GJ_TYBX"), Qt::CaseInsensitive) == 0;
  if (!m_strInstrument.isEmpty() && ((readingField && !reading.isEmpty()) || (deformationField && !deformation.isEmpty()))) {
    float d = 0.0f;
    if (!GetInstrumentDeformation(static_cast<float>(m_fPressure), m_strInstrument, &d)) d = 0.0f;
    if (readingField)
      physforms::SetCell(&m_wndGrid, QStringLiteral("GJ_TYBX"),
                         text::roundDecimal(static_cast<float>(text::parseLeadingNumber(reading) - d), 3));
    else
      physforms::SetCell(&m_wndGrid, QStringLiteral("GJ_BXDS"), text::roundDecimal(d + text::parseLeadingNumber(deformation), 3));
  }
  m_nRowsEdited = 1;
  if (readingField || deformationField || field.compare(QLatin1String("GJ_JGSJ"), Qt::CaseInsensitive) == 0)
    markReadingsEdited();
}

void CDlgGJXS::markReadingsEdited() {
  if (m_bChartDropped || !hasFormHost()) return;
  QString b, s;
  if (!GetCurrentSpecimen(&b, &s)) return;
  // Dropping the chart is this form's own change of the loading row; a change
  // of another program made before it is still told at the next store.
  CADODataBase& db = formHost().ProjectDb();
  bool asRead = false;
  physforms::CPageReadings row;
  bool dropped = false;
  const auto drop = [&](physforms::ResultStore& store) {
    asRead = !m_stepRowRead.DiffersFromTake(db, {stepRowSource()});
    if (!DropStoredTimeChart(store, formHost().Project().id, b, s, m_fPressure, &dropped)) return false;
    row.Take(db, {stepRowSource()});
    return true;
  };
  if (physforms::StoreComputedResult(db, kSteps, drop, this) != physforms::ResultOutcome::Stored) return;
  m_bChartDropped = true;
  if (dropped) OutputMessage(msg::kChartDropped.arg(b, s, fixed(m_fPressure, 1)));
  if (asRead) m_stepRowRead = row;
}

bool CDlgGJXS::followReadings(bool* changed) {
  *changed = false;
  if (!m_bGridCreated) return true;
  m_strInstrument = ui->combo1321->currentText().trimmed();
  if (m_strInstrument.isEmpty()) return true;
  if (m_wndGrid.DataChanged() && !m_wndGrid.Update()) return false;
  float d = 0.0f;
  bool looked = false;
  for (int row = 0; row < m_wndGrid.RecordCount(); ++row) {
    if (!m_wndGrid.SetCurrentRow(row)) continue;
    const QString reading = physforms::TextOf(&m_wndGrid, QStringLiteral("GJ_BXDS")).trimmed();
    if (reading.isEmpty()) continue;
    // The whole step has one pressure: one look-up (and at most one box).
    if (!looked) {
      looked = true;
      if (!GetInstrumentDeformation(static_cast<float>(m_fPressure), m_strInstrument, &d)) d = 0.0f;
    }
    physforms::SetCell(&m_wndGrid, QStringLiteral("GJ_TYBX"),
                       text::roundDecimal(static_cast<float>(text::parseLeadingNumber(reading) - d), 3));
    if (m_wndGrid.DataChanged()) {
      if (!m_wndGrid.Update()) return false;
      *changed = true;
    }
  }
  if (*changed) markReadingsEdited();
  return true;
}

void CDlgGJXS::OnCalculate() {
  if (!m_bGridCreated || ui->combo1321->currentText().trimmed().isEmpty()) return;
  bool changed = false;
  if (!followReadings(&changed)) return;
  // The chart shows what was calculated at once, also when the deformations
  // were already there (typed, or worked out as the readings were typed).
  GetStepHeights(&m_fH0, &m_fH1, &m_fH2);
  RedrawChart();
}

int CDlgGJXS::LeaveStep() {
  bool changed = false;
  if (!followReadings(&changed)) return 0;
  return SaveStep();
}

void CDlgGJXS::GetStepHeights(float* H0, float* h1, float* h2) {
  *H0 = *h1 = *h2 = 0.0f;
  QString b, s;
  if (!GetCurrentSpecimen(&b, &s) || !hasFormHost()) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select GJ_SYGD from GuJie where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, b, s}) ||
      rs.IsEOF())
    return;
  *H0 = static_cast<float>(rs.GetDouble(QStringLiteral("GJ_SYGD"), 0.0));
  rs.Close();
  CADORecordset d(&formHost().ProjectDb());
  if (!d.Open(QStringLiteral("Select min(GJ_TYBX) as LO, max(GJ_TYBX) as HI, count(*) as N from GuJieXSRec where GCSY = ? and ZKBH = ? "
                             "and SYBH = ? and abs(GJ_GJYL - ?) < ? and GJ_TYBX > 0"),
              stepKey()) ||
      d.GetInt(QStringLiteral("N"), 0) == 0)
    return;
  *h1 = *H0 - static_cast<float>(d.GetDouble(QStringLiteral("LO"), 0.0));
  *h2 = *H0 - static_cast<float>(d.GetDouble(QStringLiteral("HI"), 0.0));
}

void CDlgGJXS::OnGridAddNew(CTestGridCtrl* grid) {
  if (!m_bGridCreated) return;
  QString b, s;
  if (!GetCurrentSpecimen(&b, &s)) return;
  CTestGridCtrl& g = m_wndGrid;
  g.Column(QStringLiteral("ZKBH")).SetValue(b);
  g.Column(QStringLiteral("SYBH")).SetValue(s);
  CPEDAFormView::OnGridAddNew(grid);
  // A reading typed by hand belongs to the step shown and comes after its others.
  if (g.ColumnIndex(QStringLiteral("GJ_GJYL")) >= 0) g.Column(QStringLiteral("GJ_GJYL")).SetValue(m_fPressure);
  if (g.ColumnIndex(QStringLiteral("GJ_GJSJXH")) >= 0 && hasFormHost()) {
    CADORecordset rs(&formHost().ProjectDb());
    if (rs.Open(QStringLiteral("select max(GJ_GJSJXH) as N from GuJieXSRec where GCSY = ? and ZKBH = ? and SYBH = ? and "
                               "abs(GJ_GJYL - ?) < ?"),
                stepKey()))
      g.Column(QStringLiteral("GJ_GJSJXH")).SetValue(rs.GetInt(QStringLiteral("N"), 0) + 1);
  }
  m_nRowsEdited = 1;
  markReadingsEdited();
}

// ------------------------------------------------------------ specimens and steps

void CDlgGJXS::reloadSpecimenAndStep() {
  LoadSpecimen();
  CreateTimeRows();
  GetStepHeights(&m_fH0, &m_fH1, &m_fH2);
  LoadPointNumbers();
  if (m_sqrtPanel.IsCreated()) m_sqrtPanel.FillPointCombos();
  if (m_logPanel.IsCreated()) m_logPanel.FillPointCombos();
  RedrawChart();
}


void CDlgGJXS::OnSelchangePressure(int index) {
  if (index < 0 || index >= m_steps.size()) return;
  LeaveStep();
  m_bLoading = true;
  ui->combo1093->setCurrentIndex(index);
  m_bLoading = false;
  m_fPressure = m_steps[index];
  CreateTimeRows();
  LoadSpecimen();
  GetStepHeights(&m_fH0, &m_fH1, &m_fH2);
  LoadPointNumbers();
  if (m_sqrtPanel.IsCreated()) m_sqrtPanel.FillPointCombos();
  if (m_logPanel.IsCreated()) m_logPanel.FillPointCombos();
  m_sqrtPanel.m_fitted.clear();
  RedrawChart();
}

void CDlgGJXS::OnSelchangeInstrument() {
  if (m_bLoading || !hasFormHost()) return;
  if (formHost().FindViewByTitle(kConsolidationTitle)) {
    AfxMessageBox(msg::kCloseConsolidation);
    showMembers();
    return;
  }
  QString b, s;
  if (!GetCurrentSpecimen(&b, &s)) return;
  m_strInstrument = ui->combo1321->currentText().trimmed();
  // A reading being typed is stored first: the deformations follow the new consolidometer.
  if (m_bGridCreated && m_wndGrid.DataChanged() && !m_wndGrid.Update()) {
    showMembers();
    return;
  }
  if (!specimenwrite::CheckBeforeWrite(formHost().ProjectDb(), formHost().Project().id, GetTitle(), b, s)) {
    RereadAfterSpecimenGone(b, s);
    return;
  }
  // The instrument goes onto the row as shown, or into a row made for it; a
  // row changed, made or deleted elsewhere since is refused and shown again
  // as stored. The load steps' heights and void ratios corrected by it
  // follow it in the same transaction, or nothing is stored when they cannot.
  CADODataBase& db = formHost().ProjectDb();
  const gjstore::Key key{formHost().Project().id, b, s};
  gjstore::StepsToHeader follow;
  const bool rowShown = m_header.IsOpen() && !m_header.IsEOF();
  const auto save = [&](physforms::ResultStore& store) {
    const auto steps = [&](bool hadRow) {
      // A row made here holds nothing the steps are computed from but the instrument.
      if (!hadRow) return true;
      gjstore::StepHeader header;
      if (gjstore::LoadStepHeader(db, key, &header))
        follow = gjstore::StepsFollowingHeader(db, formHost().ConfigDb(), formHost().Project().configSet, key, header);
      if (!follow.refusal.isEmpty()) return store.Refuse(gjstore::StepsNotRecomputedText(key, follow.refusal));
      return gjstore::Run(db, follow.statements) && gjstore::Run(db, follow.readings) &&
             gjstore::Run(db, follow.coefficients);
    };
    const QList<QPair<QString, QVariant>> instrument{{QStringLiteral("GJ_YQBH"), m_strInstrument}};
    if (SaveShownRow(m_header, instrument, {}, instrument, steps)) return true;
    // The save has told why; a row for the instrument that could not be made
    // (none refused) is said in a box too.
    store.Told();
    return !rowShown && !m_header.Refused() && store.FailSaying(msg::kInstrumentFailed);
  };
  if (physforms::StoreComputedResult(db, kSummary, save, this) != physforms::ResultOutcome::Stored) {
    LoadSpecimen();
    return;
  }
  if (!follow.statements.isEmpty()) OutputMessage(gjstore::StepsRecomputedText(key));
  if (!follow.readings.isEmpty()) OutputMessage(gjstore::ReadingsRecomputedText(key));
  if (!follow.coefficients.isEmpty()) OutputMessage(gjstore::CoefficientsRecomputedText(key));
  // The step on show is shown as now stored: its deformations, its chart and its coefficients.
  if (!follow.readings.isEmpty() || !follow.coefficients.isEmpty()) rereadStep();
}

void CDlgGJXS::OnConsolidationTest() {
  LeaveStep();
  RunOnMainWindow(cmd::Consolidation);
}

void CDlgGJXS::OnSummaryTable() {
  LeaveStep();
  RunOnMainWindow(cmd::ConsolidationSummary);
}

void CDlgGJXS::RefreshGrid() {
  // A specimen that no longer takes the test has its step saved before another is shown.
  switch (RefillConsolidationSpecimens(ui->selector, [this] { return LeaveStep() != 0; })) {
    case SpecimenRefill::Same:
      if (m_bGridCreated) CPEDAFormView::RefreshGrid();
      break;
    case SpecimenRefill::Other:
      reloadSpecimenAndStep();
      break;
    case SpecimenRefill::Unchanged:
      break;
  }
}

// ------------------------------------------------------------ chart

void CDlgGJXS::LoadPointNumbers() {
  m_pointNumbers.clear();
  m_numberTimes.clear();
  QString b, s;
  if (!GetCurrentSpecimen(&b, &s) || !hasFormHost()) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select GJ_GJSJXH,GJ_JGSJ from GuJieXSRec where GCSY = ? and ZKBH = ? and SYBH = ? and abs(GJ_GJYL - ?) < ? "
                              "ORDER BY GJ_GJSJXH"),
               stepKey())) {
    AfxMessageBox(msg::kReadingsFailed);
    return;
  }
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString number = QString::number(rs.GetInt(QStringLiteral("GJ_GJSJXH"), 0));
    if (!m_numberTimes.contains(number)) m_pointNumbers.append(number);
    m_numberTimes.insert(number, rs.GetString(QStringLiteral("GJ_JGSJ")));
  }
}

bool CDlgGJXS::ReadTimePoints(QVector<timecurve::Reading>* readings) {
  readings->clear();
  QString b, s;
  if (!GetCurrentSpecimen(&b, &s) || !hasFormHost()) return false;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select GJ_GJSJXH,GJ_JGSJ,GJ_TYBX from GuJieXSRec where GCSY = ? and ZKBH = ? and SYBH = ? and "
                              "GJ_JGSJ <> '0' and GJ_TYBX > 0 and abs(GJ_GJYL - ?) < ? order by GJ_GJSJXH,GJ_TYBX"),
               stepKey())) {
    AfxMessageBox(msg::kReadingsFailed);
    return false;
  }
  for (; !rs.IsEOF(); rs.MoveNext())
    readings->append({rs.GetInt(QStringLiteral("GJ_GJSJXH"), 0), timecurve::minutesOf(rs.GetString(QStringLiteral("GJ_JGSJ"))),
                      rs.GetDouble(QStringLiteral("GJ_TYBX"), 0.0)});
  return true;
}

QVector<timecurve::ChartPoint> CDlgGJXS::ChartPoints() const { return m_chart ? m_chart->points : QVector<timecurve::ChartPoint>(); }

timecurve::ChartFrame CDlgGJXS::TimeFrame() const { return m_chart ? m_chart->frame : timecurve::ChartFrame(); }

void CDlgGJXS::StepHeights(double* h1, double* h2) const {
  *h1 = m_fH1;
  *h2 = m_fH2;
}

void CDlgGJXS::SetT90Result(double minutes, std::optional<double> cv) {
  m_fT90 = minutes;
  if (!cv) return;
  m_fCv90 = *cv;
  m_strCv90 = fixed(*cv, 5);
  ui->edit1194->setText(m_strCv90);
}

void CDlgGJXS::SetNoT50(const QString& why) {
  if (why == m_strNoT50) return;
  m_strNoT50 = why;
  if (!why.isEmpty()) OutputMessage(why);
}

void CDlgGJXS::SetT50Result(double minutes, std::optional<double> cv) {
  m_fT50 = minutes;
  if (!cv) return;
  m_fCv50 = *cv;
  m_strCv50 = fixed(*cv, 5);
  ui->edit1193->setText(m_strCv50);
}

void CDlgGJXS::BuildBackground() {
  m_wndGraph.SetDxf(nullptr);
  QVector<timecurve::Reading> readings;
  if (hasFormHost()) m_readingsRead.Take(formHost().ProjectDb(), readingsSources());
  else m_readingsRead.Clear();
  ReadTimePoints(&readings);
  const timecurve::Method method = m_nMode == 0 ? timecurve::Method::SquareRoot : timecurve::Method::Logarithm;
  m_chart = timecurve::buildChart(method, readings);
  const QVector<timecurve::Reading> plotted = timecurve::plottedReadings(method, readings);
  // A new chart's t90 line goes through its first three points; the limit of
  // the square-root panel stands for the third one.
  if (m_sqrtPanel.m_fitted.isEmpty() && plotted.size() > 3) {
    m_sqrtPanel.m_strLimit = QString::number(plotted[2].number);
    if (m_sqrtPanel.IsCreated()) m_sqrtPanel.ShowMembers();
  }
  if (m_chart && method == timecurve::Method::SquareRoot) {
    QVector<QPointF>& fitted = m_sqrtPanel.m_fitted;
    if (!fitted.isEmpty()) {
      // Fitted points keep their times and take the ordinates of this chart.
      for (QPointF& f : fitted)
        for (const timecurve::ChartPoint& p : m_chart->points)
          if (std::fabs(p.at.x() - f.x()) < 0.001) f.setY(p.at.y());
    } else if (m_chart->points.size() > 3) {
      for (int i = 0; i < 3; ++i) fitted.append(m_chart->points[i].at);
    }
  }
  m_pBackground.reset(NewMemDxf(nullptr));
  timechart::AddSongti(m_pBackground.get());
  m_pBackground->SetCurColor(QStringLiteral("0"));
  if (m_chart) timechart::DrawChart(m_pBackground.get(), *m_chart);
  m_wndGraph.SetDxf(m_pBackground.get());
  m_wndGraph.All();
}

void CDlgGJXS::RedrawChart() {
  m_strInstrument = ui->combo1321->currentText().trimmed();
  BuildBackground();
  BuildCurves();
  m_wndGraph.UndoInit();
  m_wndGraph.All();
}

void CDlgGJXS::clearElements() {
  if (m_wndGraph.GetContain() || m_wndGraph.GetCount() > 0) m_wndGraph.ClearContian();
  for (int& id : m_ids) id = -1;
}

void CDlgGJXS::BuildCurves() {
  clearElements();
  if (RestoreCurves() == 1) return;
  // What could not be restored gives way to the default elements, not beside them.
  clearElements();
  CreateDefaultCurves();
  rebuildFromSettings();
  m_wndGraph.update();
}

void CDlgGJXS::addCurve(TimeElement which, const QVector<QPointF>& points) {
  CSplineElement* curve = nullptr;
  if (which == TimeElement::SqrtCurve) {
    auto* c = new CT90Curve;
    c->m_pForm = this;
    curve = c;
  } else {
    auto* c = new CT50Curve;
    c->m_pForm = this;
    curve = c;
  }
  CFPointArray cp;
  for (const QPointF& p : points) cp.append(CFPoint(float(p.x()), float(p.y()), 0.0f));
  if (!curve->SetControlPoints(int(cp.size()), cp)) {
    delete curve;
    return;
  }
  curve->m_afSpare[2] = 0.1f;
  curve->set_Gjlx(1);
  const int id = m_wndGraph.GetNextID(1);
  curve->set_m_dwGouJianID(id);
  curve->set_m_dwGouJianNO(1);
  SetElementId(which, id);
  m_wndGraph.AddGouJian(curve);
}

void CDlgGJXS::PlaceLine(TimeElement which, const timecurve::Segment& seg, int colour) {
  const CFPoint start(float(seg.start.x()), float(seg.start.y()), 0.0f);
  const CFPoint end(float(seg.end.x()), float(seg.end.y()), 0.0f);
  if (auto* existing = dynamic_cast<CLineElement*>(FindTimeElement(this, which))) {
    existing->m_ptStart = start;
    existing->m_ptEnd = end;
    m_wndGraph.InvalObj(existing);
    return;
  }
  CLineElement* line = nullptr;
  switch (which) {
    case TimeElement::T90Line: {
      auto* l = new CT90Line(start, end, colour, 0, 1.0f);
      l->m_pForm = this;
      line = l;
      break;
    }
    case TimeElement::MiddleLine: {
      auto* l = new CT50MiddleLine(start, end, colour, 0, 1.0f);
      l->m_pForm = this;
      line = l;
      break;
    }
    case TimeElement::TailLine: {
      auto* l = new CT50TailLine(start, end, colour, 0, 1.0f);
      l->m_pForm = this;
      line = l;
      break;
    }
    case TimeElement::ZeroLine: {
      auto* l = new CT50ZeroLine(start, end, colour, 0, 1.0f);
      l->m_pForm = this;
      line = l;
      break;
    }
    default:
      return;
  }
  line->m_fWidth = 0.002f;
  line->set_Gjlx(1);
  const int id = m_wndGraph.GetNextID(1);
  line->set_m_dwGouJianID(id);
  line->set_m_dwGouJianNO(1);
  SetElementId(which, id);
  m_wndGraph.AddGouJian(line);
}

namespace {
// The stored texts of a step's chart.
struct StoredChart {
  QVector<QPointF> curve;
  QVector<QPointF> lines;
  QString range, excluded, zeroTimes;
};
bool readStoredChart(const QVariantList& key, int method, StoredChart* out) {
  CADORecordset rs(&formHost().ProjectDb());
  const QString m = method == 0 ? QStringLiteral("90") : QStringLiteral("50");
  const QString zero = method == 0 ? QStringLiteral("NULL") : QStringLiteral("GJ_T50ZCYSJ");
  if (!rs.Open(QStringLiteral("select GJ_T%1QX as QX,GJ_T%1QY as QY,GJ_T%1ZX as ZX,GJ_T%1ZY as ZY,GJ_T%1CYSJ as CY,GJ_T%1BCYSJ as BC,"
                              "%2 as ZC from GuJieRec1 where GCSY = ? and ZKBH = ? and SYBH = ? and GJ_SFHT = 0 and "
                              "abs(GJ_JYYL - ?) < ?")
                   .arg(m, zero),
               key) ||
      rs.IsEOF())
    return false;
  out->curve = pointlist::ParsePoints(rs.GetString(QStringLiteral("QX")), rs.GetString(QStringLiteral("QY")));
  out->lines = pointlist::ParsePoints(rs.GetString(QStringLiteral("ZX")), rs.GetString(QStringLiteral("ZY")));
  out->range = rs.GetString(QStringLiteral("CY"));
  out->excluded = rs.GetString(QStringLiteral("BC"));
  out->zeroTimes = rs.GetString(QStringLiteral("ZC"));
  return true;
}
}  // namespace

int CDlgGJXS::RestoreCurves() {
  QString b, s;
  if (!GetCurrentSpecimen(&b, &s) || !hasFormHost()) return 0;
  StoredChart stored;
  if (!readStoredChart(stepKey(), m_nMode, &stored) || stored.curve.size() < 2) return 0;
  if (m_nMode == 0) {
    addCurve(TimeElement::SqrtCurve, stored.curve);
    if (!stored.range.isEmpty()) {
      m_sqrtPanel.TakeStored(stored.range, stored.excluded);
      QVector<QPointF> fitted;
      timecurve::selectSquareRootPoints(ChartPoints(), stored.range, stored.excluded, m_numberTimes, &fitted);
      if (fitted.size() < 2) return 0;
      m_sqrtPanel.m_fitted = fitted;
    }
    if (stored.lines.size() == 6) PlaceLine(TimeElement::T90Line, {stored.lines[0], stored.lines[1]}, 1);
    return 1;
  }
  addCurve(TimeElement::LogCurve, stored.curve);
  m_logPanel.TakeStored(stored.range, stored.excluded, stored.zeroTimes);
  if (stored.lines.size() == 8) {
    PlaceLine(TimeElement::MiddleLine, {stored.lines[0], stored.lines[1]}, 1);
    PlaceLine(TimeElement::TailLine, {stored.lines[2], stored.lines[3]}, 3);
    PlaceLine(TimeElement::ZeroLine, {stored.lines[4], stored.lines[5]}, 5);
  }
  return 1;
}

void CDlgGJXS::CreateDefaultCurves() {
  if (!m_chart || m_chart->points.size() < 2) return;
  QVector<QPointF> pts;
  for (const timecurve::ChartPoint& p : m_chart->points) pts.append(p.at);
  if (m_nMode == 0) {
    addCurve(TimeElement::SqrtCurve, pts);
    if (m_sqrtPanel.m_fitted.size() >= 2) {
      timecurve::Segment line;
      const timecurve::FitStatus st = timecurve::fitSquareRootLine(m_sqrtPanel.m_fitted, pts.last().x(), &line);
      if (st == timecurve::FitStatus::Ok) PlaceLine(TimeElement::T90Line, line, 3);
      if (st == timecurve::FitStatus::NoPlace) OutputMessage(timecurve::fitMessage(st));
    }
    return;
  }
  addCurve(TimeElement::LogCurve, pts);
}

void CDlgGJXS::rebuildFromSettings() {
  // The step's fit settings survive a chart dropped for changed readings: the
  // lines are fitted again to the readings as they are now.
  QString b, s;
  if (!m_chart || !GetCurrentSpecimen(&b, &s) || !hasFormHost()) return;
  StoredChart stored;
  if (!readStoredChart(stepKey(), m_nMode, &stored)) return;
  const QVector<timecurve::ChartPoint> points = m_chart->points;
  if (m_nMode == 0) {
    if (stored.range.isEmpty()) return;
    QVector<QPointF> fitted;
    if (timecurve::selectSquareRootPoints(points, stored.range, stored.excluded, m_numberTimes, &fitted) != timecurve::FitStatus::Ok)
      return;
    m_sqrtPanel.m_fitted = fitted;
    m_sqrtPanel.TakeStored(stored.range, stored.excluded);
    timecurve::Segment line;
    if (timecurve::fitSquareRootLine(fitted, points.last().at.x(), &line) == timecurve::FitStatus::Ok)
      PlaceLine(TimeElement::T90Line, line, 3);
    return;
  }
  if (stored.range.isEmpty() && stored.zeroTimes.isEmpty()) return;
  m_logPanel.TakeStored(stored.range, stored.excluded, stored.zeroTimes);
  const timecurve::T50Settings& set = m_logPanel.m_settings;
  const timecurve::ChartFrame& f = m_chart->frame;
  const timecurve::ZeroTimes z =
      timecurve::parseZeroTimes(set.zeroTimes, f.minutes(points.first().at.x()), f.minutes(points.last().at.x()));
  const auto* curve = dynamic_cast<const CSplineElement*>(FindTimeElement(this, TimeElement::LogCurve));
  if (z.refusal.isEmpty() && curve)
    if (const std::optional<double> d0 = timecurve::zeroOrdinate(*curve, z.minutes)) PlaceLine(TimeElement::ZeroLine, timecurve::zeroLine(*d0), 3);
  QVector<QPointF> sel;
  timecurve::Segment line;
  if (timecurve::selectLogarithmPoints(points, set.middleFrom, set.middleTo, set.middleExcluded, m_numberTimes, &sel) ==
          timecurve::FitStatus::Ok &&
      timecurve::fitMiddleLine(sel, points, f.length, &line) == timecurve::FitStatus::Ok)
    PlaceLine(TimeElement::MiddleLine, line, 3);
  if (timecurve::selectLogarithmPoints(points, set.tailFrom, set.tailTo, set.tailExcluded, m_numberTimes, &sel) ==
          timecurve::FitStatus::Ok &&
      timecurve::fitTailLine(sel, points, set.tailFrom, &line) == timecurve::FitStatus::Ok)
    PlaceLine(TimeElement::TailLine, line, 3);
}

void CDlgGJXS::showPanel() {
  CTimeFitPanel* shown = &m_sqrtPanel;
  CTimeFitPanel* hidden = &m_logPanel;
  if (m_nMode == 1) std::swap(shown, hidden);
  hidden->hide();
  if (shown->parentWidget() != ui->static1235) {
    shown->setParent(ui->static1235);
    ui->static1235->layout()->addWidget(shown);
  }
  // The place over static 1235 takes the height of the panel shown.
  ui->static1235->setMinimumHeight(shown->sizeHint().height());
  shown->show();
  shown->OnInitDialog();
}

void CDlgGJXS::OnTabChange(int index) {
  m_nMode = index == 1 ? 1 : 0;
  QWidget* page = m_nMode == 0 ? ui->tabPage0 : ui->tabPage1;
  if (m_wndGraph.parentWidget() != page) {
    m_wndGraph.setParent(page);
    page->layout()->addWidget(&m_wndGraph);
    m_wndGraph.show();
  }
  showPanel();
  RedrawChart();
}

void CDlgGJXS::resizeEvent(QResizeEvent* event) {
  CPEDAFormView::resizeEvent(event);
  m_wndGraph.update();
  m_wndGraph.DispAll();
}

void CDlgGJXS::OnUndo() {
  m_wndGraph.update();
  m_wndGraph.Undo();
  // The shown coefficients follow the lines as they are now.
  if (CGouJian* e = FindTimeElement(this, m_nMode == 0 ? TimeElement::T90Line : TimeElement::ZeroLine)) m_wndGraph.InvalObj(e);
}

void CDlgGJXS::OnRedo() {
  m_wndGraph.update();
  m_wndGraph.Redo();
  if (CGouJian* e = FindTimeElement(this, m_nMode == 0 ? TimeElement::T90Line : TimeElement::ZeroLine)) m_wndGraph.InvalObj(e);
}

void CDlgGJXS::OnRefreshCurve() {
  m_strInstrument = ui->combo1321->currentText().trimmed();
  GetStepHeights(&m_fH0, &m_fH1, &m_fH2);
  const bool exists = m_nMode == 0 ? (FindTimeElement(this, TimeElement::SqrtCurve) || FindTimeElement(this, TimeElement::T90Line))
                                   : (FindTimeElement(this, TimeElement::LogCurve) || FindTimeElement(this, TimeElement::MiddleLine) ||
                                      FindTimeElement(this, TimeElement::TailLine));
  if (exists && AfxMessageBox(msg::kRefreshQuestion, MB_YESNO) != IDYES) return;
  BuildBackground();
  clearElements();
  m_wndGraph.update();
  CreateDefaultCurves();
  m_wndGraph.UndoInit();
  m_wndGraph.All();
}

// ------------------------------------------------------------ storing

bool CDlgGJXS::loadingRowExists() const {
  CADORecordset rs(&formHost().ProjectDb());
  return rs.Open(QStringLiteral("select count(*) as N from GuJieRec1 where GCSY = ? and ZKBH = ? and SYBH = ? and GJ_SFHT = 0 and "
                                "abs(GJ_JYYL - ?) < ?"),
                 stepKey()) &&
         rs.GetInt(QStringLiteral("N"), 0) > 0;
}

void CDlgGJXS::SaveResults() {
  QString b, s;
  if (!GetCurrentSpecimen(&b, &s) || !hasFormHost()) return;
  m_strInstrument = ui->combo1321->currentText().trimmed();
  if (!loadingRowExists()) {
    OutputMessage(msg::kNoLoadStep.arg(fixed(m_fPressure, 1), b, s));
    return;
  }
  const QVariantList key = stepKey();
  QList<QPair<QString, QVariantList>> steps;
  double cv = 0.0;
  int method = 90;
  if (m_nMode == 0) {
    m_sqrtPanel.ReadControls();
    const CGouJian* curve = FindTimeElement(this, TimeElement::SqrtCurve);
    const pointlist::Texts c = pointlist::FormatPoints(controlPoints(curve));
    pointlist::Texts z;
    if (const auto* line = dynamic_cast<const CT90Line*>(FindTimeElement(this, TimeElement::T90Line))) {
      const std::optional<timecurve::T90Line> slant = timecurve::t90Line(line->Segment());
      std::optional<QPointF> crossing;
      const auto* spline = dynamic_cast<const CSplineElement*>(curve);
      if (slant && spline)
        if (const std::optional<timecurve::T90Result> r = timecurve::t90OnCurve(*spline, *slant)) crossing = r->at;
      z = pointlist::FormatPoints(timecurve::t90ConstructionPoints(line->Segment(), slant, crossing));
    }
    steps.append({QStringLiteral("update GuJieRec1 set GJ_T90QX = ?,GJ_T90QY = ?,GJ_T90ZX = ?,GJ_T90ZY = ?,GJ_T90CYSJ = ?,"
                                 "GJ_T90BCYSJ = ? where GCSY = ? and ZKBH = ? and SYBH = ? and GJ_SFHT = 0 and abs(GJ_JYYL - ?) < ?"),
                  QVariantList{c.x, c.y, z.x, z.y, m_sqrtPanel.m_strLimit, m_sqrtPanel.m_strExcluded} + key});
    if (m_fCv90 > 0.0)
      steps.append({QStringLiteral("Update GuJieRec1 set GJ_GJXS90 = ?, GJ_T90 = ?, GJ_T90DS = ? where GCSY = ? and ZKBH = ? and "
                                   "SYBH = ? and GJ_SFHT = 0 and abs(GJ_JYYL - ?) < ?"),
                    QVariantList{storedFinite(m_fCv90, 5), storedFinite(m_fT90, 2), storedFinite(m_fT90Zero, 2)} + key});
    cv = m_fCv90;
  } else {
    m_logPanel.ReadControls();
    timecurve::T50Settings& set = m_logPanel.m_settings;
    // The excluded numbers shown belong to the line kind shown.
    (m_logPanel.m_nKind == 0 ? set.middleExcluded : set.tailExcluded) = m_logPanel.m_strExcluded;
    const pointlist::Texts c = pointlist::FormatPoints(controlPoints(FindTimeElement(this, TimeElement::LogCurve)));
    QVector<QPointF> lines;
    for (TimeElement e : {TimeElement::MiddleLine, TimeElement::TailLine, TimeElement::ZeroLine, TimeElement::T50Guide})
      if (const auto* l = dynamic_cast<const CLineElement*>(FindTimeElement(this, e))) lines << pointOf(l->m_ptStart) << pointOf(l->m_ptEnd);
    const pointlist::Texts z = pointlist::FormatPoints(lines);
    steps.append({QStringLiteral("update GuJieRec1 set GJ_T50QX = ?,GJ_T50QY = ?,GJ_T50ZX = ?,GJ_T50ZY = ?,GJ_T50CYSJ = ?,"
                                 "GJ_T50BCYSJ = ?,GJ_T50ZCYSJ = ? where GCSY = ? and ZKBH = ? and SYBH = ? and GJ_SFHT = 0 and "
                                 "abs(GJ_JYYL - ?) < ?"),
                  QVariantList{c.x, c.y, z.x, z.y, timecurve::t50RangeText(set), timecurve::t50ExcludedText(set), set.zeroTimes} + key});
    if (m_fCv50 > 0.0)
      steps.append({QStringLiteral("Update GuJieRec1 set GJ_GJXS50 = ?, GJ_T50 = ?, GJ_T50DS = ? where GCSY = ? and ZKBH = ? and "
                                   "SYBH = ? and GJ_SFHT = 0 and abs(GJ_JYYL - ?) < ?"),
                    QVariantList{storedFinite(m_fCv50, 6), storedFinite(m_fT50, 2), storedFinite(m_fT50Zero, 2)} + key});
    cv = m_fCv50;
    method = 50;
  }
  // A row being typed is written first; one the database refuses keeps the step.
  if (m_bGridCreated && m_wndGrid.DataChanged() && !m_wndGrid.Update()) return;
  // The readings' check, the step's coefficients and the chart, and the
  // summary's column are one transaction: all stored, or nothing.
  CADODataBase& db = formHost().ProjectDb();
  // What the form holds of the rows as read goes back to it when the store
  // fails after a write of its own (the database refused it, told).
  const physforms::CPageReadings readingsRead = m_readingsRead, stepRowRead = m_stepRowRead;
  const QVariant cv90Read = m_cv90Read, cv50Read = m_cv50Read;
  // The coefficient once more in the summary, in the column of its pressure:
  // onto the row as the form read it, or into a row made here.
  const QString column = timecurve::cvColumnFor(method, m_fPressure);
  physforms::CPageReadings row;
  bool showAgain = false;
  const auto storeResults = [&](physforms::ResultStore& store) {
    if (!readingsAsRead(store, QStringLiteral("成果"))) return false;
    if (!column.isEmpty() && cv > 0.0) {
      const QList<QPair<QString, QVariant>> value{{column, storedFinite(cv, 5)}};
      if (!SaveShownRow(m_header, value, {}, value)) {
        showAgain = m_header.Refused();
        return store.Told();
      }
    }
    if (!SaveStep()) return store.Told();
    if (!store.Run(steps, kSteps)) return false;
    row.Take(db, {stepRowSource()});
    return true;
  };
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(db, kSteps, storeResults, this);
  if (outcome == physforms::ResultOutcome::Refused) {
    rereadStep();
    return;
  }
  if (outcome == physforms::ResultOutcome::Failed) {
    m_readingsRead = readingsRead;
    m_stepRowRead = stepRowRead;
    m_cv90Read = cv90Read;
    m_cv50Read = cv50Read;
    if (showAgain) LoadSpecimen();
    else m_header.Requery();
    return;
  }
  m_stepRowRead = row;
  m_cv90Read = storedOrNull(m_fCv90, 5);
  m_cv50Read = storedOrNull(m_fCv50, 5);
}

// ------------------------------------------------------------ closing

void CDlgGJXS::finishOnce() {
  if (m_bFinished) return;
  m_bFinished = true;
  if (m_pTimer) m_pTimer->stop();
  // Nothing is written once the project the form belongs to has been closed.
  if (!IsOwnProjectOpen(m_nProjectId)) return;
  LeaveStep();
}

void CDlgGJXS::closeEvent(QCloseEvent* event) {
  finishOnce();
  CPEDAFormView::closeEvent(event);
}
