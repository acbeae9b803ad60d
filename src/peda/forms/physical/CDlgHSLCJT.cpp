#include "peda/forms/physical/CDlgHSLCJT.h"

#include <QCloseEvent>
#include <QHash>

#include "peda/core/FormHost.h"
#include "peda/core/FormInterface.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/physical/MoistureCalc.h"
#include "peda/forms/physical/PhysicalResults.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/PageReadings.h"
#include "peda/formview/StoredResults.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgHSLCJT.h"

namespace {
namespace cjtmsg {
const QString kRecordsFailed = QStringLiteral("打不开数据库细粒土含水率记录表");
const QString kSpecimensFailed = QStringLiteral("打不开数据库试样表");
const QString kHint = QStringLiteral(
    "细粒土含水量操作提示: \n先点击'读取相关试验数据'按钮获得含水量和>0.5mm颗粒含量,后点击'计算细粒土含水率'得到细粒土含水量!");
const QString kReadQuestion = QStringLiteral("从含水率和颗分汇总表中获得的数据,\n将覆盖本表中对应的数据,\n其它数据不会被覆盖!\n继续吗?");
const QString kRecordsCaption = QStringLiteral("细粒土含水率记录");
const QString kRelatedData = QStringLiteral("相关试验数据");
const QString kGradingFailed = QStringLiteral("打不开颗分数据汇总表,获取颗分数据失败!");
const QString kNoDelete = QStringLiteral("当前表格不允许行删除操作!");
const QString kDeleteQuestion = QStringLiteral("您确定要删除选中的所有数据吗?");
const QString kDeleteFailed = QStringLiteral("删除记录失败!");
const QString kTipRead = QStringLiteral("从含水率和颗分试验汇总表中读取数据");
const QString kTipCalc = QStringLiteral("计算细粒土含水率");
}  // namespace cjtmsg
const QString kTable = QStringLiteral("HanShuiLvCJTRec");
// -1 where the row's moisture content was fetched from the moisture result (it follows it).
const QString kMoistureTaken = QStringLiteral("TRHSLQZ");
// -1 where the row's coarse content was fetched from the grading summary (it follows it).
const QString kCoarseTaken = QStringLiteral("KLHLQZ");
// The rule that works the rows out wherever they are stored (PhysicalResults.cpp).
const QString kRule = QStringLiteral("细粒土含水率");
}  // namespace

CDlgHSLCJT::CDlgHSLCJT(QWidget* parent) : CPEDAFormView(parent), ui(new Ui::CDlgHSLCJT) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgHSLCJT"));
  m_nMinWidth = 565;
  m_nMinHeight = 325;
  ui->button1264->setToolTip(cjtmsg::kTipRead);
  ui->button1263->setToolTip(cjtmsg::kTipCalc);
  connect(ui->button1264, &QPushButton::clicked, this, [this] { OnReadRelatedData(); });
  connect(ui->button1263, &QPushButton::clicked, this, [this] { OnCalculate(); });
}

CDlgHSLCJT::~CDlgHSLCJT() {
  FinishOnce();
  delete ui;
}

