/*
 * Lets the user choose which buttons a toolbar shows and in what order, and stores that per
 * toolbar in the registry. A layout is a list of command ids in which 0 stands for a separator.
 * The toolbarlayout functions read, write and reset it; the dialog shows it as a list with check
 * boxes. There is no OK step: a tick or a move goes through applyList, which stores the layout and
 * then has the main frame apply it.
 */
#include "peda/app/CDlgToolbarCustomize.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QVBoxLayout>

#include "peda/app/CMainFrame.h"
#include "platform/registry/Registry.h"

namespace toolbarlayout {
namespace {
const QString kSection = QStringLiteral("Toolbars");
}  // namespace

// Turns the stored text into a usable layout. Foreign ids and repeats are dropped, as are
// separators at either end or next to each other. With 11,12,0,13 shipped, a stored
// "0,13,0,0,99,13,11,0" gives 13,0,11. Text that is not a number discards the whole stored layout
// in favour of the shipped one.
QList<unsigned> Buttons(const cmd::Toolbar& toolbar) {
  const QList<unsigned> shipped(toolbar.buttons.begin(), toolbar.buttons.end());
  const QString stored = registry::value(kSection, toolbar.title).toString();
  // Covers both a toolbar that was never changed and one that was reset, since Reset stores an
  // empty string.
  if (stored.isEmpty()) return shipped;
  const QSet<unsigned> own(shipped.begin(), shipped.end());
  QList<unsigned> out;
  QSet<unsigned> seen;
  for (const QString& part : stored.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const unsigned id = part.trimmed().toUInt(&ok);
    if (!ok) return shipped;  // not a layout of ours
    if (id == 0) {
      if (!out.isEmpty() && out.last() != 0) out << 0;
    } else if (own.contains(id) && !seen.contains(id)) {
      out << id;
      seen.insert(id);
    }
  }
  while (!out.isEmpty() && out.last() == 0) out.removeLast();
  // May be empty: a user who unticked all buttons gets an empty toolbar, not the shipped one.
  return out;
}

void Store(const cmd::Toolbar& toolbar, const QList<unsigned>& buttons) {
  QStringList parts;
  for (unsigned id : buttons) parts << QString::number(id);
  // An empty toolbar is stored as a lone separator, which reads back empty.
  registry::setValue(kSection, toolbar.title, parts.isEmpty() ? QStringLiteral("0") : parts.join(QLatin1Char(',')));
}

void Reset(const cmd::Toolbar& toolbar) { registry::setValue(kSection, toolbar.title, QString()); }

}  // namespace toolbarlayout

namespace {
const QString kSeparator = QStringLiteral("———— 分隔线 ————");
constexpr int kIdRole = Qt::UserRole + 1;

// "新建工程(&N)...\tCtrl+N" reads "新建工程...".
QString plainText(const QString& menuText) {
  QString t = menuText.section(QLatin1Char('\t'), 0, 0);
  // The bracketed shortcut has to go before the single ampersands; otherwise "(&N)" would leave
  // "(N)" in the text.
  t.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  return t.remove(QLatin1Char('&'));
}
}  // namespace

