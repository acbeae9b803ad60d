/*
 * Shows a recordset as an editable table in one or two panes that share one model, one selection
 * model and one column order. Keys and clicks reach the grid from the panes and from the open
 * editor. A cursor move first applies the editor's text and then, on a change of row, writes the
 * record; a refusal at either step keeps the cursor where it is. Changes of order, width or
 * visibility go through applyLayout, which brings both panes into line with the column states.
 * Printing draws from the same columns and values.
 */
#include "platform/ui/DataGrid.h"

#include <QFocusEvent>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/text/Numbers.h"
#include "platform/ui/DataGridParts.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PdfTextLayer.h"
#include "platform/ui/RecordsetModel.h"

using View = gridparts::PaneView;

namespace {
// Glyphs of the record selectors: the current row, a row being edited, the new-row line.
const QString kCurrentGlyph = QStringLiteral("▶");
const QString kEditGlyph = QStringLiteral("✎");
const QString kNewRowGlyph = QStringLiteral("*");
const double kDefaultWidth = 75.0;
// The background of a cell holding a text the grid refused.
const QColor kRefusedTint(255, 199, 206);

// Packs the modifiers into bits: Shift 1, Control 2, Alt 4, so Ctrl+Shift gives 3. handleKey works
// with this mask, where 0 means none of the three is held.
int modifierMask(Qt::KeyboardModifiers m) {
  int mask = 0;
  if (m & Qt::ShiftModifier) mask |= 1;
  if (m & Qt::ControlModifier) mask |= 2;
  if (m & Qt::AltModifier) mask |= 4;
  return mask;
}

bool isNumberValue(const QVariant& v) { return text::isIntegerValue(v) || text::isFloatingValue(v); }

// How a value list compares a stored value with an item: numbers by value, texts as written.
QString itemKey(const QVariant& v) {
  // Null gets the empty key, so two null cells below each other count as equal in a merged column.
  if (v.isNull()) return QString();
  if (isNumberValue(v)) return CRecordsetModel::NumberText(v.toDouble());
  const QString s = v.toString().trimmed();
  double d = 0;
  // A text that reads as a number gets the number's key, so a stored number 2 and an item written
  // as the text "2" match.
  if (text::parseNumber(s, &d)) return CRecordsetModel::NumberText(d);
  return s;
}

// Null is unchecked and a number other than zero is checked, so 1 and the -1 that toggleCheckBox
// writes both show a tick. A text counts by its number if it has one; otherwise only "true", in
// any letter case, is checked.
bool isChecked(const QVariant& v) {
  if (v.isNull()) return false;
  if (isNumberValue(v)) return v.toDouble() != 0.0;
  const QString s = v.toString().trimmed();
  double d = 0;
  if (text::parseNumber(s, &d)) return d != 0.0;
  return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The replacement texts of the print preview's own controls.
struct PreviewText {
  // PrintPreview compares the English text with the whole text of each action. An entry that
  // matches no action changes nothing, and that control keeps its text.
  const char* english;
  const char* chinese;
};
// The Chinese texts serve as keys too: PrintPreview looks up the print button and the tools of its
// view menu by them, so a text changed here has to be changed there as well.
const PreviewText kPreviewTexts[] = {
    {"Print", "打印"},           {"Page setup", "页面设置"},   {"Zoom in", "放大"},
    {"Zoom out", "缩小"},        {"Fit width", "适合宽度"},    {"Fit page", "同当前窗口"},
    {"First page", "第一页"},    {"Previous page", "前一页"},  {"Next page", "下一页"},
    {"Last page", "最后一页"},   {"Portrait", "纵向"},         {"Landscape", "横向"},
    {"Show single page", "单页"}, {"Show facing pages", "双页"}, {"Show overview of all pages", "全部页"},
    {"Close", "退出"},
};
// The preview's print question: every page or only the one in view (false
// when the user cancels).
bool askPreviewPrintRange(QWidget* parent, bool* currentOnly) {
  QDialog ask(parent);
  ask.setObjectName(QStringLiteral("previewPrintRange"));
  ask.setWindowTitle(QStringLiteral("打印"));
  auto* all = new QRadioButton(QStringLiteral("打印全部(&S)"), &ask);
  auto* current = new QRadioButton(QStringLiteral("打印当前页(&C)"), &ask);
  current->setObjectName(QStringLiteral("currentPage"));
  all->setChecked(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
  auto* layout = new QVBoxLayout(&ask);
  layout->addWidget(all);
  layout->addWidget(current);
  layout->addWidget(buttons);
  // On cancel *currentOnly keeps the value the caller gave it.
  if (ask.exec() != QDialog::Accepted) return false;
  *currentOnly = current->isChecked();
  return true;
}
}  // namespace

// ============================================================== the parts

namespace gridparts {

// The gate for cursor moves in both panes. allowCurrentChange commits the editor and, on a change
// of row, the record; if it refuses, the current index stays as it was. The call returns nothing,
// so a caller that needs to know reads the index back, as SetCurrentCell does.
void SelectionModel::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
  if (m_pGrid->allowCurrentChange(currentIndex(), index)) QItemSelectionModel::setCurrentIndex(index, command);
}

// Turns the grid's column states and the model's values into item roles. An empty QVariant means
// that the grid has nothing to say for the role, as for a cell without a colour of its own.
QVariant Presenter::cellData(int row, int column, int role) const {
  const CDataGrid& g = *m_pGrid;
  if (!g.validColumn(column)) return {};
  const auto& col = g.m_columns[static_cast<size_t>(column)];
  const bool checkBox = col.presentation == CDataGridColumn::CheckBox;
  switch (role) {
    case Qt::DisplayRole: {
      // A check-box column has no text. Its state goes out under CheckStateRole, and a valid
      // answer there is what makes Delegate::paint draw a box.
      if (checkBox) return {};
      const QString text = g.displayText(row, column);
      // Repeats in a merged column are blanked: 5, 5, 7 shows 5, blank, 7. The row being edited
      // and the one below it keep their texts, because the value they are compared with may still
      // change. Printing takes displayText directly and so shows the repeats.
      if (col.merge && row > 0 && row != g.m_pModel->EditRow() && row - 1 != g.m_pModel->EditRow() &&
          !g.m_pModel->IsNewRowLine(row) && g.continuesMergedRun(row, column))
        return QString();
      return text;
    }
    // The editor gets the value without the owner's formatText, so a text rounded or decorated for
    // display is not written back as the value.
    case Qt::EditRole: return g.valueText(column, g.m_pModel->Value(row, column));
    case Qt::CheckStateRole:
      if (!checkBox) return {};
      return isChecked(g.m_pModel->Value(row, column)) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
      if (checkBox) return int(Qt::AlignCenter);
      const QVariant v = g.m_pModel->Value(row, column);
      // A translated column shows item texts and stays left-aligned even when it stores numbers.
      // The column's kind counts beside the value, so that empty cells of a numeric column are
      // right-aligned too; the line editor takes its alignment from here.
      const bool numeric = !col.translate && (isNumberValue(v) || g.m_pModel->Kind(column) == CRecordsetModel::KindReal ||
                                              g.m_pModel->Kind(column) == CRecordsetModel::KindInteger);
      return int((numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole: {
      // cellStyle runs again for each of the colour and font roles, so the owner's style handlers
      // are called several times for one painted cell and should be quick.
      const CGridStyle s = g.cellStyle(row, column, g.paneOfColumn(column));
      return s.background.isValid() ? QVariant(QBrush(s.background)) : QVariant();
    }
    case Qt::ForegroundRole: {
      const CGridStyle s = g.cellStyle(row, column, g.paneOfColumn(column));
      return s.foreground.isValid() ? QVariant(QBrush(s.foreground)) : QVariant();
    }
    case Qt::FontRole: {
      const CGridStyle s = g.cellStyle(row, column, g.paneOfColumn(column));
      if (!s.bold) return {};
      QFont f = g.font();
      f.setBold(true);
      return f;
    }
    default: return {};
  }
}

QVariant Presenter::sectionData(int section, Qt::Orientation orientation, int role) const {
  const CDataGrid& g = *m_pGrid;
  if (orientation == Qt::Horizontal) {
    if (!g.validColumn(section)) return {};
    const auto& col = g.m_columns[static_cast<size_t>(section)];
    const int pos = g.DisplayPosition(section);
    // The column selection is a range of display positions, not of field indexes, so the column's
    // place in the order is what is compared.
    const bool selected = g.m_nSelStartCol >= 0 && pos >= g.m_nSelStartCol && pos <= g.m_nSelEndCol;
    switch (role) {
      case Qt::DisplayRole: return col.caption;
      case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
      case Qt::BackgroundRole:
        if (selected) return QBrush(g.palette().color(QPalette::Highlight));
        return col.headerColor.isValid() ? QVariant(QBrush(col.headerColor)) : QVariant();
      case Qt::ForegroundRole:
        return selected ? QVariant(QBrush(g.palette().color(QPalette::HighlightedText))) : QVariant();
      default: return {};
    }
  }
  switch (role) {
    case Qt::DisplayRole:
      // The pencil is tested before the arrow: it shows for a row with unwritten values and for
      // one whose open editor holds a changed text.
      if ((section == g.m_pModel->EditRow() && g.m_pModel->IsDirty()) || (g.m_pEditor && g.m_editIndex.row() == section && g.IsCellModified()))
        return kEditGlyph;
      // Tested before the star, so the new-row line shows the arrow while the cursor is on it.
      if (section == g.curRow()) return kCurrentGlyph;
      if (g.m_pModel->IsNewRowLine(section) || g.m_pModel->IsSpareLine(section)) return kNewRowGlyph;
      return QString();
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
      if (g.m_selectedSet.contains(g.m_pModel->Bookmark(section))) return QBrush(g.palette().color(QPalette::Highlight));
      return {};
    default: return {};
  }
}

Qt::ItemFlags Presenter::cellFlags(int row, int column) const { return m_pGrid->cellFlags(row, column); }

// Makes the cell's editor and notes it in the grid, together with its index and the text it starts
// from. Committing, cancelling and key handling all work from these notes, so they have to be
// complete before the view shows the editor.
QWidget* Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  CDataGrid& g = *m_pGrid;
  const auto& col = g.m_columns[static_cast<size_t>(index.column())];
  QWidget* editor = nullptr;
  // A list column that has no items yet gets a plain line edit, so that a value can still be
  // typed.
  if ((col.presentation == CDataGridColumn::ComboBox || col.presentation == CDataGridColumn::SortedComboBox) && !col.items.isEmpty()) {
    auto* combo = new QComboBox(parent);
    QStringList texts;
    for (const CValueItem& item : col.items) texts << item.text;
    if (col.presentation == CDataGridColumn::SortedComboBox) texts.sort(Qt::CaseInsensitive);
    combo->addItems(texts);
    // With translation a stored value is found through its item's text, so free typing is switched
    // off. Without it the list only suggests, and other texts may be typed.
    combo->setEditable(!col.translate);
    // The list shows at most 20 lines: dropDownRows of 30 gives 20, and 0 with 6 items gives 6.
    combo->setMaxVisibleItems(col.dropDownRows > 0 ? std::min(col.dropDownRows, 20) : std::min<int>(static_cast<int>(texts.size()), 20));
    combo->setFrame(false);
    editor = combo;
  } else {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    editor = edit;
  }
  // The record selector shows the pencil as soon as the user types.
  const int row = index.row();
  // A refused text loses its mark as soon as the user corrects it.
  if (auto* edit = qobject_cast<QLineEdit*>(editor))
    connect(edit, &QLineEdit::textEdited, &g, [&g, row] {
      g.m_pModel->SelectorChanged(row);
      g.markRefused(false);
    });
  if (auto* combo = qobject_cast<QComboBox*>(editor))
    connect(combo, &QComboBox::currentTextChanged, &g, [&g, row] { g.m_pModel->SelectorChanged(row); });
  // Puts Delegate::eventFilter in front of the editor for its keys and focus changes. The
  // const_cast is needed because Qt declares createEditor const.
  editor->installEventFilter(const_cast<Delegate*>(this));
  g.m_pEditor = editor;
  g.m_editIndex = index;
  // Read in the same way as the text setEditorData fills in, without formatText, so that an editor
  // left untouched compares equal in applyEditorValue.
  g.m_strEditOriginal = g.valueText(index.column(), g.m_pModel->Value(index.row(), index.column()));
  // The two flags are separate: applied means the text has been dealt with, filled means
  // setEditorData has put in the first text.
  g.m_bEditorApplied = false;
  g.m_bEditorFilled = false;
  Q_UNUSED(option);
  return editor;
}

void Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  // The view fills an editor when it opens, and again whenever its row is
  // repainted (a new record started under it, a row restyled). What the user
  // typed is never replaced that way: a text the grid refused stays to be seen and corrected.
  if (editor == m_pGrid->m_pEditor) {
    if (m_pGrid->m_bEditorFilled) return;
    m_pGrid->m_bEditorFilled = true;
  }
  const QString text = index.data(Qt::EditRole).toString();
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    const int i = combo->findText(text);
    // The text is set even when the list lacks it, so a value typed freely at an earlier time
    // stays visible.
    if (combo->isEditable()) combo->setEditText(text);
    if (i >= 0) combo->setCurrentIndex(i);
    if (combo->lineEdit()) combo->lineEdit()->selectAll();
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(text);
    // With the whole text selected, the first character typed replaces it.
    edit->selectAll();
  }
}

// The view's commit is handed to applyEditorValue, which raises the update events and error
// messages. Nothing is written to the model from here.
void Delegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const {
  if (editor == m_pGrid->m_pEditor) m_pGrid->applyEditorValue();
}

void Delegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  CDataGrid& g = *m_pGrid;
  // Worked out now, because the grid's pointer is cleared before the widget goes. Code that runs
  // during the destruction then finds no editor, and handlers of afterColEdit already see
  // IsEditActive as false.
  const bool ours = editor == g.m_pEditor;
  if (ours) {
    g.m_pEditor = nullptr;
    g.m_editIndex = QPersistentModelIndex();
  }
  QStyledItemDelegate::destroyEditor(editor, index);
  if (ours && index.isValid()) emit g.afterColEdit(index.column());
}

