#pragma once
// CSpecimenTestForm: what the strength and permeability test forms share.
// One specimen at a time in the specimen row (CSpecimenSelector, the
// specimens of the open project that carry the test's flag), a calculate
// button (1094) and a summary-table button (1093). The summary row of the
// specimen is written before the specimen is left, before the summary table
// opens and once when the form goes (closed or destroyed); a write that is
// refused keeps the user on the specimen.
//
// A derived form hands over its widgets from its constructor
// (BindSpecimenRow) and calls FinishOnce from its destructor: by the time
// this base is destroyed the form's own members are gone.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CSpecimenSelector.h"

class CADORecordset;
class QComboBox;
class QDateEdit;
class QPushButton;

class CSpecimenTestForm : public CPEDAFormView {
  Q_OBJECT
 public:

  ~CSpecimenTestForm() override;

  // The specimen list again (the specimen shown stays when it still carries
  // the flag), then the grid in use.
  void RefreshGrid() override;

  CSpecimenSelector* Selector() const { return m_pSelector; }
  // The current key; empty texts when no specimen is current.
  QString Borehole() const;
  QString Specimen() const;

  // Button 1094.
  virtual void OnCalculate() = 0;
  // Button 1093: the summary is written, then the test's summary table opens.
  void OnSummaryTable();

 protected:
  CSpecimenTestForm(unsigned summaryCommand, QWidget* parent);

  // Takes the specimen row and the two buttons: the tips, the clicks and the
  // selector's questions go to this form.
  void BindSpecimenRow(CSpecimenSelector* selector, QPushButton* calculate, const QString& calculateTip, QPushButton* summary);
  // The query of the specimen list: ZKBH, SYBH and SNBH of the specimens
  // that carry the test's flag, bound to the project.
  virtual QString SpecimenSql() const = 0;
  // Fills the specimen list; the first specimen is current afterwards.
  void FillSpecimens();
  // Writes the summary row of the current specimen as the form shows it.
  // False when a pending row or the write was refused.
  virtual bool SaveCurrentSummary() = 0;
  // Asked before the current specimen is left; false keeps it.
  virtual bool LeaveSpecimen() { return SaveCurrentSummary(); }
  // The new current specimen is shown.
  virtual void OnSpecimenChanged() = 0;
  // What the form writes when it goes.
  virtual void Finish() { SaveCurrentSummary(); }
  // Finish, once: from the close event or the derived form's destructor.
  void FinishOnce();
  // Whether the form has finished: it is going and makes nothing new.
  bool Finished() const { return m_bFinished; }
  void closeEvent(QCloseEvent* event) override;

  // The test date (1098) and the staff (tester 1146, calculator 1147,
  // checker 1149) that the summary row keeps, stored in its columns
  // <prefix>SYDATE, <prefix>SYFZR, <prefix>JSFZR and <prefix>XHFZR.
  void BindStaff(const QString& columnPrefix, QDateEdit* date, QComboBox* tester, QComboBox* calculator, QComboBox* checker);
  // The staff lists: the staff names, none chosen.
  void FillStaff();
  // As the summary row stores them: the date (null when none is shown), tester, calculator and checker.
  QVariantList StaffValues() const;
  // Shows the date of the summary row `rs` is on; none at its end.
  void ShowStoredDate(const CADORecordset& rs);
  // Shows the staff of the summary row `rs` is on.
  void ShowStoredStaff(const CADORecordset& rs);
  // A result as the summary row stores it: two places; nothing for none (below 1e-6).
  static QVariant StoredResult(double v);

  // The current specimen's summary row of `table` as the form shows it:
  // read when shown, it is what a save rests on (see WriteShownRow).
  void ReadSummaryRow(const QString& table);
  bool HasSummaryRow() const { return m_summaryRow.IsOpen() && !m_summaryRow.IsEOF(); }
  // Saves that row through SaveShownRow: the values (column, value) onto
  // the row shown, `made` when the specimen has none, then `extra` in the
  // same transaction. False (told, the row read again) when refused or failed.
  bool WriteSummaryRow(const QString& table, const QList<QPair<QString, QVariant>>& values,
                       const QList<QPair<QString, QVariantList>>& extra,
                       const QList<QPair<QString, QVariant>>& made = {});
  // The date and staff as (column, value) pairs of the summary row.
  QList<QPair<QString, QVariant>> StaffPairs() const;
  // The date or staff differ from what the form showed for the specimen:
  // typed by the user (CHeaderRow::Typed).
  bool StaffTyped() const { return m_summaryRow.Typed(StaffPairs()); }
  // After a store: the summary row read again and its date and staff shown
  // as stored, unless the technician has changed them here (then they stay
  // for the form to store).
  void ShowStoredValues() override;

 private:
  CHeaderRow m_summaryRow{this};
  QString m_strSummaryTable;
  CSpecimenSelector* m_pSelector = nullptr;
  QString m_strStaffPrefix;
  QDateEdit* m_pDate = nullptr;
  QComboBox* m_pStaff[3] = {};
  unsigned m_nSummaryCommand;
  bool m_bFinished = false;
};
