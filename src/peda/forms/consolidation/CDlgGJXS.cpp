/*
 * Works out and stores the consolidation coefficient of one specimen at one pressure step. Time
 * readings are kept in a grid, drawn against the square root or the logarithm of time, and lines
 * placed on the chart give t90 or t50 with a coefficient, handed back through SetT90Result and
 * SetT50Result. Specimen and pressure select the rows; stepKey() carries both into the queries.
 * Moving to another step saves the old one through LeaveStep(), then reloads row, readings,
 * heights and point numbers before RedrawChart(), which draws from those members. Results are
 * written in one transaction that first checks that what the form read is still what is stored.
 */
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
#include "peda/forms/consolidation/ConsolidationResults.h"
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
const QString kNoCalibration = QStringLiteral("固结仪校正变形表中没有 %1 这个型号的固结仪!");
const QString kCloseConsolidation = QStringLiteral("必须关闭常规固结试验表，设置才可以保存！");
const QString kInstrumentFailed = QStringLiteral("常规固结试验表打开，无法保存！");
const QString kCoefficientFailed = QStringLiteral("无法更新固结系数数据");
const QString kReadingsFailed = QStringLiteral("无法打开固结测沉降速率试验记录表!");
const QString kRefreshQuestion = QStringLiteral("重画曲线将丢失当前结果,继续吗?");
const QString kNoLoadStep = QStringLiteral("沉降速率:压力%1kPa不是试样%2-%3的加荷级(固结试验加荷记录中没有),成果未入库");
}  // namespace msg

// The readings table has a row per time, the steps table a row per pressure, and the summary is
// read as one row per specimen. GCSY, ZKBH and SYBH tie the three together; the pressure is
// GJ_GJYL in the readings but GJ_JYYL in the steps.
const QString kReadings = QStringLiteral("GuJieXSRec");
const QString kSteps = QStringLiteral("GuJieRec1");
const QString kSummary = QStringLiteral("GuJie");
const QString kConsolidationTitle = QStringLiteral("固结");
// One tolerance for a step's rows: a step is its exact pressure.
constexpr double kSame = 0.001;

QString fixed(double v, int decimals) { return text::formatFixed(v, decimals); }
// A stored coefficient: the decimals it is written with, null when there is none.
QVariant storedOrNull(double v, int decimals) {
  // NaN, infinity and anything below 0.000001 count as no coefficient, so 0.0 becomes NULL, while
  // 0.001234 with five decimals becomes 0.00123.
  return std::isfinite(v) && v >= 1e-6 ? QVariant(text::roundDecimal(v, decimals)) : QVariant();
}
// Zero and negative values are kept here, where storedOrNull would turn them into NULL. A caller
// for whom zero means "none" has to sort that out first, as storeChart does by testing cv > 0.0.
QVariant storedFinite(double v, int decimals) { return std::isfinite(v) ? QVariant(text::roundDecimal(v, decimals)) : QVariant(); }
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

QPointF pointOf(const CFPoint& p) { return QPointF(p.x, p.y); }

// Control points of a curve element.
QVector<QPointF> controlPoints(const CGouJian* e) {
  QVector<QPointF> out;
  // The cast gives null for a null pointer as well as for an element that is no spline, so callers
  // may pass the result of FindTimeElement unchecked and get an empty list.
  if (const auto* c = dynamic_cast<const CSplineElement*>(e))
    for (const CFPoint& p : c->ControlPoints()) out.append(pointOf(p));
  return out;
}
}  // namespace

CDlgGJXS::CDlgGJXS(QWidget* parent) : CPEDAFormView(parent), ui(new Ui::CDlgGJXS) {
  ui->setupUi(this);
  UseSpecimenSelector(ui->selector);
  setObjectName(QStringLiteral("CDlgGJXS"));
  m_nMinWidth = 460;
  m_nMinHeight = 360;
  // -1 stands for an element not on the chart. clearElements() brings the ids back to this state,
  // and addCurve and PlaceLine record new ones through SetElementId.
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
  // By the time this runs, beforeMove has already saved the old step, so the reload may overwrite
  // the members that described it.
  connect(ui->selector, &CSpecimenSelector::specimenChanged, this, [this] { reloadSpecimenAndStep(); });
  ui->button1174->setToolTip(QStringLiteral("撤  消"));
  ui->button1175->setToolTip(QStringLiteral("恢  复"));
  ui->button1207->setToolTip(QStringLiteral("刷新曲线"));
  ui->button1206->setToolTip(QStringLiteral("保  存"));
  ui->button1174->setEnabled(false);
  ui->button1175->setEnabled(false);

  // activated is raised by the user's choice and not by setCurrentIndex, so the code that refills
  // these boxes does not start a step change. The tab's currentChanged below is also raised by
  // code, which is why that handler tests m_bLoading.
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

  // A line or the curve dragged is the technician's work on the chart.
  connect(&m_wndGraph, &CGraphWnd::gripMoved, this, [this] { m_bChartWorked = true; });
  // The undo and redo buttons are set by asking the graph window about three times a second. They
  // start disabled, and the timer is started at the end of OnInitialUpdate, once the graph window
  // has been created.
  m_pTimer = new QTimer(this);
  m_pTimer->setInterval(300);
  connect(m_pTimer, &QTimer::timeout, this, [this] {
    ui->button1174->setEnabled(m_wndGraph.CanUndo() != 0);
    ui->button1175->setEnabled(m_wndGraph.CanRedo() != 0);
  });
}

