/*
 * Assembles an RTF record from page pictures, each under an optional title block, and supplies the
 * text, table and file helpers such a record is made of. WriteRecordRtf drives the run: a
 * RecordFile takes over the pictures and opens the part file, LayOutRecordPictures fixes scale,
 * paper and block width, MakeRecordTitleBlock lays its texts out to that width, and Finish closes
 * the part file and puts it in place. ReadRecordStaff supplies the date and names for the title
 * block. Text is centred and aligned with blanks counted in GBK bytes, so the layout relies on a
 * font whose Chinese characters are twice as wide as a blank.
 */
#include "mero/gen/RecordRtf.h"

#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMargins>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/LabTests.h"
#include "common/TableCodes.h"
#include "platform/draw/EasyTable.h"
#include "platform/draw/Rtf.h"
#include "platform/text/Encoding.h"
#include "platform/text/FileFailure.h"

namespace {

const QString kBlank10 = QStringLiteral("          ");

// The heading a single table's RTF record prints, by its table code: the
// record's own wording, with the method, not the table's window title.
struct TitleEntry {
  common::TableCode code;
  const char16_t* title;
};
const TitleEntry kTitles[] = {
    {common::kRecordMoisture, u"含水率试验记录"},
    {common::kRecordDensity, u"密度试验记录(环刀法)"},
    {common::kRecordGravity, u"比重试验记录(比重瓶法)"},
    {common::kRecordCone, u"界限含水率试验记录(液、塑限联合测定法)"},
    {common::kRecordCup, u"碟式仪液限试验记录"},
    {common::kRecordThread, u"搓条法塑限试验记录"},
    {common::kRecordDirectLiquid, u"直接法液限试验记录"},
};

// Landscape A4 less 10 mm margins, in 0.01 mm; the title block takes about 35 mm.
constexpr double kLandscapeWidth = 27700.0;
constexpr double kTitleBlock = 3500.0;

// "Y-M-D" (no leading zeros needed) as a sortable date; invalid dates sort first.
QDate parseDate(const QString& text) {
  // A part that is no number becomes 0, which QDate rejects, so "2020-1-x" counts as undated just
  // like a text without exactly three parts.
  const QStringList p = text.trimmed().split(QLatin1Char('-'));
  if (p.size() != 3) return {};
  return QDate(p.at(0).toInt(), p.at(1).toInt(), p.at(2).toInt());
}

}  // namespace

// Goes from the type name to its table kind and looks that kind's code up in kTitles, so a known
// type without an entry there also gets an empty title.
QString RecordTitle(const QString& typeName) {
  const labtest::TableKind* kind = labtest::FindTableKindByType(typeName);
  if (!kind) return QString();
  for (const TitleEntry& e : kTitles)
    if (e.code == kind->code) return QString::fromUtf16(e.title);
  return QString();
}

int GbkLength(const QString& text) { return static_cast<int>(text::toGbk(text).size()); }

QString MakeSpaces(int n) { return n > 0 ? QString(n, QLatin1Char(' ')) : QString(); }

void PadToWidth(QString* text, int width) {
  const int len = GbkLength(*text);
  if (len < width) text->append(MakeSpaces(width - len));
}

