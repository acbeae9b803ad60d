#include "peda/formview/CStandardTestForm.h"

#include "peda/core/OpenProject.h"

#include <QCloseEvent>
#include <QColor>
#include <QHash>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/StoredResults.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"
#include "ui_CStandardTestForm.h"

namespace {
namespace standardmsg {
const QString kNoSpecimens = QStringLiteral("打不开数据库试样表");
const QString kInsertAll = QStringLiteral("确认是否要为每个试样中插入一行?");
const QString kTipInsertAll = QStringLiteral("为每个试样添加一行新记录");
const QString kTipInsertCurrent = QStringLiteral("为当前试样添加一行新记录");
const QString kTipSummary = QStringLiteral("打开本试验的汇总表");
const QString kTipSwitch = QStringLiteral("关闭本窗口,以经典模式(逐个试样)录入本试验");
}  // namespace standardmsg

using Statements = QList<QPair<QString, QVariantList>>;
}  // namespace

QString CStandardTestForm::KeyOf(const QString& borehole, const QString& specimen) {
  return borehole.toLower() + QLatin1Char('\n') + specimen.toLower();
}

void CStandardTestForm::FollowProjectChange(const ProjectChange& change) {
  // The specimens shown and those changed here are known under their new keys,
  // and a deleted one's summary is not written on close.
  for (physforms::Specimen& s : m_specimens) {
    const specimen::Key to = change.Follow({s.borehole, s.specimen});
    s.borehole = to.borehole;
    s.specimen = to.specimen;
  }
  QSet<QString> touched;
  for (const QString& key : std::as_const(m_touched)) {
    const QStringList parts = key.split(QLatin1Char('\n'));
    if (parts.size() != 2) continue;
    const specimen::Key k{parts[0], parts[1]};
    if (change.Removes(k, {m_def.flag})) continue;
    const specimen::Key to = change.Follow(k);
    touched.insert(KeyOf(to.borehole, to.specimen));
  }
  m_touched = touched;
}

CStandardTestForm::CStandardTestForm(const StandardTestDef& def, QWidget* parent)
    : CPEDAFormView(parent), ui(new Ui::CStandardTestForm), m_def(def) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CStandardTestForm"));
  ui->group1279->hide();
  ui->button1093->setText(QStringLiteral("成果汇总表        "));
  ui->button1310->setToolTip(standardmsg::kTipInsertAll);
  ui->button1311->setToolTip(standardmsg::kTipInsertCurrent);
  ui->button1094->setToolTip(def.calculateTip);
  ui->button1093->setToolTip(standardmsg::kTipSummary);
  ui->button1304->setToolTip(standardmsg::kTipSwitch);
  ui->button1304->setVisible(def.modeOption != nullptr);
  connect(ui->button1310, &QPushButton::clicked, this, [this] { OnInsertRowAll(); });
  connect(ui->button1311, &QPushButton::clicked, this, [this] { OnInsertRowCurrent(); });
  connect(ui->button1094, &QPushButton::clicked, this, [this] { OnCalculate(); });
  connect(ui->button1093, &QPushButton::clicked, this, [this] { OnSummaryTable(); });
  connect(ui->button1304, &QPushButton::clicked, this, [this] { OnSwitchMode(); });
}

CStandardTestForm::~CStandardTestForm() {
  // Torn down without being closed (closing stores the cell being typed): the
  // test's own part is gone, so a reading still in its editor can be neither
  // checked nor worked out; it is lost alone, as when the program ends.
  if (m_pGrid) m_pGrid->DropCellBeingTyped();
  FinishOnce();
  delete ui;
}

void CStandardTestForm::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  m_nProjectId = formHost().Project().id;
  if (!physforms::LoadSpecimens(m_def.flag, false, &m_specimens)) {
    AfxMessageBox(standardmsg::kNoSpecimens);
    return;
  }
  if (m_specimens.isEmpty() || !SyncAndSeed()) return;
  BeforeShowingRows();
  CreateGrid(ui->frame1075);
  connect(m_pGrid, &CDataGrid::beforeDelete, this, [this](bool*) { TouchCurrentRow(); });
  const QString t = m_def.recordTable;
  const QString where = QStringLiteral("%1.GCSY = ShiYang.GCSY and %1.ZKBH = ShiYang.ZKBH and %1.SYBH = ShiYang.SYBH and ShiYang.%2 = -1")
                            .arg(t, m_def.flag);
  if (!InitGrid(t, false, true, true, true, where, QStringLiteral("%1,ShiYang").arg(t), {}, m_def.order))
    AfxMessageBox(kGridFailed.arg(t));
  m_pGrid->setFocus();
}

