/*
 * Shows the grading curve of the host form's current specimen, lets it be adjusted, and stores the
 * results worked out from it. ReloadSpecimen builds the curve from stored control points or, where
 * there are none, from the measured points; RefreshCurve goes straight to the measured points.
 * DrawChart makes the frame, data points and tables as a separate drawing behind the curve.
 * m_readings records the readings the curve rests on, so it is taken before the points are read,
 * and SaveResults compares it with the database before it stores anything.
 */
#include "peda/forms/grading/CDlgKFSXQX.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/grading/CDlgKFSizeSave.h"
#include "peda/forms/grading/CGradingForm.h"
#include "peda/forms/grading/GradingData.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/CurveElements.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/GraphWnd.h"

namespace {
namespace msg {
const QString kRefreshQuestion = QStringLiteral("刷新曲线将丢失曲线的调整结果,继续吗?");
const QString kNote = QStringLiteral(
    "注意：\n    在“成果入库”的过程中计算颗分的各项指标参数。曲线生成后，请点击“成果入库”按钮保存结果。否则无法计算各种指标。每个试样都要保存!");
}  // namespace msg

// Heights on the chart are percent finer times H / 100, so 40 % lies at 1.0. The text and table
// sizes below are fractions of H and scale with it.
constexpr double H = 2.5;      // chart height of 100 % finer
constexpr double T = H / 25;   // text height of the frame
// Logarithmic and reversed, so coarse grains lie on the left: 200 mm is at about -2.3, 1 mm at 0
// and 0.001 mm at 3. The diameter must be greater than 0.
float X(double d) { return static_cast<float>(-std::log10(d)); }
}  // namespace

// The page borrows the host and does not delete it. The kind selects which tables the readings,
// control points and saved sizes come from.
CDlgKFSXQX::CDlgKFSXQX(CGradingForm* host, int kind, QWidget* parent)
    : CCurvePage(QStringLiteral("颗分曲线"), parent), m_pHost(host), m_nKind(kind) {
  setObjectName(QStringLiteral("CDlgKFSXQX"));
  m_wndGraph.setObjectName(QStringLiteral("static1172"));
  // The page keeps the style's margins around the chart and the panel.
  layout()->unsetContentsMargins();
  // Gives the base class's four buttons and the page's own size button their object names, texts
  // and tips in one way.
  auto button = [](QPushButton* b, const char* name, const QString& text, const QString& tip) {
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip);
  };
  button(RefreshButton(), "button1200", QStringLiteral("刷新曲线(&F)"), QStringLiteral("根据试验数据重画曲线,本操作无法恢复!"));
  button(UndoButton(), "button1174", QStringLiteral("撤消操作(&U)"), QStringLiteral("撤销"));
  button(RedoButton(), "button1175", QStringLiteral("恢复曲线(&R)"), QStringLiteral("恢复"));
  button(SaveButton(), "button1178", QStringLiteral("成果入库(&S)"),
         QStringLiteral("成果入库:自动生成的曲线以及手动调整的曲线都需要手工进行成果入库,!"));
  m_strRefreshQuestion = msg::kRefreshQuestion;
  SetSidePanel(170);
  QVBoxLayout* right = SideColumn();
  right->addSpacing(16);
  m_pSizes = new QPushButton(QStringLiteral("设置保存粒径..."), this);
  button(m_pSizes, "button1179", m_pSizes->text(), QStringLiteral("设置需要将哪些粒径的含量保存到颗分汇总表中!"));
  right->addWidget(m_pSizes);
  m_pSizeList = new QTableWidget(0, 1, this);
  m_pSizeList->setObjectName(QStringLiteral("list1273"));
  m_pSizeList->setHorizontalHeaderLabels({QStringLiteral("保存粒径组(mm)")});
  m_pSizeList->verticalHeader()->hide();
  m_pSizeList->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_pSizeList->setShowGrid(true);
  m_pSizeList->setSelectionMode(QAbstractItemView::SingleSelection);
  m_pSizeList->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_pSizeList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The list's resize events reach eventFilter through this, which refits the single column; its
  // header is in Fixed mode and would not follow the width by itself.
  m_pSizeList->installEventFilter(this);
  right->addWidget(m_pSizeList, 1);
  right->addSpacing(16);
  auto* note = new QLabel(msg::kNote, this);
  note->setObjectName(QStringLiteral("static1260"));
  note->setWordWrap(true);
  right->addWidget(note);

  connect(m_pSizes, &QPushButton::clicked, this, [this] { OnSizeSettings(); });
  // The grip position goes to the status bar, provided there is a form host with a main window to
  // show it.
  connect(&m_wndGraph, &CGraphWnd::gripMoved, this, [](const QString& text) {
    if (hasFormHost() && formHost().MainWindow()) formHost().SetStatusText(text.trimmed());
  });
  SetTimerInterval(200);
}

