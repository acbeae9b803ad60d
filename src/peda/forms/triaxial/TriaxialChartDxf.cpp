/*
 * Renders the laid-out charts through a CBase_SGT drawing: DrawFrame puts down the grid, labels
 * and titles, and the other functions add markers, legend, path circles or Mohr circles on the
 * same coordinates. Points must already be in drawing units. The mark functions set colour 3 and
 * leave it current, but they choose no text style, so DrawFrame or AddSongti has to run before
 * DrawStrainMarks for its texts to use Songti. A null drawing is ignored by all the drawing entry
 * points except AddSongti.
 */
#include "peda/forms/triaxial/TriaxialChartDxf.h"

#include <QString>
#include <cmath>

#include "platform/draw/Dxf.h"

namespace triaxchart {

namespace {

float f(double v) { return static_cast<float>(v); }

void text(CBase_SGT* dxf, double x, double y, double height, double angle, const QString& t) {
  // Layouts leave some tick labels empty on purpose; these produce no text entity.
  if (!t.isEmpty()) dxf->Draw_Text(f(x), f(y), f(height), f(angle), t);
}

// A text centred on x.
void centred(CBase_SGT* dxf, double x, double y, double height, const QString& t) {
  text(dxf, x - textWidth(t, height) / 2.0, y, height, 0.0, t);
}

// "(σ'1+σ'3)/2" or "(σ'1-σ'3)/2" in pieces, then "(kPa)" where six blanks
// after (tx, ty) end as the drawings estimate them: a font's own blanks are
// narrower and would put the unit into the fraction.
void fractionTitle(CBase_SGT* dxf, double tx, double ty, double h, bool vertical) {
  const QString unit = QStringLiteral("(kPa)");
  // Six blanks at 1.2 h come to 3.6 h, just past the fraction bar of 3.5 h, so the unit starts
  // clear of the bar.
  const double blanks = textWidth(QStringLiteral("      "), 1.2 * h);
  // σ is two bytes in GBK, so u is 1.2 h. The pieces of the numerator are placed in multiples of
  // it, and the last one, at 2.5 u = 3.0 h, still lies over the bar.
  const double u = textWidth(QStringLiteral("σ"), 1.2 * h);
  if (!vertical) {
    text(dxf, tx + blanks, ty, 1.2 * h, 0.0, unit);
    dxf->Draw_Line(f(tx), f(ty + 0.6 * h), f(tx + 3.5 * h), f(ty + 0.6 * h), 1.0f);
    text(dxf, tx, ty + 0.6 * h, 1.2 * h, 0.0, QStringLiteral("σ"));
    text(dxf, tx + 0.8 * u, ty + 0.8 * h, 1.0 * h, 0.0, QStringLiteral("'"));
    text(dxf, tx + 0.9 * u, ty + 0.8 * h, 0.5 * h, 0.0, QStringLiteral("1"));
    text(dxf, tx + 1.2 * u, ty + 0.6 * h, 1.2 * h, 0.0, QStringLiteral("+"));
    text(dxf, tx + 1.6 * u, ty + 0.6 * h, 1.2 * h, 0.0, QStringLiteral("σ"));
    text(dxf, tx + 2.4 * u, ty + 0.8 * h, 1.0 * h, 0.0, QStringLiteral("'"));
    text(dxf, tx + 2.5 * u, ty + 0.8 * h, 0.5 * h, 0.0, QStringLiteral("3"));
    text(dxf, tx + 1.5 * h, ty - 0.6 * h, 0.9 * h, 0.0, QStringLiteral("2"));
    return;
  }
  // The same layout turned by 90 degrees: what ran along x now runs up y, and what stood above the
  // baseline now lies to the left, at smaller x. The operator here is a minus.
  text(dxf, tx, ty + blanks, 1.2 * h, 90.0, unit);
  dxf->Draw_Line(f(tx - 0.6 * h), f(ty), f(tx - 0.6 * h), f(ty + 3.5 * h), 1.0f);
  text(dxf, tx - 0.7 * h, ty, 1.2 * h, 90.0, QStringLiteral("σ"));
  text(dxf, tx - 0.8 * h, ty + 0.8 * u, 1.0 * h, 90.0, QStringLiteral("'"));
  text(dxf, tx - 0.8 * h, ty + 0.9 * u, 0.5 * h, 90.0, QStringLiteral("1"));
  text(dxf, tx - 0.6 * h, ty + 1.2 * u, 1.2 * h, 90.0, QStringLiteral("-"));
  text(dxf, tx - 0.7 * h, ty + 1.6 * u, 1.2 * h, 90.0, QStringLiteral("σ"));
  text(dxf, tx - 0.8 * h, ty + 2.4 * u, 1.0 * h, 90.0, QStringLiteral("'"));
  text(dxf, tx - 0.8 * h, ty + 2.5 * u, 0.5 * h, 90.0, QStringLiteral("3"));
  text(dxf, tx + 0.6 * h, ty + 1.3 * u, 0.9 * h, 90.0, QStringLiteral("2"));
}

// The hollow symbols (○ ◇ □ △) thin to a hairline as glyphs of marker
// height, under the curve drawn through them: they are drawn as outlines of
// the same size instead, which every renderer and CAD program shows.
bool hollowMarker(int curve) {
  // These indices are positions in the list markers() returns, so a change to its order must be
  // made here and in drawHollowMarker as well.
  const int k = (curve % 8 + 8) % 8;
  return k == 3 || k == 4 || k == 6 || k == 7;
}

void drawHollowMarker(CBase_SGT* dxf, int curve, double x, double y, double size) {
  // The offsets below count from the data point itself, so the outline is centred on it and spans
  // the full marker size, without the corner shift that markerPlace applies to glyphs.
  const double r = size / 2.0;
  CFPointArray outline;
  auto at = [&](double dx, double dy) { outline.append(CFPoint(f(x + dx), f(y + dy), 0.0f)); };
  switch ((curve % 8 + 8) % 8) {
    case 3: dxf->Draw_Circle(f(x), f(y), f(r), 1.0f); return;
    case 4: at(0, r), at(r, 0), at(0, -r), at(-r, 0); break;
    case 6: at(-r, -r), at(r, -r), at(r, r), at(-r, r); break;
    // Callers come here only for hollow markers, so this case is index 7, the triangle.
    default: at(-r, -r), at(r, -r), at(0, r); break;
  }
  dxf->Draw_Pline(outline, 0.0f, true);
}

}  // namespace

void AddSongti(CBase_SGT* dxf) {
  dxf->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0.0f, 0.75f);
  dxf->SetCurStyle(QStringLiteral("Songti"));
}

