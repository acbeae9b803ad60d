#pragma once
// Stopping a reading that runs long. While a statement of the table readers
// runs past a moment, the window repaints, the message pane says that Esc
// stops it, and Esc does; every other key press and click meanwhile is
// dropped, so that no command starts while the reading is half way.

// Installs the check on every read-only connection of the program (once, at
// start); RemoveStatementCancel takes it off again.
void InstallStatementCancel();
void RemoveStatementCancel();

// The message pane's text while a long statement runs.
extern const char* const kStatementCancelHint;  // "读取数据时间较长,按Esc键可以停止..."