// The graph holds a plain pointer to the drawing that m_pDxf owns. It is taken away here, before
// the members are destroyed in an order that could leave it dangling.
CDlgKFSXQX::~CDlgKFSXQX() { m_wndGraph.SetDxf(nullptr); }

bool CDlgKFSXQX::currentSpecimen(QString* borehole, QString* specimen) const {
  return m_pHost && m_pHost->GetCurrentSpecimen(borehole, specimen);
}

// Turns the failure of currentSpecimen into two empty strings, for callers that compare or show
// the names without testing a result.
void CDlgKFSXQX::CurrentSpecimen(QString* borehole, QString* specimen) const {
  if (!currentSpecimen(borehole, specimen)) {
    borehole->clear();
    specimen->clear();
  }
}

// Looks the curve up by its id at each call instead of keeping a pointer that could outlive it.
// The result is null when no element has the id or when the element is of another type, so callers
// test it.
CGradingCurve* CDlgKFSXQX::Curve() const {
  return dynamic_cast<CGradingCurve*>(m_wndGraph.FindGouJian(m_nCurveId));
}

void CDlgKFSXQX::OnSetActive() {
  QString b, s;
  CurrentSpecimen(&b, &s);
  // Worked out before the base class runs, so it compares the current specimen with the one drawn
  // before the page was activated. Redrawing the frame then picks up the measured points as stored
  // now and leaves the curve element alone.
  const bool sameSpecimen = ChartDrawn() && b == DrawnBorehole() && s == DrawnSpecimen();
  CCurvePage::OnSetActive();
  if (sameSpecimen) DrawChart();  // keeps the curve and its history
}

// Goes past the base class to QWidget, whose default ignores the event, so the wheel passes on to
// the parent widget.
void CDlgKFSXQX::wheelEvent(QWheelEvent* event) { QWidget::wheelEvent(event); }

// The undo history is restarted together with the removal, since its steps belong to the curve
// that is gone.
void CDlgKFSXQX::removeCurve() {
  if (CGradingCurve* c = Curve()) m_wndGraph.DeleteGouJian(c);
  m_nCurveId = -1;
  m_wndGraph.UndoInit();
}

QVector<CFPoint> CDlgKFSXQX::measuredChartPoints(QStringList* messages) const {
  QVector<CFPoint> points;
  QString b, s;
  if (!currentSpecimen(&b, &s)) return points;
  // Each point is converted from diameter and percent to chart coordinates. The reader's messages
  // are handed to the caller, which decides whether to tell them: drawDataPoints drops them, so
  // one reading is not reported twice.
  for (const QPointF& p : gradingdata::ReadMeasuredPoints(formHost().ProjectDb(), formHost().Project().id, m_nKind, b, s, messages)) points.append(gradingdata::ChartPoint(p));
  return points;
}

void CDlgKFSXQX::rebuildCurve(const QVector<CFPoint>& points) {
  // A curve needs two points. This returns before the old curve is deleted, so ReloadSpecimen and
  // RefreshCurve remove it themselves beforehand; otherwise a specimen with one reading would go
  // on showing an earlier curve.
  if (points.size() < 2) return;
  if (CGradingCurve* old = Curve()) m_wndGraph.DeleteGouJian(old);
  m_nCurveId = -1;
  auto* curve = new CGradingCurve;
  QString b, s;
  if (currentSpecimen(&b, &s)) {
    CADODataBase& db = formHost().ProjectDb();
    curve->m_fPanPercent = gradingdata::ReadPanPercent(db, formHost().Project().id, b, s);
    // These are kept as read, while the control points set below are in chart coordinates. The two
    // lists must not be mixed without ChartPoint or DiameterPercent.
    curve->m_measured = gradingdata::ReadMeasuredPoints(db, formHost().Project().id, m_nKind, b, s, nullptr);
  }
  curve->SetControlPoints(int(points.size()), CFPointArray(points.begin(), points.end()));
  curve->m_afSpare[2] = 0.2f;
  curve->set_Gjlx(1);
  // The id is taken from the graph and given to the element before it is added. Curve() finds the
  // element by this number alone.
  m_nCurveId = m_wndGraph.GetNextID(1);
  curve->set_m_dwGouJianID(m_nCurveId);
  curve->set_m_dwGouJianNO(1);
  m_wndGraph.AddGouJian(curve);
  m_wndGraph.update();
}

