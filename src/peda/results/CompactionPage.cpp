// The compaction sheet: per specimen dry density against moisture content
// with the used determinations as circles, the compaction and saturation
// curves the curve page stored (in this chart's plot units), dashed guides
// from the peak to both axes, the header row and the results table. All
// charts share the moisture division count of the sheet.

#include <QVariant>
#include <algorithm>
#include <cmath>

#include "peda/core/PedaGlobals.h"
#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/SheetQueries.h"
#include "peda/results/SheetRules.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "peda/core/FormHost.h"

// Axes are worked out in the counting call, over the specimens of the whole sheet, and stay in the
// members; a call without countPages draws with the values already there. One plot unit across is
// one moisture division and the plot is 9 units high, and the stored curves are drawn in these
// units without scaling. Each chart then reads its determinations, fits its own density range to
// the fixed height and adds curves, guides and results. A specimen with fewer than two usable
// points gets no grid, texts or curves.
void CCurveSheetDxf::DrawCompactionPage(unsigned testCmd, bool query, bool countPages) {
  BeginPage(testCmd, query, QStringLiteral("ZXS"));
  if (countPages) {
    CountPages();
    CalcCompactionAxes();
  }
  DrawCompactionCharts();
  DrawTitleBlock(testCmd);
}

void CCurveSheetDxf::CalcCompactionAxes() {
  // The tick count must start from zero because the loop keeps the largest; a count left from an
  // earlier sheet could otherwise win.
  m_fAxisX = m_fAxisY = m_fSideSpace = m_fCellWidth = m_fCellHeight = 0.0f;
  m_nTicksX = m_nTicksY = 0;
  for (int i = 0; i < m_saZKBHAll.size() && i < m_saSYBHAll.size(); ++i) {
    std::vector<double> m, d;
    ReadCompactionPoints(m_saZKBHAll[i], m_saSYBHAll[i], m, d);
    if (m.size() < 2 || d.size() < 2) continue;
    const int n = sheets::CompactionDivisions(m);
    // The specimen with the most divisions sets the width for all charts. Counts of 10, 15 and 12
    // give an axis of 15 by 9, and the cell layout derived below then has a unit of 0.5. If no
    // specimen has two points, the axes stay zero.
    if (n > m_nTicksX) {
      m_fAxisX = float(n);
      m_fAxisY = 9.0f;
      m_nTicksX = n;
    }
  }
  SetCellLayoutFromAxes();
}

void CCurveSheetDxf::DrawCompactionCharts() {
  PlaceCharts(int(m_saZKBH.size()), [this](int i, CBase_SGT* chart) {
    DrawCompactionChartBody(m_saZKBH[i], m_saSYBH.value(i), m_saSNBH.value(i), chart);
  });
}

void CCurveSheetDxf::DrawCompactionChartBody(const QString& zkbh, const QString& sybh, const QString& snbh,
                                             CBase_SGT* chart) {
  chart->Add_Default_LineType();
  std::vector<double> M, D;
  ReadCompactionPoints(zkbh, sybh, M, D);
  if (M.size() < 2 || D.size() < 2) return;
  double yMin = 0.0, yMax = 0.0;
  if (!sheets::CompactionDensityAxis(D, yMin, yMax)) return;
  // Moisture is in percent, so 100 serves as the upper start of the search for the minimum. The
  // axis then begins at the whole number below it: a lowest value of 12.7 gives x0 = 12, and that
  // point lies at 0.7.
  double lo = 100.0;
  for (double m : M) lo = std::min(lo, m);
  const int x0 = int(lo);
  const float s = m_fUnit, PH = m_fAxisY;
  const int NX = m_nTicksX;

  // Grid with labels.
  const float xLast = float(std::max(NX - 1, 0));
  for (int j = 0; j < NX; ++j) {
    const float x = float(j);
    DrawGridLine(chart, x, 0.0f, x, PH);
    const QString t = sheets::CompactionMoistureLabel(x0, j);
    chart->Draw_Text(x - float(sheets::EstimatedTextWidth(t, s)) / 2.0f, -1.5f * s, s, 0.0f, t);
  }
  // The density axis has a fixed 15 divisions whatever its range; at a height of 9 they are 0.6
  // apart, and the labels carry the range.
  for (int j = 0; j <= 15; ++j) {
    const float y = float(j) * PH / 15.0f;
    DrawGridLine(chart, 0.0f, y, xLast, y);
    chart->Draw_Text(-2.7f * s, y - s / 2.0f, s, 0.0f, sheets::CompactionDensityLabel(yMin, yMax, j));
  }
  const QString omega = QStringLiteral("ω(%)");
  chart->Draw_Text(xLast / 2.0f - float(sheets::EstimatedTextWidth(omega, 1.2 * s)) / 2.0f, -4 * s, 1.2f * s, 0.0f, omega);
  // The blank before the bracket leaves room for the exponent. The small "d" and "3" are drawn
  // separately; as the text runs upwards, a change in y moves them along the label and a smaller x
  // raises the "3".
  const QString rho = QStringLiteral("ρ(g/cm )");
  const float w = float(sheets::EstimatedTextWidth(rho, 1.2 * s, 0.6));
  const float yt = PH / 2.0f - w / 2.0f;
  chart->Draw_Text(-3.7f * s, yt, 1.2f * s, 90.0f, rho);
  chart->Draw_Text(-3.7f * s, yt + s, 0.7f * s, 90.0f, QStringLiteral("d"));
  chart->Draw_Text(-4.3f * s, yt + s + w - 2.6f * s, 0.7f * s, 90.0f, QStringLiteral("3"));

  // Header row.
  QString maxDensity, optimum, method;
  // Read before the header row because the method text goes into it; the density and the moisture
  // wait for the results table at the end.
  ReadCompactionResults(zkbh, sybh, maxDensity, optimum, method);
  DrawSpecimenRow(chart, zkbh, sybh, snbh, PH, QStringLiteral("!试验方法：") + method);

  // Determinations.
  for (size_t k = 0; k < M.size() && k < D.size(); ++k) {
    // Density is stretched from yMin..yMax to the plot height: 1.72 on an axis from 1.60 to 1.90
    // with PH = 9 lies at 0.12 * 9 / 0.30 = 3.6. Moisture needs just the shift by x0, as one
    // percent is one unit.
    const double x = M[k] - x0, y = (D[k] - yMin) * PH / (yMax - yMin);
    if (std::isfinite(x) && std::isfinite(y)) chart->Draw_Circle(float(x), float(y), PH / 120.0f, 1.0f);
  }

  // Stored curves and guides, already in plot units.
  CFPointArray K, G, S;
  ReadCompactionStoredCurves(zkbh, sybh, K, G, S);
  DrawStoredCurve(chart, K);
  DrawStoredCurve(chart, S);
  chart->SetCurLType(QStringLiteral("DASHED"));
  // Four points make two separate lines, 0 to 1 and 2 to 3; with another number of points no guide
  // is drawn.
  if (G.size() == 4) {
    chart->Draw_Line(G[0].x, G[0].y, G[1].x, G[1].y, 1.0f);
    chart->Draw_Line(G[2].x, G[2].y, G[3].x, G[3].y, 1.0f);
  }
  chart->SetCurLType(QStringLiteral("BYLAYER"));

  // Results table.
  DrawResultsTable(chart, {QStringLiteral("!最大干密度(g/cm3)"), QStringLiteral("!最优含水率(%)")}, {maxDensity, optimum},
                   10 * s, 2 * s, PH);
}

