// The direct-shear sheet: for the chosen shear method, one chart per
// specimen of shear strength s against vertical pressure p (1 drawing unit
// = 1 kPa on both axes), with the measured points, the strength line the
// curve page stored, a table of the points and the c and φ of the method.
// All charts of a sheet share the axes computed over all its specimens.

#include <QVariant>
#include <algorithm>
#include <cmath>

#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/CDxfTable.h"
#include "peda/results/SheetQueries.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "peda/core/FormHost.h"

namespace {

// Ties one shear method to the ZhiJian columns holding its results: the x and y lists of the
// stored line, then φ and c. Column names cannot be bound as query parameters, so the readers
// below splice them into the SQL, taking them from this fixed table only.
struct MethodColumns {
  const char* text;
  const char* lineX;
  const char* lineY;
  const char* phi;
  const char* c;
};

// The row order is a contract: ShearMethodText uses m_nShearMethod (0 to 2) as the index. The text
// must also equal what ZJ_SYFF stores, because it is bound as a filter and compared again in
// columnsFor.
const MethodColumns kMethods[3] = {
    {"快剪", "ZJ_KJ_X", "ZJ_KJ_Y", "ZJ_KJMCJ", "ZJ_KJNJL"},
    {"慢剪", "ZJ_MJ_X", "ZJ_MJ_Y", "ZJ_MJMCJ", "ZJ_MJNJL"},
    {"固结快剪", "ZJ_GK_X", "ZJ_GK_Y", "ZJ_GKMCJ", "ZJ_GKNJL"},
};

// The match is exact. An empty text, which the map lookup gives for a specimen without points,
// finds no row and yields null, so callers must test the result before using it.
const MethodColumns* columnsFor(const QString& methodText) {
  for (const MethodColumns& m : kMethods)
    if (methodText == QString::fromUtf8(m.text)) return &m;
  return nullptr;
}

}  // namespace

namespace sheets {

// Counts the 50 kPa divisions needed to cover max, never fewer than 2: 100 gives 2, 101 gives 3
// and 420 gives 9. NaN and infinity also give 2, since converting them to int would be undefined.
int ShearDivisions(float max) {
  if (!std::isfinite(max) || max <= 100.0f) return 2;
  // Large values are bounded so that a wild reading cannot make an endless sheet.
  const float capped = std::min(max, 1.0e6f);
  // The float quotient may round down onto a whole number; the loop after it adds divisions until
  // the product really reaches the value.
  int n = int(std::ceil(capped / 50.0f));
  while (float(n) * 50.0f < capped) ++n;
  return std::max(n, 2);
}

// Extends the line through the first two points to x = 0 and to the right edge, or to the top edge
// if it gets there first. With (100, 60) and (200, 100) on a 250 by 150 plot the slope is 0.4 and
// the ends are (0, 20) and (250, 120); with axisY = 100 the right end becomes (200, 100). The
// outputs are written only when the result is true.
bool ClipStrengthLine(const CFPointArray& pts, float axisX, float axisY, float& xa, float& ya, float& xb, float& yb) {
  if (pts.size() < 2) return false;
  const double x0 = pts[0].x, y0 = pts[0].y, x1 = pts[1].x, y1 = pts[1].y;
  if (x1 == x0) return false;
  const double slope = (y1 - y0) / (x1 - x0);
  double a = y0 + slope * (0.0 - x0);
  double bx = axisX, by = y0 + slope * (axisX - x0);
  if (by > axisY) {
    // A level line above the plot never crosses the top edge, and the division below would be by
    // zero.
    if (y1 == y0) return false;
    by = axisY;
    bx = x0 + (x1 - x0) * (axisY - y0) / (y1 - y0);
  }
  if (!std::isfinite(a) || !std::isfinite(bx) || !std::isfinite(by)) return false;
  xa = 0.0f;
  ya = float(a);
  xb = float(bx);
  yb = float(by);
  return true;
}

}  // namespace sheets

