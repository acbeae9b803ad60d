#include "mero/core/TableFile.h"

#include <QSignalBlocker>
#include <QtEndian>
#include <QVector>
#include <algorithm>
#include <memory>
#include <vector>

#include "mero/core/TableLimits.h"
#include "mero/grid/CGridModel.h"
#include "platform/archive/Archive.h"

namespace {

const QString kGridTag = QStringLiteral("CGridCtrl-v1.0");
// A cell record takes at least this many bytes: format, two one-byte texts,
// master row and column, two spans, image, two colours, user data, font.
constexpr quint64 kMinCellBytes = 4 + 1 + 1 + 4 + 4 + 2 + 2 + 4 + 4 + 4 + 4 + GridLogFont::kBytes;
constexpr quint32 kNoLink = 0xFFFFFFFFu;
// What follows a cell's two texts: master row and column, two spans, image,
// two colours, user data, font.
constexpr qsizetype kCellTailBytes = 4 + 4 + 2 + 2 + 4 + 4 + 4 + 4 + GridLogFont::kBytes;

quint32 dw(bool b) { return b ? 1u : 0u; }
quint32 dw(int v) { return static_cast<quint32>(v); }

struct GridSettings {
  quint32 crText = 0, crTextBk = 0, crBk = 0, crFixedText = 0, crFixedBk = 0, crGridLines = 0;
  quint32 crSysWindowText = 0, crSysWindow = 0, crSys3DFace = 0, crSysShadow = 0;
  quint32 nGridLines = 0, bEditable = 0, bModified = 0, bDragDrop = 0, bListMode = 0, bRedraw = 0;
  quint32 bSelectionEnabled = 0, bSortOnHeaderClick = 0, bWantTab = 0, bDoubleBuffer = 0, bReservedFlag = 0;
  quint32 nRows = 0, nFixedRows = 0, nCols = 0, nFixedCols = 0;
};

// The most pixels a row or column of a file keeps: every length fits the
// grid's int arithmetic, even summed over the most columns a file may hold.
constexpr int kMaxCellPixels = 32767;

// Page margins in millimetres, held like column widths.
constexpr int kMaxMarginMm = static_cast<int>(tableedit::kMaxLengthMm);

// A stored length (a dword read as a signed int) held within 0..most.
int lengthOf(quint32 stored, int most) { return std::clamp(static_cast<int>(stored), 0, most); }

bool readDwordArray(ArchiveReader& ar, QVector<int>* out) {
  quint32 n = 0;
  if (!ar.readDword(&n) || !ar.canHold(n, 4)) {
    ar.fail();
    return false;
  }
  out->resize(static_cast<qsizetype>(n));
  for (quint32 i = 0; i < n; ++i) {
    quint32 v = 0;
    ar.readDword(&v);
    (*out)[static_cast<qsizetype>(i)] = static_cast<int>(v);
  }
  return ar.ok();
}

// Reads the nRows records of nCols cells each into *rows, or only checks
// them when rows is null: a link names a cell of this grid or none, a span
// stays inside it.
bool readCells(ArchiveReader& ar, quint32 nRows, quint32 nCols, CGridModel::CellRows* rows) {
  for (quint32 r = 0; r < nRows; ++r) {
    quint32 count = 0;
    if (!ar.readDword(&count) || count != nCols) {
      ar.fail();
      return false;
    }
    if (rows) (*rows)[r].reserve(nCols);
    for (quint32 c = 0; c < nCols; ++c) {
      quint32 format = 0;
      QString text, formula;
      const char* tail = nullptr;
      ar.readDword(&format);
      if (rows) {
        ar.readString(&text);
        ar.readString(&formula);
      } else {
        ar.skipString();
        ar.skipString();
      }
      if (!ar.readRaw(kCellTailBytes, &tail)) return false;
      const quint32 masterRow = qFromLittleEndian<quint32>(tail);
      const quint32 masterCol = qFromLittleEndian<quint32>(tail + 4);
      const quint16 colSpan = qFromLittleEndian<quint16>(tail + 8);
      const quint16 rowSpan = qFromLittleEndian<quint16>(tail + 10);
      const bool noLink = masterRow == kNoLink && masterCol == kNoLink;
      if ((!noLink && (masterRow >= nRows || masterCol >= nCols)) || (rowSpan && quint64(r) + rowSpan > nRows) ||
          (colSpan && quint64(c) + colSpan > nCols)) {
        ar.fail();
        return false;
      }
      if (!rows) continue;
      auto cell = std::make_unique<CGridCell>();
      cell->m_nFormat = format;
      cell->m_strText = std::move(text);
      cell->m_strFormula = std::move(formula);
      cell->m_idMaster = noLink ? CCellID() : CCellID(static_cast<int>(masterRow), static_cast<int>(masterCol));
      cell->m_nColSpan = colSpan;
      cell->m_nRowSpan = rowSpan;
      cell->m_nImage = static_cast<int>(qFromLittleEndian<quint32>(tail + 12));
      cell->m_crBk = qFromLittleEndian<quint32>(tail + 16);
      cell->m_crFg = qFromLittleEndian<quint32>(tail + 20);
      cell->m_lParam = qFromLittleEndian<quint32>(tail + 24);
      cell->m_lfFont.fromBytes(tail + 28);
      (*rows)[r].push_back(std::move(cell));
    }
  }
  return ar.ok();
}

}  // namespace

