#pragma once
// CHeaderRow: the row a form shows above its grids for the specimen on
// screen (a test's summary row with its staff and date, a ring coefficient,
// a specimen's dimensions), read when the specimen is shown and what the
// form's next save of it rests on (CPEDAFormView::SaveShownRow).
//
// It follows the open project like a grid row: the form base hands every
// ProjectChange to the header rows held by the form or by a widget inside
// it (a record page), so a specimen renamed here or by another program is
// read again under its new number as its row now stands, and a specimen
// deleted or whose test was unticked is read again (no row). A form
// declares one as a member (`CHeaderRow m_summaryRow{this};`), opens it with
// OpenOn when it shows a specimen, and saves through SaveShownRow: no key
// bookkeeping, transaction or refusal of its own.
//
// It holds its recordset rather than being one: a form reads the row as
// read (the fields, whether there is one) and never writes it; the writes
// are the form base's (SaveShownRow, HoldShownRow), which rest them on the
// row as read.

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/ado/ADORecordset.h"

class QObject;
struct ProjectChange;

class CPEDAFormView;

class CHeaderRow {
 public:
  // `owner`: the form, or the widget inside it, that holds the row.
  explicit CHeaderRow(const QObject* owner);
  ~CHeaderRow();
  CHeaderRow(const CHeaderRow&) = delete;
  CHeaderRow& operator=(const CHeaderRow&) = delete;

  // Opens on the specimen's row of `table` ("SELECT * … WHERE GCSY = ? AND
  // ZKBH = ? AND SYBH = ?", `more` ANDed with its values `moreParams`, the
  // first row by rowid). False when the query fails (the recordset keeps the
  // reason); a specimen without a row opens at its end.
  bool OpenOn(CADODataBase* db, const QString& table, int project, const QString& borehole,
              const QString& specimen, const QString& more = {}, const QVariantList& moreParams = {});
  // The columns the form shows of the row, set before OpenOn (all when
  // none are set): a save rests on them alone, so a value stored beside the
  // header that the form never shows (a curve, a result of another form)
  // neither refuses the save nor is named in a refusal.
  void ShowColumns(const QStringList& columns) { m_shownColumns = columns; }
  // The table the row is of (the updated table when opened otherwise).
  QString Table() const;
  // The specimen the row is read for, as renamed since; empty when not open on one.
  QString Borehole() const;
  QString Specimen() const;
  // How many rows the specimen has in the table now (read on the row's own
  // connection, so inside the save's transaction); -1 with *error when the
  // table cannot be read or the row was never opened.
  long StoredRows(QString* error) const;
  // The statement that makes the specimen's row of `values` (column, value)
  // with its key; columns of the `more` condition are the caller's to give.
  QPair<QString, QVariantList> MakeRow(const QList<QPair<QString, QVariant>>& values) const;
  // The last save of the row was refused because of what became of the row
  // (changed, deleted or made elsewhere), not failed: the form shows the
  // specimen again as it is stored now.
  bool Refused() const { return m_bRefused; }
  void SetRefused(bool refused) { m_bRefused = refused; }
  // The values the form shows in its header for the specimen (its date and
  // staff), as shown when it read the row: staff left in the boxes from the
  // specimen shown before are no typing. Typed tells a save whether the user
  // changed any since, so that a specimen without a row gets one for what
  // was typed and none for what was merely left on screen. A value the
  // program itself puts into a box (the date filled in for a written
  // reading) is taken into them and is no typing either.
  void SetShown(const QList<QPair<QString, QVariant>>& values) { m_shownValues = values; }
  bool Typed(const QList<QPair<QString, QVariant>>& values) const { return values != m_shownValues; }
  void TakeShown(const QString& column, const QVariant& value);

  // The row as read. A specimen without a row is at its end (IsEOF).
  bool IsOpen() const { return m_rs.IsOpen(); }
  bool IsEOF() const { return m_rs.IsEOF(); }
  QVariant GetFieldValue(const QString& name) const { return m_rs.GetFieldValue(name); }
  QVariant GetFieldValue(int index) const { return m_rs.GetFieldValue(index); }
  QString GetString(const QString& name, const QString& def = {}) const { return m_rs.GetString(name, def); }
  int GetInt(const QString& name, int def = 0) const { return m_rs.GetInt(name, def); }
  double GetDouble(const QString& name, double def = 0.0) const { return m_rs.GetDouble(name, def); }
  bool IsFieldNull(const QString& name) const { return m_rs.IsFieldNull(name); }
  int GetFieldIndex(const QString& name) const { return m_rs.GetFieldIndex(name); }
  QString GetLastError() const { return m_rs.GetLastError(); }
  // For readers of any recordset (a form's "show the stored staff" of a row).
  operator const CADORecordset&() const { return m_rs; }
  // Forgets the row (none shown), or reads it again as it stands now.
  void Close() { m_rs.Close(); }
  bool Requery() { return m_rs.Requery(); }

  // Follows one change of the open project (see above); rows not read for
  // the specimens it names are left as read.
  void Follow(const ProjectChange& change);
  // Every header row held by `form` or by a widget inside it follows `change`.
  static void FollowAll(const QObject* form, const ProjectChange& change);
  // The tables of the open header rows held by `form` or by a widget inside it.
  static QStringList TablesHeldBy(const QObject* form);

 private:
  // The form base writes the row, resting each write on it as read.
  friend class CPEDAFormView;
  CADORecordset m_rs;
  const QObject* m_pOwner;
  QString m_strTable;
  QString m_strMore;
  QStringList m_shownColumns;
  QList<QPair<QString, QVariant>> m_shownValues;
  bool m_bRefused = false;
};
