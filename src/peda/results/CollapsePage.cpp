// The collapsibility sheet (single-line or double-line method): per
// specimen the collapse coefficient against pressure with the curve the
// collapse form stored, circles at its control points, dashed lines at the
// initial collapse pressure (coefficient 0.015), the header row and the
// table of load steps. Each chart has its own axes; the cells of a page
// stand on one grid sized by the largest chart of the page.

#include <QVariant>
#include <algorithm>
#include <cmath>

#include "peda/core/PedaGlobals.h"
#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/CDxfTable.h"
#include "peda/results/SheetKinds.h"
#include "peda/results/SheetQueries.h"
#include "peda/results/SheetRules.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "peda/core/FormHost.h"

// The test command is first turned into method 1 or 2, which the three collapse readers use to
// pick their rows or columns, so it must be set before anything is read. With no specimens the
// page ends without charts or title block. Otherwise the charts of the page are scanned for a
// common grid, and each chart is then drawn with its own layout, after which the grid values are
// put back. The stored curve is scaled by the layout members, so a chart's layout has to be
// applied before its body is drawn.
void CCurveSheetDxf::DrawCollapsePage(unsigned testCmd, bool query, bool countPages) {
  m_nCollapseMethod = testCmd == sheets::CollapseDouble ? 2 : 1;
  BeginPage(testCmd, query, QStringLiteral("ZXS"));
  if (countPages) CountPages();
  if (m_saZKBH.isEmpty()) return;
  DrawCollapseCharts();
  DrawTitleBlock(testCmd);
}

// Copies one layout into the members that the chart body and the stored-curve reader scale by.
// Whoever applies the page grid must apply the chart's own layout again before drawing that chart.
void CCurveSheetDxf::ApplyCollapseLayout(const sheets::CollapseLayout& l) {
  m_nTicksX = l.nx;
  m_nTicksY = l.ny;
  m_fDivX = float(l.dx);
  m_fDivY = float(l.dy);
  m_fAxisX = float(l.pw);
  m_fAxisY = float(l.ph);
  m_fStepP = float(l.kP);
  m_fStepC = float(l.kC);
  m_fLabelP = float(l.xmax());
  m_fLabelC = float(l.ymax());
  const float s = float(l.s);
  SetCellLayout(s, 10 * s, 20 * s, float(l.W), float(l.H));
}

// An index outside the lists is not an error: the layout is then worked out from empty point
// lists. The result is 1 in either case and carries no information.
int CCurveSheetDxf::CalcCollapseChartLayout(int index) {
  std::vector<double> p, k;
  if (index >= 0 && index < m_saZKBH.size() && index < m_saSYBH.size()) ReadCollapsePoints(m_saZKBH[index], m_saSYBH[index], p, k);
  ApplyCollapseLayout(sheets::CollapseChartLayout(p, k));
  return 1;
}

void CCurveSheetDxf::DrawCollapseCharts() {
  NormaliseLayout();
  // The grid of the page: the largest cell of its charts, so that charts
  // of different sizes never overlap.
  const int count = int(m_saZKBH.size());
  // The range covers one page. With 5 specimens, 2 rows and 1 column, a start at index 4 gives
  // last = min(5, 6) = 5, so one chart is left.
  const int first = m_nChartIndex, last = std::min(count, first + m_nRows * m_nCols);
  sheets::CollapseLayout grid;
  bool any = false;
  float top = 0.0f;
  for (int i = first; i < last; ++i) {
    std::vector<double> p, k;
    ReadCollapsePoints(m_saZKBH[i], m_saSYBH.value(i), p, k);
    const sheets::CollapseLayout l = sheets::CollapseChartLayout(p, k);
    // The first chart is taken whatever its width; later ones replace it only when they are wider.
    if (!any || l.W > grid.W) grid = l;
    top = std::max(top, float(l.ph));
    any = true;
  }
  ApplyCollapseLayout(grid);
  // The widest chart need not have the tallest plot, so the axis height is raised to the largest
  // one found.
  m_fAxisY = std::max(m_fAxisY, top);
  // The order of this list is a contract with the indexes 0 to 5 used in the callback below; a
  // value added here must be restored there too.
  const auto keep = [this] {
    return std::vector<float>{m_fCellWidth, m_fCellHeight, m_fAxisY, m_fUnit, m_fHeaderHeight, m_fTopSpace};
  };
  const std::vector<float> cell = keep();
  PlaceCharts(count, [this, &cell](int i, CBase_SGT* chart) {
    chart->Add_Default_LineType();
    // Replaces the page grid with this chart's own ticks, steps and sizes, which the body reads
    // from the members.
    CalcCollapseChartLayout(i);
    DrawCollapseChartBody(m_saZKBH[i], m_saSYBH.value(i), m_saSNBH.value(i), chart);
    // Back to the page grid for the insertion and the next cell.
    m_fCellWidth = cell[0];
    m_fCellHeight = cell[1];
    m_fAxisY = cell[2];
    m_fUnit = cell[3];
    m_fHeaderHeight = cell[4];
    m_fTopSpace = cell[5];
  });
}