bool HasTableFileMagic(const QByteArray& head) {
  if (head.size() < 4) return false;
  ArchiveReader ar(head.left(4));
  quint32 magic = 0;
  ar.readDword(&magic);
  return magic == kTableFileMagic || magic == kTableFileMagicOld;
}

int TemplateHeaderRows(const CGridModel& grid) {
  const int n = grid.GetRowCount() - 1;
  return n < 0 ? 4 : n;
}

void WriteGridRecord(ArchiveWriter& ar, const CGridModel& g) {
  ar.writeString(kGridTag);
  const quint32 settings[] = {g.m_crText,
                              g.m_crTextBk,
                              g.m_crBk,
                              g.m_crFixedText,
                              g.m_crFixedBk,
                              g.m_crGridLines,
                              g.m_crSysWindowText,
                              g.m_crSysWindow,
                              g.m_crSys3DFace,
                              g.m_crSysShadow,
                              dw(g.m_nGridLines),
                              dw(g.m_bEditable),
                              0u,
                              dw(g.m_bDragDrop),
                              dw(g.m_bListMode),
                              dw(g.m_bRedraw),
                              dw(g.m_bSelectionEnabled),
                              dw(g.m_bSortOnHeaderClick),
                              dw(g.m_bWantTab),
                              dw(g.m_bDoubleBuffer),
                              dw(g.m_bReservedFlag),
                              dw(g.GetRowCount()),
                              dw(g.GetFixedRowCount()),
                              dw(g.GetColumnCount()),
                              dw(g.GetFixedColumnCount())};
  for (quint32 v : settings) ar.writeDword(v);
  ar.writeDword(dw(g.GetRowCount()));
  for (int r = 0; r < g.GetRowCount(); ++r) ar.writeDword(dw(g.GetRowHeight(r)));
  ar.writeDword(dw(g.GetColumnCount()));
  for (int c = 0; c < g.GetColumnCount(); ++c) ar.writeDword(dw(g.GetColumnWidth(c)));
  ar.writeDword(dw(static_cast<int>(g.GetPageBreaks().size())));
  for (int r : g.GetPageBreaks()) ar.writeDword(dw(r));
  const int sizes[] = {g.m_nTextMargin,     g.m_nDefColWidth,    g.m_nDefRowHeight,   g.m_nVScrollMax,
                       g.m_nHScrollMax,     g.m_bSortAscending ? 1 : 0, g.m_nSortColumn,
                       g.m_nPrintHeaderMM,  g.m_nPrintFooterMM,  g.m_nPrintLeftMM,    g.m_nPrintRightMM,
                       g.m_nPrintTopMM,     g.m_nPrintBottomMM,  g.m_nPrintReserved};
  for (int v : sizes) ar.writeDword(dw(v));
  ar.writeRaw(g.m_lfDefault.toBytes());
  ar.writeDword(dw(g.GetRowCount()));
  // A cell's record is mostly fixed fields: they are put together here and
  // appended at once, behind its format and two texts.
  const int nRows = g.GetRowCount(), nCols = g.GetColumnCount();
  ar.reserve(qsizetype(nRows) * (4 + qsizetype(nCols) * (kCellTailBytes + 8)));
  const CGridCell empty;
  char tail[kCellTailBytes];
  for (int r = 0; r < nRows; ++r) {
    ar.writeDword(dw(nCols));
    for (int c = 0; c < nCols; ++c) {
      const CGridCell* cell = g.GetCell(r, c);
      if (!cell) cell = &empty;
      ar.writeDword(cell->m_nFormat);
      ar.writeString(cell->m_strText);
      ar.writeString(cell->m_strFormula);
      qToLittleEndian<quint32>(dw(cell->m_idMaster.row), tail);
      qToLittleEndian<quint32>(dw(cell->m_idMaster.col), tail + 4);
      qToLittleEndian<quint16>(cell->m_nColSpan, tail + 8);
      qToLittleEndian<quint16>(cell->m_nRowSpan, tail + 10);
      qToLittleEndian<quint32>(dw(cell->m_nImage), tail + 12);
      qToLittleEndian<quint32>(cell->m_crBk, tail + 16);
      qToLittleEndian<quint32>(cell->m_crFg, tail + 20);
      qToLittleEndian<quint32>(cell->m_lParam, tail + 24);
      cell->m_lfFont.toBytes(tail + 28);
      ar.writeRaw(tail, kCellTailBytes);
    }
  }
}

