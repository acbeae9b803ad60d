// The triaxial sheets (UU, CD, CU): one cell per specimen, laid out by the
// rules of TriaxialSheetLayout and drawn from the readings and from what the
// triaxial curve pages stored in SanZhou.

#include <QVariant>
#include <algorithm>
#include <cmath>
#include <optional>

#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/triaxial/TriaxialStoredCurves.h"
#include "peda/formview/CSplineElement.h"
#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/CDxfTable.h"
#include "peda/results/SheetQueries.h"
#include "peda/results/TriaxialSheetLayout.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/text/Encoding.h"
#include "platform/text/Numbers.h"
#include "peda/core/FormHost.h"

namespace {

constexpr float kUpperW = 60.0f, kUpperH = 40.0f, kMohrW = 80.0f;  // the Mohr chart is 60 high
constexpr float kS = kMohrW / 30.0f;  // the text unit s
const float kMohrBase = -(kUpperH + 7.0f * kS);  // the Mohr chart's baseline

float f(double v) { return static_cast<float>(v); }

// The estimated width of a text: GBK bytes x height x 0.5.
float width(const QString& t, double h, double factor = 0.5) { return f(double(text::toGbk(t).size()) * h * factor); }

QString readingsTable(int kind) {
  return kind == 0 ? QStringLiteral("SanZouNgjNpsJq") : kind == 1 ? QStringLiteral("SanZouGjPsJq") : QStringLiteral("SanZouGjNpsJq");
}
QString readingsFailed(int kind) {
  return kind == 0   ? QStringLiteral("无法打开三轴试验不固结不排水试验数据表!")
         : kind == 1 ? QStringLiteral("无法打开三轴试验固结排水试验数据表!")
                     : QStringLiteral("无法打开三轴试验固结不排水试验数据表!");
}

bool isSeparator(const CFPoint& p) { return std::fabs(-1000.0 - double(p.x)) < 1e-6; }

// A smooth run through the points, drawn as one polyline (a run of more
// than 100 points is refused by the element with its message).
void drawRun(CBase_SGT* chart, const CFPointArray& run) {
  if (run.size() < 2) return;
  CSplineElement spline;
  if (!spline.SetControlPoints(int(run.size()), run) || !spline.Compute()) return;
  spline.DrawPolyline(chart);
}

std::optional<double> number(const CADORecordset& rs, const QString& field) {
  if (rs.IsFieldNull(field)) return std::nullopt;
  const QVariant v = rs.GetFieldValue(field);
  if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) return std::nullopt;
  return rs.GetDouble(field);
}

// Column 0 fraction cell: numerator over "!2" with a bar inset by `inset`.
void fractionCell(CDxfTable& t, int row, const QString& numerator, float h, float inset) {
  float x = 0, y = 0, w = 0, rh = 0;
  t.GetCellPos(row, 0, x, y);
  t.GetColWidth(0, w);
  t.GetRowHeight(row, rh);
  CDxfTable inner;
  inner.SetTarget(t.DetachTarget());
  inner.Create(2, 1);
  inner.SetAllColWidths(w);
  inner.SetAllRowHeights(rh / 2.0f);
  inner.SetOrigin(x, y);
  const QString C = QStringLiteral("C");
  inner.DrawCellText(0, 0, numerator, h, C);
  inner.DrawCellText(1, 0, QStringLiteral("!2"), h, C);
  CBase_SGT* target = inner.DetachTarget();
  target->Draw_Line(x + inset, y - rh / 2.0f, x + w - inset, y - rh / 2.0f, 1.0f);
  t.SetTarget(target);
}

// The stress rows of the upper chart, labelled in kPa.
void drawStressRows(const CCurveSheetDxf& sheet, CBase_SGT* chart) {
  const CCurveSheetDxf::TriaxialLayout& L = sheet.m_triax;
  for (int j = 0; j <= L.nY; ++j) {
    const float y = float(j) * kUpperH / float(L.nY);
    sheet.DrawGridLine(chart, 0.0f, y, kUpperW, y);
    chart->Draw_Text(-2.5f * kS, y - kS / 2.0f, kS, 0.0f, text::formatFixed(j * L.yStep, 0));
  }
}

// The principal-stress table right of the upper chart: a label column and one
// column per confining pressure, its last two rows tall for the fractions;
// the σ3 and σ1 rows labelled.
void beginStressTable(CDxfTable& t, CBase_SGT* chart, int rows, int pressures) {
  const float s = kS;
  t.SetTarget(chart);
  t.Create(rows, pressures + 1);
  if (pressures > 0) t.SetAllColWidths(15 * s / float(pressures));
  t.SetColWidth(0, 5 * s);
  t.SetAllRowHeights(2 * s);
  t.SetRowHeight(rows - 2, 4 * s);
  t.SetRowHeight(rows - 1, 4 * s);
  t.SetOrigin(kMohrW + 3 * s, kUpperH);
  t.DrawLines();
  const QString C = QStringLiteral("C");
  t.DrawCellText(0, 0, QStringLiteral("!σ$3"), s, C);
  t.DrawCellText(1, 0, QStringLiteral("!σ$1"), s, C);
}

}  // namespace

// ================================================================ page builders