void CCurveSheetDxf::DrawCollapseChartBody(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart) {
  std::vector<double> P, K;
  ReadCollapsePoints(zkbh, sybh, P, K);
  // The points serve here just to tell whether there is anything to draw; the circles further down
  // come from the stored control points, not from P and K.
  if (P.empty()) return;
  const float s = m_fUnit, PW = m_fAxisX, PH = m_fAxisY, dx = m_fDivX, dy = m_fDivY;
  const int NX = m_nTicksX, NY = m_nTicksY;

  // NX divisions need NX + 1 lines, hence the inclusive bound. The label is the tick number times
  // the pressure step: tick 3 at a step of 50 reads 150.
  for (int j = 0; j <= NX; ++j) {
    const float x = float(j) * dx;
    DrawGridLine(chart, x, 0.0f, x, PH);
    const QString t = QString::asprintf("%.0f", double(j) * double(m_fStepP));
    chart->Draw_Text(x - float(sheets::EstimatedTextWidth(t, s)) / 2.0f, -1.5f * s, s, 0.0f, t);
  }
  const float xEnd = float(NX) * dx;
  for (int j = 0; j <= NY; ++j) {
    const float y = float(j) * dy;
    DrawGridLine(chart, 0.0f, y, xEnd, y);
    chart->Draw_Text(-3 * s, y - s / 2.0f, s, 0.0f, QString::asprintf("%.3f", double(j) * double(m_fStepC)));
  }
  const double xmax = double(NX) * double(m_fStepP), ymax = double(NY) * double(m_fStepC);
  m_fLabelP = float(xmax);
  m_fLabelC = float(ymax);
  const QString px = QStringLiteral("压力p (kPa)"), sy = QStringLiteral("湿陷系数σ");
  chart->Draw_Text(xEnd / 2.0f - float(sheets::EstimatedTextWidth(px, 1.2 * s)) / 2.0f, -4 * s, 1.3f * s, 0.0f, px);
  chart->Draw_Text(-4 * s, float(NY) * dy / 2.0f - float(sheets::EstimatedTextWidth(sy, 1.2 * s, 0.6)) / 2.0f, 1.3f * s, 90.0f, sy);

  // Header row.
  DrawSpecimenRowByTexts(chart, zkbh, sybh, snbh, PH,
                         m_nCollapseMethod == 1 ? QStringLiteral("!试验方法:单线法") : QStringLiteral("!试验方法:双线法"));

  // Stored curve with its control points, and the initial collapse pressure.
  CFPointArray curve;
  // The reader leaves p0 alone when it finds no record, so it has to start at zero; the text under
  // the table is then left out.
  float p0 = 0.0f;
  ReadCollapseStoredCurve(zkbh, sybh, curve, p0);
  curve = sheets::FinitePoints(curve);
  for (const CFPoint& p : curve) chart->Draw_Circle(p.x, p.y, PW / 160.0f, 1.0f);
  DrawStoredCurve(chart, curve);
  // Both values are scaled to the plot. With PH = 12 and ymax = 0.06 the coefficient 0.015 lies at
  // 12 * 0.015 / 0.06 = 3; with PW = 20 and xmax = 300 a pressure of 150 lies at 10. A zero ymax
  // gives a value that is not finite, and the guides are skipped.
  const double yq = PH * 0.015 / ymax, xq = std::isfinite(p0) ? p0 * PW / xmax : 0.0;
  chart->SetCurLType(QStringLiteral("DASHED"));
  if (std::isfinite(yq) && std::isfinite(xq)) {
    chart->Draw_Line(0.0f, float(yq), float(xq), float(yq), 1.0f);
    chart->Draw_Line(float(xq), 0.0f, float(xq), float(yq), 1.0f);
  }
  // Ends the dashed type, so that the table lines drawn next do not inherit it.
  chart->SetCurLType(QStringLiteral("BYLAYER"));

  // Load steps beside the plot, the initial pressure under them.
  QStringList pt, ct;
  ReadCollapseResultTexts(zkbh, sybh, pt, ct);
  const int n = int(std::min(pt.size(), ct.size()));
  const QString L = QStringLiteral("L"), C = QStringLiteral("C");
  CDxfTable t;
  t.SetTarget(chart);
  // One row more than the load steps, for the headings; without load steps the headings still
  // appear.
  t.Create(n + 1, 2);
  t.SetAllColWidths(8 * s);
  t.SetAllRowHeights(2 * s);
  t.SetOrigin(PW + 3 * s, PH);
  t.DrawLines();
  t.DrawCellText(0, 0, QStringLiteral("!压力p(kPa)"), 1.1f * s, C);
  t.DrawCellText(0, 1, QStringLiteral("!湿陷系数σ"), 1.1f * s, C);
  for (int r = 1; r <= n; ++r) {
    t.DrawCellText(r, 0, QStringLiteral("!") + pt[r - 1], 1.3f * s, C);
    // The test works on the text already rounded to three decimals, so 0.0004 has become "0.000"
    // and its cell stays blank, while the pressure beside it is still printed.
    const bool shown = std::abs(ct[r - 1].toDouble()) > 0.00001;
    t.DrawCellText(r, 1, shown ? QStringLiteral("!") + ct[r - 1] : QString(), 1.3f * s, C);
  }
  t.Create(1, 1);
  t.SetColWidth(0, 10 * s);
  t.SetRowHeight(0, 2 * s);
  // The same table object is set up again as one cell just below the first table: 5 load steps and
  // s = 0.5 put it 6 * 2 * 0.5 = 6 below the top of the plot.
  t.SetOrigin(PW + 3 * s, PH - float(n + 1) * 2 * s);
  if (p0 > 0.00001f) t.DrawCellText(0, 0, QString::asprintf("!湿陷起始压力 = %0.0f kPa", double(p0)), s, L);
  t.Clear();
}

