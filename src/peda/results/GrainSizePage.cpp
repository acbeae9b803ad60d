// The grain-size sheet: per specimen a semi-logarithmic chart of percent
// finer against grain diameter (200 mm to 0.001 mm, x = -log10 d), the
// grading curve the curve page stored, the readings of the sieve,
// hydrometer and pipette analyses, and below it the grading table with the
// characteristic diameters. Unlike the other sheets the layout is fixed.

#include <QVariant>
#include <climits>
#include <cmath>
#include <memory>

#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CurveElements.h"
#include "peda/formview/PointListCodec.h"
#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/CDxfTable.h"
#include "peda/results/SheetKinds.h"
#include "peda/results/SheetQueries.h"
#include "peda/results/SheetRules.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "peda/core/FormHost.h"

namespace {

// The one name under which the style is registered, made current and measured; the centring below
// depends on measuring with the same style that draws.
const QString kSongti = QStringLiteral("Songti");

// Stored control points as chart points, read as every drawing reads a
// stored point list; diameters of 0 or below have no place on the
// logarithmic axis and are left out.
CFPointArray grainControlPoints(const QString& xs, const QString& ys, float plotHeight) {
  CFPointArray pts;
  const QVector<QPointF> stored = pointlist::ParsePointsLenient(xs, ys);
  // A single point makes no curve, so it is treated like an empty list.
  if (stored.size() <= 1) return pts;
  for (const QPointF& s : stored)
    if (s.x() > 0.0) pts.append(CFPoint(float(sheets::GrainX(s.x())), float(s.y() * plotHeight / 100.0), 0.0f));
  return pts;
}

}  // namespace

// The drawing depends on the sizes CalcGrainSizeLayout leaves in members, so a call without
// countPages uses those of an earlier one.
void CCurveSheetDxf::DrawGrainSizePage(unsigned testCmd, bool query, bool countPages) {
  BeginPage(testCmd, query, QStringLiteral("HZ1"));
  if (countPages) {
    CountPages();
    CalcGrainSizeLayout();
  }
  DrawGrainSizeCharts();
  DrawTitleBlock(testCmd);
}

// Every length is a multiple of the grain unit u, so the proportions hold if that unit changes.
// The tick counts are zero because the grid here comes from a list of diameters and fixed
// percentage steps.
void CCurveSheetDxf::CalcGrainSizeLayout() {
  const float u = sheets::kGrainUnit;
  m_fAxisX = 112 * u;
  m_fAxisY = 50 * u;
  m_fUnit = 2.5f * u;
  m_fSideColWidth = 10 * u;
  m_fLineHeight = 6 * u;
  m_fTopSpace = 5 * m_fUnit;
  m_fHeaderHeight = 5 * m_fUnit;
  m_fSideSpace = 135 * u;
  m_fCellWidth = 150 * u;
  // The chart body reaches from 43 u below the axis, the foot of the grading table, to about 60 u
  // above it, the top of the heading: some 103 u of these 115.
  m_fCellHeight = 115 * u;
  m_nTicksX = m_nTicksY = 0;
}

void CCurveSheetDxf::DrawGrainSizeCharts() {
  PlaceCharts(
      int(m_saZKBH.size()),
      [this](int i, CBase_SGT* chart) { DrawGrainSizeChartBody(chart, m_saZKBH[i], m_saSYBH.value(i), m_saSNBH.value(i)); },
      INT_MAX);
}