void CCurveSheetDxf::DrawTriaxialUUPage(unsigned testCmd, bool query, bool countPages) {
  drawTriaxialPage(Triax::UU, testCmd, query, countPages);
}
void CCurveSheetDxf::DrawTriaxialCDPage(unsigned testCmd, bool query, bool countPages) {
  drawTriaxialPage(Triax::CD, testCmd, query, countPages);
}
void CCurveSheetDxf::DrawTriaxialCUPage(unsigned testCmd, bool query, bool countPages) {
  drawTriaxialPage(Triax::CU, testCmd, query, countPages);
}

void CCurveSheetDxf::drawTriaxialPage(Triax kind, unsigned testCmd, bool query, bool countPages) {
  NewPageDxf();
  if (query) {
    const sheets::SpecimenQuery q = sheets::SpecimenListQuery(testCmd, formHost().Project().id);
    QuerySpecimens(q.sql, q.params);
  }
  if (countPages) CountPages();
  // The cell is the same for every specimen: the title block needs it also without charts.
  m_fUnit = kS;
  m_fAxisX = kUpperW;
  m_fAxisY = kUpperH;
  m_fTopSpace = 5 * kS;
  m_fHeaderHeight = 5 * kS;
  m_fSideSpace = 20 * kS;
  m_fCellWidth = kMohrW + 30 * kS;
  m_fCellHeight = 100.0f + 17 * kS;
  switch (kind) {
    case Triax::UU: DrawTriaxialUUChart(); break;
    case Triax::CD: DrawTriaxialCDChart(); break;
    case Triax::CU: DrawTriaxialCUChart(); break;
  }
  if (kind != Triax::UU || !m_saZKBH.isEmpty()) DrawTitleBlock(testCmd);
}

void CCurveSheetDxf::DrawTriaxialUUChart() {
  PlaceCharts(int(m_saZKBH.size()), [this](int i, CBase_SGT* chart) {
    CalcTriaxialUUAxes(i);
    DrawTriaxialUUSpecimen(m_saZKBH[i], m_saSYBH.value(i), m_saSNBH.value(i), chart);
  }, 2);
}
void CCurveSheetDxf::DrawTriaxialCDChart() {
  PlaceCharts(int(m_saZKBH.size()), [this](int i, CBase_SGT* chart) {
    CalcTriaxialCDAxes(i);
    DrawTriaxialCDSpecimen(m_saZKBH[i], m_saSYBH.value(i), m_saSNBH.value(i), chart);
  }, 4);
}
void CCurveSheetDxf::DrawTriaxialCUChart() {
  PlaceCharts(int(m_saZKBH.size()), [this](int i, CBase_SGT* chart) {
    chart->Add_Default_LineType();
    CalcTriaxialCUAxes(i);
    DrawTriaxialCUSpecimen(m_saZKBH[i], m_saSYBH.value(i), m_saSNBH.value(i), chart);
  }, 2);
}

// ================================================================ layout

void CCurveSheetDxf::CalcTriaxialUUAxes(int index) { calcTriaxialAxes(Triax::UU, index); }
void CCurveSheetDxf::CalcTriaxialCDAxes(int index) { calcTriaxialAxes(Triax::CD, index); }
void CCurveSheetDxf::CalcTriaxialCUAxes(int index) { calcTriaxialAxes(Triax::CU, index); }

void CCurveSheetDxf::calcTriaxialAxes(Triax kind, int index) {
  m_triax = TriaxialLayout{};
  const QString zkbh = m_saZKBH.value(index), sybh = m_saSYBH.value(index);
  CFPointArray pts;
  int count = 0;
  readTriaxialGroups(kind, zkbh, sybh, pts, &count);
  double maxX = -1000.0, maxY = -1000.0, maxSum = -1000.0;
  bool any = false;
  for (const CFPoint& p : pts) {
    if (isSeparator(p)) continue;
    any = true;
    maxX = std::max(maxX, double(p.x));
    maxY = std::max(maxY, double(p.y));
    maxSum = std::max(maxSum, double(p.x) + double(p.y));
  }
  if (any) {
    if (kind == Triax::CU) {
      const sheets::SheetAxis x = sheets::TriaxialStressAxis(maxSum, kUpperW), y = sheets::TriaxialStressAxis(maxY, kUpperH);
      if (x.ok && y.ok) {
        m_triax.upper = true;
        m_triax.xStep = x.step;
        m_triax.nX = x.count;
        m_triax.xTop = x.top;
        m_triax.yStep = y.step;
        m_triax.nY = y.count;
        m_triax.yTop = y.top;
      }
    } else {
      const int k = sheets::TriaxialStrainStep(maxX, kind == Triax::UU ? 1 : 2);
      const sheets::SheetAxis y = sheets::TriaxialStressAxis(maxY, kUpperH);
      if (k > 0 && y.ok) {
        m_triax.upper = true;
        m_triax.xStep = k;
        m_triax.nX = 4;
        m_triax.xTop = 4.0 * k;
        m_triax.yStep = y.step;
        m_triax.nY = y.count;
        m_triax.yTop = y.top;
      }
    }
  }
  CFPointArray circles;
  readTriaxialCircles(kind, zkbh, sybh, circles);
  double maxSigma = -1000.0, maxTau = -1000.0;
  for (const CFPoint& c : circles) {
    maxSigma = std::max(maxSigma, double(c.x) + double(c.y));
    maxTau = std::max(maxTau, double(c.y));
  }
  if (!circles.isEmpty()) {
    const sheets::MohrSheetAxes m = sheets::TriaxialMohrAxes(maxSigma, maxTau);
    if (m.ok) {
      m_triax.mohr = true;
      m_triax.unit = m.unit;
      m_triax.division = m.division;
      m_triax.nSigma = m.nSigma;
      m_triax.nTau = m.nTau;
    }
  }
}

