/*
 * Takes over the ui message box and file chooser handlers for the lifetime of an object.
 * ScriptedBoxes answers from its queues without showing anything, and its destructor reports what
 * was left over and installs handlers that fail on any call. OnScreenBoxes lets the real box
 * appear, presses Return on it and finally restores the handler it found. An OnScreenBoxes made
 * while a ScriptedBoxes is alive must go first, since the saved handler points into that object.
 */
#include "support/ScriptedBoxes.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>

#include "support/ModalDialogs.h"

ScriptedBoxes::ScriptedBoxes() {
  ui::setMessageBoxHandler([this](const QString& text, const QString&, unsigned type) {
    m_shown << text;
    m_shownTypes << type;
    // Only the front of the queue is compared, so expected boxes must come in order; allowed ones
    // may appear in between.
    if (!m_expected.empty() && text.contains(m_expected.front().part)) {
      const Expectation e = m_expected.front();
      // Removed before whileShown runs, so that a box raised by that callback meets the next
      // expectation.
      m_expected.pop_front();
      if (e.whileShown) e.whileShown();
      return e.answer;
    }
    for (const Expectation& e : m_allowed)
      if (text.contains(e.part)) {
        if (e.whileShown) e.whileShown();
        return e.answer;
      }
    ADD_FAILURE() << "unexpected message box: " << text.toStdString()
                  << (m_expected.empty() ? std::string() : " (expected: " + m_expected.front().part.toStdString() + ")");
    // The low four bits hold the button set, so icon flags do not disturb the match; a Yes/No box
    // has no Cancel and gets No.
    switch (type & 0xF) {
      case MB_YESNO: return int(IDNO);
      case MB_OK: return int(IDOK);
      default: return int(IDCANCEL);
    }
  });
  ui::setFileDialogHandler([this](const ui::FileDialogRequest& r) {
    m_fileRequests << r;
    if (m_files.empty()) {
      ADD_FAILURE() << "unexpected file chooser: " << r.caption.toStdString();
      return QString();
    }
    QString p = m_files.front();
    m_files.pop_front();
    return p;
  });
}

ScriptedBoxes::~ScriptedBoxes() {
  // Unused allow entries are not reported, as they are optional.
  for (const Expectation& e : m_expected) ADD_FAILURE() << "message box never shown: " << e.part.toStdString();
  for (const QString& f : m_files) ADD_FAILURE() << "file chooser never shown (answer " << f.toStdString() << ")";
  // Back to the strict default of the test program: any box fails.
  ui::setMessageBoxHandler([](const QString& text, const QString&, unsigned) {
    ADD_FAILURE() << "unexpected message box: " << text.toStdString();
    return int(IDCANCEL);
  });
  ui::setFileDialogHandler([](const ui::FileDialogRequest& r) {
    ADD_FAILURE() << "unexpected file chooser: " << r.caption.toStdString();
    return QString();
  });
}

ScriptedBoxes& ScriptedBoxes::expect(const QString& textPart, int answer) {
  m_expected.push_back({textPart, answer});
  return *this;
}

ScriptedBoxes& ScriptedBoxes::expect(const QString& textPart, int answer, std::function<void()> whileShown) {
  m_expected.push_back({textPart, answer, std::move(whileShown)});
  return *this;
}

ScriptedBoxes& ScriptedBoxes::allow(const QString& textPart, int answer) {
  m_allowed << Expectation{textPart, answer};
  return *this;
}

ScriptedBoxes& ScriptedBoxes::allow(const QString& textPart, int answer, std::function<void()> whileShown) {
  m_allowed << Expectation{textPart, answer, std::move(whileShown)};
  return *this;
}

ScriptedBoxes& ScriptedBoxes::expectFile(const QString& path) {
  m_files.push_back(path);
  return *this;
}

OnScreenBoxes::OnScreenBoxes() : m_saved(ui::messageBoxHandler()) {
  ui::setMessageBoxHandler([this](const QString& text, const QString& caption, unsigned type) {
    m_shown << text;
    // Queued before the box opens, because ui::messageBox returns only once the box has been
    // answered.
    onDialog<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    // The program's own box, with no handler in its way while it is up.
    const ui::MessageBoxHandler self = ui::messageBoxHandler();
    // With this handler still installed, ui::messageBox would call it again instead of showing the
    // box.
    ui::setMessageBoxHandler(nullptr);
    const int answer = ui::messageBox(text, caption, type);
    ui::setMessageBoxHandler(self);
    return answer;
  });
}

OnScreenBoxes::~OnScreenBoxes() { ui::setMessageBoxHandler(m_saved); }
