// CPEDAFormView: showing what is stored after every store, whoever stored it.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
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

// The boxes of a form the technician has typed into since the form last put
// a value there (a line edit, an editable list, a date or number box: their
// line edit is modified), with what each holds. A form's re-read of what it
// shows puts them back, so that a value being typed, or one not yet stored,
// is never taken from under the technician's hands; a box the re-read shows
// alike holds nothing unstored any more.
class TypedBoxesKept {
 public:
  explicit TypedBoxesKept(QWidget* form) {
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
      if (!e->isModified() || insideGrid(e, form)) continue;
      m_boxes.append({e, e->text(), e->cursorPosition()});
    }
  }
  ~TypedBoxesKept() {
    for (const Box& b : m_boxes) {
      if (!b.edit) continue;
      if (b.edit->text() == b.text) {
        // Stored as typed: no typing left in it.
        if (!b.edit->hasFocus()) b.edit->setModified(false);
        continue;
      }
      b.edit->setText(b.text);
      b.edit->setCursorPosition(b.cursor);
      b.edit->setModified(true);
    }
  }
  TypedBoxesKept(const TypedBoxesKept&) = delete;
  TypedBoxesKept& operator=(const TypedBoxesKept&) = delete;

 private:
  static bool insideGrid(const QWidget* w, const QWidget* form) {
    for (const QWidget* p = w; p && p != form; p = p->parentWidget())
      if (qobject_cast<const CTestGridCtrl*>(p)) return true;
    return false;
  }
  struct Box {
    QPointer<QLineEdit> edit;
    QString text;
    int cursor = 0;
  };
  QList<Box> m_boxes;
};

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
  // The boxes are shown as stored; those being typed keep their typing.
  MarkListChoicesTyped();
  TypedBoxesKept typing(this);
  ShowStoredValues();
}

void CPEDAFormView::MarkListChoicesTyped() {
  for (QComboBox* c : findChildren<QComboBox*>()) {
    if (!c->isEditable() || c->property("pedaChoiceTyped").toBool()) continue;
    c->setProperty("pedaChoiceTyped", true);
    connect(c, &QComboBox::activated, this, [c] {
      if (QLineEdit* e = c->lineEdit()) e->setModified(true);
    });
  }
}

void CPEDAFormView::ShowStoredValues() {
  for (CRecordPage* page : findChildren<CRecordPage*>())
    if (page->OwnerView() == this) page->ShowStoredValues();
  for (CCurvePage* page : findChildren<CCurvePage*>())
    if (page->OwnerView() == this) page->FollowStored();
}
