// ASCII DXF R2000 (AC1015) writer. Text is GBK ($DWGCODEPAGE ANSI_936), the
// code page of Chinese CAD installations; a character GBK cannot hold is
// written as the DXF escape \U+XXXX so that nothing is lost.
//
// Readers do not all decode the escape (ezdxf leaves it as typed), and its
// four hex digits hold one UTF-16 unit: a character beyond the BMP (𠮷, an
// emoji) would reach a reader as two lone surrogates. A drawing with a
// character GBK cannot hold is therefore written as an R2007 (AC1021) file,
// whose text is UTF-8 for every reader, with nothing escaped; every other
// drawing stays the R2000 GBK file it always was.
#include <QFile>
#include <QSaveFile>
#include <charconv>
#include <cmath>

#include "platform/draw/Dxf.h"
#include "platform/text/Encoding.h"
#include "platform/text/FileFailure.h"

using namespace draw;

namespace {

// Appends group code and value pairs to a byte array the caller owns, which must outlive this
// object. Every value method writes its code line first, so a pair is never split. The utf8 flag
// only affects text(); both str() overloads copy bytes as they are, so strings from the drawing
// have to go through text().
class Out {
 public:
  Out(QByteArray& b, bool utf8) : m_b(b), m_utf8(utf8) {}
  void code(int c) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, c);
    // Group codes right-aligned in three columns, as AutoCAD writes them.
    const int len = int(r.ptr - buf);
    // Code 5 becomes "  5" and 70 becomes " 70"; 1001 is already wider than three columns and gets
    // no padding.
    for (int i = len; i < 3; ++i) m_b.append(' ');
    m_b.append(buf, len);
    m_b.append('\n');
  }
  void str(int c, const char* s) {
    code(c);
    m_b.append(s);
    m_b.append('\n');
  }
  void str(int c, const QByteArray& s) {
    code(c);
    m_b.append(s);
    m_b.append('\n');
  }
  // Both encoders turn control characters into spaces. A line break inside a drawing's text would
  // otherwise end the value early, and the reader would take the rest for a group code.
  void text(int c, const QString& s) { str(c, m_utf8 ? encodeUtf8(s) : encode(s)); }
  void integer(int c, long long v) {
    code(c);
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    m_b.append(buf, int(r.ptr - buf));
    m_b.append('\n');
  }
  void real(int c, double v) {
    code(c);
    // NaN and infinity would be written as words no DXF reader parses as a number. The same test
    // turns rounding noise such as 3e-17, and negative zero, into a plain 0.
    if (!std::isfinite(v) || std::fabs(v) < 1e-12) v = 0.0;
    char buf[40];
    // to_chars ignores the locale, so a decimal comma cannot appear. Twelve significant digits
    // turn 1234567.891234 into 1234567.89123.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 12);
    m_b.append(buf, int(r.ptr - buf));
    // A decimal point marks the value as real for strict readers.
    bool hasDot = false;
    for (char* p = buf; p < r.ptr; ++p)
      if (*p == '.' || *p == 'e') hasDot = true;
    // 420 is written as "420.0". A value such as "1e+12" already reads as real, and a suffix after
    // its exponent would spoil it.
    if (!hasDot) m_b.append(".0");
    m_b.append('\n');
  }
  void handle(int c, unsigned h) {
    code(c);
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
    // to_chars gives lower-case hex digits; handle 0x2a is written as "2A".
    for (char* p = buf; p < r.ptr; ++p) *p = char(std::toupper(*p));
    m_b.append(buf, int(r.ptr - buf));
    m_b.append('\n');
  }
  // DXF spreads a point over three codes ten apart: code 11 gives x under 11, y under 21 and z
  // under 31.
  void point(int c, double x, double y, double z) {
    real(c, x);
    real(c + 10, y);
    real(c + 20, z);
  }

  // Whether GBK bytes hold a byte above 0x7F that is no lead byte of a
  // two-byte code (a one-byte code outside ASCII).
  static bool hasLoneHighByte(const QByteArray& gbk) {
    // Trail bytes may lie above 0x7F themselves, so pairs have to be stepped over whole: D6 D0
    // passes as one character, while a high byte at the very end has no partner and counts as
    // lone.
    for (qsizetype i = 0; i < gbk.size(); ++i) {
      if (quint8(gbk[i]) < 0x80) continue;
      if (quint8(gbk[i]) == 0x80 || quint8(gbk[i]) == 0xFF || i + 1 >= gbk.size()) return true;
      ++i;  // the trail byte of a two-byte code
    }
    return false;
  }

  // Tries the cheapest way first: plain ASCII, then the whole string as GBK, then one character at
  // a time. `escaped` may be null and is only ever set to true, so the caller has to start it at
  // false.
  static QByteArray encode(const QString& s, bool* escaped = nullptr) {
    // Control characters also clear this flag, so that a string holding one cannot take the
    // shortcut and reaches the replacement below: "A", tab, "B" comes out as "A B".
    bool ascii = true;
    for (QChar ch : s)
      if (ch.unicode() >= 0x80 || ch.unicode() < 0x20) {
        ascii = false;
        break;
      }
    if (ascii) return s.toLatin1();
    QString clean = s;
    for (QChar& ch : clean)
      if (ch.unicode() < 0x20) ch = QLatin1Char(' ');
    bool lossy = false;
    QByteArray gbk = text::toGbk(clean, &lossy);
    if (!lossy && !hasLoneHighByte(gbk)) return gbk;
    // Character by character: those GBK lacks become \U+XXXX, one escape
    // per UTF-16 unit (a character beyond the BMP as its surrogate pair, as
    // this version's readers count characters). A single byte above 0x7F
    // (the euro sign of code page 936) is no GBK code: CAD readers decoding
    // GBK cannot read it, so it is escaped too.
    QByteArray out;
    // Going by code points keeps a surrogate pair together for the GBK test; tested as separate
    // units, its halves would not be characters at all.
    for (char32_t u : clean.toUcs4()) {
      const QString one = QString::fromUcs4(&u, 1);
      bool l = false;
      QByteArray b = text::toGbk(one, &l);
      if (!l && !hasLoneHighByte(b)) {
        out += b;
        continue;
      }
      if (escaped) *escaped = true;
      // U+20BB7 gives \U+D842\U+DFB7, and the euro sign gives \U+20AC. Four padded digits are
      // needed because the escape has no end mark.
      for (QChar unit : one)
        out += QStringLiteral("\\U+%1").arg(unit.unicode(), 4, 16, QLatin1Char('0')).toUpper().toLatin1();
    }
    return out;
  }

  static QByteArray encodeUtf8(const QString& s) {
    QString clean = s;
    for (QChar& ch : clean)
      if (ch.unicode() < 0x20) ch = QLatin1Char(' ');
    return clean.toUtf8();
  }

 private:
  QByteArray& m_b;
  bool m_utf8 = false;
};