void CDlgKFSXQX::takeReadings() {
  QString b, s;
  if (currentSpecimen(&b, &s))
    m_readings.Take(formHost().ProjectDb(), gradingdata::ReadingSources(m_nKind, b, s));
  else
    m_readings.Clear();
}

void CDlgKFSXQX::ReloadSpecimen() {
  // Taken before any point is read: a reading changed by another program in between then shows up
  // as a difference when the results are saved.
  takeReadings();
  removeCurve();
  DrawChart();
  QString b, s;
  QVector<CFPoint> points;
  if (currentSpecimen(&b, &s)) {
    // Stored control points come first, so a curve adjusted by hand and saved returns in that
    // shape. The measured points, with the messages about them, are used when none are stored.
    for (const QPointF& p : gradingdata::ReadControlPoints(m_nKind, b, s)) points.append(gradingdata::ChartPoint(p));
    if (points.isEmpty()) {
      QStringList messages;
      points = measuredChartPoints(&messages);
      for (const QString& m : messages) OutputMessage(m);
    }
  }
  rebuildCurve(points);
  // The history starts after the curve is in place, so undo cannot step back to the chart without
  // it.
  m_wndGraph.UndoInit();
  m_wndGraph.All();
  LoadSaveSizes();
  UpdateUndoButtons();
}

void CDlgKFSXQX::RefreshCurve() {
  // Taken anew, because the curve will now rest on the readings as they are stored at this moment.
  takeReadings();
  QStringList messages;
  const QVector<CFPoint> points = measuredChartPoints(&messages);
  for (const QString& m : messages) OutputMessage(m);
  // Deleted here even if fewer than two measured points remain, in which case rebuildCurve adds
  // nothing and the chart is left without a curve. The stored control points are not touched until
  // the results are saved.
  if (CGradingCurve* old = Curve()) m_wndGraph.DeleteGouJian(old);
  m_nCurveId = -1;
  rebuildCurve(points);
  m_wndGraph.update();
  DrawChart();
  m_wndGraph.UndoInit();
}

// ---------------------------------------------------------------- the chart

void CDlgKFSXQX::DrawChart() {
  // The frame is built as a whole new drawing each time. The text style is registered and made
  // current first, since the axis and table texts are drawn with it.
  auto dxf = std::make_unique<CDXF_3D>();
  dxf->SetCurColor(QStringLiteral("0"));
  dxf->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0.0f, 0.75f);
  dxf->SetCurStyle(QStringLiteral("Songti"));
  drawAxes(*dxf);
  drawDataPoints(*dxf);
  drawTables(*dxf);
  // The graph is switched to the new drawing before m_pDxf lets go of the old one. In the reverse
  // order it would for a moment point at a deleted drawing.
  m_wndGraph.SetDxf(dxf.get());
  m_pDxf = std::move(dxf);
  m_wndGraph.All();
}

