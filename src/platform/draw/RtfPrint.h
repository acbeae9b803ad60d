#pragma once
// Printing of the RTF test records. The file on disk is read with our RTF
// reader (RtfReader.h), laid out as a QTextDocument and painted page by page
// onto a printer or a PDF. The record view prints through OvPrintRtf on
// the application's current printer, whose page setup (paper, margins) the
// view changes through OvCurrentPrinter().

#include <QString>

class QPrinter;
class QPagedPaintDevice;
class QTextDocument;
class QWidget;

// The printer record prints go to, made on first use: high resolution, A4,
// 10 mm margins. It lives until the application ends.
QPrinter* OvCurrentPrinter();

// Prints the RTF file at `path` on OvCurrentPrinter(), within the printer's
// page margins. A file that cannot be read, is no RTF or cannot be printed
// is reported in a message box over `parent`; false then.
bool OvPrintRtf(QWidget* parent, const QString& path);

namespace draw {

// Paints the document onto the device's pages (paint area = the device's
// page less its margins; document units are twips). Pictures larger than a
// page are scaled down to fit. A printer that wrote a PDF has its text
// mappings repaired (ui::repairPrintedPdf). False when the device cannot be
// painted on or the printed PDF cannot be repaired; `failure` then says why
// in the technician's words (left empty for a device that is no printer).
bool paintTextDocument(QTextDocument* doc, QPagedPaintDevice* device, QString* failure = nullptr);

// Prints the RTF file on `printer` as it is set up. Without a message; the
// reason of a failure goes to *error.
bool printRtfFile(const QString& path, QPrinter* printer, QString* error = nullptr);

// Writes the RTF file as a PDF, with the paper size and margins the RTF
// file gives (A4 and RTF's default margins when it gives none). A PDF
// that cannot be written whole is named with the reason in *error.
bool rtfFileToPdf(const QString& rtfPath, const QString& pdfPath, QString* error = nullptr);

}  // namespace draw
