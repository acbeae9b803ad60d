// CPEDAFormView: showing what is stored after every store, whoever stored it.
#include <QApplication>
#include <QSet>
#include <QTimer>
#include <utility>

#include "peda/formview/CCurvePage.h"
#include "peda/formview/CHeaderRow.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CRecordPage.h"
#include "peda/formview/GridQuery.h"

namespace {
// The tables a grid reads (lower-case names): its table and those of its FROM list.
QStringList tablesOfGrid(const CTestGridCtrl& g) {
  QStringList read{g.m_strTable.trimmed().toLower()};
  QStringList from;
  if (gridquery::IsTableList(g.m_strFrom, &from))
    for (const QString& t : from) read << t.trimmed().toLower();
  return read;
}

// A grid bound to its rows (of the project database, or of the configuration
// database, whose tables a restore names).
bool readsStoredRows(CTestGridCtrl& g) { return !g.m_rs.GetQuery().isEmpty(); }
}  // namespace

bool CPEDAFormView::ShowsStoredTables(const QSet<QString>& tables) const {
  const bool any = tables.contains(AnyTable());
  for (CTestGridCtrl* g : findChildren<CTestGridCtrl*>()) {
    if (!readsStoredRows(*g)) continue;
    // Another program's commits are seen on the project database.
    if (any && g->m_nInDb == 0) return true;
    for (const QString& t : tablesOfGrid(*g))
      if (tables.contains(t)) return true;
  }
  QStringList boxes = StoredTablesShown();
  boxes << CHeaderRow::TablesHeldBy(this);
  for (const QString& t : boxes)
    if (any || tables.contains(t.toLower())) return true;
  return false;
}

void CPEDAFormView::OnTablesStored(const QSet<QString>& tables) {
  if (!m_bInitialUpdateDone || !ShowsStoredTables(tables)) return;
  // A box up over the form (its own question) is answered first.
  if (QApplication::activeModalWidget()) {
    followStoredLater();
    return;
  }
  followStored();
}

void CPEDAFormView::followStoredLater() {
  if (std::exchange(m_bFollowStoredDue, true)) return;
  QTimer::singleShot(50, this, [this] {
    m_bFollowStoredDue = false;
    if (QApplication::activeModalWidget())
      followStoredLater();
    else
      followStored();
  });
}

void CPEDAFormView::followStored() {
  for (CTestGridCtrl* g : findChildren<CTestGridCtrl*>()) {
    if (!readsStoredRows(*g)) continue;
    if (g == m_pGrid) {
      // A row being typed stays; the rows are read once it is written or given up.
      RequeryKeepingRow(g);
    } else if (!g->DataChanged() && !g->IsEditActive()) {
      readRowsKeepingRow(*g);
    }
  }
  ShowStoredValues();
}

void CPEDAFormView::ShowStoredValues() {
  for (CRecordPage* page : findChildren<CRecordPage*>())
    if (page->OwnerView() == this) page->ShowStoredValues();
  for (CCurvePage* page : findChildren<CCurvePage*>())
    if (page->OwnerView() == this) page->FollowStored();
}
