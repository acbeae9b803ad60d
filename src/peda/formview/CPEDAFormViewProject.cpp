// CPEDAFormView: following a change of the open project (OpenProject.h).
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTimer>
#include <optional>

#include "common/SpecimenFlags.h"
#include "peda/core/FormHost.h"
#include "peda/core/OpenProject.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CHeaderRow.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/SpecimenWrites.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RecordsetModel.h"

namespace {
namespace followmsg {
// A deleted specimen's rows leave the window, and the pane says so.
const QString kDeleted = QStringLiteral("%1:试样%2-%3已被删除,它的数据已从本窗口移去!");
const QString kUnticked = QStringLiteral("%1:试样%2-%3已不做该试验,它的数据已从本窗口移去!");
const QString kDeletedElsewhere = QStringLiteral("%1:试样%2-%3已被其它程序删除,它的数据已从本窗口移去!");
const QString kUntickedElsewhere = QStringLiteral("%1:其它程序已去掉试样%2-%3的该项试验,它的数据已从本窗口移去!");
const QString kEditDropped = QStringLiteral("尚未保存的修改已放弃!");
// What the window shows once it has dropped the specimen, said in the box
// so the technician knows where the next key goes.
const QString kNowShows = QStringLiteral("本窗口现在显示试样%1-%2!");
const QString kCursorNowOn = QStringLiteral("光标现在在试样%1-%2的行上!");
const QString kNoneLeft = QStringLiteral("本窗口已没有试样!");
// Rows another program added above the cursor moved the rows under it.
const QString kAddedElsewhere = QStringLiteral("%1:其它程序加入了试样%2-%3的数据,表格的行已移动!");
// A row of a window left over from a project closed meanwhile.
const QString kNoProject = QStringLiteral("%1:工程已关闭,数据没有保存!");
const QString kQueryFailed = QStringLiteral("表格 %1 的数据读取失败: %2");
}  // namespace followmsg

// The pane line of a specimen a change took away from the window.
QString goneLine(const ProjectChange& change) {
  if (change.kind == ProjectChange::SpecimensDeleted)
    return change.byOtherProgram ? followmsg::kDeletedElsewhere : followmsg::kDeleted;
  return change.byOtherProgram ? followmsg::kUntickedElsewhere : followmsg::kUnticked;
}

bool hasSpecimenColumns(CTestGridCtrl& g) {
  return !g.m_rs.GetQuery().isEmpty() && g.m_rs.GetFieldIndex(QStringLiteral("ZKBH")) >= 0 &&
         g.m_rs.GetFieldIndex(QStringLiteral("SYBH")) >= 0;
}

// Replaces each pair of values that is a renamed specimen's key by its new key; true when one was.
bool followKeyPairs(QVariantList* values, const ProjectChange& change) {
  bool moved = false;
  for (int i = 0; i + 1 < values->size(); ++i) {
    const QVariant& a = values->at(i);
    const QVariant& b = values->at(i + 1);
    if (a.typeId() != QMetaType::QString || b.typeId() != QMetaType::QString) continue;
    const specimen::Key key{a.toString(), b.toString()};
    const specimen::Key to = change.Follow(key);
    if (to.borehole == key.borehole && to.specimen == key.specimen) continue;
    (*values)[i] = to.borehole;
    (*values)[i + 1] = to.specimen;
    moved = true;
    ++i;
  }
  return moved;
}
}  // namespace

// The specimens of a grid's stored rows, top to bottom, and the row the
// cursor is on: what the technician's hands rest on in a grid over several
// specimens.
struct CPEDAFormView::RowsSeen {
  QList<specimen::Key> keys;
  int current = -1;
  bool Has(const specimen::Key& key) const {
    for (const specimen::Key& k : keys)
      if (k.SameAs(key)) return true;
    return false;
  }
};

CPEDAFormView::RowsSeen CPEDAFormView::seeRows(CTestGridCtrl& g) {
  RowsSeen seen;
  CRecordsetModel* model = g.Model();
  const int zk = g.m_rs.GetFieldIndex(QStringLiteral("ZKBH")), sy = g.m_rs.GetFieldIndex(QStringLiteral("SYBH"));
  for (int r = 0; r < g.RecordCount(); ++r)
    seen.keys.append({model->Value(r, zk).toString().trimmed(), model->Value(r, sy).toString().trimmed()});
  seen.current = g.CurrentRow();
  return seen;
}