CDlgGJXS::~CDlgGJXS() {
  // Saving comes first because it reads the controls, the grid and the chart elements, which the
  // lines below take down. It does nothing when closeEvent has already done it. The elements go
  // next, since they hold a pointer back to this form, and the graph window lets go of the drawing
  // the form owns.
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
  // Remembered so that finishOnce() can tell whether the project open at closing is still the one
  // this form was opened on.
  m_nProjectId = formHost().Project().id;
  if (!ui->selector->Fill(kConsolidationSpecimens, {formHost().Project().id})) return;
  // The pressure has to be known before the grid is bound, because bindGrid() filters on it.
  LoadStepPressures();
  CreateGrid(ui->static1075);
  m_bGridCreated = true;
  // A deletion counts as an edit. Without the mark SaveStep() would take the remaining rows for
  // untouched ones and could remove them too.
  connect(&m_wndGrid, &CDataGrid::afterDelete, this, [this] {
    m_nRowsEdited = 1;
    followStoredLater();
  });
  // A reading stored has its deformation and the step's charts worked out
  // with it: the step is shown as stored once the grid has finished its move.
  connect(&m_wndGrid, &CDataGrid::afterUpdate, this, [this] { followStoredLater(); });
  m_bLoading = true;
  FillComboFromConfig(ui->combo1321, QStringLiteral("select DISTINCT GJYQ_YQBH from GJYQ_JZBX where PZBZ = ? order by GJYQ_YQBH"),
                      {formHost().Project().configSet});
  m_bLoading = false;
  // Comes after the instrument box is filled, because showMembers() selects the stored instrument
  // by looking for its text in that list.
  LoadSpecimen();
  if (!bindGrid(true)) AfxMessageBox(kGridFailed.arg(kReadings));
  // Rows may be inserted here, so the method binds the grid again itself; heights, point numbers
  // and chart are read afterwards and see the new rows.
  CreateTimeRows();

  LoadPointNumbers();
  GetStepHeights(&m_fH0, &m_fH1, &m_fH2);
  CreateGraphWnd(ui->tabPage0, m_wndGraph, 1198, 5);
  m_pTimer->start();
  showPanel();
  RedrawChart();
}

// Returns false before the grid exists, which callers report as a failed grid. Pass rebuild as
// true for the first binding and false when merely other rows are to be shown.
bool CDlgGJXS::bindGrid(bool rebuild) {
  if (!m_bGridCreated) return false;
  QString b, s;
  const bool has = GetCurrentSpecimen(&b, &s);
  // Without a specimen no row can be added under blank keys.
  return InitGrid(kReadings, has, true, true, rebuild, QStringLiteral("ZKBH = ? AND SYBH = ? AND abs(GJ_GJYL - ?) < ?"), {}, {}, {},
                  {b, s, m_fPressure, kSame});
}

// Fills the pressure box from the specimen's recorded load steps, or from the configured pressure
// series when it has none. It also settles m_fPressure, which the step's queries depend on, and
// reads the instrument. It runs at the start of every LoadSpecimen(), so it must leave the chosen
// step where it was.
void CDlgGJXS::LoadStepPressures() {
  QString b, s;
  if (!GetCurrentSpecimen(&b, &s) || !hasFormHost()) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("Select GJ_JYYL from GuJieRec1 where GCSY = ? and ZKBH = ? and SYBH = ? and GJ_SFHT = 0 ORDER BY GJ_JYYL"),
               {formHost().Project().id, b, s}))
    return;
  QVector<double> steps;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    // The query sorts by pressure, so equal values are neighbours and comparing with the last one
    // is enough: 100, 200, 400, 400 gives three steps.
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
  // The flag's former value is put back at the end rather than false, so a caller that is itself
  // loading stays protected after this returns.
  const bool loading = m_bLoading;
  m_bLoading = true;
  // An empty box has index -1, which becomes the first step. OnSelchangePressure() sets the box
  // before reloading, so the new choice is what gets remembered here.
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
  // The position in the list is kept, not the pressure. With position 3 remembered and a specimen
  // of three steps, 3 is not below 3, so the last step, position 2, is shown.
  const int index = remembered < m_steps.size() ? remembered : int(m_steps.size()) - 1;
  ui->combo1093->setCurrentIndex(index);
  m_fPressure = m_steps.value(index);
  m_bLoading = loading;
}

// Brings the step's stored coefficients, times and zero readings and the specimen's summary row
// into members and boxes. The pressure list is loaded first because stepKey() needs the pressure
// it settles. The grid and the chart are left to the caller.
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
  // Cleared before the row is looked at, so a step with no row does not keep the times and zero
  // readings of the step shown before.
  m_fT90 = m_fT50 = m_fT90Zero = m_fT50Zero = 0.0;
  // Notes the step's row as it stands now; readingsAsRead() compares against it before a result is
  // stored.
  m_stepRowRead.Take(formHost().ProjectDb(), {stepRowSource()});
  // The stored values are kept apart from the shown ones, since chart work changes m_fCv90 and
  // m_fCv50. SaveStep() compares the two to see whether there is anything to store.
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
  // The row stays open after this method: the instrument change and storeChart() both save onto
  // it, and the save can be refused when the row no longer matches what was shown.
  if (!gj.OpenOn(&formHost().ProjectDb(), kSummary, formHost().Project().id, b, s)) {
    OutputMessage(msg::kSummaryTableFailed);
    return;
  }
  // Boxes and columns are paired by position, so an entry added to one list needs its partner at
  // the same place in the other and a higher loop bound.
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
  // An instrument that is not in the list gives index -1, which Qt shows as no selection.
  ui->combo1321->setCurrentIndex(ui->combo1321->findText(m_strInstrument));
  m_bLoading = loading;
}

