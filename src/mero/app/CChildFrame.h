#pragma once
// The child window of every document of the results program: a sub-window
// of the main frame's workspace holding the document's view. Closing it asks
// the document first.

#include <QMdiSubWindow>

class CDocumentBase;

class CChildFrame : public QMdiSubWindow {
  Q_OBJECT
 public:
  explicit CChildFrame(CDocumentBase* doc, QWidget* parent = nullptr);
  CDocumentBase* document() const { return m_pDoc; }
  // Set once the window agreed to close (it goes away with the next events).
  bool isClosing() const { return m_bClosing; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CDocumentBase* m_pDoc;
  bool m_bClosing = false;
};