void CPEDAFormView::OnProjectChanged(const ProjectChange& change) {
  switch (change.kind) {
    case ProjectChange::Restored: {
      QSet<QString> tables;
      for (const QString& t : change.tables) tables.insert(t.toLower());
      CHeaderRow::FollowAll(this, change);
      OnRowsReplaced(tables);
      return;
    }
    case ProjectChange::Closed:
    case ProjectChange::Opened: return;
    default: break;
  }
  // Another program took a specimen away while a reading is being typed
  // into a cell: the change waits until the cell is left, so that no box
  // takes the reading's keys; later changes wait behind it, in their order.
  if (!m_heldChanges.isEmpty() ||
      (change.byOtherProgram && !m_bQuietFollow && m_pGrid && m_pGrid->IsEditActive() &&
       (change.kind == ProjectChange::SpecimensDeleted || change.kind == ProjectChange::TestsUnticked))) {
    holdUntilCellLeft(change);
    return;
  }
  if (change.kind == ProjectChange::SpecimensRenamed) followKeyPairs(&m_customParams, change);
  // A grid over several specimens: the rows under the technician's hands before the change.
  const bool severalSpecimens = m_pGrid && !m_pSpecimenSelector && hasSpecimenColumns(*m_pGrid);
  const RowsSeen before = severalSpecimens ? seeRows(*m_pGrid) : RowsSeen();
  // The specimen whose row the technician types into, when the change takes it away.
  std::optional<specimen::Key> dropped;
  for (CTestGridCtrl* grid : findChildren<CTestGridCtrl*>())
    if (const std::optional<specimen::Key> gone = followGrid(*grid, change); gone && grid == m_pGrid) dropped = gone;
  CHeaderRow::FollowAll(this, change);
  if (m_pSpecimenSelector) {
    const specimen::Key shown{m_pSpecimenSelector->Borehole(), m_pSpecimenSelector->Specimen()};
    if (m_pSpecimenSelector->Follow(change)) {
      if (!m_bQuietFollow) OutputMessage(goneLine(change).arg(GetTitle(), shown.borehole, shown.specimen));
      OnShownSpecimenGone();
      dropped = shown;
    }
  }
  FollowProjectChange(change);
  // Another program took the specimen away while the technician may be
  // typing into it: the window now shows another one, and says so in a box
  // before it takes another key (this program's own deletions and unticks
  // were made by the technician in another window).
  if (!change.byOtherProgram || m_bQuietFollow) return;
  if (severalSpecimens) {
    // In a grid over several specimens any row taken away, or rows added
    // above the cursor, move the rows under the technician's hands: said
    // in the box as well, with the row the cursor is on now.
    const QString moved = rowsMovedText(before, change);
    if (m_bStaleRows) {
      // The grid keeps its rows until the row being typed is settled: the
      // box comes when they move, with the rows that came in above by then.
      m_strRowsMovedNote += moved;
      m_bHeldRowsMayMove = true;
      return;
    }
    if (!moved.isEmpty()) tellRowsMoved(moved);
    return;
  }
  if (dropped) tellRowsMoved(goneLine(change).arg(GetTitle(), dropped->borehole, dropped->specimen));
}

void CPEDAFormView::holdUntilCellLeft(const ProjectChange& change) {
  m_heldChanges.append(change);
  if (m_bWatchingCell || !m_pGrid) return;
  m_bWatchingCell = true;
  connect(
      m_pGrid, &CDataGrid::afterColEdit, this,
      // After the edit's own handlers (the reading accepted, the cursor moved on).
      [this] { QTimer::singleShot(0, this, [this] { followHeldChanges(); }); }, Qt::SingleShotConnection);
}

void CPEDAFormView::followHeldChanges() {
  m_bWatchingCell = false;
  if (m_heldChanges.isEmpty()) return;
  if (m_pGrid && m_pGrid->IsEditActive()) {
    // Another cell's editor opened meanwhile: the reading there is let finish too.
    const QList<ProjectChange> held = std::exchange(m_heldChanges, {});
    for (const ProjectChange& c : held) holdUntilCellLeft(c);
    return;
  }
  const QList<ProjectChange> held = std::exchange(m_heldChanges, {});
  for (const ProjectChange& c : held) OnProjectChanged(c);
}

QString CPEDAFormView::rowsMovedText(const RowsSeen& before, const ProjectChange& change) {
  const QStringList flags = specimen::FlagsOfTable(m_pGrid->m_strTable);
  QString text;
  // The specimens whose rows the change took away.
  for (const specimen::Key& k : change.specimens)
    if (before.Has(k) && change.Removes(k, flags))
      text += goneLine(change).arg(GetTitle(), k.borehole, k.specimen);
  if (!text.isEmpty() || m_bStaleRows) return text;
  // Rows added above the cursor; a renamed specimen's row is no new row.
  RowsSeen was = before;
  for (specimen::Key& k : was.keys) k = change.Follow(k);
  return addedAboveText(was, seeRows(*m_pGrid));
}