// Picks one row of the summary table and takes all four values from it, never mixing specimens.
// The output is reset first and filled only after a complete read, so every failure leaves the
// blanks.
bool ReadRecordStaff(ReadOnlyDatabase& db, const QString& typeName, int projectId, const SpecimenList& specimens,
                     RecordStaff* out) {
  *out = RecordStaff();
  const RecordTableQuery* q = FindRecordTableQuery(typeName);
  if (!q || !q->summaryTable || !db.handle()) return false;
  // The row value IN compares ZKBH and SYBH as a pair; two separate conditions would also match a
  // borehole of one chosen specimen with the sample number of another.
  const QByteArray sql = QStringLiteral("SELECT %1 FROM %2 WHERE GCSY = ?1 AND (ZKBH, SYBH) IN "
                                        "(SELECT value->>0, value->>1 FROM json_each(?2))")
                             .arg(QLatin1String(q->headerFields), QLatin1String(q->summaryTable))
                             .toUtf8();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db.handle(), sql.constData(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return false;
  }
  const QByteArray json = SpecimenListJson(specimens);
  sqlite3_bind_int64(stmt, 1, projectId);
  // SQLITE_STATIC makes SQLite use the bytes of json without copying them, so json must live until
  // the statement is finalized.
  sqlite3_bind_text(stmt, 2, json.constData(), static_cast<int>(json.size()), SQLITE_STATIC);
  bool have = false;
  QDate bestDate;
  QStringList best;
  QVector<bool> bestNull;
  const bool done = db.StepRows(stmt, [&](sqlite3_stmt* row) {
    QStringList v;
    QVector<bool> isNull;
    for (int i = 0; i < 4; ++i) {
      // The text is fetched before its byte count, because the fetch may convert the value and the
      // count must be that of the UTF-8 form. NULL is remembered apart from an empty text.
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
      isNull << (t == nullptr);
      v << (t ? QString::fromUtf8(t, sqlite3_column_bytes(row, i)) : QString());
    }
    const QDate d = parseDate(v.at(0));
    bool better = !have;
    if (have) {
      // The later date wins and a valid date beats an invalid one. Invalid dates compare equal, so
      // undated rows, like rows of the same day, are decided by the greater tester, calculator,
      // checker. This makes the choice independent of the order in which the rows arrive.
      if (d != bestDate) better = (d.isValid() && (!bestDate.isValid() || d > bestDate));
      else better = std::lexicographical_compare(best.begin() + 1, best.end(), v.begin() + 1, v.end());
    }
    if (better) {
      have = true;
      bestDate = d;
      best = v;
      bestNull = isNull;
    }
  });
  sqlite3_finalize(stmt);
  if (!done) return false;
  if (have) {
    QString* fields[4] = {&out->date, &out->tester, &out->calculator, &out->checker};
    // Only NULL turns into ten blanks; an empty text stays empty here and gets its width from
    // PadToWidth in the title block.
    for (int i = 0; i < 4; ++i) *fields[i] = bestNull.at(i) ? kBlank10 : best.at(i);
  }
  return true;
}

RecordTitleBlock MakeRecordTitleBlock(const QString& title, double pageWidth, const QString& projectName,
                                      const QString& projectNo, const RecordStaff& staff) {
  RecordTitleBlock b;
  // A portrait width of 19000 gives 84 body characters here and 68 title characters in the next
  // step.
  const int t24 = RecordBodyChars(pageWidth);
  b.titleLine = CentredText(title, RecordTitleChars(pageWidth));

  QString name = projectName + QLatin1Char(' ');
  QString number = projectNo + QLatin1Char(' ');
  QString date = staff.date;
  int N = 30;
  // The value column is 30 bytes wide and grows with a longer project name, which pushes the staff
  // column right on all three lines.
  if (GbkLength(name) > 30) N = GbkLength(projectName);
  // Half of what the label, value and staff columns leave over. With 84 characters and N = 30 this
  // is (84 - 9 - 30 - 6 - 10) / 2 = 14. A long name can make it negative, and MakeSpaces then
  // gives no indent.
  const int indentWidth = (t24 - 9 - N - 6 - 10) / 2;
  const QString indent = MakeSpaces(indentWidth);
  // The values are underlined, so padding them gives short or blank ones a visible rule to write
  // on.
  PadToWidth(&name, 15);
  PadToWidth(&number, 15);
  PadToWidth(&date, 15);
  QString tester = staff.tester, calculator = staff.calculator, checker = staff.checker;
  PadToWidth(&tester, 10);
  PadToWidth(&calculator, 10);
  PadToWidth(&checker, 10);
  auto line = [&](const QString& label, const QString& value, const QString& staffLabel, const QString& person) {
    return QVector<TitleSegment>{{indent + label, false},
                                 {value, true},
                                 {MakeSpaces(N - GbkLength(value)) + staffLabel, false},
                                 {person, true}};
  };
  b.lines << line(QStringLiteral("工程名称 "), name, QStringLiteral("试验者 "), tester);
  b.lines << line(QStringLiteral("工程编号 "), number, QStringLiteral("计算者 "), calculator);
  b.lines << line(QStringLiteral("试验日期 "), date, QStringLiteral("校核者 "), checker);
  return b;
}

void WriteRecordTitleBlock(CRTF& rtf, const RecordTitleBlock& block) {
  rtf.Push_ENV();
  // Sizes are passed in half-points: 28 is 14 pt, 24 is 12 pt.
  rtf.SetCurZiGao(28);
  rtf.SetCurBold(1);
  rtf.InsertString(block.titleLine + QStringLiteral("\n\n"));
  rtf.SetCurZiGao(24);
  rtf.SetCurBold(0);
  for (const QVector<TitleSegment>& line : block.lines) {
    for (const TitleSegment& s : line) {
      rtf.SetCurUnderLine(s.underline ? 1 : 0);
      rtf.InsertString(s.text);
    }
    // Switched off before the line feed, since the last segment of a line is underlined.
    rtf.SetCurUnderLine(0);
    rtf.InsertString(QStringLiteral("\n"));
  }
  rtf.Pop_ENV();
}

