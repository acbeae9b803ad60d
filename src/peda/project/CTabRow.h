#pragma once
// A row of tabs that wraps into as many lines as its width needs, as the
// configuration form's many table tabs do. Tabs are checkable buttons; a
// change of tab is first offered to currentChanging(), which may refuse it.

#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

class CTabRow : public QWidget {
  Q_OBJECT
 public:
  explicit CTabRow(QWidget* parent = nullptr);

  int addTab(const QString& text);
  void clear();
  int count() const { return static_cast<int>(m_buttons.size()); }
  QString tabText(int index) const;
  int currentIndex() const { return m_nCurrent; }
  // Selects a tab without asking or notifying (start-up and restore).
  void setCurrentIndex(int index);
  QAbstractButton* tabButton(int index) const;
  // What a click on a tab does: ask, then switch and notify.
  void activate(int index);

 signals:
  void currentChanging(int index, bool* cancel);
  void currentChanged(int index);

 private:
  QList<QAbstractButton*> m_buttons;
  QButtonGroup* m_pGroup;
  int m_nCurrent = -1;
};