// Whether the R2000 file would have to escape a character of `s`.
bool outsideCodePage(const QString& s) {
  // Runs the real encoder and drops its bytes, so the choice of file version cannot disagree with
  // what the encoder would do.
  bool escaped = false;
  Out::encode(s, &escaped);
  return escaped;
}

// DXF names of the three built-in line types.
QString ltypeDxfName(const LineType& lt, int index) {
  // Goes by position, not by the stored name: m_ltypes must keep these three at indices 0 to 2.
  // The LTYPE table and the entities both call this, which keeps an entity's line type name equal
  // to its table record.
  switch (index) {
    case 0: return QStringLiteral("ByLayer");
    case 1: return QStringLiteral("ByBlock");
    case 2: return QStringLiteral("Continuous");
    default: return lt.name;
  }
}

// Maps a font name to the file name a STYLE record needs. A name with a dot is taken as a file
// name already, and "Arial" becomes "Arial.ttf". An empty name becomes "txt", the result the STYLE
// table tests for to leave out the face name.
QString fontFile(const QString& font) {
  const QString f = font.trimmed();
  if (f.isEmpty() || f.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) return QStringLiteral("txt");
  if (f == QStringLiteral("宋体") || f.compare(QLatin1String("SimSun"), Qt::CaseInsensitive) == 0) return QStringLiteral("simsun.ttc");
  if (f == QStringLiteral("黑体") || f.compare(QLatin1String("SimHei"), Qt::CaseInsensitive) == 0) return QStringLiteral("simhei.ttf");
  if (f.contains(QLatin1Char('.'))) return f;
  return f + QStringLiteral(".ttf");
}

