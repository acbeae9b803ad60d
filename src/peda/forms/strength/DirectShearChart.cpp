#include "peda/forms/strength/DirectShearChart.h"

#include <QString>
#include <algorithm>

#include "platform/draw/Dxf.h"

namespace shearchart {
namespace {
// Width of a label as the chart places it: bytes in the code page × height × factor.
float labelWidth(const QString& text, float height, float factor) {
  return static_cast<float>(shearcalc::codePageLength(text)) * height * factor;
}
}  // namespace

void AddSongti(CBase_SGT* dxf) {
  dxf->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0.0f, 0.75f);
  dxf->SetCurStyle(QStringLiteral("Songti"));
}

bool DrawChart(CBase_SGT* dxf, const QVector<float>& pressures, const QVector<float>& strengths,
               shearcalc::ChartAxes* axes) {
  shearcalc::ChartAxes a;
  if (!shearcalc::chartAxes(pressures, strengths, &a)) return false;
  *axes = a;
  AddSongti(dxf);
  dxf->SetCurColor(QStringLiteral("0"));
  const float h = a.textHeight;
  for (int i = 0; i <= a.nx; ++i) {
    const float x = 50.0f * i;
    dxf->Draw_Line(x, 0.0f, x, a.yLength, 1.0f);
    if (i % 2 != 0) continue;
    const QString label = QString::number(static_cast<int>(x));
    dxf->Draw_Text(x - labelWidth(label, h, 0.5f) / 2.0f, 0.0f - 1.5f * h, h, 0.0f, label);
  }
  // The strength axis names the value of each of its gridlines, from 0, as
  // long as the labels fit between the lines (else every other one); the
  // labels end half a text height left of the axis.
  const bool everyLine = 50.0f >= 1.2f * h;
  for (int i = 0; i <= a.ny; ++i) {
    const float y = 50.0f * i;
    dxf->Draw_Line(0.0f, y, a.xLength, y, 1.0f);
    if (!everyLine && i % 2 != 0) continue;
    const QString label = QString::number(static_cast<int>(y));
    dxf->Draw_Text(0.0f - 0.5f * h - labelWidth(label, h, 0.5f), y - h / 2.0f, h, 0.0f, label);
  }
  const QString xTitle = QStringLiteral("垂直压力(kPa)");
  dxf->Draw_Text(a.xLength / 2.0f - labelWidth(xTitle, 1.2f * h, 0.5f) / 2.0f, 0.0f - 4.0f * h, 1.2f * h, 0.0f, xTitle);
  const QString yTitle = QStringLiteral("抗剪强度s(kPa)");
  dxf->Draw_Text(0.0f - 3.0f * h, a.yLength / 2.0f - labelWidth(yTitle, 1.2f * h, 0.5f) / 2.0f, 1.2f * h, 90.0f, yTitle);
  const QString title = QStringLiteral("抗剪强度与垂直压力关系曲线");
  dxf->Draw_Text(a.xLength / 2.0f - labelWidth(title, 1.3f * h, 0.6f) / 2.0f, 0.0f - 8.0f * h, 1.3f * h, 0.0f, title);

  dxf->SetCurColor(QStringLiteral("3"));
  const float r = a.xLength / 160.0f;
  const int n = static_cast<int>(std::min(pressures.size(), strengths.size()));
  for (int i = 0; i < n; ++i) dxf->Draw_Circle(pressures[i], strengths[i], r, 1.0f);
  return true;
}

}  // namespace shearchart
