// The consolidation sheet: per chosen specimen an e~p or an e~lgp chart of
// the void ratio against the pressure with the measured points, the curve
// the consolidation curve page stored (redrawn in the sheet's scale), the
// compression results by pressure and, on the e~lgp chart, the construction
// lines and the indexes. All charts of a sheet share one scale, computed
// over all specimens of the test. The readers of the consolidation tables
// are here too, the time-reading ones included.

#include <QSet>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <functional>

#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/consolidation/CompressionCalc.h"
#include "peda/forms/consolidation/TimeCurveCalc.h"
#include "peda/forms/consolidation/TimeCurveChart.h"
#include "peda/formview/CSplineElement.h"
#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/CDxfTable.h"
#include "peda/results/SheetQueries.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/text/Numbers.h"
#include "peda/core/FormHost.h"

namespace {

// Each message belongs to one table: this one to GuJieRec1, the next to GuJieXSRec, the last to
// GuJie. They are shown through OpenOrTell; the readers of stored curves, lines and rate results
// open their recordsets directly and stay silent.
const QString kStepsFailed = QStringLiteral("无法打开固结不测沉降速率试验记录表!");
const QString kReadingsFailed = QStringLiteral("无法打开固结测沉降速率试验记录表!");
const QString kSummaryFailed = QStringLiteral("无法打开固结试验表!");

// The tables of pressure labels, 100 kPa.
const double kUsual[] = {0.5, 1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 32, 64};
// The base of the actual series. The values in kExtra join it only when the test has a step at
// that pressure; both lists together hold the same thirteen values as kUsual.
const double kDoubling[] = {0.5, 1, 2, 4, 8, 16, 32, 64};
const double kExtra[] = {3, 5, 6, 10, 12};

// The index of x in a rising table: the value equal to it, else the one before the first greater; -1 when none.
template <size_t N>
int positionIn(const double (&table)[N], double x) {
  // In kUsual, x = 7 stops at 8 (index 7) and gives 6, the index of the value 6. x = 0.3 gives -1,
  // and so does x above 64, because the loop then ends without a hit. Callers loop from 0 to the
  // result, so -1 means an empty list.
  for (size_t k = 0; k < N; ++k) {
    if (std::fabs(table[k] - x) < 1e-6) return int(k);
    if (table[k] > x) return int(k) - 1;
  }
  return -1;
}

// The axis routines in gjcompress take steps as pressure and void ratio pairs; the order of the
// readings is kept.
std::vector<gjcompress::StepPoint> asSteps(const CFPointArray& points) {
  std::vector<gjcompress::StepPoint> out;
  for (const CFPoint& p : points) out.push_back({p.x, p.y});
  return out;
}

QString fixed(double v, int decimals) { return text::formatFixed(v, decimals); }
// A stored result as the sheet writes it; a result that was never computed
// (no value, or one that is no finite number) is a blank, never 0.
QString storedFixed(const CADORecordset& rs, const QString& column, int decimals) {
  const QVariant v = rs.GetFieldValue(column);
  bool ok = false;
  const double d = v.isNull() ? 0.0 : v.toDouble(&ok);
  return ok && std::isfinite(d) ? fixed(d, decimals) : QString();
}

// Draws a stored curve through its control points, converted into the chart.
void drawStoredCurve(CBase_SGT* chart, const CFPointArray& stored, double sx, double sy) {
  // The factors only scale, there is no offset: the stored points must already be measured from
  // the chart's origin. Nothing is drawn when the spline rejects the points or cannot be computed.
  if (stored.isEmpty()) return;
  CFPointArray pts;
  for (const CFPoint& p : stored) pts << CFPoint(float(p.x * sx), float(p.y * sy));
  CSplineElement curve;
  if (!curve.SetControlPoints(int(pts.size()), pts) || !curve.Compute()) return;
  curve.DrawPolyline(chart);
}

// The charts call this on their scale factors before drawing, since a division by a zero step
// gives an infinity or a NaN rather than an error.
bool finiteAll(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

namespace sheets {

// The steps are in units of 100 kPa above p0 and must be rising, because the last one is taken as
// the highest. The labels come back in kPa, so 0.5 becomes "50".
QStringList PressureLabels(const std::vector<double>& stepsAboveP0, bool usual) {
  QStringList out;
  if (stepsAboveP0.empty()) return out;
  const double x = stepsAboveP0.back();
  if (usual) {
    // The usual series depends on the highest step alone: with 7 as the last step it runs 50, 100,
    // 200, 300, 400, 500, 600, whether or not the test had a step at each of them.
    const int k = positionIn(kUsual, x);
    for (int i = 0; i <= k; ++i) out << fixed(100.0 * kUsual[i], 0);
    return out;
  }
  std::vector<double> list;
  // Steps 0.5, 1, 2, 3, 4 first give 0.5, 1, 2, 4 from the doubling table. The loop below then
  // finds 3 in kExtra and puts it before 4, so the labels are 50, 100, 200, 300, 400.
  const int k = positionIn(kDoubling, x);
  for (int i = 0; i <= k; ++i) list.push_back(kDoubling[i]);
  for (double y : stepsAboveP0) {
    // The steps come from a subtraction and a division by 100, so they are compared with a
    // tolerance instead of for equality.
    const bool extra = std::any_of(std::begin(kExtra), std::end(kExtra), [&](double e) { return std::fabs(e - y) < 1e-6; });
    const bool listed = std::any_of(list.begin(), list.end(), [&](double v) { return std::fabs(v - y) < 1e-6; });
    if (!extra || listed) continue;
    // Inserting before the first value not smaller keeps the list rising. With a last step of 3
    // the list is 0.5, 1, 2 and the 3 goes to the end.
    list.insert(std::find_if(list.begin(), list.end(), [&](double v) { return v >= y; }), y);
  }
  for (double v : list) out << fixed(100.0 * v, 0);
  return out;
}

// Gives one entry per label in the same order, so the caller can pair them by index. For labels
// 50, 100, 200 without p0 the third entry is GJ_ES1_2, GJ_AV1_2, GJ_E2P0; with p0 above zero it is
// GJ_ESP0_2P0, GJ_AVP0_2P0, GJ_E2P0.
std::vector<CompressionColumns> CompressionColumnNames(const QStringList& labels, double p0, bool byPosition) {
  std::vector<CompressionColumns> out;
  const bool shifted = p0 > 0.0;
  int previous = 0;
  for (int i = 0; i < labels.size(); ++i) {
    const int p = int(text::parseLeadingNumber(labels[i]));
    CompressionColumns c;
    // The first two intervals have names that do not follow the hundreds pattern, so they are
    // singled out: by place for the usual series, by the pressure itself for the actual one.
    const bool first = byPosition ? i == 0 : p == 50;
    const bool second = byPosition ? i == 1 : p == 100;
    if (first) {
      c = shifted ? CompressionColumns{"GJ_ESP0_05P0", "GJ_AVP0_05P0", "GJ_E05P0"}
                  : CompressionColumns{"GJ_ES0_05", "GJ_AV0_05", "GJ_E05P0"};
    } else if (second) {
      c = shifted ? CompressionColumns{"GJ_ESP0_1P0", "GJ_AVP0_1P0", "GJ_E1P0"}
                  : CompressionColumns{"GJ_ES05_1", "GJ_AV05_1", "GJ_E1P0"};
    } else if (i > 0) {
      // Whole hundreds name the interval: 400 after 200 gives a = 2 and b = 4. A first label that
      // is neither 50 nor 100 gets here with i = 0 when matching by pressure, keeps empty names,
      // and is shown as "--" by the table reader.
      const int a = previous / 100, b = p / 100;
      c.e = QStringLiteral("GJ_E%1P0").arg(b);
      if (shifted) {
        c.es = QStringLiteral("GJ_ESP0_%1P0").arg(b);
        c.av = QStringLiteral("GJ_AVP0_%1P0").arg(b);
      } else {
        c.es = QStringLiteral("GJ_ES%1_%2").arg(a).arg(b);
        c.av = QStringLiteral("GJ_AV%1_%2").arg(a).arg(b);
      }
    }
    // The label just handled is the lower bound in the next interval's column names, so this must
    // come after the names are built.
    previous = p;
    out.push_back(c);
  }
  return out;
}

// Text with an h in either case is in hours, other text in minutes: "2h" gives 120, "30" gives 30.
// In the hour form whatever follows an opening bracket is cut off before the number is read.
double ElapsedMinutes(const QString& text) {
  const bool hours = text.contains(QLatin1Char('h'), Qt::CaseInsensitive);
  if (!hours) return text::parseLeadingNumber(text.trimmed());
  const int paren = text.indexOf(QLatin1Char('('));
  return text::parseLeadingNumber((paren >= 0 ? text.left(paren) : text).trimmed()) * 60.0;
}

}  // namespace sheets

// ------------------------------------------------------------ page

void CCurveSheetDxf::DrawConsolidationPage(unsigned testCmd, bool query, bool countPages) {
  // The steps depend on each other in this order: the specimen lists, then the pressure counts and
  // shared axes, then the charts. With countPages false the charts use the counts and axes left by
  // an earlier call, so that call must have been made for the same specimens and curve kind.
  NewPageDxf();
  // Kinds 2 and 3 are the time charts, against the square root and the logarithm of time. They
  // have one chart per specimen and pressure, while kinds 0 and 1 have one per specimen.
  const bool rate = m_nConsolidationCurve == 2 || m_nConsolidationCurve == 3;
  if (query) {
    if (rate) {
      QueryRateSpecimens();
    } else {
      const sheets::SpecimenQuery q =
          sheets::SpecimenListQuery(testCmd, formHost().Project().id, m_nConsolidationCurve);
      QuerySpecimens(q.sql, q.params);
    }
  }
  if (countPages) {
    // One entry per specimen, zero included, so that the index into the counts is also the index
    // into m_saZKBH. DrawConsolidationCharts relies on this to turn a chart number into a
    // specimen.
    m_uaPressureCounts.clear();
    for (int i = 0; i < m_saZKBH.size(); ++i) {
      QStringList pressures;
      GetSettlementPressures(m_saZKBH[i], m_saSYBH.value(i), pressures);
      m_uaPressureCounts.push_back(unsigned(pressures.size()));
    }
    CountPages();
    // Only the axes of the current kind are computed. The kinds share the same members, so a
    // change of kind needs the axes computed again before drawing.
    if (m_nConsolidationCurve == 0) CalcEpAxes();
    if (m_nConsolidationCurve == 1) CalcElgpAxes();
    if (rate) CalcRateAxes(m_nConsolidationCurve == 3);
  }
  DrawConsolidationCharts();
  DrawTitleBlock(testCmd);
}

void CCurveSheetDxf::DrawConsolidationCharts() {
  if (m_nConsolidationCurve == 0)
    PlaceCharts(int(m_saZKBH.size()), [this](int i, CBase_SGT* chart) {
      DrawEpChart(m_saZKBH[i], m_saSYBH.value(i), m_saSNBH.value(i), chart);
    }, 2);
  if (m_nConsolidationCurve == 1)
    PlaceCharts(int(m_saZKBH.size()), [this](int i, CBase_SGT* chart) {
      DrawElgpChart(m_saZKBH[i], m_saSYBH.value(i), m_saSNBH.value(i), chart);
    }, 2);
  if (m_nConsolidationCurve == 2 || m_nConsolidationCurve == 3) {
    const bool t50 = m_nConsolidationCurve == 3;
    // The charts are numbered through all specimens and pressures. PlaceCharts counts from 0 and
    // ChartOfNumber from 1, hence i + 1; the second function tells which specimen a chart belongs
    // to, or -1 if none.
    PlaceCharts(ChartCount(), [this, t50](int i, CBase_SGT* chart) {
      int s = -1, j = -1;
      if (!sheets::ChartOfNumber(m_uaPressureCounts, i + 1, &s, &j)) return;
      DrawRateChart(m_saZKBH.value(s), m_saSYBH.value(s), m_saSNBH.value(s), j, t50, chart);
    }, 2, [this](int i) {
      int s = -1, j = -1;
      return sheets::ChartOfNumber(m_uaPressureCounts, i + 1, &s, &j) ? s : -1;
    });
  }
}

namespace {
// A specimen's e~p readings, its initial void ratio and the readings as
// compression steps; false (nothing read further) without readings.
struct CompressionCurve {
  // Pressure in kPa as x and void ratio as y, in loading order.
  CFPointArray points;
  float e0 = 0.0f;
  std::vector<gjcompress::StepPoint> steps;
};
// When this returns false, e0 and steps have not been filled; the callers then skip the specimen
// without a message of their own.
bool readCompressionCurve(CCurveSheetDxf& s, const QString& zkbh, const QString& sybh, CompressionCurve& c) {
  s.ReadEPPoints(zkbh, sybh, c.points);
  if (c.points.isEmpty()) return false;
  s.ReadInitialVoidRatio(zkbh, sybh, &c.e0);
  c.steps = asSteps(c.points);
  return true;
}

// The axes both compression sheets share: cleared, then grown by `fit` over
// the steps and e0 of every specimen of the test with readings, then the
// cell laid out around them.
void fitCompressionAxes(CCurveSheetDxf& s, const std::function<void(const std::vector<gjcompress::StepPoint>&, float e0)>& fit) {
  // The fit functions only ever raise these values, so a larger scale left over from a former
  // query would stay if they were not cleared first.
  s.m_fAxisX = s.m_fAxisY = s.m_fSideSpace = s.m_fCellWidth = s.m_fCellHeight = s.m_fMaxY = s.m_fMinY = 0.0f;
  s.m_nTicksX = s.m_nTicksY = 0;
  // The lists with All cover the whole test, not just the chosen specimens, which keeps the scale
  // the same whichever specimens are drawn. The double bound guards against lists of unequal
  // length.
  for (int i = 0; i < s.m_saZKBHAll.size() && i < s.m_saSYBHAll.size(); ++i) {
    CompressionCurve c;
    if (readCompressionCurve(s, s.m_saZKBHAll[i], s.m_saSYBHAll[i], c)) fit(c.steps, c.e0);
  }
  // The layout is derived from the axes, so it has to follow the last fit.
  s.SetCellLayoutFromAxes();
}
}  // namespace

void CCurveSheetDxf::CalcEpAxes() {
  fitCompressionAxes(*this, [this](const std::vector<gjcompress::StepPoint>& steps, float e0) {
    // The curve page draws up to the highest step: the sheet's scale matches what it stored.
    const gjcompress::EpAxis a = gjcompress::epAxis(gjcompress::highestPressure(steps));
    // A specimen whose void-ratio axis cannot be built adds nothing to the shared scale; its own
    // chart is later refused with a message.
    if (const auto y = gjcompress::yAxis(steps, e0, a.extent)) m_nTicksY = std::max(m_nTicksY, y->m);
    // The specimen with the most ticks sets width and height together. With a step of 2 and n = 4
    // the width is 2 × 5 = 10 and the height 13.
    if (a.n > m_nTicksX) {
      m_fAxisX = float(a.step * (a.n + 1));
      // The factor 1.3 comes back in DrawEpChart, where the stored curve is converted; the two
      // must stay equal.
      m_fAxisY = 1.3f * m_fAxisX;
      m_nTicksX = a.n;
    }
  });
}

void CCurveSheetDxf::CalcElgpAxes() {
  fitCompressionAxes(*this, [this](const std::vector<gjcompress::StepPoint>& steps, float e0) {
    const gjcompress::LogAxis a = gjcompress::logAxis(steps);
    if (const auto y = gjcompress::yAxis(steps, e0, a.extent)) m_nTicksY = std::max(m_nTicksY, y->m);
    // The logarithmic axis has no tick count to share: its width is the extent itself, and the
    // widest specimen wins. The height factor 1.3 is used again in DrawElgpChart.
    if (a.extent > m_fAxisX) {
      m_fAxisX = float(a.extent);
      m_fAxisY = 1.3f * m_fAxisX;
    }
  });
}

namespace {

// What both compression charts share below the axes: the header line, the
// results table and the method cell. `withAv`: the e~p table has the av column.
struct TableRows {
  // The void ratios e have one entry more than the other lists: entry 0 belongs to p0 and entry j
  // + 1 to pressure j. A reader that finds no row leaves es, av and e empty.
  QStringList pressures, es, av, e;
  float e0 = 0.0f, p0 = 0.0f;
  QString method;
};

// Called twice for a chart: first with no method, for the specimen's number, laboratory number and
// depth in cells 0 to 2, then with the method, which fills cell 3 alone. `left` moves the row for
// charts that start left of x = 0.
void drawHeader(CCurveSheetDxf& s, CBase_SGT* chart, const QString& zkbh, const QString& sybh, const QString& snbh,
                bool depthLeft, const QString* method, float left = 0.0f) {
  const float u = s.m_fUnit;
  float depth = 0.0f, length = 0.0f;
  s.GetSpecimenDepth(zkbh, sybh, depth, length);
  CDxfTable t;
  s.BeginSpecimenRow(t, chart, u, left, s.m_fAxisY);
  const QString L = QStringLiteral("L");
  if (method) {
    t.DrawCellText(0, 3, QStringLiteral("!试验方法：") + *method, u, L);
    return;
  }
  t.DrawCellText(0, 0, QStringLiteral("!试样编号：") + zkbh + QStringLiteral("-") + sybh, u, L);
  t.DrawCellText(0, 1, QStringLiteral("!试验室编号：") + snbh, u, L);
  // The depth is a range from the top to the top plus the length: 5.20 with a length of 0.20 is
  // written "5.20 - 5.40m".
  t.DrawCellText(0, 2,
                 QStringLiteral("!试样深度：") + fixed(depth, 2) + QStringLiteral(" - ") + fixed(double(depth) + length, 2) +
                     QStringLiteral("m"),
                 u, depthLeft ? L : QStringLiteral("R"));
}

TableRows readTable(CCurveSheetDxf& s, const QString& zkbh, const QString& sybh) {
  TableRows r;
  s.ReadInitialVoidRatio(zkbh, sybh, &r.e0);
  // This must come before the pressures are read, since the labels are counted from p0.
  s.ReadTestMethod(zkbh, sybh, &r.p0, r.method);
  QStringList usual, actual;
  s.ReadLoadPressures(zkbh, sybh, usual, actual, r.p0);
  // ReadLoadPressures fills just one of its two lists, chosen by the same member, so this branch
  // has to pick the matching one. The actual series finds its columns by pressure, the usual one
  // by position.
  if (s.m_nPressureSeries == 0) {
    r.pressures = actual;
    s.ReadCompressionTable(zkbh, sybh, actual, r.es, r.av, r.e, r.p0);
  } else {
    r.pressures = usual;
    s.ReadCompressionTableUsual(zkbh, sybh, usual, r.es, r.av, r.e, r.p0);
  }
  return r;
}

// The table right of the plot; returns its height.
float drawResultsTable(CCurveSheetDxf& s, CBase_SGT* chart, const TableRows& r, bool withAv) {
  const float u = s.m_fUnit;
  const int n = int(r.pressures.size());
  CDxfTable t;
  t.SetTarget(chart);
  // Three rows come before the pressures: the header, the unloaded state and p0.
  t.Create(n + 3, withAv ? 4 : 3);
  // Both forms are equally wide: four columns of a half and three columns of two thirds both add
  // up to twice m_fSideColWidth.
  t.SetAllColWidths(withAv ? s.m_fSideColWidth / 2.0f : s.m_fSideColWidth / 1.5f);
  t.SetAllRowHeights(s.m_fLineHeight);
  t.SetOrigin(s.m_fAxisX + 3 * u, s.m_fAxisY);
  t.DrawLines();
  const QString C = QStringLiteral("C");
  t.DrawCellText(0, 0, QStringLiteral("!p(kPa)"), u, C);
  t.DrawCellText(0, 1, QStringLiteral("!e$i"), u, C);
  t.DrawCellText(0, 2, QStringLiteral("!Es(MPa)"), u, C);
  if (withAv) t.DrawCellText(0, 3, QStringLiteral("!a$v!(MPa@-1!)"), u, C);
  // Row 1 is zero pressure with the initial void ratio, row 2 is p0 with entry 0 of e. value()
  // gives an empty text for a missing entry, so a failed read leaves a blank cell.
  t.DrawCellText(1, 0, QStringLiteral("!0.0"), u, C);
  t.DrawCellText(1, 1, QStringLiteral("!") + fixed(r.e0, 3), u, C);
  t.DrawCellText(2, 0, QStringLiteral("!p$0!=") + fixed(r.p0, 0), u, C);
  t.DrawCellText(2, 1, QStringLiteral("!") + r.e.value(0), u, C);
  for (int j = 0; j < n; ++j) {
    // The labels are pressures above p0, so with a p0 the row reads as p0 plus 50 and not as a
    // plain 50.
    const QString label = r.p0 > 0.0f ? QStringLiteral("!p$0!+") + r.pressures[j] : QStringLiteral("!") + r.pressures[j];
    t.DrawCellText(3 + j, 0, label, u, C);
    t.DrawCellText(3 + j, 1, QStringLiteral("!") + r.e.value(j + 1), u, C);
    t.DrawCellText(3 + j, 2, QStringLiteral("!") + r.es.value(j), u, C);
    if (withAv) t.DrawCellText(3 + j, 3, QStringLiteral("!") + r.av.value(j), u, C);
  }
  // The e~lgp chart needs this height to place the indexes directly below the table.
  return t.TotalHeight();
}

// A label centred on x by the estimate (characters × height × 0.5).
void centredLabel(CBase_SGT* chart, float x, float y, float h, const QString& text) {
  // Four characters at height 2 are taken as 4 × 2 × 0.5 = 4 wide, so the text starts 2 left of x.
  // No font is measured.
  chart->Draw_Text(x - float(text.size()) * h * 0.5f / 2.0f, y, h, 0.0f, text);
}

// The void-ratio rows of a compression chart across to `xEnd`, every second one labelled.
void drawVoidRatioRows(CCurveSheetDxf& s, CBase_SGT* chart, const gjcompress::YAxis& y, double sy, float xEnd) {
  const float u = s.m_fUnit;
  // The number of rows is the shared one, not this specimen's y.m, so that the charts of a sheet
  // have the same grid. As sy maps M + 1 steps onto the axis height, the last row lies on the top
  // edge.
  for (int i = 0; i <= s.m_nTicksY + 1; ++i) {
    const float yi = float(i * y.step * sy);
    s.DrawGridLine(chart, 0.0f, yi, xEnd, yi);
    // Only odd rows carry a number. With a bottom of 0.40 and a step of 0.02, row 1 reads 0.42 and
    // row 3 reads 0.46, while the bottom line stays blank.
    chart->Draw_Text(-3 * u, yi - u / 2, u, 0.0f, i % 2 ? fixed(y.eBottom + i * y.step, 2) : QString());
  }
}

}  // namespace

// The step and the bottom value are the specimen's own, the number of grid lines and the size are
// shared. The stored curve therefore needs its own conversion, because it was saved in a chart
// sized for this specimen alone.
void CCurveSheetDxf::DrawEpChart(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart) {
  CompressionCurve curve;
  if (!readCompressionCurve(*this, zkbh, sybh, curve)) return;
  const gjcompress::EpAxis a = gjcompress::epAxis(gjcompress::highestPressure(curve.steps));
  const auto y = gjcompress::yAxis(curve.steps, curve.e0, a.extent);
  const float X = m_fAxisX, Y = m_fAxisY, u = m_fUnit;
  const int K = m_nTicksX, M = m_nTicksY;
  // The shared K + 1 grid intervals fill the width with this specimen's step. If X = 32 and K = 7,
  // a specimen with step 4 gets a factor of 1 and one with step 2 a factor of 2.
  const double sx = X / (double(a.step) * (K + 1));
  const double sy = y ? Y / ((M + 1) * y->step) : 0.0;
  // The test for y comes first because sy is a mere 0 without it. Writing !(sx > 0.0) instead of
  // sx <= 0.0 also turns down a NaN. The chart is then left empty and the user told why.
  if (!y || !finiteAll({sx, sy, X, Y, u}) || !(sx > 0.0) || !(sy > 0.0)) {
    OutputMessage(QStringLiteral("固结曲线图: 试样 %1-%2 的数据超出可画的范围,图未画").arg(zkbh, sybh));
    return;
  }
  // These two members describe the chart being drawn, so after a sheet they hold the range of the
  // last one.
  m_fMinY = float(y->eBottom);
  m_fMaxY = float(y->eTop);
  for (int i = 0; i <= K + 1; ++i) {
    const float x = float(i * a.step * sx);
    DrawGridLine(chart, x, 0.0f, x, Y);
    centredLabel(chart, x, -1.5f * u, u, QString::number(a.step * i));
  }
  const float xEnd = float((K + 1) * a.step * sx);
  drawVoidRatioRows(*this, chart, *y, sy, xEnd);
  const QString xTitle = QStringLiteral("p(100kPa)");
  centredLabel(chart, X / 2, -4 * u, 1.2f * u, xTitle);
  chart->Draw_Text(-5 * u, float((M + 1) * y->step * sy) / 2 - 1.2f * u * 0.5f / 2, 1.2f * u, 0.0f, QStringLiteral("e"));
  drawHeader(*this, chart, zkbh, sybh, snbh, true, nullptr);

  // A single reading gets no circle. The pressure is divided by 100 because the axis is in 100
  // kPa: 200 kPa lies at 2 × sx.
  for (const CFPoint& p : curve.points) {
    if (curve.points.size() < 2) break;
    chart->Draw_Circle(float(p.x / 100.0 * sx), float((p.y - y->eBottom) * sy), X / 110.0f, 1.0f);
  }
  CFPointArray stored;
  ReadCurveControlPoints(zkbh, sybh, stored, 0);
  // Void ratio per unit of height in the stored chart, whose height was 1.3 times its width. With
  // m = 9, a step of 0.02 and a width of 10 this is 0.2 / 13; if the sheet has the same nine ticks
  // and a height of 13, sy is 13 / 0.2 and r × sy is 1, so the curve keeps its size.
  const double r = (y->m + 1) * y->step / (1.3 * a.step * (a.n + 1));
  drawStoredCurve(chart, stored, sx, r * sy);

  const TableRows rows = readTable(*this, zkbh, sybh);
  drawResultsTable(*this, chart, rows, true);
  drawHeader(*this, chart, zkbh, sybh, snbh, true, &rows.method);
}

// Works like the e~p chart but has no horizontal factor: a decade is equally long in all charts,
// and a specimen with a shorter range just leaves room at the right.
void CCurveSheetDxf::DrawElgpChart(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart) {
  CompressionCurve curve;
  if (!readCompressionCurve(*this, zkbh, sybh, curve)) return;
  const gjcompress::LogAxis a = gjcompress::logAxis(curve.steps);
  const auto y = gjcompress::yAxis(curve.steps, curve.e0, a.extent);
  const float X = m_fAxisX, Y = m_fAxisY, u = m_fUnit;
  const int M = m_nTicksY;
  const double sy = y ? Y / ((M + 1) * y->step) : 0.0;
  if (!y || !finiteAll({sy, X, Y, u}) || !(sy > 0.0)) {
    OutputMessage(QStringLiteral("固结曲线图: 试样 %1-%2 的数据超出可画的范围,图未画").arg(zkbh, sybh));
    return;
  }
  m_fMinY = float(y->eBottom);
  m_fMaxY = float(y->eTop);
  std::vector<double> marks = a.gridPressures;
  // When another specimen made the shared axis wider, one more grid line is added at its end, for
  // X = 3 at a pressure of 10 to the 4th, so that the rows drawn to xEnd reach as far as the
  // others'.
  if (X > a.extent + 1e-6) marks.push_back(std::pow(10.0, X + 1.0));
  for (size_t i = 0; i < marks.size(); ++i) {
    const float x = float(gjcompress::logX(marks[i]));
    DrawGridLine(chart, x, 0.0f, x, Y);
    // The labels go by index, so gridPressures must start at 10 and have nine marks to a decade:
    // index 9 is then 100 and index 18 is 1000.
    const QString label = i == 0 ? QStringLiteral("10") : i == 9 ? QStringLiteral("100") : i == 18 ? QStringLiteral("1000") : QString();
    if (!label.isEmpty())
      chart->Draw_Text(x - float(chart->GetTextWidth(label, u, 0.75, QStringLiteral("Songti"))) / 2, -1.5f * u, u, 0.0f, label);
  }
  const float xEnd = float(gjcompress::logX(marks.back()));
  drawVoidRatioRows(*this, chart, *y, sy, xEnd);
  const QString xTitle = QStringLiteral(" p(kPa)");
  const float w = float(chart->GetTextWidth(xTitle, u, 0.75, QStringLiteral("Songti")));
  chart->Draw_Text(xEnd / 2 - w / 2, -4 * u, 1.2f * u, 0.0f, xTitle);
  chart->Draw_Text(-5 * u, float((M + 1) * y->step * sy) / 2 - 1.2f * u * 0.5f / 2, 1.2f * u, 0.0f, QStringLiteral("e"));
  drawHeader(*this, chart, zkbh, sybh, snbh, false, nullptr);

  for (const CFPoint& p : curve.points) {
    if (curve.points.size() < 2) break;
    // The logarithm is defined here because ReadEPPoints selects pressures above zero only.
    chart->Draw_Circle(float(gjcompress::logX(p.x)), float((p.y - y->eBottom) * sy), X / 110.0f, 1.0f);
  }
  // The same conversion as in the e~p chart, with the extent as the stored width. Horizontally the
  // stored points fit as they are, hence the factor 1.0 below.
  const double r = (y->m + 1) * y->step / (1.3 * a.extent);
  CFPointArray stored;
  ReadCurveControlPoints(zkbh, sybh, stored, 1);
  drawStoredCurve(chart, stored, 1.0, r * sy);
  CFPointArray lines;
  ReadLogCurveLinePoints(zkbh, sybh, lines);
  // Five lines, stored as ten end points in pairs. With another count the pairs could not be told
  // apart, so no line is drawn.
  if (lines.size() == 10)
    for (int i = 0; i < 10; i += 2)
      chart->Draw_Line(lines[i].x, float(lines[i].y * r * sy), lines[i + 1].x, float(lines[i + 1].y * r * sy), 1.0f);

  const TableRows rows = readTable(*this, zkbh, sybh);
  const float height = drawResultsTable(*this, chart, rows, false);
  QString pc, cc, cs;
  ReadCompressionIndices(zkbh, sybh, pc, cc, cs);
  const QString pcText = pc.isEmpty() ? QString() : pc + QStringLiteral(" kPa");  // no unit without a value
  CDxfTable t;
  t.SetTarget(chart);
  const QString L = QStringLiteral("L");
  // Without a swelling value two wide cells are enough. With one, fifteen narrow columns serve as
  // tab stops at 0, 6 and 10; both tables are 20 u wide and no grid is drawn, so the texts run on
  // over the cells.
  if (cs.isEmpty()) {
    t.Create(1, 2);
    t.SetAllColWidths(10 * u);
    t.SetAllRowHeights(2 * u);
    // The table's height is subtracted from the top edge, which puts this row right under the
    // results.
    t.SetOrigin(X + 4 * u, Y - height);
    t.DrawCellText(0, 0, QStringLiteral("!p$c! =") + pcText, u, L);
    t.DrawCellText(0, 1, QStringLiteral("!c$c! =") + cc, u, L);
  } else {
    t.Create(1, 15);
    t.SetAllColWidths(10 * u / 7.5f);
    t.SetAllRowHeights(2 * u);
    t.SetOrigin(X + 3 * u, Y - height);
    t.DrawCellText(0, 0, QStringLiteral("!p$c!=") + pcText, u, L);
    t.DrawCellText(0, 6, QStringLiteral("!c$c!=") + cc, u, L);
    t.DrawCellText(0, 10, QStringLiteral("!C$s!=") + cs, u, L);
  }
  drawHeader(*this, chart, zkbh, sybh, snbh, false, &rows.method);
}


// ------------------------------------------------------------ coefficient charts

namespace sheets {

// Chooses a range a little wider than the readings and a step giving at most ten ticks. Without
// rule B, readings from 0.6 to 1.2 give dmin 0.5, dmax 1.283 and step 0.078, and the count is
// floor(0.822 / 0.078) = 10.
DeformationRange DeformationAxis(const CFPointArray& readings, bool ruleB) {
  DeformationRange r;
  if (readings.isEmpty()) return r;
  // Rounds through text to three decimals, the number of decimals the axis labels show.
  const auto round3 = [](double v) { return text::parseLeadingNumber(text::formatFixed(v, 3)); };
  // The first reading is taken as the smallest, which holds because ReadTimeDeformationPoints
  // sorts by deformation.
  const double d0 = readings.front().y;
  double dmax = 0.0;
  for (const CFPoint& p : readings) dmax = std::max(dmax, double(p.y));
  // Values that are not finite or are beyond a billion are turned away here, before the tick count
  // is converted to int.
  if (!finiteAll({d0, dmax}) || std::fabs(d0) > 1e9 || dmax > 1e9) return r;
  r.dmin = ruleB ? round3(d0 - (dmax - d0) / 6.0) : round3(d0 - d0 / 6.0);
  r.dmax = ruleB ? round3(dmax + (dmax - r.dmin) / 6.0) : round3(dmax + r.dmin / 6.0);
  // A step that rounds to 0.000 would leave the scale undefined.
  r.step = std::max(round3((r.dmax - r.dmin) / 10.0), 0.001);
  // Rule B enlarges the step in finer increments, which follow the data more closely than 0.1
  // does.
  const double grow = ruleB ? 0.01 : 0.1;
  // Half a step is added so that a range falling just short of a whole number of steps still
  // counts the last one.
  const auto count = [&] { return int(std::floor((r.dmax + r.step / 2.0 - r.dmin) / r.step)); };
  r.m = count();
  // A wide range starts near the step that fits, then grows as the rule says.
  if (r.m > 1000) {
    r.step = std::max(r.step, std::floor((r.dmax - r.dmin) / 11.0 / grow) * grow);
    r.m = count();
  }
  // A small range can round to a step that is too fine: 0.014 gives 0.001 and 14 ticks. Rule B
  // then goes to 0.011, which gives floor(0.0195 / 0.011) = 1. If the guard runs out, m is still
  // above 10 and the range is reported as not valid.
  for (int guard = 0; r.m > 10 && guard < 100000; ++guard) {
    r.step += grow;
    r.m = count();
  }
  r.valid = r.m <= 10 && r.step > 0.0 && finiteAll({r.dmin, r.dmax, r.step});
  return r;
}

// The list is never empty, so callers may use marks.back(). The 28 fixed marks run from 0.1 to 100
// minutes; the loops start at 1 and 2 so that 1 and 10 are not entered twice.
std::vector<double> LogTimeMarks(const CFPointArray& readings) {
  std::vector<double> marks;
  for (int i = 1; i <= 9; ++i) marks.push_back(0.1 * i);
  for (int i = 1; i <= 10; ++i) marks.push_back(i);
  for (int i = 2; i <= 10; ++i) marks.push_back(10.0 * i);
  bool beyond = false;
  // Beyond 100 minutes the grid follows the readings: times of 200 and 1440 add marks at 200 and
  // 1440, and the line after the loop adds 1540 to leave room at the right.
  for (const CFPoint& p : readings)
    if (p.x > 100.0f && std::isfinite(p.x)) {
      marks.push_back(p.x);
      beyond = true;
    }
  if (beyond) marks.push_back(marks.back() + 100.0);
  return marks;
}

// Only powers of ten are labelled, the rest give an empty text and the caller draws none. 1000
// appears when a reading or the added end mark falls on it.
QString LogTimeLabel(double minutes) {
  for (const char* l : {"0.1", "1", "10", "100", "1000"})
    if (std::fabs(minutes - std::atof(l)) < 1e-6) return QString::fromLatin1(l);
  return {};
}

// Takes the counts off the number until it is used up. With counts 3, 0, 2 and q = 4 the rest goes
// 1, 1, -1, so the specimen is 2 and the pressure -1 + 2 - 1 = 0. A specimen without pressures is
// passed over; a number below 1 or past the last chart gives false.
bool ChartOfNumber(const std::vector<unsigned>& counts, int q, int* specimen, int* pressure) {
  int rest = q;
  for (size_t s = 0; s < counts.size(); ++s) {
    rest -= int(counts[s]);
    if (rest <= 0) {
      *specimen = int(s);
      *pressure = rest + int(counts[s]) - 1;
      return *pressure >= 0;
    }
  }
  return false;
}

}  // namespace sheets

void CCurveSheetDxf::CalcRateAxes(bool t50) {
  m_fAxisX = m_fAxisY = m_fSideSpace = m_fCellWidth = m_fCellHeight = 0.0f;
  m_nTicksX = m_nTicksY = 0;
  // Reading every step of every specimen takes a while; the dialog stays up
  // for the charts that follow, which close it.
  ShowWaitDialog();
  for (int i = 0; i < m_saZKBHAll.size() && i < m_saSYBHAll.size(); ++i) {
    QStringList pressures;
    GetSettlementPressures(m_saZKBHAll[i], m_saSYBHAll[i], pressures);
    for (const QString& pt : pressures) {
      CFPointArray readings;
      ReadTimeDeformationPoints(m_saZKBHAll[i], m_saSYBHAll[i], pt.toDouble(), readings);
      SetWaitText(QStringLiteral("处理试样%1-%2在%3kPa下的数据")
                      .arg(m_saZKBHAll[i], m_saSYBHAll[i], QString::asprintf("%.1f", pt.toDouble())));
      if (readings.isEmpty()) continue;
      const sheets::DeformationRange d = sheets::DeformationAxis(readings, false);
      if (d.valid) m_nTicksY = std::max(m_nTicksY, d.m);
      if (t50) {
        const std::vector<double> marks = sheets::LogTimeMarks(readings);
        // The axis begins at 0.1 minutes, whose logarithm is -1, so the width is the logarithm of
        // the last mark plus 1: 3 for 100 minutes, about 4.19 for 1540. This plot is square,
        // unlike the others.
        const double a = std::log10(marks.back()) + 1.0;
        if (a > m_fAxisX) m_fAxisX = m_fAxisY = float(a);
      } else {
        // The e~p axis is reused for the root of time. It expects kPa and works in hundreds, so
        // the root is multiplied by 100 to come out as plain units: 1440 minutes has the root 37.9
        // and is passed as about 3795.
        const double v = std::sqrt(std::max(0.0, double(readings.back().x)));
        const gjcompress::EpAxis ax = gjcompress::epAxis(v * 100.0);
        if (ax.extent > m_fAxisX) {
          m_nTicksX = ax.n;
          m_fAxisX = float(ax.extent);
          m_fAxisY = 1.3f * m_fAxisX;
        }
      }
    }
  }
  SetCellLayoutFromAxes();
}

namespace {
// The frame in which the coefficient-of-consolidation form stored the step's
// chart: its curve and lines are in those coordinates. The readings in the
// form's order; no frame when they cannot be read or give none.
std::optional<timecurve::ChartFrame> cpRateFormFrame(CADODataBase* db, const QString& zkbh, const QString& sybh, double pressure,
                                                     bool t50) {
  // The pressure is matched within 0.0001 because it is a stored floating-point number. Rows are
  // sorted by GJ_GJSJXH first, unlike in ReadTimeDeformationPoints, since the frame depends on the
  // order the form used.
  CADORecordset rs(db);
  if (!db || !rs.Open(QStringLiteral("Select GJ_GJSJXH,GJ_JGSJ,GJ_TYBX from GuJieXSRec where GCSY = ? and ZKBH = ? and SYBH = ? and "
                                     "GJ_JGSJ <> '0' and GJ_TYBX > 0 and abs(GJ_GJYL - ?) < 0.0001 order by GJ_GJSJXH,GJ_TYBX"),
                      {formHost().Project().id, zkbh, sybh, pressure}))
    return std::nullopt;
  QVector<timecurve::Reading> readings;
  for (; !rs.IsEOF(); rs.MoveNext())
    readings.append({rs.GetInt(QStringLiteral("GJ_GJSJXH"), 0), timecurve::minutesOf(rs.GetString(QStringLiteral("GJ_JGSJ"))),
                     rs.GetDouble(QStringLiteral("GJ_TYBX"), 0.0)});
  // The method has to be the one the curve was stored under, because the frame converts that
  // chart's coordinates only.
  const std::optional<timecurve::Chart> c =
      timecurve::buildChart(t50 ? timecurve::Method::Logarithm : timecurve::Method::SquareRoot, readings);
  if (!c) return std::nullopt;
  return c->frame;
}
}  // namespace

// pressureIndex counts in the list GetSettlementPressures returns, the same list
// DrawConsolidationPage counted, so number and order must agree. An index out of range or a step
// without readings leaves the cell empty without a message.
void CCurveSheetDxf::DrawRateChart(const QString& zkbh, const QString& sybh, const QString& snbh, int pressureIndex, bool t50,
                                   CBase_SGT* chart) {
  QStringList pressures;
  GetSettlementPressures(zkbh, sybh, pressures);
  if (pressureIndex < 0 || pressureIndex >= pressures.size()) return;
  const double p = pressures[pressureIndex].toDouble();
  CFPointArray readings;
  ReadTimeDeformationPoints(zkbh, sybh, p, readings);
  if (readings.isEmpty()) return;
  const float X = m_fAxisX, Y = m_fAxisY, u = m_fUnit;
  const int K = m_nTicksX, M = m_nTicksY;
  const sheets::DeformationRange d = sheets::DeformationAxis(readings, t50);
  const double sy = d.valid ? Y / ((M + 1) * d.step) : 0.0;
  // The logarithmic plot runs from x = -1, which is 0.1 minutes, to X - 1; the square-root plot
  // starts at 0.
  const float left = t50 ? -1.0f : 0.0f;
  gjcompress::EpAxis ax;
  std::vector<double> marks;
  double a = 0.0, sx = 1.0;
  if (t50) {
    marks = sheets::LogTimeMarks(readings);
    a = std::log10(marks.back()) + 1.0;
    // Fills the grid up to the shared width: for X = 4 a mark at 10 to the 3rd, 1000 minutes, lies
    // at x = 3, which is the right edge.
    if (X > a + 1e-6) marks.push_back(std::pow(10.0, X - 1.0));
  } else {
    ax = gjcompress::epAxis(std::sqrt(std::max(0.0, double(readings.back().x))) * 100.0);
    sx = X / (double(ax.step) * (K + 1));
  }
  if (!d.valid || !finiteAll({sx, sy, X, Y, u}) || !(sy > 0.0) || !(sx > 0.0)) {
    OutputMessage(QStringLiteral("固结系数图: 试样 %1-%2 在 %3kPa 下的数据超出可画的范围,图未画").arg(zkbh, sybh, sheets::PlainNumber(p)));
    return;
  }
  float xEnd = 0.0f;
  if (t50) {
    for (double t : marks) {
      const float x = float(std::log10(t));
      DrawGridLine(chart, x, 0.0f, x, Y);
      const QString label = sheets::LogTimeLabel(t);
      if (!label.isEmpty())
        chart->Draw_Text(x - float(chart->GetTextWidth(label, u, 0.75, QStringLiteral("Songti"))) / 2, -1.5f * u, u, 0.0f, label);
      xEnd = x;
    }
  } else {
    for (int i = 0; i <= K + 1; ++i) {
      const float x = float(i * ax.step * sx);
      DrawGridLine(chart, x, 0.0f, x, Y);
      centredLabel(chart, x, -1.5f * u, u, QString::number(ax.step * i));
      xEnd = x;
    }
  }
  for (int i = 0; i <= M + 1; ++i) {
    const float yi = float(i * d.step * sy);
    DrawGridLine(chart, left, yi, xEnd, yi);
    // Values grow downward: the line at the top stands for dmin.
    const int label = M + 1 - i;
    // Counted from the top: with M = 9 the top line is 0 and blank, the next is 1 and reads dmin
    // plus one step. Odd lines carry the numbers.
    chart->Draw_Text(left - 3 * u, yi - u / 2, u, 0.0f, label % 2 ? fixed(d.dmin + label * d.step, 3) : QString());
  }
  if (t50) {
    const QString title = QStringLiteral("t(min)");
    const float w = float(chart->GetTextWidth(title, u, 0.75, QStringLiteral("Songti")));
    chart->Draw_Text((left + xEnd) / 2 - w / 2, -4 * u, 1.2f * u, 0.0f, title);
  } else {
    timechart::DrawSqrtTimeAxisTitle(chart, X / 2, -4 * u, 1.2f * u);
  }
  const QString yTitle = QStringLiteral("d(mm)");
  chart->Draw_Text(left - 5 * u, Y / 2 - float(yTitle.size()) * 1.2f * u * 0.5f / 2, 1.2f * u, 90.0f, yTitle);
  drawHeader(*this, chart, zkbh, sybh, snbh, false, nullptr, left);

  // Turns a deformation into a height: dmin lies on the top edge and dmin plus M + 1 steps on the
  // bottom.
  const auto toY = [&](double dd) { return float(Y - (dd - d.dmin) * sy); };
  for (const CFPoint& r : readings) {
    if (readings.size() < 2) break;
    // No logarithm of a time of zero or less.
    if (t50 && !(r.x > 0.0f)) continue;
    // Time is placed by its logarithm, or by its root times sx; a negative time counts as zero
    // under the root.
    const float x = t50 ? float(std::log10(r.x)) : float(std::sqrt(std::max(0.0f, r.x)) * sx);
    chart->Draw_Circle(x, toY(r.y), X / 110.0f, 1.0f);
  }
  const int kind = t50 ? 1 : 0;
  // The stored curve and lines are in the form's chart: back to time and deformation, then onto this chart.
  const std::optional<timecurve::ChartFrame> form = cpRateFormFrame(Database(), zkbh, sybh, p, t50);
  // It reads the frame through `form`, so it may be called only where the frame exists. The stored
  // x is already a logarithm or a root of time, which is why no further root or logarithm is
  // taken.
  const auto convert = [&](const CFPoint& q) {
    return CFPoint(float(t50 ? q.x : q.x * sx), toY(form->deformation(double(q.y))));
  };
  // Without the frame the stored curve and lines cannot be placed and are left out; the circles
  // and the table are drawn all the same.
  if (form) {
    CFPointArray stored, pts;
    ReadRateCurvePoints(zkbh, sybh, p, stored, kind);
    for (const CFPoint& q : stored) pts << convert(q);
    drawStoredCurve(chart, pts, 1.0, 1.0);
    CFPointArray lines;
    ReadRateLinePoints(zkbh, sybh, p, lines, kind);
    // Four lines for the logarithm chart and three for the root chart, as pairs of end points. A
    // list of another length is not drawn.
    if (lines.size() == (t50 ? 8 : 6))
      for (int i = 0; i + 1 < lines.size(); i += 2) {
        const CFPoint a1 = convert(lines[i]), b1 = convert(lines[i + 1]);
        chart->Draw_Line(a1.x, a1.y, b1.x, b1.y, 1.0f);
      }
  }

  CDxfTable t;
  t.SetTarget(chart);
  t.Create(2, 4);
  t.SetAllColWidths(m_fSideColWidth / 2);
  // The third column gains what the fourth gives up: 1 + 1 + 1.2 + 0.8 is 4 halves, as wide as the
  // e~p table.
  t.SetColWidth(2, m_fSideColWidth / 2 * 1.2f);
  t.SetColWidth(3, m_fSideColWidth / 2 * 0.8f);
  t.SetAllRowHeights(m_fLineHeight);
  t.SetOrigin(left + X + 3 * u, Y);
  t.DrawLines();
  const QString C = QStringLiteral("C");
  t.DrawCellText(0, 0, QStringLiteral("!p(kPa)"), u, C);
  t.DrawCellText(0, 1, t50 ? QStringLiteral("!t50(min)") : QStringLiteral("!t90(min)"), u, C);
  t.DrawCellText(0, 2, QStringLiteral("!C$v!(cm2/s)"), u, C);
  t.DrawCellText(0, 3, QStringLiteral("!d$s!(mm)"), u, C);
  t.DrawCellText(1, 0, QStringLiteral("!") + fixed(p, 1), u, C);
  QStringList values;
  ReadRateResults(zkbh, sybh, p, values, kind);
  // The reader returns either nothing or three texts, in the order coefficient, time, deformation.
  // The table shows the time first, so entries 1 and 0 change places below.
  if (values.size() < 3) return;
  t.DrawCellText(1, 1, QStringLiteral("!") + values[1], u, C);
  t.DrawCellText(1, 2, QStringLiteral("!") + values[0], u, C);
  t.DrawCellText(1, 3, QStringLiteral("!") + values[2], u, C);
}

// ------------------------------------------------------------ readers

void CCurveSheetDxf::ReadEPPoints(const QString& zkbh, const QString& sybh, CFPointArray& points) {
  points.clear();
  CADORecordset rs(Database());
  if (!OpenOrTell(rs, QStringLiteral("Select GJ_JYYL,GJ_SYKXB from GuJieRec1 where GCSY = ? and ZKBH = ? and SYBH = ? and GJ_SFCY = -1 "
                                     "and GJ_JYYL > 0 and GJ_SYKXB > 0 order by GJ_JZXH"),
                  {formHost().Project().id, zkbh, sybh}, kStepsFailed))
    return;
  for (; !rs.IsEOF(); rs.MoveNext())
    points << CFPoint(float(rs.GetDouble(QStringLiteral("GJ_JYYL"))), float(rs.GetDouble(QStringLiteral("GJ_SYKXB"))));
  const int n = int(points.size());
  // When the last two readings have the same pressure, the later one stands for it: 100, 200, 400,
  // 400 keeps the second 400. Two readings in all are both kept.
  if (n > 2 && std::fabs(points[n - 1].x - points[n - 2].x) < 1e-6f) points.removeAt(n - 2);
}

void CCurveSheetDxf::ReadTimeDeformationPoints(const QString& zkbh, const QString& sybh, double pressure, CFPointArray& points) {
  points.clear();
  CADORecordset rs(Database());
  // Sorting by deformation makes the first reading the smallest and the last the largest, which
  // the axis calculations use. The time is a text column, so zero is excluded as the text '0'.
  if (!OpenOrTell(rs, QStringLiteral("Select GJ_JGSJ,GJ_TYBX from GuJieXSRec where GCSY = ? and ZKBH = ? and SYBH = ? and GJ_JGSJ <> '0' "
                                     "and GJ_TYBX > 0 and abs(GJ_GJYL - ?) < 0.0001 order by GJ_TYBX"),
                  {formHost().Project().id, zkbh, sybh, pressure}, kReadingsFailed))
    return;
  for (; !rs.IsEOF(); rs.MoveNext())
    points << CFPoint(float(sheets::ElapsedMinutes(rs.GetString(QStringLiteral("GJ_JGSJ")))),
                      float(rs.GetDouble(QStringLiteral("GJ_TYBX"))));
}

void CCurveSheetDxf::ReadInitialVoidRatio(const QString& zkbh, const QString& sybh, float* e0) {
  *e0 = 0.0f;
  CADORecordset rs(Database());
  if (!OpenOrTell(rs, QStringLiteral("Select GJ_SYQKXB from GuJie where GCSY = ? and ZKBH = ? and SYBH = ?"),
                  {formHost().Project().id, zkbh, sybh}, kSummaryFailed))
    return;
  if (!rs.IsEOF()) *e0 = float(rs.GetDouble(QStringLiteral("GJ_SYQKXB"), 0.0));
}

namespace {
// The first row's two lists of a statement as points; nothing (no message) when it cannot be had.
CFPointArray storedList(CADODataBase* db, const QString& sql, const QVariantList& params) {
  // The statement must select the x list first and the y list second, as the columns are read by
  // position.
  CADORecordset rs(db);
  if (!db || !rs.Open(sql, params) || rs.IsEOF()) return {};
  return sheets::PairStoredLists(rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString());
}
}  // namespace

void CCurveSheetDxf::ReadCurveControlPoints(const QString& zkbh, const QString& sybh, CFPointArray& points, int kind) {
  points.clear();
  // Kind 0 is the e~p curve and 1 the e~lgp curve; another value leaves the array empty.
  if (kind != 0 && kind != 1) return;
  points = storedList(Database(),
                      kind == 0 ? QStringLiteral("select GJ_PX,GJ_PY from GuJie where GCSY = ? and ZKBH = ? and SYBH = ?")
                                : QStringLiteral("select GJ_LPQX,GJ_LPQY from GuJie where GCSY = ? and ZKBH = ? and SYBH = ?"),
                      {formHost().Project().id, zkbh, sybh});
}

void CCurveSheetDxf::ReadLogCurveLinePoints(const QString& zkbh, const QString& sybh, CFPointArray& points) {
  points = storedList(Database(), QStringLiteral("select GJ_LPLX,GJ_LPLY from GuJie where GCSY = ? and ZKBH = ? and SYBH = ?"),
                      {formHost().Project().id, zkbh, sybh});
}

namespace {
// A pair of the step's stored lists (columns "x,y" of the pressure's row) as points.
CFPointArray rateStoredList(CADODataBase* db, const QString& zkbh, const QString& sybh, double pressure, const QString& columns) {
  // Column names cannot be bound as parameters, so they are put into the text; they come from
  // literals in the two readers below. The other values are bound. GJ_SFHT = 0 narrows the match
  // when a pressure occurs in more than one row.
  return storedList(db,
                    QStringLiteral("select %1 from GuJieRec1 where GCSY = ? and ZKBH = ? and SYBH = ? and abs(GJ_JYYL - ?) < 0.0001 "
                                   "and GJ_SFHT = 0")
                        .arg(columns),
                    {formHost().Project().id, zkbh, sybh, pressure});
}
}  // namespace

void CCurveSheetDxf::ReadRateCurvePoints(const QString& zkbh, const QString& sybh, double pressure, CFPointArray& points, int kind) {
  points.clear();
  if (kind != 0 && kind != 1) return;
  // Kind 0 reads the columns for t90 and kind 1 those for t50, the same numbering as in the other
  // rate readers.
  points = rateStoredList(Database(), zkbh, sybh, pressure,
                          kind == 0 ? QStringLiteral("GJ_T90QX,GJ_T90QY") : QStringLiteral("GJ_T50QX,GJ_T50QY"));
}

void CCurveSheetDxf::ReadRateLinePoints(const QString& zkbh, const QString& sybh, double pressure, CFPointArray& points, int kind) {
  points.clear();
  if (kind != 0 && kind != 1) return;
  points = rateStoredList(Database(), zkbh, sybh, pressure,
                          kind == 0 ? QStringLiteral("GJ_T90ZX,GJ_T90ZY") : QStringLiteral("GJ_T50ZX,GJ_T50ZY"));
}

void CCurveSheetDxf::ReadRateResults(const QString& zkbh, const QString& sybh, double pressure, QStringList& values, int kind) {
  // Leaves either an empty list or exactly three texts. A result that was not computed is a blank
  // text in its place, so the positions do not shift.
  values.clear();
  if (kind != 0 && kind != 1) return;
  CADODataBase* db = Database();
  CADORecordset rs(db);
  if (!db || !rs.Open(QStringLiteral("select GJ_GJXS90,GJ_T90,GJ_T90DS,GJ_GJXS50,GJ_T50,GJ_T50DS from GuJieRec1 where GCSY = ? and "
                                     "ZKBH = ? and SYBH = ? and abs(GJ_JYYL - ?) < 0.0001 and GJ_SFHT = 0"),
                      {formHost().Project().id, zkbh, sybh, pressure}) ||
      rs.IsEOF())
    return;
  const char* names[2][3] = {{"GJ_GJXS90", "GJ_T90", "GJ_T90DS"}, {"GJ_GJXS50", "GJ_T50", "GJ_T50DS"}};
  values << storedFixed(rs, QLatin1String(names[kind][0]), 5) << storedFixed(rs, QLatin1String(names[kind][1]), 2)
         << storedFixed(rs, QLatin1String(names[kind][2]), 2);
}

void CCurveSheetDxf::ReadLoadPressures(const QString& zkbh, const QString& sybh, QStringList& usual, QStringList& actual, float p0) {
  usual.clear();
  actual.clear();
  CADORecordset rs(Database());
  if (!OpenOrTell(rs, QStringLiteral("Select GJ_JYYL from GuJieRec1 where GCSY = ? and ZKBH = ? and SYBH = ? and GJ_SFCY = -1 order by GJ_JYYL"),
                  {formHost().Project().id, zkbh, sybh}, kStepsFailed))
    return;
  // The steps are turned into hundreds of kPa above p0: 250 kPa with a p0 of 50 gives 2. The
  // statement sorts by pressure, which PressureLabels needs.
  std::vector<double> above;
  for (; !rs.IsEOF(); rs.MoveNext()) above.push_back((rs.GetDouble(QStringLiteral("GJ_JYYL"), 0.0) - p0) / 100.0);
  // One list is filled and the other stays empty; readTable picks by the same member.
  if (m_nPressureSeries == 1) usual = sheets::PressureLabels(above, true);
  else actual = sheets::PressureLabels(above, false);
}

void CCurveSheetDxf::GetSettlementPressures(const QString& zkbh, const QString& sybh, QStringList& pressures) {
  pressures.clear();
  CADORecordset rs(Database());
  if (!OpenOrTell(rs, QStringLiteral("Select DISTINCT GJ_GJYL from GuJieXSRec where GCSY = ? and ZKBH = ? and SYBH = ?"),
                  {formHost().Project().id, zkbh, sybh}, kReadingsFailed))
    return;
  std::vector<double> values;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QVariant v = rs.GetFieldValue(0);
    // A null pressure would convert to 0 and count as a chart of its own, so it is skipped.
    if (v.isNull()) continue;
    values.push_back(v.toDouble());
  }
  // In numeric order, whatever order the rows came in.
  std::sort(values.begin(), values.end());
  // The callers turn these texts back into numbers and look the rows up with a tolerance of
  // 0.0001.
  for (double v : values) pressures << sheets::PlainNumber(v);
}

void CCurveSheetDxf::ReadTestMethod(const QString& zkbh, const QString& sybh, float* p0, QString& method) {
  *p0 = 0.0f;
  CADORecordset rs(Database());
  if (!OpenOrTell(rs, QStringLiteral("Select GJ_SYFF, GJ_CSYL from GuJie where GCSY = ? and ZKBH = ? and SYBH = ?"),
                  {formHost().Project().id, zkbh, sybh}, kSummaryFailed))
    return;
  // Without a row p0 stays 0, which the table treats as a test without p0, and the method text is
  // left as the caller passed it.
  if (rs.IsEOF()) return;
  method = rs.GetString(QStringLiteral("GJ_SYFF"));
  *p0 = float(rs.GetDouble(QStringLiteral("GJ_CSYL"), 0.0));
}

namespace {
// Fills es and av with one entry per label, and e with one more in front for p0. Without a row in
// GuJie the lists stay empty.
void readCompressionTable(CCurveSheetDxf& s, const QString& zkbh, const QString& sybh, const QStringList& labels, QStringList& es,
                          QStringList& av, QStringList& e, double p0, bool byPosition) {
  es.clear();
  av.clear();
  e.clear();
  CADODataBase* db = s.Database();
  CADORecordset rs(db);
  if (!s.OpenOrTell(rs, QStringLiteral("Select * from GuJie where GCSY = ? and ZKBH = ? and SYBH = ?"),
                    {formHost().Project().id, zkbh, sybh}, kSummaryFailed))
    return;
  if (rs.IsEOF()) return;
  e << storedFixed(rs, QStringLiteral("GJ_EP0"), 3);
  QSet<QString> names;
  // The column names are put together from pressures and need not exist in the table, so they are
  // checked against its real fields before being read.
  for (const QString& f : db->GetFieldNames(QStringLiteral("GuJie"))) names.insert(f);
  const QString none = QStringLiteral("--");
  for (const sheets::CompressionColumns& c : sheets::CompressionColumnNames(labels, p0, byPosition)) {
    // An interval the table has no column for shows "--", in both lists.
    if (c.es.isEmpty() || !names.contains(c.es) || !names.contains(c.av) || !names.contains(c.e)) {
      es << none;
      av << none;
      e << none;
      continue;
    }
    es << storedFixed(rs, c.es, 2);
    av << storedFixed(rs, c.av, 3);
    e << storedFixed(rs, c.e, 3);
  }
}
}  // namespace

void CCurveSheetDxf::ReadCompressionTable(const QString& zkbh, const QString& sybh, const QStringList& labels, QStringList& es,
                                          QStringList& av, QStringList& e, double p0) {
  // The actual series may leave out pressures, so its first two columns are found by the values 50
  // and 100; the usual series passes true and goes by place.
  readCompressionTable(*this, zkbh, sybh, labels, es, av, e, p0, false);
}

void CCurveSheetDxf::ReadCompressionTableUsual(const QString& zkbh, const QString& sybh, const QStringList& labels, QStringList& es,
                                               QStringList& av, QStringList& e, double p0) {
  readCompressionTable(*this, zkbh, sybh, labels, es, av, e, p0, true);
}

void CCurveSheetDxf::ReadCompressionIndices(const QString& zkbh, const QString& sybh, QString& pc, QString& cc, QString& cs) {
  pc.clear();
  cc.clear();
  CADORecordset rs(Database());
  if (!OpenOrTell(rs, QStringLiteral("Select GJ_YSZS, GJ_QQGJYL,GJ_HTZS from GuJie where GCSY = ? and ZKBH = ? and SYBH = ?"),
                  {formHost().Project().id, zkbh, sybh}, kSummaryFailed))
    return;
  if (rs.IsEOF()) return;
  cc = storedFixed(rs, QStringLiteral("GJ_YSZS"), 2);
  pc = storedFixed(rs, QStringLiteral("GJ_QQGJYL"), 1);
  const double s = rs.GetDouble(QStringLiteral("GJ_HTZS"), 0.0);
  // A value that is missing, negative or practically zero gives a blank, and DrawElgpChart takes
  // the blank as the sign to use the two-cell layout.
  cs = s > 1e-6 ? fixed(s, 4) : QString();
}
