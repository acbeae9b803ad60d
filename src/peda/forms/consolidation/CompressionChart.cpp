/*
 * Draws the static background of a compression chart from a geometry the caller has already
 * computed, in one of two layouts chosen by g.logScale. DrawChart sets the text style and the
 * colour first, because the lines and labels take the drawing's current colour, then draws the
 * vertical pressure lines, the void-ratio lines shared by both layouts, the titles and last the
 * point circles in a second colour. Text heights, offsets and circle radii are fractions of
 * g.extent, so they scale with the chart. The grid starts at the origin, and the axis labels and
 * titles lie at negative coordinates outside it.
 */
#include "peda/forms/consolidation/CompressionChart.h"

#include <QString>
#include <cmath>

#include "platform/draw/Dxf.h"
#include "platform/text/Numbers.h"

namespace gjchart {
namespace {
const QString kStyle = QStringLiteral("Songti");

// Width of a label as the e~p chart estimates it: bytes in the code page × height × factor.
float estimatedWidth(const QString& text, float height, float factor) {
  // Characters below 0x80 count one byte and all others two, so a two-digit label at height 10
  // with factor 0.5 is taken as 2 × 10 × 0.5 = 10 wide.
  int bytes = 0;
  for (const QChar c : text) bytes += c.unicode() < 0x80 ? 1 : 2;
  return static_cast<float>(bytes) * height * factor;
}

float measuredWidth(const CBase_SGT* dxf, const QString& text, float height) {
  return static_cast<float>(dxf->GetTextWidth(text, height, 0.75, kStyle));
}

void drawVoidRatioLines(CBase_SGT* dxf, const gjcompress::ChartGeometry& g, float h) {
  const float width = static_cast<float>(g.extent);
  for (int i = 0; i <= g.y.m + 1; ++i) {
    const float y = static_cast<float>(i * g.y.step / g.y.yScale);
    dxf->Draw_Line(0.0f, y, width, y, 1.0f);
    // Every other line is labelled, so the labels never crowd.
    const QString label = i % 2 == 1 ? text::formatFixed(i * g.y.step + g.y.eBottom, 2) : QString();
    if (!label.isEmpty()) dxf->Draw_Text(-3.0f * h, y - h / 2.0f, h, 0.0f, label);
  }
}
}  // namespace

void AddSongti(CBase_SGT* dxf) {
  dxf->Add_TrueType_STyle(kStyle, QStringLiteral("宋体"), 0.0f, 0.75f);
  dxf->SetCurStyle(kStyle);
}

void DrawChart(CBase_SGT* dxf, const gjcompress::ChartGeometry& g) {
  AddSongti(dxf);
  dxf->SetCurColor(QStringLiteral("0"));
  const float width = static_cast<float>(g.extent);
  const float height = 1.3f * width;
  const float h = width / 20.0f;
  const QString e = QStringLiteral("e");
  if (!g.logScale) {
    for (int i = 0; i <= g.ep.n + 1; ++i) {
      const float x = static_cast<float>(i * g.ep.step);
      dxf->Draw_Line(x, 0.0f, x, height, 1.0f);
      const QString label = text::formatFixed(i * g.ep.step, 0);
      dxf->Draw_Text(x - estimatedWidth(label, h, 0.5f) / 2.0f, -1.5f * h, h, 0.0f, label);
    }
    drawVoidRatioLines(dxf, g, h);
    const QString xTitle = QStringLiteral("p(100kPa)");
    dxf->Draw_Text(width / 2.0f - estimatedWidth(xTitle, 1.2f * h, 0.5f) / 2.0f, -4.0f * h, 1.2f * h, 0.0f, xTitle);
    dxf->Draw_Text(-5.0f * h, height / 2.0f - estimatedWidth(e, 1.2f * h, 0.5f) / 2.0f, 1.2f * h, 0.0f, e);
    const QString title = QStringLiteral("e～p 关系曲线");
    dxf->Draw_Text(width / 2.0f - estimatedWidth(title, 1.3f * h, 0.56f) / 2.0f, -8.0f * h, 1.3f * h, 0.0f, title);
  } else {
    const auto& grid = g.log.gridPressures;
    for (size_t i = 0; i < grid.size(); ++i) {
      const float x = static_cast<float>(gjcompress::logX(grid[i]));
      dxf->Draw_Line(x, 0.0f, x, height, 1.0f);
      // These indexes are tied to the layout of gridPressures: the other lines stay unlabelled,
      // and a changed grid needs them changed too.
      if (i == 0 || i == 9 || i == 18) {
        const QString label = text::formatFixed(grid[i], 0);
        dxf->Draw_Text(x - measuredWidth(dxf, label, h) / 2.0f, -1.5f * h, h, 0.0f, label);
      }
    }
    drawVoidRatioLines(dxf, g, h);
    const QString xTitle = QStringLiteral(" p(kPa)");
    dxf->Draw_Text(width / 2.0f - measuredWidth(dxf, xTitle, h) / 2.0f, -4.0f * h, 1.2f * h, 0.0f, xTitle);
    dxf->Draw_Text(-5.0f * h, height / 2.0f - estimatedWidth(e, 1.2f * h, 0.5f) / 2.0f, 1.2f * h, 0.0f, e);
    const QString title = QStringLiteral("e～logp 关系曲线");
    dxf->Draw_Text(width / 2.0f - measuredWidth(dxf, title, h) / 2.0f, -8.0f * h, 1.3f * h, 0.0f, title);
  }
  // The measured points (the initial state in front is not measured).
  dxf->SetCurColor(QStringLiteral("3"));
  // Entry 0 is the initial state, so a plot of three entries has two measured points and gets
  // circles, while a plot of two entries gets none.
  if (g.plot.size() - 1 >= 2) {
    const float r = width / 110.0f;
    for (int i = 1; i < g.plot.size(); ++i) dxf->Draw_Circle(g.plot[i].x, g.plot[i].y, r, 1.0f);
  }
}

}  // namespace gjchart
