#pragma once
// The statistics of a statistics table by stratum: above each stratum's
// rows a block of result rows, one per chosen item (count, extremes, mean,
// deviation, correction factor, standard and recommended values ...).
// Values come from the table's own rows (TableRowStatistics,
// TableRowLayerStatistics) or from the in-situ tests of the investigation
// (InSituStatistics.h). The plain variant works from running sums; the
// layer variant gathers each stratum's values as the samples of a CTuCeng
// and evaluates it with the options (correlation with depth, gross-error
// test). No widgets.
//
// Model members used: the column's key (field name), decimals, statistics
// flag, database-bound flag (m_nKept), correction sign (m_nKind: 0 plus),
// BLCX text, and the working state m_strLabel, m_running and m_layers of
// each column's ColumnStatistics (TableModelStatistics.h); the
// model's row tags (m_rowKinds: the item type of a result row, -1 for a
// row of source values).

#include <QString>
#include <QStringList>
#include <QVector>

#include "mero/summary/CStatOptions.h"
#include "mero/summary/CTuCeng.h"
#include "mero/summary/RunningSums.h"

class CADODataBase;
class CTableModel;

// Where the strata of the project are read (z_g_TuCeng): the project
// connection, the project and the chosen boreholes (none: all of them).
struct StratumSource {
  CADODataBase* db = nullptr;
  int projectId = -1;
  QStringList boreholes;
};

// ---- cell texts ----
// The text of a plain item (type codes 0-10 of the eleven-item list).
QString StatisticsItemText(int type, const RunningSums& sums, int decimals, int sign);
// The text of a layer item (type codes 0-15 of the sixteen-item list).
QString LayerItemText(int type, const CTuCeng& layer, int decimals);
// Sets (existing 1) or inserts (0) the text of entry `entry` of g_StatItems
// or g_StatItemsNew at a row of column c.
void WriteStatisticsItem(CTableModel& model, int c, int entry, int row, const RunningSums& sums, int existing);
void WriteLayerItem(CTableModel& model, int c, int entry, int row, const CTuCeng& layer, int existing);

// ---- evaluation of one stratum's layer ----
enum class LayerSource { TableRows, InSitu };
// Runs the operations the options ask for on a working copy of `stored`
// and writes the results back. Layers of table rows get the plain
// standard value and their participation marks back; in-situ layers get
// the standard value by the column's field name.
void EvaluateLayer(CTuCeng& stored, const CStatOptions& o, int sign, const QString& fieldName, LayerSource source,
                   bool statisticsTable);
// A layer whose stratum depth could not be read (-1: a laboratory-only
// project has no investigation strata) takes the mean depth of its samples
// that have one; without any it has no depth and is evaluated without
// regard to depth, so that no standard value is taken at an impossible depth.
void SettleLayerDepth(CTuCeng& layer);
// Evaluates the table-row layers of one stratum in every column; a stratum
// whose correlated standard values were taken at its samples' mean depth is
// added to *depthNotes as "key层(column captions)".
void EvaluateTableLayers(CTableModel& model, const QString& key, const CStatOptions& o, int statisticsTable,
                         QStringList* depthNotes = nullptr);

// ---- statistics of table rows ----
// Key column K groups the rows (a key that comes back starts a new
// stratum); the item names go to column M; label columns take the text of
// the stratum's last row. Both return 1; a K or M of -1 leaves the table.
// The layer variant names its samples by the model's specimen-key column
// when it has one (else by column M) and computes nothing for that column.
int TableRowStatistics(CTableModel& model, int K, int M, int N, int B);
int TableRowLayerStatistics(CTableModel& model, int K, int M, int N, const CStatOptions& o, int D, int A,
                            const StratumSource& strata, QStringList* depthNotes = nullptr);
// Every column's values, flags, running sums and layers.
void ClearAllColumns(CTableModel& model);

// ---- helpers ----
// The bottom of a depth text top-bottom ("3.20-3.40" gives 3.4), -1 without '-'.
double SampleDepthFromText(const QString& text);
// The mean mid-depth of a stratum (main-sub) over the project's boreholes,
// -1 when it cannot be read.
double StratumMidDepth(const QString& layer, const StratumSource& strata);
// Running sums and label texts of every column emptied.
void ResetColumnStatistics(CTableModel& model);
// The layer number a table shows for a stratum key main-sub: the key when
// its sub-layer is not 0, else the main layer.
QString SubLayerNumber(const QString& key);

// One row of a row sort: rows are sorted by sort text, then row number,
// within groups of consecutive records with the same group text.
struct CRowSortRecord {
  CRowSortRecord() = default;
  CRowSortRecord(int row, const QString& sortText, const QString& groupText, const QString& text3 = QString())
      : m_nRow(row), m_strSortText(sortText.toUpper()), m_strGroupText(groupText), m_strText3(text3) {}
  virtual ~CRowSortRecord() = default;
  int m_nRow = 0;
  QString m_strSortText;
  QString m_strGroupText;
  QString m_strText3;
};
// Sorts each group; the row tags of exchanged records are exchanged too.
void SortRowRecords(CTableModel& model, QVector<CRowSortRecord*>& records);
