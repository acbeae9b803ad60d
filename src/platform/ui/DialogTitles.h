#pragma once
// Small dialogs are laid out for their controls, and a window manager cuts a
// title that is wider than the window ("工程数据备份..."). Once installed, every
// dialog that is shown is widened, where needed, so that its whole title fits
// in the title bar beside the window buttons. Nothing else about the dialog
// changes; a fixed-size dialog gets the room too.

class QApplication;
class QDialog;

namespace ui {

// The width a dialog needs for its title: the title's width in the title-bar
// font plus room for the icon and the window buttons.
int titleWidth(const QDialog* dialog);

// Installs the widening for every dialog of the application; once per program.
void installDialogTitleFit(QApplication* app);

}  // namespace ui
