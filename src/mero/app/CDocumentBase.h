#pragma once
// What every document of the results program has: a window title, the
// child frame that shows it, the project whose data it shows and the
// question asked before that frame closes.

#include <QObject>
#include <QString>

class CChildFrame;

class CDocumentBase : public QObject {
  Q_OBJECT
 public:
  explicit CDocumentBase(QObject* parent = nullptr) : QObject(parent) {}

  // The window title.
  QString GetTitle() const { return m_strWindowTitle; }
  void SetTitle(const QString& title);
  CChildFrame* frame() const { return m_pFrame; }
  void SetFrame(CChildFrame* frame) { m_pFrame = frame; }
  // Whether the frame may close (a changed document asks first).
  virtual bool CanCloseFrame() { return true; }

  // The project (GCSY) whose rows a generated table or record shows, set
  // when it is made; -1 for a file opened from disk. A window never shows
  // another project's rows: a table of another project opens beside it.
  int m_nProjectId = -1;

 signals:
  void titleChanged(const QString& title);

 private:
  CChildFrame* m_pFrame = nullptr;
  QString m_strWindowTitle;
};