QString CCurveSheetDxf::ShearMethodText() const {
  // An index outside the table falls back to the first method instead of reading past the array.
  const int m = (m_nShearMethod >= 0 && m_nShearMethod <= 2) ? m_nShearMethod : 0;
  return QString::fromUtf8(kMethods[m].text);
}

// The axes stay in members, so a call without countPages draws with those computed by an earlier
// call. When they are recomputed, this has to happen before the chart is drawn.
void CCurveSheetDxf::DrawDirectShearPage(unsigned testCmd, bool query, bool countPages) {
  NewPageDxf();
  // ReadDirectShearPoints inserts a key only if it is missing, so an entry left from another
  // method would survive and select the wrong result columns.
  m_mapShearMethod.clear();
  if (query) {
    const sheets::SpecimenQuery q = sheets::SpecimenListQuery(testCmd, formHost().Project().id, m_nShearMethod);
    QuerySpecimens(q.sql, q.params);
  }
  if (countPages) {
    CountPages();
    CalcDirectShearAxes();
  }
  DrawDirectShearChart();
  DrawTitleBlock(testCmd);
}

// Takes the largest division count on each axis over the full specimen lists. Pressures up to 400
// and strengths up to 230 give 8 and 5 divisions, hence a 250 kPa strength axis. A specimen
// without points still counts as 2 divisions each way.
void CCurveSheetDxf::CalcDirectShearAxes() {
  m_fAxisX = m_fAxisY = m_fSideSpace = m_fCellWidth = m_fCellHeight = 0.0f;
  m_nTicksX = m_nTicksY = 0;
  for (int i = 0; i < m_saZKBHAll.size() && i < m_saSYBHAll.size(); ++i) {
    std::vector<float> p, s;
    ReadDirectShearPoints(m_saZKBHAll[i], m_saSYBHAll[i], p, s);
    float pmax = 0.0f, smax = 0.0f;
    for (float v : p) pmax = std::max(pmax, v);
    for (float v : s) smax = std::max(smax, v);
    const int nx = sheets::ShearDivisions(pmax), ny = sheets::ShearDivisions(smax);
    if (float(ny) * 50.0f > m_fAxisY) {
      m_fAxisY = float(ny) * 50.0f;
      m_nTicksY = ny;
    }
    if (float(nx) * 50.0f > m_fAxisX) {
      m_fAxisX = float(nx) * 50.0f;
      m_nTicksX = nx;
    }
  }
  // One spare division on the pressure axis only: 8 becomes 9 and the axis ends at 450, so a point
  // at 400 stays clear of the right edge. The cell layout is set afterwards, once both axes are
  // final.
  m_nTicksX += 1;
  m_fAxisX = float(m_nTicksX) * 50.0f;
  SetCellLayoutFromAxes();
}

void CCurveSheetDxf::DrawDirectShearChart() {
  PlaceCharts(int(m_saZKBH.size()), [this](int i, CBase_SGT* chart) {
    DrawDirectShearSpecimen(m_saZKBH[i], m_saSYBH.value(i), m_saSNBH.value(i), chart);
  });
}

