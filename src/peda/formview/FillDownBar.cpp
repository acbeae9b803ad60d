#include "peda/formview/FillDownBar.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {
// The bar stands out from the grid as a note does, not as a warning.
const QColor kFillDownBack(255, 248, 214);
const QColor kFillDownLine(222, 200, 120);
}  // namespace

CFillDownBar::CFillDownBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("fillDownBar"));
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::StyledPanel);
  setStyleSheet(QStringLiteral("#fillDownBar { background: %1; border: 1px solid %2; }")
                    .arg(kFillDownBack.name(), kFillDownLine.name()));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 3, 6, 3);
  row->setSpacing(6);
  auto* icon = new QLabel(this);
  const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(side, side));
  row->addWidget(icon);
  m_pText = new QLabel(this);
  m_pText->setObjectName(QStringLiteral("fillDownQuestion"));
  m_pText->setWordWrap(true);
  row->addWidget(m_pText, 1);
  // Buttons without focus, default or shortcut: no key the technician types reaches them.
  for (QPushButton** b : {&m_pYes, &m_pNo}) {
    *b = new QPushButton(b == &m_pYes ? QStringLiteral("是") : QStringLiteral("否"), this);
    (*b)->setObjectName(b == &m_pYes ? QStringLiteral("fillDownYes") : QStringLiteral("fillDownNo"));
    (*b)->setFocusPolicy(Qt::NoFocus);
    (*b)->setAutoDefault(false);
    (*b)->setDefault(false);
    row->addWidget(*b);
  }
  connect(m_pYes, &QPushButton::clicked, this, [this] { answer(true); });
  connect(m_pNo, &QPushButton::clicked, this, [this] { answer(false); });
  hide();
}

CFillDownBar* CFillDownBar::Under(QWidget* grid) {
  QWidget* holder = grid->parentWidget();
  auto* column = new QWidget(holder);
  column->setObjectName(QStringLiteral("fillDownColumn"));
  QLayout* outer = holder ? holder->layout() : nullptr;
  // The column takes the grid's place (and its stretch); without a layout, its geometry.
  if (!outer || !outer->replaceWidget(grid, column)) column->setGeometry(grid->geometry());
  auto* inner = new QVBoxLayout(column);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->setSpacing(2);
  grid->setParent(column);
  inner->addWidget(grid, 1);
  auto* bar = new CFillDownBar(column);
  inner->addWidget(bar);
  grid->show();
  column->show();
  return bar;
}

void CFillDownBar::Offer(const QString& question, std::function<void()> yes, const QVariant& about) {
  m_pText->setText(question);
  m_yes = std::move(yes);
  m_about = about;
  show();
}

void CFillDownBar::Withdraw() {
  m_yes = nullptr;
  m_about.clear();
  hide();
}

QString CFillDownBar::Question() const { return IsOffered() ? m_pText->text() : QString(); }

std::function<void()> CFillDownBar::Take() {
  std::function<void()> yes = std::move(m_yes);
  Withdraw();
  return yes;
}

void CFillDownBar::answer(bool yes) {
  std::function<void()> run = Take();
  if (yes && run) run();
}