QString CPEDAFormView::addedAboveText(const RowsSeen& before, const RowsSeen& after) const {
  for (int r = 0; r < after.current && r < after.keys.size(); ++r)
    if (!before.Has(after.keys[r]))
      return followmsg::kAddedElsewhere.arg(GetTitle(), after.keys[r].borehole, after.keys[r].specimen);
  return {};
}

void CPEDAFormView::readHeldRows(const std::function<void()>& read) {
  const bool mayMove = m_bHeldRowsMayMove && m_pGrid && hasSpecimenColumns(*m_pGrid);
  const RowsSeen before = mayMove ? seeRows(*m_pGrid) : RowsSeen();
  read();
  m_bStaleRows = false;
  m_bHeldRowsMayMove = false;
  if (mayMove) m_strRowsMovedNote += addedAboveText(before, seeRows(*m_pGrid));
  sayRowsMoved();
}

void CPEDAFormView::sayRowsMoved() {
  if (m_strRowsMovedNote.isEmpty()) return;
  const QString note = m_strRowsMovedNote;
  m_strRowsMovedNote.clear();
  tellRowsMoved(note);
}

bool CPEDAFormView::isBehindAnotherWindow() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
      return frame->mdiArea() && frame->mdiArea()->currentSubWindow() != frame;
  return false;
}

void CPEDAFormView::tellRowsMoved(const QString& what) {
  if (isBehindAnotherWindow()) {
    // Its box would take the keys typed into the window in front.
    m_strToldWhenShown += what;
    if (m_bWatchingFront) return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
      if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
        if (!frame->mdiArea()) return;
        m_bWatchingFront = true;
        connect(frame->mdiArea(), &QMdiArea::subWindowActivated, this, [this, frame](QMdiSubWindow* shown) {
          // After the main window's own work on the switch (another program's changes followed first).
          if (shown == frame && !m_strToldWhenShown.isEmpty()) QTimer::singleShot(0, this, [this] { sayWhenShown(); });
        });
        return;
      }
    return;
  }
  const QString told = m_strToldWhenShown + what;
  m_strToldWhenShown.clear();
  SayShownSpecimenDropped(told + shownNowText());
}

void CPEDAFormView::sayWhenShown() {
  if (m_strToldWhenShown.isEmpty() || isBehindAnotherWindow()) return;
  if (m_bStaleRows) {
    // A row of this window is still being typed: told with its rows once they are read again.
    m_strRowsMovedNote.prepend(m_strToldWhenShown);
    m_strToldWhenShown.clear();
    return;
  }
  tellRowsMoved(QString());
}

QString CPEDAFormView::shownNowText() const {
  QString borehole, specimen;
  if (m_pSpecimenSelector)
    return GetCurrentSpecimen(&borehole, &specimen) ? followmsg::kNowShows.arg(borehole, specimen)
                                                    : followmsg::kNoneLeft;
  if (!m_pGrid) return {};
  const int row = m_pGrid->CurrentRow();
  const int zk = m_pGrid->ColumnIndex(QStringLiteral("ZKBH")), sy = m_pGrid->ColumnIndex(QStringLiteral("SYBH"));
  if (zk < 0 || sy < 0) return {};
  if (row < 0 || row >= m_pGrid->RecordCount()) return m_pGrid->RecordCount() > 0 ? QString() : followmsg::kNoneLeft;
  return followmsg::kCursorNowOn.arg(m_pGrid->Column(zk).CellValue(row).toString().trimmed(),
                                     m_pGrid->Column(sy).CellValue(row).toString().trimmed());
}

void CPEDAFormView::SayShownSpecimenDropped(const QString& text) {
  // Keys and clicks made before the box appears were meant for the
  // specimen that is gone: they neither land in the window nor answer the
  // box. Those the window system still holds reach a window the box
  // blocks, and so go nowhere.
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease, QEvent::ShortcutOverride,
                                  QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick})
    QCoreApplication::removePostedEvents(nullptr, type);
  ui::messageBox(text, MB_OK | MB_ICONWARNING, this);
}