bool ReadGridRecord(ArchiveReader& ar, CGridModel* grid) {
  QString tag;
  ar.readString(&tag);  // not checked
  GridSettings s;
  quint32* fields[] = {&s.crText,          &s.crTextBk,           &s.crBk,         &s.crFixedText,
                       &s.crFixedBk,       &s.crGridLines,        &s.crSysWindowText, &s.crSysWindow,
                       &s.crSys3DFace,     &s.crSysShadow,        &s.nGridLines,   &s.bEditable,
                       &s.bModified,       &s.bDragDrop,          &s.bListMode,    &s.bRedraw,
                       &s.bSelectionEnabled, &s.bSortOnHeaderClick, &s.bWantTab,   &s.bDoubleBuffer,
                       &s.bReservedFlag,   &s.nRows,              &s.nFixedRows,   &s.nCols,
                       &s.nFixedCols};
  for (quint32* f : fields) ar.readDword(f);
  QVector<int> heights, widths, breaks;
  if (!ar.ok() || !readDwordArray(ar, &heights) || !readDwordArray(ar, &widths) || !readDwordArray(ar, &breaks))
    return false;
  quint32 sizes[14] = {};
  for (quint32& v : sizes) ar.readDword(&v);
  QByteArray fontBytes;
  GridLogFont defFont;
  if (!ar.readRaw(GridLogFont::kBytes, &fontBytes) || !defFont.fromBytes(fontBytes)) return false;
  quint32 nRows = 0;
  if (!ar.readDword(&nRows)) return false;
  // The stored shape must be one rectangle: R rows of C cells each, one
  // height per row and one width per column, fixed parts within it.
  const quint32 nCols = s.nCols;
  if (nRows != s.nRows || s.nFixedRows > nRows || s.nFixedCols > nCols || heights.size() != qsizetype(nRows) ||
      widths.size() != qsizetype(nCols) || nRows > 0x7FFFFFFFu || nCols > 0xFFFFu ||
      !ar.canHold(quint64(nRows) * (4 + quint64(nCols) * kMinCellBytes), 1)) {
    ar.fail();
    return false;
  }
  // The cells are read twice: checked first, without keeping anything, and
  // made only once the grid is emptied, so that a grid read again takes the
  // memory of its old cells instead of holding both at once.
  const ArchiveReader cellsStart = ar;
  if (!readCells(ar, nRows, nCols, nullptr)) return false;
  for (int b : breaks)
    if (b < 0 || quint32(b) >= nRows) {
      ar.fail();
      return false;
    }

  // Everything read and checked: replace the grid.
  CGridModel& g = *grid;
  const QSignalBlocker quiet(&g);
  g.m_crText = s.crText;
  g.m_crTextBk = s.crTextBk;
  g.m_crBk = s.crBk;
  // The fixed-cell colours are the grid's own.
  g.m_crGridLines = s.crGridLines;
  g.m_crSysWindowText = s.crSysWindowText;
  g.m_crSysWindow = s.crSysWindow;
  g.m_crSys3DFace = s.crSys3DFace;
  g.m_crSysShadow = s.crSysShadow;
  g.m_nGridLines = static_cast<int>(s.nGridLines);
  g.m_bEditable = s.bEditable != 0;
  g.m_bDragDrop = s.bDragDrop != 0;
  g.m_bListMode = s.bListMode != 0;
  g.m_bRedraw = s.bRedraw != 0;
  g.m_bSelectionEnabled = s.bSelectionEnabled != 0;
  g.m_bSortOnHeaderClick = s.bSortOnHeaderClick != 0;
  g.m_bWantTab = s.bWantTab != 0;
  g.m_bDoubleBuffer = s.bDoubleBuffer != 0;
  g.m_bReservedFlag = s.bReservedFlag != 0;
  g.m_nTextMargin = lengthOf(sizes[0], kMaxCellPixels);
  g.m_nDefColWidth = lengthOf(sizes[1], kMaxCellPixels);
  g.m_nDefRowHeight = lengthOf(sizes[2], kMaxCellPixels);
  g.m_nVScrollMax = static_cast<int>(sizes[3]);
  g.m_nHScrollMax = static_cast<int>(sizes[4]);
  g.m_bSortAscending = sizes[5] != 0;
  g.m_nSortColumn = static_cast<int>(sizes[6]);
  g.m_nPrintHeaderMM = lengthOf(sizes[7], kMaxMarginMm);
  g.m_nPrintFooterMM = lengthOf(sizes[8], kMaxMarginMm);
  g.m_nPrintLeftMM = lengthOf(sizes[9], kMaxMarginMm);
  g.m_nPrintRightMM = lengthOf(sizes[10], kMaxMarginMm);
  g.m_nPrintTopMM = lengthOf(sizes[11], kMaxMarginMm);
  g.m_nPrintBottomMM = lengthOf(sizes[12], kMaxMarginMm);
  g.m_nPrintReserved = 0;
  g.m_lfDefault = defFont;
  g.DeleteAllItems();
  CGridModel::CellRows rows(nRows);
  ArchiveReader again = cellsStart;
  readCells(again, nRows, nCols, &rows);
  g.AdoptCells(std::move(rows), static_cast<int>(nCols));
  g.SetFixedRowCount(static_cast<int>(s.nFixedRows));
  g.SetFixedColumnCount(static_cast<int>(s.nFixedCols));
  for (quint32 r = 0; r < nRows; ++r) g.SetRowHeight(static_cast<int>(r), std::clamp(heights[r], 0, kMaxCellPixels));
  for (quint32 c = 0; c < nCols; ++c) g.SetColumnWidth(static_cast<int>(c), std::clamp(widths[c], 0, kMaxCellPixels));
  g.SetPageBreaks(breaks);
  // Links inside the grid that no master claims are freed.
  g.RepairMerges();
  g.SetModified(false);
  return true;
}