// Both paint and mouseReleaseEvent take the box's place from here, so the area that reacts to a
// click is the one that is drawn. A style that gives no indicator size gets 13 by 13 pixels.
QRect Delegate::checkRect(const QStyleOptionViewItem& option, const QWidget* widget) {
  const QStyle* style = widget ? widget->style() : QApplication::style();
  QStyleOptionButton o;
  const QSize size = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, widget).size();
  o.rect = QRect(QPoint(0, 0), size.isValid() && !size.isEmpty() ? size : QSize(13, 13));
  o.rect.moveCenter(option.rect.center());
  return o.rect;
}

void Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariant check = index.data(Qt::CheckStateRole);
  if (!check.isValid()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // A check box in the middle of the cell.
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  // The style would place the indicator beside the text. It is taken out together with the text,
  // so this pass draws just the cell, and the box is drawn on its own afterwards.
  opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
  opt.text.clear();
  const QWidget* w = option.widget;
  QStyle* style = w ? w->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
  QStyleOptionViewItem box = option;
  box.rect = checkRect(option, w);
  box.state = option.state & ~QStyle::State_HasFocus;
  box.state |= check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
  style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, w);
}

// For a key press, true uses the key up and false leaves it to the editor. For a loss of focus,
// false skips the base class, whose own answer would be to commit and close the editor.
bool Delegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  if (editor && event->type() == QEvent::KeyPress && editor == m_pGrid->m_pEditor) {
    if (m_pGrid->handleEditorKey(static_cast<QKeyEvent*>(event))) return true;
    // Keys the grid leaves alone belong to the editor; the base would commit on Tab and Enter.
    return false;
  }
  // A refused text, or one the grid is telling about, keeps its editor when the focus goes.
  if (editor && event->type() == QEvent::FocusOut && editor == m_pGrid->m_pEditor && m_pGrid->keepsEditorOnFocusOut())
    return false;
  return QStyledItemDelegate::eventFilter(object, event);
}

PaneView::PaneView(CDataGrid* grid, int slot, QWidget* parent) : QTableView(parent), m_pGrid(grid), m_nSlot(slot) {
  // Qt's selection is off: the grid keeps selected rows as bookmarks and selected columns as
  // positions, and paints both through cellStyle.
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(true);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  // Without tracking, mouse moves would arrive only while a button is held, and the cell tips
  // would not start.
  viewport()->setMouseTracking(true);
}

// An editor opens only if the trigger is one of the four below, the cell is editable and the owner
// agrees in canEditCell. A refusal after typing or a double click is reported by editRefused; for
// F2 and Insert handleKey reports it.
bool PaneView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (!index.isValid()) return false;
  // Only these start an editor; the grid decides whether the cell may be edited.
  if (trigger != QAbstractItemView::DoubleClicked && trigger != QAbstractItemView::EditKeyPressed &&
      trigger != QAbstractItemView::AnyKeyPressed && trigger != QAbstractItemView::AllEditTriggers)
    return false;
  // Only a printable character starts typing into a cell. A Tab that finds no
  // cell to move to (the end of the last row) falls through to here; opening
  // an editor would hand it the same Tab, which commits and moves again, and
  // so on until the stack runs out.
  if (trigger == QAbstractItemView::AnyKeyPressed && event && event->type() == QEvent::KeyPress) {
    const QString t = static_cast<QKeyEvent*>(event)->text();
    if (t.isEmpty() || !t.at(0).isPrint()) return false;
  }
  // With an editor open the base class decides alone. Going on would raise beforeColEdit once more
  // for an edit already under way.
  if (m_pGrid->m_pEditor) return QTableView::edit(index, trigger, event);
  // A check box is changed by toggleCheckBox, from a click or the space bar, and gets no editor.
  if (m_pGrid->m_columns[static_cast<size_t>(index.column())].presentation == CDataGridColumn::CheckBox) return false;
  int key = 0;
  if (trigger == QAbstractItemView::AnyKeyPressed && event && event->type() == QEvent::KeyPress) {
    const QString t = static_cast<QKeyEvent*>(event)->text();
    // The handlers get the code of the character typed: a 5 gives 53, while a double click leaves
    // the key at 0.
    if (!t.isEmpty()) key = t.at(0).unicode();
  }
  // The user typed or double-clicked on a cell that takes no typing: the owner may say why.
  if ((trigger == QAbstractItemView::AnyKeyPressed || trigger == QAbstractItemView::DoubleClicked) &&
      !(m_pGrid->cellFlags(index.row(), index.column()) & Qt::ItemIsEditable)) {
    emit m_pGrid->editRefused(index.column(), key);
    return false;
  }
  if (!m_pGrid->canEditCell(index.row(), index.column(), key)) {
    // The owner refused the cell in this row: it may say why, as for a locked column.
    if (trigger == QAbstractItemView::AnyKeyPressed || trigger == QAbstractItemView::DoubleClicked)
      emit m_pGrid->editRefused(index.column(), key);
    return false;
  }
  return QTableView::edit(index, trigger, event);
}

// Only works out the target; the move itself can still be refused by allowCurrentChange. Rows are
// held between 0 and rows - 1. Columns step through the visible order, which runs from the fixed
// pane into the main one, so the arrow keys cross between the panes.
QModelIndex PaneView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex cur = currentIndex();
  const int rows = model()->rowCount();
  if (rows == 0) return cur;
  int row = cur.isValid() ? cur.row() : 0;
  int col = cur.isValid() ? cur.column() : m_pGrid->firstVisibleColumn();
  // One row less than fits, so that a row stays in view for orientation: 240 pixels with rows of
  // 24 give 10 - 1 = 9. The inner max prevents a division by zero, the outer one keeps a very low
  // pane moving.
  const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) - 1);
  switch (action) {
    case MoveUp: row = std::max(0, row - 1); break;
    case MoveDown: row = std::min(rows - 1, row + 1); break;
    case MovePageUp: row = std::max(0, row - page); break;
    case MovePageDown: row = std::min(rows - 1, row + page); break;
    case MoveLeft: {
      const int c = m_pGrid->nextVisibleColumn(col, -1);
      if (c >= 0) col = c;
      break;
    }
    case MoveRight: {
      const int c = m_pGrid->nextVisibleColumn(col, +1);
      if (c >= 0) col = c;
      break;
    }
    case MoveNext:
    case MovePrevious: {
      // Tab goes from one cell that takes typing to the next, so that what
      // is typed after it lands where the cursor shows (never in a check box
      // or a computed cell, which would drop the keys).
      const int step = action == MoveNext ? 1 : -1;
      int c = m_pGrid->nextVisibleColumn(col, step);
      while (c >= 0 && !m_pGrid->takesTyping(row, c)) c = m_pGrid->nextVisibleColumn(c, step);
      if (c >= 0) {
        col = c;
      } else if (row + step >= 0 && row + step < rows) {
        // Nothing further on in this row takes typing, so Tab goes to the first input cell of the
        // next row and Shift+Tab to the last one of the row above. At the edge of the grid row and
        // column stay unchanged.
        row += step;
        const QList<int> order = m_pGrid->visibleOrder();
        if (!order.isEmpty()) col = step > 0 ? m_pGrid->FirstInputColumn(row) : m_pGrid->lastInputColumn(row);
      }
      break;
    }
    case MoveHome:
      if (modifiers & Qt::ControlModifier) row = 0;
      else col = m_pGrid->firstVisibleColumn();
      break;
    case MoveEnd:
      if (modifiers & Qt::ControlModifier) {
        row = rows - 1;
      } else {
        const QList<int> order = m_pGrid->visibleOrder();
        if (!order.isEmpty()) col = order.back();
      }
      break;
  }
  // No column is shown at all, so there is no cell to go to.
  if (col < 0) return cur;
  return model()->index(row, col);
}

void PaneView::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  // Tabbed into from a field beside the grid: the cursor stands on a cell
  // that takes typing (never on a key or computed column), so the next
  // reading typed lands where it shows.
  if (event->reason() != Qt::TabFocusReason && event->reason() != Qt::BacktabFocusReason) return;
  const QModelIndex cur = currentIndex();
  if (!cur.isValid() || m_pGrid->takesTyping(cur.row(), cur.column())) return;
  // FirstInputColumn falls back to the first visible column when nothing in the row takes typing,
  // which is why the cell found is tested again before the move.
  const int to = m_pGrid->FirstInputColumn(cur.row());
  if (to >= 0 && to != cur.column() && m_pGrid->takesTyping(cur.row(), to))
    setCurrentIndex(model()->index(cur.row(), to));
}

// The grid sees the key first. Only a key it does not use goes on to Qt, which moves the cursor or
// starts typing into the cell.
void PaneView::keyPressEvent(QKeyEvent* event) {
  if (!m_pGrid->handleKey(event, this)) QTableView::keyPressEvent(event);
}

void PaneView::keyReleaseEvent(QKeyEvent* event) {
  m_pGrid->handleKeyRelease(event);
  QTableView::keyReleaseEvent(event);
}

void PaneView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {  // the right button opens a menu; it does not move the cursor
    event->accept();
    return;
  }
  // Done before the base class moves the cursor, so the row and column selection is cleared even
  // when the move is then refused.
  m_pGrid->handleCellPress(indexAt(event->position().toPoint()), event->modifiers());
  QTableView::mousePressEvent(event);
}

void PaneView::mouseReleaseEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  QTableView::mouseReleaseEvent(event);
  // The tick changes only when the button goes up over the box, widened by 3 pixels on each side,
  // in the cell that is current. If the press could not move the cursor here, because the row left
  // was refused, the box stays as it is.
  if (event->button() == Qt::LeftButton && index.isValid() &&
      m_pGrid->m_columns[static_cast<size_t>(index.column())].presentation == CDataGridColumn::CheckBox &&
      currentIndex() == index) {
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.rect = visualRect(index);
    if (Delegate::checkRect(opt, this).adjusted(-3, -3, 3, 3).contains(event->position().toPoint()))
      m_pGrid->toggleCheckBox(index.row(), index.column(), 0);
  }
  m_pGrid->handleMouseRelease(event, viewport());
}

void PaneView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QModelIndex before = currentIndex();
    emit m_pGrid->dblClick();
    // An owner that acted on the double click (filled the cell, moved on) keeps it from opening an editor.
    if (currentIndex() != before || m_pGrid->IsEditActive()) return;
  }
  QTableView::mouseDoubleClickEvent(event);
}

}  // namespace gridparts

// ============================================================== columns

bool CDataGridColumn::IsValid() const { return m_pGrid && m_pGrid->validColumn(m_nIndex); }

// A column object holds only its grid and a field index, so the index is checked at each access:
// after a binding with fewer fields a getter returns its default and a setter does nothing. The
// macro declares s and may return, so it belongs at the start of the function body.
#define COL_STATE(def)                                 \
  if (!IsValid()) return def;                          \
  const auto& s = m_pGrid->m_columns[static_cast<size_t>(m_nIndex)]
#define COL_STATE_W()                                  \
  if (!IsValid()) return;                              \
  auto& s = m_pGrid->m_columns[static_cast<size_t>(m_nIndex)]

QString CDataGridColumn::DataField() const {
  COL_STATE(QString());
  return s.field;
}
QString CDataGridColumn::Caption() const {
  COL_STATE(QString());
  return s.caption;
}
void CDataGridColumn::SetCaption(const QString& caption) {
  COL_STATE_W();
  // Line breaks are reduced to a single \n, because paintPages counts these to find the height of
  // the printed head.
  s.caption = QString(caption).replace(QLatin1String("\r\n"), QLatin1String("\n"));
  m_pGrid->applyLayout();
}
double CDataGridColumn::Width() const {
  COL_STATE(0.0);
  return s.width;
}
void CDataGridColumn::SetWidth(double width) {
  COL_STATE_W();
  // A negative width becomes 0. Fractions are kept here and rounded only when applyLayout passes
  // the width to the header.
  s.width = std::max(0.0, width);
  m_pGrid->applyLayout();
}
QColor CDataGridColumn::HeaderColor() const {
  COL_STATE(QColor());
  return s.headerColor;
}
void CDataGridColumn::SetHeaderColor(const QColor& color) {
  COL_STATE_W();
  s.headerColor = color;
  m_pGrid->RefreshDisplay();
}
bool CDataGridColumn::IsVisible(int pane) const {
  // A pane of 0 or more asks about that pane, with false for one that does not exist. A negative
  // pane asks whether the column is shown anywhere.
  COL_STATE(false);
  if (pane >= 0) return pane < m_pGrid->m_nPanes && s.visible[pane];
  return s.visible[0] || (m_pGrid->m_nPanes > 1 && s.visible[1]);
}
// Without a valid pane number, hiding clears the flags of both panes, but showing sets only that
// of the main pane: index 0 when it is alone, 1 beside a fixed pane.
void CDataGridColumn::SetVisible(bool visible, int pane) {
  COL_STATE_W();
  if (pane >= 0 && pane < m_pGrid->m_nPanes) {
    s.visible[pane] = visible;
  } else if (!visible) {
    s.visible[0] = s.visible[1] = false;
  } else {
    s.visible[m_pGrid->m_nPanes - 1] = true;
  }
  m_pGrid->applyLayout();
}
int CDataGridColumn::DisplayPosition() const { return IsValid() ? m_pGrid->DisplayPosition(m_nIndex) : -1; }
void CDataGridColumn::SetDisplayPosition(int position) {
  if (IsValid()) m_pGrid->SetDisplayPosition(m_nIndex, position);
}
bool CDataGridColumn::Locked() const {
  COL_STATE(false);
  return s.locked;
}
void CDataGridColumn::SetLocked(bool locked) {
  COL_STATE_W();
  s.locked = locked;
  // Only locking can leave the cursor on a cell that takes no typing, so unlocking does not move
  // it.
  if (locked) m_pGrid->placeCursorForTyping(m_nIndex);
}
bool CDataGridColumn::Merge() const {
  COL_STATE(false);
  return s.merge;
}
void CDataGridColumn::SetMerge(bool merge) {
  COL_STATE_W();
  s.merge = merge;
  m_pGrid->RefreshDisplay();
}

