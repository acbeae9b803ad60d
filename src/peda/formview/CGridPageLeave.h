#pragma once
// CGridPageLeave: what a record page of a form's sheet does when the user
// leaves it (CSheetPage::OnKillActive). The grid's pending row is written
// first; when the database refuses it the page stays, with the message that
// a key is duplicate or empty, and the row stays on the screen. After the
// grid reported a value of the wrong type ("数据类型不匹配!", shown by the
// form), the next attempt to leave is refused once, so the user sees the cell.

#include <QObject>
#include <QPointer>

class CDataGrid;
class CPEDAFormView;

class CGridPageLeave : public QObject {
  Q_OBJECT
 public:
  explicit CGridPageLeave(CPEDAFormView* form, QObject* parent = nullptr);

  // Watches the grid's data errors; call once the grid exists.
  void Watch(CDataGrid* grid);
  // Commit-or-stay: true when the page may be left.
  bool CanLeave();
  // Writes the grid's pending row; when the database refuses it, says that a
  // key is duplicate or empty (instead of the write's own box). False then,
  // and also when a typed value of the wrong type kept the row (told by the form).
  static bool CommitPendingRow(CPEDAFormView* form, CDataGrid* grid);
  // 6156 after a type mismatch until a leave was refused for it, else -1.
  int LastGridError() const { return m_nLastError; }

 private:
  QPointer<CPEDAFormView> m_pForm;
  QPointer<CDataGrid> m_pGrid;
  int m_nLastError = -1;
};
