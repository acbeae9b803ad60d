#pragma once
// The text layer of every PDF the programs write (printing to a file from
// any print dialog, the table and record PDFs, drawings saved as PDF).
//
// Qt's PDF writer names each glyph of an embedded font by the lowest code
// point that shows it. Noto CJK draws the Kangxi radicals and the radicals
// supplement (U+2E80…U+2FDF) with the glyphs of the ideographs (⼟ and 土,
// ⼯ and 工, ⻚ and 页) and the blank with the glyph of TAB, so the text of a
// printed "土工" would copy and search as "⼟⼯". The PDF's ToUnicode maps
// are plain text: their targets in the radical blocks are replaced by the
// ideograph of the same glyph, and TAB by the blank, byte for byte, so that
// every offset of the file stays as it was. (An entry that maps a run of
// glyphs onto a run of code points keeps its start: Qt writes one only for
// long runs of consecutive characters, which radicals never form in text.)

#include <QString>

class QPrinter;

namespace ui {

// Rewrites the text mappings of the PDF at `path`. False when the file
// cannot be read or written back (a file already right is left untouched).
bool repairPdfTextLayer(const QString& path);

// After a print job on `printer` has ended: the PDF it wrote, if it wrote
// one, repaired. True for a printer that writes no file.
bool repairPrintedPdf(const QPrinter& printer);

// Before a print dialog: its "print to file" proposes `pdfPath` (the
// document's own folder) instead of the home folder. The printer stays on
// the printer it was set to when there is one; an empty path changes nothing.
void proposePdfFile(QPrinter* printer, const QString& pdfPath);

}  // namespace ui
