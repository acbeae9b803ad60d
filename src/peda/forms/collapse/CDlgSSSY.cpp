#include "peda/forms/collapse/CDlgSSSY.h"

#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "peda/core/FormHost.h"
#include "peda/core/PaneLines.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/collapse/CollapseChart.h"
#include "peda/formview/CSpecimenSelector.h"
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

physcalc::Cell shrinkCellOfText(const QLineEdit* e) {
  const QString t = e->text().trimmed();
  if (t.isEmpty()) return std::nullopt;
  return text::parseLeadingNumber(t);
}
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
  // A new initial reading or dry mass recomputes every reading, and the chart
  // with them; a new threshold, height or diameter the results resting on it.
  for (QLineEdit* e : {ui->edit1274, ui->edit1276, ui->edit1180, ui->edit1278, ui->edit1280})
    connect(e, &QLineEdit::editingFinished, this, [this] { FollowInputs(); });
  // A volumetric shrinkage typed stands until the height or the diameter changes.
  connect(ui->edit1283, &QLineEdit::textEdited, this, [this] { m_volumeFormedFrom = VolumeInputs(); });
}

CDlgSSSY::~CDlgSSSY() {
  FinishOnce();
  delete ui;
}

QLineEdit* CDlgSSSY::Edit(int id) const { return findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id)); }
CShrinkageCurve* CDlgSSSY::Curve() const { return dynamic_cast<CShrinkageCurve*>(m_wndGraph.FindGouJian(m_nCurveId)); }
CLineElement* CDlgSSSY::shrinkageElement(Role role) const { return dynamic_cast<CLineElement*>(m_wndGraph.FindGouJian(m_ids[role])); }
double CDlgSSSY::fitThreshold() const { return text::parseLeadingNumber(ui->edit1180->text().trimmed()); }
void CDlgSSSY::showCoefficient(const QString& text) { ui->edit1287->setText(text); }
void CDlgSSSY::showLimit(const QString& text) { ui->edit1122->setText(text); }

// ============================================================== opening and specimens

void CDlgSSSY::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  OpenChartAndSpecimens();
  CreateGrid(ui->static1075);
  BindGrid(true);
  LoadSummary();
  RedrawCurve();
  if (m_pGrid) m_pGrid->setFocus();
}

void CDlgSSSY::BindGrid(bool rebuild) {
  if (!m_pGrid || !ui->selector->HasCurrent()) return;
  if (!InitGrid(kShrinkRows, true, true, true, rebuild, QStringLiteral("ZKBH = ? AND SYBH = ?"), {}, {}, {}, {Borehole(), Specimen()}))
    ui::messageBox(kGridFailed.arg(kShrinkRows), MB_OK, this);
  if (m_pGrid->ColumnIndex(QStringLiteral("SYXH")) >= 0) m_pGrid->Column(QStringLiteral("SYXH")).SetLocked(true);
  TakeReadings();
}

void CDlgSSSY::LoadSpecimen() {
  BindGrid(!m_pGrid || !m_pGrid->m_bColumnsBuilt);
  LoadSummary();
  if (m_pGrid) m_pGrid->setFocus();
}

void CDlgSSSY::OnGridAddNew(CTestGridCtrl* grid) {
  if (!grid) return;
  int number = 0;
  for (int row = 0; row < grid->RecordCount(); ++row)
    number = std::max(number, grid->Column(QStringLiteral("SYXH")).CellValue(row).toInt());
  // Readings are numbered from 1, as in the other grids.
  grid->Column(QStringLiteral("SYXH")).SetValue(number + 1);
  grid->Column(QStringLiteral("ZKBH")).SetValue(Borehole());
  grid->Column(QStringLiteral("SYBH")).SetValue(Specimen());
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
  if (cancel || !grid) return;
  // A reading taken out of the chart also leaves the fit.
  if (grid->Column(column).DataField().compare(QLatin1String("SFCY"), Qt::CaseInsensitive) == 0 &&
      grid->Column(column).CellValue(row).toInt() == -1)
    grid->Column(QStringLiteral("SFNH")).SetValue(0);
}