void CDlgKFSXQX::drawAxes(CDXF_3D& d) const {
  const float h = float(H), t = float(T);
  d.SetCurColor(251);
  d.Draw_Line(X(200), 0.0f, X(200), h, 1.0f);
  // Ten lines for each decade from 0.001 to 100 mm, evenly stepped in diameter and so closing up
  // on the log scale. The line for k = 10 falls on the next decade's k = 1.
  for (double p : {10.0, 1.0, 0.1, 0.01, 0.001})
    for (int k = 1; k <= 10; ++k) d.Draw_Line(X(k * p), 0.0f, X(k * p), h, 1.0f);
  d.SetCurColor(0);
  // Drawn after the fine grid, so that these sizes stand out in the other colour where the two
  // coincide.
  for (double size : {100.0, 60.0, 40.0, 20.0, 10.0, 5.0, 2.0, 1.0, 0.5, 0.25, 0.075, 0.05, 0.01, 0.005, 0.002})
    d.Draw_Line(X(size), 0.0f, X(size), h, 1.0f);
  d.SetCurColor(251);
  // Twenty steps over the height put a line at every 5 %, 0.125 chart units apart.
  for (int i = 0; i <= 20; ++i) d.Draw_Line(X(200), float(i * H / 20), X(0.001), float(i * H / 20), 1.0f);
  d.SetCurColor(0);
  for (int i = 0; i <= 10; ++i) {
    // Lowered by half the text height to centre the label on its line. For i = 3 the line is at
    // 0.75 and the text starts at 0.70, reading 30 on the left for finer and 70 on the right for
    // coarser.
    const float y = float(i * H / 10 - T / 2);
    d.Draw_Text(X(200) - 2 * t, y, t, 0.0f, QString::number(10 * i));
    d.Draw_Text(X(0.001) + t, y, t, 0.0f, QString::number(100 - 10 * i));
  }
  d.Draw_Text(X(200) - 4.5f * t, 0.3f, 1.2f * t, 90.0f, QStringLiteral("小于某粒径之土质量百分数(%)"));
  d.Draw_Text(X(0.001) + 5 * t, 0.3f, 1.2f * t, 90.0f, QStringLiteral("大于某粒径之土质量百分数(%)"));
  const struct {
    double size;
    const char* text;
  } labels[] = {{200, "200"}, {100, "100"}, {60, "60"},     {40, "40"},     {20, "20"},     {10, "10"},
                {5, "5"},     {2, "2"},     {1, "1"},       {0.5, "0.5"},   {0.2, "0.2"},   {0.1, "0.1"},
                {0.05, "0.05"}, {0.01, "0.01"}, {0.005, "0.005"}, {0.001, "0.001"}};
  for (const auto& l : labels) {
    const QString text = QString::fromLatin1(l.text);
    // The text is measured in the style it is drawn with, and half its width is taken off to
    // centre the label under its size. The 0.75 repeats the width factor given to the style in
    // DrawChart.
    const double w = d.GetTextWidth(text, T, 0.75, QStringLiteral("Songti"));
    d.Draw_Text(float(X(l.size) - w / 2), -1.2f * t, t, 0.0f, text);
  }
  d.Draw_Text(X(1.2), -4 * t, 1.5f * t, 0.0f, QStringLiteral("土粒直径(mm)"));
}

void CDlgKFSXQX::drawDataPoints(CDXF_3D& d) const {
  d.SetCurColor(3);
  QStringList messages;  // told when the curve is built
  // Read from the stored readings at each drawing, so the circles stay on the measured values
  // while the curve is moved.
  for (const CFPoint& p : measuredChartPoints(&messages)) d.Draw_Circle(p.x, p.y, float(H / 120), 1.0f);
}