// A merged cell joins the one above when its value repeats and every merged
// column left of it repeats as well: equal averages of two different
// specimens stay two cells.
bool CDataGrid::continuesMergedRun(int row, int column) const {
  // Compares by itemKey, so a number and its text count as a repeat. The row above is read, so the
  // caller must pass a row greater than 0.
  const auto same = [this, row](int c) { return itemKey(m_pModel->Value(row, c)) == itemKey(m_pModel->Value(row - 1, c)); };
  if (!same(column)) return false;
  const int position = DisplayPosition(column);
  // Left means the display position, so moving a column can change which cells join. With merged
  // columns A and B, the rows (x, 5) and (y, 5) keep both fives because A differs.
  for (int c = 0; c < static_cast<int>(m_columns.size()); ++c)
    if (c != column && m_columns[static_cast<size_t>(c)].merge && DisplayPosition(c) < position && !same(c)) return false;
  return true;
}
bool CDataGridColumn::EntryStop() const {
  COL_STATE(true);
  return s.entryStop;
}
void CDataGridColumn::SetEntryStop(bool stop) {
  COL_STATE_W();
  s.entryStop = stop;
}
bool CDataGridColumn::RetypeIsEdit() const {
  COL_STATE(false);
  return s.retypeIsEdit;
}
// When on, applyEditorValue runs the update events even for a text equal to the one the editor
// started with.
void CDataGridColumn::SetRetypeIsEdit(bool on) {
  COL_STATE_W();
  s.retypeIsEdit = on;
}
bool CDataGridColumn::FetchStyle() const {
  COL_STATE(false);
  return s.fetchStyle;
}
void CDataGridColumn::SetFetchStyle(bool on) {
  COL_STATE_W();
  s.fetchStyle = on;
  m_pGrid->RefreshDisplay();
}
bool CDataGridColumn::FormatText() const {
  COL_STATE(false);
  return s.formatText;
}
void CDataGridColumn::SetFormatText(bool on) {
  COL_STATE_W();
  s.formatText = on;
  m_pGrid->RefreshDisplay();
}
CDataGridColumn::Presentation CDataGridColumn::GetPresentation() const {
  COL_STATE(Normal);
  return static_cast<Presentation>(s.presentation);
}
void CDataGridColumn::SetPresentation(int presentation) {
  COL_STATE_W();
  // A number that is none of these three falls back to Normal.
  s.presentation = (presentation == ComboBox || presentation == SortedComboBox || presentation == CheckBox) ? presentation : Normal;
  m_pGrid->RefreshDisplay();
}
QList<CValueItem> CDataGridColumn::ValueItems() const {
  COL_STATE(QList<CValueItem>());
  return s.items;
}
void CDataGridColumn::SetValueItems(const QList<CValueItem>& items) {
  COL_STATE_W();
  s.items = items;
  m_pGrid->RefreshDisplay();
}
bool CDataGridColumn::Translate() const {
  COL_STATE(false);
  return s.translate;
}
void CDataGridColumn::SetTranslate(bool on) {
  COL_STATE_W();
  s.translate = on;
  m_pGrid->RefreshDisplay();
}
int CDataGridColumn::DropDownRows() const {
  COL_STATE(0);
  return s.dropDownRows;
}
void CDataGridColumn::SetDropDownRows(int rows) {
  COL_STATE_W();
  s.dropDownRows = std::max(0, rows);
}
#undef COL_STATE
#undef COL_STATE_W

QVariant CDataGridColumn::Value() const {
  if (!IsValid()) return {};
  // Other code may have moved the recordset since the last call. The grid follows it first, so
  // that "current" means the same row for both.
  m_pGrid->syncFromRecordset();
  return m_pGrid->m_pModel->Value(m_pGrid->curRow(), m_nIndex);
}

bool CDataGridColumn::SetValue(const QVariant& value) {
  if (!IsValid()) return false;
  m_pGrid->syncFromRecordset();
  const int row = m_pGrid->curRow();
  if (m_pGrid->m_pEditor && m_pGrid->m_editIndex.row() == row && m_pGrid->m_editIndex.column() == m_nIndex)
    m_pGrid->closeEditor(false);  // the written value replaces what was being typed
  return m_pGrid->writeCell(row, m_nIndex, value, false);
}

// While the cell is being edited this is the text in the editor. Value goes on answering from the
// model, so the two can differ until the editor is committed.
QString CDataGridColumn::Text() const {
  if (!IsValid()) return {};
  m_pGrid->syncFromRecordset();
  const int row = m_pGrid->curRow();
  if (m_pGrid->m_pEditor && m_pGrid->m_editIndex.row() == row && m_pGrid->m_editIndex.column() == m_nIndex)
    return m_pGrid->editorText();
  return m_pGrid->displayText(row, m_nIndex);
}

// A text for the open editor is put there as if typed and checked only at the commit, so true does
// not yet mean that it fits the column. Otherwise it is converted and written at once, without the
// column update events and without an error message.
bool CDataGridColumn::SetText(const QString& text) {
  if (!IsValid()) return false;
  m_pGrid->syncFromRecordset();
  const int row = m_pGrid->curRow();
  if (m_pGrid->m_pEditor && m_pGrid->m_editIndex.row() == row && m_pGrid->m_editIndex.column() == m_nIndex) {
    m_pGrid->setEditorText(text);
    return true;
  }
  return m_pGrid->writeCell(row, m_nIndex, m_pGrid->textToValue(m_nIndex, text), false);
}

// Reads the given row directly. Unlike Value, it neither follows the recordset nor moves the
// cursor.
QVariant CDataGridColumn::CellValue(int row) const { return IsValid() ? m_pGrid->m_pModel->Value(row, m_nIndex) : QVariant(); }

QString CDataGridColumn::CellText(int row) const { return IsValid() ? m_pGrid->displayText(row, m_nIndex) : QString(); }

// ============================================================== the grid

CDataGrid::CDataGrid(QWidget* parent) : QWidget(parent) {
  // The model and the shared selection come first because both views take them in the loop. Slot 0
  // is the fixed pane and slot 1 the main one. Both exist from the start, so adding or removing
  // the fixed pane is only a change of layout.
  m_pModel = new CRecordsetModel(this);
  m_pPresenter = new gridparts::Presenter(this);
  m_pModel->SetPresenter(m_pPresenter);
  m_pSelection = new gridparts::SelectionModel(this, m_pModel, this);

  m_pLayout = new QHBoxLayout(this);
  m_pLayout->setContentsMargins(0, 0, 0, 0);
  m_pLayout->setSpacing(0);
  for (int slot = 0; slot < 2; ++slot) {
    auto* view = new View(this, slot, this);
    view->setModel(m_pModel);
    // setModel gives the view a selection model of its own, and setSelectionModel does not delete
    // the one it replaces, so that is done here.
    QItemSelectionModel* own = view->selectionModel();
    view->setSelectionModel(m_pSelection);
    delete own;
    m_pDelegates[slot] = new gridparts::Delegate(this, view);
    view->setItemDelegate(m_pDelegates[slot]);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view->verticalHeader()->setMinimumWidth(22);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view->horizontalHeader()->setTextElideMode(Qt::ElideNone);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The filters on the cells and on both headers bring the mouse positions for the tips to
    // CDataGrid::eventFilter.
    view->viewport()->installEventFilter(this);
    view->horizontalHeader()->viewport()->installEventFilter(this);
    view->verticalHeader()->viewport()->installEventFilter(this);
    connect(view->verticalHeader(), &QHeaderView::sectionPressed, this,
            [this](int row) { recordSelectorPressed(row, QApplication::keyboardModifiers()); });
    connect(view->horizontalHeader(), &QHeaderView::sectionPressed, this,
            [this](int column) { headerPressed(column, QApplication::keyboardModifiers()); });
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, &CDataGrid::sectionResized);
    m_views[slot] = view;
    if (slot == 0) {
      m_pFixedBox = new QWidget(this);
      auto* box = new QVBoxLayout(m_pFixedBox);
      box->setContentsMargins(0, 0, 0, 0);
      box->setSpacing(0);
      view->setParent(m_pFixedBox);
      box->addWidget(view, 1);
      // Fills the strip beside the main pane's horizontal scroll bar; levelPanes sets its height.
      m_pFixedSpacer = new QWidget(m_pFixedBox);
      m_pFixedSpacer->setFixedHeight(0);
      box->addWidget(m_pFixedSpacer);
      m_pLayout->addWidget(m_pFixedBox, 0);
    } else {
      m_pLayout->addWidget(view, 1);
    }
  }
  // QTableView selects whole rows and columns on header clicks; the grid keeps its own selection.
  for (View* v : m_views) {
    // Only connections received by the view itself are cut. Those made above have the grid as
    // receiver and stay.
    disconnect(v->verticalHeader(), &QHeaderView::sectionPressed, v, nullptr);
    disconnect(v->horizontalHeader(), &QHeaderView::sectionPressed, v, nullptr);
    disconnect(v->verticalHeader(), &QHeaderView::sectionEntered, v, nullptr);
    disconnect(v->horizontalHeader(), &QHeaderView::sectionEntered, v, nullptr);
  }
  m_views[1]->horizontalHeader()->setSectionsMovable(true);
  connect(m_views[1]->horizontalHeader(), &QHeaderView::sectionMoved, this, &CDataGrid::sectionMoved);
  m_views[0]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The fixed pane shows its columns whole and never scrolls sideways: when
  // its content outgrows it (wider record selectors as rows are added, a
  // column widened), it grows by the difference.
  QScrollBar* fixedBar = m_views[0]->horizontalScrollBar();
  connect(fixedBar, &QScrollBar::rangeChanged, this, [this](int, int max) {
    if (max > 0 && m_nPanes == 2) m_views[0]->setFixedWidth(m_views[0]->width() + max);
  });
  connect(fixedBar, &QScrollBar::valueChanged, fixedBar, [fixedBar](int v) {
    if (v != 0) fixedBar->setValue(0);
  });
  // When this bar appears, goes or changes its height, the fixed pane has to be levelled again.
  m_views[1]->horizontalScrollBar()->installEventFilter(this);
  m_pFixedBox->hide();
  // Each bar moves the other. This comes to rest by itself, since a bar set to the value it
  // already has emits no signal.
  connect(m_views[1]->verticalScrollBar(), &QScrollBar::valueChanged, m_views[0]->verticalScrollBar(), &QScrollBar::setValue);
  connect(m_views[0]->verticalScrollBar(), &QScrollBar::valueChanged, m_views[1]->verticalScrollBar(), &QScrollBar::setValue);
  connect(m_pSelection, &QItemSelectionModel::currentChanged, this, &CDataGrid::currentCellChanged);
  connect(m_pModel, &QAbstractItemModel::rowsInserted, this, [this] { applyPaneSizes(); });
  setFocusProxy(m_views[1]);
  SetRowHeight(fontMetrics().height() + 8);

  m_pTipTimer = new QTimer(this);
  m_pTipTimer->setSingleShot(true);
  connect(m_pTipTimer, &QTimer::timeout, this, [this] {
    if (m_pTipSource) showTipAt(m_pTipSource, m_tipPos);
  });
}

CDataGrid::~CDataGrid() {
  // The views first: they use the model, the selection and the presenter to the end.
  m_pTipTimer->stop();
  // Cleared before the views go, so that nothing called on the way down takes the editor for a
  // live one.
  m_pEditor = nullptr;
  delete m_views[0];
  delete m_views[1];
  // The model is still there after this body, so its pointer to the presenter has to be cleared
  // before the presenter is deleted.
  m_pModel->SetPresenter(nullptr);
  delete m_pPresenter;
}

// ---------------------------------------------------------------- binding

void CDataGrid::SetDataSource(CADORecordset* rs, bool holdLayout) {
  // A cell being typed and a record not yet written are dropped here. A caller that wants them
  // kept has to call Update first.
  closeEditor(false);
  m_pModel->Cancel();
  std::vector<ColumnState> old;
  std::vector<int> oldPos;
  if (holdLayout) {
    old = m_columns;
    oldPos.resize(old.size());
    // The old places are noted now, because m_order is rebuilt further down.
    for (size_t c = 0; c < old.size(); ++c) oldPos[c] = DisplayPosition(static_cast<int>(c));
  }
  m_pRs = rs;
  m_pModel->SetRecordset(rs);
  const int n = m_pModel->FieldCount();
  m_columns.assign(static_cast<size_t>(n), ColumnState());
  std::vector<std::pair<int, int>> placed;  // (old position or large, field index)
  for (int c = 0; c < n; ++c) {
    ColumnState& s = m_columns[static_cast<size_t>(c)];
    s.field = m_pModel->FieldName(c);
    s.caption = s.field;
    s.width = kDefaultWidth;
    // Columns known from before rank by their old position, new fields behind them in field order.
    // With the old order B, A and the fields A, B, C the ranks are A 1, B 0 and C 100002, which
    // gives B, A, C.
    int rank = 100000 + c;
    if (holdLayout) {
      for (size_t o = 0; o < old.size(); ++o)
        if (old[o].field.compare(s.field, Qt::CaseInsensitive) == 0) {
          s = old[o];
          // The match ignores letter case, so the name is taken over as the new recordset spells
          // it.
          s.field = m_pModel->FieldName(c);
          rank = oldPos[o];
          break;
        }
    }
    placed.emplace_back(rank, c);
  }
  std::stable_sort(placed.begin(), placed.end());
  m_order.clear();
  for (const auto& p : placed) m_order.push_back(p.second);
  // A held layout keeps the number of panes too, because the column states taken over carry their
  // visibility for each pane.
  if (!holdLayout) m_nPanes = 1;
  m_selectedRows.clear();
  m_selectedSet.clear();
  m_nSelStartCol = m_nSelEndCol = m_nAnchorPos = -1;
  // The new-row line needs both the grid's permission and a recordset that can be updated.
  m_pModel->SetNewRowLine(m_bAllowAddNew && rs && rs->IsUpdatable());
  applyLayout();

  // Lets the cursor be placed without the commit checks that a move by the user goes through.
  m_bInternalMove = true;
  const int first = firstVisibleColumn();
  if (m_pModel->rowCount() > 0 && first >= 0)
    m_pSelection->setCurrentIndex(m_pModel->index(0, first), QItemSelectionModel::NoUpdate);
  else
    m_pSelection->clearCurrentIndex();
  m_bInternalMove = false;
  // Comes last, so that the recordset stands on the grid's row and syncFromRecordset sees no move
  // made elsewhere.
  placeRecordset();
}

