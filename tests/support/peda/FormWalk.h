#pragma once
// Walking a test form as the sweeps over every test form do: the form of a
// case opened through the main window, its pages and tabs shown in one fixed
// order, and the grids it shows on them. The sweeps share these so that
// each visits the pages the same way and a form that adds a page or a tab is
// walked by all of them alike. The tests of a window following its specimen
// share the main window with its message pane and the rename in the
// specimen table.

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

#include "support/peda/MainFrameForms.h"

class CMainFrame;
class CPEDAFormView;
class CTestGridCtrl;
class PedaTestApp;
class QTabBar;
class QWidget;

// What runs after a tab is switched or a form opened: the events waiting
// (layouts, repaints), or those and the events they post in turn, deferred
// deletes among them, for a sweep that must see a page as it settles.
enum class WalkEvents { Process, RunQueued };

// The form's tab bars, the outer (a page's) before the inner (a tab on the
// page); bars at one depth in the order the form holds them.
QList<QTabBar*> FormTabBars(QWidget* form);

// Shows every combination of the form's pages and tabs in turn, outer bars
// first, until `found` says yes; true when it did. A bar hidden when its turn
// comes is passed over. The bars are those the form has when the walk begins.
bool ShowEachTabUntil(QWidget* form, const std::function<bool()>& found, WalkEvents events = WalkEvents::Process);

// Shows every combination of the form's pages and tabs, calling `each` at every one.
void ShowEveryTab(QWidget* form, const std::function<void()>& each, WalkEvents events = WalkEvents::Process);

// Calls `each` for every grid the form shows now (on its current page and
// tabs) that is bound to a table; a grid shown on several combinations is
// met at each.
void ForEachShownGrid(QWidget* form, const std::function<void(CTestGridCtrl*)>& each);

// The grid of `table` (in any case) the form shows, after showing each page
// and tab in turn until it is there; null when no page shows one.
CTestGridCtrl* ShowGridOf(QWidget* form, const QString& table, WalkEvents events = WalkEvents::Process);

// Adds ZK1-1 (at 1 m) and ZK1-2 (at 2 m) to the open project, with the test flags.
void AddTwoSpecimens(PedaTestApp& t, const QStringList& flags);

// The form the case's command opens through the main window, in the case's
// entry mode; null when the command is unknown, refuses to run or opens no
// test form.
CPEDAFormView* OpenFormOfCase(CMainFrame& frame, const TestFormCase& k, WalkEvents events = WalkEvents::Process);

// The main window with the lines of its message pane collected in `pane`,
// every line reaching it (the clock moves on a second a line).
struct MainFrameWithPane : MainFrameForms {
  QStringList pane;
  qint64 clock = 0;
  explicit MainFrameWithPane(const QSize& size = QSize(1600, 1000));
  ~MainFrameWithPane();
  // What the main window's idle timer does at its next tick, now, whatever
  // the machine's speed.
  void idleMoment();
};

// Renames <borehole>-<from> to <borehole>-<to> as the technician does, typed
// over in the specimen table of the main window (left open).
void RenameInSpecimenTable(CMainFrame& frame, const QString& borehole, const QString& from, const QString& to);
