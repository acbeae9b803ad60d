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
