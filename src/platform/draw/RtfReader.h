#pragma once
// Reads the RTF our record writer (Rtf.h) produces into a small document
// model, and lays that model out as a QTextDocument for showing and
// printing. The subset: paragraphs with alignment and page breaks, runs of
// text with size, bold and underline (\uN, \'hh in code page 936, or plain
// ASCII), table rows with cell boundaries and borders, PNG/JPEG pictures,
// Windows metafiles (painted as vectors and text, WmfTextObject.h), paper
// size and margins. Destinations it does not know are skipped, so a
// file saved by a word processor still shows its text.
//
// Layout units of the QTextDocument are twips (1/1440 inch) for printing,
// where the painters scale, or a screen's pixels for showing.

#include <QByteArray>
#include <QImage>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <vector>

class QTextDocument;

namespace draw {

struct RtfRun {
  QString text;
  int halfPoints = 24;
  bool bold = false;
  bool underline = false;
  int font = 0;        // index into RtfDocument::fonts (-1: none)
  int image = -1;      // a picture (index into RtfDocument::images) instead of text
  int metafile = -1;   // a Windows metafile (index into RtfDocument::metafiles) instead of text
  double widthTw = 0;  // picture size in twips
  double heightTw = 0;
};

struct RtfParagraph {
  Qt::Alignment align = Qt::AlignLeft;
  bool pageBreakBefore = false;
  int halfPoints = 24;  // size of the paragraph mark (the height of an empty line)
  std::vector<RtfRun> runs;
  QString text() const;  // the text of the runs, pictures left out
};

struct RtfCell {
  int rightTw = 0;       // right boundary, from the left margin
  unsigned borders = 0;  // kBorderLeft | kBorderTop | kBorderRight | kBorderBottom
  double borderWidthTw = 15;
  std::vector<RtfParagraph> paragraphs;
  QString text() const;  // paragraphs joined by "\n"
};

struct RtfRow {
  int leftTw = 0;  // left edge of the row
  int gapTw = 0;   // space between a cell's border and its text
  std::vector<RtfCell> cells;
};

// A paragraph, or a table of consecutive rows with the same boundaries.
struct RtfBlock {
  bool isTable = false;
  RtfParagraph paragraph;
  std::vector<RtfRow> rows;
};

struct RtfDocument {
  enum : unsigned { kBorderLeft = 1, kBorderTop = 2, kBorderRight = 4, kBorderBottom = 8 };

  QSizeF paperTw{11906, 16838};                 // A4 when the file does not say
  QMarginsF marginsTw{1800, 1440, 1800, 1440};  // RTF's own defaults
  QStringList fonts;                            // font names by number
  std::vector<QImage> images;
  std::vector<QByteArray> imageData;  // each picture's bytes as the file holds them
  std::vector<QByteArray> metafiles;  // without a placeable header
  std::vector<RtfBlock> blocks;

  // Every text in reading order, paragraphs and table rows on lines of their
  // own, cells separated by tabs (for checks and searches).
  QString plainText() const;
  int pageBreakCount() const;
};

// Where the RTF mark "{\rtf" begins in `data` (the start of a file, or all
// of it) after any blanks (spaces, tabs, line breaks); -1 when it is no RTF.
// The one test of the kind: the reader and the programs that open a file by
// its content ask it alike, so that what one reads the other opens.
qsizetype rtfMarkAt(const QByteArray& data);
// The same for a file, read only as far as its first character that is no blank.
bool fileStartsAsRtf(const QString& path);

// Parses RTF data; false (with a reason) when it is no RTF at all.
bool parseRtf(const QByteArray& data, RtfDocument* out, QString* error = nullptr);
bool readRtfFile(const QString& path, RtfDocument* out, QString* error = nullptr);

// The Qt font family a font name of the document shows in ("宋体" is Noto
// Serif CJK SC, see fontFamilyFor).
QString rtfFontFamily(const RtfDocument& doc, int font);

// Replaces the content of `doc` with the model, every length of the record
// (fonts, pictures, table positions, column widths, cell gaps and borders)
// multiplied by `unitsPerTwip`: 1 lays it out in twips for the printers,
// which scale their painter; a view passes its pixels per twip. Character
// runs of CJK fonts keep their ASCII half-width (as 宋体 has it): records
// align columns with blanks, so ASCII takes a monospaced CJK companion font.
//
// The layout's coordinates are bounded: a document that could pass them (a
// huge font, one character a line, hundreds of pages) is laid out as far as
// they safely reach, and a last paragraph (kRtfCutNotice) says the rest is
// not shown, so that every layout ends.
//
// Each character format carries the run's font number and size
// (kRtfFontProperty, kRtfHalfPointsProperty), so that the text can be
// written back as RTF (RtfWriteBack.h). False when the document was cut.
bool buildTextDocument(const RtfDocument& rtf, QTextDocument* doc, double unitsPerTwip = 1.0);
constexpr int kRtfFontProperty = 0x100000 + 31;        // QTextFormat::UserProperty + 31
constexpr int kRtfHalfPointsProperty = 0x100000 + 32;  // QTextFormat::UserProperty + 32
constexpr int kRtfParagraphProperty = 0x100000 + 33;   // on the blocks of the record's paragraphs
// On the text of a letter with marks shown in another face than its run's
// (which cannot place them, MarkFonts.h): the run's own family.
constexpr int kRtfTextFaceProperty = 0x100000 + 34;
inline const QString kRtfCutNotice = QStringLiteral("（此记录过长，超出可排版的范围，其余部分未显示）");

}  // namespace draw