// ================================================================ bodies

void CCurveSheetDxf::DrawTriaxialUUSpecimen(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart) {
  drawTriaxialSpecimen(Triax::UU, zkbh, sybh, snbh, chart);
}
void CCurveSheetDxf::DrawTriaxialCDSpecimen(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart) {
  drawTriaxialSpecimen(Triax::CD, zkbh, sybh, snbh, chart);
}
void CCurveSheetDxf::DrawTriaxialCUSpecimen(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart) {
  drawTriaxialSpecimen(Triax::CU, zkbh, sybh, snbh, chart);
}

void CCurveSheetDxf::drawTriaxialSpecimen(Triax kind, const QString& zkbh, const QString& sybh, const QString& snbh,
                                          CBase_SGT* chart) {
  if (!chart) return;
  if (kind == Triax::CU) {
    drawTriaxialPathPart(zkbh, sybh, snbh, chart);
  } else {
    // Without readings taking part the cell stays empty.
    CFPointArray pts;
    int count = 0;
    readTriaxialGroups(kind, zkbh, sybh, pts, &count);
    if (count == 0 || pts.isEmpty()) return;
    drawTriaxialStrainPart(kind, zkbh, sybh, snbh, chart);
  }
  drawTriaxialMohrPart(kind, zkbh, sybh, chart);
}

void CCurveSheetDxf::drawTriaxialHeader(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart,
                                        const QString& method) {
  float depth = 0.0f, length = 0.0f;
  GetSpecimenDepth(zkbh, sybh, depth, length);
  CDxfTable t;
  BeginSpecimenRow(t, chart, kS, 0.0f, kUpperH);
  const QString L = QStringLiteral("L");
  if (method.isEmpty()) {
    t.DrawCellText(0, 0, QStringLiteral("!试样编号：") + zkbh + QStringLiteral("-") + sybh, kS, L);
    t.DrawCellText(0, 1, QStringLiteral("!试验室编号：") + snbh, kS, L);
    t.DrawCellText(0, 2, QStringLiteral("!试样深度：%1 - %2m").arg(depth, 0, 'f', 2).arg(double(depth) + double(length), 0, 'f', 2),
                   kS, QStringLiteral("R"));
  } else {
    t.DrawCellText(0, 3, method, kS, L);
  }
  t.Clear();
}

void CCurveSheetDxf::drawTriaxialStrainPart(Triax kind, const QString& zkbh, const QString& sybh, const QString& snbh,
                                            CBase_SGT* chart) {
  CFPointArray pts;
  int count = 0;
  readTriaxialGroups(kind, zkbh, sybh, pts, &count);
  const QStringList pressures = m_saConfiningPressures;
  const TriaxialLayout& L = m_triax;
  const float s = kS;
  const QString black = QStringLiteral("0");
  if (L.upper) {
    for (int i = 0; i <= 8; ++i) {
      const float x = float(i) * 15.0f / 2.0f;
      DrawGridLine(chart, x, 0.0f, x, kUpperH);
      const QString t = text::formatFixed(i * L.xStep / 2.0, 1);
      chart->Draw_Text(x - width(t, s) / 2.0f, -1.5f * s, s, 0.0f, t);
    }
    drawStressRows(*this, chart);
    const QString xTitle = QStringLiteral("ε(%)");
    chart->Draw_Text(kUpperW / 2.0f - width(xTitle, 1.2 * s) / 2.0f, -4.0f * s, 1.2f * s, 0.0f, xTitle);
    const QString yTitle = QStringLiteral("σ-σ (kPa)");
    const float tx = -3.5f * s, ty = kUpperH / 2.0f - width(yTitle, 1.2 * s) / 2.0f;
    chart->Draw_Text(tx, ty, 1.2f * s, 90.0f, yTitle);
    chart->Draw_Text(tx + 0.2f * s, ty + s, 0.7f * s, 90.0f, QStringLiteral("1"));
    chart->Draw_Text(tx + 0.2f * s, ty + 3.4f * s, 0.7f * s, 90.0f, QStringLiteral("3"));
  }
  drawTriaxialHeader(zkbh, sybh, snbh, chart, QString());

  if (L.upper) {
    // Symbols of every reading, one kind per pressure (repeating after the eighth), and the legend.
    const float h = kUpperH / 35.0f;
    chart->SetCurColor(black);
    if (pts.size() > 2) {
      int group = 0;
      for (const CFPoint& p : pts) {
        if (isSeparator(p)) {
          ++group;
          continue;
        }
        const float x = f(p.x * kUpperW / L.xTop), y = f(p.y * kUpperH / L.yTop);
        chart->Draw_Text(x - h / 2.0f, y - h / 2.0f, h, 0.0f, m_saMarkers.value(group % std::max<qsizetype>(m_saMarkers.size(), 1)));
      }
    }
    for (int j = 0; j < pressures.size(); ++j)
      chart->Draw_Text(kUpperW + 4 * h, kUpperH - s - 1.5f * s * float(j), 0.9f * s, 0.0f,
                       m_saMarkers.value(j % std::max<qsizetype>(m_saMarkers.size(), 1)) + QStringLiteral(" ") +
                           sheets::PressureLegend(pressures[j]));
    // The stored curves.
    CFPointArray stored, run;
    if (kind == Triax::UU) ReadTriaxialUUCurve(zkbh, sybh, stored);
    else ReadTriaxialCDCurve(zkbh, sybh, stored);
    for (const CFPoint& p : stored) {
      if (isSeparator(p)) {
        drawRun(chart, run);
        run.clear();
        continue;
      }
      run.append(CFPoint(f(p.x * kUpperW / L.xTop), f(p.y * kUpperH / L.yTop), 0.0f));
    }
  }

  // Principal stresses per confining pressure.
  CFPointArray circles;
  readTriaxialCircles(kind, zkbh, sybh, circles);
  const int n = int(pressures.size());
  CDxfTable t;
  beginStressTable(t, chart, 6, n);
  const QString C = QStringLiteral("C");
  t.DrawCellText(2, 0, QStringLiteral("!σ$1!+σ$3"), s, C);
  t.DrawCellText(3, 0, QStringLiteral("!σ$1!-σ$3"), s, C);
  fractionCell(t, 4, QStringLiteral("!σ$1!+σ$3"), s, 0.7f * s);
  fractionCell(t, 5, QStringLiteral("!σ$1!-σ$3"), s, 0.7f * s);
  for (int j = 1; j <= std::min<int>(n, int(circles.size())); ++j) {
    const double s3 = text::parseLeadingNumber(pressures[j - 1]);
    const double s1 = 2.0 * double(circles[j - 1].x) - s3;
    const double v[6] = {s3, s1, s1 + s3, s1 - s3, (s1 + s3) / 2.0, (s1 - s3) / 2.0};
    for (int r = 0; r < 6; ++r) t.DrawCellText(r, j, QStringLiteral("!") + text::formatFixed(v[r], 0), s, C);
  }
  t.Clear();
  drawTriaxialHeader(zkbh, sybh, snbh, chart,
                     kind == Triax::UU ? QStringLiteral("!试验方法：不固结不排水剪") : QStringLiteral("!试验方法：固结排水剪"));
}

