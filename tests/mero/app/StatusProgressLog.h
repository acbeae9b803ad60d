#pragma once
// Watches the main window's status bar while a command runs: every message
// it shows, in order, and how often a progress bar in it moved while each
// message stood. The status-bar progress bar is created and destroyed inside
// the command, so the log picks it up when it is polished.

#include <QChildEvent>
#include <QEvent>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QString>
#include <QStringList>

class StatusProgressLog : public QObject {
 public:
  explicit StatusProgressLog(QStatusBar* bar) : m_bar(bar) {
    connect(bar, &QStatusBar::messageChanged, this, [this](const QString& text) {
      if (!text.isEmpty() && (texts.isEmpty() || texts.last() != text)) texts << text;
    });
    bar->installEventFilter(this);
  }
  ~StatusProgressLog() override {
    if (m_bar) m_bar->removeEventFilter(this);
  }

  QStringList texts;         // the messages, in the order they showed
  QMap<QString, int> steps;  // moves of a progress bar under each message

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_bar && event->type() == QEvent::ChildPolished) {
      auto* bar = qobject_cast<QProgressBar*>(static_cast<QChildEvent*>(event)->child());
      if (bar && !m_watched.contains(bar)) {
        m_watched << bar;
        connect(bar, &QProgressBar::valueChanged, this, [this] { ++steps[m_bar->currentMessage()]; });
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<QStatusBar> m_bar;
  QList<QPointer<QProgressBar>> m_watched;
};
