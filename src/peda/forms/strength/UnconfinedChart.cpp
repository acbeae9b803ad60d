/*
 * Draws the fixed part of the square stress-strain chart into a drawing, then the readings as
 * one-character texts. Both axes run from 0 to the scale's length L, and every text height and
 * offset is a fraction of L, so the layout keeps its proportions at any scale. DrawFrame converts
 * its stress ticks through the scale's k itself, while DrawMarkers takes points already divided by
 * k.
 */
#include "peda/forms/strength/UnconfinedChart.h"

#include <QString>

#include "peda/forms/strength/DirectShearCalc.h"
#include "platform/draw/Dxf.h"

namespace unconfinedchart {
namespace {
float bytes(const QString& text) { return static_cast<float>(shearcalc::codePageLength(text)); }
}  // namespace

void DrawFrame(CBase_SGT* dxf, const unconfinedcalc::ChartScale& s) {
  const float L = s.length, h = s.textHeight();
  for (int i = 0; i < s.xTicks; ++i) {
    const float t = static_cast<float>(i * s.xStep);
    dxf->Draw_Line(t, 0.0f, t, L, 1.0f);
    const QString label = QString::asprintf("%.0f", static_cast<double>(t));
    // Centred on its grid line by taking off half the estimated width, bytes · h · 0.5: "10" at h
    // = 1 starts at t - 0.5.
    dxf->Draw_Text(t - bytes(label) * h * 0.5f / 2.0f, -1.5f * h, h, 0.0f, label);
  }
  for (int i = 0; i < s.yTicks; ++i) {
    // The line lies at stress / k but its label is in kPa: with yStep 50 and k 10, tick 2 lies at
    // 10 and reads 100.
    const float t = i == 0 ? 0.0f : s.yTick(i);
    dxf->Draw_Line(0.0f, t, L, t, 1.0f);
    dxf->Draw_Text(-2.0f * h, t - h / 2.0f, h, 0.0f, QString::number(s.yStep * i));
  }
  const QString xTitle = QStringLiteral("轴向应变(%1)").arg(QLatin1Char('%'));
  dxf->Draw_Text(L / 2.0f - bytes(xTitle) * 1.2f * h * 0.5f / 2.0f, -4.0f * h, 1.2f * h, 0.0f, xTitle);
  const QString yTitle = QStringLiteral("轴向应力(kPa)");
  dxf->Draw_Text(-3.0f * h, L / 2.0f - bytes(yTitle) * 1.2f * h * 0.5f / 2.0f, 1.2f * h, 90.0f, yTitle);
  const QString title = QStringLiteral("轴向应力与轴向应变关系曲线");
  dxf->Draw_Text(L / 2.0f - bytes(title) * 1.3f * h * 0.56f / 2.0f, -8.0f * h, 1.3f * h, 0.0f, title);
  const QString legend = QStringLiteral("■─原状试样; ◆─重塑试样");
  dxf->Draw_Text(L / 2.0f - bytes(legend) * 0.9f * h * 0.56f / 2.0f, -10.0f * h, 0.9f * h, 0.0f, legend);
}

void DrawMarkers(CBase_SGT* dxf, const QVector<QPointF>& undisturbed, const QVector<QPointF>& remoulded,
                 const unconfinedcalc::ChartScale& s) {
  const float size = s.length / 35.0f;
  dxf->SetCurColor(QStringLiteral("3"));
  auto mark = [&](const QVector<QPointF>& points, const QString& sign) {
    for (const QPointF& p : points)
      dxf->Draw_Text(static_cast<float>(p.x()) - size / 2.0f, static_cast<float>(p.y()) - size / 2.0f, size, 0.0f, sign);
  };
  mark(undisturbed, QStringLiteral("■"));
  mark(remoulded, QStringLiteral("◆"));
}

}  // namespace unconfinedchart
