#pragma once
// CRecordPage: the base of the record pages that a test form shows in its
// property sheet: one grid filling the page, or several (each bound to its
// record table). The grids' events go to the owner form's handlers, which act
// on the form's current grid; the page makes its grid current whenever it is
// shown. What a page does itself:
//  - after an accepted cell edit, its own row computation (OnGridCellChanged), not the form's;
//  - a new row: the page's defaults (OnPageAddNew), then the form's;
//  - before a cell edit: the page's locked columns refuse it, then the form's hook;
//  - leaving the page commits the pending row of each grid, and a row the
//    database refuses (a duplicate key, an empty key) keeps the page with the
//    duplicate-key message; after a data error 6156 ("数据类型不匹配!", said
//    by the form) the next attempt to leave is refused once (CGridPageLeave).
// Enter moves between cells through the form's key handling (the form
// watches Enter in all its children).

#include <QList>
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

  // The owner form; set before the grids are made. The form clears it in its
  // own destructor, so a page that goes with the form's children finds none.
  void SetOwnerView(CPEDAFormView* owner) { m_pOwnerView = owner; }
  CPEDAFormView* OwnerView() const { return m_pOwnerView; }

  // Makes a grid of the page (object name "grid<id>"): in the place of
  // `placeholder` when given, else below the page's earlier grids, filling
  // the page inside a border of 5. Routes its events and makes it the
  // owner's current grid.
  CTestGridCtrl* CreatePageGrid(int gridId, QWidget* placeholder = nullptr);
  // Takes a grid the owner made and routes itself (the form's own grid, with
  // its saved-layout kind and its hooks) as a grid of the page, placed as
  // CreatePageGrid places its own: leaving the page commits its pending row,
  // showing the page makes it current. Its events stay as the owner routed
  // them, so the page's locks and row hooks do not apply to it.
  CTestGridCtrl* AdoptGrid(CTestGridCtrl* grid, QWidget* placeholder = nullptr);
  // The page's grid in use (the last made, clicked or made current); the first one.
  CTestGridCtrl* Grid() const { return m_pGrid; }
  const QList<CTestGridCtrl*>& Grids() const { return m_grids; }

  // The sheet's activation hooks. Shown: the page's grid becomes the form's
  // current grid and gets the focus once the switch is over. Leaving: commit
  // or stay, and the refusal once after a data error; true lets the page go.
  void OnSetActive() override;
  bool OnKillActive() override;

  // Makes `grid` (default: the page's grid in use) the owner's current grid.
  void MakeGridCurrent(CTestGridCtrl* grid = nullptr);
  // After a store, once its grids were read again: the page's boxes show
  // the values as stored now (CPEDAFormView::ShowStoredValues). Reads only.
  virtual void ShowStoredValues() {}

  // Columns that cannot be typed into (exact field names), in every grid of the page.
  QStringList m_lockedFields;
  // A click makes the clicked grid the form's current grid before the form handles it.
  bool m_bClickMakesCurrent = false;

 protected:
  // The row computation after an accepted edit of `field` in the current row
  // of `grid`; pages with one grid override the short form.
  virtual void OnGridCellChanged(CTestGridCtrl* grid, const QString& field) { OnCellChanged(field); }
  virtual void OnCellChanged(const QString& field) {}
  // The page's defaults of a new row of `grid`, set before the form's.
  virtual void OnGridAddNewDefaults(CTestGridCtrl* grid) { OnPageAddNew(); }
  virtual void OnPageAddNew() {}

  CPEDAFormView* m_pOwnerView = nullptr;
  CTestGridCtrl* m_pGrid = nullptr;

 private:
  void connectPageEvents(CTestGridCtrl* grid);
  void placeGrid(CTestGridCtrl* grid, QWidget* placeholder);
  QList<CTestGridCtrl*> m_grids;
  QList<CGridPageLeave*> m_leaves;
};