// Reads the fields and rows of the same recordset again and keeps the layout. As in SetDataSource,
// what has not been written is dropped.
void CDataGrid::Rebind() { SetDataSource(m_pRs, true); }

// The model lets go of the recordset, but m_pRs and the column states stay, so Rebind can bring
// the rows back with the same layout. Until then syncFromRecordset does nothing, because the model
// no longer holds m_pRs.
void CDataGrid::ReleaseRows() {
  closeEditor(false);
  m_pModel->Cancel();
  m_pModel->SetRecordset(nullptr);
}

void CDataGrid::SetAllowAddNew(bool allow) {
  m_bAllowAddNew = allow;
  // A cell open on the new-row line is dropped before that line is taken away from under it.
  if (!allow && m_pEditor && m_pModel->IsNewRowLine(m_editIndex.row())) closeEditor(false);
  m_pModel->SetNewRowLine(allow && m_pRs && m_pRs->IsUpdatable());
}

void CDataGrid::SetAllowDelete(bool allow) { m_bAllowDelete = allow; }
void CDataGrid::SetAllowUpdate(bool allow) { m_bAllowUpdate = allow; }

// ---------------------------------------------------------------- columns and positions

int CDataGrid::ColumnCount() const { return static_cast<int>(m_columns.size()); }

int CDataGrid::ColumnIndex(const QString& field) const {
  for (size_t c = 0; c < m_columns.size(); ++c)
    if (m_columns[c].field.compare(field, Qt::CaseInsensitive) == 0) return static_cast<int>(c);
  return -1;
}

// m_order lists the field indexes from left to right, hidden columns included: with {2, 0, 1}
// field 0 is at position 1 whether or not it is shown. ColumnAtPosition is the way back.
int CDataGrid::DisplayPosition(int column) const {
  for (size_t p = 0; p < m_order.size(); ++p)
    if (m_order[p] == column) return static_cast<int>(p);
  return -1;
}

void CDataGrid::SetDisplayPosition(int column, int position) {
  const int from = DisplayPosition(column);
  if (from < 0) return;
  // The position counts in the order without the column itself: in {0, 1, 2}, moving column 0 to
  // position 2 gives {1, 2, 0}. A position outside the range goes to the nearer end.
  position = std::clamp(position, 0, ColumnCount() - 1);
  m_order.erase(m_order.begin() + from);
  m_order.insert(m_order.begin() + position, column);
  applyLayout();
}

int CDataGrid::ColumnAtPosition(int position) const {
  return position >= 0 && position < static_cast<int>(m_order.size()) ? m_order[static_cast<size_t>(position)] : -1;
}

int CDataGrid::LastVisiblePosition() const {
  // Only the main pane is searched; -1 means that it shows no column.
  const int pane = m_nPanes - 1;
  for (int p = static_cast<int>(m_order.size()) - 1; p >= 0; --p)
    if (m_columns[static_cast<size_t>(m_order[static_cast<size_t>(p)])].visible[pane]) return p;
  return -1;
}

// The path the cursor takes: the fixed pane's columns, then the main pane's, each listed once even
// if both panes show it. With the order {0, 1, 2} and column 2 fixed it is 2, 0, 1. Tab, Enter and
// printing follow it too.
QList<int> CDataGrid::visibleOrder() const {
  QList<int> out;
  for (int pane = 0; pane < m_nPanes; ++pane)
    for (int c : m_order)
      if (m_columns[static_cast<size_t>(c)].visible[pane] && !out.contains(c)) out << c;
  return out;
}

int CDataGrid::visibleOrderIndex(int column) const { return static_cast<int>(visibleOrder().indexOf(column)); }

// -1 means that there is no shown column further on, which ends the search loops of the callers. A
// column that is itself not in the path gives the first shown one, whatever the step.
int CDataGrid::nextVisibleColumn(int column, int step) const {
  const QList<int> order = visibleOrder();
  const int i = static_cast<int>(order.indexOf(column));
  if (i < 0) return order.isEmpty() ? -1 : order.front();
  const int j = i + step;
  return j >= 0 && j < order.size() ? order[j] : -1;
}

int CDataGrid::firstVisibleColumn() const {
  const QList<int> order = visibleOrder();
  return order.isEmpty() ? -1 : order.front();
}

// A column shown in both panes counts as belonging to the fixed one.
int CDataGrid::paneOfColumn(int column) const {
  if (m_nPanes == 2 && validColumn(column) && m_columns[static_cast<size_t>(column)].visible[0]) return 0;
  return m_nPanes - 1;
}

// Pane numbers are not slot numbers: a single pane 0 is the main view in slot 1, while with two
// panes pane 0 is the fixed view in slot 0.
QTableView* CDataGrid::PaneView(int pane) const {
  if (pane < 0 || pane >= m_nPanes) return nullptr;
  return m_nPanes == 2 && pane == 0 ? m_views[0] : m_views[1];
}

// Holds can be nested. Layout work asked for meanwhile is done once, when the last hold is
// released; a release without a hold leaves the count at 0.
void CDataGrid::HoldLayout(bool hold) {
  m_nLayoutHolds = std::max(0, m_nLayoutHolds + (hold ? 1 : -1));
  if (m_nLayoutHolds == 0 && m_bLayoutPending) applyLayout();
}

void CDataGrid::applyLayout() {
  if (m_nLayoutHolds > 0) {
    m_bLayoutPending = true;
    return;
  }
  m_bLayoutPending = false;
  // Marks the header changes below as the grid's own, so that sectionMoved and sectionResized
  // neither ask the owner about them nor write them back into the column states.
  m_bSyncingSections = true;
  const int n = ColumnCount();
  for (int slot = 0; slot < 2; ++slot) {
    View* view = m_views[slot];
    QHeaderView* header = view->horizontalHeader();
    // A single pane is shown by slot 1 with the flags of pane 0; slot 0 then hides all its
    // columns.
    const int pane = m_nPanes == 2 ? slot : 0;
    const bool used = m_nPanes == 2 || slot == 1;
    for (int v = 0; v < n; ++v) {
      const int c = m_order[static_cast<size_t>(v)];
      // Places are filled from the left. A section fetched to place v comes from further right, so
      // the places before v, already filled, are not disturbed.
      const int from = header->visualIndex(c);
      if (from != v && from >= 0) header->moveSection(from, v);
    }
    for (int c = 0; c < n; ++c) {
      const ColumnState& s = m_columns[static_cast<size_t>(c)];
      const bool shown = used && s.visible[pane];
      view->setColumnHidden(c, !shown);
      if (shown) header->resizeSection(c, static_cast<int>(std::lround(s.width)));
    }
  }
  m_pFixedBox->setVisible(m_nPanes == 2);
  // The record selectors stand at the grid's left edge: in the main pane while it is alone,
  // otherwise in the fixed pane.
  m_views[1]->verticalHeader()->setVisible(m_nPanes == 1 && m_bRecordSelectors);
  m_views[0]->verticalHeader()->setVisible(m_bRecordSelectors);
  // With two panes the main pane always keeps its horizontal scroll bar, and the fixed pane
  // leaves the same room blank, so that both show the same rows down to the bottom.
  m_views[0]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_views[1]->setHorizontalScrollBarPolicy(m_nPanes == 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  m_bSyncingSections = false;
  m_pModel->AllChanged();
  // Has to follow the resizing above, because the fixed pane's width is the sum of its sections.
  applyPaneSizes();
  // -1 names no column, so here the cursor moves only if its column is hidden.
  placeCursorForTyping(-1);
}

void CDataGrid::placeCursorForTyping(int column) {
  // The cursor never stays on a column that is not shown (the grid binds
  // its rows before the form hides the key columns), nor on the empty
  // new-row line at a cell just locked: what is typed next would go into a
  // cell nobody sees or be dropped. It goes to the first cell that takes typing.
  const QModelIndex cur = m_pSelection->currentIndex();
  if (!cur.isValid() || m_pEditor || !validColumn(cur.column())) return;
  const bool hidden = !visibleOrder().contains(cur.column());
  // Only an empty new-row line counts. Once a record has been begun there, the cursor may stay on
  // a cell that has just been locked.
  const bool locked = column == cur.column() && m_columns[static_cast<size_t>(column)].locked &&
                      m_pModel->IsNewRowLine(cur.row()) && m_pModel->State() != CRecordsetModel::EditState::Adding;
  if (!hidden && !locked) return;
  const int to = FirstInputColumn(cur.row());
  if (to < 0 || to == cur.column()) return;
  m_bInternalMove = true;
  m_pSelection->setCurrentIndex(m_pModel->index(cur.row(), to), QItemSelectionModel::NoUpdate);
  m_bInternalMove = false;
}

void CDataGrid::applyPaneSizes() {
  // The same header height in both panes keeps their rows level.
  int height = 0;
  for (View* v : m_views) height = std::max(height, v->horizontalHeader()->sizeHint().height());
  for (View* v : m_views) v->horizontalHeader()->setFixedHeight(height);
  if (m_nPanes == 2) {
    View* fixed = m_views[0];
    // Frame, record selectors and shown columns added up: a frame of 1 pixel, selectors of 30 and
    // two columns of 75 give 2 + 30 + 150 = 182.
    int width = 2 * fixed->frameWidth();
    if (fixed->verticalHeader()->isVisible()) width += fixed->verticalHeader()->sizeHint().width();
    for (int c = 0; c < ColumnCount(); ++c)
      if (!fixed->isColumnHidden(c)) width += fixed->horizontalHeader()->sectionSize(c);
    fixed->setFixedWidth(width);
    levelPanes();
  }
}

void CDataGrid::levelPanes() {
  // The fixed pane's rows end where the main pane's end, above its scroll bar.
  QScrollBar* bar = m_views[1]->horizontalScrollBar();
  m_pFixedSpacer->setFixedHeight(m_nPanes == 2 && bar->isVisible() ? bar->height() : 0);
}

// ---------------------------------------------------------------- presentation

QString CDataGrid::valueText(int column, const QVariant& value) const {
  if (!validColumn(column) || value.isNull() || !value.isValid()) return QString();
  const ColumnState& s = m_columns[static_cast<size_t>(column)];
  if (s.translate && !s.items.isEmpty()) {
    // The first item whose key matches gives the text. A value that matches no item is shown as it
    // is.
    const QString key = itemKey(value);
    for (const CValueItem& item : s.items)
      if (itemKey(item.value) == key) return item.text;
  }
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) return CRecordsetModel::NumberText(value.toDouble());
  return value.toString();
}

QString CDataGrid::displayText(int row, int column) const {
  if (!validColumn(column)) return QString();
  QVariant v = m_pModel->Value(row, column);
  if (m_columns[static_cast<size_t>(column)].formatText && !v.isNull()) {
    // The handler gets a copy, so it changes what is shown and not what is stored; null cells are
    // not offered to it. The const_cast is there because painting reaches this through const
    // methods, while the signal is not const.
    CDataGrid* self = const_cast<CDataGrid*>(this);
    emit self->formatText(column, &v, m_pModel->Bookmark(row));
  }
  return valueText(column, v);
}

// The way back from valueText: the text of an item gives its stored value. Other texts are
// returned unchanged and left for the model's Convert to judge.
QVariant CDataGrid::textToValue(int column, const QString& text) const {
  if (!validColumn(column)) return text;
  const ColumnState& s = m_columns[static_cast<size_t>(column)];
  if (s.translate)
    for (const CValueItem& item : s.items)
      if (item.text == text) return item.value;
  return text;
}

// Later steps override earlier ones: row banding, the owner's row style, the owner's cell style,
// the selection. The selection replaces only the two colours, so bold set by the owner stays.
CGridStyle CDataGrid::cellStyle(int row, int column, int pane) const {
  CGridStyle style;
  CDataGrid* self = const_cast<CDataGrid*>(this);
  if (m_bOddEven) style.background = (row % 2 == 0) ? m_clrOdd : m_clrEven;  // the first row is row 1, odd
  const qint64 bookmark = m_pModel->Bookmark(row);
  if (m_bFetchRowStyle) emit self->fetchRowStyle(pane, bookmark, &style);
  if (validColumn(column) && m_columns[static_cast<size_t>(column)].fetchStyle) emit self->fetchCellStyle(bookmark, column, &style);
  const int pos = DisplayPosition(column);
  // Lines that are not stored records have bookmark 0, which does not count as selected.
  const bool selected = (bookmark != 0 && m_selectedSet.contains(bookmark)) ||
                        (m_nSelStartCol >= 0 && pos >= m_nSelStartCol && pos <= m_nSelEndCol);
  if (selected) {
    style.background = palette().color(QPalette::Highlight);
    style.foreground = palette().color(QPalette::HighlightedText);
  }
  return style;
}

// A cell is editable if its column is not locked, its field can be updated and the grid allows the
// action: adding on the new-row and spare lines, updating on stored records. Being editable does
// not make it a stop for Tab or Enter; takesTyping decides that.
Qt::ItemFlags CDataGrid::cellFlags(int row, int column) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!validColumn(column) || m_columns[static_cast<size_t>(column)].locked || !m_pModel->IsFieldUpdatable(column)) return f;
  if (m_pModel->IsNewRowLine(row) || m_pModel->IsSpareLine(row) ? m_bAllowAddNew : m_bAllowUpdate)
    f |= Qt::ItemIsEditable;
  return f;
}

void CDataGrid::SetOddEvenRows(bool on, const QColor& odd, const QColor& even) {
  m_bOddEven = on;
  m_clrOdd = odd;
  m_clrEven = even;
  RefreshDisplay();
}

void CDataGrid::SetFetchRowStyle(bool on) {
  m_bFetchRowStyle = on;
  RefreshDisplay();
}

