#include "platform/ui/ColorButton.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {
CColorButton::ColorChooser& chooser() {
  static CColorButton::ColorChooser c = [](const QColor& initial, QWidget* parent) {
    return QColorDialog::getColor(initial, parent);
  };
  return c;
}
}  // namespace

CColorButton::CColorButton(QWidget* parent) : QToolButton(parent) {
  setMinimumSize(48, 20);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  connect(this, &QToolButton::clicked, this, &CColorButton::ShowPalette);
}

void CColorButton::SetColorChooser(ColorChooser c) {
  chooser() = c ? std::move(c) : [](const QColor& initial, QWidget* parent) { return QColorDialog::getColor(initial, parent); };
}

QList<QColor> CColorButton::StandardColors() {
  static const QList<QColor> colors = {
      QColor(0, 0, 0),       QColor(128, 0, 0),     QColor(0, 128, 0),     QColor(128, 128, 0),   QColor(0, 0, 128),
      QColor(128, 0, 128),   QColor(0, 128, 128),   QColor(192, 192, 192), QColor(128, 128, 128), QColor(255, 0, 0),
      QColor(0, 255, 0),     QColor(255, 255, 0),   QColor(0, 0, 255),     QColor(255, 0, 255),   QColor(0, 255, 255),
      QColor(255, 255, 255), QColor(166, 202, 240), QColor(234, 234, 234), QColor(200, 200, 200), QColor(192, 220, 192),
      QColor(255, 204, 153), QColor(255, 255, 153), QColor(204, 255, 204), QColor(204, 255, 255), QColor(153, 204, 255),
      QColor(204, 153, 255), QColor(255, 153, 204), QColor(255, 102, 0),   QColor(51, 102, 255),  QColor(0, 100, 0),
  };
  return colors;
}

void CColorButton::SetColor(const QColor& color) {
  if (!color.isValid()) return;
  m_color = color;
  update();
}

void CColorButton::EnableAutomaticButton(const QString& label, const QColor& color) {
  m_strAutoLabel = label;
  m_autoColor = color;
}

void CColorButton::EnableOtherButton(const QString& label) { m_strOtherLabel = label; }

void CColorButton::SetColumnsNumber(int columns) { m_nColumns = columns > 0 ? columns : 10; }

void CColorButton::choose(const QColor& color) {
  if (m_pMenu) m_pMenu->close();
  if (!color.isValid()) return;
  const bool changed = color != m_color;
  SetColor(color);
  if (changed) emit colorChanged(color);
}

void CColorButton::buildPalette() {
  delete m_pMenu;
  m_pMenu = new QMenu(this);
  auto* action = new QWidgetAction(m_pMenu);
  auto* panel = new QWidget(m_pMenu);
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(4, 4, 4, 4);
  if (!m_strAutoLabel.isEmpty()) {
    auto* autoButton = new QPushButton(m_strAutoLabel, panel);
    autoButton->setObjectName(QStringLiteral("automatic"));
    const QColor c = m_autoColor;
    connect(autoButton, &QPushButton::clicked, this, [this, c] { choose(c); });
    box->addWidget(autoButton);
  }
  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  const QList<QColor> colors = StandardColors();
  for (int i = 0; i < colors.size(); ++i) {
    auto* swatch = new QToolButton(panel);
    swatch->setObjectName(QStringLiteral("swatch%1").arg(i));
    swatch->setFixedSize(18, 18);
    swatch->setToolTip(colors[i].name());
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(colors[i].name()));
    const QColor c = colors[i];
    connect(swatch, &QToolButton::clicked, this, [this, c] { choose(c); });
    grid->addWidget(swatch, i / m_nColumns, i % m_nColumns);
  }
  box->addLayout(grid);
  if (!m_strOtherLabel.isEmpty()) {
    auto* other = new QPushButton(m_strOtherLabel, panel);
    other->setObjectName(QStringLiteral("other"));
    connect(other, &QPushButton::clicked, this, [this] {
      m_pMenu->close();
      choose(chooser()(m_color, this));
    });
    box->addWidget(other);
  }
  action->setDefaultWidget(panel);
  m_pMenu->addAction(action);
}

void CColorButton::ShowPalette() {
  buildPalette();
  m_pMenu->popup(mapToGlobal(QPoint(0, height())));
}

void CColorButton::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  QPainter painter(this);
  const QRect swatch = rect().adjusted(5, 5, -5, -5);
  painter.fillRect(swatch, m_color);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}