bool CDlgSSSY::CalcRowValues(int row) {
  CTestGridCtrl* g = m_pGrid;
  auto apply = [g](const char* field, const collapsecalc::Coefficient& c) {
    if (!c.message.isEmpty()) OutputMessage(c.message);
    if (c.action == collapsecalc::CellAction::Write) physforms::SetCell(g, QString::fromLatin1(field), c.value);
    else if (c.action == collapsecalc::CellAction::Clear) physforms::SetCell(g, QString::fromLatin1(field), std::nullopt);
  };
  if (row >= 0 && g->CurrentRow() != row && !g->SetCurrentCell(row, std::max(0, g->CurrentColumn()))) return false;
  apply("XSL", shrinkcalc::linearShrinkage(physforms::CellOf(g, QStringLiteral("LBDS")), shrinkCellOfText(ui->edit1274)));
  const collapsecalc::Coefficient w =
      shrinkcalc::moisture(physforms::CellOf(g, QStringLiteral("SYZL")), shrinkCellOfText(ui->edit1276));
  apply("HSL", w);
  // A moisture content no soil has (a mass typed in the wrong row, a wrong
  // dry mass) is named with its reading; said again whenever the row is
  // computed, gone once it is right.
  const QString where = QStringLiteral("收缩试验:") +
                        physforms::RecordRowName(Borehole(), Specimen(), physforms::TextOf(g, QStringLiteral("SYXH")));
  RetractMessages(where);
  if (w.action == collapsecalc::CellAction::Write)
    if (const QString range = physcalc::outOfRange(physcalc::Quantity::Moisture, w.value, 1); !range.isEmpty())
      OutputMessage(where + range);
  return true;
}

void CDlgSSSY::OnGridColUpdated(CTestGridCtrl* grid, int column) {
  CTestGridCtrl* g = grid;
  if (!g) return;
  if (g->DataChanged() && !g->Update()) return;
  if (ClearGridError()) return;
  const QString f = g->Column(column).DataField().toUpper();
  if (f == QLatin1String("LBDS") || f == QLatin1String("SYZL")) {
    CalcRowValues(-1);
    // The chart and the fit take the values just computed.
    if (g->DataChanged()) g->Update();
  }
  RebuildFromReadings();
}

QStringList CDlgSSSY::VolumeInputs() const { return {ui->edit1278->text().trimmed(), ui->edit1280->text().trimmed()}; }
QStringList CDlgSSSY::ReadingInputs() const { return {ui->edit1274->text().trimmed(), ui->edit1276->text().trimmed()}; }

void CDlgSSSY::FollowInputs() {
  if (!ui->selector->HasCurrent()) return;
  if (ReadingInputs() != m_readingsFormedFrom) {
    RecalcAllRows();
    RebuildFromReadings();
  } else if (ui->edit1180->text().trimmed() != m_linesFormedAt) {
    // The lines stand on the fit points the threshold chooses: fitted again
    // (lines dragged by hand go), the curve stays.
    bool hadLines = false;
    for (int id : m_ids) hadLines = hadLines || m_wndGraph.FindGouJian(id) != nullptr;
    RemoveLines();
    m_points = shrinkcalc::collectPoints(readings(), fitThreshold());
    FitLines();
    m_wndGraph.UndoInit();
    if (hadLines)
      OutputMessage(QStringLiteral("收缩试验:试样%1-%2的直线拟合点已随含水率下限%3%改变,收缩系数和缩限已重新拟合")
                        .arg(Borehole(), Specimen(), ui->edit1180->text().trimmed()));
  }
  if (VolumeInputs() != m_volumeFormedFrom) {
    const std::optional<double> v =
        shrinkcalc::volumetricShrinkage(shrinkCellOfText(ui->edit1278), shrinkCellOfText(ui->edit1280));
    ui->edit1283->setText(v ? text::formatFixed(*v, 1) : QString());
    m_volumeFormedFrom = VolumeInputs();
  }
}

void CDlgSSSY::RecalcAllRows() {
  CTestGridCtrl* g = m_pGrid;
  if (!g) return;
  if (g->DataChanged() && !g->Update()) return;
  m_readingsFormedFrom = ReadingInputs();
  const qint64 back = g->Bookmark();
  for (int row = 0; row < g->RecordCount(); ++row)
    if (!CalcRowValues(row)) return;
  if (g->DataChanged()) g->Update();
  if (back) g->SetBookmark(back);
}

