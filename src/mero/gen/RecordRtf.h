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

#include "mero/gen/RecordReader.h"

class CRTF;

// The record title of a table type ("含水率试验记录" ...); empty for others.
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

// Printable width of a portrait A4 page of the record (10 mm margins), 0.01 mm.
inline constexpr double kRecordPortraitWidth = 19000.0;

// Size of a page picture in the record (0.01 mm): pictures wider than the
// page's printable width (or higher than its height less the title block)
// are scaled down, keeping their proportions. `landscape` is set when the
// picture needs the width of a landscape page.
QSizeF RecordPictureSize(const QSize& picture, bool* landscape);

// The sizes in the record of `count` page pictures (RecordPictureSize of
// `pageSizes`), turning the record's paper to landscape when any picture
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
