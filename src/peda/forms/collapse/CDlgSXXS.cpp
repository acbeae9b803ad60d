#include "peda/forms/collapse/CDlgSXXS.h"

#include <QCloseEvent>
#include <QDate>
#include <QPushButton>

#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/collapse/CollapseCalc.h"
#include "peda/forms/collapse/SummaryRowWriter.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/SpecimenRows.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgSXXS.h"

namespace {
namespace sxxsmsg {
const QString kSpecimenTable = QStringLiteral("打不开数据库试样表");
const QString kRecordTable = QStringLiteral("打不开数据库湿陷系数表");
const QString kOpenFailed = QStringLiteral("打开数据库失败!");
const QString kDeleteQuestion = QStringLiteral("您确定要删除选中的所有数据吗?");
const QString kDeleteCaption = QStringLiteral("提示");
const QString kTipSummary = QStringLiteral("打开本试验的汇总表");
}  // namespace sxxsmsg
}  // namespace

CDlgSXXS::CDlgSXXS(QWidget* parent) : CPEDAFormView(parent), ui(new Ui::CDlgSXXS) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgSXXS"));
  m_nMinWidth = 565;
  m_nMinHeight = 325;
  ui->button1093->setToolTip(sxxsmsg::kTipSummary);
  ui->button1093->setAutoDefault(false);
  connect(ui->button1093, &QPushButton::clicked, this, [this] { OnSummaryTable(); });
}

CDlgSXXS::~CDlgSXXS() {
  finishOnce();
  delete ui;
}

QPushButton* CDlgSXXS::SummaryButton() const { return ui->button1093; }

void CDlgSXXS::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  // The command that opened the form chooses the coefficient it shows.
  m_nMode = GetCommandId() == cmd::CollapseSelfWeight ? 2 : GetCommandId() == cmd::CollapseLeaching ? 3 : 1;
  m_strTable = m_nMode == 3 ? QStringLiteral("ShiXianRLXS") : m_nMode == 2 ? QStringLiteral("ShiXianZZXS") : QStringLiteral("ShiXianSXXS");
  if (!PrepareRows()) return;
  CreateGrid(ui->static1151);
  const QString t = m_strTable;
  const QString filter = QStringLiteral("ShiYang.GCSY = ? and %1.GCSY = ShiYang.GCSY and %1.ZKBH = ShiYang.ZKBH and %1.SYBH = ShiYang.SYBH "
                                        "and ShiYang.SY_SXXS=-1 ").arg(t);
  if (!InitGrid(t, false, true, true, true, filter, QStringLiteral("%1,ShiYang").arg(t), {}, {},
                {formHost().Project().id}))
    ui::messageBox(kGridFailed.arg(t), MB_OK, this);
  // The results and the keys are the form's, never typed.
  if (m_pGrid)
    for (const char* f : {"SXXS", "RLXS", "ZKBH", "SYBH", "SNBH"})
      if (m_pGrid->ColumnIndex(QString::fromLatin1(f)) >= 0) m_pGrid->Column(QString::fromLatin1(f)).SetLocked(true);
  if (m_pGrid) m_pGrid->setFocus();
}

bool CDlgSXXS::PrepareRows() {
  const auto r = specimenrows::Sync(
      m_strTable, QStringLiteral("SY_SXXS = -1"),
      [this](const specimenrows::Flagged& f) {
        if (m_nMode == 1)
          return specimenrows::Statement{
              QStringLiteral("insert into %1 (GCSY,CSGD,SXLX,ZKBH,SYBH,SX_SFCY,SNBH) VALUES (?,?,?,?,?,?,?)").arg(m_strTable),
              {formHost().Project().id, 20.0, 1, f.borehole, f.specimen, -1, f.lab}};
        return specimenrows::Statement{
            QStringLiteral("insert into %1 (GCSY,CSGD,ZKBH,SYBH,SX_SFCY,SNBH) VALUES (?,?,?,?,?,?)").arg(m_strTable),
            {formHost().Project().id, 20.0, f.borehole, f.specimen, -1, f.lab}};
      },
      sxxsmsg::kSpecimenTable, sxxsmsg::kRecordTable, this);
  return r == specimenrows::Result::Done;
}

