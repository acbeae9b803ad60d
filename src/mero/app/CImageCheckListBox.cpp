/*
 * Draws a tick box before each list item and flips it by mouse or keyboard. The ticks live in a
 * byte array beside the list's model, which the delegate reads through isChecked at each paint.
 * Both input handlers go through toggle, which changes the byte and repaints the row.
 */
#include "mero/app/CImageCheckListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The two pictures: an empty navy square on white, and the same with a tick.
QPixmap boxPicture(bool ticked) {
  QPixmap pm(CImageCheckListBox::kBoxSize, CImageCheckListBox::kBoxSize);
  pm.fill(Qt::white);
  QPainter p(&pm);
  const QColor navy(0, 0, 128);
  p.setPen(navy);
  p.drawRect(2, 2, 11, 11);
  if (ticked) {
    p.setPen(QPen(navy, 2));
    p.drawLine(4, 8, 7, 11);
    p.drawLine(7, 11, 12, 4);
  }
  return pm;
}

class CheckDelegate : public QStyledItemDelegate {
 public:
  explicit CheckDelegate(CImageCheckListBox* list) : QStyledItemDelegate(list), m_list(list) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Built at the first paint, since a QPixmap needs the running GUI application, then shared by
    // later paints.
    static const QPixmap empty = boxPicture(false);
    static const QPixmap ticked = boxPicture(true);
    QRect r = option.rect.adjusted(0, 1, 0, 0);
    p->drawPixmap(r.left(), r.top(), m_list->isChecked(index.row()) ? ticked : empty);
    const QRect text = r.adjusted(CImageCheckListBox::kBoxSize, 0, CImageCheckListBox::kBoxSize, 0);
    const bool selected = option.state & QStyle::State_Selected;
    p->fillRect(text, selected ? QColor(0, 0, 128) : QColor(Qt::white));
    p->setPen(selected ? Qt::white : Qt::black);
    p->drawText(text, Qt::AlignLeft | Qt::AlignBottom, index.data().toString());
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // At least 17 pixels high: the 16-pixel picture plus the one pixel paint leaves free above it.
    return QSize(s.width() + CImageCheckListBox::kBoxSize, qMax(s.height(), CImageCheckListBox::kBoxSize + 1));
  }

 private:
  CImageCheckListBox* m_list;
};

}  // namespace

CImageCheckListBox::CImageCheckListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new CheckDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
}

void CImageCheckListBox::toggle(int row) {
  // A row without a byte is ignored: with three bytes, row 3 stays unticked until the owner
  // lengthens the array.
  if (row < 0 || row >= m_checks.size()) return;
  m_checks[row] = m_checks.at(row) == 1 ? '\0' : '\1';
  // The model knows nothing of the check bytes, so the view must be told to redraw.
  viewport()->update(visualItemRect(item(row)));
}

void CImageCheckListBox::mouseReleaseEvent(QMouseEvent* event) {
  const int row = currentRow();
  if (row < 0) return;  // no current item: nothing at all
  if (event->position().x() < kBoxSize) toggle(row);
  QListWidget::mouseReleaseEvent(event);
  setCurrentRow(row);
}

void CImageCheckListBox::keyPressEvent(QKeyEvent* event) {
  QListWidget::keyPressEvent(event);
  if (event->key() == Qt::Key_Space && currentRow() >= 0) {
    toggle(currentRow());
    setCurrentRow(currentRow());
  }
}