CDlgToolbarCustomize::CDlgToolbarCustomize(CMainFrame* frame)
    : QDialog(frame), m_pFrame(frame), m_toolbars(cmd::toolbars()) {
  setWindowTitle(QStringLiteral("自定义"));
  // The dialog deletes itself on closing, so it must be created with new and not on the stack.
  setAttribute(Qt::WA_DeleteOnClose);
  m_pToolbars = new QComboBox(this);
  m_pToolbars->setObjectName(QStringLiteral("comboToolbars"));
  for (const cmd::Toolbar& t : m_toolbars) m_pToolbars->addItem(t.title);
  m_pButtons = new QListWidget(this);
  m_pButtons->setObjectName(QStringLiteral("listButtons"));
  auto* up = new QPushButton(QStringLiteral("上移(&U)"), this);
  auto* down = new QPushButton(QStringLiteral("下移(&D)"), this);
  auto* reset = new QPushButton(QStringLiteral("恢复默认(&R)"), this);
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  auto* side = new QVBoxLayout;
  for (QPushButton* b : {up, down, reset}) side->addWidget(b);
  side->addStretch();
  side->addWidget(close);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("工具栏:"), this));
  top->addWidget(m_pToolbars, 1);
  auto* middle = new QHBoxLayout;
  middle->addWidget(m_pButtons, 1);
  middle->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(new QLabel(QStringLiteral("勾选的按钮显示在工具栏上,顺序自上而下:"), this));
  layout->addLayout(middle);
  resize(420, 420);
  connect(m_pToolbars, &QComboBox::currentIndexChanged, this, [this] { fillButtons(); });
  connect(m_pButtons, &QListWidget::itemChanged, this, [this] { applyList(); });
  connect(up, &QPushButton::clicked, this, [this] { MoveCurrent(-1); });
  connect(down, &QPushButton::clicked, this, [this] { MoveCurrent(1); });
  connect(reset, &QPushButton::clicked, this, [this] { ResetCurrentToolbar(); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  // The combo box got its entries before the signal was connected, so the first list has to be
  // filled by hand.
  fillButtons();
}

const cmd::Toolbar& CDlgToolbarCustomize::current() const {
  // An index of -1, no selection, is treated as the first toolbar. The list of toolbars must not
  // be empty.
  return m_toolbars[static_cast<size_t>(std::max(0, m_pToolbars->currentIndex()))];
}

void CDlgToolbarCustomize::fillButtons() {
  // Setting an item's text, data or check state emits itemChanged. Without this flag applyList
  // would store the half-built list as the new layout.
  m_bFilling = true;
  m_pButtons->clear();
  const cmd::Toolbar& t = current();
  const QList<unsigned> shown = toolbarlayout::Buttons(t);
  auto add = [this](unsigned id, bool checked) {
    auto* item = new QListWidgetItem(m_pButtons);
    if (id == 0) {
      item->setText(kSeparator);
    } else {
      const cmd::Command* c = cmd::findCommand(id);
      item->setText(c ? plainText(c->text) : QString::number(id));
      if (QAction* a = m_pFrame ? m_pFrame->action(id) : nullptr) item->setIcon(a->icon());
    }
    // The id travels with the item, so applyList does not depend on the displayed text.
    item->setData(kIdRole, id);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  };
  for (unsigned id : shown) add(id, true);
  // The toolbar's other buttons, hidden now, below in their shipped order;
  // one spare separator to put where a group should break.
  for (unsigned id : t.buttons)
    if (id != 0 && !shown.contains(id)) add(id, false);
  // Ticking this separator makes it part of the layout; the next refill then offers another spare
  // one.
  add(0, false);
  m_bFilling = false;
}

void CDlgToolbarCustomize::applyList() {
  if (m_bFilling) return;
  QList<unsigned> buttons;
  for (int i = 0; i < m_pButtons->count(); ++i) {
    const QListWidgetItem* item = m_pButtons->item(i);
    if (item->checkState() == Qt::Checked) buttons << item->data(kIdRole).toUInt();
  }
  // Stored first, because the frame is given only the toolbar's id and not the new list.
  toolbarlayout::Store(current(), buttons);
  if (m_pFrame) m_pFrame->ApplyToolbarLayout(current().id);
}

void CDlgToolbarCustomize::MoveCurrent(int step) {
  const int row = m_pButtons->currentRow();
  const int to = row + step;
  // Nothing happens without a selected row or at the ends: with 5 items, moving row 4 down gives
  // 5, which is out of range.
  if (row < 0 || to < 0 || to >= m_pButtons->count()) return;
  m_bFilling = true;
  QListWidgetItem* item = m_pButtons->takeItem(row);
  // The target index holds in both directions because the item has already been taken out. Moving
  // row 2 down, old row 3 slides to 2 and the item goes in behind it at 3.
  m_pButtons->insertItem(to, item);
  m_pButtons->setCurrentRow(to);
  m_bFilling = false;
  // One call after the move, when the list is complete again; while the item was out, the flag
  // kept a layout without it from being stored.
  applyList();
}

void CDlgToolbarCustomize::ResetCurrentToolbar() {
  toolbarlayout::Reset(current());
  if (m_pFrame) m_pFrame->ApplyToolbarLayout(current().id);
  // Refills the list from the shipped layout. Filling stores nothing, so the entry stays empty and
  // the toolbar keeps following its shipped buttons until the next change.
  fillButtons();
}