// Fills two lists of equal length, ordered by rising pressure, from rows flagged -1 that hold both
// values. The method is the second bound parameter here, so the parameter order must follow the
// text of the query.
void CCurveSheetDxf::ReadCollapsePoints(const QString& zkbh, const QString& sybh, std::vector<double>& pressures,
                                        std::vector<double>& coefficients) {
  pressures.clear();
  coefficients.clear();
  CADORecordset rs(Database());
  if (!OpenOrTell(
          rs,
          QStringLiteral("SELECT SXYL, SXXS FROM ShiXianSXQSYL WHERE GCSY = ? AND SYLX = ? AND ZKBH = ? AND SYBH = ? "
                         "AND SX_SFCY = -1 AND SXYL IS NOT NULL AND SXXS IS NOT NULL ORDER BY SXYL ASC"),
          {formHost().Project().id, m_nCollapseMethod, zkbh, sybh}, QStringLiteral("无法打开湿陷试验起始压力记录表!")))
    return;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    pressures.push_back(rs.GetFieldValue(0).toDouble());
    coefficients.push_back(rs.GetFieldValue(1).toDouble());
  }
  rs.Close();
}

// The method picks which pair of control point columns is read; the initial pressure comes from
// the same column for both.
void CCurveSheetDxf::ReadCollapseStoredCurve(const QString& zkbh, const QString& sybh, CFPointArray& pts, float& p0) {
  pts.clear();
  CADODataBase* db = Database();
  if (!db) return;
  CADORecordset rs(db);
  const QString sql = m_nCollapseMethod == 1
                          ? QStringLiteral("SELECT SX_DXFCtrlX, SX_DXFCtrlY, SX_QSYL FROM ShiXian WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?")
                          : QStringLiteral("SELECT SX_SXFCtrlX, SX_SXFCtrlY, SX_QSYL FROM ShiXian WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?");
  if (!rs.Open(sql, {formHost().Project().id, zkbh, sybh}) || rs.GetRecordCount() == 0) return;
  rs.MoveFirst();
  p0 = float(rs.GetFieldValue(2).toDouble());
  const double xmax = double(m_nTicksX) * double(m_fStepP), ymax = double(m_nTicksY) * double(m_fStepC);
  for (const CFPoint& p : sheets::PairStoredLists(rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString()))
    pts.append(CFPoint(float(p.x * m_fAxisX / xmax), float((p.y / 10000.0) * m_fAxisY / ymax), 0.0f));
  rs.Close();
}

// Selects the same rows as ReadCollapsePoints but returns them as table texts, pressure without
// decimals and coefficient with three. Here the method is bound last, so the two parameter lists
// are not interchangeable.
void CCurveSheetDxf::ReadCollapseResultTexts(const QString& zkbh, const QString& sybh, QStringList& pressures,
                                             QStringList& coefficients) {
  pressures.clear();
  coefficients.clear();
  CADORecordset rs(Database());
  if (!OpenOrTell(
          rs,
          QStringLiteral("SELECT SXYL, SXXS FROM ShiXianSXQSYL WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? AND SYLX = ? "
                         "AND SX_SFCY = -1 AND SXYL IS NOT NULL AND SXXS IS NOT NULL ORDER BY SXYL ASC"),
          {formHost().Project().id, zkbh, sybh, m_nCollapseMethod}, QStringLiteral("无法打开湿陷起始压力记录表!")))
    return;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    pressures.append(QString::asprintf("%.0f", rs.GetFieldValue(0).toDouble()));
    coefficients.append(QString::asprintf("%.3f", rs.GetFieldValue(1).toDouble()));
  }
  rs.Close();
}
