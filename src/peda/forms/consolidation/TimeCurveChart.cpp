#include "peda/forms/consolidation/TimeCurveChart.h"

#include <QString>

#include "platform/draw/Dxf.h"
#include "platform/text/Numbers.h"

namespace timechart {

namespace {
const QString kStyle = QStringLiteral("Songti");
const QString kDeformationTitle = QStringLiteral("试样变形(mm)");
const QString kSqrtTitle = QStringLiteral("时间平方根法求t90");
const QString kLogTitle = QStringLiteral("时间对数法求t50");
}  // namespace

int byteLength(const QString& text) {
  int n = 0;
  for (QChar c : text) n += c.unicode() > 127 ? 2 : 1;
  return n;
}

void AddSongti(CBase_SGT* dxf) {
  dxf->Add_TrueType_STyle(kStyle, QStringLiteral("宋体"), 0.0f, 0.75f);
  dxf->SetCurStyle(kStyle);
}

void DrawSqrtTimeAxisTitle(CBase_SGT* dxf, double centreX, double y, double h) {
  const QString base = QStringLiteral("t"), power = QStringLiteral("1/2"), unit = QStringLiteral("(min)");
  const double hp = 0.7 * h;  // the exponent, raised by half the title's height
  const double gap = 0.12 * h;
  const double wBase = dxf->GetTextWidth(base, h, 0.75, kStyle);
  const double wPower = dxf->GetTextWidth(power, hp, 0.75, kStyle);
  const double wUnit = dxf->GetTextWidth(unit, h, 0.75, kStyle);
  const double x = centreX - (wBase + gap + wPower + 2.0 * gap + wUnit) / 2.0;
  auto F = [](double v) { return static_cast<float>(v); };
  dxf->Draw_Text(F(x), F(y), F(h), 0.0f, base);
  dxf->Draw_Text(F(x + wBase + gap), F(y + 0.5 * h), F(hp), 0.0f, power);
  dxf->Draw_Text(F(x + wBase + gap + wPower + 2.0 * gap), F(y), F(h), 0.0f, unit);
}

void DrawChart(CBase_SGT* dxf, const timecurve::Chart& chart) {
  using timecurve::Method;
  const timecurve::ChartFrame& f = chart.frame;
  const timecurve::DeformationAxis& d = chart.deformation;
  const bool sqrtChart = f.method == Method::SquareRoot;
  const double L = f.length;
  const double H = f.height;
  const double xl = f.xLeft();
  const double xr = L;
  const double th = L / 20.0;
  auto F = [](double v) { return static_cast<float>(v); };
  auto centred = [&](const QString& t, double height, double from, double to) {
    return (from + to) / 2.0 - dxf->GetTextWidth(t, height, 0.75, kStyle) / 2.0;
  };

  AddSongti(dxf);
  dxf->SetCurColor(QStringLiteral("0"));
  for (int i = 0; i < chart.time.gridX.size(); ++i) {
    const double x = chart.time.gridX[i];
    dxf->Draw_Line(F(x), 0.0f, F(x), F(H), 1.0f);
    const QString label = chart.time.labels.value(i);
    if (label.isEmpty()) continue;
    const double lx = sqrtChart ? x - byteLength(label) * th * 0.25 : x - dxf->GetTextWidth(label, th, 0.75, kStyle) / 2.0;
    dxf->Draw_Text(F(lx), F(-1.5 * th), F(th), 0.0f, label);
  }
  for (int j = 0; j <= d.n + 1; ++j) {
    const double y = j * d.step / d.perUnit;
    dxf->Draw_Line(F(xl), F(y), F(xr), F(y), 1.0f);
    // Every other line is labelled, from the line next to the top one.
    const int m = d.n + 1 - j;
    if (m % 2 == 1)
      dxf->Draw_Text(F(xl - 3.0 * th), F(y - th / 2.0), F(th), 0.0f, text::formatFixed(d.top + m * d.step, 3));
  }
  if (sqrtChart) {
    DrawSqrtTimeAxisTitle(dxf, L / 2.0, -4.0 * th, 1.2 * th);
  } else {
    const QString t = QStringLiteral("t(min)");
    dxf->Draw_Text(F(centred(t, 1.2 * th, xl, xr)), F(-4.0 * th), F(1.2 * th), 0.0f, t);
  }
  dxf->Draw_Text(F(xl - 5.0 * th), F(H / 2.0 - byteLength(kDeformationTitle) * 1.2 * th * 0.25), F(1.2 * th), 90.0f,
                 kDeformationTitle);
  if (sqrtChart)
    dxf->Draw_Text(F(L / 2.0 - byteLength(kSqrtTitle) * 1.3 * th * 0.28), F(-8.0 * th), F(1.3 * th), 0.0f, kSqrtTitle);
  else
    dxf->Draw_Text(F(centred(kLogTitle, 1.3 * th, xl, xr)), F(-8.0 * th), F(1.3 * th), 0.0f, kLogTitle);

  dxf->SetCurColor(QStringLiteral("3"));
  if (chart.points.size() > 1)
    for (const timecurve::ChartPoint& p : chart.points) dxf->Draw_Circle(F(p.at.x()), F(p.at.y()), F(L / 110.0), 1.0f);
}

}  // namespace timechart