// The width in 0.01 mm becomes millimetres, divided by 2.25 mm per character; the fraction is
// dropped so that a line is not overfilled.
int RecordBodyChars(double width) { return static_cast<int>(width * 0.01 / 2.25); }

int RecordTitleChars(double width) { return static_cast<int>(width * 0.01 / 2.78); }

// A 14-byte title in 68 characters gets (68 - 14) / 2 = 27 blanks.
QString CentredText(const QString& text, int chars) { return MakeSpaces((chars - GbkLength(text)) / 2) + text; }

void WriteRecordTitleLine(CRTF& rtf, const QString& line) {
  rtf.SetCurZiGao(28);
  rtf.SetCurBold(1);
  rtf.InsertString(line);
  rtf.SetCurZiGao(24);
  rtf.SetCurBold(0);
  rtf.InsertString(QStringLiteral("\n"));
}

CEasyTableWnd MakeRecordTable(int rows, std::vector<int> widths) {
  // The leading 0 moves the given widths to index 1 onward, matching the column numbers used by
  // SetRecordTableRow; -1 closes the list before the widths are turned into positions.
  widths.insert(widths.begin(), 0);
  widths.push_back(-1);
  CEasyTableWnd::LieWid2LiePos(widths);
  CEasyTableWnd t;
  t.IniEasyTable(rows, 0, widths);
  return t;
}

void SetRecordTablePair(CEasyTableWnd& table, int row, int column, const QString& label, const QString& value) {
  table.SetText(row, column, label);
  table.SetText(row, column + 1, value)->m_nValueFlag = 1;
}

void SetRecordTableRow(CEasyTableWnd& table, int row, const QString& label1, const QString& value1,
                       const QString& label2, const QString& value2) {
  SetRecordTablePair(table, row, 1, label1, value1);
  // Column 3 is not written, which leaves it as a gap between the two pairs.
  SetRecordTablePair(table, row, 4, label2, value2);
}

void InsertCentredTable(CRTF& rtf, const CEasyTableWnd& table, int chars, int slack) {
  // Positions are in 1/8 characters: a last position of 480 is 60 characters, so in a line of 84
  // the table runs from 12 to 72, plus the slack. A table wider than the line starts at 0.
  const int width = table.Positions().empty() ? 0 : table.Positions().back() / 8;
  const int left = std::max(0, (chars - width) / 2);
  rtf.InsertTable(table, left, left + width + slack, 0, 0, 1);
}

QString RecordPictureUnreadable(const QString& file) {
  if (file.isEmpty()) return QStringLiteral("无法读取记录页的图片");
  return QStringLiteral("无法读取记录页的图片 %1").arg(QDir::toNativeSeparators(file));
}

RecordFile::RecordFile(const QString& path, QStringList pictures, QString* error)
    : m_path(path), m_part(path + QStringLiteral(".part")), m_pictures(std::move(pictures)), m_error(error) {}

// Removes only the pictures. After a successful Open, every path must end in Fail or Finish, or
// the part file stays behind.
RecordFile::~RecordFile() {
  for (const QString& f : m_pictures) QFile::remove(f);
}

bool RecordFile::Open() {
  if (m_rtf.Open(m_part)) return true;
  if (m_error)
    *m_error = QStringLiteral("无法在文件夹 %1 中新建文件:%2")
                   .arg(QDir::toNativeSeparators(QFileInfo(m_path).absolutePath()), m_rtf.ErrorString());
  return false;
}

bool RecordFile::Fail(const QString& why) {
  // Closed first, because Windows does not delete a file that is still open. The constant false
  // lets callers return the result directly.
  m_rtf.Close();
  QFile::remove(m_part);
  if (m_error) *m_error = why;
  return false;
}

bool RecordFile::Finish() {
  // One rename replaces the previous record.
  const QString shown = QDir::toNativeSeparators(m_path);
  // Closing comes before the rename, so that a write error found while closing still keeps the
  // unfinished file from replacing the record.
  if (!m_rtf.Close()) return Fail(QStringLiteral("无法写入文件 %1:%2").arg(shown, m_rtf.ErrorString()));
  if (!filefailure::PutInPlace(m_part, m_path))
    return Fail(QStringLiteral("无法替换文件 %1:%2").arg(shown, filefailure::Reason(errno)));
  return true;
}