QByteArray WriteTableFile(const TableViewRecord& view, const CTableModel& model, const CGridModel& grid,
                          QString* unkept) {
  ArchiveWriter ar;
  ar.writeDword(kTableFileMagic);
  ar.writeInt(view.docType);
  ar.writeString(view.typeName);
  if (view.docType == kDocTable) {
    ar.writeString(view.templatePath);
    ar.writeString(view.title);
    ar.writeString(view.loadPath);
    ar.writeString(view.projectNo);
    ar.writeString(view.projectName);
  }
  ar.writeInt(view.docType == kDocTemplate ? TemplateHeaderRows(grid) : view.headerRows);
  ar.writeInt(view.titleRowHeight);
  ar.writeString(view.headTitle);
  ar.writeString(view.headProjectName);
  ar.writeString(view.headSpare);
  ar.writeString(view.headStage);
  ar.writeString(view.headDate);
  ar.writeString(view.headProjectNo);
  ar.writeString(view.headBorehole);
  ar.writeInt(view.sheetKind);
  ar.writeDouble(view.waterLevel);
  ar.writeString(view.drillStart);
  ar.writeString(view.drillEnd);
  model.Store(ar);
  WriteGridRecord(ar, grid);
  if (unkept) *unkept = ar.unkept();
  return ar.data();
}