// The points must be read first, because that call records the method under which the line, table
// and strength readers look up this specimen. Without points nothing is drawn in the cell.
void CCurveSheetDxf::DrawDirectShearSpecimen(const QString& zkbh, const QString& sybh, const QString& snbh,
                                             CBase_SGT* chart) {
  std::vector<float> p, s;
  ReadDirectShearPoints(zkbh, sybh, p, s);
  if (p.empty()) return;
  const float u = m_fUnit;

  // Grid with labels at every second line (every 100 kPa).
  const auto label = [](int k) { return k % 2 ? QString() : (k == 0 ? QStringLiteral("0") : QString::number(50 * k)); };
  for (int k = 0; k <= m_nTicksX; ++k) {
    const float x = 50.0f * float(k);
    DrawGridLine(chart, x, 0.0f, x, m_fAxisY);
    const QString t = label(k);
    // Centres the label by taking a character as half the text height wide: "100" moves left by
    // 0.75 u.
    chart->Draw_Text(x - float(t.size()) * u / 4.0f, -1.5f * u, u, 0.0f, t);
  }
  for (int k = 0; k <= m_nTicksY; ++k) {
    const float y = 50.0f * float(k);
    DrawGridLine(chart, 0.0f, y, m_fAxisX, y);
    chart->Draw_Text(-2.0f * u, y - u / 2.0f, u, 0.0f, label(k));
  }
  chart->Draw_Text(m_fAxisX / 2.0f - 7 * 1.2f * u * 0.5f / 2.0f, -4.0f * u, 1.2f * u, 0.0f, QStringLiteral("p (kPa)"));
  const int j = m_nTicksY % 2 == 0 ? m_nTicksY - 1 : m_nTicksY - 2;
  chart->Draw_Text(-4.0f * u, 50.0f * float(j) - 7 * 1.2f * u * 0.6f / 2.0f, 1.2f * u, 90.0f, QStringLiteral("s (kPa)"));

  // Information row above the plot.
  DrawSpecimenRow(chart, zkbh, sybh, snbh, m_fAxisY, QStringLiteral("!试验方法：") + ShearMethodText());

  // Points.
  for (size_t k = 0; k < p.size() && k < s.size(); ++k) chart->Draw_Circle(p[k], s[k], m_fAxisX / 160.0f, 1.0f);

  // Stored strength line.
  CFPointArray line;
  ReadDirectShearLine(zkbh, sybh, line);
  float xa = 0, ya = 0, xb = 0, yb = 0;
  if (sheets::ClipStrengthLine(line, m_fAxisX, m_fAxisY, xa, ya, xb, yb)) chart->Draw_Line(xa, ya, xb, yb, 1.0f);

  // Points table beside the plot, then the strength row under it.
  QStringList pt, st;
  ReadDirectShearTable(zkbh, sybh, pt, st);
  const int n = int(std::min(pt.size(), st.size()));
  const QString L = QStringLiteral("L"), C = QStringLiteral("C");
  CDxfTable t;
  t.SetTarget(chart);
  t.Create(n + 1, 2);
  t.SetAllColWidths(m_fSideColWidth);
  t.SetAllRowHeights(m_fLineHeight);
  t.SetOrigin(m_fAxisX + 3 * u, m_fAxisY);
  t.DrawLines();
  t.DrawCellText(0, 0, QStringLiteral("!垂直压力p(kPa)"), u, C);
  t.DrawCellText(0, 1, QStringLiteral("!抗剪强度s(kPa)"), u, C);
  for (int r = 1; r <= n; ++r) {
    t.DrawCellText(r, 0, QStringLiteral("!") + pt[r - 1], u, C);
    t.DrawCellText(r, 1, QStringLiteral("!") + st[r - 1], u, C);
  }
  // The height must be taken before the table is cleared and recreated, as the strength row hangs
  // directly below it.
  const float tableHeight = t.TotalHeight();
  t.Clear();

  t.Create(1, 2);
  t.SetAllColWidths(m_fSideColWidth);
  t.SetAllRowHeights(m_fLineHeight);
  t.SetOrigin(m_fAxisX + 3 * u, m_fAxisY - tableHeight);
  QString phi, c;
  ReadDirectShearStrength(zkbh, sybh, phi, c);
  t.DrawCellText(0, 0, QStringLiteral("!c =") + c + QStringLiteral(" kPa"), u, L);
  t.DrawCellText(0, 1, QStringLiteral("!φ=") + phi + QStringLiteral("°"), u, L);
  t.Clear();
}

