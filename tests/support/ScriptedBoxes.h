#pragma once
// Scripts the answers of message boxes and file choosers for one test. A box
// whose text matches no expectation fails the test (and is answered with
// Cancel/No so that the code under test takes its safe path); expectations
// left unused at the end fail it too.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

class ScriptedBoxes {
 public:
  ScriptedBoxes();
  ~ScriptedBoxes();
  ScriptedBoxes(const ScriptedBoxes&) = delete;
  ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

  // The next box must contain `textPart`; it is answered with `answer`.
  ScriptedBoxes& expect(const QString& textPart, int answer = IDOK);
  // The same, running `whileShown` before answering: what another program
  // does while the user reads the box.
  ScriptedBoxes& expect(const QString& textPart, int answer, std::function<void()> whileShown);
  // Any box containing `textPart` is answered with `answer`, any number of times.
  ScriptedBoxes& allow(const QString& textPart, int answer = IDOK);
  // The same, running `whileShown` before each answer.
  ScriptedBoxes& allow(const QString& textPart, int answer, std::function<void()> whileShown);
  // The next file or folder chooser returns `path` ("" = cancelled).
  ScriptedBoxes& expectFile(const QString& path);

  const QStringList& shown() const { return m_shown; }
  // The type (buttons and icon, MB_...) of each box shown, in order.
  const QList<unsigned>& shownTypes() const { return m_shownTypes; }
  const QList<ui::FileDialogRequest>& fileRequests() const { return m_fileRequests; }

 private:
  struct Expectation { QString part; int answer; std::function<void()> whileShown = {}; };
  std::deque<Expectation> m_expected;
  QList<Expectation> m_allowed;
  std::deque<QString> m_files;
  QStringList m_shown;
  QList<unsigned> m_shownTypes;
  QList<ui::FileDialogRequest> m_fileRequests;
};

// Message boxes shown on the screen as the program shows them, each a modal
// box with its own event loop that takes the focus from the window behind
// it, answered by Return on its default button once it is up, as a
// technician answers it. The answer is what that button gives. The texts
// shown are kept; the boxes before and after are answered as they were.
class OnScreenBoxes {
 public:
  OnScreenBoxes();
  ~OnScreenBoxes();
  OnScreenBoxes(const OnScreenBoxes&) = delete;
  OnScreenBoxes& operator=(const OnScreenBoxes&) = delete;
  const QStringList& shown() const { return m_shown; }

 private:
  ui::MessageBoxHandler m_saved;
  QStringList m_shown;
};