bool ReadTableFile(const QByteArray& data, TableViewRecord* view, CTableModel* model, CGridModel* grid,
                   bool loadingTemplate, QString* storedTypeName) {
  ArchiveReader ar(data);
  TableViewRecord v = *view;
  quint32 magic = 0;
  qint32 docType = 0;
  QString typeName;
  ar.readDword(&magic);
  if (!ar.ok() || (magic != kTableFileMagic && magic != kTableFileMagicOld)) return false;
  ar.readInt(&docType);
  ar.readString(&typeName);
  if (docType == kDocTable) {
    QString fields[5];
    for (QString& f : fields) ar.readString(&f);
    if (!loadingTemplate) {
      v.templatePath = fields[0];
      v.title = fields[1];
      v.loadPath = fields[2];
      v.projectNo = fields[3];
      v.projectName = fields[4];
    }
  }
  if (!loadingTemplate) {
    v.docType = docType;
    v.typeName = typeName;
  }
  v.magic = magic;
  ar.readInt(&v.headerRows);
  ar.readInt(&v.titleRowHeight);
  if (magic > kTableFileMagicOld) {
    ar.readString(&v.headTitle);
    ar.readString(&v.headProjectName);
    ar.readString(&v.headSpare);
    ar.readString(&v.headStage);
    ar.readString(&v.headDate);
    ar.readString(&v.headProjectNo);
    ar.readString(&v.headBorehole);
    ar.readInt(&v.sheetKind);
    ar.readDouble(&v.waterLevel);
    ar.readString(&v.drillStart);
    ar.readString(&v.drillEnd);
  }
  if (!ar.ok()) return false;
  CTableModel m = *model;
  if (!m.Load(ar)) return false;
  // Column widths in millimetres from the file become pixels by
  // multiplication: a damaged or hostile width (two billion millimetres)
  // would overflow that arithmetic, so they are held to what a sheet can have.
  for (int i = 1; i <= m.m_nColumns; ++i)
    if (CTableColumn* c = m.Column(i)) c->m_nWidthMm = std::clamp(c->m_nWidthMm, 0, static_cast<int>(tableedit::kMaxLengthMm));
  m.m_strTableKind = typeName;
  m.BuildColumnIndex();
  // The grid is read last and only replaced when its record is whole.
  if (!ReadGridRecord(ar, grid)) return false;
  *view = v;
  *model = std::move(m);
  if (storedTypeName) *storedTypeName = typeName;
  return true;
}
