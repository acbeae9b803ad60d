#pragma once
// The small pictures the buttons of the forms and dialogs show beside their
// captions, by the bitmap number the forms name them with (223 calculate,
// 246 summary table, 247 undo …). One table for the whole program: every
// button that shows one of these takes it from here, so a picture looks the
// same wherever it appears. The pictures are 16 × 16 line drawings in two
// colours, kept as SVG files in the program's resources.

#include <QIcon>
#include <QList>

class QAbstractButton;

namespace buttonimages {

// Every bitmap number that has a picture, ascending.
const QList<int>& Ids();
// The resource path of the picture (":/buttons/bmp223.svg"); empty for an unknown number.
QString ResourcePath(int bitmapId);
// The picture at 16 and 32 pixels; a null icon for an unknown number.
QIcon Icon(int bitmapId);
// Puts the picture on the button beside its caption; false (button unchanged)
// for an unknown number. A tool button then shows its caption beside the picture.
bool SetButtonImage(QAbstractButton* button, int bitmapId);
// The number of the picture a button shows (-1 when none from this table).
int ButtonImageOf(const QAbstractButton* button);

}  // namespace buttonimages