void CDlgSXXS::RefreshGrid() {
  if (!PrepareRows()) return;
  CPEDAFormView::RefreshGrid();
}

bool CDlgSXXS::RefusesCell(CTestGridCtrl* grid, int, int column) const {
  if (!grid) return false;
  const QString f = grid->Column(column).DataField();
  for (const char* locked : {"SXXS", "RLXS", "ZKBH", "SYBH", "SNBH"})
    if (f == QLatin1String(locked)) return true;
  return false;
}

bool CDlgSXXS::GetCurrentSpecimen(QString* borehole, QString* specimen) const {
  if (!m_pGrid || m_pGrid->CurrentRow() < 0) return false;
  *borehole = physforms::TextOf(m_pGrid, QStringLiteral("ZKBH"));
  *specimen = physforms::TextOf(m_pGrid, QStringLiteral("SYBH"));
  return !borehole->isEmpty();
}

void CDlgSXXS::CalcCoefficients(int column) {
  CTestGridCtrl* g = m_pGrid;
  if (!g) return;
  const QString f = g->Column(column).DataField().toUpper();
  const physcalc::Cell h0 = text::parseLeadingNumber(physforms::TextOf(g, QStringLiteral("CSGD")));
  const bool leaching = m_nMode == 3;
  const QString first = leaching ? QStringLiteral("SXDS") : QStringLiteral("SYDS");
  const QString second = leaching ? QStringLiteral("RLDS") : QStringLiteral("SXDS");
  if (f == first || f == second || f == QLatin1String("CSGD")) {
    const physcalc::Cell a = physforms::CellOf(g, first), b = physforms::CellOf(g, second);
    const collapsecalc::Coefficient c =
        leaching ? collapsecalc::leachingCoefficient(h0, a, b) : collapsecalc::collapseCoefficient(h0, a, b);
    const QString result = leaching ? QStringLiteral("RLXS") : QStringLiteral("SXXS");
    const physcalc::Cell before = physforms::CellOf(g, result);
    // A reading cleared takes the row's coefficient with it.
    const bool gone = c.action == collapsecalc::CellAction::Stop && (!a || !b) && before;
    switch (gone ? collapsecalc::CellAction::Clear : c.action) {
      case collapsecalc::CellAction::Stop: return;
      case collapsecalc::CellAction::Refuse: OutputMessage(c.message); return;
      case collapsecalc::CellAction::Write:
        physforms::SetCell(g, result, c.value);
        // A measured row is dated: today, when it has no date yet.
        if (g->ColumnIndex(QStringLiteral("SX_SYDATE")) >= 0 && physforms::TextOf(g, QStringLiteral("SX_SYDATE")).trimmed().isEmpty())
          g->Column(QStringLiteral("SX_SYDATE")).SetValue(FormatDateText(QDate::currentDate()));
        break;
      case collapsecalc::CellAction::Clear:
        physforms::SetCell(g, result, std::nullopt);
        // The coefficient gone is taken out of the summary where it stands there.
        if (before) {
          SaveSummaryOf(f, *before);
          return;
        }
        break;
    }
  }
  SaveSummaryOf(f);
}

bool CDlgSXXS::SaveSummary() {
  CTestGridCtrl* g = m_pGrid;
  return !g || !g->DataChanged() || g->Update();
}