QVector<shrinkcalc::Reading> CDlgSSSY::readings() const {
  QVector<shrinkcalc::Reading> out;
  if (!m_pGrid) return out;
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
  m_points = shrinkcalc::collectPoints(rows, fitThreshold());
  if (rows.size() >= 3) {
    double maxW = 0.0, maxS = 0.0;
    for (const shrinkcalc::Reading& r : rows) {
      maxW = std::max(maxW, r.moisture.value_or(0.0));
      maxS = std::max(maxS, r.shrinkage.value_or(0.0));
    }
    const shrinkcalc::Extents e = shrinkcalc::chartExtents(maxW, maxS);
    const float u = e.unit;
    d->Draw_Text(3.0f * u, -3.0f * u, 1.2f * u, 0.0f, QStringLiteral("线缩率与含水率关系曲线"));
    for (int i = 0; e.xStep * float(i) < e.x + 1e-5f; ++i) {
      const float x = e.xStep * float(i);
      d->Draw_Line(x, 0.0f, x, 2.0f * e.y, 1.0f);
      d->Draw_Text(x, -u, u, 0.0f, text::formatFixed(x, 0));
    }
    for (int i = 0; float(i * e.labelStep) < e.y + 1e-5f; ++i) {
      const float y = float(i * e.labelStep);
      d->Draw_Line(0.0f, 2.0f * y, e.x, 2.0f * y, 1.0f);
      d->Draw_Text(-1.2f * u, 2.0f * y, u, 0.0f, i % 2 == 0 ? text::formatFixed(y, 0) : QString());
    }
    d->Draw_Text(e.x + 2.0f * u, -2.0f * u, 1.2f * u, 0.0f, QStringLiteral("W(%)"));
    d->Draw_Text(-3.0f * u, 2.0f * e.y + 2.0f * u, 1.2f * u, 0.0f, QStringLiteral("δs(%)"));
    d->SetCurColor(QStringLiteral("2"));
    for (const QPointF& p : m_points.chart) d->Draw_Circle(float(p.x()), float(p.y()), u / 7.0f, 1.0f);
  }
  m_wndGraph.SetDxf(d);
  m_wndGraph.All();
}

void CDlgSSSY::CreateCurve(const QVector<QPointF>& points) {
  collapsechart::ReplaceCurve(m_wndGraph, &m_nCurveId, std::make_unique<CShrinkageCurve>(), points);
}