// Gives a step without readings one row per configured time, then binds the grid to the step.
// m_nRowsCreated records whether this visit made the rows and m_nRowsEdited whether anything was
// typed since; SaveStep() uses the pair to take untouched rows away again.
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
  // A count that failed is kept apart from a count of zero. Taking it for zero would start making
  // rows for a step that may already have them.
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
    // Point numbers start at 1 and follow the order of the series, so three configured times get
    // 1, 2 and 3. The chart, the fit limits and the excluded points refer to readings by these
    // numbers.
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
    // Both conditions count: the transaction also succeeds when another program's rows were found,
    // and those must not be marked as made here, or leaving the step would delete them.
    if (physforms::StoreComputedResult(formHost().ProjectDb(), kReadings, makeRows, this) ==
            physforms::ResultOutcome::Stored &&
        made)
      m_nRowsCreated = 1;
  }
  if (!bindGrid(false)) AfxMessageBox(kGridFailed.arg(kReadings));
  m_nRowsEdited = 0;
}

// Returns 1 when the step may be left and 0 when it must stay on show. It writes a row being
// typed, removes rows made on this visit but never touched, and then stores the chart if it was
// worked on and gives another coefficient than the one stored.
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
      // Returning true without deleting ends the transaction normally while dropped stays false,
      // so the rows remain and the members below keep their values.
      if (m_readingsRead.DiffersFromTake(db, readingsSources())) return true;
      // The grid lets go of its rows before they are deleted beneath it; it is filled again by the
      // requery after the transaction.
      if (m_bGridCreated) m_wndGrid.ReleaseRows();
      if (!store.Run(QStringLiteral("delete from GuJieXSRec where GCSY = ? and ZKBH = ? and SYBH = ? and "
                                    "abs(GJ_GJYL - ?) < ?"),
                     stepKey(), kReadings))
        return false;
      // The state after the deletion is noted inside the transaction but reaches m_readingsRead
      // only once that is stored. Without it, a chart stored further down would be checked against
      // rows this method has just removed; after a failure the old note still holds.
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
  // The chart on show reshaped by the technician (a line dragged, a fit
  // chosen) gives other coefficients than those stored: they are kept with
  // the chart they come from, as 成果入库 keeps it. A chart only looked at
  // stores nothing.
  if (!m_bChartWorked) return 1;
  const bool t90 = m_nMode == 0;
  // The decimals must match those storeChart() writes, five for t90 and six for t50. A shown
  // 0.0012341 then becomes 0.00123 and equals a stored 0.00123; unrounded, the two would differ
  // and the chart would be stored again for nothing.
  const QVariant shown = storedOrNull(t90 ? m_fCv90 : m_fCv50, t90 ? 5 : 6);
  const QVariant read = storedOrNull((t90 ? m_cv90Read : m_cv50Read).toDouble(), t90 ? 5 : 6);
  // When either side is missing, the two are the same only if both are: none shown and none stored
  // needs no saving, but a coefficient gained or lost does.
  const bool same = shown.isNull() || read.isNull() ? shown.isNull() == read.isNull()
                                                    : std::fabs(shown.toDouble() - read.toDouble()) < 1e-9;
  if (same || !loadingRowExists()) return 1;
  return storeChart(QStringLiteral("固结系数"), msg::kCoefficientFailed) ? 1 : 0;
}

QList<physforms::CPageReadings::Source> CDlgGJXS::readingsSources() const {
  // The summary has no pressure, so its source takes just the first three values of the step's
  // key.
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
  // Kept apart from the readings because storeChart() rewrites this very row. It can then renew
  // the note of this row alone and leave the note of the readings, taken when the chart was drawn,
  // as it is.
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
  // Meant to run inside the storing transaction, so that nothing can change between the check and
  // the write. The step's row is looked at only when the readings have passed.
  return store.CheckReadings(m_readingsRead, readingsSources(), b, s, result) &&
         store.CheckReadings(m_stepRowRead, {stepRowSource()}, b, s, result);
}

void CDlgGJXS::rereadStep() {
  // Shows the step as stored and drops what is not: a row being typed is cancelled before the
  // requery, unlike in followStored(), which keeps the grid's current row. Heights and point
  // numbers come before the panels and the chart that use them.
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
  // Returns 1 with the deformation in d, or 0 with d left as it was, so callers set it to zero
  // beforehand. A missing calibration is reported in the message pane, and a pressure that
  // deformationAt cannot serve in a box.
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
    // When no deformation can be found the correction is zero, so reading and deformation become
    // equal.
    if (!GetInstrumentDeformation(static_cast<float>(m_fPressure), m_strInstrument, &d)) d = 0.0f;
    if (readingField)
      physforms::SetCell(&m_wndGrid, QStringLiteral("GJ_TYBX"),
                         text::roundDecimal(static_cast<float>(text::parseLeadingNumber(reading) - d), 3));
    else
      physforms::SetCell(&m_wndGrid, QStringLiteral("GJ_BXDS"), text::roundDecimal(d + text::parseLeadingNumber(deformation), 3));
  }
  // Set for other columns too: any finished cell makes the step's rows the technician's own, and
  // SaveStep() then no longer removes them.
  m_nRowsEdited = 1;
}

