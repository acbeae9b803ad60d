/*
 * Shows a CADORecordset as a Qt table edited one row at a time. SetRecordset reads the fields,
 * their kinds and a bookmark per row; cell values are fetched from the recordset on demand.
 * SetValue converts a value into a row buffer with a dirty flag per column, so the recordset gets
 * nothing until Commit writes the dirty columns, and Cancel need only drop the buffer. Below the
 * stored rows may stand a new-row line and, while a record is being added, a spare line. When a
 * presenter is set, it answers for cells, headers and flags instead.
 */
#include "platform/ui/RecordsetModel.h"

#include <QHash>
#include <cmath>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace {
// SQLite's rules for the affinity of a declared type.
CRecordsetModel::FieldKind kindOfDecl(const QString& declared) {
  // The order of the tests decides when a type matches several: INT is looked for first, so
  // "POINT" counts as integer. "VARCHAR(20)" gives text, "DECIMAL(10,2)" real, and "DATETIME"
  // matches nothing and is KindOther, which Convert passes through unchanged.
  const QString d = declared.toUpper();
  if (d.contains(QLatin1String("INT")) || d.contains(QLatin1String("BOOL"))) return CRecordsetModel::KindInteger;
  if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) || d.contains(QLatin1String("TEXT")))
    return CRecordsetModel::KindText;
  if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")) ||
      d.contains(QLatin1String("NUM")) || d.contains(QLatin1String("DEC")))
    return CRecordsetModel::KindReal;
  return CRecordsetModel::KindOther;
}

// Floating values go through NumberText so that a cell shows the shortest exact form; null becomes
// the empty string.
QString plainText(const QVariant& v) {
  if (v.isNull()) return QString();
  if (text::isFloatingValue(v)) return CRecordsetModel::NumberText(v.toDouble());
  return v.toString();
}

bool isNumberType(const QVariant& v) {
  return text::isIntegerValue(v) || text::isFloatingValue(v) || v.typeId() == QMetaType::Bool;
}
}  // namespace

CRecordsetModel::CRecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

// Tries 0 to 15 decimals and takes the first text that parses back to the same double: 0.25 fails
// as a whole number and with one decimal, and passes as "0.25". NaN and infinity give an empty
// string.
QString CRecordsetModel::NumberText(double value) {
  if (!text::isFiniteNumber(value)) return QString();
  for (int decimals = 0; decimals <= 15; ++decimals) {
    const QString s = text::formatFixed(value, decimals);
    double back = 0;
    if (text::parseNumber(s, &back) && back == value) return s;
  }
  // Reached when 15 decimals are not enough, as for 1.0/3; the text is then close to the value but
  // does not read back as the same double.
  return text::formatFixedTrimmed(value, 15);
}

// A pending edit is dropped here, not committed, because its row and columns may not exist in the
// new recordset. The new-row line setting survives the reset.
void CRecordsetModel::SetRecordset(CADORecordset* rs) {
  beginResetModel();
  m_pRs = rs;
  m_state = EditState::None;
  m_bSpareLine = false;
  m_nEditRow = -1;
  m_buffer.clear();
  m_dirty.clear();
  readStructure();
  endResetModel();
}

void CRecordsetModel::Reload() { SetRecordset(m_pRs); }