void DrawFrame(CBase_SGT* dxf, const Chart& c) {
  if (!dxf || !c.drawn || c.xTicks.empty() || c.yTicks.empty()) return;
  AddSongti(dxf);
  const double h = c.textHeight;
  // The grid spans the first to the last tick of each axis, not the chart's width and height, so
  // the ticks must be in ascending order.
  const double x0 = c.xTicks.front(), xn = c.xTicks.back(), y0 = c.yTicks.front(), yn = c.yTicks.back();
  for (size_t i = 0; i < c.xTicks.size(); ++i) {
    dxf->Draw_Line(f(c.xTicks[i]), f(y0), f(c.xTicks[i]), f(yn), 1.0f);
    if (i < size_t(c.xLabels.size())) centred(dxf, c.xTicks[i], y0 - 1.5 * h, h, c.xLabels[qsizetype(i)]);
  }
  for (size_t j = 0; j < c.yTicks.size(); ++j) {
    dxf->Draw_Line(f(x0), f(c.yTicks[j]), f(xn), f(c.yTicks[j]), 1.0f);
    if (j < size_t(c.yLabels.size())) text(dxf, x0 - 2.5 * h, c.yTicks[j] - h / 2.0, h, 0.0, c.yLabels[qsizetype(j)]);
  }
  if (c.fractionTitles) {
    // This text is only measured, never drawn: the blanks stand for the fraction, so its 11 bytes
    // give 6.6 h as the length of the whole title, which is then centred on the axis.
    const QString tail = QStringLiteral("      (kPa)");
    const double w = textWidth(tail, 1.2 * h);
    fractionTitle(dxf, (x0 + xn) / 2.0 - w / 2.0, y0 - 4.0 * h, h, false);
    fractionTitle(dxf, x0 - 3.5 * h, (y0 + yn) / 2.0 - w / 2.0, h, true);
  } else {
    centred(dxf, (x0 + xn) / 2.0, y0 - 4.0 * h, 1.2 * h, c.xTitle);
    text(dxf, x0 - 3.5 * h, (y0 + yn) / 2.0 - textWidth(c.yTitle, 1.2 * h) / 2.0, 1.2 * h, 90.0, c.yTitle);
  }
  centred(dxf, (x0 + xn) / 2.0, y0 - 8.0 * h, 1.3 * h, c.title);
}

