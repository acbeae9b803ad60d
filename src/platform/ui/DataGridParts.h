#pragma once
// The pieces a CDataGrid is made of; only DataGrid.cpp uses them.

#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTableView>

#include "platform/ui/RecordsetModel.h"

class CDataGrid;

namespace gridparts {

// Asks the grid before the cursor moves, so that a row is written before it is left.
class SelectionModel : public QItemSelectionModel {
  Q_OBJECT
 public:
  SelectionModel(CDataGrid* grid, QAbstractItemModel* model, QObject* parent) : QItemSelectionModel(model, parent), m_pGrid(grid) {}
  void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;

 private:
  CDataGrid* m_pGrid;
};

// Texts, colours and flags of the cells, from the grid's column settings.
class Presenter : public CRecordsetModel::Presenter {
 public:
  explicit Presenter(CDataGrid* grid) : m_pGrid(grid) {}
  QVariant cellData(int row, int column, int role) const override;
  QVariant sectionData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags cellFlags(int row, int column) const override;

 private:
  CDataGrid* m_pGrid;
};

// Editors (line edit, drop-down list) and the painting of check boxes.
class Delegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  Delegate(CDataGrid* grid, QObject* parent) : QStyledItemDelegate(parent), m_pGrid(grid) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Closes `editor` as the view would after Enter or Esc.
  void close(QWidget* editor) { emit closeEditor(editor, QAbstractItemDelegate::NoHint); }
  static QRect checkRect(const QStyleOptionViewItem& option, const QWidget* widget);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  CDataGrid* m_pGrid;
};

// One pane: a table view that hands keys, mouse and edit requests to the grid.
class PaneView : public QTableView {
  Q_OBJECT
 public:
  PaneView(CDataGrid* grid, int slot, QWidget* parent);
  int slot() const { return m_nSlot; }  // 0 the fixed pane's view, 1 the main view
  void baseKeyPress(QKeyEvent* event) { QTableView::keyPressEvent(event); }
  bool openEditor(const QModelIndex& index) { return edit(index, QAbstractItemView::EditKeyPressed, nullptr); }

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  // A data grid has no type-to-find: a key no cell takes leaves the cursor where it is.
  void keyboardSearch(const QString&) override {}
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  CDataGrid* m_pGrid;
  int m_nSlot;
};

}  // namespace gridparts
