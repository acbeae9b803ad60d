#include "peda/formview/GridClipText.h"

namespace gridclip {

namespace {
const QChar kTab = QLatin1Char('\t');
const QChar kCr = QLatin1Char('\r');
const QChar kLf = QLatin1Char('\n');
const QChar kQuote = QLatin1Char('"');

bool endsCell(QChar c) { return c == kTab || c == kCr || c == kLf; }

// A quoted cell starting at `start` (on its opening quote): its text and the
// index just past its closing quote; false when the quotes do not close a cell.
bool readQuoted(const QString& text, qsizetype start, QString* cell, qsizetype* end) {
  QString out;
  for (qsizetype i = start + 1; i < text.size(); ++i) {
    if (text[i] != kQuote) {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == kQuote) {  // a doubled quote stands for one
      out += kQuote;
      ++i;
      continue;
    }
    if (i + 1 < text.size() && !endsCell(text[i + 1])) return false;
    *cell = out;
    *end = i + 1;
    return true;
  }
  return false;  // never closed
}
}  // namespace

QString QuoteCell(const QString& cell) {
  bool quote = false;
  for (QChar c : cell)
    if (c == kTab || c == kCr || c == kLf || c == kQuote) {
      quote = true;
      break;
    }
  if (!quote) return cell;
  QString doubled = cell;
  doubled.replace(kQuote, QStringLiteral("\"\""));
  return kQuote + doubled + kQuote;
}

QString FormatRows(const QList<QStringList>& rows) {
  QString text;
  for (const QStringList& row : rows) {
    for (qsizetype c = 0; c < row.size(); ++c) {
      if (c > 0) text += kTab;
      text += QuoteCell(row[c]);
    }
    text += QStringLiteral("\r\n");
  }
  return text;
}

QList<QStringList> ParseRows(const QString& text) {
  QList<QStringList> rows;
  QStringList line;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    // One cell.
    QString cell;
    qsizetype end = i;
    if (text[i] == kQuote && readQuoted(text, i, &cell, &end)) {
      i = end;
    } else {
      while (end < n && !endsCell(text[end])) ++end;
      cell = text.mid(i, end - i);
      i = end;
    }
    line << cell;
    // What ends it.
    if (i >= n) break;
    if (text[i] == kTab) {
      ++i;
      if (i >= n) line << QString();  // a tab at the very end leaves one more, empty, cell
      continue;
    }
    if (text[i] == kCr && i + 1 < n && text[i + 1] == kLf) ++i;
    ++i;
    rows << line;
    line.clear();
  }
  if (!line.isEmpty()) rows << line;
  return rows;
}

bool IsBlankLine(const QStringList& cells) {
  for (const QString& c : cells)
    if (!c.isEmpty()) return false;
  return true;
}

}  // namespace gridclip
