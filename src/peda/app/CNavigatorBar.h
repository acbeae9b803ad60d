#pragma once
// The navigator "工程向导窗口": a fixed tree of everything the open project
// offers (specimen table, every test form and summary, result curves and
// tables). Double-clicking an item without children sends its command to
// the main frame, exactly as the menu does.

#include <QDockWidget>
#include <QTreeWidget>
#include <functional>

class CNavigatorBar : public QDockWidget {
  Q_OBJECT
 public:
  struct Entry {
    const char* name;
    int parentKey;
    int ownKey;
    int command;  // -1: an item with children (or the root)
  };
  static const std::vector<Entry>& FirstLevel();
  static const std::vector<Entry>& Groups();
  static const std::vector<Entry>& Leaves();

  explicit CNavigatorBar(QWidget* parent = nullptr);

  void FillTree(const QString& rootText);
  void ClearTree();
  QTreeWidget* tree() const { return m_wndTree; }
  // Where double-clicked commands go (the main frame).
  void SetCommandSink(std::function<void(unsigned)> sink) { m_sink = std::move(sink); }

 private:
  void AddGroups(QTreeWidgetItem* parent, int key);
  void OnDblClk(QTreeWidgetItem* item);

  QTreeWidget* m_wndTree;
  std::function<void(unsigned)> m_sink;
};
