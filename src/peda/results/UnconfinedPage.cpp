// The unconfined compression sheet: per specimen the stress–strain readings
// of the undisturbed and the remoulded specimen as symbols, the curves the
// curve page stored, dashed lines at the peaks, the header row and a table
// of the sensitivity and both strengths. All charts share the division
// counts computed over every specimen of the sheet.

#include <QVariant>
#include <algorithm>
#include <cmath>

#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/SheetQueries.h"
#include "peda/results/SheetRules.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "peda/core/FormHost.h"

namespace {

// Relies on the ORDER BY in ReadUnconfinedPoints; two empty lists give 0.
double largestStrain(const CFPointArray& u, const CFPointArray& r) {
  // The readings come in ascending strain: the last of each list.
  double m = 0.0;
  if (!u.isEmpty()) m = std::max(m, double(u.last().x));
  if (!r.isEmpty()) m = std::max(m, double(r.last().x));
  return m;
}

// Every point is looked at, because the readings are sorted by strain and the stress may fall
// again after its peak.
double largestStress(const CFPointArray& u, const CFPointArray& r) {
  double m = 0.0;
  for (const CFPointArray* l : {&u, &r})
    for (const CFPoint& p : *l) m = std::max(m, double(p.y));
  return m;
}

}  // namespace

void CCurveSheetDxf::DrawUnconfinedPage(unsigned testCmd, bool query, bool countPages) {
  BeginPage(testCmd, query);
  // The axes come from the lists of all specimens, not of this page, so they are worked out
  // together with the page count; pages drawn without countPages use the members as they stand.
  if (countPages) {
    CountPages();
    CalcUnconfinedAxes();
  }
  // CalcUnconfinedAxes leaves the width at 0 when no specimen had a reading; a page without
  // specimens gets no message.
  if (m_fAxisX <= 0.0f && !m_saZKBH.isEmpty())
    OutputMessage(QStringLiteral("无侧限抗压强度试验没有可用的试验点,不能生成图表!"));
  DrawUnconfinedCharts();
  DrawTitleBlock(testCmd);
}

void CCurveSheetDxf::CalcUnconfinedAxes() {
  // Cleared first, since the tick counts below only grow and an earlier sheet's values would
  // otherwise stay.
  m_fAxisX = m_fAxisY = m_fSideSpace = m_fCellWidth = m_fCellHeight = 0.0f;
  m_nTicksX = m_nTicksY = 0;
  bool defined = false;
  for (int i = 0; i < m_saZKBHAll.size() && i < m_saSYBHAll.size(); ++i) {
    CFPointArray u, r;
    ReadUnconfinedPoints(m_saZKBHAll[i], m_saSYBHAll[i], u, r);
    if (u.isEmpty() && r.isEmpty()) continue;
    const sheets::RoundedAxis strain = sheets::RoundedAxisRule(largestStrain(u, r), 2.0);
    const sheets::RoundedAxis stress = sheets::RoundedAxisRule(largestStress(u, r), 1.0);
    // The stress count is the largest of any specimen, while the strain count and its step come
    // from the widest one, so the two may stem from different specimens.
    m_nTicksY = std::max(m_nTicksY, stress.count);
    // The first specimen with readings sets the plot even when all its
    // strains are below 1 % (count 0); a wider one replaces it.
    if (!defined || strain.count > m_nTicksX) {
      // The width includes one division of headroom: count 5 at step 2 gives 12. The plot is
      // square, so the height takes the same number.
      m_fAxisX = float((strain.count + 1) * strain.step);
      m_fAxisY = m_fAxisX;
      m_nTicksX = strain.count;
      defined = true;
    }
  }
  // Three more units under the plot for the legend.
  SetCellLayoutFromAxes(3.0f);
}

void CCurveSheetDxf::DrawUnconfinedCharts() {
  PlaceCharts(
      int(m_saZKBH.size()),
      [this](int i, CBase_SGT* chart) {
        chart->Add_Default_LineType();
        // value(i) gives an empty string when these lists are shorter than the one that sets the
        // chart count.
        DrawUnconfinedChartBody(m_saZKBH[i], m_saSYBH.value(i), m_saSNBH.value(i), chart);
      },
      2);
}