void CPEDAFormView::RereadAfterSpecimenGone(const QString& borehole, const QString& specimen) {
  ProjectChange change;
  change.kind = ProjectChange::SpecimensDeleted;
  change.project = hasFormHost() ? formHost().Project().id : -1;
  change.specimens.append({borehole, specimen});
  QTimer::singleShot(0, this, [this, change, borehole, specimen] {
    // Another program's rename or deletion reaches the window with its real
    // cause first (a renamed specimen's rows follow it); what is still
    // missing afterwards leaves the window as deleted.
    if (hasFormHost()) formHost().FollowOtherPrograms();
    // A specimen made again under the same numbers was told as such (the
    // one written for deleted, the new one added): the new one's rows stay.
    if (hasFormHost() && specimenwrite::SpecimenExists(formHost().ProjectDb(), change.project, borehole, specimen))
      return;
    m_bQuietFollow = true;
    OnProjectChanged(change);
    m_bQuietFollow = false;
  });
}

void CPEDAFormView::OnShownSpecimenGone() {
  if (m_pSpecimenSelector && m_pSpecimenSelector->Count() > 0) m_pSpecimenSelector->MoveTo(0);
}

std::optional<specimen::Key> CPEDAFormView::followGrid(CTestGridCtrl& g, const ProjectChange& change) {
  CADORecordset& rs = g.m_rs;
  if (rs.GetQuery().isEmpty()) return std::nullopt;
  CRecordsetModel* model = g.Model();
  const int zk = rs.GetFieldIndex(QStringLiteral("ZKBH")), sy = rs.GetFieldIndex(QStringLiteral("SYBH"));
  auto keyAt = [&](int row) {
    return specimen::Key{model->Value(row, zk).toString().trimmed(), model->Value(row, sy).toString().trimmed()};
  };
  const int editRow = model->State() == CRecordsetModel::EditState::None ? -1 : model->EditRow();
  bool reread = false;

  if (change.kind == ProjectChange::SpecimensRenamed) {
    // The query reads the specimen under its new key from now on.
    followKeyPairs(&g.m_whereParams, change);
    QVariantList params = rs.GetParameters();
    if (followKeyPairs(&params, change)) rs.SetParameters(params);
    if (zk < 0 || sy < 0) return std::nullopt;
    // The rows moved with the specimen (same rowids): each is read again, the
    // edit of one keeps what was typed and writes it under the new key.
    for (int r = 0; r < rs.GetRecordCount(); ++r) {
      const specimen::Key key{rs.GetValueAt(r, zk).toString().trimmed(), rs.GetValueAt(r, sy).toString().trimmed()};
      const specimen::Key to = change.Follow(key);
      if (to.borehole == key.borehole && to.specimen == key.specimen) continue;
      // A row laid out for typing and not stored yet is the specimen's too:
      // it takes the new key, to be stored under it.
      if (rs.IsShownRow(r)) {
        rs.SetShownRowValue(r, QStringLiteral("ZKBH"), to.borehole);
        rs.SetShownRowValue(r, QStringLiteral("SYBH"), to.specimen);
        reread = true;
        continue;
      }
      reread = rs.RereadRow(r) || reread;
    }
    // A new row being typed for the specimen is stored under its new key.
    if (model->State() == CRecordsetModel::EditState::Adding) {
      const specimen::Key key = keyAt(editRow);
      const specimen::Key to = change.Follow(key);
      if (to.borehole != key.borehole || to.specimen != key.specimen) {
        if (model->IsFieldDirty(zk)) model->SetValue(editRow, zk, to.borehole);
        if (model->IsFieldDirty(sy)) model->SetValue(editRow, sy, to.specimen);
      }
    }
    if (reread) model->StoredRowsReread();
    return std::nullopt;
  }

  if (change.kind == ProjectChange::SpecimensDeleted || change.kind == ProjectChange::TestsUnticked) {
    if (zk < 0 || sy < 0) return std::nullopt;
    const QStringList flags = specimen::FlagsOfTable(g.m_strTable);
    bool any = false;
    for (int r = 0; r < rs.GetRecordCount() && !any; ++r) any = change.Removes(keyAt(r), flags);
    const bool editGone = editRow >= 0 && change.Removes(keyAt(editRow), flags);
    if (!any && !editGone) return std::nullopt;
    // The row the cursor is on: once the rows are read again another specimen's row takes its place.
    const int current = g.CurrentRow();
    std::optional<specimen::Key> currentGone;
    if (current >= 0 && current < model->rowCount() && change.Removes(keyAt(current), flags))
      currentGone = keyAt(current);
    // Nothing is typed onto a row that is gone: its edit goes with it.
    if (editGone) {
      g.CancelUpdate();
      if (&g == m_pGrid) m_bStaleRows = false;
    }
    // The selector's pane line names the specimen a one-specimen form showed.
    if (!m_pSpecimenSelector && !m_bQuietFollow) {
      for (const specimen::Key& k : change.specimens)
        OutputMessage(goneLine(change).arg(GetTitle(), k.borehole, k.specimen) +
                      (editGone ? followmsg::kEditDropped : QString()));
    } else if (editGone) {
      OutputMessage(followmsg::kEditDropped);
    }
    requeryGridKeepingRow(g);
    return currentGone;
  }

  // Specimens added, tests ticked, rows imported: a grid over several
  // specimens shows theirs too.
  if (zk >= 0 && sy >= 0 && !(m_pSpecimenSelector && m_pSpecimenSelector->HasCurrent())) requeryGridKeepingRow(g);
  return std::nullopt;
}

