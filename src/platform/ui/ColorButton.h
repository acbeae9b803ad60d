#pragma once
// CColorButton: a button that shows a colour and lets the user pick another
// from a pop-up palette: an optional automatic entry (a label such as
// "当前" with its colour), a grid of standard colours and an optional entry
// (such as "更多") that opens the full colour chooser. The dialogs of grid
// colours and column headers use it.

#include <QColor>
#include <QList>
#include <QString>
#include <QToolButton>
#include <functional>

class QMenu;

class CColorButton : public QToolButton {
  Q_OBJECT
 public:
  explicit CColorButton(QWidget* parent = nullptr);

  void SetColor(const QColor& color);
  QColor GetColor() const { return m_color; }
  // The entry at the top of the palette that picks `color`.
  void EnableAutomaticButton(const QString& label, const QColor& color);
  // The entry at the bottom that opens the full colour chooser.
  void EnableOtherButton(const QString& label);
  void SetColumnsNumber(int columns);
  int ColumnsNumber() const { return m_nColumns; }
  static QList<QColor> StandardColors();

  // Opens the palette (a click does the same); it stays open until a choice or a click elsewhere.
  void ShowPalette();
  QMenu* Palette() const { return m_pMenu; }

  // The full colour chooser; tests replace it. Returns an invalid colour when cancelled.
  using ColorChooser = std::function<QColor(const QColor& initial, QWidget* parent)>;
  static void SetColorChooser(ColorChooser chooser);

 signals:
  void colorChanged(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void choose(const QColor& color);
  void buildPalette();

  QColor m_color{Qt::black};
  QString m_strAutoLabel;
  QColor m_autoColor;
  QString m_strOtherLabel;
  int m_nColumns = 10;
  QMenu* m_pMenu = nullptr;
};
