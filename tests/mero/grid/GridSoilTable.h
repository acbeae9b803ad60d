#pragma once
// A soil test record table as the record builders make it: two heading
// rows with merged group headings, quantity symbols with subscripts and
// superscripts, boreholes merged down their specimens, and a marked value.
// Used by the widget, print and export tests.

#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>

#include "mero/grid/CGridModel.h"
#include "mero/grid/GridRender.h"

namespace soil {

inline GridLogFont font(int pixels, const QString& face = QStringLiteral("宋体"), int weight = 400) {
  GridLogFont f;
  f.lfHeight = -pixels;
  f.lfFaceName = face;
  f.lfWeight = weight;
  return f;
}

// Column headings: row 1 groups, row 2 quantities.
struct Heading {
  QString top;
  QString bottom;  // empty: the top heading covers both rows
  int width;
};

inline const QVector<Heading>& headings() {
  static const QVector<Heading> h = {
      {QStringLiteral("钻孔编号"), QString(), 64},
      {QStringLiteral("土样编号"), QString(), 64},
      {QStringLiteral("取土深度\r\n(m)"), QString(), 62},
      {QStringLiteral("含水率试验"), QStringLiteral("盒号"), 40},
      {QString(), QStringLiteral("湿土质量\r\n(g)"), 64},
      {QString(), QStringLiteral("干土质量\r\n(g)"), 64},
      {QString(), QStringLiteral("!w(%)"), 48},
      {QStringLiteral("密度试验"), QStringLiteral("!ρ(g/cm@3!)"), 80},
      {QString(), QStringLiteral("!ρ$d!(g/cm@3!)"), 80},
      {QString(), QStringLiteral("!γ$d!(kN/m@3!)"), 84},
      {QStringLiteral("备注"), QString(), 44},
  };
  return h;
}

// One specimen row: borehole, specimen, depth, box, wet, dry, w, ρ, ρd, γd, remark.
inline QStringList specimen(int i) {
  const QString hole = QStringLiteral("ZK%1").arg(i / 4 + 1);
  const double depth = 1.5 + i * 0.8;
  const double wet = 48.62 + (i % 5) * 3.17, dry = wet / (1.0 + 0.18 + (i % 7) * 0.021);
  const double w = (wet - dry) / dry * 100.0;
  const double rho = 1.86 + (i % 6) * 0.03, rhod = rho / (1.0 + w / 100.0);
  return {hole,
          QStringLiteral("%1-%2").arg(hole).arg(i % 4 + 1),
          QStringLiteral("%1~%2").arg(depth, 0, 'f', 1).arg(depth + 0.2, 0, 'f', 1),
          QString::number(101 + i),
          QString::number(wet, 'f', 2),
          QString::number(dry, 'f', 2),
          QString::number(w, 'f', 1),
          QString::number(rho, 'f', 2),
          QString::number(rhod, 'f', 2),
          QString::number(rhod * 9.81, 'f', 1),
          i % 9 == 4 ? QStringLiteral("含砂") : QString()};
}

// The table with nSpecimens body rows; boreholes of four specimens each are
// merged in column 1; the water content of the third specimen is marked.
// Row heights 25, heading rows 30 and 36.
inline void build(CGridModel& g, int nSpecimens) {
  const QSignalBlocker quiet(&g);
  const int cols = static_cast<int>(headings().size()) + 1;
  g.m_lfDefault = font(12);
  g.SetRowCount(3 + nSpecimens);
  g.SetColumnCount(cols);
  g.SetFixedRowCount(3);
  g.SetFixedColumnCount(1);
  g.SetColumnWidth(0, 32);
  g.SetRowHeight(0, 20);
  g.SetRowHeight(1, 30);
  g.SetRowHeight(2, 36);
  for (int c = 1; c < cols; ++c) {
    const Heading& h = headings().at(c - 1);
    g.SetColumnWidth(c, h.width);
    g.SetItemText(1, c, h.top);
    g.SetItemText(2, c, h.bottom);
    for (int r = 1; r <= 2; ++r) {
      g.SetItemFont(r, c, font(15));
      g.SetItemFormat(r, c,
                      h.top.contains(QStringLiteral("\r\n")) || h.bottom.contains(QStringLiteral("\r\n"))
                          ? GRID_FMT_CENTER | GRID_FMT_WORDBREAK
                          : GRID_FMT_DEFAULT);
    }
  }
  // Headings: single ones cover both rows, groups span their columns.
  for (int c = 1; c < cols; ++c)
    if (headings().at(c - 1).bottom.isEmpty()) g.MergeCells(1, c, 2, c);
  g.MergeCells(1, 4, 1, 7);
  g.MergeCells(1, 8, 1, 10);
  for (int i = 0; i < nSpecimens; ++i) {
    const QStringList v = specimen(i);
    for (int c = 1; c < cols; ++c) {
      g.SetItemText(3 + i, c, v.at(c - 1));
      g.SetItemFont(3 + i, c, font(12));
    }
  }
  // A value left out of the statistics is marked pure blue.
  if (nSpecimens > 2) g.SetItemBkColour(5, 7, 0x00FF0000u);
  for (int first = 0; first < nSpecimens; first += 4)
    g.MergeCells(3 + first, 1, 3 + std::min(first + 3, nSpecimens - 1), 1);
  g.SetModified(false);
}

inline GridTextSettings textSettings() {
  GridTextSettings s;
  s.fHeaderPointSize = 11.0f;
  s.fBodyPointSize = 9.0f;
  s.strHeaderFaceName = QStringLiteral("宋体");
  s.strBodyFaceName = QStringLiteral("宋体");
  return s;
}

}  // namespace soil