void CDataGrid::SetCellTips(int style, int delayMs) {
  // The grid itself only tells 0, which means no tips, from the other styles.
  m_nTipsStyle = style;
  m_nTipsDelay = std::max(0, delayMs);
}

void CDataGrid::SetRecordSelectors(bool on) {
  m_bRecordSelectors = on;
  applyLayout();
}

void CDataGrid::SetRowHeight(int pixels) {
  for (View* v : m_views) v->verticalHeader()->setDefaultSectionSize(std::max(8, pixels));
}

// Enough for a change of colours or texts. A change of width, order or visibility needs
// applyLayout.
void CDataGrid::RefreshDisplay() {
  m_pModel->AllChanged();
  for (View* v : m_views) {
    v->viewport()->update();
    v->horizontalHeader()->viewport()->update();
    v->verticalHeader()->viewport()->update();
  }
}

// ---------------------------------------------------------------- rows and the cursor

int CDataGrid::curRow() const {
  const QModelIndex i = m_pSelection->currentIndex();
  return i.isValid() ? i.row() : -1;
}

int CDataGrid::RecordCount() const { return m_pModel->RecordCount(); }
// A record being added counts although it is not stored yet; the empty new-row line does not.
int CDataGrid::RowCount() const { return m_pModel->RecordCount() + (m_pModel->State() == CRecordsetModel::EditState::Adding ? 1 : 0); }
int CDataGrid::NewRowLine() const { return m_pModel->NewRowLine(); }
int CDataGrid::CurrentRow() const { return curRow(); }

int CDataGrid::CurrentColumn() const {
  const QModelIndex i = m_pSelection->currentIndex();
  return i.isValid() ? i.column() : -1;
}

// A column outside the range is replaced by the first shown one. The result is read back from the
// selection model, since leaving the old row can fail and keep the cursor there.
bool CDataGrid::SetCurrentCell(int row, int column) {
  if (row < 0 || row >= m_pModel->rowCount()) return false;
  if (!validColumn(column)) column = firstVisibleColumn();
  if (column < 0) return false;
  const QModelIndex target = m_pModel->index(row, column);
  m_pSelection->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
  return m_pSelection->currentIndex() == target || (curRow() == row && CurrentColumn() == column);
}

void CDataGrid::SetCurrentColumn(int column) {
  if (!validColumn(column)) return;
  const int row = curRow();
  if (row >= 0) SetCurrentCell(row, column);
}

qint64 CDataGrid::Bookmark() const { return m_pModel->Bookmark(curRow()); }

bool CDataGrid::SetBookmark(qint64 bookmark) {
  const int row = m_pModel->RowOfBookmark(bookmark);
  return row >= 0 && SetCurrentRow(row);
}

qint64 CDataGrid::RowBookmark(int row) const { return m_pModel->Bookmark(row); }
int CDataGrid::RowOfBookmark(qint64 bookmark) const { return m_pModel->RowOfBookmark(bookmark); }
bool CDataGrid::IsBeforeFirst() const { return curRow() < 0; }
bool CDataGrid::IsAfterLast() const {
  const int row = curRow();
  // The new-row line lies below the stored records, so a cursor on it is past the last one.
  return row >= 0 && row >= m_pModel->RecordCount();
}

bool CDataGrid::MoveFirst() {
  syncFromRecordset();
  return m_pModel->rowCount() > 0 && SetCurrentRow(0);
}

bool CDataGrid::MoveLast() {
  syncFromRecordset();
  // Goes to the last stored record. MoveNext counts all lines of the model and can therefore go on
  // to the new-row line.
  return m_pModel->RecordCount() > 0 && SetCurrentRow(m_pModel->RecordCount() - 1);
}

bool CDataGrid::MoveNext() {
  syncFromRecordset();
  const int row = curRow();
  return row + 1 < m_pModel->rowCount() && SetCurrentRow(row + 1);
}

bool CDataGrid::MovePrevious() {
  syncFromRecordset();
  const int row = curRow();
  return row > 0 && SetCurrentRow(row - 1);
}

// Pending holds as soon as a record has been begun, wherever the cursor is. Current means that the
// cursor is on the new-row line and nothing has been begun.
CDataGrid::AddNewMode CDataGrid::AddNewState() const {
  if (m_pModel->State() == CRecordsetModel::EditState::Adding) return AddNewPending;
  return m_pModel->IsNewRowLine(curRow()) ? AddNewCurrent : NoAddNew;
}

CADORecordset CDataGrid::Clone() const { return m_pRs ? CADORecordset(*m_pRs) : CADORecordset(); }

void CDataGrid::placeRecordset() const {
  if (!m_pRs || !m_pRs->IsOpen()) return;
  const int row = curRow();
  const int count = m_pRs->GetRecordCount();
  // A cursor that is not on a stored record puts the recordset at count, one past the last. The
  // position is then read back into m_nRsPos, and syncFromRecordset takes any other value for a
  // move made outside the grid.
  m_pRs->SetAbsolutePosition(row >= 0 && row < count ? row : count);
  m_nRsPos = m_pRs->GetAbsolutePosition();
}

void CDataGrid::syncFromRecordset() {
  // Code that walks the bound recordset itself takes the grid along.
  if (!m_pRs || !m_pRs->IsOpen() || m_pModel->Recordset() != m_pRs) return;
  const int pos = m_pRs->GetAbsolutePosition();
  if (pos == m_nRsPos) return;
  if (pos >= 0 && pos < m_pModel->RecordCount() && pos != curRow()) {
    // The row being left may refuse to be written. The recordset is then brought back to the
    // grid's row.
    if (!SetCurrentRow(pos)) placeRecordset();
  } else {
    // A position outside the records, or already the grid's own, moves nothing. It is only noted,
    // so that the next call returns early.
    m_nRsPos = pos;
  }
}

bool CDataGrid::allowCurrentChange(const QModelIndex& from, const QModelIndex& to) {
  if (m_bInternalMove || !from.isValid()) return true;
  if (from == to) return true;
  // A click outside the rows leaves the cursor where it is: what is typed
  // next goes into the cell the cursor shows, never nowhere.
  if (!to.isValid()) return false;
  // The editor comes first, so that its text is part of the record when the row is written. A move
  // within the row stops after this step and leaves the record open, so a record is not stored
  // cell by cell.
  if (!commitEditor()) return false;
  if (to.isValid() && to.row() == from.row()) return true;
  return commitRow();
}

void CDataGrid::currentCellChanged(const QModelIndex& current, const QModelIndex& previous) {
  // The recordset follows before rowColChange goes out, so the handlers find it on the new row.
  placeRecordset();
  // The record made on the new-row line is no longer the one typed down from
  // there once the cursor is taken to another row (the grid's own moves while
  // it reads its rows again, and the way back, leave it).
  if (!m_bInternalMove && m_nMadeOnNewRowLine && m_pModel->Bookmark(current.row()) != m_nMadeOnNewRowLine)
    m_nMadeOnNewRowLine = 0;
  // Both rows are redrawn, because the arrow in the record selectors moves from one to the other.
  if (previous.isValid()) m_pModel->RowChanged(previous.row());
  if (current.isValid()) m_pModel->RowChanged(current.row());
  if (current.isValid()) {
    View* view = static_cast<View*>(PaneView(paneOfColumn(current.column())));
    if (view) {
      view->scrollTo(current);
      const bool gridHasFocus = m_views[0]->hasFocus() || m_views[1]->hasFocus();
      // The focus follows the cursor into the other pane, but only if the grid already had it.
      // Code that moves the cursor thus does not pull the focus out of another field.
      if (gridHasFocus && !view->hasFocus()) view->setFocus();
    }
  }
  if (current.row() != previous.row() || current.column() != previous.column())
    emit rowColChange(m_pModel->Bookmark(previous.row()), previous.isValid() ? previous.column() : -1);
}

// ---------------------------------------------------------------- editing

bool CDataGrid::DataChanged() const { return m_pModel->IsDirty() || IsCellModified(); }
bool CDataGrid::IsEditActive() const { return m_pEditor != nullptr; }
// Compares the texts, so a value changed and then typed back counts as unmodified.
bool CDataGrid::IsCellModified() const { return m_pEditor && editorText() != m_strEditOriginal; }

QString CDataGrid::editorText() const {
  if (auto* combo = qobject_cast<QComboBox*>(m_pEditor)) return combo->currentText();
  if (auto* edit = qobject_cast<QLineEdit*>(m_pEditor)) return edit->text();
  return QString();
}

void CDataGrid::setEditorText(const QString& text) {
  if (auto* combo = qobject_cast<QComboBox*>(m_pEditor)) {
    // Returns -1 for a text the list does not hold; a box that cannot be typed into then keeps its
    // choice.
    const int i = combo->findText(text);
    if (combo->isEditable()) combo->setEditText(text);
    else if (i >= 0) combo->setCurrentIndex(i);
  } else if (auto* edit = qobject_cast<QLineEdit*>(m_pEditor)) {
    edit->setText(text);
  }
}

// Can be null while an editor is open, because a drop-down that cannot be typed into has no line
// edit.
QLineEdit* CDataGrid::editorLine() const {
  if (auto* combo = qobject_cast<QComboBox*>(m_pEditor)) return combo->lineEdit();
  return qobject_cast<QLineEdit*>(m_pEditor);
}

void CDataGrid::DropCellBeingTyped() { closeEditor(false); }

// Switching off commits the cell, and a refused text leaves the editor open. Switching on may open
// nothing, when the cell or its owner refuses. In both cases IsEditActive tells the outcome.
void CDataGrid::SetEditActive(bool active) {
  if (!active) {
    if (m_pEditor) commitEditor();
    return;
  }
  if (m_pEditor) return;
  const QModelIndex cur = m_pSelection->currentIndex();
  if (!cur.isValid()) return;
  auto* view = static_cast<View*>(PaneView(paneOfColumn(cur.column())));
  if (view) {
    view->setFocus();
    view->openEditor(cur);
  }
}

QString CDataGrid::EditText() const {
  if (m_pEditor) return editorText();
  return displayText(curRow(), CurrentColumn());
}

void CDataGrid::SetEditText(const QString& text) {
  if (m_pEditor) setEditorText(text);
}

