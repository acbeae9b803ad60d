/*
 * Runs the shrinkage test of one specimen at a time: its readings in a grid, a chart of linear
 * shrinkage against moisture with a curve and fitted lines, and the results in the specimen's
 * PengZhangTu row. An edited cell or input is stored first, and the form then shows the values
 * worked out where it was stored. The chart is drawn either from the stored curve and lines
 * (RedrawCurve) or afresh from the readings (RebuildFromReadings). Two flags, m_bChartShaped and
 * m_bVolumeTyped, mark what was given by hand, and SaveSummary writes those results only when
 * their flag is set.
 */
#include "peda/forms/collapse/CDlgSSSY.h"

#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/collapse/CollapseChart.h"
#include "peda/forms/collapse/SwellResults.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/StoredResults.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgSSSY.h"

namespace {
namespace sssymsg {
const QString kSummaryTable = QStringLiteral("打开数据库膨胀土表失败!");
const QString kRedrawQuestion = QStringLiteral("重画曲线将丢失当前结果,继续吗?");
}  // namespace sssymsg
const QString kShrinkRows = QStringLiteral("ShouSuoRec");

}  // namespace

CDlgSSSY::CDlgSSSY(QWidget* parent) : CExpansiveCurveForm(parent), ui(new Ui::CDlgSSSY) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgSSSY"));
  m_nMinWidth = 570;
  m_nMinHeight = 480;
  ui->button1296->setToolTip(QStringLiteral("刷新"));
  ui->button1174->setToolTip(QStringLiteral("撤销"));
  ui->button1175->setToolTip(QStringLiteral("恢复"));
  ui->button1094->setToolTip(QStringLiteral("计算收缩系数和缩限"));
  SetupControls(ui->selector, ui->button1093, ui->button1174, ui->button1175);
  connect(ui->button1094, &QPushButton::clicked, this, [this] { CalcVolumeShrinkage(); });
  connect(ui->button1296, &QPushButton::clicked, this, [this] { OnRedrawCurve(); });
  // An input left is stored: every reading, the lines and the volumetric
  // shrinkage resting on it follow where it is stored.
  for (QLineEdit* e : {ui->edit1274, ui->edit1276, ui->edit1180, ui->edit1278, ui->edit1280})
    connect(e, &QLineEdit::editingFinished, this, [this] { FollowInputs(); });
  // A volumetric shrinkage typed stands until the height or the diameter is stored anew.
  connect(ui->edit1283, &QLineEdit::textEdited, this, [this] { m_bVolumeTyped = true; });
  // Lines or a curve the technician shapes are stored with the specimen.
  connect(&m_wndGraph, &CGraphWnd::elementsChanged, this, [this] { m_bChartShaped = true; });
}

CDlgSSSY::~CDlgSSSY() {
  // Must precede the delete: the form's saving and specimen lookups read the edits and the
  // selector through ui.
  FinishOnce();
  delete ui;
}

QLineEdit* CDlgSSSY::Edit(int id) const { return findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id)); }
// Null when no curve is on the chart or the id belongs to another kind of element, so callers test
// the result.
CShrinkageCurve* CDlgSSSY::Curve() const { return dynamic_cast<CShrinkageCurve*>(m_wndGraph.FindGouJian(m_nCurveId)); }
CLineElement* CDlgSSSY::shrinkageElement(Role role) const { return dynamic_cast<CLineElement*>(m_wndGraph.FindGouJian(m_ids[role])); }
// Read from the edit at each call, so a threshold typed but not yet stored already counts in the
// next fit.
double CDlgSSSY::fitThreshold() const { return text::parseLeadingNumber(ui->edit1180->text().trimmed()); }
void CDlgSSSY::showCoefficient(const QString& text) { ui->edit1287->setText(text); }
void CDlgSSSY::showLimit(const QString& text) { ui->edit1122->setText(text); }

// ============================================================== opening and specimens

void CDlgSSSY::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  OpenChartAndSpecimens();
  CreateGrid(ui->static1075);
  BindGrid(true);
  // Has to come before RedrawCurve, which restores the lines from the intercept, limit and
  // coefficient loaded here and takes the fit threshold from edit1180.
  LoadSummary();
  RedrawCurve();
  if (m_pGrid) m_pGrid->setFocus();
}

