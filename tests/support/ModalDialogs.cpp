#include "support/ModalDialogs.h"

#include <QEvent>
#include <QPointer>
#include <deque>

namespace modaldialogs {
namespace {

// Watches every window that shows; a modal one goes to the first queued
// dialog that takes it.
class Watcher : public QObject {
 public:
  std::deque<Awaited> queued;

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show || queued.empty() || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (!w->isWindow() || !w->isModal()) return false;
    for (auto it = queued.begin(); it != queued.end(); ++it) {
      if (!it->takes(w)) continue;
      Awaited taken = std::move(*it);
      queued.erase(it);
      // Once the dialog's own event loop runs, so that what act does (accept,
      // reject, close) ends that loop.
      QTimer::singleShot(0, [taken = std::move(taken), dialog = QPointer<QWidget>(w)] {
        if (dialog) taken.act(dialog);
        else ADD_FAILURE_AT(taken.file, taken.line) << "the " << taken.what << " closed before the test could use it";
      });
      break;
    }
    return false;
  }
};

Watcher& watcher() {
  static Watcher* w = [] {
    auto* created = new Watcher;
    qApp->installEventFilter(created);
    return created;
  }();
  return *w;
}

}  // namespace

void await(Awaited a) { watcher().queued.push_back(std::move(a)); }

void failUnmet() {
  if (!qApp) return;
  Watcher& w = watcher();
  for (const Awaited& a : w.queued)
    ADD_FAILURE_AT(a.file, a.line) << "no " << a.what << " came";
  w.queued.clear();
}

}  // namespace modaldialogs
