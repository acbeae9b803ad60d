#pragma once
// The column-oriented content of a table document behind its grid: the
// column descriptors (what each column is called, where its values come
// from, how it is laid out) with one value text and one flag per data row,
// the number of data rows, the fonts, the kept columns in grid order and a
// key-to-column map. The table file stores it between the view's record and
// the grid's record. QtCore only.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

#include "mero/summary/CTuCeng.h"
#include "mero/summary/RunningSums.h"

class ArchiveReader;
class ArchiveWriter;

class CTableColumn {
 public:
  CTableColumn() = default;
  virtual ~CTableColumn() = default;
  CTableColumn(const CTableColumn& o) { *this = o; }
  // Copies the members the column record stores; the run-time statistics
  // members of this column stay as they are.
  CTableColumn& operator=(const CTableColumn& o);

  QString m_strKey;          // field key (BLGN)
  QString m_strCaption;      // caption (BLMC)
  qint32 m_nSourceTable = 0; // BLBM
  qint32 m_nWidthMm = 0;
  qint32 m_nGroup = 0;       // BLHB: 0 none, 1..17 a group caption above
  qint32 m_nCalcItem = 0;    // BLBA
  qint32 m_nDecimals = 3;    // BLXS; -1 = text column
  qint32 m_nStatRound = 0;
  qint32 m_nMergeMode = 0;   // BLHHB
  qint32 m_nBljs = 0;
  qint32 m_nAux1 = 0;
  qint32 m_nStatistics = 0;
  qint32 m_nAux2 = 1;
  qint32 m_nKept = 0;
  qint32 m_nEmpty = 1;
  qint32 m_nAux3 = 0;
  qint32 m_nDerived = 0;     // run-time, not stored
  qint32 m_nKind = 0;        // BLJLX
  qint32 m_nBljff = 0;
  float m_fStat[6] = {0.0f, -3.4e36f, 3.4e37f, 0.0f, 0.0f, 0.0f};  // run-time
  QString m_strSql;          // BLCX
  QString m_strStatText;
  QByteArray m_flags;        // one per value
  QStringList m_values;
  // Working state of the stratum statistics, not stored: the label text a
  // key or name column last held, the running sums of the plain statistics
  // and the column's layers (one per stratum).
  QString m_strLabel;
  RunningSums m_running;
  QVector<CTuCeng> m_layers;

  void AddValue(const QString& text, quint8 flag);
  void GetValue(int row, QString& text, quint8& flag) const;
  void SetValue(int row, const QString& text, quint8 flag);
  void GetValueText(int row, QString& text) const;
  void SetValueText(int row, const QString& text);
  int GetValueFlag(int row, quint8& flag) const;
  void SetValueFlag(int row, quint8 flag);
  void InsertValue(int row, const QString& text);
  void RemoveValues(int row, int n);
  void ClearValues();
  int ValueCount() const { return static_cast<int>(m_values.size()); }

  void Store(ArchiveWriter& ar) const;
  // False (the archive marked damaged) when the record does not fit.
  bool Load(ArchiveReader& ar);
};

class CTableModel {
 public:
  CTableModel();
  virtual ~CTableModel() = default;

  qint32 m_nStatTable = 0;
  QString m_strTableKind;    // the table type name; not stored in this record
  qint32 m_nColumns = 0;
  qint32 m_nAux = 0;
  qint32 m_nRows = 0;
  qint32 m_nKeptColumns = 0;
  qint32 m_nLayerColumn = -1;
  qint32 m_nKeyColumn = -1;
  QVector<int> m_pKeptIndex;  // element k (1-based) = model column of grid column k
  float m_fBodySize = 9.0f;
  float m_fHeadSize = 11.0f;
  QString m_strHeadFont;
  QString m_strBodyFont;
  // n + 1 descriptors once columns exist; element 0 is never used.
  std::vector<CTableColumn> m_pColumns;
  QVector<qint32> m_rowKinds;
  QHash<QString, QString> m_columnNumbers;  // key -> "%d" column number

  // Replaces the columns by n default descriptors (columns 1..n).
  void SetColumnCount(int n);
  CTableColumn* Column(int i);
  const CTableColumn* Column(int i) const;
  void BuildColumnNameMap();
  void BuildColumnIndex();
  // The number of kept columns (the grid's data columns).
  int CountBoundColumns() const;

  void Store(ArchiveWriter& ar) const;
  // Reads the model record. On failure the model is left as it was and the
  // archive is marked damaged.
  bool Load(ArchiveReader& ar);
};