bool CStandardTestForm::InitGrid(const QString& table, bool allowAdd, bool allowDelete, bool allowUpdate, bool rebuild,
                                 const QString& where, const QString& from, const QString& select, const QString& order,
                                 const QVariantList& whereParams) {
  const bool ok = CPEDAFormView::InitGrid(table, allowAdd, allowDelete, allowUpdate, rebuild, where, from, select, order, whereParams);
  if (!m_pGrid) return ok;
  physforms::LockRecordColumns(m_pGrid, m_def);
  if (m_def.outOfTolerance && m_pGrid->ColumnIndex(m_def.differenceField) >= 0)
    m_pGrid->Column(m_def.differenceField).SetFetchStyle(true);
  return ok;
}

void CStandardTestForm::OnFetchCellStyleGrid(CTestGridCtrl* grid, qint64 bookmark, int column, CGridStyle& style) {
  if (!grid || !m_def.outOfTolerance) return;
  const int row = grid->RowOfBookmark(bookmark);
  if (row < 0 || grid->Column(column).DataField().compare(m_def.differenceField, Qt::CaseInsensitive) != 0) return;
  const physcalc::Cell average = physcalc::cellFromVariant(grid->Column(m_def.averageField).CellValue(row));
  const physcalc::Cell difference = physcalc::cellFromVariant(grid->Column(column).CellValue(row));
  if (average && difference && m_def.outOfTolerance(*average, *difference)) style.foreground = QColor(255, 0, 0);
}

bool CStandardTestForm::SyncAndSeed() {
  const QString t = m_def.recordTable;
  Statements sync;
  QList<const physforms::Specimen*> missing;
  // The lab numbers to bring in line and the specimens without a row, as the rows are stored now.
  const auto look = [&](CADODataBase& db) {
    sync.clear();
    missing.clear();
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("select ZKBH,SYBH,SNBH from %1 where GCSY = ?").arg(t), {formHost().Project().id}))
      return false;
    QHash<QString, QStringList> labs;  // key -> lab numbers of its rows
    for (; !rs.IsEOF(); rs.MoveNext())
      labs[KeyOf(rs.GetString(QStringLiteral("ZKBH")), rs.GetString(QStringLiteral("SYBH")))]
          << rs.GetString(QStringLiteral("SNBH"));
    for (const physforms::Specimen& s : m_specimens) {
      auto it = labs.constFind(KeyOf(s.borehole, s.specimen));
      if (it == labs.constEnd()) {
        missing << &s;
        continue;
      }
      // Only rows whose lab number differs are written.
      for (const QString& lab : *it)
        if (lab != s.lab) {
          sync.append(
              {QStringLiteral(
                   "update %1 set SNBH = ? where GCSY = ? and ZKBH = ? and SYBH = ? and (SNBH is null or SNBH <> ?)")
                   .arg(t),
               {s.lab, formHost().Project().id, s.borehole, s.specimen, s.lab}});
          break;
        }
    }
    return true;
  };
  if (!look(formHost().ProjectDb())) {
    AfxMessageBox(m_def.recordsFailed);
    return false;
  }
  if (sync.isEmpty() && missing.isEmpty()) return true;
  // Looked at again inside the transaction that writes: a specimen another
  // program gave its rows meanwhile is not seeded twice.
  QList<qint64> seeded;
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(
      formHost().ProjectDb(), t,
      [&](physforms::ResultStore& store) {
        CADODataBase& db = store.Db();
        if (!look(db)) return store.FailSaying(m_def.recordsFailed);
        if (!store.Run(sync)) return false;
        for (const physforms::Specimen* s : missing)
          for (int n = 1; n <= m_def.seedRows; ++n) {
            if (!store.Run(QStringLiteral("insert into %1 (SYXH,GCSY,ZKBH,SYBH,SNBH,%2) values (?,?,?,?,?,-1)")
                               .arg(t, m_def.partField),
                           {n, formHost().Project().id, s->borehole, s->specimen, s->lab}))
              return false;
            seeded << db.GetLastInsertId();
          }
        return true;
      },
      this);
  // A write that failed (the rows unreadable by then included) is told; the
  // form still shows the rows there are.
  if (outcome == physforms::ResultOutcome::Stored) m_seeded += seeded;
  return true;
}

