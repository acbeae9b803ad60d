#pragma once
// The table file of templates (.gtm) and generated tables (.grd): the view's
// record, the table model's record with its column records, and the grid's
// record with one record per cell, in one little-endian stream (see
// platform/archive). The stored document type, not the extension, decides
// what a file is. Reading checks everything before it changes anything: a
// short or damaged file is refused and the document, model and grid stay as
// they were. QtCore only.

#include <QByteArray>
#include <QString>

#include "mero/core/CTableModel.h"

class ArchiveReader;
class ArchiveWriter;
class CGridModel;

inline constexpr quint32 kTableFileMagic = 0x006E30AC;
inline constexpr quint32 kTableFileMagicOld = 0x006E30AB;
inline constexpr int kDocTemplate = 10000;
inline constexpr int kDocTable = 10100;

// The view record: the document's strings and the view's header values.
struct TableViewRecord {
  quint32 magic = kTableFileMagic;
  int docType = kDocTable;
  QString typeName;
  // Only in tables (document type 10100):
  QString templatePath;
  QString title;
  QString loadPath;
  QString projectNo;
  QString projectName;
  int headerRows = 4;
  int titleRowHeight = 100;
  // Only in files of the newer version:
  QString headTitle;
  QString headProjectName;
  QString headSpare;
  QString headStage;
  QString headDate;
  QString headProjectNo;
  QString headBorehole;
  int sheetKind = 0;
  double waterLevel = 0.0;
  QString drillStart;
  QString drillEnd;
};

// Whether the first bytes of a file carry one of the two table magics.
bool HasTableFileMagic(const QByteArray& head);

// The header-row count a template stores: the grid's rows less one, 4 for an empty grid.
int TemplateHeaderRows(const CGridModel& grid);

// The grid record (settings, row heights, column widths, page breaks, sizes,
// default font, then every cell). The file holds no pending change: the
// stored modified flag is 0.
void WriteGridRecord(ArchiveWriter& ar, const CGridModel& grid);
// Reads a grid record into `grid` (replacing all its rows and cells, keeping
// its fixed-cell colours). Refused, with the grid unchanged, when the record
// is short, its rows are ragged or do not match the stored counts, an array
// is short, or a merge link or span reaches outside the grid.
bool ReadGridRecord(ArchiveReader& ar, CGridModel* grid);

// The whole file, written with the current magic. A template's header-row
// count is taken from the grid (TemplateHeaderRows).
// Every text is kept (GB18030); what cannot be, a lone surrogate half, is
// written as '?' and named in *unkept.
QByteArray WriteTableFile(const TableViewRecord& view, const CTableModel& model, const CGridModel& grid,
                          QString* unkept = nullptr);

// Reads a whole file. With loadingTemplate false (a file opened as a
// document) the view record is replaced by the stored one. With
// loadingTemplate true (a template read into a table being generated) the
// document's own type, type name, title, paths and project strings stay in
// `view`; the stored type name is given back in *storedTypeName. The model
// takes the stored type name as its table kind and its kept-column index is
// rebuilt. False, with nothing changed, for a file that is not a complete
// table file.
bool ReadTableFile(const QByteArray& data, TableViewRecord* view, CTableModel* model, CGridModel* grid,
                   bool loadingTemplate = false, QString* storedTypeName = nullptr);