void CCurveSheetDxf::DrawUnconfinedChartBody(const QString& zkbh, const QString& sybh, const QString& snbh,
                                             CBase_SGT* chart) {
  CFPointArray U, R;
  ReadUnconfinedPoints(zkbh, sybh, U, R);
  // A specimen without readings leaves its whole cell empty, header row and table included.
  if (U.isEmpty() && R.isEmpty()) return;
  const float s = m_fUnit, PW = m_fAxisX, PH = m_fAxisY;
  const int NX = m_nTicksX, NY = m_nTicksY;
  const sheets::RoundedAxis ax = sheets::RoundedAxisRule(largestStrain(U, R), 2.0);
  const sheets::RoundedAxis ay = sheets::RoundedAxisRule(largestStress(U, R), 1.0);
  // Each specimen keeps its own steps but is stretched to the shared plot, so the grid lines fall
  // at the same places in all charts. With PW 12, NX 5 and a step of 1, fx is 12 / 6 = 2 and a
  // strain of 4 lands at x = 8.
  const double fx = PW / (ax.step * (NX + 1)), fy = PH / (ay.step * (NY + 1));
  // Brings the heights of the stored curves to the stress scale of the readings, so that fy fits
  // both.
  const double q = sheets::UnconfinedCurveRatio(ax, ay);

  chart->Add_TrueType_STyle(QStringLiteral("宋体"), QStringLiteral("宋体"), 0.0f, 0.75f);
  chart->SetCurStyle(QStringLiteral("宋体"));
  const float xLast = float((NX + 1) * ax.step * fx), yLast = float((NY + 1) * ay.step * fy);
  for (int j = 0; j <= NX + 1; ++j) {
    const float x = float(j * ax.step * fx);
    DrawGridLine(chart, x, 0.0f, x, PW);
    const QString t = QString::number(int(j * ax.step));
    chart->Draw_Text(x - float(sheets::EstimatedTextWidth(t, s)) / 2.0f, -1.5f * s, s, 0.0f, t);
  }
  for (int j = 0; j <= NY + 1; ++j) {
    const float y = float(j * ay.step * fy);
    DrawGridLine(chart, 0.0f, y, xLast, y);
    chart->Draw_Text(-2 * s, y - s / 2.0f, s, 0.0f, QString::number(int(j * ay.step)));
  }
  const QString eps = QStringLiteral("ε(%)"), sigma = QStringLiteral("σ(kPa)"),
                legend = QStringLiteral("■─原状试样; ◆─重塑试样");
  chart->Draw_Text(PW / 2.0f - float(sheets::EstimatedTextWidth(eps, 1.2 * s)) / 2.0f, -4 * s, 1.2f * s, 0.0f, eps);
  chart->Draw_Text(-3 * s, yLast / 2.0f - float(sheets::EstimatedTextWidth(sigma, 1.2 * s)) / 2.0f, 1.2f * s, 90.0f, sigma);
  chart->Draw_Text(PW / 2.0f - float(sheets::EstimatedTextWidth(legend, 0.9 * s, 0.56)) / 2.0f, -6 * s, 0.9f * s, 0.0f, legend);

  // Header row.
  DrawSpecimenRow(chart, zkbh, sybh, snbh, PH, QString());

  // Symbols (a kind with at most two readings shows its curve only).
  const QString marks[2] = {QStringLiteral("■"), QStringLiteral("◆")};
  const CFPointArray* lists[2] = {&U, &R};
  for (int k = 0; k < 2; ++k) {
    if (lists[k]->size() <= 2) continue;
    for (const CFPoint& p : *lists[k]) {
      const double x = p.x * fx, y = p.y * fy;
      // The shift by 0.35 s, half the text height, centres the mark on its point; a value that is
      // not finite is left out.
      if (std::isfinite(x) && std::isfinite(y)) chart->Draw_Text(float(x) - 0.35f * s, float(y) - 0.35f * s, 0.7f * s, 0.0f, marks[k]);
    }
  }

  // Stored curves and peak lines, scaled from the curve page's units.
  CFPointArray Uc, Rc, G;
  ReadUnconfinedStoredCurves(zkbh, sybh, Uc, Rc, G);
  // The x values need only fx, the y values q as well; the three lists are scaled in place before
  // drawing.
  for (CFPointArray* l : {&Uc, &Rc, &G}) {
    for (CFPoint& p : *l) {
      p.x = float(p.x * fx);
      p.y = float(p.y * q * fy);
    }
    *l = sheets::FinitePoints(*l);
  }
  DrawStoredCurve(chart, Uc);
  DrawStoredCurve(chart, Rc);
  chart->SetCurLType(QStringLiteral("DASHED"));
  // The guide points come in pairs, one pair for each line; the second line needs all four points.
  if (G.size() >= 2) chart->Draw_Line(G[0].x, G[0].y, G[1].x, G[1].y, 1.0f);
  if (G.size() == 4) chart->Draw_Line(G[2].x, G[2].y, G[3].x, G[3].y, 1.0f);
  // Set back so that the table below is not drawn dashed.
  chart->SetCurLType(QStringLiteral("BYLAYER"));

  // Results table.
  QString st, qu, qr;
  ReadUnconfinedResults(zkbh, sybh, st, qu, qr);
  DrawResultsTable(chart,
                   {QStringLiteral("!灵敏度"), QStringLiteral("!无侧限抗压\n!强度(原状)"), QStringLiteral("!无侧限抗压\n!强度(重塑)")},
                   {st, qu, qr}, 20 * s / 3, 2.6f * s, PH);
}