void CCurveSheetDxf::drawTriaxialPathPart(const QString& zkbh, const QString& sybh, const QString& snbh, CBase_SGT* chart) {
  CFPointArray pts;
  ReadTriaxialCUStressPath(zkbh, sybh, pts);
  const QStringList pressures = m_saConfiningPressures;
  bool any = false;
  for (const CFPoint& p : pts) any = any || !isSeparator(p);
  if (!any) return;
  const TriaxialLayout& L = m_triax;
  const float s = kS;
  if (L.upper) {
    for (int i = 0; i <= L.nX; ++i) {
      const float x = float(i) * kUpperW / float(L.nX);
      DrawGridLine(chart, x, 0.0f, x, kUpperH);
      const QString t = L.xTop >= 1000.0 && i % 2 == 1 ? QString() : text::formatFixed(i * L.xStep, 0);
      chart->Draw_Text(x - width(t, s) / 2.0f, -1.5f * s, s, 0.0f, t);
    }
    drawStressRows(*this, chart);
    // The titles: a fraction from pieces, then "(kPa)" where the six blanks of the title end.
    const QString title = QStringLiteral("      (kPa)");
    const float w = width(title, 1.2 * s), blanks = width(QStringLiteral("      "), 1.2 * s), Lw = width(QStringLiteral("σ"), 1.2 * s);
    float X = kUpperW / 2.0f - w / 2.0f, Y = -5.0f * s;
    chart->Draw_Text(X + blanks, Y, 1.2f * s, 0.0f, QStringLiteral("(kPa)"));
    chart->Draw_Line(X, Y + 0.6f * s, X + 3.5f * s, Y + 0.6f * s, 1.0f);
    chart->Draw_Text(X, Y + 0.8f * s, 1.2f * s, 0.0f, QStringLiteral("σ"));
    chart->Draw_Text(X + 0.8f * Lw, Y + 0.9f * s, s, 0.0f, QStringLiteral("'"));
    chart->Draw_Text(X + 0.9f * Lw, Y + 0.7f * s, 0.5f * s, 0.0f, QStringLiteral("1"));
    chart->Draw_Text(X + 1.2f * Lw, Y + 0.6f * s, 1.2f * s, 0.0f, QStringLiteral("+"));
    chart->Draw_Text(X + 1.6f * Lw, Y + 0.8f * s, 1.2f * s, 0.0f, QStringLiteral("σ"));
    chart->Draw_Text(X + 2.4f * Lw, Y + 0.9f * s, s, 0.0f, QStringLiteral("'"));
    chart->Draw_Text(X + 2.5f * Lw, Y + 0.7f * s, 0.5f * s, 0.0f, QStringLiteral("3"));
    chart->Draw_Text(X + 1.5f * s, Y - 0.6f * s, 0.9f * s, 0.0f, QStringLiteral("2"));
    X = -3.5f * s;
    Y = kUpperH / 2.0f - w / 2.0f;
    chart->Draw_Text(X, Y + blanks, 1.2f * s, 90.0f, QStringLiteral("(kPa)"));
    chart->Draw_Line(X - 0.6f * s, Y, X - 0.6f * s, Y + 3.5f * s, 1.0f);
    chart->Draw_Text(X - 0.7f * s, Y, 1.2f * s, 90.0f, QStringLiteral("σ"));
    chart->Draw_Text(X - 0.8f * s, Y + 0.8f * Lw, s, 90.0f, QStringLiteral("'"));
    chart->Draw_Text(X - 0.7f * s, Y + 0.9f * Lw, 0.5f * s, 90.0f, QStringLiteral("1"));
    chart->Draw_Text(X - 0.6f * s, Y + 1.2f * Lw, 1.2f * s, 90.0f, QStringLiteral("-"));
    chart->Draw_Text(X - 0.7f * s, Y + 1.6f * Lw, 1.2f * s, 90.0f, QStringLiteral("σ"));
    chart->Draw_Text(X - 0.8f * s, Y + 2.4f * Lw, s, 90.0f, QStringLiteral("'"));
    chart->Draw_Text(X - 0.7f * s, Y + 2.5f * Lw, 0.5f * s, 90.0f, QStringLiteral("3"));
    chart->Draw_Text(X + 0.6f * s, Y + 1.3f * Lw, 0.9f * s, 90.0f, QStringLiteral("2"));
  }
  drawTriaxialHeader(zkbh, sybh, snbh, chart, QString());
  if (L.upper) {
    // Every reading's point of the path, whether or not a path was stored.
    for (const CFPoint& p : pts)
      if (!isSeparator(p))
        chart->Draw_Circle(f(p.x * kUpperW / L.xTop), f(p.y * kUpperH / L.yTop), kUpperW / 150.0f, 1.0f);
    // The stored path curves with a small circle at each of their points.
    CFPointArray stored, run;
    ReadTriaxialCUPathPoints(zkbh, sybh, stored);
    for (const CFPoint& p : stored) {
      if (isSeparator(p)) {
        if (run.size() >= 2) {
          drawRun(chart, run);
          for (const CFPoint& q : run) chart->Draw_Circle(q.x, q.y, kUpperW / 150.0f, 1.0f);
        }
        run.clear();
        continue;
      }
      run.append(CFPoint(f(p.x * kUpperW / L.xTop), f(p.y * kUpperH / L.yTop), 0.0f));
    }
    CFPointArray line;
    ReadTriaxialCULine(zkbh, sybh, line, 0);
    if (line.size() == 2)
      if (const std::optional<sheets::ClippedLine> l = sheets::ClipTriaxialLine(line, 0, L.xTop, L.xStep, L.yTop))
        chart->Draw_Line(f(l->x0 * kUpperW / L.xTop), f(l->y0 * kUpperH / L.yTop), f(l->x1 * kUpperW / L.xTop),
                         f(l->y1 * kUpperH / L.yTop), 1.0f);
  }
  // Principal stresses and pore pressures per confining pressure.
  CFPointArray circles;
  ReadTriaxialCUCircles(zkbh, sybh, circles);
  const QStringList pores = m_saPorePressures;
  const int n = int(pressures.size());
  CDxfTable t;
  beginStressTable(t, chart, 5, n);
  const QString C = QStringLiteral("C");
  t.DrawCellText(2, 0, QStringLiteral("!u"), s, C);
  fractionCell(t, 3, QStringLiteral("!σ$1!'!+σ$3!'"), s, 0.4f * s);
  fractionCell(t, 4, QStringLiteral("!σ$1!'!-σ$3!'"), s, 0.4f * s);
  for (int j = 1; j <= std::min<int>(n, int(circles.size())); ++j) {
    const double s3 = text::parseLeadingNumber(pressures[j - 1]);
    const double s1 = 2.0 * double(circles[j - 1].x) - s3;
    const double u = text::parseLeadingNumber(pores.value(j - 1));
    const double v[5] = {s3, s1, u, (s1 + s3) / 2.0 - u, (s1 - s3) / 2.0};
    for (int r = 0; r < 5; ++r) t.DrawCellText(r, j, QStringLiteral("!") + text::formatFixed(v[r], 0), s, C);
  }
  t.Clear();
  drawTriaxialHeader(zkbh, sybh, snbh, chart, QStringLiteral("!试验方法：固结不排水剪"));
}