// Must run between beginResetModel and endResetModel, since it changes both the row and the column
// count. A null or closed recordset leaves the model with no fields and no records.
void CRecordsetModel::readStructure() {
  m_fields.clear();
  m_bookmarks.clear();
  m_nRecords = 0;
  if (!m_pRs || !m_pRs->IsOpen()) return;

  // Declared types of the tables the columns come from.
  QHash<QString, QHash<QString, QString>> declared;  // table -> column -> type
  CADODataBase* db = m_pRs->GetDatabase();
  const int n = m_pRs->GetFieldCount();
  for (int c = 0; c < n; ++c) {
    Field f;
    f.name = m_pRs->GetFieldName(c);
    const QString table = m_pRs->GetFieldTable(c);
    if (!table.isEmpty() && db) {
      const QString key = table.toLower();
      if (!declared.contains(key)) {
        QHash<QString, QString> types;
        CADORecordset info(db);
        if (info.Open(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table}))
          for (; !info.IsEOF(); info.MoveNext())
            types.insert(info.GetString(QStringLiteral("name")).toLower(), info.GetString(QStringLiteral("type")));
        declared.insert(key, types);
      }
      const auto& types = declared[key];
      // A column whose name is not among the table's own columns keeps the kind Field starts with.
      if (types.contains(f.name.toLower())) f.kind = kindOfDecl(types.value(f.name.toLower()));
      // In a join, only the columns of the recordset's update table can be edited; the others stay
      // read-only.
      f.updatable = m_pRs->IsUpdatable() && table.compare(m_pRs->GetUpdateTable(), Qt::CaseInsensitive) == 0;
    }
    m_fields.push_back(f);
  }

  // Bookmarks of the rows, read once; the recordset's position is kept.
  const int pos = m_pRs->GetAbsolutePosition();
  m_nRecords = m_pRs->GetRecordCount();
  m_bookmarks.resize(static_cast<size_t>(m_nRecords));
  for (int r = 0; r < m_nRecords; ++r) {
    // GetBookmark answers for the current row, so the recordset has to be moved to each row in
    // turn.
    m_pRs->SetAbsolutePosition(r);
    m_bookmarks[static_cast<size_t>(r)] = m_pRs->GetBookmark();
  }
  m_pRs->SetAbsolutePosition(pos);
}

void CRecordsetModel::SetNewRowLine(bool on) {
  if (on == m_bNewRowLine) return;
  if (on) {
    beginInsertRows({}, m_nRecords, m_nRecords);
    m_bNewRowLine = true;
    endInsertRows();
  } else {
    // The record being added lives on the line about to go. Cancel must come first: it also takes
    // away the spare line below, so that exactly one line is left to remove.
    if (m_state == EditState::Adding) Cancel();
    beginRemoveRows({}, m_nRecords, m_nRecords);
    m_bNewRowLine = false;
    endRemoveRows();
  }
}

// Rows without a stored record, the new-row line included, give 0, which RowOfBookmark in turn
// treats as no row.
qint64 CRecordsetModel::Bookmark(int row) const {
  return row >= 0 && row < m_nRecords ? m_bookmarks[static_cast<size_t>(row)] : 0;
}

int CRecordsetModel::RowOfBookmark(qint64 bookmark) const {
  if (bookmark == 0) return -1;
  for (size_t i = 0; i < m_bookmarks.size(); ++i)
    if (m_bookmarks[i] == bookmark) return static_cast<int>(i);
  return -1;
}