void CDlgKFSXQX::drawTables(CDXF_3D& d) const {
  // Every text is centred vertically in its cell and starts at the given size.
  auto text = [&](double size, double cellTop, double cellHeight, double height, const QString& s) {
    // The y handed over is the lower edge of the text. In a band cell 0.139 high with text 0.089
    // high, the gap above and below is 0.025, so the text starts 0.114 under the cell's top.
    d.Draw_Text(X(size), float(cellTop - (cellHeight - height) / 2 - height), float(height), 0.0f, s);
  };
  auto vline = [&](double size, double top, double bottom) { d.Draw_Line(X(size), float(top), X(size), float(bottom), 1.0f); };
  auto hline = [&](double from, double to, double y) { d.Draw_Line(X(from), float(y), X(to), float(y), 1.0f); };

  // Band table: the names of the size fractions.
  const double t1 = H / 28, h = H / 18;
  const double top = -5.5 * t1, mid = top - h, bottom = top - 2 * h;
  hline(200, 0.001, top);
  hline(200, 0.001, bottom);
  // The middle line stops at 60 and 0.075 mm: between them the upper row holds the subdivisions
  // and the lower row the group names. The columns outside span both rows, which is why their
  // texts are given a cell height of 2 * h.
  hline(60, 0.075, mid);
  for (double s : {200.0, 60.0, 2.0, 0.075, 0.005, 0.001}) vline(s, top, bottom);
  for (double s : {20.0, 5.0, 0.5, 0.25}) vline(s, top, mid);
  text(198, top, 2 * h, t1, QStringLiteral("卵石或碎石"));
  text(40, top, h, t1, QStringLiteral("粗"));
  text(11, top, h, t1, QStringLiteral("中"));
  text(3.5, top, h, t1, QStringLiteral("细"));
  text(1.1, top, h, t1, QStringLiteral("粗"));
  text(0.4, top, h, t1, QStringLiteral("中"));
  text(0.15, top, h, t1, QStringLiteral("细"));
  text(10, mid, h, t1, QStringLiteral("砾"));
  text(0.4, mid, h, t1, QStringLiteral("砂粒"));
  text(0.02, top, 2 * h, t1, QStringLiteral("粉粒"));
  text(0.003, top, 2 * h, t1, QStringLiteral("粘粒"));

  // Results table: the header, and the value row the curve fills in.
  const double t2 = t1 / 1.4;
  // Everything here is counted down from the bottom of the band table, so a change to that table
  // moves this one with it. The head takes 4.5 text heights, split at half, and the value row
  // takes 2.
  const double rTop = bottom - t1, half = rTop - 2.25 * t2, head = rTop - 4.5 * t2, rBottom = head - 2 * t2;
  hline(200, 0.02, rTop);
  hline(200, 0.02, head);
  hline(200, 0.02, rBottom);
  hline(100, 1, half);
  hline(0.2, 0.02, half);
  for (double s : {200.0, 100.0, 1.0, 0.2, 0.02}) vline(s, rTop, rBottom);
  // Five equal columns between 100 and 1 mm, and the fine-soil columns split at 0.05 mm.
  const double x100 = -2.0, x1 = 0.0, step = (x1 - x100) / 5;
  // From -2 to 0 the step is 0.4. The sizes passed to text() for these columns are just horizontal
  // positions: 30 gives about -1.48, which lies in the second column, from -1.6 to -1.2.
  for (int i = 1; i < 5; ++i) d.Draw_Line(float(x100 + i * step), float(half), float(x100 + i * step), float(rBottom), 1.0f);
  vline(0.05, half, rBottom);
  text(170, rTop, 4.5 * t2, t2, QStringLiteral("样号"));
  text(20, rTop, 2.25 * t2, t2, QStringLiteral("粗粒土(>0.075mm)"));
  text(80, half, 2.25 * t2, t2, QStringLiteral(">60mm(%)"));
  text(30, half, 2.25 * t2, t2, QStringLiteral("砾(%)"));
  text(12, half, 2.25 * t2, t2, QStringLiteral("砂(%)"));
  text(4, half, 2.25 * t2, t2, QStringLiteral("Cu"));
  text(1.8, half, 2.25 * t2, t2, QStringLiteral("Cc"));
  text(0.6, rTop, 4.5 * t2, t2, QStringLiteral("土的分类"));
  text(0.12, rTop, 2.25 * t2, t2, QStringLiteral("细粒土(<0.075mm)"));
  QString b, s;
  // The name is placed at a fixed height of -1.25, inside the value row that runs from about
  // -1.145 to -1.273. Unlike the other texts it does not follow the table, so a changed layout
  // needs this height adjusted too.
  if (currentSpecimen(&b, &s))
    d.Draw_Text(X(190), float(-H / 2), float(t2), 0.0f, QStringLiteral("%1-%2").arg(b, s));
}

// Joins a copy of the frame with the picture of each graph element that has one, at no offset. The
// caller owns the result, and the drawing on screen stays unchanged.
std::unique_ptr<CDXF_3D> CDlgKFSXQX::Drawing() const {
  auto out = std::make_unique<CDXF_3D>();
  if (m_pDxf) *out = *m_pDxf;
  for (int i = 0; i < m_wndGraph.GetCount(); ++i)
    if (const CDXF_3D* picture = m_wndGraph.GetAt(i)->Picture()) out->InsertDxf(picture, 0.0f, 0.0f);
  return out;
}

// ---------------------------------------------------------------- results

