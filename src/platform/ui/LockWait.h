#pragma once
// While a statement of the program waits for another program's write lock
// (another copy importing a large file, say), the wait is shown: a line at
// the foot of the active window, "等待其它程序写入数据库…" with the seconds
// waited, repainted as the wait goes on. It is a child of that window, not a
// window of its own: it takes no focus and no keys, so what the technician
// types meanwhile goes where it was typed once the write goes in. It goes
// by itself as soon as the program's event loop runs again, that is once the
// wait, and the save that waited, are over.

#include <QString>

namespace ui {

// Makes every connection of the program show its waits so (once, at the
// program's start).
void showLockWaits();
// The text shown right now; empty when the program waits for nothing.
QString lockWaitText();

}  // namespace ui
