#pragma once
// Helpers shared by the grid tests: a recorder of the model's signals, a
// check of the merge invariants written independently of the model, and a
// compact list of the masters of a grid.

#include <QStringList>
#include <ostream>

#include "mero/grid/CGridModel.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}

// Records what a model reports.
struct GridSignals {
  QStringList messages;
  int modified = 0;
  explicit GridSignals(CGridModel& model) {
    QObject::connect(&model, &CGridModel::message, &model, [this](const QString& t) { messages << t; });
    QObject::connect(&model, &CGridModel::modified, &model, [this] { ++modified; });
  }
};

// Empty when every cell is free, a master or covered; every master's range
// lies in the grid with all its other cells linked to it; and every covered
// cell lies in the range of the master it links to. Otherwise the first
// fault found.
inline QString mergeFaults(const CGridModel& g) {
  for (int r = 0; r < g.GetRowCount(); ++r) {
    for (int c = 0; c < g.GetColumnCount(); ++c) {
      const CGridCell* cell = g.GetCell(r, c);
      const QString at = QStringLiteral("(%1,%2)").arg(r).arg(c);
      if (cell->GetMergeState() == 0) return at + QStringLiteral(" in no merge class");
      if (cell->IsMergeMaster()) {
        const int lastRow = r + cell->m_nRowSpan - 1, lastCol = c + cell->m_nColSpan - 1;
        if (lastRow >= g.GetRowCount() || lastCol >= g.GetColumnCount())
          return at + QStringLiteral(" spans past the end");
        for (int rr = r; rr <= lastRow; ++rr)
          for (int cc = c; cc <= lastCol; ++cc)
            if ((rr != r || cc != c) && g.GetCell(rr, cc)->m_idMaster != CCellID(r, c))
              return QStringLiteral("(%1,%2) in the range of %3 is not linked to it").arg(rr).arg(cc).arg(at);
      }
      if (cell->IsCovered()) {
        const CCellID m = cell->m_idMaster;
        const CGridCell* master = g.GetCell(m.row, m.col);
        if (!master || !master->IsMergeMaster()) return at + QStringLiteral(" links to no master");
        if (!master->GetMergeRange(m.row, m.col).InRange(r, c)) return at + QStringLiteral(" lies outside its master's range");
      }
    }
  }
  return QString();
}

// "row,col rowspan x colspan" of every master, in row order.
inline QStringList masters(const CGridModel& g) {
  QStringList out;
  for (int r = 0; r < g.GetRowCount(); ++r)
    for (int c = 0; c < g.GetColumnCount(); ++c)
      if (const CGridCell* cell = g.GetCell(r, c); cell->IsMergeMaster())
        out << QStringLiteral("%1,%2 %3x%4").arg(r).arg(c).arg(cell->m_nRowSpan).arg(cell->m_nColSpan);
  return out;
}

// Writes "r.c" into every body cell so that moved cells can be told apart.
inline void fillPositions(CGridModel& g) {
  for (int r = 1; r < g.GetRowCount(); ++r)
    for (int c = 1; c < g.GetColumnCount(); ++c) g.SetItemText(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
}
