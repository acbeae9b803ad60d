#pragma once
// The cell of MERO's table grid and the small value types around it: cell
// ids, cell ranges, the stored font record and the item record that painting
// and editing read cells through. QtCore only; the grid widget paints these.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Colours are stored as 0x00BBGGRR values, as the table files hold them.
// CLR_DEFAULT in a cell colour means "the grid's default colour".
inline constexpr quint32 CLR_DEFAULT = 0xFF000000u;

// Text format flags of a cell (the values the table files store).
inline constexpr quint32 GRID_FMT_CENTER = 0x01;
inline constexpr quint32 GRID_FMT_RIGHT = 0x02;
inline constexpr quint32 GRID_FMT_VCENTER = 0x04;
inline constexpr quint32 GRID_FMT_BOTTOM = 0x08;
inline constexpr quint32 GRID_FMT_WORDBREAK = 0x10;
inline constexpr quint32 GRID_FMT_SINGLELINE = 0x20;
// A new cell: centred both ways on one line. Labels of row 0 and column 0.
inline constexpr quint32 GRID_FMT_DEFAULT = 37;
inline constexpr quint32 GRID_FMT_LABEL = 5;

// State bits of a cell; never stored in files.
enum : quint32 { GIS_FOCUSED = 1, GIS_SELECTED = 2, GIS_DROPHILITED = 4, GIS_READONLY = 8 };

// Which fields GetItem fills.
enum : quint32 {
  GIM_TEXT = 1,  // text and formula
  GIM_IMAGE = 2,
  GIM_PARAM = 4,
  GIM_STATE = 8,
  GIM_BKCLR = 16,
  GIM_FGCLR = 32,
  GIM_FORMAT = 64,
  GIM_FONT = 128
};

// A cell position; (-1, -1) is no cell.
struct CCellID {
  int row = -1;
  int col = -1;

  CCellID() = default;
  CCellID(int nRow, int nCol) : row(nRow), col(nCol) {}
  bool IsValid() const { return row >= 0 && col >= 0; }
  bool operator==(const CCellID& o) const { return row == o.row && col == o.col; }
  bool operator!=(const CCellID& o) const { return !(*this == o); }
  // "row-col", the key of the merge bookkeeping of structure edits.
  QString ToKey() const { return QStringLiteral("%1-%2").arg(row).arg(col); }
};

// An inclusive rectangle of cells. Not checked against any grid's size.
class CCellRange {
 public:
  CCellRange() = default;
  CCellRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol) { Set(nMinRow, nMinCol, nMaxRow, nMaxCol); }

  void Set(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol) {
    m_nMinRow = nMinRow;
    m_nMinCol = nMinCol;
    m_nMaxRow = nMaxRow;
    m_nMaxCol = nMaxCol;
  }
  int GetMinRow() const { return m_nMinRow; }
  int GetMinCol() const { return m_nMinCol; }
  int GetMaxRow() const { return m_nMaxRow; }
  int GetMaxCol() const { return m_nMaxCol; }
  void SetMinRow(int n) { m_nMinRow = n; }
  void SetMinCol(int n) { m_nMinCol = n; }
  void SetMaxRow(int n) { m_nMaxRow = n; }
  void SetMaxCol(int n) { m_nMaxCol = n; }

  bool IsValid() const {
    return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 && m_nMinRow <= m_nMaxRow &&
           m_nMinCol <= m_nMaxCol;
  }
  int GetRowSpan() const { return m_nMaxRow - m_nMinRow + 1; }
  int GetColSpan() const { return m_nMaxCol - m_nMinCol + 1; }
  bool InRange(int nRow, int nCol) const {
    return nRow >= m_nMinRow && nRow <= m_nMaxRow && nCol >= m_nMinCol && nCol <= m_nMaxCol;
  }
  bool Intersects(const CCellRange& o) const {
    return m_nMinRow <= o.m_nMaxRow && o.m_nMinRow <= m_nMaxRow && m_nMinCol <= o.m_nMaxCol &&
           o.m_nMinCol <= m_nMaxCol;
  }
  CCellID GetTopLeft() const { return CCellID(m_nMinRow, m_nMinCol); }
  bool operator==(const CCellRange& o) const {
    return m_nMinRow == o.m_nMinRow && m_nMinCol == o.m_nMinCol && m_nMaxRow == o.m_nMaxRow &&
           m_nMaxCol == o.m_nMaxCol;
  }
  bool operator!=(const CCellRange& o) const { return !(*this == o); }

 private:
  int m_nMinRow = -1;
  int m_nMinCol = -1;
  int m_nMaxRow = -1;
  int m_nMaxCol = -1;
};

