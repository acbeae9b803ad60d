#pragma once
// The body rows of a generated table: one grid row per model row below the
// template's header rows, with the body font, the colours of the value
// flags and the stratum and statistics markers; then equal cells merged
// down each column by the column's merge kind, the boolean words of the
// consolidation tables and the body row height. Works on the grid's model:
// no widgets.

#include <QString>
#include <functional>

#include "mero/grid/CGridCell.h"

class CGridModel;
class CTableModel;

struct BodyRowOptions {
  int nTcDispSel = 1;      // 0: stratum numbers drawn as circled labels ("|" marker)
  int bShowRejected = 0;   // statistics: rejected raw values on light yellow
  int bMarkInvalid = 0;    // statistics: "*" before excluded and rejected values
  QString strTypeName;     // the table type
  QString strTitle;        // the document's title
  // Statistics tables: whether the value of model column `column` of the
  // specimen `specimen` in stratum `stratum` was rejected. Without it
  // nothing is marked.
  std::function<bool(int column, const QString& stratum, const QString& specimen)> isRejected;
};

// A point-size font as the cells keep it (height in pixels at `dpiY`).
GridLogFont PointLogFont(const QString& face, float points, int dpiY = 96);

// The 7 mm body row in pixels at `dpiY`: trunc(trunc(dpiY × 7) / 25.4).
int BodyRowHeight(int dpiY);

// Writes the body: headerRows fixed rows, then one row per model row.
void FillBodyRows(CGridModel* grid, CTableModel* model, int headerRows, const BodyRowOptions& options,
                  const GridLogFont& bodyFont);

// Merges the runs of rows of one grid column over which the model columns
// key1..key3 keep their values; key2 -1 stands for key1, key3 -1 for key2.
void MergeColumnByKeys(CGridModel* grid, const CTableModel& model, int headerRows, int column, int key1, int key2,
                       int key3);

// Merges by merge kinds, replaces the boolean words and sets the body rows
// to rowHeight pixels.
void MergeBodyColumns(CGridModel* grid, CTableModel* model, int headerRows, const QString& typeName, int rowHeight);

// The record's look chosen in the output options: body rows rowHeight
// pixels high, header cells (rows 1 .. fixed − 1, columns 1 ..) in
// headFont, body cells in bodyFont; row 0 and column 0 untouched.
void ApplyRecordFonts(CGridModel* grid, int rowHeight, const GridLogFont& headFont, const GridLogFont& bodyFont);
