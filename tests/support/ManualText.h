#pragma once
// The user manual as tests read it: the chapters kept in docs/manual of the
// source tree, and the captions of a program's menus written as the manual
// names them (no key after a tab, no mnemonic, no trailing dots).

#include <QString>
#include <QStringList>

class QMenuBar;

namespace manualtext {

// The chapter files (*.md) of docs/manual in the order the build joins them.
QStringList ChapterFiles();
// Their text, joined; empty when there are none.
QString Chapters();
// "打开工程(&O)...\tCtrl+O" reads "打开工程"; "定制显示字段(B)" reads "定制显示字段".
QString PlainCaption(const QString& caption);
// The plain captions of the bar's menus, submenus and visible commands, each once.
QStringList MenuCaptions(const QMenuBar* bar);

}  // namespace manualtext