void CDlgHSLCJT::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  m_nProjectId = formHost().Project().id;
  // The specimens of the test without a row; false with the box's text and
  // the table when one cannot be read.
  const auto findMissing = [&](CADODataBase& db, QList<physforms::Specimen>* missing, QString* unreadable,
                               QString* table) {
    missing->clear();
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("select ZKBH,SYBH from HanShuiLvCJTRec where GCSY = ?"), {formHost().Project().id})) {
      *unreadable = cjtmsg::kRecordsFailed;
      *table = kTable;
      return false;
    }
    QSet<QString> have;
    for (; !rs.IsEOF(); rs.MoveNext())
      have.insert(rs.GetString(QStringLiteral("ZKBH")).toLower() + QLatin1Char('\n') +
                  rs.GetString(QStringLiteral("SYBH")).toLower());
    QList<physforms::Specimen> specimens;
    if (!physforms::LoadSpecimens(QStringLiteral("SY_HSLCJT"), true, &specimens)) {
      *unreadable = cjtmsg::kSpecimensFailed;
      *table = QStringLiteral("ShiYang");
      return false;
    }
    for (const physforms::Specimen& s : specimens)
      if (!have.contains(s.borehole.toLower() + QLatin1Char('\n') + s.specimen.toLower())) *missing << s;
    return true;
  };
  QList<physforms::Specimen> missing;
  QString unreadable, table;
  if (!findMissing(formHost().ProjectDb(), &missing, &unreadable, &table)) {
    AfxMessageBox(unreadable);
    return;
  }
  if (!missing.isEmpty()) {
    // Found again inside the transaction that makes the rows: a row another
    // program made meanwhile is never made twice.
    QList<MadeRow> made;
    const physforms::ResultOutcome outcome = physforms::StoreComputedResult(
        formHost().ProjectDb(), kTable,
        [&](physforms::ResultStore& store) {
          CADODataBase& db = store.Db();
          made.clear();
          if (!findMissing(db, &missing, &unreadable, &table)) return store.FailSaying(unreadable, {}, table);
          for (const physforms::Specimen& s : missing) {
            if (!store.Run(QStringLiteral("insert into HanShuiLvCJTRec (GCSY,ZKBH,SYBH,XZSHSL) values (?,?,?,5)"),
                           {formHost().Project().id, s.borehole, s.specimen}))
              return false;
            MadeRow row{db.GetLastInsertId(), 0, s.borehole, s.specimen};
            CADORecordset version(&db);
            if (!version.Open(QStringLiteral("select ROWVER from HanShuiLvCJTRec where rowid = ?"), {row.rowid}))
              return store.Fail(version.GetLastError());
            if (version.IsEOF()) return store.Fail();
            row.version = version.GetFieldValue(0).toLongLong();
            made << row;
          }
          return true;
        },
        this);
    if (outcome == physforms::ResultOutcome::Stored) m_inserted = made;
  }
  CreateGrid(ui->frame1075);
  connect(m_pGrid, &CDataGrid::afterDelete, this, [this] { m_bUsed = true; });
  if (!InitGrid(kTable, false, true, true, true,
                QStringLiteral("HanShuiLvCJTRec.GCSY = ShiYang.GCSY and HanShuiLvCJTRec.ZKBH = ShiYang.ZKBH and "
                               "HanShuiLvCJTRec.SYBH = ShiYang.SYBH and ShiYang.SY_HSLCJT <> 0"),
                QStringLiteral("HanShuiLvCJTRec,ShiYang"), QStringLiteral("ShiYang.SNBH,HanShuiLvCJTRec.*")))
    AfxMessageBox(kGridFailed.arg(kTable));
  OutputMessage(cjtmsg::kHint);
  m_pGrid->setFocus();
}

bool CDlgHSLCJT::RefusesCell(CTestGridCtrl* grid, int row, int column) const {
  if (!grid) return false;
  const QString f = grid->Column(column).DataField().toUpper();
  return f == QLatin1String("ZKBH") || f == QLatin1String("SNBH") || f == QLatin1String("SYBH") ||
         CPEDAFormView::RefusesCell(grid, row, column);
}

void CDlgHSLCJT::RefreshGrid() {
  if (!m_pGrid) return;
  if (m_pGrid->DataChanged()) {
    CPEDAFormView::RefreshGrid();  // settles the pending row first
    if (m_pGrid->DataChanged()) return;  // kept pending: nothing else is refreshed
  }
  CPEDAFormView::RefreshGrid();
}

void CDlgHSLCJT::OnColUpdatedGrid(CTestGridCtrl* grid, int column) {
  m_bUsed = true;
  // A moisture or coarse content typed into the row is the technician's own:
  // it no longer follows the moisture result or the grading summary.
  const QString field = grid && column >= 0 ? grid->Column(column).DataField() : QString();
  if (field.compare(QLatin1String("TRHSL"), Qt::CaseInsensitive) == 0)
    physforms::SetCell(m_pGrid, kMoistureTaken, std::nullopt);
  if (field.compare(QLatin1String("KLHL"), Qt::CaseInsensitive) == 0)
    physforms::SetCell(m_pGrid, kCoarseTaken, std::nullopt);
  CalcFineMoisture();
}

void CDlgHSLCJT::CalcFineMoisture() {
  if (!m_pGrid || m_pGrid->CurrentRow() < 0) return;
  using physforms::CellOf;
  const physcalc::Cell w = CellOf(m_pGrid, QStringLiteral("TRHSL")), p = CellOf(m_pGrid, QStringLiteral("KLHL")),
                       wa = CellOf(m_pGrid, QStringLiteral("XZSHSL"));
  if (!w || !p || !wa) return;
  QString message;
  const physcalc::Cell r = physcalc::fineFractionMoisture(w, p, wa, &message);
  if (!message.isEmpty()) OutputMessage(message);
  physforms::SetCell(m_pGrid, QStringLiteral("CJTHSL"), r);
}

