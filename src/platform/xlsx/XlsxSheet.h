#pragma once
// Writing a workbook of one worksheet in the Office Open XML format (.xlsx)
// through libxlsxwriter, for programs that hand over a table of texts: every
// cell written in one cell style (font, size, alignment, number format),
// texts with superscript and subscript runs, merged ranges and column
// widths. Excel and LibreOffice open the result. Rows and columns count from
// 0; the file is written when the writer is closed.

#include <QString>
#include <QVector>
#include <memory>

namespace xlsx {

enum class Script { Normal, Subscript, Superscript };

// One run of a cell text with its vertical position.
struct Run {
  QString text;
  Script script = Script::Normal;
};

// The style every cell of the sheet is written in.
struct CellStyle {
  QString fontName = QStringLiteral("宋体");
  double fontSize = 10.0;
  bool centred = true;                       // horizontally and vertically
  QString numberFormat = QStringLiteral("@");  // "@": the cell holds text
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
  // A text of runs; empty runs are dropped. A single normal run is plain
  // text; a single raised or lowered run raises or lowers the whole cell.
  bool writeRuns(int row, int col, const QVector<Run>& runs);
  // Merges the range (its cells become blank cells in the sheet's style);
  // write the text of the top-left cell afterwards. A range of one cell is
  // left alone and counts as done.
  bool mergeRange(int firstRow, int firstCol, int lastRow, int lastCol);
  // Width in Excel's character units (the width of '0' in the default font).
  bool setColumnWidth(int col, double width);
  // Writes the file; false when it could not be written (errorText says why).
  // Columns without a width of their own keep the default width but still
  // carry the sheet's style, so that what is typed there is text too.
  bool close();
  QString errorText() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// The width in Excel's character units that shows `text` whole in the given
// font size: characters of East Asian width count one em, the others half
// an em, the widest line counts, and a margin is added, as Excel's
// automatic fit of a column does for the fonts tables are printed in.
double TextWidthUnits(const QString& text, double fontSize);

}  // namespace xlsx