// Width alone decides the orientation. The room is 19000 by 24200 in portrait and 27700 by 15500
// in landscape. A picture of 30000 by 20000 is landscape; the width asks for scale 0.923, but the
// height would still be 18467, so the scale becomes 15500 / 20000 = 0.775 and the result 23250 by
// 15500.
QSizeF RecordPictureSize(const QSize& picture, bool* landscape) {
  double w = picture.width(), h = picture.height();
  *landscape = w > kRecordPortraitWidth;
  const double maxW = *landscape ? kLandscapeWidth : kRecordPortraitWidth;
  const double maxH = (*landscape ? kRecordPortraitWidth : kLandscapeWidth) - kTitleBlock;
  double scale = 1.0;
  if (w > maxW) scale = maxW / w;
  if (h * scale > maxH) scale = maxH / h;
  return QSizeF(w * scale, h * scale);
}

void SetRecordPaperForPictures(CRTF& rtf, const QVector<QSize>& pageSizes) {
  bool anyLandscape = false;
  for (const QSize& s : pageSizes) {
    bool landscape = false;
    // Called only for the orientation; the returned size is not used.
    RecordPictureSize(s, &landscape);
    anyLandscape = anyLandscape || landscape;
  }
  if (anyLandscape)
    rtf.SetPaper(QSize(CRTF::kA4HeightTwips, CRTF::kA4WidthTwips),
                 QMargins(CRTF::kDefaultMarginTwips, CRTF::kDefaultMarginTwips, CRTF::kDefaultMarginTwips,
                          CRTF::kDefaultMarginTwips));
}

QVector<QSizeF> LayOutRecordPictures(CRTF& rtf, const QVector<QSize>& pageSizes, int count, double* width) {
  // One scale for every page: the one that fits the largest page, so that a
  // fuller first page is not printed smaller than the rest.
  bool anyLandscape = false;
  // The orientation must be known for all pages before any scale is computed, since it swaps the
  // limits. A size missing from the list reads as an invalid QSize of -1 by -1, which neither asks
  // for landscape nor lowers the scale.
  for (int i = 0; i < count; ++i) {
    bool landscape = false;
    RecordPictureSize(pageSizes.value(i), &landscape);
    anyLandscape = anyLandscape || landscape;
  }
  const double maxW = anyLandscape ? kLandscapeWidth : kRecordPortraitWidth;
  const double maxH = (anyLandscape ? kRecordPortraitWidth : kLandscapeWidth) - kTitleBlock;
  double scale = 1.0;
  // Pages of 20000 by 10000 and 15000 by 18000 share landscape paper; the second needs 15500 /
  // 18000 = 0.861, so the first shrinks with it to a width of about 17222.
  for (int i = 0; i < count; ++i) {
    const QSize s = pageSizes.value(i);
    if (s.width() > maxW) scale = std::min(scale, maxW / s.width());
    if (s.height() > maxH) scale = std::min(scale, maxH / s.height());
  }
  QVector<QSizeF> sizes;
  for (int i = 0; i < count; ++i) sizes << QSizeF(pageSizes.value(i)) * scale;
  // Cut to the same count as the loops above, so that the paper agrees with the limits used for
  // the scale.
  SetRecordPaperForPictures(rtf, pageSizes.mid(0, count));
  *width = sizes.isEmpty() ? kRecordPortraitWidth : sizes.first().width();
  return sizes;
}

bool WriteRecordRtf(const QString& path, const QStringList& pageFiles, const QVector<QSize>& pageSizes,
                    const QString& title, const QString& projectName, const QString& projectNo,
                    const RecordStaff* staff, QString* error) {
  // Created before anything can fail, so its destructor deletes the page pictures on every return,
  // even when the part file cannot be opened.
  RecordFile file(path, pageFiles, error);
  if (!file.Open()) return false;
  CRTF& rtf = file.Rtf();
  double width = 0;
  // Must precede the title block, which is centred to the width found here, and the first output,
  // as it may change the paper.
  const QVector<QSizeF> sizes = LayOutRecordPictures(rtf, pageSizes, pageFiles.size(), &width);
  const RecordTitleBlock block =
      staff ? MakeRecordTitleBlock(title, width, projectName, projectNo, *staff) : RecordTitleBlock();
  for (int i = 0; i < pageFiles.size(); ++i) {
    if (staff) WriteRecordTitleBlock(rtf, block);
    if (rtf.InsertMeta(pageFiles.at(i), static_cast<float>(sizes.at(i).width()),
                       static_cast<float>(sizes.at(i).height())) != 1)
      return file.Fail(RecordPictureUnreadable(pageFiles.at(i)));
    rtf.InsertString(QStringLiteral("\n"));
    rtf.StartNewPage();
  }
  return file.Finish();
}