// Fixed handles for the objects every drawing has. They run from 1 to 0x1C, and ToDxfBytes numbers
// the rest from hFirstFree, so a handle added here must stay below 0x20 or it would collide with a
// line type, style or entity.
enum : unsigned {
  hLayerTab = 1, hLTypeTab, hAppIdTab, hDimStyleTab, hStyleTab, hUcsTab, hViewTab, hVPortTab, hBlockRecTab,
  hVPortActive, hLayer0, hRootDict, hGroupDict, hLayoutDict, hLayoutModel, hLayoutPaper, hMlineDict, hMlineStd,
  hPlotStyleDict, hPlotStyleNormal, hAppIdAcad, hDimStyleStd, hBrModel, hBlockModel, hEndBlkModel, hBrPaper,
  hBlockPaper, hEndBlkPaper, hFirstFree = 0x20
};

// Opens a table only; the caller writes the records and the closing ENDTAB. `count` should equal
// the number of records that follow. The owner is 0 because tables belong to no other object.
void tableHead(Out& o, const char* name, unsigned h, int count) {
  o.str(0, "TABLE");
  o.str(2, name);
  o.handle(5, h);
  o.handle(330, 0);
  o.str(100, "AcDbSymbolTable");
  o.integer(70, count);
}

// Writes the part symbol table records share. `owner` is the handle of the table the record stands
// in, and the caller goes on with the fields of `subclass`.
void recordHead(Out& o, const char* type, unsigned h, unsigned owner, const char* subclass) {
  o.str(0, type);
  o.handle(5, h);
  o.handle(330, owner);
  o.str(100, "AcDbSymbolTableRecord");
  o.str(100, subclass);
}

// Codes 70 and 76 occur twice with different meanings, told apart only by the subclass marker
// before them, so the plot settings must stay ahead of "AcDbLayout". Code 330 also changes its
// role: first the owning dictionary, at the end the block record this layout shows. That record
// points back through its code 340.
void layout(Out& o, unsigned h, const char* name, int flags, int tab, unsigned blockRecord) {
  o.str(0, "LAYOUT");
  o.handle(5, h);
  o.handle(330, hLayoutDict);
  o.str(100, "AcDbPlotSettings");
  o.str(1, "");
  o.str(2, "none_device");
  o.str(4, "");
  o.str(6, "");
  for (int c = 40; c <= 43; ++c) o.real(c, 0.0);
  o.real(44, 0.0);
  o.real(45, 0.0);
  for (int c = 46; c <= 49; ++c) o.real(c, 0.0);
  o.real(140, 0.0);
  o.real(141, 0.0);
  o.real(142, 1.0);
  o.real(143, 1.0);
  o.integer(70, tab == 0 ? 1024 : 0);
  o.integer(72, 1);
  o.integer(73, 0);
  o.integer(74, 5);
  o.str(7, "");
  o.integer(75, 16);
  o.integer(76, 0);
  o.integer(77, 2);
  o.integer(78, 300);
  o.real(147, 1.0);
  o.real(148, 0.0);
  o.real(149, 0.0);
  o.str(100, "AcDbLayout");
  o.str(1, name);
  o.integer(70, flags);
  o.integer(71, tab);
  o.real(10, 0.0); o.real(20, 0.0);
  o.real(11, 420.0); o.real(21, 297.0);
  o.point(12, 0, 0, 0);
  o.point(14, 0, 0, 0);
  o.point(15, 0, 0, 0);
  o.real(146, 0.0);
  o.point(13, 0, 0, 0);
  o.point(16, 1, 0, 0);
  o.point(17, 0, 1, 0);
  o.integer(76, 0);
  o.handle(330, blockRecord);
}

