#pragma once
// The pictures of the test forms' buttons. The forms give every button of a
// kind the same control id (1094 calculates, 1093 opens the summary table,
// 1174 undoes a curve change …) and the same picture with it, so one table
// from control id to picture serves every form, page and panel. The base
// form puts the pictures on when it is first shown; widgets made later call
// ApplyFormButtonImages themselves.

#include <QList>
#include <QPair>

class QWidget;

namespace formbuttons {

// The bitmap number (see platform/ui/ButtonImages.h) of a form button's
// control id; -1 when that button shows no picture.
int BitmapOfControl(int controlId);
// Every (control id, bitmap number) pair of the table.
const QList<QPair<int, int>>& Table();
// Puts the picture on every button under root (root included) whose object
// name is "button<id>" with an id of the table and that shows no picture yet.
// Returns how many got one.
int ApplyFormButtonImages(QWidget* root);

}  // namespace formbuttons