void CDlgSSSY::BindGrid(bool rebuild) {
  if (!m_pGrid || !ui->selector->HasCurrent()) return;
  if (!InitGrid(kShrinkRows, true, true, true, rebuild, QStringLiteral("ZKBH = ? AND SYBH = ?"), {}, {}, {}, {Borehole(), Specimen()}))
    ui::messageBox(kGridFailed.arg(kShrinkRows), MB_OK, this);
  // Also reached after a failed bind, when the column may be absent, hence the index check. The
  // reading number is assigned in OnGridAddNew and not meant for typing.
  if (m_pGrid->ColumnIndex(QStringLiteral("SYXH")) >= 0) m_pGrid->Column(QStringLiteral("SYXH")).SetLocked(true);
  TakeReadings();
}

// Loads the grid and the summary but leaves the chart alone; RedrawCurve is a separate step that
// needs the values loaded here. Columns are rebuilt only if the grid has none yet.
void CDlgSSSY::LoadSpecimen() {
  BindGrid(!m_pGrid || !m_pGrid->m_bColumnsBuilt);
  LoadSummary();
  if (m_pGrid) m_pGrid->setFocus();
}

void CDlgSSSY::OnGridAddNew(CTestGridCtrl* grid) {
  if (!grid) return;
  // One above the highest number present, not the row count plus one, so a deleted reading causes
  // no duplicate: with 1, 2 and 4 left the new one is 5, and in an empty grid it is 1.
  int number = 0;
  for (int row = 0; row < grid->RecordCount(); ++row)
    number = std::max(number, grid->Column(QStringLiteral("SYXH")).CellValue(row).toInt());
  // Readings are numbered from 1, as in the other grids.
  grid->Column(QStringLiteral("SYXH")).SetValue(number + 1);
  grid->Column(QStringLiteral("ZKBH")).SetValue(Borehole());
  grid->Column(QStringLiteral("SYBH")).SetValue(Specimen());
  // A new reading starts both in the chart (SFCY) and in the fit (SFNH); -1 is the set state of
  // these flags and 0 the cleared one.
  grid->Column(QStringLiteral("SFCY")).SetValue(-1);
  grid->Column(QStringLiteral("SFNH")).SetValue(-1);
  CPEDAFormView::OnGridAddNew(grid);
}

// ============================================================== readings

bool CDlgSSSY::RefusesCell(CTestGridCtrl* grid, int, int column) const {
  return grid && grid->Column(column).DataField().compare(QLatin1String("SYXH"), Qt::CaseInsensitive) == 0;
}

void CDlgSSSY::OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) {
  CPEDAFormView::OnGridBeforeColEdit(grid, row, column, key, cancel);
  // The cell still holds its value from before the edit, so -1 in SFCY below means the reading is
  // about to be taken out. Putting it back later does not set SFNH again; that is left to the
  // user.
  if (cancel || !grid) return;
  // A reading taken out of the chart also leaves the fit.
  if (grid->Column(column).DataField().compare(QLatin1String("SFCY"), Qt::CaseInsensitive) == 0 &&
      grid->Column(column).CellValue(row).toInt() == -1)
    grid->Column(QStringLiteral("SFNH")).SetValue(0);
}

void CDlgSSSY::OnGridColUpdated(CTestGridCtrl* grid, int) {
  CTestGridCtrl* g = grid;
  if (!g) return;
  // The reading is worked out with the initial reading and dry mass shown:
  // they are stored first.
  if (!StoreInputs()) return;
  // The row goes to the database before the chart is rebuilt, because the chart is drawn from the
  // stored results of the row. A refused update leaves the chart as it was.
  if (g->DataChanged() && !g->Update()) return;
  if (ClearGridError()) return;
  // The chart and the fit take the values worked out where the row was stored.
  RebuildFromReadings();
}

