#pragma once
// CRecordPage: the base of the record pages that a test form shows in its
// property sheet (one grid filling the page, bound to one record table). The
// grid's events go to the owner form's handlers, which act on the form's
// current grid; the page makes its grid current whenever it is shown. What a
// page does itself:
//  - after an accepted cell edit, its own row computation (OnCellChanged), not the form's;
//  - a new row: the page's defaults (OnPageAddNew), then the form's;
//  - before a cell edit: the page's locked columns refuse it, then the form's hook;
//  - leaving the page commits its pending row, and a row the database refuses
//    (a duplicate key, an empty key) keeps the page with the duplicate-key
//    message; after a data error 6156 ("数据类型不匹配!", said by the form)
//    the next attempt to leave is refused once (CGridPageLeave).
// Enter moves between cells through the form's key handling (the form
// watches Enter in all its children).

#include <QString>
#include <QStringList>
#include <QWidget>

#include "peda/formview/CResizePropertySheet.h"
#include "peda/formview/CTestGridCtrl.h"

class CGridPageLeave;
class CPEDAFormView;

class CRecordPage : public QWidget, public CSheetPage {
  Q_OBJECT
 public:
  explicit CRecordPage(const QString& caption, QWidget* parent = nullptr);
  ~CRecordPage() override;

  // The owner form; set before the grid is made.
  void SetOwnerView(CPEDAFormView* owner) { m_pOwnerView = owner; }
  CPEDAFormView* OwnerView() const { return m_pOwnerView; }

  // Makes the page's grid (object name "grid<id>") fill the page inside a
  // border of 5, or take the place of `placeholder`, routes its events and
  // makes it the owner's current grid. Once.
  CTestGridCtrl* CreatePageGrid(int gridId, QWidget* placeholder = nullptr);
  CTestGridCtrl* Grid() const { return m_pGrid; }

  // The sheet's activation hooks. Shown: the grid becomes the form's current
  // grid and gets the focus once the switch is over. Leaving: commit or stay,
  // and the refusal once after a data error; true lets the page go.
  void OnSetActive() override;
  bool OnKillActive() override;

  // Makes the grid the owner's current grid.
  void MakeGridCurrent();

  // Columns that cannot be typed into (exact field names).
  QStringList m_lockedFields;
  // A click makes this grid the form's current grid before the form handles it.
  bool m_bClickMakesCurrent = false;

 protected:
  // The row computation after an accepted edit of `field` in the current row.
  virtual void OnCellChanged(const QString& field) {}
  // The page's defaults of a new row, set before the form's.
  virtual void OnPageAddNew() {}

  CPEDAFormView* m_pOwnerView = nullptr;
  CTestGridCtrl* m_pGrid = nullptr;

 private:
  void connectPageEvents();
  CTestGridCtrl m_grid;
  CGridPageLeave* m_pLeave = nullptr;
};