void CStandardTestForm::RefreshGrid() {
  if (!m_pGrid) return;
  if (m_def.reseedOnRefresh) {
    QList<physforms::Specimen> now;
    if (!physforms::LoadSpecimens(m_def.flag, false, &now)) {
      AfxMessageBox(standardmsg::kNoSpecimens);
      return;
    }
    if (!now.isEmpty()) {
      if (m_pGrid->DataChanged() && !m_pGrid->Update()) return;
      m_specimens = now;
      if (!SyncAndSeed()) return;
    }
  }
  if (m_pGrid->DataChanged()) {
    CPEDAFormView::RefreshGrid();  // settles the pending row first
    if (m_pGrid->DataChanged()) return;  // kept pending: nothing else is refreshed
  }
  BeforeShowingRows();
  CPEDAFormView::RefreshGrid();
}

void CStandardTestForm::TouchCurrentRow() {
  if (!m_pGrid || m_pGrid->CurrentRow() < 0) return;
  m_touched.insert(KeyOf(physforms::TextOf(m_pGrid, QStringLiteral("ZKBH")), physforms::TextOf(m_pGrid, QStringLiteral("SYBH"))));
}

void CStandardTestForm::BeforeDeletingRows(CTestGridCtrl* grid, const QList<int>& rows) {
  if (!grid) return;
  for (int row : rows)
    m_touched.insert(KeyOf(grid->Column(QStringLiteral("ZKBH")).CellValue(row).toString().trimmed(),
                           grid->Column(QStringLiteral("SYBH")).CellValue(row).toString().trimmed()));
}

void CStandardTestForm::OnColUpdatedGrid(CTestGridCtrl* grid, int column) {
  TouchCurrentRow();
  RecalcRow(column);
}