// The order is a contract: StoreInputs pairs each position with a column, and FollowInputs
// compares by position. 0 and 1 are the initial reading and dry mass, 2 and 3 the height and
// diameter, 4 the fit threshold.
QStringList CDlgSSSY::Inputs() const {
  return {ui->edit1274->text().trimmed(), ui->edit1276->text().trimmed(), ui->edit1278->text().trimmed(),
          ui->edit1280->text().trimmed(), ui->edit1180->text().trimmed()};
}

bool CDlgSSSY::StoreInputs() {
  if (!ui->selector->HasCurrent()) return true;
  const QStringList now = Inputs();
  // Nothing changed counts as success, so callers may call this freely before any step that rests
  // on the inputs. One changed input writes all five.
  if (now == m_storedInputs) return true;
  const char* const columns[] = {"SS_LBDS", "SS_GTZL", "SS_HGGD", "SS_HGZJ", "SS_JXHSL"};
  QList<QPair<QString, QVariant>> values;
  // An emptied edit is stored as null, not as an empty text.
  for (int i = 0; i < now.size(); ++i)
    values.append({QString::fromLatin1(columns[i]), now[i].isEmpty() ? QVariant() : QVariant(now[i])});
  if (!WriteSummaryRow(values)) return false;
  // Updated only after a successful write, so a failed one is tried again at the next call.
  m_storedInputs = now;
  return true;
}

void CDlgSSSY::FollowInputs() {
  if (!ui->selector->HasCurrent()) return;
  // Copied first because StoreInputs replaces m_storedInputs, and the comparison below needs the
  // old texts.
  const QStringList before = m_storedInputs;
  if (!StoreInputs() || before == m_storedInputs) return;
  // What rests on the inputs was worked out where they were stored: shown as stored.
  const bool readings = before.mid(0, 2) != m_storedInputs.mid(0, 2);
  // Decides how much is shown again. A new height (2) refreshes the result boxes only, a new
  // threshold (4) also redraws the chart, and a new initial reading (0) reads the grid again as
  // well.
  const bool threshold = before.value(4) != m_storedInputs.value(4);
  if (readings && m_pGrid) CPEDAFormView::RefreshGrid();
  TakeReadings();
  // Before the redraw, since RestoreLines works from the coefficient, limit and intercept this
  // puts into the members.
  ShowStoredResults();
  if (readings || threshold) RedrawCurve();
}

// Runs no formula itself: the rows are worked out where the pending row and the inputs are stored,
// and the grid then reads them back.
void CDlgSSSY::RecalcAllRows() {
  CTestGridCtrl* g = m_pGrid;
  if (!g) return;
  if (g->DataChanged() && !g->Update()) return;
  StoreInputs();
  CPEDAFormView::RefreshGrid();
  TakeReadings();
}

QVector<shrinkcalc::Reading> CDlgSSSY::readings() const {
  QVector<shrinkcalc::Reading> out;
  if (!m_pGrid) return out;
  // Rows are passed on unfiltered with their two flags, as the chart's extents take in all of them
  // while the points are picked by collectPoints.
  for (int row = 0; row < m_pGrid->RecordCount(); ++row) {
    auto cell = [this, row](const char* f) { return physcalc::cellFromVariant(m_pGrid->Column(QString::fromLatin1(f)).CellValue(row)); };
    out.append({cell("HSL"), cell("XSL"), m_pGrid->Column(QStringLiteral("SFCY")).CellValue(row).toInt(),
                m_pGrid->Column(QStringLiteral("SFNH")).CellValue(row).toInt()});
  }
  return out;
}

// ============================================================== chart

void CDlgSSSY::RemoveLines() {
  for (int& id : m_ids) {
    if (CGouJian* e = m_wndGraph.FindGouJian(id)) m_wndGraph.DeleteGouJian(e);
    // The id is reset through the reference, so later lookups for this role find nothing until
    // addLines assigns a new one.
    id = -1;
  }
}

void CDlgSSSY::RemoveElements() {
  RemoveLines();
  collapsechart::RemoveCurve(m_wndGraph, &m_nCurveId);
}