int CDataGrid::SelStart() const {
  const QLineEdit* e = editorLine();
  if (!e) return 0;
  // The cursor may be at either end of a selection, so the start of the selection is used when
  // there is one.
  return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

int CDataGrid::SelLength() const {
  const QLineEdit* e = editorLine();
  return e && e->hasSelectedText() ? static_cast<int>(e->selectedText().size()) : 0;
}

void CDataGrid::SetSelStart(int start) {
  if (QLineEdit* e = editorLine()) e->setCursorPosition(start);
}

// The selection starts at the cursor, so SetSelStart has to be called first.
void CDataGrid::SetSelLength(int length) {
  if (QLineEdit* e = editorLine()) e->setSelection(e->cursorPosition(), length);
}

bool CDataGrid::raiseError(int code, const QString& text) {
  // The message takes the focus from an open editor; the editor stays as it is meanwhile.
  const bool reporting = m_bReporting;
  // The former state is put back at the end rather than false, because an error can be raised from
  // inside a handler for which applyUserEdit has already set the flag.
  m_bReporting = true;
  // The box appears unless a handler of error sets the response to 0. The result is false in any
  // case, so that a caller can return it as its own failure.
  int response = 1;
  emit error(code, text, &response);
  if (response != 0) ui::messageBox(text, MB_OK | MB_ICONWARNING, this);
  m_bReporting = reporting;
  return false;
}

// m_nErrorRow holds only while the error is being told. The outer value is put back afterwards, so
// an error raised inside another one does not lose the first one's row.
bool CDataGrid::raiseRowError(int code, const QString& text, int row) {
  const int outer = std::exchange(m_nErrorRow, row);
  raiseError(code, text);
  m_nErrorRow = outer;
  return false;
}

// Asked when the open editor loses the focus. True keeps it open; false lets the base class commit
// and close it. While a message is showing the answer is true at once, so the text is not applied
// again underneath it.
bool CDataGrid::keepsEditorOnFocusOut() {
  if (!m_pEditor) return false;
  if (m_bReporting) return true;
  // Focus moving inside the editor (a drop-down's list) is the view's business.
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (w == m_pEditor) return false;
  // A text that does not fit its column stays in the cell, marked, for the
  // user to correct; what is done next with the row (writing it, leaving it)
  // tells why. Otherwise the edit is applied as it goes, and refused it stays too.
  const QString text = editorText();
  if (text != m_strEditOriginal) {
    QVariant converted;
    // Tested before applyEditorValue, which would report the wrong type in a box. On a loss of
    // focus the cell is only marked.
    if (m_pModel->Convert(m_editIndex.column(), textToValue(m_editIndex.column(), text), &converted) !=
        CRecordsetModel::SetOk) {
      markRefused(true);
      return true;
    }
    if (!applyEditorValue()) {
      markRefused(true);
      return true;
    }
  }
  // If the text was applied just now, the commit that the base class makes next finds
  // m_bEditorApplied set and does nothing.
  return false;
}

void CDataGrid::markRefused(bool refused) {
  QLineEdit* line = editorLine();
  if (!line) return;
  if (refused) {
    QPalette p = line->palette();
    p.setColor(QPalette::Base, kRefusedTint);
    line->setPalette(p);
    line->setAutoFillBackground(true);
    // The property remembers that the tint was set here, so only a marked cell has its palette
    // reset.
    line->setProperty("refused", true);
  } else if (line->property("refused").toBool()) {
    line->setPalette(QPalette());
    line->setProperty("refused", false);
  }
}

bool CDataGrid::canEditCell(int row, int column, int key) {
  if (!(cellFlags(row, column) & Qt::ItemIsEditable)) return false;
  bool cancel = false;
  // Reached only for a cell that is editable in itself, so the owner is not asked about locked
  // ones. The key is 0 where no character started the edit.
  emit beforeColEdit(row, column, key, &cancel);
  return !cancel;
}

bool CDataGrid::startNewRecord() {
  // A call from inside an onAddNew handler finds the record already begun and succeeds without
  // raising the events again.
  if (m_bInAddNew) return true;
  bool cancel = false;
  emit beforeInsert(&cancel);
  if (cancel || !m_pModel->BeginAdd()) return false;
  m_bInAddNew = true;
  emit onAddNew();
  m_bInAddNew = false;
  return true;
}

// Typed values and values set by code both reach the model through here. On a line that holds no
// record yet, one is begun first. userEdit decides only whether a value that does not fit is
// explained to the user.
bool CDataGrid::writeCell(int row, int column, const QVariant& value, bool userEdit) {
  if (!validColumn(column) || row < 0) return false;
  if (m_pModel->IsSpareLine(row)) {
    // A value for the next new record: the one being added above is written first.
    if (!commitRow()) return false;
    // The commit can shift the lines, so the row is asked for again.
    row = m_pModel->NewRowLine();
  }
  if (m_pModel->IsNewRowLine(row) && m_pModel->State() != CRecordsetModel::EditState::Adding) {
    if (!m_bAllowAddNew || !startNewRecord()) return false;
  }
  const CRecordsetModel::SetResult r = m_pModel->SetValue(row, column, value);
  if (r == CRecordsetModel::SetOk) {
    // Waits while an editor is open, since a row inserted under it would make the view hide it;
    // closeEditor then adds the line.
    if (!m_pEditor) m_pModel->ShowSpareLine();
    return true;
  }
  if (userEdit) {
    // The message names the cell: its row (the new row has no number yet) and its column.
    const QString field = QString(m_columns[static_cast<size_t>(column)].caption).replace(QLatin1Char('\n'), QString());
    const QString where = m_pModel->IsNewRowLine(row) ? QStringLiteral("新行") : QStringLiteral("第%1行").arg(row + 1);
    const QString shown = value.toString();
    if (r == CRecordsetModel::SetTypeMismatch)
      raiseError(kErrTypeMismatch, QStringLiteral("%1“%2”列:“%3”不是“%2”需要的数值").arg(where, field, shown));
    else if (r == CRecordsetModel::SetNotIntegral)
      raiseError(kErrNotIntegral, QStringLiteral("%1“%2”列:“%2”只能填整数,不能是“%3”").arg(where, field, shown));
  }
  return false;
}

bool CDataGrid::applyUserEdit(int row, int column, const QVariant& value) {
  // The conversion comes first, so beforeColUpdate gets a value of the column's type instead of
  // the raw text. Then the handler may refuse, then the value is written, and afterColUpdate goes
  // out only when that has succeeded.
  QVariant converted;
  const CRecordsetModel::SetResult check = m_pModel->Convert(column, value, &converted);
  if (check != CRecordsetModel::SetOk) return writeCell(row, column, value, true);  // raises the error
  bool cancel = false;
  {
    // A handler that refuses the value may say why in a box, which takes the
    // focus: the editor stays as it is meanwhile, with the refused text.
    const bool reporting = m_bReporting;
    m_bReporting = true;
    emit beforeColUpdate(column, converted, &cancel);
    m_bReporting = reporting;
  }
  if (cancel) return false;
  if (!writeCell(row, column, value, true)) return false;
  emit afterColUpdate(column);
  return true;
}

bool CDataGrid::EnterText(int column, const QString& text, bool* takesTyping) {
  // Tells two failures apart: still false means the cell cannot be edited, while true with a false
  // result means the text was not accepted.
  if (takesTyping) *takesTyping = false;
  const int row = curRow();
  if (!validColumn(column) || row < 0 || !canEditCell(row, column, 0)) return false;
  if (takesTyping) *takesTyping = true;
  return applyUserEdit(row, column, textToValue(column, text));
}

bool CDataGrid::applyEditorValue() {
  // True means that nothing is left to apply, which includes a text that closeEditor has marked as
  // dropped.
  if (!m_pEditor || m_bEditorApplied) return true;
  const QString text = editorText();
  // Copied now, because a handler called further down can close the editor, which clears
  // m_editIndex.
  const int row = m_editIndex.row();
  const int column = m_editIndex.column();
  // An unchanged text is no edit, so opening cells and leaving them raises no update events,
  // except in a column set to take retyping as an edit.
  if (text == m_strEditOriginal && !(validColumn(column) && m_columns[static_cast<size_t>(column)].retypeIsEdit)) {
    m_bEditorApplied = true;
    return true;
  }
  // Mark first: the update events may move focus, which closes the editor and
  // would apply the same text again from inside this call.
  m_bEditorApplied = true;
  if (!applyUserEdit(row, column, textToValue(column, text))) {
    // Taken back, so that the corrected text is applied at the next attempt.
    m_bEditorApplied = false;
    return false;
  }
  return true;
}

// False means that the text was refused. A caller that goes on to move the cursor or write the row
// has to stop then, or the user's text would be left behind.
bool CDataGrid::commitEditor() {
  if (!m_pEditor) return true;
  if (!applyEditorValue()) {
    // The refused text stays in the cell, marked and selected: what the user types next replaces it.
    if (m_pEditor) {
      markRefused(true);
      m_pEditor->setFocus();
      if (QLineEdit* line = editorLine()) line->selectAll();
    }
    return false;
  }
  closeEditor(true);
  return true;
}

void CDataGrid::closeEditor(bool keepText) {
  if (!m_pEditor) return;
  // With the flag set, a commit that arrives while the editor closes finds nothing to apply.
  if (!keepText) m_bEditorApplied = true;  // drop what was typed
  // The pointer and the focus are noted first, because closing runs destroyEditor, which clears
  // m_pEditor.
  QWidget* editor = m_pEditor;
  const bool hadFocus = editor->hasFocus();
  for (int slot = 0; slot < 2; ++slot)
    if (editor->parentWidget() == m_views[slot]->viewport()) {
      m_pDelegates[slot]->close(editor);
      if (hadFocus) m_views[slot]->setFocus();
    }
  // Only now: a row inserted under an open editor makes the view hide it and pass its focus on.
  m_pModel->ShowSpareLine();
}

bool CDataGrid::commitRow() {
  if (!commitEditor()) return false;
  if (m_pModel->State() == CRecordsetModel::EditState::None) return true;
  // A record begun without any value entered is dropped instead of stored, so passing over the
  // new-row line leaves no empty records.
  if (!m_pModel->IsDirty()) {
    m_pModel->Cancel();
    return true;
  }
  bool cancel = false;
  // A handler that cancels leaves the record open with its values, and the false result keeps the
  // cursor on the row.
  emit beforeUpdate(&cancel);
  if (cancel) return false;
  // A record typed on the new-row line is stored above it; the cursor stays
  // with the record (in the same column), not on the next new-row line.
  const QModelIndex cursor = m_pSelection->currentIndex();
  // This and the edit row are read before Commit, which ends the state they depend on.
  const bool cursorOnNewRecord = m_pModel->State() == CRecordsetModel::EditState::Adding && cursor.isValid() &&
                                 m_pModel->IsNewRowLine(cursor.row());
  QString text;
  const int editRow = m_pModel->EditRow();
  if (!m_pModel->Commit(&text)) {
    if (m_pRs && m_pRs->LastFailureIsRowChanged()) {
      // The row typed into is no longer there as it was read: what was typed has nowhere to go.
      closeEditor(false);
      m_pModel->Cancel();
      return raiseRowError(kErrRowChanged, text, editRow);
    }
    // Unlike above, nothing is cancelled here, so the values can be corrected and written again.
    raiseRowError(kErrUpdate, QStringLiteral("数据写入失败:%1").arg(text), editRow);
    return false;
  }
  if (cursorOnNewRecord && m_pModel->RecordCount() > 0) {
    m_bInternalMove = true;
    // The new record is the last stored one: after a fifth record has been written it is row 4.
    // The move is marked as internal because the row has just been written.
    m_pSelection->setCurrentIndex(m_pModel->index(m_pModel->RecordCount() - 1, cursor.column()), QItemSelectionModel::NoUpdate);
    m_bInternalMove = false;
    // MoveAfterEnter uses this to tell a record typed down from the new-row line from an older
    // one. currentCellChanged clears it when the cursor goes to another row.
    m_nMadeOnNewRowLine = m_pModel->Bookmark(m_pModel->RecordCount() - 1);
  }
  placeRecordset();
  emit afterUpdate();
  return true;
}

bool CDataGrid::Update() {
  syncFromRecordset();
  return commitRow();
}

// rowDiscarding goes out while the values can still be read, rowDiscarded once they are gone.
// Neither is raised when no record was open.
void CDataGrid::CancelUpdate() {
  const bool pending = m_pModel->State() != CRecordsetModel::EditState::None;
  if (pending) emit rowDiscarding();
  closeEditor(false);
  m_pModel->Cancel();
  if (pending) emit rowDiscarded();
}

bool CDataGrid::DeleteRow(qint64 bookmark) {
  // An unknown bookmark, a grid that allows no deletion and a handler's refusal all give a silent
  // false; only a failed deletion brings a message.
  const int row = m_pModel->RowOfBookmark(bookmark);
  if (row < 0 || !m_bAllowDelete) return false;
  bool cancel = false;
  emit beforeDelete(&cancel);
  if (cancel) return false;
  // An edit in the row to be deleted is dropped. One in another row stays open.
  if (m_pEditor && m_editIndex.row() == row) closeEditor(false);
  QString text;
  if (!m_pModel->DeleteRow(row, &text)) {
    if (m_pRs && m_pRs->LastFailureIsRowChanged()) return raiseRowError(kErrRowChanged, text, row);
    return raiseRowError(kErrDelete, QStringLiteral("删除记录失败:%1").arg(text), row);
  }
  // A deleted record must not stay in the selection. The signal goes out only if it was selected.
  if (m_selectedSet.remove(bookmark)) {
    m_selectedRows.removeAll(bookmark);
    emit selectionChanged();
  }
  placeRecordset();
  emit afterDelete();
  return true;
}

void CDataGrid::toggleCheckBox(int row, int column, int key) {
  if (!canEditCell(row, column, key)) return;
  const bool checked = isChecked(m_pModel->Value(row, column));
  // Checked is stored as -1, unchecked as 0; a null counts as unchecked, so its first toggle gives
  // -1. Going through applyUserEdit raises the same events and errors as a typed value.
  applyUserEdit(row, column, checked ? 0 : -1);
}

// ---------------------------------------------------------------- Enter

bool CDataGrid::takesTyping(int row, int column) const {
  // The column must be valid, as it is not checked here; IsEntryStop is the checked form. Check
  // boxes and columns with entryStop off are no stops, although the user can still click into
  // them.
  const ColumnState& s = m_columns[static_cast<size_t>(column)];
  if (!s.entryStop || s.presentation == CDataGridColumn::CheckBox || !(cellFlags(row, column) & Qt::ItemIsEditable))
    return false;
  const QModelIndex cell = m_pModel->index(row, column);
  // A rule can only take a cell out, not let one in. It is skipped once its owner is gone, because
  // it may refer to that object.
  for (const OwnedRule& r : m_entryStopRules)
    if (r.owner && !r.rule(cell)) return false;
  return true;
}

void CDataGrid::AddEntryStopRule(QObject* owner, EntryStopRule rule) {
  // Rules whose owner has been deleted are cleared out here, at the next addition.
  std::erase_if(m_entryStopRules, [](const OwnedRule& r) { return r.owner.isNull(); });
  if (owner && rule) m_entryStopRules.push_back({owner, std::move(rule)});
}

bool CDataGrid::IsEntryStop(int row, int column) const {
  return validColumn(column) && row >= 0 && row < m_pModel->rowCount() && takesTyping(row, column);
}

int CDataGrid::lastInputColumn(int row) const {
  const QList<int> order = visibleOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (takesTyping(row, *it)) return *it;
  // With no cell that takes typing the last shown column is returned, so a caller that needs such
  // a cell has to test it. FirstInputColumn falls back to the first shown column in the same way.
  return order.isEmpty() ? -1 : order.back();
}

int CDataGrid::FirstInputColumn(int row) const {
  const QList<int> order = visibleOrder();
  for (int c : order)
    if (takesTyping(row, c)) return c;
  return order.isEmpty() ? -1 : order.front();
}

void CDataGrid::MoveAfterEnter(int direction) {
  // EnterRight goes through the typing cells of a row and on to the next row. EnterDown goes down
  // the column and then to the top of the next one. For any other direction the cursor stays and
  // nothing is committed.
  if (direction != EnterRight && direction != EnterDown) return;
  if (!commitEditor()) return;
  const QList<int> order = visibleOrder();
  if (order.isEmpty()) return;
  int column = CurrentColumn();
  if (!order.contains(column)) column = order.front();
  const int row = curRow();
  if (row < 0) return;
  // The end of the row for Enter: its last cell, or the last that takes
  // typing (the cells after it are computed or locked).
  bool lastColumn = column == order.back();
  if (!lastColumn && direction == EnterRight) {
    lastColumn = true;
    // With columns 0 to 3 of which 2 and 3 are computed, column 1 already counts as the end of the
    // row.
    for (int i = static_cast<int>(order.indexOf(column)) + 1; i < order.size() && lastColumn; ++i)
      if (takesTyping(row, order[i])) lastColumn = false;
  }
  const int records = m_pModel->RecordCount();
  const bool onNewRowLine = m_pModel->IsNewRowLine(row);

  if (direction == EnterRight) {
    if (!lastColumn) {
      // The search finds a column, because lastColumn is false only when a typing cell lies
      // further on.
      int next = nextVisibleColumn(column, 1);
      while (next >= 0 && !takesTyping(row, next)) next = nextVisibleColumn(next, 1);
      SetCurrentCell(row, next);
      return;
    }
    if (onNewRowLine) {
      // A new record typed to its end is written; the cursor goes on to the next new-row line.
      if (AddNewState() != AddNewPending) return;
      if (!commitRow()) return;
      // The line numbers are asked for after the commit, which has moved the new-row line down.
      SetCurrentCell(m_pModel->NewRowLine(), FirstInputColumn(m_pModel->NewRowLine()));
      return;
    }
    if (row < records - 1 || m_bAllowAddNew) {
      // The next record or, after the last one, the new-row line. The row left is written on the
      // way, by allowCurrentChange.
      SetCurrentCell(row + 1, FirstInputColumn(row + 1));
      return;
    }
    commitRow();  // the last record of a grid without adding: written, the cursor stays
    return;
  }

  // Down. A record begun on the new-row line (still being added, or written
  // already, as a form writes a record to work out its results) and not left since.
  const bool newRecord = (onNewRowLine && AddNewState() == AddNewPending) ||
                         (!onNewRowLine && m_nMadeOnNewRowLine && m_pModel->Bookmark(row) == m_nMadeOnNewRowLine);
  // newRecord had to be worked out before this, because the commit ends the pending state it looks
  // at.
  if (!commitRow()) return;
  if (newRecord && m_pModel->NewRowLine() >= 0) {
    // A record begun on the new-row line is written, and the cursor goes down
    // to the next new-row line, same column: a column of first readings is
    // typed down as on paper, each making its row. Enter on that line left
    // empty passes on to the next column (below).
    SetCurrentCell(m_pModel->NewRowLine(), column);
    return;
  }
  if (!onNewRowLine) {
    // The next record whose cell of the column takes a reading (a row whose
    // tin the table filled, or without the test, is passed).
    const int now = curRow();
    // The search starts from the row the cursor has after the commit and covers stored records
    // only.
    for (int r = now + 1; r < m_pModel->RecordCount(); ++r)
      if (takesTyping(r, column)) {
        SetCurrentCell(r, column);
        return;
      }
    // Past the column's last reading among the records the column is done:
    // the next reading belongs to the top of the next column, not to the
    // new-row line, where it would start a record of its own. Only a column
    // typed down from the new-row line makes records (above).
  }
  // On to the first cell of the next column that takes a reading, asked row
  // by row (its first record may be filled).
  const int stored = m_pModel->RecordCount();
  // With two records and a rule that takes the first cell of column B out, Enter at the foot of
  // column A goes to the second cell of B. When no column further on has such a cell, the cursor
  // stays.
  for (int next = nextVisibleColumn(column, 1); next >= 0; next = nextVisibleColumn(next, 1))
    for (int r = 0; r < stored; ++r)
      if (takesTyping(r, next)) {
        SetCurrentCell(r, next);
        return;
      }
}

// ---------------------------------------------------------------- keys and mouse

bool CDataGrid::handleKey(QKeyEvent* event, View* view) {
  // The owner sees the key before the grid acts on it: keyDown may replace it, or use it up by
  // setting 0, and keyPress may use up its character in the same way. A true result means that the
  // key is finished. Keys from the panes and the grid keys from an open editor both come through
  // here.
  const int originalKey = event->key();
  int key = originalKey;
  const int shift = modifierMask(event->modifiers());
  if (originalKey != 0) {
    emit keyDown(&key, shift);
    if (key == 0) return true;
  }

  int ch = 0;
  // Escape, Enter and Backspace get their control codes, other keys the first character of their
  // text. A key replaced by keyDown gets no character from the text, which belongs to the old key.
  if (key == Qt::Key_Escape) ch = 27;
  else if (key == Qt::Key_Return || key == Qt::Key_Enter) ch = 13;
  else if (key == Qt::Key_Backspace) ch = 8;
  else if (key == originalKey && !event->text().isEmpty() && event->text().at(0).isPrint()) ch = event->text().at(0).unicode();
  if (ch) {
    emit keyPress(&ch);
    if (ch == 0) return true;
  }

  // Shift alone is allowed: mask 1 leaves 0, while Ctrl+Shift, mask 3, leaves 2.
  const bool plain = (shift & ~1) == 0;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (shift == 0) {
        MoveAfterEnter(m_enterDirection);
        return true;
      }
      break;
    case Qt::Key_Tab:
      // Tab past the last cell of a record being added writes it and goes on
      // to the next new row, as Enter does; there is no cell after it.
      if (shift == 0 && m_pModel->IsNewRowLine(curRow()) && !visibleOrder().isEmpty() &&
          CurrentColumn() == lastInputColumn(curRow())) {
        // Tab goes to the right whatever direction is set for Enter.
        MoveAfterEnter(EnterRight);
        return true;
      }
      break;
    case Qt::Key_Escape:
      // Escape works in two steps: the first drops the text of the open cell, the next the whole
      // record.
      if (m_pEditor) closeEditor(false);
      else CancelUpdate();
      return true;
    case Qt::Key_F2:
    case Qt::Key_Insert:
      if (shift == 0) {
        SetEditActive(true);
        const int row = curRow(), column = CurrentColumn();
        // The pane reports a refusal only after typing or a double click, so the one for F2 and
        // Insert is reported here.
        if (!m_pEditor && row >= 0 && validColumn(column) &&
            m_columns[static_cast<size_t>(column)].presentation != CDataGridColumn::CheckBox)
          emit editRefused(column, 0);
        return true;
      }
      break;
    case Qt::Key_Space:
      if (plain && !m_pEditor && validColumn(CurrentColumn()) &&
          m_columns[static_cast<size_t>(CurrentColumn())].presentation == CDataGridColumn::CheckBox) {
        toggleCheckBox(curRow(), CurrentColumn(), ' ');
        return true;
      }
      break;
    default: break;
  }
  if (key != originalKey) {
    // A handler changed the key: the grid acts on the new one.
    QKeyEvent changed(event->type(), key, event->modifiers(), QString());
    // The new event carries no text, so the replaced key cannot type the character of the old one.
    if (view) view->baseKeyPress(&changed);
    return true;
  }
  return false;
}