// Moisture and density come from two tables, both sorted by SYXH so that equal positions belong
// together. The lists end up with equal length, and both stay empty if either query fails or
// either table has no rows. A failure of the first query keeps the second from running, so one
// message appears.
void CCurveSheetDxf::ReadCompactionPoints(const QString& zkbh, const QString& sybh, std::vector<double>& moisture,
                                          std::vector<double>& density) {
  moisture.clear();
  density.clear();
  CADODataBase* db = Database();
  if (!db) return;
  CADORecordset hm(db), gm(db);
  if (!OpenOrTell(hm, QStringLiteral("SELECT JSHSL_PJHSL, JSHSL_SYCY FROM JsHslRec WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? ORDER BY SYXH"),
                  {formHost().Project().id, zkbh, sybh}, QStringLiteral("无法打开击实含水率记录表!")) ||
      !OpenOrTell(gm, QStringLiteral("SELECT JSGMD_GMD, JSGMD_SYCY FROM JsGmdRec WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? ORDER BY SYXH"),
                  {formHost().Project().id, zkbh, sybh}, QStringLiteral("无法打开击实干密度记录表!")))
    return;
  if (hm.GetRecordCount() == 0 || gm.GetRecordCount() == 0) return;
  // Paired by position; a pair counts when both determinations take part
  // and both were measured.
  for (hm.MoveFirst(), gm.MoveFirst(); !hm.IsEOF() && !gm.IsEOF(); hm.MoveNext(), gm.MoveNext()) {
    // Skipping still moves both recordsets on, so the later pairs stay aligned. A null flag
    // converts to 0 and therefore also excludes the pair.
    if (hm.GetFieldValue(1).toInt() != -1 || gm.GetFieldValue(1).toInt() != -1) continue;
    const QVariant m = hm.GetFieldValue(0), d = gm.GetFieldValue(0);
    // A null would convert to 0 and be plotted as a measured value.
    if (m.isNull() || d.isNull()) continue;
    moisture.push_back(m.toDouble());
    density.push_back(d.toDouble());
  }
}

// The order of the lists must match the column pairs of the query: columns 0 and 1 for the curve,
// 2 and 3 for the guides, 4 and 5 for the saturation line.
void CCurveSheetDxf::ReadCompactionStoredCurves(const QString& zkbh, const QString& sybh, CFPointArray& curve,
                                                CFPointArray& guides, CFPointArray& saturation) {
  ReadStoredPairs(QStringLiteral("SELECT JSSY_X, JSSY_Y, JSSY_LX, JSSY_LY, JSSY_BHQX, JSSY_BHQY FROM JSShiYan "
                                 "WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
                  zkbh, sybh, {&curve, &guides, &saturation});
}

// The three texts are cleared first and stay empty when no record is found, so the chart is still
// drawn, with blank results. Numbers are rounded to two decimals, 1.7249 becoming 1.72, and a null
// in a record that exists prints as 0.00.
void CCurveSheetDxf::ReadCompactionResults(const QString& zkbh, const QString& sybh, QString& maxDensity, QString& optimum,
                                           QString& method) {
  maxDensity.clear();
  optimum.clear();
  method.clear();
  const QVariantList row =
      ReadSpecimenRow(QStringLiteral("SELECT JSSY_MAXGMD, JSSY_ZYHSL, JSSY_SYFF FROM JSShiYan WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
                      zkbh, sybh, QStringLiteral("无法打开击实试验表!"));
  if (row.size() < 3) return;
  maxDensity = QString::number(row[0].toDouble(), 'f', 2);
  optimum = QString::number(row[1].toDouble(), 'f', 2);
  method = row[2].toString();
}
