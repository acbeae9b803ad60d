#pragma once
// CResizePropertySheet: the tabbed sheet in which a test form shows its record
// page and its curve page. The pages follow the sheet's size, and a sheet
// placed inside a form draws no frame of its own, so it reads as part of the
// form. Pages are added in order; the one chosen at construction is shown
// first once the sheet is created.

#include <QTabWidget>

class QTabBar;

class CResizePropertySheet : public QTabWidget {
  Q_OBJECT
 public:
  CResizePropertySheet(const QString& caption, QWidget* parent = nullptr, int firstPage = 0);

  void AddPage(QWidget* page, const QString& title);
  // Makes the sheet a visible child of parent with the pages added so far.
  // False, with nothing shown, when there is no parent or no page.
  bool Create(QWidget* parent);
  int GetPageCount() const { return count(); }
  QWidget* GetPage(int index) const { return widget(index); }
  int GetActiveIndex() const { return currentIndex(); }
  QWidget* GetActivePage() const { return currentWidget(); }
  bool SetActivePage(int index);
  QTabBar* GetTabControl() const { return tabBar(); }

 private:
  int m_nFirstPage;
};