void CDlgSSSY::BuildBackground() {
  DXF* d = NewBackground();
  const QVector<shrinkcalc::Reading> rows = readings();
  // Set even when there are too few rows for axes, because CreateCurve, FitLines and RestoreLines
  // use m_points next.
  m_points = shrinkcalc::collectPoints(rows, fitThreshold());
  // With fewer than three readings the background stays empty, but it is still handed to the
  // window below and so replaces the previous specimen's.
  if (rows.size() >= 3) {
    double maxW = 0.0, maxS = 0.0;
    for (const shrinkcalc::Reading& r : rows) {
      // An empty cell counts as 0 and cannot raise the maximum; readings taken out of the chart
      // still widen the axes.
      maxW = std::max(maxW, r.moisture.value_or(0.0));
      maxS = std::max(maxS, r.shrinkage.value_or(0.0));
    }
    const shrinkcalc::Extents e = shrinkcalc::chartExtents(maxW, maxS);
    const float u = e.unit;
    d->Draw_Text(3.0f * u, -3.0f * u, 1.2f * u, 0.0f, QStringLiteral("线缩率与含水率关系曲线"));
    // The small tolerance keeps the last grid line despite float rounding: with a step of 5 and an
    // extent of 30, lines fall at 0, 5 and so on up to 30.
    for (int i = 0; e.xStep * float(i) < e.x + 1e-5f; ++i) {
      const float x = e.xStep * float(i);
      d->Draw_Line(x, 0.0f, x, 2.0f * e.y, 1.0f);
      d->Draw_Text(x, -u, u, 0.0f, text::formatFixed(x, 0));
    }
    for (int i = 0; float(i * e.labelStep) < e.y + 1e-5f; ++i) {
      const float y = float(i * e.labelStep);
      // Shrinkage is drawn at twice its value, so the line for 3 % lies at ordinate 6. Each step
      // gets a line but only even ones a label: with a step of 1, the labels read 0, 2, 4.
      d->Draw_Line(0.0f, 2.0f * y, e.x, 2.0f * y, 1.0f);
      d->Draw_Text(-1.2f * u, 2.0f * y, u, 0.0f, i % 2 == 0 ? text::formatFixed(y, 0) : QString());
    }
    d->Draw_Text(e.x + 2.0f * u, -2.0f * u, 1.2f * u, 0.0f, QStringLiteral("W(%)"));
    d->Draw_Text(-3.0f * u, 2.0f * e.y + 2.0f * u, 1.2f * u, 0.0f, QStringLiteral("δs(%)"));
    d->SetCurColor(QStringLiteral("2"));
    // Drawn without the factor 2 used for the axis, so collectPoints has to deliver chart
    // coordinates; the curve is built from the same points.
    for (const QPointF& p : m_points.chart) d->Draw_Circle(float(p.x()), float(p.y()), u / 7.0f, 1.0f);
  }
  m_wndGraph.SetDxf(d);
  m_wndGraph.All();
}

void CDlgSSSY::CreateCurve(const QVector<QPointF>& points) {
  collapsechart::ReplaceCurve(m_wndGraph, &m_nCurveId, std::make_unique<CShrinkageCurve>(), points);
}

// Expects RemoveLines to have run: the ids in m_ids are overwritten, and a line still on the chart
// would no longer be found for removal.
void CDlgSSSY::addLines(const shrinkcalc::Lines& l, bool restored) {
  auto pt = [](const QPointF& p) { return CFPoint(float(p.x()), float(p.y()), 0.0f); };
  auto setup = [this, restored](CLineElement* e, Role role, bool guide) {
    // Only guides of restored lines differ, getting just a width of 0.1; the fitted and limit
    // lines look the same whether restored or new.
    if (!guide || !restored) {
      e->m_nColor = 3;
      e->m_fWidth = 0.002f;
      e->set_Gjlx(1);
    } else {
      e->m_fWidth = 0.1f;
    }
    m_ids[role] = m_wndGraph.GetNextID(1);
    e->set_m_dwGouJianID(m_ids[role]);
    e->set_m_dwGouJianNO(1);
    m_wndGraph.AddGouJian(e);
  };
  auto* limit = new CShrinkageLimitLine(pt(l.limitLine.start), pt(l.limitLine.end), 1, 0, 1.0f);
  // Set before setup hands the element to the window, so it is never drawn without its form.
  limit->m_pOwnerForm = this;
  setup(limit, LimitLine, false);
  // This guide is optional; without it the role keeps the -1 left by RemoveLines.
  if (l.limitGuide) setup(new CShrinkageGuideLine(pt(l.limitGuide->start), pt(l.limitGuide->end), 1, 0, 1.0f), LimitGuide, true);
  setup(new CShrinkageGuideLine(pt(l.thresholdGuide.start), pt(l.thresholdGuide.end), 1, 0, 1.0f), ThresholdGuide, true);
  // The fitted line last: once drawn it finds the others and shows its results.
  auto* fit = new CShrinkageFitLine(pt(l.fitted.start), pt(l.fitted.end), 1, 0, 1.0f);
  fit->m_pOwnerForm = this;
  setup(fit, FitLine, false);
  m_wndGraph.update();
}

