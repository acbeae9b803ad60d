#pragma once
// Windows metafiles (WMF) of our own: a paint device that records what a
// QPainter draws on it as metafile records, and a player that paints a
// metafile with a QPainter. The page pictures of the RTF test records are
// such metafiles: word processors draw them as vectors and keep their texts
// as text (to be found, copied and edited), and our own record view and
// prints paint them the same way.
//
// The metafile is a standard one without a placeable header, as RTF embeds
// it (\wmetafile8): META_HEADER; SETWINDOWORG (0, 0) and SETWINDOWEXT (the
// page in logical units); SETBKMODE transparent and SETTEXTALIGN baseline;
// then the drawing; META_EOF. Recorded are lines (MOVETO, LINETO),
// polylines, polygons, rectangles and texts (EXTTEXTOUT at the baseline,
// with the distance of each character to the next, one a byte). A text goes
// in fonts of the GB2312 character set 134 as GBK bytes where GBK holds it;
// a character GBK lacks goes in a record of its own, in a font of the first
// Windows character set whose code page holds it ("³" and "€" in the ANSI
// set as Windows-1252, "Ő" in the East European one), and one no such set
// holds ("✓", "𠮷") as the outline of its glyph (POLYPOLYGON, nonzero
// rule), so that nothing a table holds is lost or replaced.
// Pens, brushes and fonts are created when the painter's change and deleted
// when replaced, so that the object table stays small. Pictures (pixmaps,
// images), clipping and gradients are not recorded: the records' tables have
// none.
//
// A logical unit is a twip (1/1440 inch) at 96 pixels an inch, 15 units a
// pixel, unless the page would pass the 16-bit coordinates: then fewer.

#include <QByteArray>
#include <QPaintDevice>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;

namespace draw {

// The record functions written and read.
enum WmfFunction : quint16 {
  kWmfEof = 0x0000,
  kWmfSaveDc = 0x001E,
  kWmfSetBkMode = 0x0102,
  kWmfSetMapMode = 0x0103,
  kWmfSetPolyFillMode = 0x0106,
  kWmfRestoreDc = 0x0127,
  kWmfSelectObject = 0x012D,
  kWmfSetTextAlign = 0x012E,
  kWmfDeleteObject = 0x01F0,
  kWmfSetBkColor = 0x0201,
  kWmfSetTextColor = 0x0209,
  kWmfSetWindowOrg = 0x020B,
  kWmfSetWindowExt = 0x020C,
  kWmfLineTo = 0x0213,
  kWmfMoveTo = 0x0214,
  kWmfCreatePenIndirect = 0x02FA,
  kWmfCreateFontIndirect = 0x02FB,
  kWmfCreateBrushIndirect = 0x02FC,
  kWmfPolygon = 0x0324,
  kWmfPolyline = 0x0325,
  kWmfRectangle = 0x041B,
  kWmfTextOut = 0x0521,
  kWmfPolyPolygon = 0x0538,
  kWmfExtTextOut = 0x0A32,
  kWmfEscape = 0x0626,
};

// A text drawn as the outlines of its glyphs (no character set of a
// metafile font holds it) is preceded by a comment (an escape record of
// kind 15) that holds the text: readers that know it keep the text for
// searching and copying, others pass it over and show the outlines. Its
// data: the tag, the baseline point (x, y), the em height in logical
// units, the font weight, then the text in UTF-16LE.
inline constexpr char kWmfOutlineTextTag[] = "PEDAOutlineText";

// The GB2312 character set of a font record: its face name and the texts
// drawn in it are GBK bytes.
constexpr quint8 kWmfCharsetGb2312 = 134;

class WmfRecorder;

// A page of `pixels` (96-dpi pixels) to paint on; Metafile() gives the
// metafile of what was painted once the painter has ended.
class CWmfDevice : public QPaintDevice {
 public:
  explicit CWmfDevice(const QSize& pixels);
  ~CWmfDevice() override;
  CWmfDevice(const CWmfDevice&) = delete;
  CWmfDevice& operator=(const CWmfDevice&) = delete;

  QPaintEngine* paintEngine() const override;
  // Logical units a pixel (15 but for very large pages).
  int UnitsPerPixel() const { return m_nUnits; }
  // The whole metafile: header, records, end record.
  QByteArray Metafile() const;
  // Writes Metafile() to the file; false with the system's reason in *error.
  bool Save(const QString& path, QString* error = nullptr) const;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  QSize m_size;
  int m_nUnits;
  std::unique_ptr<WmfRecorder> m_engine;
};

// One record of a metafile as read: its function and its parameter words.
struct WmfRecord {
  quint16 function = 0;
  std::vector<quint16> params;
};

// The header of a metafile as read.
struct WmfHeader {
  quint16 type = 0;        // 1 memory, 2 disk
  quint16 headerWords = 0; // 9
  quint16 version = 0;     // 0x0300 or 0x0100
  quint32 sizeWords = 0;   // the whole metafile
  quint16 objects = 0;     // entries of the object table
  quint32 maxRecordWords = 0;
};

// Reads the header and the records of a metafile (a placeable header in
// front is skipped), up to and without the end record. False with a reason
// when the bytes are no metafile or a record runs past the end.
bool readWmf(const QByteArray& data, WmfHeader* header, std::vector<WmfRecord>* records, QString* error = nullptr);

// Whether the bytes begin as a metafile (with or without a placeable header).
bool looksLikeWmf(const QByteArray& data);

// The metafile without a placeable header (as RTF embeds it); the bytes as
// they are when they have none. *placeableSize gets the size the placeable
// header gives, in 0.01 mm (empty without one).
QByteArray wmfWithoutPlaceableHeader(const QByteArray& data, QSizeF* placeableSize = nullptr);

// The window extent of the metafile (SETWINDOWEXT), empty without one.
QSize wmfWindowExtent(const QByteArray& data);

// The texts of the metafile's text records, in drawing order, each decoded
// in the code page of its font's character set; a text drawn as outlines
// is among them, from its comment.
QStringList wmfTexts(const QByteArray& data);

// Paints the metafile into `target` (its window mapped onto the rectangle)
// with vectors and texts. Texts are played as a metafile's are: each
// character's glyph as the font maps it, unshaped, at the character
// distances of the record; on a PDF they stay text. False when the bytes
// are no metafile; records the player does not know are passed over.
//
// The work of one play is bounded, as the readers bound their input: each
// record painted costs one and its points (lines, shapes, outlines) or
// characters; a record that would pass kWmfPlayBudget and all after it are
// not painted, and *stats says so (cut). A page of a record costs some ten
// thousand; a hostile picture of millions of points stops at the budget.
struct WmfPlayStats {
  qint64 work = 0;   // what was painted, in the units above
  bool cut = false;  // the budget ran out: the rest was not painted
};
//
// The budget is one page's: the pictures of one page of a record share it
// (wmfPageBudgets), so that a page of many costly pictures costs no more
// to paint than one. `budget` is this picture's share.
constexpr qint64 kWmfPlayBudget = 200000;
bool playWmf(const QByteArray& data, QPainter* painter, const QRectF& target, WmfPlayStats* stats = nullptr,
             qint64 budget = kWmfPlayBudget);
// What painting the metafile whole costs in the units above; 0 for no metafile.
qint64 wmfPlayCost(const QByteArray& data);
// The shares of kWmfPlayBudget of pictures painted together (one page),
// given their costs: each its whole cost while they all fit, else each in
// proportion to its cost (at least 1), the shares summing to no more than
// the budget.
std::vector<qint64> wmfPageBudgets(const std::vector<qint64>& costs);

}  // namespace draw