void CDlgKFSXQX::SaveResults() {
  // Without a curve the list of control points stays empty. The store below still writes that
  // empty list, but works out no grading results.
  CGradingCurve* curve = Curve();
  QVector<QPointF> control;
  if (curve) {
    CFPointArray points;
    curve->GetControlPoints(points);
    for (const CFPoint& p : points) control.append(gradingdata::DiameterPercent(p));
  }
  QString b, s;
  if (!currentSpecimen(&b, &s)) return;
  m_pHost->SaveHeader();  // its outcome does not stop the save
  // The curve and its results go in together, resting on the readings the
  // curve was built from: no other program writes between the check and the store.
  CADODataBase& db = formHost().ProjectDb();
  const QString headerTable = gradingdata::HeaderTable(m_nKind);
  const QList<physforms::CPageReadings::Source> sources = gradingdata::ReadingSources(m_nKind, b, s);
  // What the page shows again when nothing of the results is stored.
  enum class Reread { Nothing, Header, Page } reread = Reread::Nothing;
  // The steps depend on their order: refuse a replacement, compare the readings with those the
  // curve was built from, bring derived columns in line, and only then write control points and
  // results. Each early return gives its reason to the store, and reread records how much of the
  // page must be loaded again.
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(
      db, headerTable,
      [&](physforms::ResultStore& store) {
        // A half-entered sieve analysis never replaces a stored grading: nothing is stored.
        const QString replacement = gradingdata::ReplacementRefusal(db, formHost().Project().id, b, s);
        if (!replacement.isEmpty()) return store.Refuse(replacement);
        // Checked before the readings are brought in line below, which makes them this program's own.
        const QString changed = m_readings.Check(db, sources, b, s);
        // A result is computed from the readings as stored: each reading's derived
        // columns as its stored inputs give them now, whoever stored them.
        CGradingForm::Statements derived;
        QStringList derivedPages;
        QString sieveRefusal;
        // Done for each kind of test, not just the sieve analysis. A false return means the rows
        // could not be read; a reason for refusing comes back separately in sieveRefusal.
        if (!gradingdata::SieveRowsFromStoredHeader(db, formHost().Project().id, b, s, &derived, &sieveRefusal))
          return store.Fail(QString(), QStringLiteral("KeFenSXRec"));
        if (!derived.isEmpty()) derivedPages << QStringLiteral("筛分数据");
        // The host's readings are asked for only when the sieve rows raised no refusal, so a
        // single reason is told, the sieve's before the readings'.
        const CGradingForm::StoredRowsOutcome readings =
            sieveRefusal.isEmpty() ? m_pHost->StoredRowsFromHeader() : CGradingForm::StoredRowsOutcome{};
        if (const QString& why = sieveRefusal.isEmpty() ? readings.refusal : sieveRefusal; !why.isEmpty())
          return store.Refuse(why);
        if (!readings.updates.isEmpty()) {
          derived += readings.updates;
          derivedPages << m_pHost->RecordCaption();
        }
        // Either cause is enough to hold the results back: readings that differ from those the
        // curve was built from, or derived columns that no longer match their inputs. In both
        // cases the curve on screen does not pass through the readings as they should be stored.
        if (!changed.isEmpty() || !derived.isEmpty()) {
          // The readings are brought in line and kept; the results wait until the
          // page shows the curve through them.
          reread = Reread::Page;
          if (!store.Run(derived, m_pHost->RowTable())) return false;
          // Reached once the statements have run. Without it, the refusal returned below would
          // take the corrected readings back as well, and the next save would meet the same
          // mismatch.
          store.KeepWritesOnRefusal();
          if (!derived.isEmpty()) {
            for (const QString& line : readings.lines) OutputMessage(line);
            const QString recomputed = gradingdata::DerivedRecomputedRefusal(b, s, derivedPages);
            // With one cause, the recomputation is itself the reason given. With both, it goes to
            // the output window and the changed readings become the reason.
            if (changed.isEmpty()) return store.Refuse(recomputed);
            OutputMessage(recomputed);
          }
          return store.Refuse(changed);
        }
        // A refusal of either row is told by the door; what the other wrote here goes too.
        reread = Reread::Header;
        if (!m_pHost->WriteCurveResults(headerTable, gradingdata::ControlPointValues(control), true))
          return store.Told();
        if (!curve) return true;
        // For kind 0 the count is skipped by the short circuit. For the other kinds the method
        // text depends on whether the specimen has a sieve header row too.
        const QString method = gradingcalc::MethodText(
            m_nKind, m_nKind != 0 && CountSpecimenRows(b, s, QStringLiteral("KeFenSX")) > 0);
        bool sievesRead = true;
        const gradingcalc::GradingResults results =
            gradingdata::ResultsFromCurve(db, formHost().Project().id, m_nKind, method, *curve, b, s, &sievesRead);
        // A failed sieve read ends the store here, so results computed without those rows are not
        // written.
        if (!sievesRead) return store.Fail(QString(), QStringLiteral("KeFenSXRec"));
        // A specimen without its summary row gets one: results are never reported stored and dropped.
        return m_pHost->WriteCurveResults(QStringLiteral("KeFen"), gradingdata::ResultValues(results), true) ||
               store.Told();
      },
      this);
  if (outcome == physforms::ResultOutcome::Stored) {
    // This store is what the next one rests on.
    m_readings.Take(db, sources);
    return;
  }
  // The header is loaded again for both Header and Page, and the curve for Page alone. A refusal
  // on the first check leaves reread at Nothing, so the curve on the page stays as it is.
  if (reread != Reread::Nothing) m_pHost->LoadHeader();
  if (reread == Reread::Page) ReloadSpecimen();
}