void CCurveSheetDxf::drawTriaxialMohrPart(Triax kind, const QString& zkbh, const QString& sybh, CBase_SGT* chart) {
  CFPointArray circles;
  readTriaxialCircles(kind, zkbh, sybh, circles);
  const QStringList pores = m_saPorePressures;
  const TriaxialLayout& L = m_triax;
  if (circles.isEmpty() || !L.mohr) return;
  const float s = kS, d = f(L.division);
  for (int i = 0; i <= L.nSigma; ++i) {
    const float x = float(i) * d;
    DrawGridLine(chart, x, kMohrBase, x, kMohrBase + float(L.nTau) * d);
    const QString t = text::formatFixed(i * L.unit, 0);
    chart->Draw_Text(x - width(t, s) / 2.0f, kMohrBase - 1.5f * s, s, 0.0f, t);
  }
  for (int j = 0; j <= L.nTau; ++j) {
    const float y = kMohrBase + float(j) * d;
    DrawGridLine(chart, 0.0f, y, float(L.nSigma) * d, y);
    chart->Draw_Text(-2.5f * s, y - s / 2.0f, s, 0.0f, text::formatFixed(j * L.unit, 0));
  }
  const QString sigma = QStringLiteral("σ(kPa)");
  chart->Draw_Text(float(L.nSigma) * d / 2.0f - width(sigma, 1.2 * s) / 2.0f, kMohrBase - 4.0f * s, 1.2f * s, 0.0f, sigma);
  const QString tau = QStringLiteral("τ(kPa)");
  const float w = width(tau, 1.2 * s, 0.7);
  const auto tauAt = [&](int j) { return kMohrBase + float(j) * d; };
  const float ty = L.nTau % 2 == 0 ? tauAt(L.nTau - 1) - w / 2.0f
                   : L.nTau > 2    ? tauAt(L.nTau - 2) - w / 2.0f
                                   : (tauAt(0) + tauAt(L.nTau)) / 2.0f - w / 2.0f;
  chart->Draw_Text(-3.5f * s, ty, 1.2f * s, 90.0f, tau);

  // Circles at failure; CU also the effective ones, dashed, shifted by the pore pressure.
  const double c = L.division / L.unit;
  for (const CFPoint& k : circles) chart->Draw_Arc(f(k.x * c), kMohrBase, f(k.y * c), 0.0f, 180.0f, 1.0f);
  const double topSigma = L.nSigma * L.unit, topTau = L.nTau * L.unit;
  CFPointArray env;
  if (kind == Triax::UU) ReadTriaxialUUEnvelope(zkbh, sybh, env);
  else if (kind == Triax::CD) ReadTriaxialCDEnvelope(zkbh, sybh, env);
  else ReadTriaxialCULine(zkbh, sybh, env, 1);
  const auto drawLine = [&](int first, float scale) {
    if (const std::optional<sheets::ClippedLine> l = sheets::ClipTriaxialLine(env, first, topSigma, L.unit, topTau))
      chart->Draw_Line(f(l->x0 * c), f(l->y0 * c) + kMohrBase, f(l->x1 * c), f(l->y1 * c) + kMohrBase, scale);
  };
  drawLine(0, 1.0f);
  if (kind == Triax::CU) {
    chart->Add_Default_LineType();
    chart->SetCurLType(QStringLiteral("DASHED"));
    for (int i = 0; i < circles.size(); ++i) {
      // A reading of 0 (or none) leaves the circle where it is; dilation (u < 0) moves it right.
      const QString u = pores.value(i).trimmed();
      if (u.isEmpty()) continue;
      const double p = text::parseLeadingNumber(u) * c;
      if (std::fabs(p) <= 1e-6) continue;
      chart->Draw_Arc(f(circles[i].x * c - p), kMohrBase, f(circles[i].y * c), 0.0f, 180.0f, 5.0f);
    }
    if (env.size() == 4) {
      drawLine(2, 5.0f);
      // The stored segment itself too, but never above the chart: it ends where the clipped line ends.
      if (const std::optional<sheets::ClippedLine> l = sheets::ClipTriaxialLine(env, 2, topSigma, L.unit, topTau)) {
        const double x3 = std::min(double(env[3].x), l->x1), slope = (l->y1 - l->y0) / l->x1;
        const double x2 = std::min(double(env[2].x), x3);
        chart->Draw_Line(f(x2 * c), f((l->y0 + slope * x2) * c) + kMohrBase, f(x3 * c), f((l->y0 + slope * x3) * c) + kMohrBase, 5.0f);
      }
    }
    chart->SetCurLType(QStringLiteral("BYLAYER"));
  }

  // The result table.
  QStringList values;
  ReadTriaxialProperties(zkbh, sybh, values,
                         kind == Triax::UU ? kPropertiesUU : kind == Triax::CD ? kPropertiesCD : kPropertiesCU);
  const QStringList labels =
      kind == Triax::CU
          ? QStringList{QStringLiteral("!含水量(%)"), QStringLiteral("!塑性指数"), QStringLiteral("!液性指数"),
                        QStringLiteral("!C$cu!  (kPa)"), QStringLiteral("!φ$cu! ( °)"), QStringLiteral("!C'  (kPa)"),
                        QStringLiteral("!φ' ( °)")}
          : QStringList{QStringLiteral("!含水量(%)"), QStringLiteral("!塑性指数"), QStringLiteral("!液性指数"),
                        QStringLiteral("!C$d!  (kPa)"), QStringLiteral("!φ$d! ( °)")};
  CDxfTable t;
  t.SetTarget(chart);
  t.Create(int(labels.size()), 2);
  t.SetAllColWidths(10 * s);
  t.SetAllRowHeights(2 * s);
  t.SetOrigin(kMohrW + 3 * s, -7 * s);
  t.DrawLines();
  const QString C = QStringLiteral("C");
  for (int r = 0; r < labels.size(); ++r) {
    t.DrawCellText(r, 0, labels[r], s, C);
    const QString v = values.value(r).trimmed();
    if (!v.isEmpty()) t.DrawCellText(r, 1, QStringLiteral("!") + v, s, C);
  }
  t.Clear();
}

