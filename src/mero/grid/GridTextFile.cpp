// CGridModel: the grid text file written by the save-as-text command.
//
// Layout (GBK, every line ends in CR LF), with C columns and R rows:
//   heading line: for each column the text of (0, c) followed by ":F :R :C ",
//                 columns separated by TAB;
//   R row lines:  for each cell its shown text followed by
//                 ":F[link row][link col]:R<row span>:C<column span>",
//                 cells separated by TAB.
// Texts are written as they are, so a TAB or line break inside a text goes
// into the file unchanged; the reader therefore finds fields by their
// markers, not by splitting at TABs. A grid without columns is an empty file.
//
// A text that holds a marker itself (or begins with ESC) would end its field
// early; such a text alone is written escaped: ESC, then the text with every
// ESC doubled and every ':' written as ESC ';'. It then holds no ':' and so
// no marker. Texts without markers, and so every file written before, keep
// the plain layout.

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSignalBlocker>

#include <cerrno>

#include "mero/grid/CGridModel.h"
#include "mero/grid/GridMessages.h"
#include "platform/text/Encoding.h"
#include "platform/text/FileFailure.h"

namespace {

const QString kHeadingMarker = QStringLiteral(":F :R :C ");
const QString kCrLf = QStringLiteral("\r\n");
const QChar kEsc(0x1B);

const QRegularExpression& cellMarker() {
  static const QRegularExpression re(QStringLiteral(":F\\[(-?\\d+)\\]\\[(-?\\d+)\\]:R(\\d+):C(\\d+)(\\t|\\r\\n)"));
  return re;
}

QString escapeField(const QString& text) {
  if (!text.startsWith(kEsc) && !text.contains(kHeadingMarker) && !text.contains(cellMarker())) return text;
  QString out(kEsc);
  for (const QChar c : text) {
    if (c == kEsc) {
      out += kEsc;
      out += kEsc;
    } else if (c == QLatin1Char(':')) {
      out += kEsc;
      out += QLatin1Char(';');
    } else {
      out += c;
    }
  }
  return out;
}

QString unescapeField(const QString& field) {
  if (!field.startsWith(kEsc)) return field;
  QString out;
  for (qsizetype i = 1; i < field.size(); ++i) {
    if (field[i] == kEsc && i + 1 < field.size()) {
      ++i;
      out += field[i] == QLatin1Char(';') ? QLatin1Char(':') : field[i];
    } else {
      out += field[i];
    }
  }
  return out;
}

struct Field {
  QString text;
  int linkRow = -1;
  int linkCol = -1;
  int rowSpan = 0;
  int colSpan = 0;
};

// Splits the file's text into its rows of fields; FALSE when it is not laid
// out as a grid text file.
bool parseGridText(const QString& s, int* pColumns, std::vector<std::vector<Field>>* pRows) {
  int pos = 0;
  int columns = 0;
  for (;;) {
    const int at = s.indexOf(kHeadingMarker, pos);
    if (at < 0) return false;
    ++columns;
    pos = at + kHeadingMarker.size();
    if (s.mid(pos, 1) == QStringLiteral("\t")) {
      ++pos;
      continue;
    }
    if (s.mid(pos, 2) != kCrLf) return false;
    pos += 2;
    break;
  }
  std::vector<Field> row;
  auto it = cellMarker().globalMatch(s, pos);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    Field f;
    f.text = unescapeField(s.mid(pos, m.capturedStart() - pos));
    f.linkRow = m.captured(1).toInt();
    f.linkCol = m.captured(2).toInt();
    f.rowSpan = std::min(m.captured(3).toInt(), 65535);
    f.colSpan = std::min(m.captured(4).toInt(), 65535);
    row.push_back(f);
    pos = m.capturedEnd();
    if (m.captured(5) == kCrLf) {
      if (static_cast<int>(row.size()) != columns) return false;
      pRows->push_back(std::move(row));
      row.clear();
    }
  }
  if (!row.empty() || pos != s.size()) return false;
  *pColumns = columns;
  return true;
}

}  // namespace