int CRecordsetModel::FieldIndex(const QString& name) const {
  for (size_t i = 0; i < m_fields.size(); ++i)
    if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

QString CRecordsetModel::FieldName(int column) const {
  return column >= 0 && column < FieldCount() ? m_fields[static_cast<size_t>(column)].name : QString();
}

CRecordsetModel::FieldKind CRecordsetModel::Kind(int column) const {
  return column >= 0 && column < FieldCount() ? m_fields[static_cast<size_t>(column)].kind : KindOther;
}

bool CRecordsetModel::IsFieldUpdatable(int column) const {
  return column >= 0 && column < FieldCount() && m_fields[static_cast<size_t>(column)].updatable;
}

QVariant CRecordsetModel::Value(int row, int column) const {
  if (column < 0 || column >= FieldCount()) return {};
  // The buffer is asked before the range check: a record being added sits at row m_nRecords, which
  // that check would turn away.
  if (m_state != EditState::None && row == EditRow()) return m_buffer[static_cast<size_t>(column)];
  if (!m_pRs || row < 0 || row >= m_nRecords) return {};
  return m_pRs->GetValueAt(row, column);
}

// Leaves `out` untouched when it returns an error. Blank text becomes null for every kind, text
// columns included.
CRecordsetModel::SetResult CRecordsetModel::Convert(int column, const QVariant& value, QVariant* out) const {
  const FieldKind kind = Kind(column);
  const bool isText = value.typeId() == QMetaType::QString;
  const QString text = isText ? value.toString() : QString();
  if (value.isNull() || !value.isValid() || (isText && text.trimmed().isEmpty())) {
    *out = QVariant();
    return SetOk;
  }
  switch (kind) {
    case KindInteger:
    case KindReal: {
      double d = 0;
      if (value.typeId() == QMetaType::Bool) {
        // True is stored as -1, not 1.
        d = value.toBool() ? -1 : 0;
      } else if (isNumberType(value)) {
        d = value.toDouble();
      } else if (!text::parseNumber(plainText(value), &d)) {
        return SetTypeMismatch;
      }
      if (!text::isFiniteNumber(d)) {
        *out = QVariant();  // no NaN or infinity reaches the table
        return SetOk;
      }
      if (kind == KindInteger) {
        // A difference up to 1e-9 from a whole number is taken as rounding noise, so 3.0000000001
        // is stored as 3 while 3.5 is refused. The limit 9.0e15 lies just below 2^53, up to which
        // a double holds every integer exactly.
        if (std::fabs(d - std::round(d)) > 1e-9 || std::fabs(d) > 9.0e15) return SetNotIntegral;
        *out = QVariant(static_cast<qlonglong>(std::llround(d)));
      } else {
        *out = QVariant(d);
      }
      return SetOk;
    }
    case KindText: *out = QVariant(plainText(value)); return SetOk;
    case KindOther: *out = value; return SetOk;
  }
  return SetOk;
}

int CRecordsetModel::EditRow() const {
  switch (m_state) {
    case EditState::Editing: return m_nEditRow;
    case EditState::Adding: return m_nRecords;  // the new-row line
    case EditState::None: break;
  }
  return -1;
}

bool CRecordsetModel::IsDirty() const {
  for (bool d : m_dirty)
    if (d) return true;
  return false;
}

bool CRecordsetModel::IsFieldDirty(int column) const {
  // The state is tested first because m_dirty is empty outside an edit and must not be indexed
  // then.
  return m_state != EditState::None && column >= 0 && column < FieldCount() && m_dirty[static_cast<size_t>(column)];
}

// Only prepares the buffer; the recordset's AddNew waits for Commit. Calling it again while adding
// succeeds and keeps what was typed, but it refuses while a stored row is being edited.
bool CRecordsetModel::BeginAdd() {
  if (!m_bNewRowLine || !m_pRs || !m_pRs->IsUpdatable()) return false;
  if (m_state == EditState::Adding) return true;
  if (m_state != EditState::None) return false;
  m_state = EditState::Adding;
  m_buffer.assign(m_fields.size(), QVariant());
  m_dirty.assign(m_fields.size(), false);
  RowChanged(m_nRecords);
  return true;
}

void CRecordsetModel::ShowSpareLine() {
  if (m_bSpareLine || m_state != EditState::Adding || !m_bNewRowLine) return;
  // The record being added keeps its line; a fresh new-row line shows below it.
  beginInsertRows({}, m_nRecords + 1, m_nRecords + 1);
  // With 5 stored records the rows are now 0 to 4 stored, 5 the record being added and 6 the spare
  // line.
  m_bSpareLine = true;
  endInsertRows();
}

CRecordsetModel::SetResult CRecordsetModel::SetValue(int row, int column, const QVariant& value) {
  if (column < 0 || column >= FieldCount() || !IsFieldUpdatable(column)) return SetNotEditable;
  // One row is edited at a time: the caller must Commit or Cancel before another row takes a
  // value.
  if (m_state != EditState::None && row != EditRow()) return SetNotEditable;
  QVariant converted;
  // Converted before any edit begins, so a refused value does not leave a row in the editing
  // state.
  const SetResult r = Convert(column, value, &converted);
  if (r != SetOk) return r;
  if (m_state == EditState::None) {
    if (IsNewRowLine(row)) {
      if (!BeginAdd()) return SetNotEditable;
    } else if (row >= 0 && row < m_nRecords) {
      m_state = EditState::Editing;
      m_nEditRow = row;
      m_buffer.resize(m_fields.size());
      // The whole row is copied, since Value reads every column of the edited row from the buffer.
      for (int c = 0; c < FieldCount(); ++c) m_buffer[static_cast<size_t>(c)] = m_pRs->GetValueAt(row, c);
      m_dirty.assign(m_fields.size(), false);
    } else {
      return SetNotEditable;
    }
  }
  m_buffer[static_cast<size_t>(column)] = converted;
  m_dirty[static_cast<size_t>(column)] = true;
  const QModelIndex i = index(row, column);
  emit dataChanged(i, i);
  emit headerDataChanged(Qt::Vertical, row, row);
  return SetOk;
}

void CRecordsetModel::StoredRowsReread() {
  // Refreshes only the columns not yet typed in, so that the user's pending input outlives the
  // reread.
  if (m_state == EditState::Editing && m_pRs && m_nEditRow >= 0 && m_nEditRow < m_nRecords)
    for (int c = 0; c < FieldCount(); ++c)
      if (!m_dirty[static_cast<size_t>(c)]) m_buffer[static_cast<size_t>(c)] = m_pRs->GetValueAt(m_nEditRow, c);
  AllChanged();
}

bool CRecordsetModel::Commit(QString* error) {
  if (m_state == EditState::None) return true;
  // The state, buffer and dirty flags are left alone on failure: the row stays in edit and can be
  // corrected and committed again, or cancelled.
  auto failed = [&](const QString& text) {
    m_pRs->CancelUpdate();
    if (error) *error = text;
    return false;
  };
  if (!m_pRs) return false;

  if (m_state == EditState::Adding) {
    if (!IsDirty()) {  // nothing typed: nothing to add
      Cancel();
      return true;
    }
    if (!m_pRs->AddNew()) return failed(m_pRs->GetLastError());
    for (int c = 0; c < FieldCount(); ++c)
      if (m_dirty[static_cast<size_t>(c)] && !m_pRs->SetFieldValue(c, m_buffer[static_cast<size_t>(c)])) return failed(m_pRs->GetLastError());
    if (!m_pRs->Update()) return failed(m_pRs->GetLastError());
    // The recordset appended the row: the line it was typed on holds it now,
    // and the line below, shown while it was being added, is the new-row line.
    const int row = m_nRecords;
    const bool spare = m_bSpareLine;
    // With 5 records and a spare line there are 7 rows before and after (5+1+1, then 6+1), so no
    // insertion may be announced. Without it the count grows from 6 to 7, and the view must be
    // told before m_nRecords changes.
    if (!spare) beginInsertRows({}, row, row);
    m_state = EditState::None;
    m_bSpareLine = false;
    m_buffer.clear();
    m_dirty.clear();
    m_nRecords = m_pRs->GetRecordCount();
    // The bookmark is taken from the recordset's current row, so nothing may move the recordset
    // between Update and this line.
    m_bookmarks.push_back(m_pRs->GetBookmark());
    if (!spare) endInsertRows();
    RowChanged(row);
    RowChanged(row + 1);
    emit headerDataChanged(Qt::Vertical, row, rowCount() - 1);
    // Emitted last, when the edit is closed and the counts agree, so a slot may start a new edit
    // or query the model.
    emit committed(row, true);
    return true;
  }

  const int row = m_nEditRow;
  // An edit with no dirty column writes nothing, yet still ends and is reported as committed.
  if (IsDirty()) {
    m_pRs->SetAbsolutePosition(row);
    for (int c = 0; c < FieldCount(); ++c)
      if (m_dirty[static_cast<size_t>(c)] && !m_pRs->SetFieldValue(c, m_buffer[static_cast<size_t>(c)])) return failed(m_pRs->GetLastError());
    if (!m_pRs->Update()) return failed(m_pRs->GetLastError());
  }
  m_state = EditState::None;
  m_nEditRow = -1;
  m_buffer.clear();
  m_dirty.clear();
  RowChanged(row);
  emit committed(row, false);
  return true;
}

void CRecordsetModel::Cancel() {
  if (m_state == EditState::None) return;
  // Read before the state is cleared, after which EditRow gives -1.
  const int row = EditRow();
  const bool spare = m_bSpareLine;
  if (spare) beginRemoveRows({}, m_nRecords + 1, m_nRecords + 1);
  m_state = EditState::None;
  m_bSpareLine = false;
  m_nEditRow = -1;
  m_buffer.clear();
  m_dirty.clear();
  if (spare) endRemoveRows();
  RowChanged(row);
}

bool CRecordsetModel::DeleteRow(int row, QString* error) {
  if (!m_pRs || row < 0 || row >= m_nRecords) {
    if (error) *error = QStringLiteral("没有当前记录");
    return false;
  }
  // Only an edit of the deleted row is dropped; one on another row, or a record being added, goes
  // on.
  if (m_state == EditState::Editing && m_nEditRow == row) Cancel();
  m_pRs->SetAbsolutePosition(row);
  // The recordset deletes first and the view is told afterwards, so a refused deletion leaves the
  // rows as they were.
  if (!m_pRs->Delete()) {
    if (error) *error = m_pRs->GetLastError();
    return false;
  }
  beginRemoveRows({}, row, row);
  m_bookmarks.erase(m_bookmarks.begin() + row);
  m_nRecords = m_pRs->GetRecordCount();
  // The edited record moves up with its row: editing row 7 while row 3 is deleted continues at row
  // 6. A record being added needs no such step, as EditRow derives its row from m_nRecords.
  if (m_state == EditState::Editing && m_nEditRow > row) --m_nEditRow;
  endRemoveRows();
  if (row < rowCount()) emit headerDataChanged(Qt::Vertical, row, rowCount() - 1);
  return true;
}

int CRecordsetModel::rowCount(const QModelIndex& parent) const {
  // A flat table: cells have no child rows.
  if (parent.isValid()) return 0;
  return m_nRecords + (m_bNewRowLine ? 1 : 0) + (m_bSpareLine ? 1 : 0);
}

int CRecordsetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FieldCount(); }