bool CDataGrid::handleEditorKey(QKeyEvent* event) {
  const int key = event->key();
  const bool lineEditor = qobject_cast<QLineEdit*>(m_pEditor) != nullptr;
  const bool ctrlOrAlt = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
  // Up and Down leave the cell only from a line edit; a drop-down needs them to go through its
  // list.
  const bool navigation = key == Qt::Key_Tab || key == Qt::Key_Backtab || (lineEditor && (key == Qt::Key_Up || key == Qt::Key_Down));
  // The other keys stay with the editor. Down with Ctrl or Alt in a drop-down is left out as well,
  // since Alt+Down opens its list.
  const bool gridKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || navigation ||
                       (key >= Qt::Key_F1 && key <= Qt::Key_F35) || (ctrlOrAlt && !(key == Qt::Key_Down && !lineEditor));
  if (!gridKey) return false;
  auto* view = static_cast<View*>(m_pEditor->parentWidget() == m_views[0]->viewport() ? m_views[0] : m_views[1]);
  if (handleKey(event, view)) return true;
  if (navigation) {
    // The cell is committed before the cursor moves. If its text is refused the key is used up all
    // the same, and the cursor stays.
    if (commitEditor()) view->baseKeyPress(event);
    return true;
  }
  return false;
}

// Only informs the owner: unlike in keyDown, a key changed by the handler has no effect.
void CDataGrid::handleKeyRelease(QKeyEvent* event) {
  int key = event->key();
  emit keyUp(&key, modifierMask(event->modifiers()));
}

// A press on a cell ends the selection of rows and of columns; one beside the cells leaves it. The
// anchors are kept, so a later Shift press still extends from the last one.
void CDataGrid::handleCellPress(const QModelIndex& index, Qt::KeyboardModifiers) {
  if (!index.isValid()) return;
  bool changed = false;
  if (!m_selectedRows.isEmpty()) {
    m_selectedRows.clear();
    m_selectedSet.clear();
    changed = true;
  }
  if (m_nSelStartCol >= 0) {
    m_nSelStartCol = m_nSelEndCol = -1;
    changed = true;
  }
  if (changed) {
    RefreshDisplay();
    emit selectionChanged();
  }
}

void CDataGrid::handleMouseRelease(QMouseEvent* event, QWidget* source) {
  // Buttons are reported as 1 left, 2 right, 4 middle and 0 for others, with the position in the
  // grid's own coordinates. click follows mouseUp, for the left button only.
  int button = 0;
  if (event->button() == Qt::LeftButton) button = 1;
  else if (event->button() == Qt::RightButton) button = 2;
  else if (event->button() == Qt::MiddleButton) button = 4;
  const QPoint p = source->mapTo(this, event->position().toPoint());
  emit mouseUp(button, modifierMask(event->modifiers()), p.x(), p.y());
  if (button == 1) emit click();
}

void CDataGrid::recordSelectorPressed(int row, Qt::KeyboardModifiers modifiers) {
  // Read before the cursor moves, because leaving the old row can write a record and so change
  // what the pressed line holds.
  const qint64 bookmark = m_pModel->Bookmark(row);
  if (!SetCurrentRow(row)) return;
  if (bookmark == 0) return;  // the new-row line cannot be selected
  // The range replaces the earlier selection while the anchor stays: with the anchor on row 3,
  // Shift on row 6 selects 3 to 6, and Shift on row 1 after that selects 1 to 3. If the anchor's
  // record is gone, the press counts as one without Shift.
  if (modifiers & Qt::ShiftModifier && m_nAnchorBookmark != 0 && m_pModel->RowOfBookmark(m_nAnchorBookmark) >= 0) {
    const int a = m_pModel->RowOfBookmark(m_nAnchorBookmark);
    m_selectedRows.clear();
    m_selectedSet.clear();
    for (int r = std::min(a, row); r <= std::max(a, row); ++r) {
      m_selectedRows << m_pModel->Bookmark(r);
      m_selectedSet.insert(m_pModel->Bookmark(r));
    }
  } else if (modifiers & Qt::ControlModifier) {
    ToggleRowSelection(bookmark);
    m_nAnchorBookmark = bookmark;
    return;
  } else {
    m_selectedRows = {bookmark};
    m_selectedSet = {bookmark};
    m_nAnchorBookmark = bookmark;
  }
  RefreshDisplay();
  emit selectionChanged();
}

void CDataGrid::headerPressed(int column, Qt::KeyboardModifiers modifiers) {
  const int pos = DisplayPosition(column);
  if (pos < 0) return;
  // The anchor is a display position, so the range covers the columns that stand side by side on
  // the screen.
  if (modifiers & Qt::ShiftModifier && m_nAnchorPos >= 0) {
    SetColumnSelection(std::min(m_nAnchorPos, pos), std::max(m_nAnchorPos, pos));
  } else {
    m_nAnchorPos = pos;
    SetColumnSelection(pos, pos);
  }
}

void CDataGrid::SelectRow(qint64 bookmark, bool select) {
  if (bookmark == 0 || m_pModel->RowOfBookmark(bookmark) < 0) return;
  if (select == m_selectedSet.contains(bookmark)) return;
  if (select) {
    // The list keeps the order of selection, and the set gives the quick look-up needed for each
    // painted cell. Both have to be changed together.
    m_selectedRows << bookmark;
    m_selectedSet.insert(bookmark);
  } else {
    m_selectedRows.removeAll(bookmark);
    m_selectedSet.remove(bookmark);
  }
  RefreshDisplay();
  emit selectionChanged();
}

void CDataGrid::ClearSelectedRows() {
  if (m_selectedRows.isEmpty()) return;
  m_selectedRows.clear();
  m_selectedSet.clear();
  RefreshDisplay();
  emit selectionChanged();
}

void CDataGrid::SetColumnSelection(int first, int last) {
  // A negative end clears the selection, and ends given in reverse are swapped: 4 and 2 select
  // positions 2 to 4. An unchanged range raises no signal.
  if (first < 0 || last < 0) first = last = -1;
  if (first > last) std::swap(first, last);
  if (first == m_nSelStartCol && last == m_nSelEndCol) return;
  m_nSelStartCol = first;
  m_nSelEndCol = last;
  RefreshDisplay();
  emit selectionChanged();
}

void CDataGrid::sectionMoved(int logical, int oldVisual, int newVisual) {
  // Moves made by applyLayout or by the undo below are not the user's, and the owner is not asked
  // about them.
  if (m_bSyncingSections) return;
  bool cancel = false;
  // The header has already moved the section when the owner is asked, so a refusal has to move it
  // back.
  emit columnMove(newVisual, &cancel);
  if (cancel) {
    m_bSyncingSections = true;
    m_views[1]->horizontalHeader()->moveSection(newVisual, oldVisual);
    m_bSyncingSections = false;
    return;
  }
  Q_UNUSED(logical);
  QHeaderView* header = m_views[1]->horizontalHeader();
  // The whole order is read back, because one move shifts all the sections it passes. applyLayout
  // then carries it to the fixed pane.
  for (int v = 0; v < ColumnCount(); ++v) m_order[static_cast<size_t>(v)] = header->logicalIndex(v);
  applyLayout();
}

void CDataGrid::sectionResized(int logical, int oldSize, int newSize) {
  // The header reports size 0 for a section being hidden. Taking that over would lose the width
  // needed when the column is shown again.
  if (m_bSyncingSections || !validColumn(logical) || newSize <= 0) return;
  // The owner reads the new width (to store it) while it is asked.
  double& width = m_columns[static_cast<size_t>(logical)].width;
  const double before = width;
  width = newSize;
  bool cancel = false;
  emit colResize(logical, &cancel);
  if (cancel) {
    width = before;
    m_bSyncingSections = true;
    for (View* v : m_views)
      if (!v->isColumnHidden(logical)) v->horizontalHeader()->resizeSection(logical, oldSize);
    m_bSyncingSections = false;
    return;
  }
  // A column widened in the fixed pane needs a wider pane.
  applyPaneSizes();
}

// ---------------------------------------------------------------- panes

bool CDataGrid::InsertFixedPane() {
  if (m_nPanes == 2) return false;
  for (ColumnState& s : m_columns) {
    // With two panes flag 0 belongs to the fixed pane, so the flags move over: what was shown
    // stays in the main pane, and the fixed pane starts empty.
    s.visible[1] = s.visible[0];
    s.visible[0] = false;
  }
  m_nPanes = 2;
  applyLayout();
  return true;
}

