#include "mero/grid/GridClipboard.h"

#include "mero/grid/CGridModel.h"

namespace {

QString quoteIfNeeded(QString v) {
  v.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (!v.contains(u'\t') && !v.contains(u'\n') && !v.contains(u'\r') && !v.startsWith(u'"')) return v;
  v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + v + u'"';
}

QString cellValue(QString v) {
  v = v.trimmed();
  // Cell texts break lines with CR LF; a lone LF or CR from outside becomes one.
  v.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  v.replace(u'\r', u'\n');
  v.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return v;
}

bool isLineEnd(const QString& s, int i) { return i < s.size() && (s.at(i) == u'\n' || s.at(i) == u'\r'); }

}  // namespace

QString BuildGridClipboardText(const CGridModel& model) {
  const CCellRange range = model.GetSelectedCellRange();
  if (!model.IsValidRange(range)) return QString();
  QString out = QStringLiteral("");
  for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r) {
    if (r > range.GetMinRow()) out += u'\n';
    for (int c = range.GetMinCol(); c <= range.GetMaxCol(); ++c) {
      if (c > range.GetMinCol()) out += u'\t';
      if (!model.IsCellSelected(r, c)) continue;
      if (const CGridCell* cell = model.GetCell(r, c)) out += quoteIfNeeded(cell->m_strText);
    }
  }
  return out;
}

QVector<QStringList> ParseGridClipboardText(const QString& text) {
  QVector<QStringList> rows;
  QStringList row;
  const int n = text.size();
  int i = 0;
  bool lineOpen = false;  // something of the current line was read
  while (i < n) {
    QString value;
    if (text.at(i) == u'"') {
      // A quoted value: up to the quote that is followed by a separator.
      QString quoted;
      int j = i + 1;
      bool closed = false;
      while (j < n) {
        if (text.at(j) == u'"') {
          if (j + 1 < n && text.at(j + 1) == u'"') {
            quoted += u'"';
            j += 2;
            continue;
          }
          if (j + 1 == n || text.at(j + 1) == u'\t' || isLineEnd(text, j + 1)) closed = true;
          break;
        }
        quoted += text.at(j++);
      }
      if (closed) {
        value = quoted;
        i = j + 1;
      }
    }
    if (value.isNull()) {
      int j = i;
      while (j < n && text.at(j) != u'\t' && !isLineEnd(text, j)) ++j;
      value = text.mid(i, j - i);
      i = j;
    }
    row << cellValue(value);
    lineOpen = true;
    if (i < n && text.at(i) == u'\t') {
      ++i;
      if (i == n) row << QString();  // a TAB at the very end leaves an empty last value
      continue;
    }
    if (i < n) {  // a line end
      if (text.at(i) == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
      ++i;
      rows.append(row);
      row.clear();
      lineOpen = false;
    }
  }
  if (lineOpen) rows.append(row);
  // Blank lines at the end (a text editor's last line breaks) paste nothing.
  while (!rows.isEmpty() && rows.last().size() == 1 && rows.last().first().isEmpty()) rows.removeLast();
  return rows;
}