bool CDlgSXXS::SaveSummaryOf(const QString& field, std::optional<double> takenBack) {
  CTestGridCtrl* g = m_pGrid;
  if (!g) return true;
  if (g->DataChanged() && !g->Update()) return false;
  QString borehole, specimen;
  if (!GetCurrentSpecimen(&borehole, &specimen) || g->RecordCount() <= 0) return true;
  const bool leaching = m_nMode == 3;
  // The summary takes what the row holds as stored, read inside the write:
  // no other program can change the row or the summary between.
  QStringList lines;
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(
      formHost().ProjectDb(), QStringLiteral("ShiXian"),
      [&](physforms::ResultStore& store) {
        CADODataBase& db = store.Db();
        CADORecordset rs(&db);
        if (!rs.Open(
                QStringLiteral(
                    "Select %1,%2,SX_SFCY,SX_SYFZR,SX_JSFZR,SX_XHFZR,SX_SYDATE from %3 where GCSY = ? and ZKBH = ? and SYBH = ?")
                    .arg(leaching ? QStringLiteral("RLYL") : QStringLiteral("SXYL"),
                         leaching ? QStringLiteral("RLXS") : QStringLiteral("SXXS"), m_strTable),
                {formHost().Project().id, borehole, specimen}))
          return store.FailSaying(sxxsmsg::kOpenFailed, rs.GetLastError(), m_strTable);
        if (rs.IsEOF()) return true;
        const double p = rs.GetDouble(leaching ? QStringLiteral("RLYL") : QStringLiteral("SXYL"), 0.0);
        const double d = rs.GetDouble(leaching ? QStringLiteral("RLXS") : QStringLiteral("SXXS"), 0.0);
        const int included = rs.GetInt(QStringLiteral("SX_SFCY"), 0);
        const QStringList staff = {rs.GetString(QStringLiteral("SX_SYFZR")), rs.GetString(QStringLiteral("SX_JSFZR")),
                                   rs.GetString(QStringLiteral("SX_XHFZR")), rs.GetString(QStringLiteral("SX_SYDATE"))};
        rs.Close();
        // The summary is shared with the line forms: only what this edit changed
        // is written, and a staff or date text the row does not hold never
        // blanks the one stored.
        const QStringList inputs = leaching ? QStringList{"SXDS", "RLDS", "CSGD", "RLYL", "SX_SFCY"}
                                            : QStringList{"SYDS", "SXDS", "CSGD", "SXYL", "SX_SFCY"};
        const QStringList staffColumns = {"SX_SYFZR", "SX_JSFZR", "SX_XHFZR", "SX_SYDATE"};
        const bool resultChanged = inputs.contains(field, Qt::CaseInsensitive);
        QVector<collapsecalc::Assignment> as;
        bool resultWritten = false;
        if (takenBack) {
          // The coefficient gone takes back only what it put there: a value another form stored stays.
          CADORecordset sx(&db);
          if (sx.Open(QStringLiteral("select * from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"),
                      {formHost().Project().id, borehole, specimen}) &&
              !sx.IsEOF())
            for (const collapsecalc::Assignment& a : collapsecalc::gridSummary(m_nMode, p, *takenBack, -1, staff))
              if (!staffColumns.contains(a.column) && !a.value.isNull() &&
                  summaryrow::SameValue(sx.GetFieldValue(a.column), a.value))
                as.append({a.column, QVariant()});
        } else if (resultChanged && included == -1) {
          for (const collapsecalc::Assignment& a : collapsecalc::gridSummary(m_nMode, p, d, included, staff)) {
            if (staffColumns.contains(a.column)) continue;
            as.append(a);
            resultWritten = resultWritten || !a.value.isNull();
          }
        } else if (resultChanged) {
          // A row left out takes back only what it put there: a value another
          // form stored stays.
          as += TakenBack(db, borehole, specimen, p, d);
        }
        for (int i = 0; i < staffColumns.size(); ++i) {
          const QString& column = staffColumns[i];
          const QString text = staff.value(i).trimmed();
          if (column.compare(field, Qt::CaseInsensitive) == 0)
            as.append({column, text.isEmpty() ? QVariant() : QVariant(text)});
          else if (resultWritten && included == -1 && !text.isEmpty()) as.append({column, text});
        }
        return summaryrow::Write(SummaryFormName(), formHost().Project().id, borehole, specimen, as, &lines) ||
               store.Told();
      },
      this);
  if (outcome != physforms::ResultOutcome::Stored) return false;
  for (const QString& line : lines) OutputMessage(line);
  return true;
}