void CDlgGJXS::OnCalculate() {
  QString b, s;
  const QString instrument = ui->combo1321->currentText().trimmed();
  if (!m_bGridCreated || instrument.isEmpty() || !GetCurrentSpecimen(&b, &s) || !hasFormHost()) return;
  // The row being typed has to be in the table first, because the calculation below works on
  // stored rows; if it cannot be written, nothing is calculated.
  if (m_wndGrid.DataChanged() && !m_wndGrid.Update()) return;
  // The step's correction, looked up once with its box (a pressure outside
  // the calibration is corrected by nothing, as the rows are).
  float d = 0.0f;
  GetInstrumentDeformation(static_cast<float>(m_fPressure), instrument, &d);
  // Every reading of the specimen as its dial reading and the consolidometer
  // give it now; the charts resting on readings that moved are laid again.
  // 计算 takes the consolidometer's calibration as the table stands now, for the whole test.
  const storedresults::SpecimenKey key{formHost().Project().id, b, s};
  // Filled inside the transaction and reported after it has been stored, so a calculation that
  // failed announces no new calibration.
  QString retaken;
  if (physforms::StoreComputedResult(
          formHost().ProjectDb(), kReadings,
          [&](physforms::ResultStore& store) {
            static const taken::CalibrationColumns columns{"GuJie", "GJ_YQBH", "GJ_YQJZYL", "GJ_YQJZBX"};
            return RetakeCalibration(store, formHost().ConfigDb(), formHost().Project().configSet, columns, key,
                                     &retaken) &&
                   storedresults::Run(store, gjresults::kDeformations, key);
          },
          this) == physforms::ResultOutcome::Stored &&
      !retaken.isEmpty())
    OutputMessage(CalibrationRetakenText(GetTitle(), b, s, retaken));
  // The chart shows what was calculated at once, also when the deformations
  // were already there (typed, or worked out as the readings were typed).
  followStored();
}

int CDlgGJXS::LeaveStep() { return SaveStep(); }

void CDlgGJXS::OnTablesStored(const QSet<QString>& tables) {
  // Another program stored: which tables is not known.
  const bool any = tables.contains(AnyTable());
  // The names are compared exactly, so they are in lower case here, unlike kSummary, kSteps and
  // kReadings. One match is enough, since a single reload covers the three tables.
  for (const char* t : {"gujie", "gujierec1", "gujiexsrec"})
    if (any || tables.contains(QLatin1String(t))) {
      followStoredLater();
      return;
    }
}

void CDlgGJXS::followStoredLater() {
  // Several stores before the event loop runs again lead to one reload: three rows written in a
  // row queue it once. The flag is cleared before followStored() runs, so a store that happens
  // during the reload can queue another.
  if (m_bFollowPending) return;
  m_bFollowPending = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_bFollowPending = false;
        followStored();
      },
      Qt::QueuedConnection);
}

void CDlgGJXS::followStored() {
  if (!hasFormHost()) return;
  // The step's row is read first because it settles the pressure that the heights, the point
  // numbers and the chart are then read for.
  LoadSpecimen();
  if (m_bGridCreated) RequeryKeepingRow(&m_wndGrid);
  GetStepHeights(&m_fH0, &m_fH1, &m_fH2);
  LoadPointNumbers();
  if (m_sqrtPanel.IsCreated()) m_sqrtPanel.FillPointCombos();
  if (m_logPanel.IsCreated()) m_logPanel.FillPointCombos();
  RedrawChart();
}

// Gives the initial height and the heights at the smallest and largest deformation of the step.
// With H0 = 20.0 and deformations from 0.5 to 1.25, h1 is 19.5 and h2 is 18.75. Without a summary
// row the three are zero; without a positive deformation H0 is still set and the other two stay
// zero.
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
  // min, max and count return a row even when nothing matches, so N is tested instead of the end
  // of the recordset. Blank and zero deformations are left out, as they are from the chart.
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
  // The next number comes from the highest one, not from the row count, so a gap does not lead to
  // a duplicate: after 1, 2 and 4 comes 5. In a step without rows the maximum is NULL, read as 0,
  // and the first number is 1.
  if (g.ColumnIndex(QStringLiteral("GJ_GJSJXH")) >= 0 && hasFormHost()) {
    CADORecordset rs(&formHost().ProjectDb());
    if (rs.Open(QStringLiteral("select max(GJ_GJSJXH) as N from GuJieXSRec where GCSY = ? and ZKBH = ? and SYBH = ? and "
                               "abs(GJ_GJYL - ?) < ?"),
                stepKey()))
      g.Column(QStringLiteral("GJ_GJSJXH")).SetValue(rs.GetInt(QStringLiteral("N"), 0) + 1);
  }
  m_nRowsEdited = 1;
}

// ------------------------------------------------------------ specimens and steps

void CDlgGJXS::reloadSpecimenAndStep() {
  // The specimen comes first because it decides the pressure for which CreateTimeRows() counts and
  // makes rows. The chart comes last because it is drawn from what the other calls have read.
  LoadSpecimen();
  CreateTimeRows();
  GetStepHeights(&m_fH0, &m_fH1, &m_fH2);
  LoadPointNumbers();
  if (m_sqrtPanel.IsCreated()) m_sqrtPanel.FillPointCombos();
  if (m_logPanel.IsCreated()) m_logPanel.FillPointCombos();
  RedrawChart();
}


// Here the pressure is already known from the index, so the rows can be made before the step is
// loaded. LeaveStep() has to run while m_fPressure still names the old step, since its queries
// take the pressure from there.
void CDlgGJXS::OnSelchangePressure(int index) {
  if (index < 0 || index >= m_steps.size()) return;
  LeaveStep();
  m_bLoading = true;
  // LoadSpecimen() rebuilds the list and keeps the box's index, so the box must hold the new step
  // before that call.
  ui->combo1093->setCurrentIndex(index);
  m_bLoading = false;
  m_fPressure = m_steps[index];
  CreateTimeRows();
  LoadSpecimen();
  GetStepHeights(&m_fH0, &m_fH1, &m_fH2);
  LoadPointNumbers();
  if (m_sqrtPanel.IsCreated()) m_sqrtPanel.FillPointCombos();
  if (m_logPanel.IsCreated()) m_logPanel.FillPointCombos();
  // An empty list makes BuildBackground() begin with the first three points of the new step
  // instead of carrying over the fit of the old one.
  m_sqrtPanel.m_fitted.clear();
  RedrawChart();
}

