#pragma once
// CFolderBrowser: asks the user for a folder (the project backup uses it).
// Optionally the choice is kept inside a root folder and the chooser starts
// in an initial folder; the chooser itself is the program's folder dialog
// (ui::getExistingDirectory), so tests can answer it.

#include <QString>

class QWidget;

class CFolderBrowser {
 public:
  CFolderBrowser() = default;

  // Shows the chooser; true when a folder was chosen, which m_strPath then
  // holds. False when the user cancelled, the root folder does not exist,
  // or the chosen folder lies outside the root.
  bool Browse(QWidget* parent = nullptr);

  QString m_strPath;     // the chosen folder
  QString m_strRoot;     // choices are kept inside this folder (empty: anywhere)
  QString m_strInitial;  // where the chooser starts (empty: the root)
  QString m_strTitle;    // the chooser's caption (empty: "选择文件夹")
};
