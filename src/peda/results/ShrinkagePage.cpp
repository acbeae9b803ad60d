// The shrinkage sheet: per specimen linear shrinkage against moisture
// content, the curve the shrinkage form stored with circles at its control
// points, the straight-line construction of the shrinkage limit and a small
// box of results. All charts share axes computed over every specimen.

#include <QVariant>
#include <algorithm>
#include <cmath>

#include "peda/core/PedaGlobals.h"
#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/CDxfTable.h"
#include "peda/results/SheetQueries.h"
#include "peda/results/SheetRules.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "peda/core/FormHost.h"

namespace {
// Plot size in drawing units, the same for each chart; the axis steps and tick counts adapt to the
// data instead.
constexpr float kWidth = 60.0f, kHeight = 40.0f;
}

// Without countPages the page is drawn with the axis steps and ticks left in the members by an
// earlier recount, so a recount has to come before the first such call. An empty specimen list
// returns before the title block is drawn.
void CCurveSheetDxf::DrawShrinkagePage(unsigned testCmd, bool query, bool countPages) {
  BeginPage(testCmd, query, QStringLiteral("ZXS"));
  // The axes are read once per recount: a failing table tells so once.
  if (countPages) {
    CountPages();
    CalcShrinkageAxes();
  }
  if (m_saZKBH.isEmpty()) return;
  DrawShrinkageCharts();
  DrawTitleBlock(testCmd);
}

// Takes the maxima over the "all" lists rather than the current page's, so the scale does not
// change when pages are turned. A specimen whose records cannot be read contributes nothing, and
// with no readings at all ShrinkageAxesFor still supplies its minimum axes.
void CCurveSheetDxf::CalcShrinkageAxes() {
  double maxW = 0.0, maxS = 0.0;
  for (int i = 0; i < m_saZKBHAll.size() && i < m_saSYBHAll.size(); ++i) {
    std::vector<double> w, s;
    ReadShrinkageRecords(m_saZKBHAll[i], m_saSYBHAll[i], w, s);
    for (double v : w) maxW = std::max(maxW, v);
    for (double v : s) maxS = std::max(maxS, v);
  }
  const sheets::ShrinkageAxes a = sheets::ShrinkageAxesFor(maxW, maxS);
  m_fStepX = float(a.xStep);
  m_fStepY = float(a.yStep);
  m_nTicksX = a.nX;
  m_nTicksY = a.nY;
  m_fAxisX = kWidth;
  m_fAxisY = kHeight;
  // With s = 60 / 28 ≈ 2.14, the cell is about 102.9 wide and 61.4 high: the plot plus room for
  // labels, header and the results box.
  const float s = kWidth / 28.0f;
  SetCellLayout(s, 5 * s, 10 * s, kWidth + 10 * s + 10 * s, 5 * s + kHeight + 5 * s);
}

void CCurveSheetDxf::DrawShrinkageCharts() {
  PlaceCharts(int(m_saZKBH.size()), [this](int i, CBase_SGT* chart) {
    // Comes before the body, which later selects the DASHED line type by name.
    chart->Add_Default_LineType();
    // value(i) gives an empty text if the specimen lists are shorter than the borehole list, where
    // indexing would be out of range.
    DrawShrinkageChartBody(m_saZKBH[i], m_saSYBH.value(i), m_saSNBH.value(i), chart);
  });
}