void CDlgGJXS::OnSelchangeInstrument() {
  if (m_bLoading || !hasFormHost()) return;
  // Refused while the consolidation form is open. m_strInstrument has not been changed yet, so
  // showMembers() puts the former instrument back into the box.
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
  // as stored. The load steps and time readings it corrects, and the charts
  // and coefficients resting on them, are worked out in the same
  // transaction, or nothing is stored when they cannot be.
  CADODataBase& db = formHost().ProjectDb();
  const gjstore::Key key{formHost().Project().id, b, s};
  const QStringList coefficientColumns{QStringLiteral("GJ_GJXS90"), QStringLiteral("GJ_GJXS50")};
  const QStringList stepColumns{QStringLiteral("GJ_YSHSYGG"), QStringLiteral("GJ_SYKXB")};
  // The fingerprints are taken before the save and compared after it. That tells which of the load
  // steps, deformations and coefficients really changed, so messages are given for those alone.
  const QString stepsBefore = gjstore::StoredFingerprint(db, key, kSteps, stepColumns);
  const QString readingsBefore = gjstore::StoredFingerprint(db, key, kReadings, {QStringLiteral("GJ_TYBX")});
  const QString coefficientsBefore = gjstore::StoredFingerprint(db, key, kSteps, coefficientColumns);
  // Noted before the save, which works on m_header and may leave it in another state.
  const bool rowShown = m_header.IsOpen() && !m_header.IsEOF();
  const auto save = [&](physforms::ResultStore& store) {
    // With the calibration it brings as the table stands now.
    taken::CalibrationTexts t;
    // The calibration is stored beside the instrument number. A text that comes back empty is
    // written as NULL, so the row does not keep the calibration of the instrument it had before.
    CalibrationToTake(formHost().ConfigDb(), formHost().Project().configSet, m_strInstrument, &t);
    const QList<QPair<QString, QVariant>> instrument{
        {QStringLiteral("GJ_YQBH"), m_strInstrument},
        {QStringLiteral("GJ_YQJZYL"), t.pressures.isEmpty() ? QVariant() : QVariant(t.pressures)},
        {QStringLiteral("GJ_YQJZBX"), t.deformations.isEmpty() ? QVariant() : QVariant(t.deformations)}};
    if (SaveShownRow(m_header, instrument, {}, instrument)) return true;
    // The save has told why; a row for the instrument that could not be made
    // (none refused) is said in a box too.
    store.Told();
    return !rowShown && !m_header.Refused() && store.FailSaying(msg::kInstrumentFailed);
  };
  if (physforms::StoreComputedResult(db, kSummary, save, this) != physforms::ResultOutcome::Stored) {
    // The choice was not stored, so the row is read again and the box goes back to the stored
    // instrument.
    LoadSpecimen();
    return;
  }
  const bool readings = gjstore::StoredFingerprint(db, key, kReadings, {QStringLiteral("GJ_TYBX")}) != readingsBefore;
  const bool coefficients = gjstore::StoredFingerprint(db, key, kSteps, coefficientColumns) != coefficientsBefore;
  if (gjstore::StoredFingerprint(db, key, kSteps, stepColumns) != stepsBefore)
    OutputMessage(gjstore::StepsRecomputedText(key));
  if (readings) OutputMessage(gjstore::ReadingsRecomputedText(key));
  if (coefficients) OutputMessage(gjstore::CoefficientsRecomputedText(key));
  // The step on show is shown as now stored: its deformations, its chart and its coefficients.
  if (readings || coefficients) rereadStep();
}

void CDlgGJXS::OnConsolidationTest() {
  // The step is saved before the other form is opened, so that form finds this step's rows and
  // results already in the database. OnSummaryTable() does the same.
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
      // Another specimen is now selected, so the step is loaded in full, as after a move in the
      // selector. For the same specimen, refreshing the grid is enough.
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
    // A number that occurs twice is listed once, but its time is overwritten by the later row:
    // number 3 at 1 and then at 2 minutes leaves one entry with the time 2.
    if (!m_numberTimes.contains(number)) m_pointNumbers.append(number);
    m_numberTimes.insert(number, rs.GetString(QStringLiteral("GJ_JGSJ")));
  }
}

// Collects the readings a chart can show: those with a positive deformation and a time other than
// '0', which has no place on a logarithmic axis. They come in the order of their point numbers.
// True with an empty list means there was nothing to plot; false means there was no specimen or
// the query failed.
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

// Takes what the chart has worked out. Without a coefficient just the time is renewed, and the box
// keeps its text; storeChart() therefore checks for itself whether the line still meets the curve
// before it stores m_fCv90.
void CDlgGJXS::SetT90Result(double minutes, std::optional<double> cv) {
  m_fT90 = minutes;
  if (!cv) return;
  m_fCv90 = *cv;
  m_strCv90 = fixed(*cv, 5);
  ui->edit1194->setText(m_strCv90);
}

