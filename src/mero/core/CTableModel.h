#pragma once
// The column-oriented content of a table document behind its grid: the
// column descriptors (what each column is called, where its values come
// from, how it is laid out) with one value text and one flag per data row,
// the number of data rows, the fonts, the kept columns in grid order and a
// key-to-column map. The table file stores it between the view's record and
// the grid's record. What is computed from the values (the statistics, the
// derived indices) lives in mero/summary and works on this model. QtCore only.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

class ArchiveReader;
class ArchiveWriter;

// Working state that a computation over the table keeps per column between
// its passes and leaves for the view that shows the result (the statistics
// keep their running sums and layers in one: mero/summary/TableModelStatistics.h).
// The model never looks inside: the state travels with its column when
// columns move, a copied column starts without any, and ValuesCleared is
// called when the column's values are emptied.
class CColumnWork {
 public:
  virtual ~CColumnWork() = default;
  virtual void ValuesCleared() = 0;
};

class CTableColumn {
 public:
  CTableColumn() = default;
  virtual ~CTableColumn() = default;
  CTableColumn(const CTableColumn& o) { *this = o; }
  // Copies the members the column record stores; the working state of this
  // column stays as it is.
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
  qint32 m_nKind = 0;        // BLJLX
  qint32 m_nBljff = 0;
  QString m_strSql;          // BLCX
  QString m_strStatText;
  QByteArray m_flags;        // one per value
  QStringList m_values;
  // Not stored, not copied: see CColumnWork.
  std::shared_ptr<CColumnWork> m_pWork;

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
  // What the last fill has to say about its rows (why some statistics are
  // empty), one line each, for the note below the table; not stored.
  QStringList m_notes;

  // Replaces the columns by n default descriptors (columns 1..n).
  void SetColumnCount(int n);
  CTableColumn* Column(int i);
  const CTableColumn* Column(int i) const;
  void BuildColumnNameMap();
  void BuildColumnIndex();
  // The number of kept columns (the grid's data columns).
  int CountBoundColumns() const;
  // Moves the descriptors shown in grid columns nFrom .. nFrom + nCount - 1
  // as the grid moves those columns to nTo (the block and the column it
  // passes exchange places), values, flags and working state included, so
  // that each grid column keeps its descriptor and a rebuilt index finds the
  // same. The key, stratum and base columns follow. False, nothing changed,
  // when the block or its target leaves the shown columns.
  bool MoveShownColumns(int nFrom, int nCount, int nTo);

  // ---- rows and roles (CTableModelRows.cpp); rows from 0, columns from 1.
  static constexpr int kBaseRoles = 14;
  // The column of each base quantity of the derived indices (0 density,
  // 1 water content, 2 specific gravity, 4 liquid limit, 5 plastic limit,
  // 6/7 minimum/maximum dry density, 8/9 shear/compression wave velocity,
  // 10..13 quotient operands); -1 = none. They follow their columns as the
  // key and stratum columns do.
  int m_nBaseColumns[kBaseRoles] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

  // Sets a value's flag (0 takes part, 1 excluded ...); false beyond the rows.
  bool SetParticipation(int row, int column, quint8 flag);
  // Borehole and specimen of a row's specimen key (split at its last '-');
  // 0 without key column or '-' (outputs untouched).
  int GetSpecimenKey(int row, QString& borehole, QString& specimen) const;
  int HasSpecimenKey(int row) const;
  // The text of a row in the specimen-key column; empty without one.
  QString KeyTextOfRow(int row) const;
  void SetCellText(int row, int column, const QString& text);
  void DeleteRows(int row, int count);
  // Row -1 appends; 1 <= row < rows inserts at row - 1; 0 inserts at the top.
  void InsertRows(int row, int count, const QString& text);
  void SwapRows(int a, int b);
  void SwapRowTags(int i, int j);
  // main × 100 + sub of a layer number "main-sub" (saturating for main
  // numbers beyond 16 digits: order layers with CompareLayers).
  static qint64 LayerOrder(const QString& layer);
  // Orders two layer numbers by main, then sub number, each read as the
  // leading digits of its part (0 without any), of any length: <0, 0, >0.
  static int CompareLayers(const QString& a, const QString& b);
  // The row where a layer's rows begin (found 1) or would be inserted.
  int FindLayerRow(const QString& layer, int* found) const;

  void Store(ArchiveWriter& ar) const;
  // Reads the model record. On failure the model is left as it was and the
  // archive is marked damaged.
  bool Load(ArchiveReader& ar);
};
