#pragma once
// CResizePropertySheet: the tabbed sheet in which a test form shows its record
// page and its curve page. The pages follow the sheet's size, and a sheet
// placed inside a form draws no frame of its own, so it reads as part of the
// form. Pages are added in order; the one chosen at construction is shown
// first once the sheet is created.
//
// A page that derives from CSheetPage takes part in the changes of page: it
// is told when it becomes the shown page (also the first page when the sheet
// is created), and asked before the user leaves it, whichever way (a click on
// a tab, the keyboard, SetActivePage); a page that answers false stays shown.
// Pages that are plain widgets are shown and left without a word.

#include <QTabWidget>

class CPEDAFormView;
class CTestGridCtrl;
class QTabBar;

class CSheetPage {
 public:
  virtual ~CSheetPage() = default;
  // The page has become the shown page.
  virtual void OnSetActive() {}
  // The user is about to leave the page; false keeps it shown.
  virtual bool OnKillActive() { return true; }

 protected:
  // What a page worked in through a grid does when it is shown: the grid
  // becomes the form's current grid (the one the form's commands act on) and
  // takes the focus once the sheet has finished switching pages, unless the
  // page was hidden again by then.
  static void ShowGrid(CPEDAFormView* form, CTestGridCtrl* grid);
};

class CResizePropertySheet : public QTabWidget {
  Q_OBJECT
 public:
  CResizePropertySheet(const QString& caption, QWidget* parent = nullptr, int firstPage = 0);

  void AddPage(QWidget* page, const QString& title);
  // Makes the sheet a visible child of parent with the pages added so far,
  // and tells the first page it is shown. False, with nothing shown, when
  // there is no parent or no page.
  bool Create(QWidget* parent);
  int GetPageCount() const { return count(); }
  QWidget* GetPage(int index) const { return widget(index); }
  int GetActiveIndex() const { return currentIndex(); }
  QWidget* GetActivePage() const { return currentWidget(); }
  // Shows the page at index after the shown page agreed to be left; false
  // when the index is outside the pages or the shown page refused.
  bool SetActivePage(int index);
  QTabBar* GetTabControl() const { return tabBar(); }
  // Gives every page back to its owner (the pages are members of a form that
  // outlives this call) without a change of page: nothing is told or saved.
  void ReleasePages();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool mayLeave(int index);
  void activate(int index);
  void onCurrentChanged(int index);

  int m_nFirstPage;
  int m_nShown = -1;  // the page last told it is shown; -1 before Create
  bool m_bSwitching = false;
};