void CDlgGJXS::SetNoT50(const QString& why) {
  // The same reason is told once, however often it is reported in a row while a line is being
  // dragged. An empty reason clears the memory, so the message can come again after a t50 has been
  // found in between.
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
  // The graph window holds a plain pointer to the drawing, so it is taken away before
  // m_pBackground is replaced further down, and the new one is set at the end.
  m_wndGraph.SetDxf(nullptr);
  QVector<timecurve::Reading> readings;
  // Noted before the readings are fetched: a change made between the two shows up later as a
  // difference and the result is refused, where the other order would let it pass unnoticed.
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
    // Points are matched by their abscissa, which stands for the time. A reading corrected since
    // the fit thus moves its point up or down while the choice of points stays.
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
  // While this is set, lines placed by the drawing itself are not taken for the technician's work.
  // Without it, a step merely looked at could be stored on leaving.
  m_bDrawing = true;
  BuildBackground();
  BuildCurves();
  m_bDrawing = false;
  m_bChartWorked = false;
  // Comes after the elements are in place, so undo starts from the finished chart and cannot step
  // back through its construction.
  m_wndGraph.UndoInit();
  m_wndGraph.All();
}

void CDlgGJXS::clearElements() {
  if (m_wndGraph.GetContain() || m_wndGraph.GetCount() > 0) m_wndGraph.ClearContian();
  for (int& id : m_ids) id = -1;
}

// RestoreCurves() can give up after placing the curve, which is why the chart is cleared a second
// time. The defaults come before rebuildFromSettings(), because the zero line is read off the
// logarithm curve, and a t90 line already there is moved rather than doubled.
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
  // Refused control points leave the curve with no other owner, so it is deleted here; past this
  // point it is handed to the graph window.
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

// Moves the line of this role if the chart has one, keeping its id and colour, otherwise makes a
// new one. The colour passed in therefore matters for new lines only.
void CDlgGJXS::PlaceLine(TimeElement which, const timecurve::Segment& seg, int colour) {
  // A line fitted by the technician, not one the chart is drawn with.
  if (!m_bDrawing) m_bChartWorked = true;
  const CFPoint start(float(seg.start.x()), float(seg.start.y()), 0.0f);
  const CFPoint end(float(seg.end.x()), float(seg.end.y()), 0.0f);
  if (auto* existing = dynamic_cast<CLineElement*>(FindTimeElement(this, which))) {
    existing->m_ptStart = start;
    existing->m_ptEnd = end;
    // The shown coefficients follow the line's new position through this call; setting the two
    // ends alone would not bring them up to date.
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
    // The curves and the t50 guide are not placed here, so these roles leave the chart unchanged.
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
  // The t50 chart has one stored text more than the t90 chart, its zero times. Selecting NULL in
  // its place lets one query and one reader serve both.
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

// Puts the stored chart back as it was saved. A result of 0 asks BuildCurves() for the default
// elements, which happens when there is no row, fewer than two curve points, or a stored range
// that selects fewer than two points of the present chart.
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
    // The stored t90 construction is six points, the first two being the ends of the line itself.
    // With another count the curve is restored without the line.
    if (stored.lines.size() == 6) PlaceLine(TimeElement::T90Line, {stored.lines[0], stored.lines[1]}, 1);
    return 1;
  }
  addCurve(TimeElement::LogCurve, stored.curve);
  m_logPanel.TakeStored(stored.range, stored.excluded, stored.zeroTimes);
  // Eight points are four lines of two ends, in the order storeChart() writes them: middle, tail,
  // zero, guide. When a line was missing at saving, the shorter list does not tell which one, so
  // none is placed. The guide's pair is not used here.
  if (stored.lines.size() == 8) {
    PlaceLine(TimeElement::MiddleLine, {stored.lines[0], stored.lines[1]}, 1);
    PlaceLine(TimeElement::TailLine, {stored.lines[2], stored.lines[3]}, 3);
    PlaceLine(TimeElement::ZeroLine, {stored.lines[4], stored.lines[5]}, 5);
  }
  return 1;
}

// Draws the curve through the chart's points, at least two of them. The square-root chart also
// gets a line fitted to m_fitted, which BuildBackground() has prepared; the logarithm chart starts
// without lines.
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
    // m_fitted is replaced only after the selection has succeeded, so stored settings that no
    // longer suit the readings leave the default line and its points as they are.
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
  // The chart's first and last abscissas are turned back into minutes, to give the zero times the
  // span of the plotted readings.
  const timecurve::ZeroTimes z =
      timecurve::parseZeroTimes(set.zeroTimes, f.minutes(points.first().at.x()), f.minutes(points.last().at.x()));
  const auto* curve = dynamic_cast<const CSplineElement*>(FindTimeElement(this, TimeElement::LogCurve));
  if (z.refusal.isEmpty() && curve)
    if (const std::optional<double> d0 = timecurve::zeroOrdinate(*curve, z.minutes)) PlaceLine(TimeElement::ZeroLine, timecurve::zeroLine(*d0), 3);
  QVector<QPointF> sel;
  timecurve::Segment line;
  // Middle and tail line are tried separately, so settings that fit one of them still bring it
  // back when the other fails.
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
  // A panel moves into the frame the first time it is shown and is merely hidden and shown after
  // that. OnInitDialog() runs at each showing.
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
  // Set before the panel and the chart are renewed, as both go by m_nMode. The two tabs share one
  // graph window, which is moved to the page now in front.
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
  // Undoing changes what the chart gives, so the step counts as worked on. SaveStep() still
  // compares coefficients and stores nothing when the undo led back to the stored value.
  m_bChartWorked = true;
  m_wndGraph.update();
  m_wndGraph.Undo();
  // The shown coefficients follow the lines as they are now.
  if (CGouJian* e = FindTimeElement(this, m_nMode == 0 ? TimeElement::T90Line : TimeElement::ZeroLine)) m_wndGraph.InvalObj(e);
}