void CDlgSSSY::FitLines() {
  const std::optional<shrinkcalc::Lines> l = shrinkcalc::fitLines(m_points, fitThreshold());
  if (!l) {
    // No line: no results either, rather than those of another fit.
    m_dCoefficient = m_dLimit = m_dIntercept = 0.0;
    ui->edit1287->clear();
    ui->edit1122->clear();
    return;
  }
  // The members are filled before the lines are added, since the fitted line shows its results
  // once drawn.
  m_dCoefficient = l->coefficient;
  m_dIntercept = l->intercept;
  m_dLimit = l->limit;
  addLines(*l, false);
}

// Rebuilds the lines from the stored results in the members instead of fitting. False means
// nothing was added, and the caller then fits to the readings.
bool CDlgSSSY::RestoreLines() {
  const std::optional<shrinkcalc::Lines> l =
      shrinkcalc::restoreLines(m_dIntercept, m_dLimit, m_dCoefficient, std::max(0.0, m_points.largestShrinkage), fitThreshold());
  if (!l) return false;
  addLines(*l, true);
  return true;
}

void CDlgSSSY::RedrawCurve() {
  RemoveElements();
  BuildBackground();
  // The measured points are the fallback, used when the specimen has no summary row or its control
  // points give no curve. A query that fails leaves the curve without points.
  QVector<QPointF> points = m_points.chart;
  if (ui->selector->HasCurrent()) {
    CADORecordset rs(&formHost().ProjectDb());
    if (!rs.Open(QStringLiteral("select SS_CtrlX,SS_CtrlY from PengZhangTu where GCSY = ? and ZKBH = ? and SYBH = ?"),
                 {formHost().Project().id, Borehole(), Specimen()})) {
      ui::messageBox(sssymsg::kSummaryTable, MB_OK, this);
      points.clear();
    } else if (!rs.IsEOF()) {
      const QVector<QPointF> stored = shrinkcalc::parseControlPoints(rs.GetString(QStringLiteral("SS_CtrlX")), rs.GetString(QStringLiteral("SS_CtrlY")));
      if (!stored.isEmpty()) points = stored;
    }
  }
  CreateCurve(points);
  if (!RestoreLines()) FitLines();
  m_wndGraph.UndoInit();
  m_wndGraph.All();
  // Cleared last, because elementsChanged sets the flag and building the chart is not shaping by
  // hand. Left set, it would make SaveSummary store these lines as the technician's.
  m_bChartShaped = false;
}

// Unlike RedrawCurve, this ignores the stored curve and lines and drops shaping not yet saved. It
// changes only the chart and the form's values, not the summary row.
void CDlgSSSY::RebuildFromReadings() {
  RemoveElements();
  BuildBackground();
  CreateCurve(m_points.chart);
  FitLines();
  m_wndGraph.UndoInit();
  m_wndGraph.All();
  m_bChartShaped = false;
}