void CPEDAFormView::requeryGridKeepingRow(CTestGridCtrl& g) {
  if (&g == m_pGrid) {
    RequeryKeepingRow();
    return;
  }
  // A grid not in use (a record page's) is read again unless a row of it is being edited.
  if (g.DataChanged() || g.IsEditActive()) return;
  if (!g.m_rs.Requery()) OutputMessage(followmsg::kQueryFailed.arg(g.m_strTable, g.m_rs.GetLastError()));
  g.Rebind();
}

void CPEDAFormView::RefuseRowOfGoneSpecimen(CTestGridCtrl* grid, bool* cancel) {
  if (*cancel || !hasFormHost() || grid->m_nInDb == 1) return;
  CRecordsetModel* model = grid->Model();
  const bool specimens = grid->m_strTable.compare(QStringLiteral("ShiYang"), Qt::CaseInsensitive) == 0;
  // A new specimen, or a tick that makes test rows, needs the project; so
  // does every new row. Rows of a project another program deleted are gone
  // with it, so an edit of one reaches no row and is refused where it is written.
  const bool ofProject = model->FieldIndex(QStringLiteral("GCSY")) >= 0 &&
                         grid->m_strTable.compare(QStringLiteral("GongCheng"), Qt::CaseInsensitive) != 0;
  if (ofProject && (model->State() == CRecordsetModel::EditState::Adding ||
                    (specimens && model->State() != CRecordsetModel::EditState::None))) {
    const OpenProject& project = formHost().Project();
    if (!project.IsOpen() || !specimenwrite::ProjectExists(formHost().ProjectDb(), project.id)) {
      *cancel = true;
      const QString text = project.IsOpen() ? specimenwrite::ProjectGoneText(GetTitle(), project.number)
                                            : followmsg::kNoProject.arg(GetTitle());
      OutputMessage(text);
      AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
      // The program closes the project at once, not at the next idle moment.
      QTimer::singleShot(0, this, [] {
        if (hasFormHost()) formHost().FollowOtherPrograms();
      });
      return;
    }
  }
  // A row laid out for typing is inserted by its first write, as a new row is.
  const bool shownRow = model->State() != CRecordsetModel::EditState::None && model->Recordset() &&
                        model->Recordset()->IsShownRow(model->EditRow());
  if (model->State() == CRecordsetModel::EditState::Editing && ofProject && !shownRow) {
    // A row read for a specimen another program deleted and made again
    // under the same numbers may have come back under its rowid, version and
    // key with the new specimen's rows: the recordset would write onto it.
    // The row is the one read for the specimen the window follows, known by
    // the identity of its specimen row, which the new one does not have.
    const int zk = grid->m_rs.GetFieldIndex(QStringLiteral("ZKBH")), sy = grid->m_rs.GetFieldIndex(QStringLiteral("SYBH"));
    const int row = model->EditRow();
    if (zk < 0 || sy < 0) return;
    const specimen::Key read{grid->m_rs.GetValueAt(row, zk).toString().trimmed(),
                             grid->m_rs.GetValueAt(row, sy).toString().trimmed()};
    if (!read.IsComplete() ||
        !specimenwrite::SpecimenMadeAgain(formHost().ProjectDb(), formHost().Project().id, read.borehole, read.specimen))
      return;
    *cancel = true;
    tellMadeAgain(read.borehole, read.specimen);
    return;
  }
  const bool inserting = model->State() == CRecordsetModel::EditState::Adding || shownRow;
  if (specimens || !inserting) return;
  const int zk = model->FieldIndex(QStringLiteral("ZKBH")), sy = model->FieldIndex(QStringLiteral("SYBH"));
  if (zk < 0 || sy < 0) return;
  const int row = model->EditRow();
  const specimen::Key key{model->Value(row, zk).toString().trimmed(), model->Value(row, sy).toString().trimmed()};
  if (!key.IsComplete()) return;
  if (specimenwrite::CheckBeforeWrite(formHost().ProjectDb(), formHost().Project().id, GetTitle(), key.borehole,
                                      key.specimen))
    return;
  *cancel = true;
  RereadAfterSpecimenGone(key.borehole, key.specimen);
}