// ================================================================ readers

void CCurveSheetDxf::ReadTriaxialUUStressStrain(const QString& zkbh, const QString& sybh, CFPointArray& pts, int& count) {
  readTriaxialGroups(Triax::UU, zkbh, sybh, pts, &count);
}
void CCurveSheetDxf::ReadTriaxialCDStressStrain(const QString& zkbh, const QString& sybh, CFPointArray& pts, int& count) {
  readTriaxialGroups(Triax::CD, zkbh, sybh, pts, &count);
}
void CCurveSheetDxf::ReadTriaxialCUStressPath(const QString& zkbh, const QString& sybh, CFPointArray& pts) {
  readTriaxialGroups(Triax::CU, zkbh, sybh, pts, nullptr);
}

void CCurveSheetDxf::readTriaxialGroups(Triax kind, const QString& zkbh, const QString& sybh, CFPointArray& pts, int* count) {
  m_saConfiningPressures.clear();
  pts.clear();
  const int k = int(kind);
  const QString table = readingsTable(k);
  const QString x = kind == Triax::CU ? QStringLiteral("SZ_JQ_YXYLH") : QStringLiteral("SZ_JQ_ZXYB");
  const QString y = kind == Triax::CU ? QStringLiteral("SZ_JQ_YXYLC") : QStringLiteral("SZ_JQ_YLC");
  const QVariantList keys{formHost().Project().id, zkbh, sybh};
  CADORecordset rs(Database());
  if (count) {
    if (!OpenOrTell(rs,
                    QStringLiteral("Select count(*) from %1 where GCSY = ? and ZKBH = ? and SYBH = ? and %2 > 0 and %3 > 0")
                        .arg(table, x, y),
                    keys, readingsFailed(k)))
      return;
    *count = rs.IsEOF() ? 0 : rs.GetFieldValue(0).toInt();
    rs.Close();
  }
  if (!OpenOrTell(rs,
                  QStringLiteral("Select SZ_JQ_WY,%2,%3 from %1 where GCSY = ? and ZKBH = ? and SYBH = ? and %2 > 0 and %3 > 0 "
                                 "and SZ_JQ_SYCY = -1 ORDER BY SZ_JQ_WY,SZ_JQ_ZXYB")
                      .arg(table, x, y),
                  keys, readingsFailed(k)))
    return;
  std::vector<double> seen;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    const double p = rs.GetDouble(QStringLiteral("SZ_JQ_WY"));
    const bool known = std::any_of(seen.begin(), seen.end(), [p](double q) { return std::fabs(p - q) < 1e-6; });
    if (!known) {
      if (!seen.empty()) pts.append(CFPoint(-1000.0f, -1000.0f, 0.0f));
      seen.push_back(p);
      m_saConfiningPressures << triaxcurves::pressureText(p);
    }
    pts.append(CFPoint(f(rs.GetDouble(x)), f(rs.GetDouble(y)), 0.0f));
  }
  if (!seen.empty()) pts.append(CFPoint(-1000.0f, -1000.0f, 0.0f));
  rs.Close();
}

