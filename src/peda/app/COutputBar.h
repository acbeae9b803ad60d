#pragma once
// The message pane "消息提示窗口": the lines the program reports (progress,
// hints, results of calculations), newest last, at most 200. Its context
// menu copies a line, clears the list or hides the pane.

#include <QDockWidget>
#include <QListWidget>

class COutputList : public QListWidget {
  Q_OBJECT
 public:
  explicit COutputList(QWidget* parent = nullptr);
  void OnEditCopy();
  void OnEditClear();
  void OnViewOutput();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
};

class COutputBar : public QDockWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxLines = 200;
  explicit COutputBar(QWidget* parent = nullptr);
  // Appends a line, shows the pane when hidden, keeps the newest 200 and selects the last.
  void AddLine(const QString& line);
  QStringList Lines() const;
  // Removes the lines that start with `prefix`.
  void RemoveLines(const QString& prefix);
  COutputList* list() const { return m_wndList; }

 private:
  COutputList* m_wndList;
};

// The instant-help bar "即时帮助": a free text field the user may type into.
class CHelpBar : public QDockWidget {
  Q_OBJECT
 public:
  explicit CHelpBar(QWidget* parent = nullptr);
};
