#pragma once
// The statistics side of the table model: the working state the statistics
// keep per column (running figures, label, layers), the table's running
// statistics, the texts of the layer rows (depth ranges, age symbols, layer
// captions) and the derived physical indices computed from the base columns
// (CTableModel::m_nBaseColumns). No widgets.

#include <QHash>
#include <QString>
#include <QVector>

#include "mero/core/CTableModel.h"
#include "mero/summary/CTuCeng.h"
#include "mero/summary/RunningSums.h"

// What the statistics keep per column between their passes, and leave for
// the view that marks the values the gross-error tests took out.
class ColumnStatistics : public CColumnWork {
 public:
  // The column's values were emptied: its running figures and layers go, the
  // label stays.
  void ValuesCleared() override;

  float m_fStat[6] = {0.0f, -3.4e36f, 3.4e37f, 0.0f, 0.0f, 0.0f};
  qint32 m_nDerived = 0;  // 1 once the column is one of the derived indices
  // The label text a key or name column last held, the running sums of the
  // plain statistics and the column's layers (one per stratum).
  QString m_strLabel;
  RunningSums m_running;
  QVector<CTuCeng> m_layers;
};

// The statistics state of a column, made on first use.
ColumnStatistics& StatisticsOf(CTableColumn& column);
// The same for reading: a column without one reads as a fresh state.
const ColumnStatistics& StatisticsOf(const CTableColumn& column);

// Running statistics of a whole table: count, maximum, minimum, sum, sum of
// squares.
struct TableRunningStatistics {
  float m_fAccum[5] = {0.0f, -3.4e36f, 3.4e37f, 0.0f, 0.0f};
  void Reset() { *this = TableRunningStatistics(); }
};
// Every column's running statistics back to their start, its statistics
// text emptied.
void ResetColumnRunningStatistics(CTableModel& model);

// ---- texts of the layer rows
QString FormatRangeUp(float start, float length);
QString FormatRangeDown(float end, float length);
// Rich-text markup of a geological age or genesis symbol.
QString AgeSymbolMarkup(const QString& code);
// Layer captions from the first and second part of "main,age" texts,
// written one character a line.
struct LayerCaptions {
  QHash<QString, QString> m_captionFirst;
  QHash<QString, QString> m_captionSecond;
  QString MakeLayerCaption(const QString& text) const;
};

// ---- derived physical indices; rows from 0, columns from 1.
// The derived quantities, in the order the first column of each code is found.
inline constexpr int kDerivedCodes[20] = {1035, 1034, 1036, 1037, 1038, 1039, 1041, 1040, 1045, 1044,
                                          1046, 1047, 1142, 1143, 1144, 1165, 1166, 1167, 1210, 1161};
// Fills every derived column from its base columns; a value whose base is
// empty, or whose formula would divide by zero, leaves its cell as it was.
void ComputeDerivedColumns(CTableModel& model);
double ComputeDerivedValue(const CTableModel& model, int row, int code, int* ok);
double GetBaseValue(const CTableModel& model, int* ok, int row, int role);
double ComputeVoidRatio(const CTableModel& model, int row, int* ok);