void CDlgGJXS::OnRedo() {
  m_bChartWorked = true;
  m_wndGraph.update();
  m_wndGraph.Redo();
  if (CGouJian* e = FindTimeElement(this, m_nMode == 0 ? TimeElement::T90Line : TimeElement::ZeroLine)) m_wndGraph.InvalObj(e);
}

// Draws the chart anew from the readings and, unlike RedrawChart(), does not look at the stored
// chart. Since this drops fitted lines, it asks first when the chart has a curve or a line.
void CDlgGJXS::OnRefreshCurve() {
  m_strInstrument = ui->combo1321->currentText().trimmed();
  GetStepHeights(&m_fH0, &m_fH1, &m_fH2);
  const bool exists = m_nMode == 0 ? (FindTimeElement(this, TimeElement::SqrtCurve) || FindTimeElement(this, TimeElement::T90Line))
                                   : (FindTimeElement(this, TimeElement::LogCurve) || FindTimeElement(this, TimeElement::MiddleLine) ||
                                      FindTimeElement(this, TimeElement::TailLine));
  if (exists && AfxMessageBox(msg::kRefreshQuestion, MB_YESNO) != IDYES) return;
  // The fresh chart differs from the stored one by the technician's choice, so it counts as work
  // to be saved on leaving if its coefficient differs.
  m_bChartWorked = true;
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
  // An update that matches no row is no error in SQL, so the row is looked for beforehand. A query
  // that fails counts as no row.
  return rs.Open(QStringLiteral("select count(*) as N from GuJieRec1 where GCSY = ? and ZKBH = ? and SYBH = ? and GJ_SFHT = 0 and "
                                "abs(GJ_JYYL - ?) < ?"),
                 stepKey()) &&
         rs.GetInt(QStringLiteral("N"), 0) > 0;
}

void CDlgGJXS::SaveResults() { storeChart(QStringLiteral("成果")); }