void CDlgHSLCJT::OnCalculate() {
  if (!m_pGrid || ClearGridError()) return;
  CDataGrid& g = *m_pGrid;
  if (g.RecordCount() == 0) return;
  if (g.DataChanged() && !g.Update()) return;
  // Every row shown worked out once more as it is stored, by the test's rule
  // (which works a row out wherever it is stored).
  const CADORecordset shown = g.Clone();
  QList<storedresults::SpecimenKey> keys;
  for (int r = 0; r < shown.GetRecordCount(); ++r)
    keys.append({formHost().Project().id, shown.GetValueAt(r, shown.GetFieldIndex(QStringLiteral("ZKBH"))).toString(),
                 shown.GetValueAt(r, shown.GetFieldIndex(QStringLiteral("SYBH"))).toString()});
  const bool stored = physforms::WriteInTransaction(kTable, [&](physforms::ResultStore& store) {
    for (const storedresults::SpecimenKey& key : std::as_const(keys))
      if (!storedresults::Run(store, kRule, key)) return false;
    return true;
  });
  if (!stored) return;
  // What has no fine fraction is said as a row typed says it.
  for (int r = 0; r < shown.GetRecordCount(); ++r) {
    QString message;
    physcalc::fineFractionMoisture(
        physcalc::cellFromVariant(shown.GetValueAt(r, shown.GetFieldIndex(QStringLiteral("TRHSL")))),
        physcalc::cellFromVariant(shown.GetValueAt(r, shown.GetFieldIndex(QStringLiteral("KLHL")))),
        physcalc::cellFromVariant(shown.GetValueAt(r, shown.GetFieldIndex(QStringLiteral("XZSHSL")))), &message);
    if (!message.isEmpty()) OutputMessage(message);
  }
  CPEDAFormView::RefreshGrid();
}