// Each entry is a name followed by the handle of its object, so the order within a pair matters.
// The objects themselves are written separately under the same handles; an empty list gives a
// valid empty dictionary.
void dictionary(Out& o, unsigned h, unsigned owner, std::initializer_list<std::pair<const char*, unsigned>> entries) {
  o.str(0, "DICTIONARY");
  o.handle(5, h);
  o.handle(330, owner);
  o.str(100, "AcDbDictionary");
  o.integer(281, 1);
  for (const auto& [name, target] : entries) {
    o.str(3, name);
    o.handle(350, target);
  }
}

}  // namespace

QByteArray CBase_SGT::ToDxfBytes() const {
  QByteArray b;
  // An estimate to spare reallocations, about 160 bytes an entity plus the fixed sections; a
  // longer result still fits, as the array grows.
  b.reserve(qsizetype(m_entities.size()) * 160 + 16384);
  // The version has to be settled before the first byte, since the header names it and one
  // encoding holds for the whole file. These loops cover the drawing's strings that later go
  // through text(); a new one must be added here too. After the first hit the remaining strings
  // are not encoded.
  bool utf8 = false;
  for (const Entity& e : m_entities) utf8 = utf8 || outsideCodePage(e.text);
  for (const TextStyle& s : m_styles) utf8 = utf8 || outsideCodePage(s.name) || outsideCodePage(s.font);
  for (const LineType& lt : m_ltypes)
    utf8 = utf8 || outsideCodePage(lt.name) || outsideCodePage(lt.description);
  Out o(b, utf8);

  CFRect ext = GetFRect();
  // An empty drawing gets a zero rectangle, so that the limits, the view centre and the line type
  // scale below are computed from plain numbers.
  if (ext.IsEmpty()) ext = CFRect(0, 0, 0, 0);
  // Dash lengths of the line types are in drawing units; scale them to the
  // drawing so that dashed lines look dashed whatever its size.
  const double diag = std::hypot(ext.Width(), ext.Height());
  // A drawing of 300 by 400 units has a diagonal of 500 and gets a scale of about 3.33. A diagonal
  // of zero would give a scale of 0, hence the fallback to 1.
  const double ltscale = diag > 1e-9 ? diag / 150.0 : 1.0;

  // Handles are dealt out ahead of writing because the header already needs the seed. With 4 line
  // types and 2 styles, the types get 0x20 to 0x23, the styles 0x24 and 0x25, and the entities
  // start at 0x26.
  unsigned next = hFirstFree;
  std::vector<unsigned> ltypeHandles(m_ltypes.size()), styleHandles(m_styles.size());
  for (auto& h : ltypeHandles) h = next++;
  for (auto& h : styleHandles) h = next++;
  const unsigned firstEntity = next;
  // The seed must lie above every handle in use, as a CAD program numbers new objects from it. Ten
  // entities from 0x26 end at 0x2F, and the seed is 0x31.
  const unsigned handseed = firstEntity + unsigned(m_entities.size()) + 1;

  // HEADER
  o.str(0, "SECTION");
  o.str(2, "HEADER");
  o.str(9, "$ACADVER");
  o.str(1, utf8 ? "AC1021" : "AC1015");
  o.str(9, "$ACADMAINTVER");
  o.integer(70, 6);
  o.str(9, "$DWGCODEPAGE");
  // Stays the same for both versions: an AC1021 file's text is read as UTF-8 whatever this entry
  // says.
  o.str(3, "ANSI_936");
  o.str(9, "$INSBASE");
  o.point(10, 0, 0, 0);
  o.str(9, "$EXTMIN");
  o.point(10, ext.left, ext.bottom, 0);
  o.str(9, "$EXTMAX");
  o.point(10, ext.right, ext.top, 0);
  o.str(9, "$LIMMIN");
  o.real(10, ext.left);
  o.real(20, ext.bottom);
  o.str(9, "$LIMMAX");
  o.real(10, ext.right);
  o.real(20, ext.top);
  o.str(9, "$LTSCALE");
  o.real(40, ltscale);
  o.str(9, "$TEXTSTYLE");
  o.text(7, QStringLiteral("Standard"));
  o.str(9, "$CLAYER");
  o.str(8, "0");
  o.str(9, "$CELTYPE");
  o.str(6, "ByLayer");
  o.str(9, "$CECOLOR");
  o.integer(62, 256);
  o.str(9, "$PSLTSCALE");
  o.integer(70, 0);
  o.str(9, "$INSUNITS");
  o.integer(70, 0);
  o.str(9, "$HANDSEED");
  o.handle(5, handseed);
  o.str(0, "ENDSEC");

  // CLASSES
  o.str(0, "SECTION");
  o.str(2, "CLASSES");
  // Declares the object types that the OBJECTS section uses beyond the basic ones; each name
  // passed here must match the type name written there.
  auto cls = [&](const char* dxfName, const char* cppName, int flags) {
    o.str(0, "CLASS");
    o.str(1, dxfName);
    o.str(2, cppName);
    o.str(3, "ObjectDBX Classes");
    o.integer(90, flags);
    o.integer(280, 0);
    o.integer(281, 0);
  };
  cls("ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", 0);
  cls("ACDBPLACEHOLDER", "AcDbPlaceHolder", 0);
  cls("LAYOUT", "AcDbLayout", 0);
  o.str(0, "ENDSEC");

  // TABLES
  o.str(0, "SECTION");
  o.str(2, "TABLES");

  tableHead(o, "VPORT", hVPortTab, 1);
  recordHead(o, "VPORT", hVPortActive, hVPortTab, "AcDbViewportTableRecord");
  o.str(2, "*Active");
  o.integer(70, 0);
  o.real(10, 0.0); o.real(20, 0.0);
  o.real(11, 1.0); o.real(21, 1.0);
  o.real(12, (ext.left + ext.right) / 2); o.real(22, (ext.bottom + ext.top) / 2);
  o.real(13, 0.0); o.real(23, 0.0);
  o.real(14, 1.0); o.real(24, 1.0);
  o.real(15, 1.0); o.real(25, 1.0);
  o.point(16, 0, 0, 1);
  o.point(17, 0, 0, 0);
  // The height of the view leaves a tenth to spare: 200 units of drawing give 220. The minimum of
  // 1 keeps the view from collapsing for an empty drawing or a single horizontal line.
  o.real(40, std::max(1.0, ext.Height() * 1.1));
  o.real(41, 1.5);
  o.real(42, 50.0);
  o.real(43, 0.0); o.real(44, 0.0);
  o.real(50, 0.0); o.real(51, 0.0);
  o.integer(71, 0); o.integer(72, 100); o.integer(73, 1); o.integer(74, 3);
  o.integer(75, 0); o.integer(76, 0); o.integer(77, 0); o.integer(78, 0);
  o.str(0, "ENDTAB");

  tableHead(o, "LTYPE", hLTypeTab, int(m_ltypes.size()));
  for (size_t i = 0; i < m_ltypes.size(); ++i) {
    const LineType& lt = m_ltypes[i];
    recordHead(o, "LTYPE", ltypeHandles[i], hLTypeTab, "AcDbLinetypeTableRecord");
    o.text(2, ltypeDxfName(lt, int(i)));
    o.integer(70, 0);
    o.text(3, lt.description);
    o.integer(72, 65);
    o.integer(73, int(lt.pattern.size()));
    // Gaps are negative in a DXF pattern, so the length sums absolute values: 12, -3, 3, -3 makes
    // 21, where a plain sum would give 9. A pattern without elements writes a count of 0 and a
    // length of 0.
    double total = 0.0;
    for (double d : lt.pattern) total += std::fabs(d);
    o.real(40, total);
    for (double d : lt.pattern) {
      o.real(49, d);
      o.integer(74, 0);
    }
  }
  o.str(0, "ENDTAB");

  // The only layer; every entity and block below names it.
  tableHead(o, "LAYER", hLayerTab, 1);
  recordHead(o, "LAYER", hLayer0, hLayerTab, "AcDbLayerTableRecord");
  o.str(2, "0");
  o.integer(70, 0);
  o.integer(62, 7);
  o.str(6, "Continuous");
  o.integer(370, -3);
  // Points at the placeholder object written in OBJECTS, so both must keep using this handle.
  o.handle(390, hPlotStyleNormal);
  o.str(0, "ENDTAB");

  tableHead(o, "STYLE", hStyleTab, int(m_styles.size()));
  for (size_t i = 0; i < m_styles.size(); ++i) {
    const TextStyle& s = m_styles[i];
    recordHead(o, "STYLE", styleHandles[i], hStyleTab, "AcDbTextStyleTableRecord");
    o.text(2, s.name);
    o.integer(70, 0);
    o.real(40, s.height);
    o.real(41, s.widthFactor);
    o.real(50, 0.0);
    o.integer(71, 0);
    o.real(42, 2.5);
    o.text(3, fontFile(s.font));
    o.str(4, "");
    // The "txt" font is no TrueType face and gets no extended data.
    if (fontFile(s.font) != QLatin1String("txt")) {
      // The face name, as CAD programs store TrueType styles.
      o.str(1001, "ACAD");
      o.text(1000, s.font);
      o.integer(1071, 0x8602);
    }
  }
  o.str(0, "ENDTAB");

  tableHead(o, "VIEW", hViewTab, 0);
  o.str(0, "ENDTAB");
  tableHead(o, "UCS", hUcsTab, 0);
  o.str(0, "ENDTAB");

  // Registers the application name under which the STYLE records store their extended data; a 1001
  // group may only name an application listed here.
  tableHead(o, "APPID", hAppIdTab, 1);
  recordHead(o, "APPID", hAppIdAcad, hAppIdTab, "AcDbRegAppTableRecord");
  o.str(2, "ACAD");
  o.integer(70, 0);
  o.str(0, "ENDTAB");

  tableHead(o, "DIMSTYLE", hDimStyleTab, 1);
  // This table takes a second subclass marker after the common head, unlike the others.
  o.str(100, "AcDbDimStyleTable");
  o.str(0, "DIMSTYLE");
  // A DIMSTYLE record carries its handle under 105 instead of 5, which is why recordHead is not
  // used here.
  o.handle(105, hDimStyleStd);
  o.handle(330, hDimStyleTab);
  o.str(100, "AcDbSymbolTableRecord");
  o.str(100, "AcDbDimStyleTableRecord");
  o.str(2, "Standard");
  o.integer(70, 0);
  o.str(0, "ENDTAB");

  // Each record ties a block to its layout: 340 leads to the LAYOUT object, and the BLOCK and
  // ENDBLK entries name the record as their owner.
  tableHead(o, "BLOCK_RECORD", hBlockRecTab, 2);
  recordHead(o, "BLOCK_RECORD", hBrModel, hBlockRecTab, "AcDbBlockTableRecord");
  o.str(2, "*Model_Space");
  o.handle(340, hLayoutModel);
  recordHead(o, "BLOCK_RECORD", hBrPaper, hBlockRecTab, "AcDbBlockTableRecord");
  o.str(2, "*Paper_Space");
  o.handle(340, hLayoutPaper);
  o.str(0, "ENDTAB");
  o.str(0, "ENDSEC");

  // BLOCKS
  o.str(0, "SECTION");
  o.str(2, "BLOCKS");
  // Writes an empty block. The drawing's entities are not placed inside it; they stand in the
  // ENTITIES section and name the model space record as owner. `hb` and `he` are the handles of
  // the begin and end marks, `br` that of the block record.
  auto block = [&](unsigned hb, unsigned he, unsigned br, const char* name, bool paper) {
    o.str(0, "BLOCK");
    o.handle(5, hb);
    o.handle(330, br);
    o.str(100, "AcDbEntity");
    // Code 67 marks paper space; left out, it means model space.
    if (paper) o.integer(67, 1);
    o.str(8, "0");
    o.str(100, "AcDbBlockBegin");
    o.str(2, name);
    o.integer(70, 0);
    o.point(10, 0, 0, 0);
    o.str(3, name);
    o.str(1, "");
    o.str(0, "ENDBLK");
    o.handle(5, he);
    o.handle(330, br);
    o.str(100, "AcDbEntity");
    if (paper) o.integer(67, 1);
    o.str(8, "0");
    o.str(100, "AcDbBlockEnd");
  };
  block(hBlockModel, hEndBlkModel, hBrModel, "*Model_Space", false);
  block(hBlockPaper, hEndBlkPaper, hBrPaper, "*Paper_Space", true);
  o.str(0, "ENDSEC");

  // ENTITIES
  o.str(0, "SECTION");
  o.str(2, "ENTITIES");
  // Must advance exactly once an entity, because the seed in the header was computed from their
  // number.
  unsigned h = firstEntity;
  for (const Entity& e : m_entities) {
    // Indexed by the value of EntityType, so the order here must follow that enum, and a new type
    // needs its name at the matching place.
    static const char* const names[] = {"LINE", "LWPOLYLINE", "CIRCLE", "ARC", "TEXT"};
    o.str(0, names[int(e.type)]);
    o.handle(5, h++);
    o.handle(330, hBrModel);
    o.str(100, "AcDbEntity");
    o.str(8, "0");
    // Index 0 is ByLayer, which DXF assumes when the code is absent.
    if (e.ltype != 0) o.text(6, ltypeDxfName(m_ltypes[e.ltype], e.ltype));
    // The forms' colour 0 is the foreground colour: white on a dark CAD
    // screen, black on paper, which is what index 7 means.
    if (e.color != kColorByLayer) o.integer(62, e.color == 0 ? 7 : e.color);
    switch (e.type) {
      case EntityType::Line:
        o.str(100, "AcDbLine");
        o.point(10, e.p[0], e.p[1], e.p[2]);
        o.point(11, e.p[3], e.p[4], e.p[5]);
        break;
      case EntityType::Polyline: {
        o.str(100, "AcDbPolyline");
        o.integer(90, int(e.verts.size()));
        o.integer(70, e.closed ? 1 : 0);
        // One vertex with a width is enough to write start and end widths for all of them; the
        // constant width p[0] is then left out, since the two forms exclude each other.
        bool varying = false;
        for (const PlineVertex& v : e.verts)
          if (v.startWidth != 0.0 || v.endWidth != 0.0) varying = true;
        if (!varying) o.real(43, e.p[0]);
        // The vertices of an LWPOLYLINE have only x and y, so the height is written once for the
        // whole line.
        if (e.p[1] != 0.0) o.real(38, e.p[1]);
        for (const PlineVertex& v : e.verts) {
          o.real(10, v.x);
          o.real(20, v.y);
          if (varying) {
            o.real(40, v.startWidth);
            o.real(41, v.endWidth);
          }
        }
        break;
      }
      case EntityType::Circle:
      case EntityType::Arc:
        // In DXF an arc is a circle followed by an "AcDbArc" part with its angles in degrees, so
        // both types share the centre and radius.
        o.str(100, "AcDbCircle");
        o.point(10, e.p[0], e.p[1], 0.0);
        o.real(40, e.p[2]);
        if (e.type == EntityType::Arc) {
          // fmod keeps the sign of its argument, so a negative remainder needs a full turn added:
          // -90 becomes 270, and 450 becomes 90.
          auto norm = [](double a) {
            a = std::fmod(a, 360.0);
            return a < 0 ? a + 360.0 : a;
          };
          o.str(100, "AcDbArc");
          o.real(50, norm(e.p[3]));
          o.real(51, norm(e.p[4]));
        }
        break;
      case EntityType::Text: {
        const TextStyle& s = m_styles[e.style];
        o.str(100, "AcDbText");
        o.point(10, e.p[0], e.p[1], e.p[2]);
        o.real(40, e.p[3]);
        o.text(1, e.text);
        if (e.p[4] != 0.0) o.real(50, e.p[4]);
        // A TEXT entity without code 41 counts as factor 1 and does not take over the factor of
        // its style, so it is repeated here.
        if (s.widthFactor != 1.0) o.real(41, s.widthFactor);
        o.text(7, s.name);
        // TEXT carries this marker twice. The second one opens the vertical alignment part, which
        // has no codes here and so keeps its default.
        o.str(100, "AcDbText");
        break;
      }
    }
  }
  o.str(0, "ENDSEC");

  // OBJECTS
  o.str(0, "SECTION");
  o.str(2, "OBJECTS");
  // The root dictionary has to be the first object of the section, because readers start from it
  // to find the others. Its owner is 0.
  dictionary(o, hRootDict, 0,
             {{"ACAD_GROUP", hGroupDict}, {"ACAD_LAYOUT", hLayoutDict}, {"ACAD_MLINESTYLE", hMlineDict},
              {"ACAD_PLOTSTYLENAME", hPlotStyleDict}});
  dictionary(o, hGroupDict, hRootDict, {});
  dictionary(o, hLayoutDict, hRootDict, {{"Model", hLayoutModel}, {"Layout1", hLayoutPaper}});
  dictionary(o, hMlineDict, hRootDict, {{"Standard", hMlineStd}});
  // Written out by hand because this kind of dictionary has an extra part: code 340 names the
  // object used for entries that are not found.
  o.str(0, "ACDBDICTIONARYWDFLT");
  o.handle(5, hPlotStyleDict);
  o.handle(330, hRootDict);
  o.str(100, "AcDbDictionary");
  o.integer(281, 1);
  o.str(3, "Normal");
  o.handle(350, hPlotStyleNormal);
  o.str(100, "AcDbDictionaryWithDefault");
  o.handle(340, hPlotStyleNormal);
  o.str(0, "ACDBPLACEHOLDER");
  o.handle(5, hPlotStyleNormal);
  o.handle(330, hPlotStyleDict);
  layout(o, hLayoutModel, "Model", 1, 0, hBrModel);
  layout(o, hLayoutPaper, "Layout1", 1, 1, hBrPaper);
  o.str(0, "MLINESTYLE");
  o.handle(5, hMlineStd);
  o.handle(330, hMlineDict);
  o.str(100, "AcDbMlineStyle");
  o.str(2, "Standard");
  o.integer(70, 0);
  o.str(3, "");
  o.integer(62, 256);
  o.real(51, 90.0);
  o.real(52, 90.0);
  // Announces two line elements. Each consists of an offset, a colour and a line type, so the
  // count and the groups after it must change together.
  o.integer(71, 2);
  o.real(49, 0.5);
  o.integer(62, 256);
  o.str(6, "BYLAYER");
  o.real(49, -0.5);
  o.integer(62, 256);
  o.str(6, "BYLAYER");
  o.str(0, "ENDSEC");
  o.str(0, "EOF");
  return b;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failure before
// that leaves an earlier drawing untouched. Opened without the Text flag, it keeps the line ends
// as ToDxfBytes wrote them.
bool CBase_SGT::Write_MemDxf_To_File(const QString& path) const {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = ToDxfBytes();
  // A full disk shows up as a smaller count or -1; both differ from the size and discard the
  // temporary file.
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return false;
  }
  return filefailure::CommitWhole(f);
}