void CCurveSheetDxf::ReadUnconfinedPoints(const QString& zkbh, const QString& sybh, CFPointArray& undisturbed,
                                          CFPointArray& remoulded) {
  // Cleared before the database check, so a missing database leaves both empty; if only the second
  // query fails, the first list stays filled.
  undisturbed.clear();
  remoulded.clear();
  CADODataBase* db = Database();
  if (!db) return;
  CFPointArray* lists[2] = {&undisturbed, &remoulded};
  // kind is both the list index and the WC_TYLX value asked for: 0 undisturbed, 1 remoulded.
  for (int kind = 0; kind < 2; ++kind) {
    CADORecordset rs(db);
    if (!OpenOrTell(rs, QStringLiteral("SELECT WC_ZXYB, WC_ZXYL FROM WuCeKangYaRec WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? "
                                       "AND WC_SYCY = -1 AND WC_TYLX = ? AND WC_ZXYL > 0 AND WC_ZXYB IS NOT NULL ORDER BY WC_ZXYB ASC"),
                    {formHost().Project().id, zkbh, sybh, kind}, QStringLiteral("无法打开无侧限抗压强度试验记录表!")))
      return;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
      lists[kind]->append(CFPoint(float(rs.GetFieldValue(0).toDouble()), float(rs.GetFieldValue(1).toDouble()), 0.0f));
    rs.Close();
  }
}

void CCurveSheetDxf::ReadUnconfinedStoredCurves(const QString& zkbh, const QString& sybh, CFPointArray& undisturbed,
                                                CFPointArray& remoulded, CFPointArray& guides) {
  // The column pairs must stand in the order of the lists: first undisturbed, then remoulded, then
  // guides.
  ReadStoredPairs(QStringLiteral("SELECT WC_YZX, WC_YZY, WC_CSX, WC_CSY, WC_LX, WC_LY FROM WuCeKangYa "
                                 "WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
                  zkbh, sybh, {&undisturbed, &remoulded, &guides});
}

void CCurveSheetDxf::ReadUnconfinedResults(const QString& zkbh, const QString& sybh, QString& sensitivity,
                                           QString& undisturbed, QString& remoulded) {
  sensitivity.clear();
  undisturbed.clear();
  remoulded.clear();
  const QVariantList row = ReadSpecimenRow(
      QStringLiteral("SELECT WC_LMD, WC_YZWCKYQD, WC_CSWCKYQD FROM WuCeKangYa WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"), zkbh, sybh,
      QStringLiteral("无法打开无侧限抗压强度试验表!"));
  // Fewer than three values leave all three texts empty. The indexes below follow the column order
  // of the query.
  if (row.size() < 3) return;
  sensitivity = QString::number(row[0].toDouble(), 'f', 2);
  undisturbed = QString::number(row[1].toDouble(), 'f', 2);
  remoulded = QString::number(row[2].toDouble(), 'f', 2);
}
