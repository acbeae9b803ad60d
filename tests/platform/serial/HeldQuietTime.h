#pragma once
// Holds a balance reader's quiet time: while held, the line never counts as
// gone quiet, so a frame the test sends in pieces stays one frame however
// long a busy machine takes between the pieces. Once released, the quiet
// time runs as in the program.

#include <QEvent>
#include <QObject>
#include <QTimer>

#include "platform/serial/BalanceReader.h"

class HeldQuietTime : public QObject {
 public:
  explicit HeldQuietTime(serial::BalanceReader& reader)
      : m_pTimer(reader.findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (m_pTimer) m_pTimer->installEventFilter(this);
  }
  ~HeldQuietTime() override { release(); }
  HeldQuietTime(const HeldQuietTime&) = delete;
  HeldQuietTime& operator=(const HeldQuietTime&) = delete;

  // Whether the reader's quiet timer was found (and so is held).
  bool holding() const { return m_pTimer != nullptr; }
  void release() {
    if (m_pTimer) m_pTimer->removeEventFilter(this);
    m_pTimer = nullptr;
  }

 protected:
  // The timer's own expiry is swallowed; it stays running and, once
  // released, ends the frame at its next expiry.
  bool eventFilter(QObject* o, QEvent* e) override { return o == m_pTimer && e->type() == QEvent::Timer; }

 private:
  QTimer* m_pTimer;
};