void CDlgSXXS::DeleteRows() {
  if (!m_pGrid) return;
  CTestGridCtrl& g = *m_pGrid;
  if (g.IsBeforeFirst() || g.IsAfterLast() || !g.AllowDelete()) return;
  const QList<qint64> rows = g.SelectedBookmarks();
  if (rows.isEmpty()) {
    g.setFocus();
    return;
  }
  if (ui::messageBox(sxxsmsg::kDeleteQuestion, sxxsmsg::kDeleteCaption, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, this) != IDOK) {
    g.setFocus();
    return;
  }
  // Each row as the grid read it: a row another program changed since is
  // refused and named, and the grid reads its rows again. The coefficient of
  // a row deleted leaves the summary with it, as when a reading is cleared.
  const bool leaching = m_nMode == 3;
  for (qint64 bookmark : rows) {
    const int row = g.RowOfBookmark(bookmark);
    if (row < 0) continue;
    auto cell = [&](const char* f) { return g.Column(QString::fromLatin1(f)).CellValue(row); };
    const QString borehole = cell("ZKBH").toString().trimmed(), specimen = cell("SYBH").toString().trimmed();
    const physcalc::Cell p = physcalc::cellFromVariant(cell(leaching ? "RLYL" : "SXYL"));
    const physcalc::Cell d = physcalc::cellFromVariant(cell(leaching ? "RLXS" : "SXXS"));
    const bool included = cell("SX_SFCY").toInt() == -1;
    if (!g.DeleteRow(bookmark)) break;  // the grid has said why
    if (included && p && d) TakeBackFromSummary(borehole, specimen, *p, *d);
  }
  g.ClearSelectedRows();
  g.setFocus();
}

QString CDlgSXXS::SummaryFormName() const {
  return m_nMode == 3   ? QStringLiteral("溶滤变形系数")
         : m_nMode == 2 ? QStringLiteral("自重湿陷系数")
                        : QStringLiteral("压力湿陷系数");
}

QVector<collapsecalc::Assignment> CDlgSXXS::TakenBack(CADODataBase& db, const QString& borehole, const QString& specimen,
                                                      double p, double d, QString* error) const {
  QVector<collapsecalc::Assignment> as;
  CADORecordset sx(&db);
  if (!sx.Open(QStringLiteral("select * from ShiXian where GCSY = ? and ZKBH = ? and SYBH = ?"),
               {formHost().Project().id, borehole, specimen})) {
    if (error) *error = sx.GetLastError();
    return as;
  }
  if (sx.IsEOF()) return as;
  const QStringList staffColumns = {"SX_SYFZR", "SX_JSFZR", "SX_XHFZR", "SX_SYDATE"};
  for (const collapsecalc::Assignment& a : collapsecalc::gridSummary(m_nMode, p, d, -1, {}))
    if (!staffColumns.contains(a.column) && !a.value.isNull() && summaryrow::SameValue(sx.GetFieldValue(a.column), a.value))
      as.append({a.column, QVariant()});
  return as;
}

bool CDlgSXXS::TakeBackFromSummary(const QString& borehole, const QString& specimen, double p, double d) {
  QStringList lines;
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(
      formHost().ProjectDb(), QStringLiteral("ShiXian"),
      [&](physforms::ResultStore& store) {
        QString error;
        const QVector<collapsecalc::Assignment> as = TakenBack(store.Db(), borehole, specimen, p, d, &error);
        if (!error.isEmpty()) return store.FailSaying(sxxsmsg::kOpenFailed, error, QStringLiteral("ShiXian"));
        if (as.isEmpty()) return true;
        return summaryrow::Write(SummaryFormName(), formHost().Project().id, borehole, specimen, as, &lines) ||
               store.Told();
      },
      this);
  if (outcome != physforms::ResultOutcome::Stored) return false;
  for (const QString& line : lines) OutputMessage(line);
  return true;
}

void CDlgSXXS::OnSummaryTable() {
  if (!SaveSummary()) return;
  RunOnMainWindow(cmd::CollapseSummary);
}

void CDlgSXXS::finishOnce() {
  if (m_bFinished) return;
  m_bFinished = true;
  SaveSummary();
}

void CDlgSXXS::closeEvent(QCloseEvent* event) {
  finishOnce();
  CPEDAFormView::closeEvent(event);
}