void CDataGrid::FixColumns(const QList<int>& columns) {
  if (m_nPanes == 2) return;
  InsertFixedPane();
  for (int c : columns)
    if (validColumn(c)) {
      // A listed column is shown in the fixed pane even if it was hidden before.
      m_columns[static_cast<size_t>(c)].visible[0] = true;
      m_columns[static_cast<size_t>(c)].visible[1] = false;
    }
  // Needed a second time, as InsertFixedPane laid the panes out with the fixed one still empty.
  applyLayout();
  const QModelIndex cur = m_pSelection->currentIndex();
  // The same cell as old and new raises no rowColChange, but the pane that now shows the column
  // scrolls to it and takes the focus if the grid had it.
  if (cur.isValid()) currentCellChanged(cur, cur);
}

void CDataGrid::RemoveFixedPane() {
  if (m_nPanes == 1) return;
  for (ColumnState& s : m_columns) {
    // A column shown in either pane is shown in the single one. It returns to its place in
    // m_order, which fixing did not change.
    s.visible[0] = s.visible[0] || s.visible[1];
    s.visible[1] = false;
  }
  m_nPanes = 1;
  applyLayout();
  if (m_views[0]->hasFocus()) m_views[1]->setFocus();
}

// ---------------------------------------------------------------- tips

bool CDataGrid::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::Hide) &&
      watched == m_views[1]->horizontalScrollBar())
    levelPanes();
  if (m_nTipsStyle != 0) {
    auto* source = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseMove && source) {
      m_pTipSource = source;
      m_tipPos = static_cast<QMouseEvent*>(event)->position().toPoint();
      // Starting a running timer begins the wait anew, so a tip appears only after the mouse has
      // rested for the whole delay.
      m_pTipTimer->start(m_nTipsDelay);
    } else if (event->type() == QEvent::Leave) {
      m_pTipTimer->stop();
      m_pTipSource = nullptr;
      QToolTip::hideText();
    }
  }
  if (event->type() == QEvent::ToolTip) return true;  // the grid shows its own tips
  return QWidget::eventFilter(watched, event);
}

void CDataGrid::showTipAt(QWidget* source, const QPoint& pos) {
  // Row and column together tell the owner where the mouse is: row -1 is a caption, column -1 a
  // record selector, and row -5 the new-row or spare line. A pane left at -1 means that no pane
  // was hit.
  int pane = -1, column = -1, row = -1;
  for (int slot = 0; slot < 2; ++slot) {
    View* v = m_views[slot];
    const int p = m_nPanes == 2 ? slot : 0;
    if (source == v->viewport()) {
      const QModelIndex i = v->indexAt(pos);
      if (!i.isValid()) return;
      pane = p;
      column = i.column();
      row = m_pModel->IsNewRowLine(i.row()) || m_pModel->IsSpareLine(i.row()) ? -5 : i.row();
    } else if (source == v->horizontalHeader()->viewport()) {
      pane = p;
      column = v->horizontalHeader()->logicalIndexAt(pos);
      row = -1;
      if (column < 0) return;
    } else if (source == v->verticalHeader()->viewport()) {
      pane = p;
      column = -1;
      const int r = v->verticalHeader()->logicalIndexAt(pos);
      if (r < 0) return;
      row = m_pModel->IsNewRowLine(r) || m_pModel->IsSpareLine(r) ? -5 : r;
    }
  }
  if (pane < 0) return;
  QString tip;
  // Without an answer of its owner the grid shows a cell's whole text when the column cuts it.
  if (row >= 0 && column >= 0) {
    const QString text = displayText(row, column);
    // The 6 pixels are spare room: a text of 72 in a column of 75 already counts as cut, since 78
    // is more than 75.
    if (fontMetrics().horizontalAdvance(text) + 6 > m_columns[static_cast<size_t>(column)].width) tip = text;
  }
  // The owner gets the grid's own suggestion and may replace or empty it; an empty tip is not
  // shown.
  emit fetchCellTips(pane, column, row, &tip);
  if (!tip.isEmpty()) QToolTip::showText(source->mapToGlobal(pos), tip, source);
}

// ---------------------------------------------------------------- printing

void CDataGrid::PostMsg(int code) {
  // Queued, so postEvent comes from the event loop after the running handlers have returned. With
  // the grid as context, the call is dropped if the grid is deleted first.
  QMetaObject::invokeMethod(this, [this, code] { emit postEvent(code); }, Qt::QueuedConnection);
}

// 0 means failure; ShowPrintFailure then gives the reason. The number is that of the whole table's
// pages, even when only one was printed.
int CDataGrid::Print(QPrinter* printer, int onlyPage) {
  int pages = 0;
  return paintPages(printer, &pages, onlyPage) ? pages : 0;
}

void CDataGrid::ShowPrintFailure(QWidget* parent) const {
  const QString head = m_printInfo.title.isEmpty() ? QStringLiteral("打印表格失败:")
                                                   : QStringLiteral("打印表格 %1 失败:").arg(m_printInfo.title);
  ui::messageBox(head + QLatin1Char('\n') + m_strPrintFailure, MB_OK | MB_ICONEXCLAMATION, parent);
}

bool CDataGrid::paintPages(QPrinter* printer, int* pages, int onlyPage) {
  // A text still in the editor is applied first, so that the print shows it.
  commitEditor();
  m_strPrintFailure.clear();
  // A PDF file is written beside its target: a cut one never takes the earlier one's place.
  ui::PdfFileBeside file(printer);
  QPainter painter;
  if (!file.ready() || !painter.begin(printer)) {
    m_strPrintFailure = file.failure();
    return false;
  }
  const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
  const QRectF area(0, 0, page.width(), page.height());
  // Column widths are pixels at 96 to the inch. At 1200 dots per inch the factor is 12.5, and a
  // width of 75 becomes 937.5.
  const double dpiScale = printer->resolution() / 96.0;

  const QList<int> columns = visibleOrder();
  double total = 0;
  for (int c : columns) total += m_columns[static_cast<size_t>(c)].width * dpiScale;
  // Columns that are too wide together are shrunk to the paper, but narrow tables are not
  // stretched: a total of 12000 on 9000 gives 0.75.
  const double fit = total > area.width() && total > 0 ? area.width() / total : 1.0;
  const double scale = dpiScale * fit;

  QFont body = font();
  ui::plainGlyphs(&body);
  // The text shrinks with the columns, but not below 5 points: 9 points at a fit of 0.5 would be
  // 4.5 and become 5.
  body.setPointSizeF(std::max(5.0, body.pointSizeF() * fit));
  QFont head = body;
  head.setBold(true);
  QFont title = body;
  // Taken from the grid's own font, so the title does not shrink with the columns.
  title.setPointSizeF(font().pointSizeF() * 1.6);
  title.setBold(true);

  painter.setFont(body);
  // Measured for the printer, whose resolution is not the screen's.
  const double rowHeight = QFontMetricsF(body, printer).height() * 1.6;
  int captionLines = 1;
  // The caption with the most lines sets the height for all: two line breaks make 3 lines and a
  // head of 3.6 line heights.
  for (int c : columns) captionLines = std::max<int>(captionLines, static_cast<int>(m_columns[static_cast<size_t>(c)].caption.count(QLatin1Char('\n'))) + 1);
  const double headHeight = QFontMetricsF(head, printer).height() * (captionLines + 0.6);
  const double titleHeight = QFontMetricsF(title, printer).height() * 2.0;
  const double footHeight = QFontMetricsF(body, printer).height() * 2.0;
  // At least one row, so that the division below cannot be by zero on very small paper.
  const int rowsPerPage = std::max(1, static_cast<int>((area.height() - titleHeight - headHeight - footHeight) / rowHeight));
  const int rows = m_pModel->RecordCount();
  // Rounds up: 45 rows at 20 a page give (45 + 19) / 20 = 3. A table without rows still gets one
  // page with its title and head.
  const int pageCount = std::max(1, (rows + rowsPerPage - 1) / rowsPerPage);

  bool started = false;
  for (int p = 0; p < pageCount; ++p) {
    // onlyPage counts from 1, and 0 prints all pages.
    if (onlyPage > 0 && p + 1 != onlyPage) continue;
    // The break comes before each printed page except the first, so printing page 3 alone does not
    // begin with a blank sheet.
    if (started) ui::newPage(printer, &painter);
    started = true;
    painter.setFont(title);
    ui::drawText(&painter, QRectF(0, 0, area.width(), titleHeight), Qt::AlignCenter, m_printInfo.title);
    double y = titleHeight;
    double x = 0;
    painter.setFont(head);
    for (int c : columns) {
      const double w = m_columns[static_cast<size_t>(c)].width * scale;
      const QRectF cell(x, y, w, headHeight);
      painter.fillRect(cell, QColor(230, 230, 230));
      painter.drawRect(cell);
      ui::drawText(&painter, cell.adjusted(2, 0, -2, 0), Qt::AlignCenter, m_columns[static_cast<size_t>(c)].caption);
      x += w;
    }
    y += headHeight;
    painter.setFont(body);
    const int last = std::min(rows, (p + 1) * rowsPerPage);
    for (int r = p * rowsPerPage; r < last; ++r) {
      x = 0;
      for (int c : columns) {
        const double w = m_columns[static_cast<size_t>(c)].width * scale;
        const QRectF cell(x, y, w, rowHeight);
        painter.drawRect(cell);
        QString text;
        if (m_columns[static_cast<size_t>(c)].presentation == CDataGridColumn::CheckBox)
          text = isChecked(m_pModel->Value(r, c)) ? QStringLiteral("√") : QString();
        else
          text = displayText(r, c);
        // Asked of the presenter, so that numbers are right-aligned as on the screen.
        const int align = m_pPresenter->cellData(r, c, Qt::TextAlignmentRole).toInt();
        // The text is cut to the width left by the 3 pixels kept free on either side.
        const QString shown = QFontMetricsF(body, printer).elidedText(text, Qt::ElideRight, w - 6);
        ui::drawText(&painter, cell.adjusted(3, 0, -3, 0), align, shown);
        x += w;
      }
      y += rowHeight;
    }
    QString foot = m_printInfo.pageFooter;
    // Letter case matters here: \P is the number of pages and \p the page, so "\p/\P" on page 2 of
    // 3 prints "2/3".
    foot.replace(QLatin1String("\\P"), QString::number(pageCount));
    foot.replace(QLatin1String("\\p"), QString::number(p + 1));
    ui::drawText(&painter, QRectF(0, area.height() - footHeight, area.width(), footHeight), Qt::AlignCenter, foot);
  }
  if (pages) *pages = pageCount;
  // The end of the document is written only now, so a failure can still show here, and the file
  // must not be finished before it.
  if (!painter.end()) {
    m_strPrintFailure = file.failure();
    return false;
  }
  // A PDF written whole, its text read back as the grid's characters
  // (searching, copying).
  return file.finish(&m_strPrintFailure);
}

void CDataGrid::PrintPreview(QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, parent ? parent : this);
  dialog.setWindowTitle(QStringLiteral("打印预览"));
  // Keeps the actions that were found, under their Chinese texts, for the print button and the
  // menu below.
  QHash<QString, QAction*> tools;
  for (QAction* action : dialog.findChildren<QAction*>())
    for (const PreviewText& t : kPreviewTexts)
      if (action->text() == QLatin1String(t.english)) {
        action->setText(QString::fromUtf8(t.chinese));
        action->setToolTip(QString::fromUtf8(t.chinese));
        tools.insert(QString::fromUtf8(t.chinese), action);
      }
  if (auto* zoom = dialog.findChild<QComboBox*>()) zoom->setToolTip(QStringLiteral("缩放比例"));
  auto* preview = dialog.findChild<QPrintPreviewWidget*>();
  int onlyPage = 0;  // while printing the page in view: its number
  // onlyPage is held by reference, so the number set while printing reaches paintPages. At other
  // times it is 0, and the preview shows all pages.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          [this, &onlyPage](QPrinter* p) { paintPages(p, nullptr, onlyPage); });

  // Printing from the preview first asks for all pages or the one in view,
  // then for the printer; the preview goes on showing every page.
  auto print = [&] {
    bool currentOnly = false;
    if (!preview || !askPreviewPrintRange(&dialog, &currentOnly)) return;
    QPrintDialog choose(&printer, &dialog);
    choose.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    if (choose.exec() != QDialog::Accepted) return;
    // onlyPage alone picks the page to print. A range left in the printer would narrow the output
    // a second time.
    printer.setPrintRange(QPrinter::AllPages);
    onlyPage = currentOnly ? preview->currentPage() : 0;
    // Cleared beforehand, so that a text found after the printing belongs to this run.
    m_strPrintFailure.clear();
    preview->print();
    if (!m_strPrintFailure.isEmpty()) ShowPrintFailure(&dialog);
    // Reset only after print(), which has the pages painted through paintRequested and needs the
    // number until then.
    onlyPage = 0;
  };
  if (QAction* button = tools.value(QStringLiteral("打印"))) {
    // The dialog's own handler is taken off, as it would go on to print without asking for the
    // range.
    disconnect(button, &QAction::triggered, nullptr, nullptr);
    connect(button, &QAction::triggered, &dialog, print);
  }

  auto* bar = new QMenuBar(&dialog);
  QMenu* file = bar->addMenu(QStringLiteral("文件"));
  file->addAction(QStringLiteral("打印(&P)"), &dialog, print);
  file->addAction(QStringLiteral("退出(&X)"), &dialog, &QDialog::reject);
  QMenu* view = bar->addMenu(QStringLiteral("视图"));
  const struct {
    const char* entry;
    const char* tool;
  } viewEntries[] = {{"放大(&I)", "放大"},         {"缩小(&O)", "缩小"},     {"同当前窗口(&W)", "同当前窗口"},
                     {"第一页(&F)", "第一页"},     {"前一页(&P)", "前一页"}, {"下一页(&N)", "下一页"},
                     {"最后一页(&L)", "最后一页"}};
  // A tool that was not found under its text gets no menu entry.
  for (const auto& e : viewEntries)
    if (QAction* tool = tools.value(QString::fromUtf8(e.tool)))
      view->addAction(QString::fromUtf8(e.entry), tool, &QAction::trigger);
  if (dialog.layout()) dialog.layout()->setMenuBar(bar);
  dialog.exec();
}