bool CGridModel::Save(const QString& fileName, bool* pLossy) {
  if (pLossy) *pLossy = false;
  const int columns = m_nCols;
  QString content;
  if (columns > 0) {
    for (int c = 0; c < columns; ++c) {
      content += escapeField(GetItemText(0, c));
      content += kHeadingMarker;
      content += c + 1 < columns ? QStringLiteral("\t") : kCrLf;
    }
    for (int r = 0; r < m_nRows; ++r) {
      for (int c = 0; c < columns; ++c) {
        const CGridCell* cell = GetCell(r, c);
        content += escapeField(GetItemText(r, c));
        content += QStringLiteral(":F[%1][%2]:R%3:C%4")
                       .arg(cell->m_idMaster.row)
                       .arg(cell->m_idMaster.col)
                       .arg(cell->m_nRowSpan)
                       .arg(cell->m_nColSpan);
        content += c + 1 < columns ? QStringLiteral("\t") : kCrLf;
      }
    }
  }
  const QByteArray bytes = text::toGbk(content, pLossy);
  // The old file stays as it was until the new one is on the disk whole. A
  // failed write names the file and the reason (a full disk, a medium gone)
  // under the grid's own text.
  // A device or pipe of that name is never replaced by the new file's rename.
  if (const QFileInfo target(fileName); target.exists() && !target.isFile() && !target.isDir()) {
    emit message(GridMsg::kCannotSaveGrid + QLatin1Char('\n') +
                 GridMsg::kCannotWriteFile.arg(fileName, GridMsg::kNotPlainFile));
    return false;
  }
  QSaveFile file(fileName);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) {
    emit message(GridMsg::kCannotOpenFile.arg(fileName, filefailure::WriteReason(errno, file)));
    return false;
  }
  errno = 0;
  if (file.write(bytes) != bytes.size() || !filefailure::CommitWhole(file)) {
    const int refused = errno;
    file.cancelWriting();
    emit message(GridMsg::kCannotSaveGrid + QLatin1Char('\n') +
                 GridMsg::kCannotWriteFile.arg(fileName, filefailure::WriteReason(refused, file)));
    return false;
  }
  return true;
}

bool CGridModel::ReadTextFile(const QString& fileName) {
  QFile file(fileName);
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) {
    emit message(GridMsg::kCannotOpenFile.arg(fileName, filefailure::ReadReason(errno, file)));
    return false;
  }
  errno = 0;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    emit message(GridMsg::kCannotReadFile.arg(fileName, filefailure::ReadReason(errno, file)));
    return false;
  }
  int columns = 0;
  std::vector<std::vector<Field>> rows;
  if (!bytes.isEmpty() && !parseGridText(text::fromGbk(bytes), &columns, &rows)) {
    emit message(GridMsg::kNotGridTextFile.arg(fileName));
    return false;
  }
  // Reading replaces the grid; it is no edit of the user's.
  const QSignalBlocker quiet(this);
  DeleteAllItems();
  m_arPageBreaks.clear();
  SetRowCount(static_cast<int>(rows.size()));
  SetColumnCount(columns);
  for (int r = 0; r < m_nRows; ++r) {
    for (int c = 0; c < m_nCols; ++c) {
      const Field& f = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
      CGridCell* cell = GetCell(r, c);
      cell->m_strText = f.text;
      cell->m_idMaster = CCellID(f.linkRow, f.linkCol);
      cell->m_nRowSpan = static_cast<quint16>(f.rowSpan);
      cell->m_nColSpan = static_cast<quint16>(f.colSpan);
    }
  }
  RepairMerges();
  SetFixedRowCount(std::min(1, m_nRows));
  SetFixedColumnCount(std::min(1, m_nCols));
  m_bModified = false;
  return true;
}
