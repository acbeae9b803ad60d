#include "platform/ui/DialogTitles.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <algorithm>

namespace ui {
namespace {

// Icon, close, maximise and minimise buttons and the bar's margins.
constexpr int kTitleBarChrome = 140;

class TitleFit : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* dialog = qobject_cast<QDialog*>(watched);
      if (dialog && dialog->isWindow() && !dialog->windowTitle().isEmpty()) {
        const int need = titleWidth(dialog);
        if (dialog->width() < need) {
          if (dialog->maximumWidth() < need) dialog->setMaximumWidth(need);
          dialog->setMinimumWidth(std::min(need, dialog->maximumWidth()));
          dialog->resize(need, dialog->height());
        }
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

int titleWidth(const QDialog* dialog) {
  // Title bars use a bold face of the application font on most desktops.
  QFont f = QApplication::font("QMdiSubWindowTitleBar");
  f.setBold(true);
  return QFontMetrics(f).horizontalAdvance(dialog->windowTitle()) + kTitleBarChrome;
}

void installDialogTitleFit(QApplication* app) {
  static TitleFit* fit = nullptr;
  if (fit || !app) return;
  fit = new TitleFit(app);
  app->installEventFilter(fit);
}

}  // namespace ui