// Stores chart, time, zero reading and coefficient of the mode on show. True means nothing stands
// in the way of leaving the step, which includes having no specimen or no load step to store into;
// false means the save was refused or failed and the step should stay.
bool CDlgGJXS::storeChart(const QString& result, const QString& failed) {
  QString b, s;
  if (!GetCurrentSpecimen(&b, &s) || !hasFormHost()) return true;
  m_strInstrument = ui->combo1321->currentText().trimmed();
  if (!loadingRowExists()) {
    OutputMessage(msg::kNoLoadStep.arg(fixed(m_fPressure, 1), b, s));
    return true;
  }
  const QVariantList key = stepKey();
  // The chart on show, with the time, zero reading and coefficient it gives
  // (none where it gives none: nothing stands on a construction gone).
  QVariantList chart, results;
  int method = 90;
  double cv = 0.0;
  if (m_nMode == 0) {
    // The limit and the excluded numbers are stored from the panel's members, so they are first
    // taken over from the controls.
    m_sqrtPanel.ReadControls();
    const CGouJian* curve = FindTimeElement(this, TimeElement::SqrtCurve);
    const pointlist::Texts c = pointlist::FormatPoints(controlPoints(curve));
    pointlist::Texts z;
    std::optional<timecurve::T90Line> slant;
    std::optional<QPointF> crossing;
    if (const auto* line = dynamic_cast<const CT90Line*>(FindTimeElement(this, TimeElement::T90Line))) {
      slant = timecurve::t90Line(line->Segment());
      const auto* spline = dynamic_cast<const CSplineElement*>(curve);
      // The crossing exists only where the slanted line meets the curve. It decides below whether
      // time and coefficient are stored at all, so values left from an earlier line are not
      // written for one that no longer gives any.
      if (slant && spline)
        if (const std::optional<timecurve::T90Result> r = timecurve::t90OnCurve(*spline, *slant)) crossing = r->at;
      z = pointlist::FormatPoints(timecurve::t90ConstructionPoints(line->Segment(), slant, crossing));
    }
    // The order is that of the columns in chartSql. The basis text and then the step's key are
    // added behind these values, so a column added there needs its value at the same place here.
    chart = {c.x, c.y, z.x, z.y, m_sqrtPanel.m_strLimit, m_sqrtPanel.m_strExcluded};
    cv = crossing ? m_fCv90 : 0.0;
    results = {cv > 0.0 ? storedFinite(cv, 5) : QVariant(), crossing ? storedFinite(m_fT90, 2) : QVariant(),
               slant ? storedFinite(m_fT90Zero, 2) : QVariant()};
  } else {
    m_logPanel.ReadControls();
    timecurve::T50Settings& set = m_logPanel.m_settings;
    // The excluded numbers shown belong to the line kind shown.
    (m_logPanel.m_nKind == 0 ? set.middleExcluded : set.tailExcluded) = m_logPanel.m_strExcluded;
    const CGouJian* curve = FindTimeElement(this, TimeElement::LogCurve);
    const pointlist::Texts c = pointlist::FormatPoints(controlPoints(curve));
    QVector<QPointF> lines;
    // This fixed order is what RestoreCurves() relies on when it reads the points back in pairs.
    for (TimeElement e : {TimeElement::MiddleLine, TimeElement::TailLine, TimeElement::ZeroLine, TimeElement::T50Guide})
      if (const auto* l = dynamic_cast<const CLineElement*>(FindTimeElement(this, e))) lines << pointOf(l->m_ptStart) << pointOf(l->m_ptEnd);
    const pointlist::Texts z = pointlist::FormatPoints(lines);
    const auto* middle = dynamic_cast<const CLineElement*>(FindTimeElement(this, TimeElement::MiddleLine));
    const auto* tail = dynamic_cast<const CLineElement*>(FindTimeElement(this, TimeElement::TailLine));
    const auto* zero = dynamic_cast<const CLineElement*>(FindTimeElement(this, TimeElement::ZeroLine));
    const auto* spline = dynamic_cast<const CSplineElement*>(curve);
    const auto segment = [](const CLineElement* l) {
      return timecurve::Segment{pointOf(l->m_ptStart), pointOf(l->m_ptEnd)};
    };
    // t50 needs the curve and three lines: middle, tail and zero. If one is missing, time and
    // coefficient are stored as NULL, while the zero reading needs the zero line alone.
    const bool t50 = middle && tail && zero && spline &&
                     timecurve::t50OnCurve(*spline, segment(middle), segment(tail), zero->m_ptStart.y).has_value();
    chart = {c.x, c.y, z.x, z.y, timecurve::t50RangeText(set), timecurve::t50ExcludedText(set), set.zeroTimes};
    cv = t50 ? m_fCv50 : 0.0;
    results = {cv > 0.0 ? storedFinite(cv, 6) : QVariant(), t50 ? storedFinite(m_fT50, 2) : QVariant(),
               zero ? storedFinite(m_fT50Zero, 2) : QVariant()};
    method = 50;
  }
  const QString m = QString::number(method);
  const QString chartSql =
      method == 90 ? QStringLiteral("update GuJieRec1 set GJ_T90QX = ?,GJ_T90QY = ?,GJ_T90ZX = ?,GJ_T90ZY = ?,GJ_T90CYSJ = ?,"
                                    "GJ_T90BCYSJ = ?,GJ_T90PTS = ?")
                   : QStringLiteral("update GuJieRec1 set GJ_T50QX = ?,GJ_T50QY = ?,GJ_T50ZX = ?,GJ_T50ZY = ?,GJ_T50CYSJ = ?,"
                                    "GJ_T50BCYSJ = ?,GJ_T50ZCYSJ = ?,GJ_T50PTS = ?");
  // The one argument replaces the three %1, so method 50 writes GJ_GJXS50, GJ_T50 and GJ_T50DS,
  // matching the three entries of results.
  const QString resultSql = QStringLiteral("update GuJieRec1 set GJ_GJXS%1 = ?, GJ_T%1 = ?, GJ_T%1DS = ?").arg(m);
  const QString step = QStringLiteral(" where GCSY = ? and ZKBH = ? and SYBH = ? and GJ_SFHT = 0 and abs(GJ_JYYL - ?) < ?");
  // A row being typed is written first; one the database refuses keeps the step.
  if (m_bGridCreated && m_wndGrid.DataChanged() && !m_wndGrid.Update()) return false;
  // The readings' check, the step's coefficient and the chart, and the
  // summary's column are one transaction: all stored, or nothing.
  CADODataBase& db = formHost().ProjectDb();
  // The coefficient once more in the summary, in the column of its pressure:
  // onto the row as the form read it, or into a row made here.
  const QString column = timecurve::cvColumnFor(method, m_fPressure);
  physforms::CPageReadings row;
  bool showAgain = false;
  const auto storeResults = [&](physforms::ResultStore& store) {
    if (!readingsAsRead(store, result)) return false;
    // What the chart was drawn through, read where nobody writes in between.
    QString basis;
    if (!gjresults::TimeChartBasis(db, {formHost().Project().id, b, s}, m_fPressure, &basis))
      return store.Fail(db.GetLastError(), kReadings);
    if (!column.isEmpty() && cv > 0.0) {
      // The summary takes five decimals for both methods, so a t50 coefficient of 0.001237 is kept
      // in full in the step's row and as 0.00124 here.
      const QList<QPair<QString, QVariant>> value{{column, storedFinite(cv, 5)}};
      if (!SaveShownRow(m_header, value, {}, value)) {
        showAgain = m_header.Refused();
        return store.Told();
      }
    }
    if (!store.Run({{chartSql + step, chart + QVariantList{basis.isEmpty() ? QVariant() : QVariant(basis)} + key},
                    {resultSql + step, results + key}},
                   kSteps))
      return false;
    // The row now holds what this save wrote. Noting it inside the transaction keeps the next save
    // from taking that for a change made elsewhere; it is adopted below only once the transaction
    // is stored.
    row.Take(db, {stepRowSource()});
    return true;
  };
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(db, kSteps, storeResults, this);
  if (outcome == physforms::ResultOutcome::Refused) {
    // Refused means the stored data is no longer what the chart was drawn from, so the step is
    // shown as stored. After a plain failure the chart stays, and the technician can try again.
    rereadStep();
    return false;
  }
  if (outcome == physforms::ResultOutcome::Failed) {
    if (!failed.isEmpty()) OutputMessage(failed);
    // A refused summary row is shown again as it now stands; otherwise reopening the recordset is
    // enough to drop values that were set but not stored.
    if (showAgain) LoadSpecimen();
    else m_header.Requery();
    return false;
  }
  m_stepRowRead = row;
  m_bChartWorked = false;
  CADORecordset rs(&db);
  // The coefficients are read back as stored, so that SaveStep() compares the next chart work with
  // the database and not with what was read when the step was opened.
  if (rs.Open(QStringLiteral("select GJ_GJXS90, GJ_GJXS50 from GuJieRec1") + step, key) && !rs.IsEOF()) {
    m_cv90Read = rs.GetFieldValue(QStringLiteral("GJ_GJXS90"));
    m_cv50Read = rs.GetFieldValue(QStringLiteral("GJ_GJXS50"));
  }
  return true;
}

// ------------------------------------------------------------ closing

void CDlgGJXS::finishOnce() {
  // Closing the window and destroying the form both come here, and the save must run once. The
  // flag is set before the save, so a second call made while it runs returns at once.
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