void CDlgSSSY::addLines(const shrinkcalc::Lines& l, bool restored) {
  auto pt = [](const QPointF& p) { return CFPoint(float(p.x()), float(p.y()), 0.0f); };
  auto setup = [this, restored](CLineElement* e, Role role, bool guide) {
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
  limit->m_pOwnerForm = this;
  setup(limit, LimitLine, false);
  if (l.limitGuide) setup(new CShrinkageGuideLine(pt(l.limitGuide->start), pt(l.limitGuide->end), 1, 0, 1.0f), LimitGuide, true);
  setup(new CShrinkageGuideLine(pt(l.thresholdGuide.start), pt(l.thresholdGuide.end), 1, 0, 1.0f), ThresholdGuide, true);
  // The fitted line last: once drawn it finds the others and shows its results.
  auto* fit = new CShrinkageFitLine(pt(l.fitted.start), pt(l.fitted.end), 1, 0, 1.0f);
  fit->m_pOwnerForm = this;
  setup(fit, FitLine, false);
  m_wndGraph.update();
}

void CDlgSSSY::FitLines() {
  m_linesFormedAt = ui->edit1180->text().trimmed();
  const std::optional<shrinkcalc::Lines> l = shrinkcalc::fitLines(m_points, fitThreshold());
  if (!l) {
    // No line: no results either, rather than those of another fit.
    m_dCoefficient = m_dLimit = m_dIntercept = 0.0;
    ui->edit1287->clear();
    ui->edit1122->clear();
    return;
  }
  m_dCoefficient = l->coefficient;
  m_dIntercept = l->intercept;
  m_dLimit = l->limit;
  addLines(*l, false);
}

bool CDlgSSSY::RestoreLines() {
  m_linesFormedAt = ui->edit1180->text().trimmed();
  const std::optional<shrinkcalc::Lines> l =
      shrinkcalc::restoreLines(m_dIntercept, m_dLimit, m_dCoefficient, std::max(0.0, m_points.largestShrinkage), fitThreshold());
  if (!l) return false;
  addLines(*l, true);
  return true;
}

void CDlgSSSY::RedrawCurve() {
  RemoveElements();
  BuildBackground();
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
}

void CDlgSSSY::RebuildFromReadings() {
  RemoveElements();
  BuildBackground();
  CreateCurve(m_points.chart);
  FitLines();
  m_wndGraph.UndoInit();
  m_wndGraph.All();
}

void CDlgSSSY::OnRedrawCurve() {
  bool any = m_wndGraph.FindGouJian(m_nCurveId) != nullptr;
  for (int id : m_ids) any = any || m_wndGraph.FindGouJian(id) != nullptr;
  if (any && ui::messageBox(sssymsg::kRedrawQuestion, MB_YESNO, this) != IDYES) return;
  RebuildFromReadings();
}

// ============================================================== results and summary

void CDlgSSSY::CalcVolumeShrinkage() {
  FollowInputs();
  const std::optional<double> v = shrinkcalc::volumetricShrinkage(shrinkCellOfText(ui->edit1278), shrinkCellOfText(ui->edit1280));
  ui->edit1283->setText(v ? text::formatFixed(*v, 1) : QString());
  m_volumeFormedFrom = VolumeInputs();
  ui->edit1287->setText(m_dCoefficient > 1e-5 ? text::formatFixed(m_dCoefficient, 2) : QString());
  ui->edit1122->setText(m_dLimit > 1e-5 ? text::formatFixed(m_dLimit, 1) : QString());
}

bool CDlgSSSY::SaveSummary() {
  if (!ui->selector->HasCurrent()) return true;
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  // No result is stored from inputs it was not formed from.
  FollowInputs();
  // An empty edit clears what was stored for it.
  auto number = [](const QLineEdit* e) { return e->text().trimmed().isEmpty() ? QVariant() : QVariant(text::parseLeadingNumber(e->text().trimmed())); };
  auto textOf = [](const QLineEdit* e) { return e->text().trimmed().isEmpty() ? QVariant() : QVariant(e->text().trimmed()); };
  QList<QPair<QString, QVariant>> values = {
      {QStringLiteral("SS_TSL"), number(ui->edit1283)},
      {QStringLiteral("SS_SSXS"), number(ui->edit1287)},
      {QStringLiteral("SS_SX"), number(ui->edit1122)},
      {QStringLiteral("SS_JQ"), m_dIntercept > 1e-5 ? QVariant(m_dIntercept) : QVariant()},
      {QStringLiteral("SS_LBDS"), textOf(ui->edit1274)},
      {QStringLiteral("SS_GTZL"), textOf(ui->edit1276)},
      {QStringLiteral("SS_HGGD"), textOf(ui->edit1278)},
      {QStringLiteral("SS_HGZJ"), textOf(ui->edit1280)},
      {QStringLiteral("SS_JXHSL"), textOf(ui->edit1180)}};
  if (const CShrinkageCurve* c = Curve()) {
    QVector<QPointF> points;
    for (const CFPoint& p : c->ControlPoints()) points.append(QPointF(p.x, p.y));
    const collapsecalc::PointTexts t = shrinkcalc::formatControlPoints(points);
    values.append({QStringLiteral("SS_CtrlX"), t.x});
    values.append({QStringLiteral("SS_CtrlY"), t.y});
  }
  return WriteSummaryRow(values);
}

void CDlgSSSY::LoadSummary() {
  m_dCoefficient = m_dLimit = m_dIntercept = 0.0;
  for (QLineEdit* e : std::initializer_list<QLineEdit*>{ui->edit1283, ui->edit1287, ui->edit1122, ui->edit1274,
                                                        ui->edit1276, ui->edit1278, ui->edit1280, ui->edit1180})
    e->clear();
  m_volumeFormedFrom = VolumeInputs();
  m_readingsFormedFrom = ReadingInputs();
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
    m_dCoefficient = coef;
  }
  if (limit > 1e-5) {
    ui->edit1122->setText(text::formatFixed(limit, 1));
    m_dLimit = limit;
  }
  ui->edit1274->setText(rs.GetString(QStringLiteral("SS_LBDS")));
  ui->edit1276->setText(rs.GetString(QStringLiteral("SS_GTZL")));
  ui->edit1278->setText(rs.GetString(QStringLiteral("SS_HGGD")));
  ui->edit1280->setText(rs.GetString(QStringLiteral("SS_HGZJ")));
  ui->edit1180->setText(rs.GetString(QStringLiteral("SS_JXHSL")));
  // What is stored was formed from what is stored beside it.
  m_volumeFormedFrom = VolumeInputs();
  m_readingsFormedFrom = ReadingInputs();
}

QList<physforms::CPageReadings::Source> CDlgSSSY::ReadingSources() const {
  if (!m_pGrid || !hasFormHost()) return {};
  return {{kShrinkRows,
           QStringLiteral("收缩试验记录"),
           QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ?"),
           {formHost().Project().id, Borehole(), Specimen()},
           QStringLiteral("SYXH"),
           QStringLiteral("第%1条"),
           &m_pGrid->m_rs}};
}