void CDlgHSLCJT::OnReadRelatedData() {
  if (!m_pGrid) return;
  if (m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  if (ClearGridError()) return;
  const CADORecordset shown = m_pGrid->Clone();
  QList<QPair<QString, QString>> keys;
  for (int r = 0; r < shown.GetRecordCount(); ++r)
    keys.append({shown.GetValueAt(r, shown.GetFieldIndex(QStringLiteral("ZKBH"))).toString(),
                 shown.GetValueAt(r, shown.GetFieldIndex(QStringLiteral("SYBH"))).toString()});
  if (keys.isEmpty()) return;
  // The rows as the question finds them: one another program changes while
  // it is up is not written over (the read is refused, naming the specimen).
  CADODataBase& project = formHost().ProjectDb();
  const auto rowsOf = [&](const QString& b, const QString& s) {
    return QList<physforms::CPageReadings::Source>{{kTable, cjtmsg::kRecordsCaption,
                                                    QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ?"),
                                                    {formHost().Project().id, b, s},
                                                    {},
                                                    {},
                                                    nullptr}};
  };
  QList<physforms::CPageReadings> asAsked(keys.size());
  for (int i = 0; i < keys.size(); ++i) asAsked[i].Take(project, rowsOf(keys[i].first, keys[i].second));
  if (AfxMessageBox(cjtmsg::kReadQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // The values are read from the summaries inside the transaction that
  // writes them: what is stored is what the summaries hold.
  const physforms::ResultOutcome outcome =
      physforms::StoreComputedResult(project, kTable, [&](physforms::ResultStore& store) {
        CADODataBase& db = store.Db();
        for (int i = 0; i < keys.size(); ++i)
          if (!store.CheckReadings(asAsked[i], rowsOf(keys[i].first, keys[i].second), keys[i].first, keys[i].second,
                                   cjtmsg::kRelatedData))
            return false;
        QList<QPair<QString, QVariantList>> updates;
        // Content of particles coarser than 0.5 mm: the eleven coarse groups of the grading summary.
        const QStringList& groups = physforms::CoarseGroupColumns();
        bool gradingRead = db.TableExists(QStringLiteral("KeFen"));
        for (const auto& [b, s] : keys) {
          if (!gradingRead) break;
          CADORecordset kf(&db);
          if (!kf.Open(QStringLiteral("select %1 from KeFen where GCSY = ? and ZKBH = ? and SYBH = ?")
                           .arg(groups.join(QLatin1Char(','))),
                       {formHost().Project().id, b, s})) {
            gradingRead = false;
            break;
          }
          if (kf.IsEOF()) continue;
          double sum = 0;
          for (const QString& g : groups) sum += kf.GetDouble(g, 0.0);
          if (sum > 0.0001)
            updates.append(
                {QStringLiteral("update HanShuiLvCJTRec set KLHL = ?, KLHLQZ = -1 where GCSY = ? and ZKBH = ? and "
                                "SYBH = ?"),
                 {physcalc::asWritten(sum, 2), formHost().Project().id, b, s}});
        }
        if (!gradingRead) OutputMessage(cjtmsg::kGradingFailed);
        for (const auto& [b, s] : keys) {
          CADORecordset w(&db);
          if (!w.Open(QStringLiteral("select HSL_HSLV from HanShuiLv where GCSY = ? and ZKBH = ? and SYBH = ?"),
                      {formHost().Project().id, b, s}))
            break;
          if (w.IsEOF()) continue;
          const double v = w.GetDouble(QStringLiteral("HSL_HSLV"), 0.0);
          if (v > 0.0001)
            updates.append({QStringLiteral("update HanShuiLvCJTRec set TRHSL = ?, TRHSLQZ = -1 where GCSY = ? and "
                                           "ZKBH = ? and SYBH = ?"),
                            {physcalc::asWritten(v, 2), formHost().Project().id, b, s}});
        }
        if (!updates.isEmpty()) m_bUsed = true;
        return store.Run(updates);
      });
  if (outcome == physforms::ResultOutcome::Failed) return;
  // The rows the grid holds were written here, or were refused as changed
  // elsewhere: it reads them again.
  CPEDAFormView::RefreshGrid();
}

void CDlgHSLCJT::DeleteRows() {
  if (!m_pGrid) return;
  CDataGrid& g = *m_pGrid;
  if (g.IsBeforeFirst() || g.IsAfterLast()) return;
  if (!g.AllowDelete()) {
    OutputMessage(cjtmsg::kNoDelete);
    return;
  }
  const QList<qint64> selected = g.SelectedBookmarks();
  if (selected.isEmpty()) {
    g.setFocus();
    return;
  }
  if (ui::messageBox(cjtmsg::kDeleteQuestion, QStringLiteral("提示"), MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, this) != IDOK)
    return;
  if (g.DataChanged()) g.CancelUpdate();
  const int zk = g.ColumnIndex(QStringLiteral("ZKBH")), sy = g.ColumnIndex(QStringLiteral("SYBH"));
  // Each row goes as the grid read it (one another program changed since
  // is refused and named by the grid); its specimen no longer takes the
  // test, in the same transaction.
  const bool ok = physforms::WriteInTransaction(kTable, [&](physforms::ResultStore& store) {
    for (qint64 bookmark : selected) {
      const int row = g.RowOfBookmark(bookmark);
      if (row < 0) continue;
      const QVariantList key{formHost().Project().id, g.Column(zk).CellValue(row), g.Column(sy).CellValue(row)};
      if (!g.DeleteRow(bookmark)) return store.Told();
      if (!store.Run(QStringLiteral("update ShiYang set SY_HSLCJT = 0 where GCSY = ? and ZKBH = ? and SYBH = ?"), key,
                     QStringLiteral("ShiYang")))
        return false;
    }
    return true;
  });
  if (!ok) OutputMessage(cjtmsg::kDeleteFailed);
  g.ClearSelectedRows();
  m_bUsed = true;
  CPEDAFormView::RefreshGrid();
  QWidget* view = nullptr;
  if (formHost().FindViewByTitle(QStringLiteral("试样基本数据"), &view, false))
    if (auto* form = dynamic_cast<IFormView*>(view)) form->RefreshGrid();
  g.setFocus();
}

void CDlgHSLCJT::FinishOnce() {
  if (m_bFinished) return;
  m_bFinished = true;
  if (!physforms::SettleForClosing(m_pGrid, m_nProjectId)) return;
  if (m_bUsed || m_inserted.isEmpty()) return;
  // Opening and closing without using the form leaves the table as it was.
  // Only a row still as it was made goes: one anybody changed since stays.
  QList<QPair<QString, QVariantList>> deletes;
  for (const MadeRow& row : std::as_const(m_inserted))
    deletes.append(
        {QStringLiteral("delete from HanShuiLvCJTRec where rowid = ? and ROWVER = ? and GCSY = ? and ZKBH = ? "
                        "and SYBH = ? and TRHSL is null and KLHL is null and CJTHSL is null and XZSHSL = 5"),
         {row.rowid, row.version, m_nProjectId, row.borehole, row.specimen}});
  if (m_pGrid) m_pGrid->ReleaseRows();
  physforms::WriteInTransaction(kTable, [&](physforms::ResultStore& store) { return store.Run(deletes); });
}

void CDlgHSLCJT::closeEvent(QCloseEvent* event) {
  FinishOnce();
  CPEDAFormView::closeEvent(event);
}

