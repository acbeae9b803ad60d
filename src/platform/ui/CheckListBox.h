#pragma once
// CCheckListBox: a list with a check box before each item; the user ticks or
// unticks an item with the mouse or, on the current item, the space bar.

#include <QListWidget>

class CCheckListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CCheckListBox(QWidget* parent = nullptr);

  // Appends an item; returns its index.
  int AddString(const QString& text, bool checked = false);
  int GetCount() const { return count(); }
  QString GetText(int index) const;
  bool GetCheck(int index) const;
  // False for an index that names no item.
  bool SetCheck(int index, bool checked);
  QList<int> CheckedItems() const;

 signals:
  // The user or SetCheck changed an item's mark.
  void checkChanged(int index, bool checked);
};