void CDlgKFSXQX::OnSizeSettings() {
  CDlgKFSizeSave dlg(m_nKind, this);
  // The list is read again after the dialog is accepted; cancelling leaves it as it was.
  if (dlg.exec() == QDialog::Accepted) LoadSaveSizes();
}

void CDlgKFSXQX::LoadSaveSizes() {
  const gradingcalc::SaveSizeSettings settings = gradingdata::ReadSaveSizeSettings(m_nKind);
  QVector<double> apertures;
  // In mode 0 the specimen's own sieves supply the sizes: those taking part in the curve with a
  // total percentage above 0.00001, coarsest first. In other modes ListedSaveSizes gets an empty
  // aperture list and works from the settings.
  if (settings.mode == 0) {
    QString b, s;
    currentSpecimen(&b, &s);
    CADORecordset rs(&formHost().ProjectDb());
    if (!rs.Open(QStringLiteral("select KFXS_KJ,KFXS_LTKJTZLBFSSUM from KeFenSXRec where GCSY = ? and ZKBH = ? and SYBH = ? and "
                                "KFXS_LTKJTZLBFSSUM > 0.00001 and KFXS_SYCY = -1 order by KFXS_KJ desc"),
                 {formHost().Project().id, b, s}))
      return;
    for (; !rs.IsEOF(); rs.MoveNext()) apertures.append(rs.GetDouble(QStringLiteral("KFXS_KJ"), 0.0));
  }
  const QVector<double> sizes = gradingcalc::ListedSaveSizes(m_nKind, settings, apertures);
  // Dropping to no rows first deletes the old items, and the table takes ownership of the new ones
  // set below.
  m_pSizeList->setRowCount(0);
  m_pSizeList->setRowCount(int(sizes.size()));
  // Three significant digits are shown, so 0.075 reads "> 0.075" and 12.34 reads "> 12.3".
  for (int r = 0; r < sizes.size(); ++r) m_pSizeList->setItem(r, 0, new QTableWidgetItem(QString::asprintf("> %.3g", sizes[r])));
  FitSizeColumn();
}

void CDlgKFSXQX::FitSizeColumn() {
  // At least 1, so the division below cannot be by zero. That division drops a partly visible row:
  // a 200 pixel viewport with rows of 30 counts 6.
  const int rowHeight = std::max(1, m_pSizeList->verticalHeader()->defaultSectionSize());
  const int rowsShown = m_pSizeList->viewport()->height() / rowHeight;
  m_pSizeList->setColumnWidth(
      0, gradingcalc::SavedSizeColumnWidth(m_pSizeList->rowCount(), rowsShown, m_pSizeList->viewport()->width()));
}

bool CDlgKFSXQX::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed. The base filter returns false, so the list still handles its own
  // resize.
  if (watched == m_pSizeList && event->type() == QEvent::Resize) FitSizeColumn();
  return QWidget::eventFilter(watched, event);
}
