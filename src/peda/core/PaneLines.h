#pragma once
// Lines of the message pane that are taken back: what a form said about one
// row of a grid goes when the row is computed anew and says what holds now.
// The main frame (and the tests' pane) installs the sink; OutputMessage of
// SharedRoutines.h writes the lines.

#include <QString>
#include <functional>

// Takes back the pane's lines that start with `prefix`.
void RetractMessages(const QString& prefix);
void SetMessageRetractSink(std::function<void(const QString& prefix)> sink);
// Says a line of one specimen and event that each stored reading may bring
// again (a line refitted as each reading is stored): the same line said
// before goes, so the pane tells the event once, at its latest.
void OutputMessageOnce(const QString& text);
