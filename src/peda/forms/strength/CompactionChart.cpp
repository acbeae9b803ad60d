/*
 * Lays out the compaction chart and its measured points through the drawing library. Across, one
 * drawing unit is one unit of moisture counted from the frame's x0; upward, the frame's height H
 * stands for the densities y0 to y1. Text sizes and offsets are multiples of the frame's text
 * height. DrawPoints plots its points as they come, so they must already be in the chart
 * coordinates of the frame that DrawFrame was given.
 */
#include "peda/forms/strength/CompactionChart.h"

#include <QString>

#include "peda/forms/strength/DirectShearCalc.h"
#include "platform/draw/Dxf.h"

namespace compactchart {
namespace {
float bytes(const QString& text) { return static_cast<float>(shearcalc::codePageLength(text)); }
}  // namespace

void DrawFrame(CBase_SGT* dxf, const compactcalc::Frame& f) {
  const float H = f.height, h = f.textHeight();
  const int n = f.lines;
  const float right = static_cast<float>(n - 1);
  for (int i = 0; i < n; ++i) {
    const float x = static_cast<float>(i);
    dxf->Draw_Line(x, 0.0f, x, H, 1.0f);
    if (i % 2 != 0) continue;
    const QString label = QString::asprintf("%.0f", static_cast<double>(f.x0 + x));
    // Centres the label under its line, taking half a text height per byte: "12" is reckoned h
    // wide and starts h/2 to the left.
    dxf->Draw_Text(x - bytes(label) * h * 0.5f / 2.0f, -1.5f * h, h, 0.0f, label);
  }
  for (int j = 0; j <= 15; ++j) {
    const float y = static_cast<float>(j) * H / 15.0f;
    dxf->Draw_Line(0.0f, y, right, y, 1.0f);
    if (j % 5 != 0) continue;
    const QString label = QString::asprintf("%.2f", static_cast<double>(f.y0 + j * (f.y1 - f.y0) / 15.0f));
    dxf->Draw_Text(-2.5f * h, y - h / 2.0f, h, 0.0f, label);
  }
  const QString xTitle = QStringLiteral("含水率(%1)").arg(QLatin1Char('%'));
  dxf->Draw_Text(right / 2.0f - 1.2f * h * bytes(xTitle) * 0.5f / 2.0f, -4.0f * h, 1.2f * h, 0.0f, xTitle);
  const QString yTitle = QStringLiteral("干密度(g/cm )");
  const float w = 1.2f * h * bytes(yTitle) * 0.6f;
  const float yx = -3.5f * h, yy = H / 2.0f - w / 2.0f;
  dxf->Draw_Text(yx, yy, 1.2f * h, 90.0f, yTitle);
  // The superscript of cm3 follows "cm" as the font sets it.
  const double upToCm = dxf->GetTextWidth(QStringLiteral("干密度(g/cm"), 1.2 * h, 0.75, QStringLiteral("Songti"));
  // Without a positive measured width, the 3 is placed from the estimated length w instead.
  const float y3 = upToCm > 0.0 ? yy + static_cast<float>(upToCm) : yy + w - 1.9f * h;
  dxf->Draw_Text(yx - 0.3f * h, y3, 0.7f * h, 90.0f, QStringLiteral("3"));
  // The title ρd-ω关系曲线 in three pieces, so that the subscript d sits
  // between ρ and the rest whatever the font's width of ρ.
  const QString rho = QStringLiteral("ρ"), rest = QStringLiteral("-ω关系曲线");
  const float th = 1.3f * h, sh = 0.65f * h;
  const float wRho = static_cast<float>(dxf->GetTextWidth(rho, th, 0.75, QStringLiteral("Songti")));
  const float wSub = static_cast<float>(dxf->GetTextWidth(QStringLiteral("d"), sh, 0.75, QStringLiteral("Songti")));
  const float wRest = static_cast<float>(dxf->GetTextWidth(rest, th, 0.75, QStringLiteral("Songti")));
  // Each piece is measured at its own height, so the sum centres the whole title.
  const float tx = right / 2.0f - (wRho + wSub + wRest) / 2.0f, ty = -8.0f * h;
  dxf->Draw_Text(tx, ty, th, 0.0f, rho);
  dxf->Draw_Text(tx + wRho, ty - 0.2f * h, sh, 0.0f, QStringLiteral("d"));
  dxf->Draw_Text(tx + wRho + wSub, ty, th, 0.0f, rest);
}

void DrawPoints(CBase_SGT* dxf, const QVector<QPointF>& chartPoints, const compactcalc::Frame& f) {
  dxf->SetCurColor(QStringLiteral("3"));
  for (const QPointF& p : chartPoints)
    dxf->Draw_Circle(static_cast<float>(p.x()), static_cast<float>(p.y()), f.height / 120.0f, 1.0f);
}

}  // namespace compactchart
