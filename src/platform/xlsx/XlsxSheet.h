#pragma once
// Writing a workbook of one worksheet in the Office Open XML format (.xlsx)
// through libxlsxwriter, for programs that hand over a table: every cell in
// one cell style (font, size, alignment, rules), texts with superscript and
// subscript runs, numbers with their own number format, merged ranges,
// column widths, row heights and the printed page (paper, margins, header
// and footer, repeated rows, page breaks). Excel and LibreOffice open the
// result. Rows and columns count from 0; the file is written when the
// writer is closed. Characters that XML 1.0 cannot hold never reach the
// file (XmlSafeText).

#include <QString>
#include <QStringView>
#include <QVector>
#include <memory>

namespace xlsx {

enum class Script { Normal, Subscript, Superscript };

// One run of a cell text with its vertical position.
struct Run {
  QString text;
  Script script = Script::Normal;
};

// The style every cell of the sheet is written in. Text cells carry
// `numberFormat`; numbers carry the format they are written with.
struct CellStyle {
  QString fontName = QStringLiteral("宋体");
  double fontSize = 10.0;
  bool centred = true;                       // horizontally and vertically
  QString numberFormat = QStringLiteral("@");  // "@": the cell holds text
  bool horizontalRules = false;              // thin rules above and below each written cell
  bool verticalRules = false;                // ... left and right of it
};

// The printed page of the sheet. Lengths in millimetres.
struct PageSetup {
  int paper = 9;  // Excel's paper code (9 A4, 8 A3, 1 Letter, ...); 0 the printer's
  bool landscape = false;
  double leftMm = 18, rightMm = 18, topMm = 19, bottomMm = 19;  // the sheet's body
  double headerMm = 8, footerMm = 8;  // from the paper's edge to the header and footer
  // Excel's header and footer codes (&L, &C, &R, &P, &N, &"face,style", &nn).
  QString header, footer;
  int repeatFirstRow = -1, repeatLastRow = -1;  // rows printed on top of every page
  bool fitToWidth = false;                      // shrunk to one page across
  QVector<int> rowBreaks;                       // rows that begin a new page
};

// Columns and rows of an .xlsx worksheet.
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;

class SheetWriter {
 public:
  // Starts a workbook at `path` (any file there is replaced on close).
  SheetWriter(const QString& path, const CellStyle& style);
  ~SheetWriter();
  SheetWriter(const SheetWriter&) = delete;
  SheetWriter& operator=(const SheetWriter&) = delete;

  bool isOpen() const;
  // A text in one cell; a text with a line feed is wrapped at it.
  bool writeText(int row, int col, const QString& text);
  // A number shown in `numberFormat` ("0.00", "0.000E+00").
  bool writeNumber(int row, int col, double value, const QString& numberFormat);
  // The same with the id numberFormatId gave for the format (for many
  // cells: the format is looked up once).
  int numberFormatId(const QString& numberFormat);
  bool writeNumber(int row, int col, double value, int numberFormatId);
  // An empty cell that still carries the sheet's style (its rules).
  bool writeBlank(int row, int col);
  // A text of runs; empty runs are dropped. A single normal run is plain
  // text; a single raised or lowered run raises or lowers the whole cell.
  // The text wraps at its line feeds, and at the cell's edge when `wrap`.
  bool writeRuns(int row, int col, const QVector<Run>& runs, bool wrap = false);
  // Merges the range (its cells become blank cells in the sheet's style);
  // write the text of the top-left cell afterwards. A range of one cell is
  // left alone and counts as done.
  bool mergeRange(int firstRow, int firstCol, int lastRow, int lastCol);
  // Width in Excel's character units (the width of '0' in the default font).
  bool setColumnWidth(int col, double width);
  // Height in points.
  bool setRowHeight(int row, double points);
  // The printed page; false when Excel could not hold it (a header or
  // footer longer than 255 characters).
  bool setPageSetup(const PageSetup& page);
  // Writes the file; false when it could not be written (errorText says why).
  // What reached the file is read back: a part the disk cut short (the
  // library packs its sheet from a scratch file beside the workbook, whose
  // cut it does not see) is a failure too. Columns without a width of their
  // own keep the default width but still carry the sheet's style, so that
  // what is typed there is text too.
  bool close();
  QString errorText() const;
  // The system's error number of a file that could not be written (ENOSPC
  // for a full disk, ...), 0 when the failure was not the system's.
  int systemError() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// Columns of Excel's character units that a column of `pixels` screen
// pixels (96 to the inch) takes, as Excel counts them in its default font.
double PixelsToWidthUnits(double pixels);

// The text with every character that XML 1.0 forbids (controls other than
// tab, line feed and carriage return, lone surrogates, U+FFFE, U+FFFF, and
// NUL) replaced by U+FFFD, so that the text after it is kept as well.
QString XmlSafeText(const QString& text);

// The width in Excel's character units that shows `text` whole in the given
// font size: characters of East Asian width count one em, the others half
// an em, the widest line counts, and a margin is added, as Excel's
// automatic fit of a column does for the fonts tables are printed in.
double TextWidthUnits(QStringView text, double fontSize);

}  // namespace xlsx