void CDlgSSSY::OnRedrawCurve() {
  // The question is asked only if a curve or a line is there to be lost; an empty chart is drawn
  // at once.
  bool any = m_wndGraph.FindGouJian(m_nCurveId) != nullptr;
  for (int id : m_ids) any = any || m_wndGraph.FindGouJian(id) != nullptr;
  if (any && ui::messageBox(sssymsg::kRedrawQuestion, MB_YESNO, this) != IDYES) return;
  // A pending row is stored first: the chart is drawn from the grid and the fit below is run on
  // what is stored, and the two should rest on the same readings.
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  RebuildFromReadings();
  // The lines fitted again and the curve through the readings, stored.
  if (!ui->selector->HasCurrent() || !StoreInputs()) return;
  const storedresults::SpecimenKey key{formHost().Project().id, Borehole(), Specimen()};
  physforms::StoreComputedResult(
      formHost().ProjectDb(), QStringLiteral("PengZhangTu"),
      [&](physforms::ResultStore& store) { return storedresults::Run(store, swellresults::kShrinkageFit, key); }, this);
  // The fit has just rewritten the summary row, so the form's copy is read again.
  ReadSummaryRow();
}

// ============================================================== results and summary

void CDlgSSSY::CalcVolumeShrinkage() {
  if (!ui->selector->HasCurrent()) return;
  // Stores height and diameter if they changed, as the rule below works from the stored values and
  // not from the edits.
  FollowInputs();
  // The volumetric shrinkage from the height and diameter stored, as stored.
  const storedresults::SpecimenKey key{formHost().Project().id, Borehole(), Specimen()};
  physforms::StoreComputedResult(
      formHost().ProjectDb(), QStringLiteral("PengZhangTu"),
      [&](physforms::ResultStore& store) { return storedresults::Run(store, swellresults::kShrinkageVolume, key); }, this);
  // The computed value replaces a typed one, which SaveSummary must then not write back.
  m_bVolumeTyped = false;
  ReadSummaryRow();
  const CADORecordset& rs = ShownSummaryRow();
  const double tsl = rs.IsOpen() && !rs.IsEOF() ? rs.GetDouble(QStringLiteral("SS_TSL"), 0.0) : 0.0;
  // Values up to 0.00001 count as no result and leave the box empty; 12.34 shows as 12.3. The
  // volumetric shrinkage comes from the row just read, the other two from the members behind the
  // lines.
  ui->edit1283->setText(tsl > 1e-5 ? text::formatFixed(tsl, 1) : QString());
  ui->edit1287->setText(m_dCoefficient > 1e-5 ? text::formatFixed(m_dCoefficient, 2) : QString());
  ui->edit1122->setText(m_dLimit > 1e-5 ? text::formatFixed(m_dLimit, 1) : QString());
}

// True also means there was nothing to save. A pending row or input that cannot be stored stops
// the save before any hand-given result is written.
bool CDlgSSSY::SaveSummary() {
  if (!ui->selector->HasCurrent()) return true;
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  // The inputs typed; what rests on them is worked out where they are stored.
  if (!StoreInputs()) return false;
  // What the technician gave by hand: lines or a curve shaped, a volumetric
  // shrinkage typed (an empty edit clears it).
  auto number = [](const QLineEdit* e) { return e->text().trimmed().isEmpty() ? QVariant() : QVariant(text::parseLeadingNumber(e->text().trimmed())); };
  QList<QPair<QString, QVariant>> values;
  if (m_bVolumeTyped) values.append({QStringLiteral("SS_TSL"), number(ui->edit1283)});
  if (m_bChartShaped) {
    values.append({QStringLiteral("SS_SSXS"), number(ui->edit1287)});
    values.append({QStringLiteral("SS_SX"), number(ui->edit1122)});
    // No usable intercept is stored as null, which ShowStoredResults reads back as 0.
    values.append({QStringLiteral("SS_JQ"), m_dIntercept > 1e-5 ? QVariant(m_dIntercept) : QVariant()});
    // Without a curve on the chart the stored control points are left as they are.
    if (const CShrinkageCurve* c = Curve()) {
      QVector<QPointF> points;
      for (const CFPoint& p : c->ControlPoints()) points.append(QPointF(p.x, p.y));
      const collapsecalc::PointTexts t = shrinkcalc::formatControlPoints(points);
      values.append({QStringLiteral("SS_CtrlX"), t.x});
      values.append({QStringLiteral("SS_CtrlY"), t.y});
    }
  }
  if (values.isEmpty()) return true;
  if (!WriteSummaryRow(values)) return false;
  // Reset only after the write succeeded, so values given by hand are offered again at the next
  // save.
  m_bVolumeTyped = m_bChartShaped = false;
  return true;
}