void CCurveSheetDxf::ReadTriaxialUUCircles(const QString& zkbh, const QString& sybh, CFPointArray& circles) {
  readTriaxialCircles(Triax::UU, zkbh, sybh, circles);
}
void CCurveSheetDxf::ReadTriaxialCDCircles(const QString& zkbh, const QString& sybh, CFPointArray& circles) {
  readTriaxialCircles(Triax::CD, zkbh, sybh, circles);
}
void CCurveSheetDxf::ReadTriaxialCUCircles(const QString& zkbh, const QString& sybh, CFPointArray& circles) {
  readTriaxialCircles(Triax::CU, zkbh, sybh, circles);
}

void CCurveSheetDxf::readTriaxialCircles(Triax kind, const QString& zkbh, const QString& sybh, CFPointArray& circles) {
  circles.clear();
  if (kind == Triax::CU) m_saPorePressures.clear();
  const int k = int(kind);
  CADORecordset rs(Database());
  const QString sql =
      kind == Triax::CU
          ? QStringLiteral("Select SZ_JQ_WY,SZ_JQ_DYL,SZ_JQ_KXSYL from %1 where GCSY = ? and ZKBH = ? and SYBH = ? and SZ_JQ_DYL > 0 "
                           "and SZ_JQ_SFFZ = -1 and SZ_JQ_SYCY = -1 ORDER BY SZ_JQ_WY")
          : QStringLiteral("Select SZ_JQ_WY,SZ_JQ_DYL from %1 where GCSY = ? and ZKBH = ? and SYBH = ? and SZ_JQ_WY > 0 and "
                           "SZ_JQ_DYL > 0 and SZ_JQ_SFFZ = -1 and SZ_JQ_SYCY = -1 ORDER BY SZ_JQ_WY");
  if (!OpenOrTell(rs, sql.arg(readingsTable(k)), {formHost().Project().id, zkbh, sybh}, readingsFailed(k))) return;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    const double s3 = rs.GetDouble(QStringLiteral("SZ_JQ_WY")), s1 = rs.GetDouble(QStringLiteral("SZ_JQ_DYL"));
    circles.append(CFPoint(f((s1 + s3) / 2.0), f((s1 - s3) / 2.0), 0.0f));
    if (kind == Triax::CU)
      m_saPorePressures << (rs.IsFieldNull(QStringLiteral("SZ_JQ_KXSYL"))
                                ? QString()
                                : sheets::PlainNumber(rs.GetDouble(QStringLiteral("SZ_JQ_KXSYL"))));
  }
  rs.Close();
}