// Works from the general to the specific: grid and scales need no data, then come the method
// flags, the curve, the readings and the table. Each early return keeps what is already drawn. The
// fractions read off the curve are carried down to correct the table, so the curve has to be
// computed before it.
void CCurveSheetDxf::DrawGrainSizeChartBody(CBase_SGT* chart, const QString& zkbh, const QString& sybh,
                                            const QString& snbh) {
  const float u = sheets::kGrainUnit, s = m_fUnit, PH = m_fAxisY, PW = m_fAxisX;
  // With x = -log10 d the plot runs from -2.301 to 3. The position of 0.4 mm, 0.398, is close to
  // the middle and serves as the centre for titles.
  const float xL = float(sheets::GrainX(200.0)), xR = float(sheets::GrainX(0.001)), xc = float(sheets::GrainX(0.4));
  const auto measured = [chart](const QString& t, float h, double factor) {
    return float(chart->GetTextWidth(t, h, factor, kSongti));
  };
  chart->Add_TrueType_STyle(kSongti, QStringLiteral("宋体"), 0.0f, 0.75f);
  chart->SetCurStyle(kSongti);

  // Grid: the border at 200 mm, every whole multiple of each decade, and a
  // horizontal line every 5 %.
  chart->SetCurColor(m_nGridColor);
  for (double d : sheets::GrainGridDiameters()) {
    const float x = float(sheets::GrainX(d));
    chart->Draw_Line(x, 0.0f, x, PH, 1.0f);
  }
  for (int j = 0; j <= 20; ++j) chart->Draw_Line(xL, float(j) * PH / 20.0f, xR, float(j) * PH / 20.0f, 1.0f);

  // Both percentage scales and their titles.
  chart->SetCurColor(QStringLiteral("0"));
  // The two scales are complements and add up to 100 on every line: at j = 3 the left shows 30 and
  // the right 70. Half a text height is taken off to centre each number on its line.
  for (int j = 0; j <= 10; ++j) {
    const float y = float(j) * PH / 10.0f - s / 2.0f;
    chart->Draw_Text(xL - 2 * s, y, s, 0.0f, QString::number(10 * j));
    chart->Draw_Text(xR + s, y, s, 0.0f, QString::number(100 - 10 * j));
  }
  const QString left = QStringLiteral("小于某粒径之土质量百分数(%)"), right = QStringLiteral("大于某粒径之土质量百分数(%)");
  // Turned by 90 degrees, the title runs along y, so half its measured width is subtracted from
  // the middle of the plot height.
  chart->Draw_Text(xL - 4.5f * s, PH / 2.0f - measured(left, 1.2f * s, 0.85) / 2.0f, 1.2f * s, 90.0f, left);
  chart->Draw_Text(xR + 5 * s, PH / 2.0f - measured(right, 1.2f * s, 0.85) / 2.0f, 1.2f * s, 90.0f, right);
  // Each string is both the text shown and, through atof, the source of its position, so the two
  // cannot disagree.
  for (const char* label : {"200", "100", "60", "40", "20", "10", "5", "2", "1", "0.5", "0.2", "0.1", "0.05", "0.01",
                            "0.005", "0.001"}) {
    const QString t = QString::fromLatin1(label);
    const float x = float(sheets::GrainX(std::atof(label)));
    chart->Draw_Text(x - measured(t, s, 1.0) / 2.0f, -1.2f * s, s, 0.0f, t);
  }
  const QString axis = QStringLiteral("土粒直径(mm)");
  chart->Draw_Text(xc - measured(axis, 1.3f * s, 0.85) / 2.0f, -4 * s, 1.3f * s, 0.0f, axis);

  // The method flags; without the specimen row the chart ends at the grid.
  CADODataBase* db = Database();
  if (!db) return;
  bool sieve = false, hydro = false, pipette = false;
  {
    CADORecordset rs(db);
    if (!rs.Open(QStringLiteral("SELECT SY_KFSX, SY_MDJ, SY_YYG FROM ShiYang WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
                 {formHost().Project().id, zkbh, sybh}) ||
        rs.GetRecordCount() == 0)
      return;
    rs.MoveFirst();
    // Any nonzero value counts as set, so a yes stored as -1 works as well as 1.
    sieve = rs.GetFieldValue(0).toInt() != 0;
    hydro = rs.GetFieldValue(1).toInt() != 0;
    pipette = rs.GetFieldValue(2).toInt() != 0;
    rs.Close();
  }

  // The stored curve: the finer analysis's points take precedence over the sieve's.
  QString xs, ys;
  const QString SX = QStringLiteral("KeFenSX");
  // A result of 0 covers a missing row as well as an empty list; in both cases the sieve's control
  // points are tried instead.
  if (hydro && !ReadGradingControlPoints(QStringLiteral("KeFenMDJ"), xs, ys, zkbh, sybh))
    ReadGradingControlPoints(SX, xs, ys, zkbh, sybh);
  if (pipette && !ReadGradingControlPoints(QStringLiteral("KeFenYYG"), xs, ys, zkbh, sybh))
    ReadGradingControlPoints(SX, xs, ys, zkbh, sybh);
  // The sieve table is read directly only if neither finer method is flagged, as the lines above
  // have otherwise tried it where needed. With no flag set the lists stay empty and no curve is
  // drawn.
  if (sieve && !hydro && !pipette) ReadGradingControlPoints(SX, xs, ys, zkbh, sybh);

  sheets::GrainCurveFractions f;
  const CFPointArray control = grainControlPoints(xs, ys, PH);
  // Counted after non-positive diameters were dropped, so a stored list of two points may still
  // fail here.
  if (control.size() > 1) {
    CGradingCurve curve;
    if (curve.SetControlPoints(int(control.size()), control) && curve.Compute()) {
      curve.DrawPolyline(chart);
      double y = 0.0;
      // The assignment inside the condition is intended: the flag records whether the curve has a
      // value at this diameter, and the fraction is stored only then. Dividing by the plot height
      // turns a drawing height into a share of 1, so a quarter of the height gives 0.25.
      if ((f.has001 = curve.FirstYAtX(sheets::GrainX(0.001), &y, true))) f.f001 = y / PH;
      if ((f.has005 = curve.FirstYAtX(sheets::GrainX(0.005), &y, true))) f.f005 = y / PH;
      if ((f.has60 = curve.FirstYAtX(sheets::GrainX(60.0), &y, true))) f.f60 = y / PH;
    }
  }

  // Identity and methods above the plot.
  const float top = PH + 2.5f * s;
  chart->Draw_Text(xc - PW / 2.0f, top, 1.3f * s, 0.0f, QStringLiteral("试样编号:%1-%2").arg(zkbh, sybh));
  const QString lab = QStringLiteral("试验室编号:%1").arg(snbh);
  chart->Draw_Text(xc - measured(lab, 1.3f * s, 0.85) / 2.0f, top, 1.3f * s, 0.0f, lab);
  const QString method = sheets::GrainMethodText(sieve, hydro, pipette);
  if (!method.isEmpty()) chart->Draw_Text(xc + PW / 4.0f, top, 1.3f * s, 0.0f, method);

  // Readings.
  CFPointArray readings;
  // The mask asks for all three analyses whatever the flags say, so existing readings are plotted
  // even for a method that is not flagged.
  ReadGradingPoints(zkbh, sybh, 4 | 1 | 2, readings);
  for (const CFPoint& p : readings) chart->Draw_Circle(p.x, p.y, PH / 120.0f, 1.0f);

  // The grading table.
  const QString title = QStringLiteral("颗粒组成(%)及颗粒组成指标");
  chart->Draw_Text(xc - measured(title, 1.3f * s, 0.85) / 2.0f, -16 * u, 1.3f * s, 0.0f, title);
  float x0 = -55 * u;
  const float y0 = -17 * u;
  CDxfTable t;
  t.SetTarget(chart);
  t.SetMeasure([chart](const QString& text, double h) { return chart->GetTextWidth(text, h, 0.85, kSongti); });
  const QString C = QStringLiteral("C");

  double kl60 = 0.0;
  // The stored sum is kept apart from the value shown, because CorrectGrainSummary further down
  // needs the uncorrected one.
  const double storedCoarse = ReadCoarseFraction(zkbh, sybh, kl60);
  double coarse = storedCoarse;
  // The share coarser than 60 mm is what the curve leaves above its finer share: f60 = 0.92 gives
  // 8 %.
  if (sheets::GrainCoarseCorrected(coarse, kl60, f)) coarse = (1.0 - f.f60) * 100.0;
  // The small tolerance keeps rounding residue from producing a column that would read 0.00.
  if (coarse > 0.000001) {
    t.Create(1, 1);
    t.SetColWidth(0, 10 * u);
    // The 20 u heading equals the 6 u and 14 u heading rows of the main table, and the 6 u value
    // box below equals its value row, so both line up side by side.
    t.SetRowHeight(0, 20 * u);
    t.SetOrigin(x0, y0);
    t.DrawLines();
    t.DrawCellText(0, 0, QStringLiteral("\n!\n!>\n!\n!60\n!(mm)"), s, C);
    t.SetRowHeight(0, 6 * u);
    t.SetOrigin(x0, y0 - 20 * u);
    t.DrawLines();
    t.DrawCellText(0, 0, QStringLiteral("!") + QString::number(coarse, 'f', 2), s, C);
    // Moves the rest of the table right by the width of this column; without a coarse share it
    // starts at -55 u.
    x0 += 10 * u;
  }

  CADORecordset rs(db);
  // The fields are read by position, so this column order is binding: 0 to 15 are the fractions,
  // 16 to 18 the diameters, 19 and 20 the coefficients and 21 the soil name. Without a row the
  // curve and any coarse column remain, but the rest of the table is left out.
  if (!rs.Open(QStringLiteral("SELECT KL60, KL40, KL20, KL10, KL5, KL2, KL1, KL_5, KL_25, KL_1, KL_075, KL_05, KL_01, KL_005, "
                              "KL_002, KL0, KLD60, KLD30, KLD10, KLBJXS, KLQLXS, KLFL FROM KeFen "
                              "WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
               {formHost().Project().id, zkbh, sybh}) ||
      rs.GetRecordCount() == 0)
    return;
  rs.MoveFirst();
  const auto v = [&rs](int k) { return rs.GetFieldValue(k).toDouble(); };
  sheets::GrainSummary sum;
  // Must list the members in the order of the first sixteen selected columns; a swap would put
  // values under the wrong heading without any error.
  double* fields[] = {&sum.kl60, &sum.kl40, &sum.kl20, &sum.kl10, &sum.kl5, &sum.kl2, &sum.kl1, &sum.kl_5,
                      &sum.kl_25, &sum.kl_1, &sum.kl_075, &sum.kl_05, &sum.kl_01, &sum.kl_005, &sum.kl_002, &sum.kl0};
  for (int k = 0; k < 16; ++k) *fields[k] = v(k);
  // A diameter or coefficient the curve did not give is stored as none and
  // shows blank; the diameters as stored (three decimals), the coefficients two.
  const auto stored = [&rs](int k, int decimals) {
    const QVariant x = rs.GetFieldValue(k);
    bool ok = false;
    const double d = x.isNull() ? 0.0 : x.toDouble(&ok);
    return ok && std::isfinite(d) ? QString::number(d, 'f', decimals) : QString();
  };
  const QString d60 = stored(16, 3), d30 = stored(17, 3), d10 = stored(18, 3), cu = stored(19, 2), cc = stored(20, 2);
  const QString name = rs.GetFieldValue(21).toString();
  // Both lambdas read through a reference to rs, so every field has to be fetched before this
  // point.
  rs.Close();
  // The correction changes sum in place and has to come before the texts are built from it.
  sheets::CorrectGrainSummary(sum, storedCoarse, f);

  const sheets::GrainTable g = sheets::GrainTableTexts(sum, sheets::GrainClayFromCurve(f));
  // Draws one row as a table of its own, since the rows differ in column count and height. Widths
  // are given in units of u and need an entry for every text, while y and the heights are already
  // in drawing units. The current x0 is used, including any shift for the coarse column.
  const auto row = [&](const QStringList& texts, const std::vector<float>& widths, float y, float height, float textHeight) {
    t.Create(1, int(texts.size()));
    for (int k = 0; k < texts.size(); ++k) t.SetColWidth(k, widths[size_t(k)] * u);
    t.SetRowHeight(0, height);
    t.SetOrigin(x0, y);
    t.DrawLines();
    for (int k = 0; k < texts.size(); ++k) t.DrawCellText(0, k, texts[k], textHeight, C);
  };
  // Each row starts where the one above ends: 6 u, then 14 u, then 6 u, 26 u in all. The headings
  // and values share the fraction widths, which keeps their columns aligned.
  row(g.groups, g.groupWidths, y0, 6 * u, 1.2f * s);
  row(g.fractions, g.fractionWidths, y0 - 6 * u, 14 * u, s);
  row(g.values, g.fractionWidths, y0 - 20 * u, 6 * u, s);

  t.Create(1, 1);
  t.SetColWidth(0, 35 * u);
  // As tall as the three rows together, so the box closes flush with the table.
  t.SetRowHeight(0, 26 * u);
  t.SetOrigin(x0 + 90 * u, y0);
  t.DrawLines();
  // All six values go into one arg call, so a soil name containing a percent sign and digit is not
  // itself taken for a placeholder. Their order follows the numbers, not the soil diameters: Cu is
  // second.
  t.DrawCellText(0, 0,
                 QStringLiteral("!d$60!=%1  Cu=%2\n!d$30!=%3 \n!d$10!=%4  Cc=%5\n!土试样分类: %6")
                     .arg(d60, cu, d30, d10, cc, name),
                 s, QStringLiteral("L"));
  t.Clear();
}

// Returns 1 only if the x list has text. If a row exists, xs and ys are overwritten even when the
// result is 0; if the query fails or finds nothing, they keep their former contents.
int CCurveSheetDxf::ReadGradingControlPoints(const QString& table, QString& xs, QString& ys, const QString& zkbh,
                                             const QString& sybh) {
  // The table name is spliced into the SQL: only the three headers are allowed.
  if (table != QLatin1String("KeFenSX") && table != QLatin1String("KeFenMDJ") && table != QLatin1String("KeFenYYG")) return 0;
  CADODataBase* db = Database();
  if (!db) return 0;
  CADORecordset rs(db);
  if (!rs.Open(QStringLiteral("SELECT KF_CtrlX, KF_CtrlY FROM %1 WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?").arg(table),
               {formHost().Project().id, zkbh, sybh}) ||
      rs.GetRecordCount() == 0)
    return 0;
  rs.MoveFirst();
  xs = rs.GetFieldValue(0).toString();
  ys = rs.GetFieldValue(1).toString();
  rs.Close();
  return xs.isEmpty() ? 0 : 1;
}

// The bits of kinds choose the analyses: 4 sieve, 1 hydrometer, 2 pipette. Points are appended in
// that order, each analysis from coarse to fine, so the whole list need not fall steadily in
// diameter. An open failure ends the reading but keeps the points gathered so far.
void CCurveSheetDxf::ReadGradingPoints(const QString& zkbh, const QString& sybh, int kinds, CFPointArray& pts) {
  pts.clear();
  CADODataBase* db = Database();
  if (!db) return;
  struct Kind {
    int bit;
    const char* sql;
    const char* zeroMessage;
  };
  static const Kind kinds3[] = {
      {4,
       "SELECT KFXS_KJ, KFXS_LTKJTZLBFSSUM FROM KeFenSXRec WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? "
       "AND KFXS_LTKJTZLBFSSUM > 0 AND KFXS_KJ > 0 AND KFXS_SYCY = -1 ORDER BY KFXS_KJ DESC",
       "筛分试验中有粒径为0或空的记录,请检查!"},
      {1,
       "SELECT KFMDJ_TLZJ, KFMDJ_LTKJTZLBFSSUM FROM KeFenMDJRec WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? "
       "AND KFMDJ_LTKJTZLBFSSUM > 0 AND KFMDJ_TLZJ > 0 AND KFMDJ_SYCY = -1 ORDER BY KFMDJ_TLZJ DESC",
       "土粒粒径不能为0,请检查!"},
      {2,
       "SELECT KFYYG_TLZJ, KFYYG_LTKJTZLBFSSUM FROM KeFenYYGRec WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? "
       "AND KFYYG_LTKJTZLBFSSUM > 0 AND KFYYG_TLZJ > 0 AND KFYYG_SYCY = -1 ORDER BY KFYYG_TLZJ DESC",
       "土粒粒径不能为0,请检查!"},
  };
  for (const Kind& k : kinds3) {
    if (!(kinds & k.bit)) continue;
    CADORecordset rs(db);
    if (!rs.Open(QString::fromUtf8(k.sql), {formHost().Project().id, zkbh, sybh})) return;
    // An analysis without rows is skipped, so that the others still show.
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      const double d = rs.GetFieldValue(0).toDouble(), p = rs.GetFieldValue(1).toDouble();
      // The query already drops 0, so this catches tiny positive diameters. One of 1e-8 mm would
      // land at x = 8, far beyond the right edge at 3. It ends the whole reading with a message,
      // whereas a non-finite value below only skips its row.
      if (std::abs(d) < 1e-7) {
        OutputMessage(QString::fromUtf8(k.zeroMessage));
        return;
      }
      if (!std::isfinite(d) || !std::isfinite(p)) continue;
      // A percentage becomes a share of the plot height, the same scale as the control points, so
      // circles and curve can be compared directly.
      pts.append(CFPoint(float(sheets::GrainX(d)), float(p * m_fAxisY / 100.0), 0.0f));
    }
    rs.Close();
  }
}

// Adds up the four coarsest fractions and also hands back the last one: 1, 2, 3 and 4 return 10
// with kl60 = 4. On failure the result is 0 and kl60 is left untouched, so the caller has to
// initialise it.
double CCurveSheetDxf::ReadCoarseFraction(const QString& zkbh, const QString& sybh, double& kl60) {
  CADODataBase* db = Database();
  if (!db) return 0.0;
  CADORecordset rs(db);
  if (!rs.Open(QStringLiteral("SELECT KL800, KL400, KL200, KL60 FROM KeFen WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
               {formHost().Project().id, zkbh, sybh}) ||
      rs.GetRecordCount() == 0)
    return 0.0;
  rs.MoveFirst();
  kl60 = rs.GetFieldValue(3).toDouble();
  const double total = rs.GetFieldValue(0).toDouble() + rs.GetFieldValue(1).toDouble() + rs.GetFieldValue(2).toDouble() + kl60;
  rs.Close();
  return total;
}
