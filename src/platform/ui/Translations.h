#pragma once
// Qt's own Chinese texts for the standard dialogs and buttons (file
// choosers, message boxes, print dialogs), so that every program speaks
// Chinese also where Qt draws the words. Each program calls this once after
// creating its application object.

class QCoreApplication;

namespace ui {

// Loads the translations of Qt's base module for Simplified Chinese from
// Qt's translation folder. False when they are not installed (the standard
// dialogs then stay English).
bool installChineseTranslations(QCoreApplication* app);

}  // namespace ui
