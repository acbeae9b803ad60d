/*
 * Builds a wrapping row of exclusive tab buttons. addTab() gives each button an id equal to its
 * place in m_buttons, and a click goes through activate(), which asks currentChanging() before
 * setCurrentIndex() stores the choice and currentChanged() reports it. The button group keeps one
 * button checked, while m_nCurrent holds the accepted tab, so a refusal has to bring the two back
 * together. The layout works out the line breaks from the width alone.
 */
#include "peda/project/CTabRow.h"

#include <QButtonGroup>
#include <QLayout>
#include <QStyle>
#include <QToolButton>

namespace {
// Places its items left to right and starts a new line where the width ends.
class FlowLayout : public QLayout {
 public:
  explicit FlowLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(2);
  }
  ~FlowLayout() override {
    while (QLayoutItem* item = takeAt(0)) delete item;
  }
  void addItem(QLayoutItem* item) override { m_items.append(item); }
  int count() const override { return static_cast<int>(m_items.size()); }
  QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
  // The null past the end is what stops the destructor's loop.
  QLayoutItem* takeAt(int index) override { return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr; }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
  void setGeometry(const QRect& rect) override {
    QLayout::setGeometry(rect);
    place(rect, true);
  }
  QSize sizeHint() const override { return minimumSize(); }
  QSize minimumSize() const override {
    QSize size;
    for (const QLayoutItem* item : m_items) size = size.expandedTo(item->minimumSize());
    return size;
  }

 private:
  // One walk serves both measuring and placing, so heightForWidth() agrees with what setGeometry()
  // does. At width 100 and spacing 2, items 60 and 40 wide take two lines: the second would end at
  // 62 + 40 = 102.
  int place(const QRect& rect, bool apply) const {
    int x = rect.x(), y = rect.y(), line = 0;
    for (QLayoutItem* item : m_items) {
      const QSize hint = item->sizeHint();
      // QRect::right() is x + width - 1, hence the + 1. The test on line keeps an item wider than
      // the whole row at the start of its line instead of leaving an empty line above it.
      if (x + hint.width() > rect.right() + 1 && line > 0) {
        x = rect.x();
        y += line + spacing();
        line = 0;
      }
      if (apply) item->setGeometry(QRect(QPoint(x, y), hint));
      x += hint.width() + spacing();
      line = std::max(line, hint.height());
    }
    return y + line - rect.y();
  }
  QList<QLayoutItem*> m_items;
};
}  // namespace

CTabRow::CTabRow(QWidget* parent) : QWidget(parent), m_pGroup(new QButtonGroup(this)) {
  new FlowLayout(this);
  m_pGroup->setExclusive(true);
  // The chosen tab stands out as the page it opens.
  setStyleSheet(QStringLiteral(
      "QToolButton { border: 1px solid palette(mid); border-radius: 2px; padding: 3px 8px; background: palette(button); }"
      "QToolButton:checked { background: palette(base); border-bottom: 2px solid palette(highlight); font-weight: bold; }"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int CTabRow::addTab(const QString& text) {
  auto* button = new QToolButton(this);
  button->setText(text);
  button->setCheckable(true);
  button->setAutoRaise(false);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The index caught by the click handler stays right because tabs are only appended or cleared
  // all together; removing a single tab would shift the later ones.
  const int index = count();
  m_pGroup->addButton(button, index);
  m_buttons.append(button);
  layout()->addWidget(button);
  // A click is only a request: the row decides whether the tab changes.
  connect(button, &QToolButton::clicked, this, [this, index] { activate(index); });
  if (m_nCurrent < 0) setCurrentIndex(0);
  return index;
}

void CTabRow::clear() {
  for (QAbstractButton* b : m_buttons) {
    m_pGroup->removeButton(b);
    layout()->removeWidget(b);
    delete b;
  }
  m_buttons.clear();
  // With -1 the next addTab() selects its tab again, without a signal.
  m_nCurrent = -1;
}

QString CTabRow::tabText(int index) const { return index >= 0 && index < count() ? m_buttons[index]->text() : QString(); }

QAbstractButton* CTabRow::tabButton(int index) const { return index >= 0 && index < count() ? m_buttons[index] : nullptr; }

void CTabRow::setCurrentIndex(int index) {
  if (index < 0 || index >= count()) return;
  m_nCurrent = index;
  m_buttons[index]->setChecked(true);
}

void CTabRow::activate(int index) {
  if (index < 0 || index >= count()) return;
  if (index == m_nCurrent) {
    m_buttons[index]->setChecked(true);
    return;
  }
  bool cancel = false;
  // The flag is a local variable, so a slot must be connected directly to answer in time.
  emit currentChanging(index, &cancel);
  if (cancel) {
    // By the time of the click the group has already checked the new button; checking the old one
    // again undoes that.
    if (m_nCurrent >= 0) m_buttons[m_nCurrent]->setChecked(true);
    return;
  }
  setCurrentIndex(index);
  emit currentChanged(index);
}