void CCurveSheetDxf::readTriaxialStored(const QString& xColumn, const QString& yColumn, const QString& zkbh,
                                        const QString& sybh, CFPointArray& pts) {
  pts.clear();
  CADODataBase* db = Database();
  if (!db) return;
  CADORecordset rs(db);
  if (!rs.Open(QStringLiteral("select %1,%2 from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?").arg(xColumn, yColumn),
               {formHost().Project().id, zkbh, sybh}) ||
      rs.IsEOF())
    return;
  pts = sheets::PairStoredLists(rs.GetString(xColumn), rs.GetString(yColumn));
  rs.Close();
}

void CCurveSheetDxf::ReadTriaxialUUCurve(const QString& zkbh, const QString& sybh, CFPointArray& pts) {
  readTriaxialStored(QStringLiteral("SZ_NGJNPS_YLCX"), QStringLiteral("SZ_NGJNPS_YLCY"), zkbh, sybh, pts);
}
void CCurveSheetDxf::ReadTriaxialUUEnvelope(const QString& zkbh, const QString& sybh, CFPointArray& pts) {
  readTriaxialStored(QStringLiteral("SZ_NGJNPS_QDBXX"), QStringLiteral("SZ_NGJNPS_QDBXY"), zkbh, sybh, pts);
}
void CCurveSheetDxf::ReadTriaxialCDCurve(const QString& zkbh, const QString& sybh, CFPointArray& pts) {
  readTriaxialStored(QStringLiteral("SZ_GJPS_YLCX"), QStringLiteral("SZ_GJPS_YLCY"), zkbh, sybh, pts);
}
void CCurveSheetDxf::ReadTriaxialCDEnvelope(const QString& zkbh, const QString& sybh, CFPointArray& pts) {
  readTriaxialStored(QStringLiteral("SZ_GJPS_QDBXX"), QStringLiteral("SZ_GJPS_QDBXY"), zkbh, sybh, pts);
}
void CCurveSheetDxf::ReadTriaxialCUPathPoints(const QString& zkbh, const QString& sybh, CFPointArray& pts) {
  readTriaxialStored(QStringLiteral("SZ_GJNPS_YLLJQX"), QStringLiteral("SZ_GJNPS_YLLJQY"), zkbh, sybh, pts);
}
void CCurveSheetDxf::ReadTriaxialCULine(const QString& zkbh, const QString& sybh, CFPointArray& pts, int kind) {
  pts.clear();
  if (kind == 0) readTriaxialStored(QStringLiteral("SZ_GJNPS_YLLJX"), QStringLiteral("SZ_GJNPS_YLLJY"), zkbh, sybh, pts);
  else if (kind == 1) readTriaxialStored(QStringLiteral("SZ_GJNPS_QDBXX"), QStringLiteral("SZ_GJNPS_QDBXY"), zkbh, sybh, pts);
}

void CCurveSheetDxf::ReadTriaxialProperties(const QString& zkbh, const QString& sybh, QStringList& values, int kind) {
  values.clear();
  CADODataBase* db = Database();
  const QVariantList keys{formHost().Project().id, zkbh, sybh};
  std::optional<double> w, wp, ip;
  if (db) {
    CADORecordset rs(db);
    if (rs.Open(QStringLiteral("Select HSL_HSLV from HanShuiLv where GCSY = ? and ZKBH = ? and SYBH = ?"), keys) && !rs.IsEOF())
      w = number(rs, QStringLiteral("HSL_HSLV"));
    rs.Close();
    if (rs.Open(QStringLiteral("Select JXHS_SXZ,JXHS_SXZS from JieXianHanShuiLv where GCSY = ? and ZKBH = ? and SYBH = ?"), keys) &&
        !rs.IsEOF()) {
      wp = number(rs, QStringLiteral("JXHS_SXZ"));
      ip = number(rs, QStringLiteral("JXHS_SXZS"));
    }
    rs.Close();
  }
  values << (w ? text::formatFixed(*w, 1) : QString());
  QString ipText, ilText;
  sheets::IndexTexts(w, wp, ip, &ipText, &ilText);
  values << ipText << ilText;
  QStringList columns;
  if (kind == kPropertiesCU)
    columns = {QStringLiteral("SZ_GJBPSL"), QStringLiteral("SZ_GJBPSJ"), QStringLiteral("SZ_GJBPSYXL"), QStringLiteral("SZ_GJBPSYXJ")};
  else if (kind == kPropertiesUU)
    columns = {QStringLiteral("SZ_NGJNPSL"), QStringLiteral("SZ_NGJNPSJ")};
  else if (kind == kPropertiesCD)
    columns = {QStringLiteral("SZ_GJPSL"), QStringLiteral("SZ_GJPSJ")};
  if (columns.isEmpty()) {
    values << QString() << QString();
    return;
  }
  QStringList strength;
  for (int i = 0; i < columns.size(); ++i) strength << QString();
  if (db) {
    CADORecordset rs(db);
    if (rs.Open(QStringLiteral("Select %1 from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?").arg(columns.join(QLatin1Char(','))),
                keys) &&
        !rs.IsEOF())
      // A value the curve page did not determine is left empty, not printed as 0.0.
      for (int i = 0; i < columns.size(); ++i)
        if (const std::optional<double> v = number(rs, columns[i])) strength[i] = text::formatFixed(*v, 1);
  }
  values << strength;
}