QVariant CRecordsetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (m_pPresenter) return m_pPresenter->cellData(index.row(), index.column(), role);
  if (role == Qt::DisplayRole) return plainText(Value(index.row(), index.column()));
  // The editor gets the value itself, not its display text, so its type is kept.
  if (role == Qt::EditRole) return Value(index.row(), index.column());
  return {};
}

QVariant CRecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (m_pPresenter) return m_pPresenter->sectionData(section, orientation, role);
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return FieldName(section);
  return IsNewRowLine(section) ? QStringLiteral("*") : QString();
}

Qt::ItemFlags CRecordsetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  if (m_pPresenter) return m_pPresenter->cellFlags(index.row(), index.column());
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (IsFieldUpdatable(index.column())) f |= Qt::ItemIsEditable;
  return f;
}

bool CRecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  // The reason for a refusal is lost in the bool; a caller that needs it uses SetValue. Success
  // only fills the buffer, and Commit is still needed to store it.
  return SetValue(index.row(), index.column(), value) == SetOk;
}

void CRecordsetModel::RowChanged(int row) {
  // Rows out of range are ignored, so Commit and Cancel may name a line without checking that it
  // is shown.
  if (row < 0 || row >= rowCount() || FieldCount() == 0) return;
  emit dataChanged(index(row, 0), index(row, FieldCount() - 1));
  emit headerDataChanged(Qt::Vertical, row, row);
}

void CRecordsetModel::AllChanged() {
  // An empty table has no first or last cell to build the index range from.
  if (rowCount() == 0 || FieldCount() == 0) return;
  emit dataChanged(index(0, 0), index(rowCount() - 1, FieldCount() - 1));
  emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
  emit headerDataChanged(Qt::Horizontal, 0, FieldCount() - 1);
}