// Both vectors grow together, one entry per row, so equal indexes belong to one point. A failed
// open leaves them empty and adds no method entry.
void CCurveSheetDxf::ReadDirectShearPoints(const QString& zkbh, const QString& sybh, std::vector<float>& p,
                                           std::vector<float>& s) {
  p.clear();
  s.clear();
  CADORecordset rs(Database());
  if (!OpenOrTell(
          rs,
          QStringLiteral("SELECT ZJ_CZYL, ZJ_JYL, ZJ_SYFF FROM ZhiJianRec WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? "
                         "AND ZJ_CZYL > 0 AND ZJ_JYL > 0 AND ZJ_SYFF = ? AND ZJ_SYCY = -1 ORDER BY ZJ_CZYL ASC"),
          {formHost().Project().id, zkbh, sybh, ShearMethodText()}, QStringLiteral("无法打开直剪试验剪切记录表!")))
    return;
  const QString key = SpecimenKey(zkbh, sybh);
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    p.push_back(float(rs.GetDouble(QStringLiteral("ZJ_CZYL"))));
    s.push_back(float(rs.GetDouble(QStringLiteral("ZJ_JYL"))));
    // The key exists only once a row has been read, so for the other readers a missing key means a
    // specimen without points.
    if (!m_mapShearMethod.contains(key)) m_mapShearMethod.insert(key, rs.GetString(QStringLiteral("ZJ_SYFF")));
  }
  rs.Close();
}

// With no recorded method pts stays empty, ClipStrengthLine then refuses it and no line appears.
void CCurveSheetDxf::ReadDirectShearLine(const QString& zkbh, const QString& sybh, CFPointArray& pts) {
  pts.clear();
  const MethodColumns* m = columnsFor(m_mapShearMethod.value(SpecimenKey(zkbh, sybh)));
  if (!m) return;
  ReadStoredPairs(QStringLiteral("SELECT %1, %2 FROM ZhiJian WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?")
                      .arg(QString::fromLatin1(m->lineX), QString::fromLatin1(m->lineY)),
                  zkbh, sybh, {&pts});
}

// Repeats the filter and order of ReadDirectShearPoints, so the rows follow the plotted circles
// from lowest to highest pressure. Strengths get two decimals: 85.4 prints as 85.40.
void CCurveSheetDxf::ReadDirectShearTable(const QString& zkbh, const QString& sybh, QStringList& p, QStringList& s) {
  p.clear();
  s.clear();
  const auto it = m_mapShearMethod.constFind(SpecimenKey(zkbh, sybh));
  if (it == m_mapShearMethod.constEnd()) return;
  CADORecordset rs(Database());
  if (!OpenOrTell(rs, QStringLiteral("SELECT ZJ_CZYL, ZJ_JYL FROM ZhiJianRec WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? "
                                     "AND ZJ_SYFF = ? AND ZJ_CZYL > 0 AND ZJ_JYL > 0 AND ZJ_SYCY = -1 ORDER BY ZJ_CZYL ASC"),
                  {formHost().Project().id, zkbh, sybh, it.value()}, QStringLiteral("无法打开直剪试验剪切记录表!")))
    return;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    p.append(sheets::PlainNumber(rs.GetDouble(QStringLiteral("ZJ_CZYL"))));
    s.append(QString::number(rs.GetDouble(QStringLiteral("ZJ_JYL")), 'f', 2));
  }
  rs.Close();
}

// Selects φ first and c second, and the indexes below rely on that order. Both texts stay empty
// when no method or row is found; otherwise they get one decimal, 23.46 becoming 23.5.
void CCurveSheetDxf::ReadDirectShearStrength(const QString& zkbh, const QString& sybh, QString& phi, QString& c) {
  phi.clear();
  c.clear();
  const MethodColumns* m = columnsFor(m_mapShearMethod.value(SpecimenKey(zkbh, sybh)));
  // Without a database there is nothing to say: the sheet shows no strength.
  if (!m || !Database()) return;
  const QVariantList row = ReadSpecimenRow(QStringLiteral("SELECT %1, %2 FROM ZhiJian WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?")
                                               .arg(QString::fromLatin1(m->phi), QString::fromLatin1(m->c)),
                                           zkbh, sybh, QStringLiteral("无法打开直剪试验成果汇总表!"));
  if (row.size() < 2) return;
  phi = QString::number(row[0].toDouble(), 'f', 1);
  c = QString::number(row[1].toDouble(), 'f', 1);
}
