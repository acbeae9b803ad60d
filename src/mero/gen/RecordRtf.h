#pragma once
// The RTF record of a grid table: for every page picture of the grid a
// title block (the test's title, project name and number, test date,
// tester, calculator, checker), the picture and a page break. The record is
// written beside its final name and renamed only when complete, so a failed
// run keeps the previous record. Title-block texts are laid out by GBK byte
// lengths (a Chinese character 2, a blank or digit 1). No widgets.

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

#include "mero/gen/RecordReader.h"
#include "platform/draw/Rtf.h"

class CEasyTableWnd;

// The heading of the RTF record of a single table's type ("含水率试验记录",
// "密度试验记录(环刀法)" ...); empty for others.
QString RecordTitle(const QString& typeName);

// Bytes of the text in GBK.
int GbkLength(const QString& text);
// n blanks; empty for n <= 0.
QString MakeSpaces(int n);
// Appends blanks up to `width` GBK bytes; a longer text stays as it is.
void PadToWidth(QString* text, int width);

// Date and staff of a record; a missing value is ten blanks.
struct RecordStaff {
  QString date = QStringLiteral("          ");
  QString tester = QStringLiteral("          ");
  QString calculator = QStringLiteral("          ");
  QString checker = QStringLiteral("          ");
};
// Date and staff of the chosen specimens' test: of the specimen tested last
// (by date, then tester, calculator, checker). False when the type's table
// cannot be read; no row leaves the blanks.
bool ReadRecordStaff(ReadOnlyDatabase& db, const QString& typeName, int projectId, const SpecimenList& specimens,
                     RecordStaff* out);

struct TitleSegment {
  QString text;
  bool underline = false;
};
struct RecordTitleBlock {
  QString titleLine;                        // centred title (leading blanks)
  QVector<QVector<TitleSegment>> lines;     // the three body lines
};
// The title block for a page width in 0.01 mm.
RecordTitleBlock MakeRecordTitleBlock(const QString& title, double pageWidth, const QString& projectName,
                                      const QString& projectNo, const RecordStaff& staff);
// Writes it: title 14 pt bold, two line feeds, the lines in 12 pt.
void WriteRecordTitleBlock(CRTF& rtf, const RecordTitleBlock& block);

// How many 12 pt (body) and 14 pt (title) characters a line of `width`
// (0.01 mm) holds: the measures the record centres its lines and tables by.
int RecordBodyChars(double width);
int RecordTitleChars(double width);
// `text` behind the blanks that centre it in `chars` characters (GBK bytes);
// a text as long or longer gets none.
QString CentredText(const QString& text, int chars);
// A block's title line in 14 pt bold; what follows goes on in 12 pt plain
// on the next line.
void WriteRecordTitleLine(CRTF& rtf, const QString& line);

// A table of `rows` rows with the given column widths (in 1/8 characters).
CEasyTableWnd MakeRecordTable(int rows, std::vector<int> widths);
// One label-value pair of a record table: the label in `column`, the value
// (marked as a value) in the next column.
void SetRecordTablePair(CEasyTableWnd& table, int row, int column, const QString& label, const QString& value);
// A row of two pairs, in columns 1-2 and 4-5.
void SetRecordTableRow(CEasyTableWnd& table, int row, const QString& label1, const QString& value1,
                       const QString& label2, const QString& value2);
// Inserts `table` centred in `chars` body characters, `slack` more
// characters wide at its right.
void InsertCentredTable(CRTF& rtf, const CEasyTableWnd& table, int chars, int slack = 0);

// A record in the making, written beside its final name (`path`.part) and
// renamed into place only when complete, so that a failed run keeps the
// previous record. The page pictures it is made of are deleted when it
// goes, whatever became of it.
class RecordFile {
 public:
  RecordFile(const QString& path, QStringList pictures, QString* error);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // False, with the error set, when the part file cannot be created.
  bool Open();
  CRTF& Rtf() { return m_rtf; }
  // Gives the record up: the part file goes, the error is `why`. False.
  bool Fail(const QString& why);
  // Closes the record and renames it into place. False, the part file
  // removed and the error set, when it cannot be written or renamed.
  bool Finish();

 private:
  QString m_path, m_part;
  QStringList m_pictures;
  QString* m_error;
  CRTF m_rtf;
};

// The reason a record gives when a page picture (`file`, when known) cannot
// be read back into it.
QString RecordPictureUnreadable(const QString& file = QString());

// Printable width of a portrait A4 page of the record (10 mm margins), 0.01 mm.
inline constexpr double kRecordPortraitWidth = 19000.0;

// Size of a page picture in the record (0.01 mm): pictures wider than the
// page's printable width (or higher than its height less the title block)
// are scaled down, keeping their proportions. `landscape` is set when the
// picture needs the width of a landscape page.
QSizeF RecordPictureSize(const QSize& picture, bool* landscape);

// Turns the record's paper to landscape when any of the pictures of these
// sizes needs a landscape page's width (RecordPictureSize), so that every
// picture, and every line laid out to a picture's width, fits the paper.
void SetRecordPaperForPictures(CRTF& rtf, const QVector<QSize>& pageSizes);

// The sizes in the record of `count` page pictures, all at one scale: the
// largest that lets every picture fit (RecordPictureSize, on the paper of
// the record), turning the record's paper to landscape when any picture
// needs it. `width` gets the width every block of the record is laid out to:
// the first picture's, or a portrait page's printable width without pictures.
QVector<QSizeF> LayOutRecordPictures(CRTF& rtf, const QVector<QSize>& pageSizes, int count, double* width);

// Writes the record to `path`: per page the title block (none when
// `block` is null), the picture and a page break. The page files are
// deleted in every case. False, with `path` as it was before, when a
// picture cannot be embedded or the file cannot be written.
bool WriteRecordRtf(const QString& path, const QStringList& pageFiles, const QVector<QSize>& pageSizes,
                    const QString& title, const QString& projectName, const QString& projectNo,
                    const RecordStaff* staff, QString* error = nullptr);