void CDlgSSSY::LoadSummary() {
  // Cleared first, so a specimen without a summary row does not show the inputs of the one before.
  for (QLineEdit* e : {ui->edit1274, ui->edit1276, ui->edit1278, ui->edit1280, ui->edit1180}) e->clear();
  ShowStoredResults();
  const CADORecordset& rs = ShownSummaryRow();
  if (rs.IsOpen() && !rs.IsEOF()) {
    ui->edit1274->setText(rs.GetString(QStringLiteral("SS_LBDS")));
    ui->edit1276->setText(rs.GetString(QStringLiteral("SS_GTZL")));
    ui->edit1278->setText(rs.GetString(QStringLiteral("SS_HGGD")));
    ui->edit1280->setText(rs.GetString(QStringLiteral("SS_HGZJ")));
    ui->edit1180->setText(rs.GetString(QStringLiteral("SS_JXHSL")));
  }
  // Taken last, so the texts just loaded count as stored and leaving an untouched edit writes
  // nothing.
  m_storedInputs = Inputs();
}

void CDlgSSSY::ShowStoredResults() {
  // Members and boxes are emptied together, so a missing row or result leaves nothing behind from
  // another specimen.
  m_dCoefficient = m_dLimit = m_dIntercept = 0.0;
  m_bVolumeTyped = false;
  for (QLineEdit* e : {ui->edit1283, ui->edit1287, ui->edit1122}) e->clear();
  if (!ui->selector->HasCurrent()) return;
  ReadSummaryRow();
  const CADORecordset& rs = ShownSummaryRow();
  if (!rs.IsOpen() || rs.IsEOF()) return;
  m_dIntercept = rs.GetDouble(QStringLiteral("SS_JQ"), 0.0);
  const double tsl = rs.GetDouble(QStringLiteral("SS_TSL"), 0.0), coef = rs.GetDouble(QStringLiteral("SS_SSXS"), 0.0),
               limit = rs.GetDouble(QStringLiteral("SS_SX"), 0.0);
  if (tsl > 1e-5) ui->edit1283->setText(text::formatFixed(tsl, 1));
  if (coef > 1e-5) {
    ui->edit1287->setText(text::formatFixed(coef, 2));
    // The member keeps the full value while the box is rounded: 0.376 shows as 0.38, but the lines
    // are restored with 0.376.
    m_dCoefficient = coef;
  }
  if (limit > 1e-5) {
    ui->edit1122->setText(text::formatFixed(limit, 1));
    m_dLimit = limit;
  }
}

void CDlgSSSY::ShowStoredValues() {
  // While shaped lines await saving, the result boxes belong to them and are not overwritten with
  // stored values.
  if (ui->selector->HasCurrent() && !m_bChartShaped) {
    // ShowStoredResults clears both the box and the flag, so a typed volumetric shrinkage is
    // carried across it and stays due for saving.
    const bool volumeTyped = m_bVolumeTyped;
    const QString volume = ui->edit1283->text();
    ShowStoredResults();
    if (volumeTyped) {
      ui->edit1283->setText(volume);
      m_bVolumeTyped = true;
    }
  }
  CExpansiveCurveForm::ShowStoredValues();
}

QList<physforms::CPageReadings::Source> CDlgSSSY::ReadingSources() const {
  if (!m_pGrid || !hasFormHost()) return {};
  // The filter names the project as well as the borehole and specimen, and SYXH identifies a
  // reading. The entry points at the grid's own recordset, so it must not be used after the grid
  // is gone.
  return {{kShrinkRows,
           QStringLiteral("收缩试验记录"),
           QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ?"),
           {formHost().Project().id, Borehole(), Specimen()},
           QStringLiteral("SYXH"),
           QStringLiteral("第%1条"),
           &m_pGrid->m_rs}};
}