void CCurveSheetDxf::DrawShrinkageChartBody(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart) {
  std::vector<double> W, S;
  ReadShrinkageRecords(zkbh, sybh, W, S);
  // A specimen without readings leaves its cell empty: no grid, no header, and its stored curve is
  // not looked up.
  if (W.empty()) return;
  // At least one division per axis, so that the widths below never divide by zero even if the
  // ticks were not calculated.
  const int nX = std::max(m_nTicksX, 1), nY = std::max(m_nTicksY, 1);
  const float s = m_fUnit, dx = kWidth / float(nX), dy = kHeight / float(nY);

  for (int i = 0; i <= nX; ++i) {
    const float x = float(i) * dx;
    DrawGridLine(chart, x, 0.0f, x, kHeight);
    const QString t = QString::asprintf("%.0f", double(i) * double(m_fStepX));
    // Shifted left by half the estimated width to centre the number under its grid line.
    chart->Draw_Text(x - float(sheets::EstimatedTextWidth(t, s)) / 2.0f, -1.5f * s, s, 0.0f, t);
  }
  for (int j = 0; j <= nY; ++j) {
    const float y = float(j) * dy;
    DrawGridLine(chart, 0.0f, y, kWidth, y);
    chart->Draw_Text(-1.5f * s, y - s / 2.0f, s, 0.0f, QString::asprintf("%.0f", double(j) * double(m_fStepY)));
  }
  const QString xt = QStringLiteral("含水率 (%)"), yt = QStringLiteral("线缩率δs (%)");
  chart->Draw_Text(kWidth / 2.0f - float(sheets::EstimatedTextWidth(xt, 1.2 * s)) / 2.0f, -4 * s, 1.3f * s, 0.0f, xt);
  chart->Draw_Text(-4 * s, kHeight / 2.0f - float(sheets::EstimatedTextWidth(yt, 1.2 * s, 0.6)) / 2.0f, 1.3f * s, 90.0f, yt);

  // Header row.
  DrawSpecimenRowByTexts(chart, zkbh, sybh, snbh, kHeight, QString());

  // The stored curve and the construction of the shrinkage limit.
  CFPointArray pts;
  float limit = 0.0f, coefficient = 0.0f, zero = 0.0f, volumetric = 0.0f;
  ReadShrinkageCurve(zkbh, sybh, pts, limit, coefficient, zero, volumetric);
  // Axis units per drawing unit. With 8 moisture steps of 5, kx = 40 / 60, so a moisture of 20
  // lands at x = 30; with 10 shrinkage steps of 1, ky = 0.25 and a shrinkage of 4 lands at y = 16.
  const double kx = nX * double(m_fStepX) / kWidth, ky = nY * double(m_fStepY) / kHeight;
  for (CFPoint& p : pts) {
    p.x = float(p.x / kx);
    p.y = float(p.y / ky);
  }
  // Filtered before the size test, so that only usable points count towards the three the
  // construction needs.
  pts = sheets::FinitePoints(pts);
  if (pts.size() > 2) {
    const double limitX = limit / kx, zeroX = zero / kx;
    for (const CFPoint& p : pts) chart->Draw_Circle(p.x, p.y, kWidth / 160.0f, 1.0f);
    DrawStoredCurve(chart, pts);
    // The highest control point sets the level of the horizontal line; together with the straight
    // line from the zero-shrinkage moisture it shows the limit.
    double top = -1.0;
    for (const CFPoint& p : pts) top = std::max(top, double(p.y));
    double ex = 0.0, ey = 0.0;
    // All arguments are already in drawing units, so the extension past top is one drawing unit,
    // not one percent.
    if (std::isfinite(limitX) && std::isfinite(zeroX) && sheets::ShrinkageStraightEnd(limitX, zeroX, top, ex, ey))
      chart->Draw_Line(float(zeroX), 0.0f, float(ex), float(ey), 1.0f);
    // The horizontal line runs 2 units past the limit. A negative end is mirrored so that the line
    // still goes to the right of the axis.
    double levelEnd = limitX + 2;
    if (levelEnd < 1e-5) levelEnd = std::abs(levelEnd);
    if (std::isfinite(levelEnd)) chart->Draw_Line(0.0f, float(top), float(levelEnd), float(top), 1.0f);
    // ReadShrinkageCurve leaves the limit at 0 when there is none, and then no dashed drop line to
    // the moisture axis is drawn.
    if (limit > 1e-5f && std::isfinite(limitX)) {
      chart->SetCurLType(QStringLiteral("DASHED"));
      chart->Draw_Line(float(limitX), float(top), float(limitX), 0.0f, 1.0f);
      // The line type stays in force until changed, so it is put back before anything else is
      // drawn.
      chart->SetCurLType(QStringLiteral("BYLAYER"));
    }
  }

  // Results beside the plot.
  const QString L = QStringLiteral("L");
  CDxfTable t;
  t.SetTarget(chart);
  // Each result has a fixed row; a missing one leaves its row blank and the others do not move up.
  t.Create(3, 1);
  t.SetColWidth(0, 5 * s);
  t.SetAllRowHeights(2 * s);
  t.SetOrigin(kWidth + 3 * s, kHeight);
  // Undoes the factor of -2 applied by ReadShrinkageCurve: a stored 0.35 arrives as -0.70 and is
  // shown as 0.35.
  const double lambda = std::abs(coefficient) / 2;
  if (lambda > 1e-5) t.DrawCellText(0, 0, QString::asprintf("!收缩系数: %.2f", lambda), s, L);
  if (limit > 1e-5f) t.DrawCellText(1, 0, QString::asprintf("!缩限(%%): %0.1f", double(limit)), s, L);
  if (volumetric > 1e-5f) t.DrawCellText(2, 0, QString::asprintf("!体缩率(%%): %0.1f", double(volumetric)), s, L);
  t.Clear();
}

void CCurveSheetDxf::ReadShrinkageRecords(const QString& zkbh, const QString& sybh, std::vector<double>& moisture,
                                          std::vector<double>& shrinkage) {
  moisture.clear();
  shrinkage.clear();
  CADORecordset rs(Database());
  if (!OpenOrTell(rs, QStringLiteral("SELECT HSL, XSL FROM ShouSuoRec WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? AND SFCY = -1 "
                                     "AND HSL IS NOT NULL AND XSL IS NOT NULL ORDER BY HSL ASC"),
                  {formHost().Project().id, zkbh, sybh}, QStringLiteral("无法打开收缩试验记录表!")))
    return;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    moisture.push_back(rs.GetFieldValue(0).toDouble());
    shrinkage.push_back(rs.GetFieldValue(1).toDouble());
  }
  rs.Close();
}

// Loads the saved curve and results from the first matching row. The outputs are cleared first, so
// with no database, a failed open or no row the caller gets no points and zeros, which it treats
// as absent results. Unlike ReadShrinkageRecords, no message is passed along for a failure, so a
// specimen without a saved curve just shows its grid and header.
void CCurveSheetDxf::ReadShrinkageCurve(const QString& zkbh, const QString& sybh, CFPointArray& pts, float& limit,
                                        float& coefficient, float& zero, float& volumetric) {
  pts.clear();
  limit = coefficient = zero = volumetric = 0.0f;
  CADODataBase* db = Database();
  if (!db) return;
  CADORecordset rs(db);
  if (!rs.Open(QStringLiteral("SELECT SS_CtrlX, SS_CtrlY, SS_SX, SS_SSXS, SS_JQ, SS_TSL FROM PengZhangTu "
                              "WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
               {formHost().Project().id, zkbh, sybh}) ||
      rs.GetRecordCount() == 0)
    return;
  rs.MoveFirst();
  // Fields are read by their position in the SELECT list, so reordering the columns there means
  // changing these indexes too.
  limit = float(rs.GetFieldValue(2).toDouble());
  coefficient = float(-2.0 * rs.GetFieldValue(3).toDouble());
  zero = float(rs.GetFieldValue(4).toDouble());
  volumetric = float(rs.GetFieldValue(5).toDouble());
  pts = sheets::PairStoredLists(rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString());
  rs.Close();
}