void DrawStrainMarks(CBase_SGT* dxf, const Chart& c, const std::vector<triaxcurves::Curve>& curves,
                     const std::vector<double>& pressures) {
  if (!dxf || !c.drawn) return;
  dxf->SetCurColor(QStringLiteral("3"));
  for (size_t k = 0; k < curves.size(); ++k)
    for (const triaxcurves::Point& p : curves[k]) {
      // Markers scale with the chart height alone. Only the height of this place is used for
      // hollow symbols, its corner only for glyphs.
      const Place m = markerPlace(p.x, p.y, c.height);
      if (hollowMarker(int(k))) drawHollowMarker(dxf, int(k), p.x, p.y, m.height);
      else text(dxf, m.x, m.y, m.height, 0.0, markerOf(int(k)));
    }
  // Legend line k carries the marker of curve k, so the pressures must be in the same order as the
  // curves. The loops are separate, and a pressure whose curve has no points still gets its line.
  for (size_t k = 0; k < pressures.size(); ++k) {
    const Place l = legendPlace(int(k), c.height);
    text(dxf, l.x, l.y, l.height, 0.0, legendLine(int(k), pressures[k]));
  }
}

void DrawPathMarks(CBase_SGT* dxf, const Chart& c, const std::vector<triaxcurves::Curve>& curves) {
  if (!dxf || !c.drawn) return;
  dxf->SetCurColor(QStringLiteral("3"));
  const float r = f(c.height / 110.0);
  for (const triaxcurves::Curve& curve : curves)
    for (const triaxcurves::Point& p : curve) dxf->Draw_Circle(f(p.x), f(p.y), r, 1.0f);
}

void DrawMohrCircles(CBase_SGT* dxf, const std::vector<triaxenv::FailureRow>& rows, bool effective) {
  // A single failure row draws nothing, since an envelope needs at least two circles.
  if (!dxf || rows.size() < 2) return;
  dxf->SetCurColor(QStringLiteral("3"));
  // The circles stand on the σ axis at y = 0, in kPa as the envelope chart's units: σ1 = 300 and
  // σ3 = 100 give centre 200 and radius 100.
  for (const triaxenv::FailureRow& r : rows)
    dxf->Draw_Arc(f((r.sigma1 + r.sigma3) / 2.0), 0.0f, f((r.sigma1 - r.sigma3) / 2.0), 0.0f, 180.0f, 1.0f);
  if (!effective) return;
  // The line types are added before one of them is selected by name.
  dxf->Add_Default_LineType();
  dxf->SetCurLType(QStringLiteral("DASHED"));
  for (const triaxenv::FailureRow& r : rows) {
    // A reading of 0 leaves the circle where it is; a negative one (dilation) moves it right.
    if (!r.pore || std::fabs(*r.pore) <= 1e-6) continue;
    // Pore pressure lowers both principal stresses equally, so the circle moves but keeps its
    // radius: with 40 kPa the centre goes from 200 to 160.
    dxf->Draw_Arc(f((r.sigma1 + r.sigma3) / 2.0 - *r.pore), 0.0f, f((r.sigma1 - r.sigma3) / 2.0), 0.0f, 180.0f, 30.0f);
  }
  // Restores the line type, or whatever is drawn next would be dashed too.
  dxf->SetCurLType(QStringLiteral("BYLAYER"));
}

}  // namespace triaxchart