// The font record of a cell, field for field the Windows LOGFONT that the
// table files store in 60 bytes (face name GBK, at most 31 bytes).
struct GridLogFont {
  qint32 lfHeight = -12;
  qint32 lfWidth = 0;
  qint32 lfEscapement = 0;
  qint32 lfOrientation = 0;
  qint32 lfWeight = 400;
  quint8 lfItalic = 0;
  quint8 lfUnderline = 0;
  quint8 lfStrikeOut = 0;
  quint8 lfCharSet = 134;  // GB2312
  quint8 lfOutPrecision = 0;
  quint8 lfClipPrecision = 0;
  quint8 lfQuality = 0;
  quint8 lfPitchAndFamily = 0;
  QString lfFaceName = QStringLiteral("宋体");
  // The face name's bytes as a file held them, when they are not what the
  // name gives in GBK (bytes that are no GBK, a character GBK cannot hold,
  // all 32 bytes without a zero); empty otherwise. Written back as they were while lfFaceName is
  // still the name read from them, so that a table saved again keeps a face
  // it could not show instead of turning it into '?'.
  QByteArray lfFaceBytes = {};

  static constexpr int kBytes = 60;
  // The 60-byte record (little-endian, face name GBK and zero-padded; a name
  // longer than 31 bytes is cut at a character boundary; the face's kept
  // bytes, when they still stand for the name, as they were read).
  QByteArray toBytes() const;
  // The same record into out[0..kBytes).
  void toBytes(char* out) const;
  // Reads a 60-byte record; FALSE (and this unchanged) when bytes is shorter.
  bool fromBytes(const QByteArray& bytes);
  // Reads the record from in[0..kBytes).
  void fromBytes(const char* in);
  bool operator==(const GridLogFont& o) const;
  bool operator!=(const GridLogFont& o) const { return !(*this == o); }

 private:
  // The name a face's bytes read as.
  static QString faceOf(const QByteArray& bytes);
};

// One cell. A merged range lives only in its cells: the top-left master holds
// the spans, every other cell of the range links to the master.
class CGridCell {
 public:
  CGridCell() = default;
  virtual ~CGridCell() = default;

  quint32 m_nState = 0;
  quint32 m_nFormat = GRID_FMT_DEFAULT;
  QString m_strText;     // what the cell shows; a formula cell's last result
  QString m_strFormula;  // "=..." or empty
  CCellID m_idMaster;    // link to the master covering this cell, or (-1, -1)
  quint16 m_nColSpan = 0;
  quint16 m_nRowSpan = 0;
  int m_nImage = -1;
  quint32 m_crBk = CLR_DEFAULT;
  quint32 m_crFg = CLR_DEFAULT;
  quint32 m_lParam = 0;
  GridLogFont m_lfFont;
  // Set while the cell's formula failed at the last evaluation; its text is
  // then empty and formulas that read it fail too. Not stored.
  bool m_bFormulaFailed = false;

  bool IsFree() const { return m_idMaster == CCellID() && m_nColSpan == 0 && m_nRowSpan == 0; }
  bool IsMergeMaster() const { return m_idMaster == CCellID() && m_nColSpan != 0 && m_nRowSpan != 0; }
  bool IsCovered() const { return m_idMaster != CCellID() && m_nColSpan == 0 && m_nRowSpan == 0; }
  // 1 free, 2 master, 3 covered, 0 in no merge class.
  int GetMergeState() const;
  // The range this cell masters, given the cell's own position.
  CCellRange GetMergeRange(int nRow, int nCol) const {
    return CCellRange(nRow, nCol, nRow + m_nRowSpan - 1, nCol + m_nColSpan - 1);
  }
  void SetMergeRange(const CCellRange& range);
  void SetFree() {
    m_idMaster = CCellID();
    m_nColSpan = 0;
    m_nRowSpan = 0;
  }
  void SetCovered(const CCellID& master) {
    m_idMaster = master;
    m_nColSpan = 0;
    m_nRowSpan = 0;
  }
};

// The item record through which painting and editing read a cell.
struct GridItemInfo {
  int row = -1;
  int col = -1;
  quint32 mask = 0;
  quint32 state = 0;
  quint32 format = 0;
  QString text;
  QString formula;
  int image = -1;
  quint32 crBkClr = 0;
  quint32 crFgClr = 0;
  quint32 lParam = 0;
  GridLogFont lfFont;
};