void CStandardTestForm::OnInsertRowAll() {
  if (!m_pGrid) return;
  if (AfxMessageBox(standardmsg::kInsertAll, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  if (m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  const QString t = m_def.recordTable;
  QSet<QString> touched;
  // The numbers are read inside the transaction that adds the rows: none is given twice.
  const auto outcome = physforms::StoreComputedResult(formHost().ProjectDb(), t, [&](physforms::ResultStore& store) {
    CADORecordset rs(&store.Db());
    if (!rs.Open(
            QStringLiteral("select ZKBH, SYBH, max(SYXH) as MaxSYXH, SNBH from %1 where GCSY = ? group by ZKBH, SYBH")
                .arg(t),
            {formHost().Project().id}))
      return store.Fail(rs.GetLastError());
    QSet<QString> shown;
    for (const physforms::Specimen& s : m_specimens) shown.insert(KeyOf(s.borehole, s.specimen));
    Statements inserts;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const QString b = rs.GetString(QStringLiteral("ZKBH")), s = rs.GetString(QStringLiteral("SYBH"));
      if (!shown.contains(KeyOf(b, s))) continue;  // rows of specimens no longer flagged stay as they are
      inserts.append(
          {QStringLiteral("insert into %1 (SYXH,GCSY,ZKBH,SYBH,SNBH,%2) values (?,?,?,?,?,-1)").arg(t, m_def.partField),
           {rs.GetInt(QStringLiteral("MaxSYXH"), 0) + 1, formHost().Project().id, b, s,
            rs.GetString(QStringLiteral("SNBH"))}});
      touched.insert(KeyOf(b, s));
    }
    return store.Run(inserts);
  });
  if (outcome != physforms::ResultOutcome::Stored) return;
  m_touched += touched;
  CPEDAFormView::RefreshGrid();
}

void CStandardTestForm::OnInsertRowCurrent() {
  if (!m_pGrid || m_pGrid->CurrentRow() < 0) return;
  if (m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  const int position = m_pGrid->CurrentRow();
  const int number = static_cast<int>(physcalc::cellFromVariant(m_pGrid->Column(QStringLiteral("SYXH")).Value()).value_or(0));
  const QString b = physforms::TextOf(m_pGrid, QStringLiteral("ZKBH"));
  const QString s = physforms::TextOf(m_pGrid, QStringLiteral("SYBH"));
  const QString lab = physforms::TextOf(m_pGrid, QStringLiteral("SNBH"));
  const QString t = m_def.recordTable;
  // The numbers are read inside the transaction that moves them up.
  const auto outcome = physforms::StoreComputedResult(formHost().ProjectDb(), t, [&](physforms::ResultStore& store) {
    CADORecordset rs(&store.Db());
    if (!rs.Open(QStringLiteral(
                     "select rowid as RID, SYXH from %1 where GCSY = ? and ZKBH = ? and SYBH = ? order by SYXH desc")
                     .arg(t),
                 {formHost().Project().id, b, s}))
      return store.Fail(rs.GetLastError());
    // The specimen's rows are gone meanwhile: nothing to insert after.
    if (rs.IsEOF()) return store.Told();
    // The following determinations move up by one, highest first, and the new one takes their place.
    Statements statements;
    for (; !rs.IsEOF(); rs.MoveNext())
      if (rs.GetInt(QStringLiteral("SYXH"), 0) > number)
        statements.append({QStringLiteral("update %1 set SYXH = SYXH + 1 where rowid = ?").arg(t),
                           {rs.GetFieldValue(QStringLiteral("RID"))}});
    statements.append(
        {QStringLiteral("insert into %1 (SYXH,GCSY,ZKBH,SYBH,SNBH,%2) values (?,?,?,?,?,-1)").arg(t, m_def.partField),
         {number + 1, formHost().Project().id, b, s, lab}});
    return store.Run(statements);
  });
  if (outcome != physforms::ResultOutcome::Stored) return;
  m_touched.insert(KeyOf(b, s));
  CPEDAFormView::RefreshGrid();
  m_pGrid->SetCurrentRow(position + 1);
}

bool CStandardTestForm::storeRowAverages(physforms::ResultStore& store, const QSet<QString>* only,
                                         QList<physforms::SpecimenRows>* groups) {
  if (!physforms::ReadDeterminations(m_def.recordTable, m_def.partField, m_def.resultField, groups)) return store.Fail();
  Statements updates;
  for (const physforms::SpecimenRows& g : std::as_const(*groups)) {
    if (only && !only->contains(KeyOf(g.borehole, g.specimen))) continue;
    const physcalc::ParallelResult r = physcalc::parallel(g.determinations);
    updates.append({QStringLiteral("update %1 set %2 = ?, %3 = ? where GCSY = ? and ZKBH = ? and SYBH = ?")
                        .arg(m_def.recordTable, m_def.averageField, m_def.differenceField),
                    {physcalc::variantFromCell(r.average), physcalc::variantFromCell(r.difference),
                     formHost().Project().id, g.borehole, g.specimen}});
  }
  return store.Run(updates);
}

bool CStandardTestForm::WriteRowAverages() {
  // The averages rest on the determinations read inside the transaction
  // that stores them: nobody can change one in between.
  QList<physforms::SpecimenRows> groups;
  const auto outcome =
      physforms::StoreComputedResult(formHost().ProjectDb(), m_def.recordTable, [&](physforms::ResultStore& store) {
        return storeRowAverages(store, nullptr, &groups);
      });
  physforms::ReportTickedWithoutResult(m_def.title, groups);
  return outcome == physforms::ResultOutcome::Stored;
}

bool CStandardTestForm::StoreTouchedResults() {
  if (m_touched.isEmpty()) return true;
  // Both from the determinations read inside the one transaction that stores them.
  const QSet<QString> only = m_touched;
  const auto outcome = physforms::StoreComputedResult(
      formHost().ProjectDb(), m_def.summaryTable,
      [&](physforms::ResultStore& store) {
        QList<physforms::SpecimenRows> groups;
        return storeRowAverages(store, &only, &groups) && storeSummaries(store, &only);
      },
      this);
  return outcome == physforms::ResultOutcome::Stored;
}

void CStandardTestForm::OnCalculate() {
  if (!m_pGrid) return;
  if (m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  BeforeShowingRows();
  if (m_def.refreshApparatus) {
    // The apparatus tables as they stand now apply to the whole test.
    QList<physforms::SpecimenRows> groups;
    if (!physforms::ReadDeterminations(m_def.recordTable, m_def.partField, m_def.resultField, &groups)) return;
    QList<QPair<QString, QString>> specimens;
    for (const physforms::SpecimenRows& g : std::as_const(groups)) specimens.append({g.borehole, g.specimen});
    if (!physforms::RefreshApparatus(m_def, specimens, this)) return;
  }
  if (storedresults::Find(m_def.RuleName())) {
    // The test's results are worked out wherever its rows are stored: the
    // button works every specimen out once more, as their rows stand.
    if (!RunResultRule()) return;
  } else {
    if (!WriteRowAverages()) return;
    if (m_def.summaryOnCalculate) SaveSummary();
  }
  CPEDAFormView::RefreshGrid();
  m_pGrid->setFocus();
}

bool CStandardTestForm::RunResultRule() {
  QList<physforms::SpecimenRows> groups;
  const auto outcome = physforms::StoreComputedResult(
      formHost().ProjectDb(), m_def.summaryTable,
      [&](physforms::ResultStore& store) {
        if (!physforms::ReadDeterminations(store.Db(), formHost().Project().id, m_def.recordTable, m_def.partField,
                                           m_def.resultField, &groups))
          return store.Fail(store.Db().GetLastError(), m_def.recordTable);
        for (const physforms::SpecimenRows& g : std::as_const(groups))
          if (!storedresults::Run(store, m_def.RuleName(), {formHost().Project().id, g.borehole, g.specimen})) return false;
        return true;
      },
      this);
  physforms::ReportTickedWithoutResult(m_def.title, groups);
  return outcome == physforms::ResultOutcome::Stored;
}

bool CStandardTestForm::SaveSummary(const QSet<QString>* only) {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  if (storedresults::Find(m_def.RuleName())) return RunResultRule();
  BeforeStoringResults();
  // The summaries rest on the determinations read inside the transaction
  // that stores them: nobody can change one in between.
  const auto outcome = physforms::StoreComputedResult(
      formHost().ProjectDb(), m_def.summaryTable,
      [&](physforms::ResultStore& store) { return storeSummaries(store, only); }, this);
  return outcome == physforms::ResultOutcome::Stored;
}

bool CStandardTestForm::storeSummaries(physforms::ResultStore& store, const QSet<QString>* only) {
  QList<physforms::SpecimenRows> groups;
  if (!physforms::ReadDeterminations(m_def.recordTable, m_def.partField, m_def.resultField, &groups))
    return store.Fail();
  if (m_def.writeSummary) {
    // The test's own writer, every specimen in the same transaction.
    for (const physforms::SpecimenRows& g : groups) {
      if (only && !only->contains(KeyOf(g.borehole, g.specimen))) continue;
      if (!physforms::RunSummaryWriter(store, m_def.writeSummary, g, physcalc::parallel(g.determinations), {}))
        return false;
    }
    return true;
  }
  const QString set = QStringLiteral("update %1 set %2 = ?, %3 = ?, %4 = ?, %5 = ? where GCSY = ? and ZKBH = ? and SYBH = ?")
                          .arg(m_def.summaryTable, m_def.resultColumn, m_def.differenceColumn, m_def.StoredColumn("_PXCD"),
                               m_def.StoredColumn("_SYFF"));
  Statements updates;
  for (const physforms::SpecimenRows& g : groups) {
    if (only && !only->contains(KeyOf(g.borehole, g.specimen))) continue;
    const physcalc::ParallelResult r = physcalc::parallel(g.determinations);
    const QVariantList key{formHost().Project().id, g.borehole, g.specimen};
    if (g.participating == 0) {
      // No determination takes part: the specimen has no result.
      updates.append({set, QVariantList{QVariant(), QVariant(), QVariant(), QVariant()} + key});
    } else if (r.average) {
      updates.append({set, QVariantList{*r.average, physcalc::variantFromCell(r.difference), *r.mark(), m_def.method} + key});
    }
    // Participating rows without a result yet leave the summary row as it is.
  }
  return store.Run(updates);
}

void CStandardTestForm::OnSummaryTable() {
  if (!SaveSummary()) return;
  RunOnMainWindow(m_def.summaryCommand);
}

void CStandardTestForm::OnSwitchMode() {
  if (!m_def.modeOption) return;
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  FinishOnce();
  *m_def.modeOption = 0;
  physforms::ReopenUnderCommand(this, m_def.testCommand);
}

void CStandardTestForm::FinishOnce() {
  if (m_bFinished) return;
  m_bFinished = true;
  if (!physforms::SettleForClosing(m_pGrid, m_nProjectId)) return;
  // Rows the form made when it opened and nobody filled go again, before
  // the results: no average counts them.
  if (!m_seeded.isEmpty()) {
    QStringList empty;
    for (const QString& f : m_def.dataFields) empty << f + QStringLiteral(" is null");
    Statements deletes;
    for (qint64 rowid : m_seeded)
      deletes.append(
          {QStringLiteral("delete from %1 where rowid = ? and %2").arg(m_def.recordTable, empty.join(QStringLiteral(" and "))),
           {rowid}});
    if (m_pGrid) m_pGrid->ReleaseRows();
    // Each goes only while still empty as it stands inside the write.
    physforms::WriteInTransaction(m_def.recordTable, [&](physforms::ResultStore& store) { return store.Run(deletes); });
  }
  // A test whose results are worked out where its rows are stored has
  // nothing left to store.
  if (!m_def.resultsOnClose || storedresults::Find(m_def.RuleName())) return;
  BeforeStoringResults();
  StoreTouchedResults();
}

void CStandardTestForm::closeEvent(QCloseEvent* event) {
  FinishOnce();
  CPEDAFormView::closeEvent(event);
}

