#pragma once
// A table model over a CADORecordset with a one-row edit buffer, for the
// data grid (CDataGrid) and for any view that shows a query's rows.
//
// Rows 0 .. RecordCount()-1 are the recordset's rows; when the new-row line is
// on, one more row at the bottom stands for the record the user may add, and
// while that record is being added a spare line below it stands for the next. Model
// columns are the recordset's fields in their order. Edits go into a buffer of
// one row (an existing row, or the new-row line); Commit() writes the buffer
// through the recordset, Cancel() drops it. The recordset is not owned.
//
// Values are checked against the declared type of their table column: a text
// that is not a number does not go into a numeric field, a fraction not into
// an integer field. Blank texts are stored as NULL.

#include <QAbstractTableModel>
#include <QString>
#include <QVariant>
#include <vector>

class CADORecordset;

class CRecordsetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // What a field holds, from its declared column type (expressions: Other).
  enum FieldKind { KindOther, KindText, KindInteger, KindReal };
  enum class EditState { None, Editing, Adding };
  enum SetResult { SetOk, SetTypeMismatch, SetNotIntegral, SetNotEditable };

  // Turns values into what a view shows. Without one the model shows the raw values.
  class Presenter {
   public:
    virtual ~Presenter() = default;
    virtual QVariant cellData(int row, int column, int role) const = 0;
    virtual QVariant sectionData(int section, Qt::Orientation orientation, int role) const = 0;
    virtual Qt::ItemFlags cellFlags(int row, int column) const = 0;
  };

  explicit CRecordsetModel(QObject* parent = nullptr);

  // A number as a grid shows it: fixed notation, the fewest decimals that
  // read back as the same value (30 → "30", 0.1 → "0.1", 29.247 → "29.247").
  static QString NumberText(double value);

  // Binds the model to `rs` (which may be null) and drops the edit buffer.
  void SetRecordset(CADORecordset* rs);
  CADORecordset* Recordset() const { return m_pRs; }
  // The recordset was reopened or requeried: rows, fields and bookmarks are read again.
  void Reload();
  void SetPresenter(const Presenter* presenter) { m_pPresenter = presenter; }

  // Rows.
  int RecordCount() const { return m_nRecords; }
  void SetNewRowLine(bool on);
  bool HasNewRowLine() const { return m_bNewRowLine; }
  int NewRowLine() const { return m_bNewRowLine ? m_nRecords : -1; }
  bool IsNewRowLine(int row) const { return m_bNewRowLine && row == m_nRecords; }
  // While a record is being added on the new-row line, the line below it
  // stands for the next new record: moving there writes the one being added.
  bool IsSpareLine(int row) const { return m_bSpareLine && row == m_nRecords + 1; }
  // Shows that line (after BeginAdd, once no cell editor is open: a view hides
  // an open editor when rows are inserted under it).
  void ShowSpareLine();
  qint64 Bookmark(int row) const;     // 0 for the new-row line and rows out of range
  int RowOfBookmark(qint64 bookmark) const;  // -1 when unknown

  // Fields.
  int FieldCount() const { return static_cast<int>(m_fields.size()); }
  int FieldIndex(const QString& name) const;  // case-insensitive; -1 when missing
  QString FieldName(int column) const;
  FieldKind Kind(int column) const;
  // True when edits of the field can be written (it belongs to the table the recordset updates).
  bool IsFieldUpdatable(int column) const;

  // The value of a cell: the edit buffer's for the row being edited, else the stored one.
  QVariant Value(int row, int column) const;
  // Converts `value` as the field's type wants it; false (and the reason) when it does not fit.
  SetResult Convert(int column, const QVariant& value, QVariant* out) const;

  // The edit buffer.
  EditState State() const { return m_state; }
  int EditRow() const;  // the row the buffer belongs to, -1 without buffer
  bool IsDirty() const;
  bool IsFieldDirty(int column) const;
  // Starts the buffer of a new record on the new-row line (no value is set).
  bool BeginAdd();
  // Stores one value in the buffer of `row`, starting the buffer of that row.
  // Refused while the buffer belongs to another row (commit or cancel first).
  SetResult SetValue(int row, int column, const QVariant& value);
  // Writes the buffer; a new record is appended above the new-row line. On
  // failure the buffer stays and *error says why.
  bool Commit(QString* error = nullptr);
  void Cancel();
  // The stored rows were read again (a rename moved them): the buffer of a
  // row being edited takes the stored values where nothing was typed.
  void StoredRowsReread();
  // Deletes a stored row from the table (the buffer of that row is dropped first).
  bool DeleteRow(int row, QString* error = nullptr);

  // QAbstractTableModel.
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Only for views that edit through the model directly; the grid uses SetValue.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  // Repaints one row or everything (after a presentation change).
  void RowChanged(int row);
  void AllChanged();
  void SelectorChanged(int row) { emit headerDataChanged(Qt::Vertical, row, row); }

 signals:
  // A buffer was written: `row` is the stored row it went to.
  void committed(int row, bool added);

 private:
  struct Field {
    QString name;
    FieldKind kind = KindOther;
    bool updatable = false;
  };
  void readStructure();

  CADORecordset* m_pRs = nullptr;
  const Presenter* m_pPresenter = nullptr;
  std::vector<Field> m_fields;
  std::vector<qint64> m_bookmarks;
  int m_nRecords = 0;
  bool m_bNewRowLine = false;

  EditState m_state = EditState::None;
  int m_nEditRow = -1;  // stored row being edited (Editing)
  std::vector<QVariant> m_buffer;
  std::vector<bool> m_dirty;
  bool m_bSpareLine = false;  // the line below a record being added is shown
};
