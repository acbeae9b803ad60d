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
// ideograph of the same glyph, TAB by the blank and the wave dash 〜 by the
// full-width tilde ～ the programs write, byte for byte, so that
// every offset of the file stays as it was. (An entry that maps a run of
// glyphs onto a run of code points keeps its start: Qt writes one only for
// long runs of consecutive characters, which radicals never form in text.)
//
// Qt's writer also leaves the glyphs of characters beyond the BMP (𠮷, an
// emoji) without any text: "T𠮷3" would read "T 3". Where such characters
// are drawn as outlines with their text painted invisibly over them (the
// pictures of the records), the painting notes that text
// (noteOutlineText); the repair pairs the notes with the invisible glyphs
// of the pages in drawing order and gives each unmapped glyph its
// character in the font's ToUnicode map, written as an update appended to
// the file. The pairing must hold glyph for glyph, every glyph that has a
// text reading as its note says, or nothing is added. Visible text is noted
// too where it is drawn (noteDrawnText) and paired word by word, on the
// page it was drawn on (the print loops turn pages through newPage).

#include <QString>

class QFont;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPointF;
class QRectF;
class QPrinter;

namespace ui {

// Rewrites the text mappings of the PDF at `path`. The repaired bytes go to
// a new file beside it, which then takes the PDF's name: whatever happens
// on the way (a full disk, the program killed), the PDF on disk is whole,
// the old one or the repaired one. False when the file cannot be read or
// the repaired one cannot be written; `failure` then names the file and the
// reason ("无法写入文件 …：磁盘空间不足") and the PDF is as it was. A file
// already right is left untouched.
bool repairPdfTextLayer(const QString& path, QString* failure = nullptr);

// After a print job on `printer` has ended: the PDF it wrote, if it wrote
// one, checked to its end mark (Qt's PDF writer drops its write errors, so
// a file cut short shows only there) and repaired. True for a printer that
// writes no file; otherwise `failure` says why, as repairPdfTextLayer.
bool repairPrintedPdf(const QPrinter& printer, QString* failure = nullptr);

// Before `painter` draws `text` in no colour over the outlines that show
// it: noted for the PDF being written on the painter's device when a
// PdfFileBeside watches that device (see above); nothing otherwise.
void noteOutlineText(const QPainter* painter, const QString& text);

// Before `painter` draws `text` visibly: its words with characters beyond
// the BMP are noted for the PDF being written on the painter's device when
// a PdfFileBeside watches it, nothing otherwise. The repair finds each word
// where the glyphs of its other characters show it, and gives its unmapped
// glyphs their characters only when every place found agrees; a glyph's
// text holds for the font, so every use of it then reads back. Both notes
// leave out the characters Qt draws no glyph for (a code point no character
// is assigned to, a lone surrogate): no page's text holds them, and they
// never take the glyph of the character beside them.
void noteDrawnText(const QPainter* painter, const QString& text);

// Starts a new page on `device`, painted by `painter`: every print loop
// turns its pages through this, so that what is noted from here on
// (noteDrawnText) is looked for on the new page only. False when the
// device refuses the page.
bool newPage(QPagedPaintDevice* device, const QPainter* painter);

// Whether the file is a PDF written to its end (its end-of-file mark in the
// last bytes); false for a file that cannot be read or seeked.
bool isCompletePdf(const QString& fileName);

// Why the PDF file at `path` could not be written, with the system's
// reason: Qt's PDF writer keeps it to itself, so the file is tried once
// more (what the probe wrote is taken back, a file it made removed).
QString pdfFileFailure(const QString& path);

// Why a print job on `printer` could not be started or finished, in the
// technician's words: a PDF file that cannot be written (with the system's
// reason), no printer at all, or the printer by name.
QString printerFailure(const QPrinter& printer);

// A glyph a character, unshaped. The fonts that may paint into a PDF go
// through this: shaped as a Latin run, the CJK faces swap the digits and
// signs that follow a letter ("ZK1-2", "d60=0.655") for alternate glyphs that
// no character maps to, and the PDF's text layer would read "ZK" and "d =".
// A text that needs shaping is drawn shaped all the same (drawText).
void plainGlyphs(QFont* font);

// Whether a text's glyphs depend on their neighbours: a combining mark (an
// accent stored after its letter, "cafe\u0301") or a script that joins or
// reorders its letters (Arabic, Thai). Drawn a glyph a character, such a
// text falls apart ("cafe´").
bool needsShaping(const QString& text);

// `font` with shaping allowed again.
QFont shapedFont(const QFont& font);

// Draws `text` unshaped, a glyph a character, with the painter's font and
// pen at the baseline point `at`; a character no installed face draws shows
// the font's box (MarkFonts.h, noFaceDraws), one glyph as well. The text in
// no colour over outlines is drawn so: a PDF's text pairs its glyphs with
// the characters one for one (noteOutlineText). With a `width`, the text
// is stretched or narrowed to it (the width of the outlines it stands over).
void drawUnshapedText(QPainter* painter, const QPointF& at, const QString& text, double width = 0);

// Draws `text` with the painter's font and pen at the baseline point `at`.
// A text that needs shaping is drawn shaped, whatever the font asks for; on
// a PDF, when its shaped glyphs are not one a character (a composed accent,
// a ligature) it is drawn as its shaped outlines with the same text
// unshaped in no colour over them (noteOutlineText), so that the page shows
// the shaped text and its text layer reads every character. Every other
// text is drawn as the font says, its words noted (noteDrawnText).
void drawText(QPainter* painter, const QPointF& at, const QString& text);

// The same in a rectangle, for single-line texts or lines split at "\n",
// placed by the horizontal and vertical alignment of `flags` (Qt::Alignment).
void drawText(QPainter* painter, const QRectF& rect, int flags, const QString& text);

// Before a print dialog: its "print to file" proposes `pdfPath` (the
// document's own folder) instead of the home folder. The printer stays on
// the printer it was set to when there is one; an empty path changes nothing.
void proposePdfFile(QPrinter* printer, const QString& pdfPath);

// A PDF written beside its target and put in its place only when whole: a
// job the disk cuts short (a full disk, a size limit) or that fails leaves
// the earlier file as it was, never a cut one. Made before a print job
// starts and kept until it has ended; with a printer, the printer writes
// to the scratch file while the guard lives (a printer that writes no file
// is left alone). A job not finished leaves no scratch file behind. A
// target that is no regular file (a device such as /dev/null) is written in
// place, as before: nothing is ever renamed over it.
class PdfFileBeside {
 public:
  // For a writer of one's own (QPdfWriter on path()).
  explicit PdfFileBeside(const QString& target);
  // For a print job on `printer`; the printer is watched (watch()).
  explicit PdfFileBeside(QPrinter* printer);
  ~PdfFileBeside();
  PdfFileBeside(const PdfFileBeside&) = delete;
  PdfFileBeside& operator=(const PdfFileBeside&) = delete;

  // The writer that paints the PDF: the texts of outlines painted on it
  // (noteOutlineText) are kept for finish() until the guard ends.
  void watch(const QPaintDevice* device);

  // False when no scratch file could be made beside the target: the job
  // must not start (failure() says why).
  bool ready() const { return m_scratchError == 0; }
  // Where the job writes: the scratch file, or the target when none is written beside.
  QString path() const { return m_scratch.isEmpty() ? m_target : m_scratch; }
  // Why the job could not start or end, naming the target, as printerFailure.
  QString failure() const;
  // After the job has ended: the file checked to its end mark, its text
  // repaired (repairPdfTextLayer), synced to the disk and renamed onto the
  // target. True then, and for a printer that writes no file; otherwise
  // `failure` says why and the target is as it was.
  bool finish(QString* failure = nullptr);

 private:
  void makeScratch();
  QPrinter* m_printer = nullptr;
  QString m_target;  // the name the job was given
  QString m_final;   // the file the scratch file replaces (a link's target)
  QString m_scratch;
  int m_scratchError = 0;
  bool m_done = false;
  const QPaintDevice* m_watched = nullptr;
};

}  // namespace ui
