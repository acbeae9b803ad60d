#pragma once
// CDialogHostWnd: a window that shows one of several child pages at a time,
// each filling the host. A page exists only while it is shown: switching
// destroys the page shown and makes the next one anew, so its controls are
// set up again from the data on every switch (the result-settings page uses
// this to show the settings of the test chosen).

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QVBoxLayout;

class CDialogHostWnd : public QWidget {
  Q_OBJECT
 public:
  // Makes a page as a child of `host`.
  using Factory = std::function<QWidget*(QWidget* host)>;

  explicit CDialogHostWnd(QWidget* parent = nullptr);

  // Adds a page under an id; nothing is made yet. Returns its position.
  int AddDialog(Factory factory, int templateId);
  int DialogCount() const { return static_cast<int>(m_pages.size()); }
  int FindDialog(int templateId) const;  // position, -1 when absent

  // Shows the page at `position`: nothing when it is already shown;
  // otherwise the page shown is destroyed and this one made and shown.
  // A position that names no page (-1 among them) only closes the shown one.
  void ShowDialog(int position);
  void ShowDialogById(int templateId) { ShowDialog(FindDialog(templateId)); }
  // Destroys the page shown, if any.
  void CloseDialog();

  int CurrentPosition() const { return m_nCurrent; }
  QWidget* CurrentDialog() const { return m_pCurrent; }

 signals:
  void dialogShown(int position, QWidget* page);

 private:
  struct Page {
    Factory factory;
    int templateId;
  };
  std::vector<Page> m_pages;
  int m_nCurrent = -1;
  QPointer<QWidget> m_pCurrent;
  QVBoxLayout* m_pLayout;
};
