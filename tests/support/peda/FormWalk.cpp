/*
 * Moves a form through its tab combinations and drives the main window by commands, so tests reach
 * pages and cells as a user would. One recursive walk over the tab bars serves the searches and
 * the full sweep: a predicate runs at each combination, and the form stays on the one where it
 * first says yes. Opening a form and renaming a specimen go through the frame's OnCommand, and
 * then take the active child frame's widget as the form.
 */
#include "support/peda/FormWalk.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTimer>
#include <algorithm>

#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/core/Commands.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CTestGridCtrl.h"
#include "support/EventWait.h"
#include "support/peda/PedaTestApp.h"

namespace {

void walkRunEvents(WalkEvents events) {
  if (events == WalkEvents::RunQueued)
    runQueuedEvents();
  else
    QApplication::processEvents();
}

int walkDepth(QWidget* w) {
  int d = 0;
  for (; w; w = w->parentWidget()) ++d;
  return d;
}

// Recursion depth k stands for one bar, so an outer bar of 2 tabs over a visible inner bar of 3
// runs `found` 6 times. Visibility is asked only on reaching a bar, after the outer bars are
// switched and their events have run, because the outer page decides whether an inner bar shows.
bool walkBarsFrom(const QList<QTabBar*>& bars, qsizetype k, const std::function<bool()>& found, WalkEvents events) {
  if (k == bars.size()) return found();
  QTabBar* bar = bars[k];
  if (!bar->isVisible()) return walkBarsFrom(bars, k + 1, found, events);
  for (int i = 0; i < bar->count(); ++i) {
    bar->setCurrentIndex(i);
    walkRunEvents(events);
    if (walkBarsFrom(bars, k + 1, found, events)) return true;
  }
  return false;
}

}  // namespace

QList<QTabBar*> FormTabBars(QWidget* form) {
  QList<QTabBar*> bars = form->findChildren<QTabBar*>();
  // Stable, since an unstable sort could swap bars of equal depth and change the walk's order.
  std::stable_sort(bars.begin(), bars.end(), [](QTabBar* a, QTabBar* b) { return walkDepth(a) < walkDepth(b); });
  return bars;
}

bool ShowEachTabUntil(QWidget* form, const std::function<bool()>& found, WalkEvents events) {
  return walkBarsFrom(FormTabBars(form), 0, found, events);
}

void ShowEveryTab(QWidget* form, const std::function<void()>& each, WalkEvents events) {
  ShowEachTabUntil(
      form,
      [&each] {
        each();
        return false;
      },
      events);
}

void ForEachShownGrid(QWidget* form, const std::function<void(CTestGridCtrl*)>& each) {
  for (CTestGridCtrl* g : form->findChildren<CTestGridCtrl*>())
    if (g->isVisible() && !g->m_strTable.isEmpty()) each(g);
}

CTestGridCtrl* ShowGridOf(QWidget* form, const QString& table, WalkEvents events) {
  CTestGridCtrl* grid = nullptr;
  auto shown = [&] {
    ForEachShownGrid(form, [&](CTestGridCtrl* g) {
      if (g->m_strTable.compare(table, Qt::CaseInsensitive) == 0) grid = g;
    });
    return grid != nullptr;
  };
  // The current page is tried first, so a form already showing the table is not switched. If
  // several visible grids match, the last one met is returned.
  if (!shown()) ShowEachTabUntil(form, shown, events);
  return grid;
}

void AddTwoSpecimens(PedaTestApp& t, const QStringList& flags) {
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("1"), 1.0, flags);
  t.addSpecimen(QStringLiteral("ZK1"), QStringLiteral("2"), 2.0, flags);
}

CPEDAFormView* OpenFormOfCase(CMainFrame& frame, const TestFormCase& k, WalkEvents events) {
  const cmd::Command* c = cmd::findCommand(k.command);
  if (!c) return nullptr;
  // The mode is written before the command runs, so it is in place while the form is built.
  if (int* mode = EntryModeOf(c->modeKey)) *mode = k.mode;
  if (!frame.OnCommand(c->id)) return nullptr;
  walkRunEvents(events);
  return frame.ActiveChildFrame() ? qobject_cast<CPEDAFormView*>(frame.ActiveChildFrame()->formWidget()) : nullptr;
}

MainFrameWithPane::MainFrameWithPane(const QSize& size) : MainFrameForms(size) {
  SetMessageSink([this](const QString& line) { pane << line; });
  SetMessageClock([this] { return ++clock; });
}

MainFrameWithPane::~MainFrameWithPane() {
  // The sink and clock capture `this`, and the base destructor closes the forms after `pane` is
  // gone, so both must be unhooked here.
  SetMessageSink(nullptr);
  SetMessageClock(nullptr);
}

void MainFrameWithPane::idleMoment() {
  auto* idle = frame.findChild<QTimer*>(QStringLiteral("idleTimer"));
  ASSERT_NE(idle, nullptr);
  ASSERT_TRUE(QMetaObject::invokeMethod(idle, "timeout"));
}

void RenameInSpecimenTable(CMainFrame& frame, const QString& borehole, const QString& from, const QString& to) {
  ASSERT_TRUE(frame.OnCommand(cmd::SpecimenData));
  runQueuedEvents();
  auto* table = qobject_cast<CPEDAFormView*>(frame.ActiveChildFrame()->formWidget());
  ASSERT_NE(table, nullptr);
  CTestGridCtrl* g = table->GetCurrentGrid();
  ASSERT_NE(g, nullptr);
  int row = -1;
  for (int r = 0; r < g->RecordCount() && row < 0; ++r)
    if (g->Column(QStringLiteral("ZKBH")).CellValue(r).toString() == borehole &&
        g->Column(QStringLiteral("SYBH")).CellValue(r).toString() == from)
      row = r;
  ASSERT_GE(row, 0);
  ASSERT_TRUE(g->SetCurrentCell(row, g->ColumnIndex(QStringLiteral("SYBH"))));
  g->SetEditActive(true);
  ASSERT_TRUE(g->IsEditActive()) << "SYBH takes no typing";
  g->SetEditText(to);
  g->SetEditActive(false);
  runQueuedEvents();
  // Closing the editor may leave the row unwritten, so it is stored explicitly before the cell is
  // read back.
  if (g->DataChanged()) g->Update();
  runQueuedEvents();
  ASSERT_EQ(g->Column(QStringLiteral("SYBH")).CellValue(row).toString(), to);
}
