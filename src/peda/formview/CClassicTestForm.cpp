#include "peda/formview/CClassicTestForm.h"

#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/StoredResults.h"
#include "peda/formview/TestDateEdit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/ColorEdit.h"
#include "platform/ui/MessageBox.h"
#include "ui_CClassicTestForm.h"

namespace {
namespace classicmsg {
const QString kTipFirst = QStringLiteral("第一个试样 (Ctrl+Up)");
const QString kTipPrev = QStringLiteral("上一个试样 (Ctrl+Left)");
const QString kTipNext = QStringLiteral("下一个试样 (Ctrl+Right)");
const QString kTipLast = QStringLiteral("最后一个试样 (Ctrl+Down)");
const QString kTipSummary = QStringLiteral("打开本试验的汇总表");
const QString kTipSwitch = QStringLiteral("关闭本窗口,以标准模式(全部试样在一个表格中)录入本试验");
}  // namespace classicmsg
}  // namespace

CClassicTestForm::CClassicTestForm(const ClassicTestDef& def, QWidget* parent)
    : CPEDAFormView(parent), ui(new Ui::CClassicTestForm), m_def(def) {
  ui->setupUi(this);
  UseSpecimenSelector(ui->selector);
  setObjectName(QStringLiteral("CClassicTestForm"));
  ui->static1105->setText(def.averageLabel);
  ui->static1106->setText(def.differenceLabel);
  if (!def.resultsGroup.isEmpty()) ui->group1132->setTitle(def.resultsGroup);
  ui->edit1097->setObjectName(def.averageEditName);
  // A written determination dates its specimen when it has no date yet (the program's date, no typing).
  UseTestDate(ui->date1098, &m_summaryRow, def.StoredColumn("_SYDATE"));
  physforms::ShapeSelector(ui->selector, {classicmsg::kTipFirst, classicmsg::kTipPrev, classicmsg::kTipNext, classicmsg::kTipLast});
  ui->button1094->setToolTip(def.calculateTip);
  ui->button1093->setToolTip(classicmsg::kTipSummary);
  ui->button1304->setToolTip(classicmsg::kTipSwitch);
  ui->button1304->setVisible(def.modeOption != nullptr);
  m_nMinWidth = def.minWidth;
  m_nMinHeight = def.minHeight;

  connect(ui->button1094, &QPushButton::clicked, this, [this] { OnCalculate(); });
  connect(ui->button1093, &QPushButton::clicked, this, [this] { OnSummaryTable(); });
  connect(ui->button1304, &QPushButton::clicked, this, [this] { OnSwitchMode(); });
  ui->selector->beforeMove = [this] { return LeaveSpecimen(); };
  connect(ui->selector, &CSpecimenSelector::specimenChanged, this, [this] { FilterGridToSpecimen(); });
  for (QComboBox* c : {ui->combo1146, ui->combo1147, ui->combo1149})
    connect(c, &QComboBox::editTextChanged, this, [this] {
      if (!m_bLoadingStaff) MarkChanged();
    });
  connect(ui->date1098, &QDateEdit::dateChanged, this, [this] {
    if (!m_bLoadingStaff) MarkChanged();
  });
  // The date and the staff are stored as they are left.
  StoreWhenLeft({ui->combo1146, ui->combo1147, ui->combo1149, ui->date1098},
                [this] { return m_bFinished || !HasSpecimen() || !m_bChanged || SaveSummary(); });
}

CClassicTestForm::~CClassicTestForm() {
  // Torn down without being closed (closing stores the cell being typed): the
  // test's own part is gone, so a reading still in its editor can be neither
  // checked nor worked out; it is lost alone, as when the program ends.
  if (m_pGrid) m_pGrid->DropCellBeingTyped();
  FinishOnce();
  delete ui;
}


bool CClassicTestForm::HasSpecimen() const { return ui->selector->HasCurrent(); }
int CClassicTestForm::CurrentIndex() const { return ui->selector->CurrentIndex(); }
physforms::Specimen CClassicTestForm::ShownSpecimen() const { return physforms::ShownSpecimen(ui->selector); }

QVariantList CClassicTestForm::SpecimenParams() const {
  if (!HasSpecimen()) return {QVariant(), QVariant()};
  return {ui->selector->Borehole(), ui->selector->Specimen()};
}

void CClassicTestForm::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  m_nProjectId = formHost().Project().id;
  physforms::FillSelector(ui->selector, m_def.flag, m_def.anyNonZeroFlag);
  m_bLoadingStaff = true;
  FillStaffCombos({ui->combo1146, ui->combo1147, ui->combo1149});
  m_bLoadingStaff = false;
  CreateGrid(ui->frame1075);
  connect(m_pGrid, &CDataGrid::afterDelete, this, [this] { MarkChanged(); });
  BeforeShowSpecimen();
  if (!InitGrid(m_def.recordTable, HasSpecimen(), true, true, true, physforms::kSpecimenFilter, {}, {}, {}, SpecimenParams()))
    AfxMessageBox(kGridFailed.arg(m_def.recordTable));
  ShowAverages(true);
  m_bChanged = false;
  if (m_pGrid) m_pGrid->setFocus();
}

bool CClassicTestForm::InitGrid(const QString& table, bool allowAdd, bool allowDelete, bool allowUpdate, bool rebuild,
                                const QString& where, const QString& from, const QString& select, const QString& order,
                                const QVariantList& whereParams) {
  const bool ok = CPEDAFormView::InitGrid(table, allowAdd, allowDelete, allowUpdate, rebuild, where, from, select, order, whereParams);
  physforms::LockRecordColumns(m_pGrid, m_def);
  return ok;
}

void CClassicTestForm::FilterGridToSpecimen() {
  if (!m_pGrid) return;
  BeforeShowSpecimen();
  if (!InitGrid(m_def.recordTable, HasSpecimen(), true, true, false, physforms::kSpecimenFilter, {}, {}, {}, SpecimenParams()))
    AfxMessageBox(kGridFailed.arg(m_def.recordTable));
  ShowAverages(true);
  m_bChanged = false;
  m_pGrid->setFocus();
}

void CClassicTestForm::SelectSpecimen(int index) { ui->selector->MoveTo(index); }

bool CClassicTestForm::LeaveSpecimen() {
  // A row the database refuses stays on the screen to be mended; the specimen stays too.
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  // A refused summary keeps the user on the specimen, shown again as stored.
  return !m_bChanged || StoreResults();
}

bool CClassicTestForm::StoreResults() {
  // The test's rule stores the rows' averages with the summary; a ticked
  // determination without a result is named beside the average it left out.
  if (storedresults::Find(m_def.RuleName())) {
    if (!SaveSummary()) return false;
    QList<physforms::SpecimenRows> rows;
    const physforms::Specimen sp = ShownSpecimen();
    if (physforms::ReadDeterminations(m_def.recordTable, m_def.partField, m_def.resultField, &rows, sp.borehole,
                                      sp.specimen))
      physforms::ReportTickedWithoutResult(m_def.title, rows);
    return true;
  }
  // The summary and the rows' averages from the same determinations, stored together.
  return physforms::StoreComputedResult(formHost().ProjectDb(), m_def.summaryTable, [this](physforms::ResultStore& store) {
           return (SaveSummary() && WriteRecordAverages()) || store.Told();
         }) == physforms::ResultOutcome::Stored;
}


void CClassicTestForm::ShowAverages(bool loadStaff) {
  // The shown specimen's own row, whatever else of it can be shown: a save
  // never rests on another specimen's.
  if (loadStaff) ReadSummaryRow();
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  const int n = showResultBoxes();
  if (loadStaff && HasSpecimen()) showStaff(n);
}

int CClassicTestForm::showResultBoxes() {
  auto* diffEdit = ui->edit1198;
  QList<physforms::SpecimenRows> rows;
  if (!HasSpecimen()) {
    ui->edit1097->clear();
    diffEdit->clear();
    return 0;
  }
  const physforms::Specimen sp = ShownSpecimen();
  if (!physforms::ReadDeterminations(m_def.recordTable, m_def.partField, m_def.resultField, &rows, sp.borehole, sp.specimen))
    return -1;
  const int n = rows.isEmpty() ? 0 : rows.front().rows;
  physcalc::ParallelResult r = rows.isEmpty() ? physcalc::ParallelResult() : physcalc::parallel(rows.front().determinations);
  // A test worked out where its rows are stored shows its average as stored in them.
  if (n > 0 && storedresults::Find(m_def.title)) {
    CADORecordset stored(&formHost().ProjectDb());
    if (stored.Open(QStringLiteral("select %1, %2 from %3 where GCSY = ? and ZKBH = ? and SYBH = ? and %1 is not null "
                                   "order by SYXH limit 1")
                        .arg(sqlIdentifier(m_def.averageField), sqlIdentifier(m_def.differenceField),
                             sqlIdentifier(m_def.recordTable)),
                    {formHost().Project().id, sp.borehole, sp.specimen})) {
      r.average = stored.IsEOF() ? physcalc::Cell() : physcalc::cellFromVariant(stored.GetFieldValue(0));
      r.difference = stored.IsEOF() ? physcalc::Cell() : physcalc::cellFromVariant(stored.GetFieldValue(1));
    }
  }
  if (n > 0 && r.average) {
    ui->edit1097->setText(text::formatFixed(*r.average, 2));
    if (r.difference) {
      const bool red = m_def.outOfTolerance && m_def.outOfTolerance(*r.average, *r.difference);
      if (red)
        diffEdit->SetTextColor(255, 0, 0);
      else
        diffEdit->SetTextColor(0, 0, 0);
      diffEdit->setText(text::formatFixed(*r.difference, 2));
    } else {
      diffEdit->clear();
    }
  } else {
    ui->edit1097->clear();
    diffEdit->clear();
  }
  return n;
}

void CClassicTestForm::showStaff(int determinations) {
  if (determinations < 0) return;
  if (!m_summaryRow.IsOpen()) {
    AfxMessageBox(m_def.staffFailed);
    return;
  }
  const CADORecordset& rs = m_summaryRow;
  m_bLoadingStaff = true;
  // The date is the specimen's own: none shows as none, not another specimen's or today's.
  testdate::Show(ui->date1098, rs.IsEOF() ? QString() : rs.GetString(m_def.StoredColumn("_SYDATE")));
  m_bLoadingStaff = false;
  if (!rs.IsEOF() && determinations > 0) {
    m_bLoadingStaff = true;
    ui->combo1146->setEditText(rs.GetString(m_def.StoredColumn("_SYFZR")));
    ui->combo1147->setEditText(rs.GetString(m_def.StoredColumn("_JSFZR")));
    ui->combo1149->setEditText(rs.GetString(m_def.StoredColumn("_XHFZR")));
    m_bLoadingStaff = false;
  }
  m_summaryRow.SetShown(StaffPairs());
}

void CClassicTestForm::ShowStoredValues() {
  // The result boxes as the determinations are stored now; a row being
  // typed is not written for it.
  const int n = showResultBoxes();
  // The date and staff as stored, unless the technician has changed them here.
  if (HasSpecimen() && m_summaryRow.IsOpen() && !m_summaryRow.Typed(StaffPairs()) && m_summaryRow.Requery())
    showStaff(n);
  CPEDAFormView::ShowStoredValues();
}

QList<QPair<QString, QVariant>> CClassicTestForm::StaffPairs() const {
  const QString dateText = testdate::Text(ui->date1098);
  return {{m_def.StoredColumn("_SYDATE"), dateText.isEmpty() ? QVariant() : QVariant(dateText)},
          {m_def.StoredColumn("_SYFZR"), ui->combo1146->currentText().trimmed()},
          {m_def.StoredColumn("_JSFZR"), ui->combo1147->currentText().trimmed()},
          {m_def.StoredColumn("_XHFZR"), ui->combo1149->currentText().trimmed()}};
}

void CClassicTestForm::ReadSummaryRow() {
  m_summaryRow.Close();
  if (!HasSpecimen()) return;
  const physforms::Specimen sp = ShownSpecimen();
  m_summaryRow.OpenOn(&formHost().ProjectDb(), m_def.summaryTable, formHost().Project().id, sp.borehole, sp.specimen);
}

bool CClassicTestForm::SaveSummary() {
  if (!HasSpecimen()) return true;
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  const physforms::Specimen sp = ShownSpecimen();
  const QString& table = m_def.summaryTable;
  CADODataBase& db = formHost().ProjectDb();
  const QList<QPair<QString, QVariant>> staff = StaffPairs();
  // The results are computed from the determinations read inside the
  // transaction that stores them: nobody can change one in between. A row
  // the save makes gets the date and staff with them; a specimen without
  // determinations gets one for a date or staff the user typed.
  // A test worked out where its rows are stored: the row the save makes
  // (for determinations, or for a date or staff typed) takes the results
  // from the test's rule, run here for the specimen as its rows stand.
  const auto runRule = [&](bool hadRow) {
    return physforms::WriteInTransaction(table, [&](physforms::ResultStore& store) {
      if (!hadRow) {
        QList<physforms::SpecimenRows> rows;
        if (!physforms::ReadDeterminations(store.Db(), formHost().Project().id, m_def.recordTable, m_def.partField,
                                           m_def.resultField, &rows, sp.borehole, sp.specimen))
          return store.Fail(store.Db().GetLastError(), m_def.recordTable);
        if ((!rows.isEmpty() || m_summaryRow.Typed(staff)) && !store.Run({m_summaryRow.MakeRow(staff)})) return false;
      }
      return storedresults::Run(store, m_def.RuleName(), {formHost().Project().id, sp.borehole, sp.specimen});
    });
  };
  const auto storeResults = [&](bool hadRow) {
    return physforms::WriteInTransaction(table, [&](physforms::ResultStore& store) {
      QList<physforms::SpecimenRows> rows;
      if (!physforms::ReadDeterminations(m_def.recordTable, m_def.partField, m_def.resultField, &rows, sp.borehole,
                                         sp.specimen))
        return store.Fail(db.GetLastError());
      const int n = rows.isEmpty() ? 0 : rows.front().rows;
      const physcalc::ParallelResult r =
          rows.isEmpty() ? physcalc::ParallelResult() : physcalc::parallel(rows.front().determinations);
      if (m_def.writeSummary) {
        physforms::SpecimenRows own{sp.borehole, sp.specimen, 0, 0, {}};
        return physforms::RunSummaryWriter(store, m_def.writeSummary, rows.isEmpty() ? own : rows.front(), r,
                                           hadRow ? QList<QPair<QString, QVariant>>() : staff);
      }
      // No determination: the results stay as they are (they may have been typed elsewhere).
      if (n <= 0) return hadRow || !m_summaryRow.Typed(staff) || store.Run({m_summaryRow.MakeRow(staff)});
      // Without a participating result the result, difference, mark and method are empty.
      const QList<QPair<QString, QVariant>> results{
          {m_def.resultColumn, physcalc::variantFromCell(r.average)},
          {m_def.differenceColumn, physcalc::variantFromCell(r.difference)},
          {m_def.StoredColumn("_PXCD"), r.mark() ? QVariant(*r.mark()) : QVariant()},
          {m_def.StoredColumn("_SYFF"), r.average ? QVariant(m_def.method) : QVariant()}};
      if (!hadRow) return store.Run({m_summaryRow.MakeRow(results + staff)});
      QStringList sets;
      QVariantList values;
      for (const auto& [column, value] : results) {
        sets << sqlIdentifier(column) + QStringLiteral(" = ?");
        values << value;
      }
      return store.Run(QStringLiteral("update %1 set %2 where GCSY = ? and ZKBH = ? and SYBH = ?")
                           .arg(sqlIdentifier(table), sets.join(QLatin1Char(','))),
                       values + QVariantList{formHost().Project().id, sp.borehole, sp.specimen});
    });
  };
  const bool ruled = storedresults::Find(m_def.RuleName()) != nullptr;
  if (SaveShownRow(m_summaryRow, staff, {}, {}, ruled ? std::function<bool(bool)>(runRule) : storeResults)) {
    m_bChanged = false;
    return true;
  }
  // Refused: the specimen is shown again as it is stored now.
  if (m_summaryRow.Refused() && !m_bFinished) {
    ShowAverages(true);
    m_bChanged = false;
  }
  return false;
}

bool CClassicTestForm::WriteRecordAverages() {
  const physforms::Specimen sp = ShownSpecimen();
  // The averages from the determinations as they stand inside the write.
  return physforms::WriteInTransaction(m_def.recordTable, [&](physforms::ResultStore& store) {
    QList<physforms::SpecimenRows> rows;
    if (!physforms::ReadDeterminations(m_def.recordTable, m_def.partField, m_def.resultField, &rows, sp.borehole,
                                       sp.specimen))
      return store.Fail(store.Db().GetLastError());
    if (rows.isEmpty()) return true;
    physforms::ReportTickedWithoutResult(m_def.title, rows);
    const physcalc::ParallelResult r = physcalc::parallel(rows.front().determinations);
    return store.Run(QStringLiteral("update %1 set %2 = ?, %3 = ? where GCSY = ? and ZKBH = ? and SYBH = ?")
                         .arg(m_def.recordTable, m_def.averageField, m_def.differenceField),
                     {physcalc::variantFromCell(r.average), physcalc::variantFromCell(r.difference),
                      formHost().Project().id, sp.borehole, sp.specimen});
  });
}

void CClassicTestForm::OnCalculate() {
  if (!HasSpecimen()) return;
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  BeforeCalculate();
  // The apparatus tables as they stand now apply to the whole test.
  const physforms::Specimen sp = ShownSpecimen();
  if (!physforms::RefreshApparatus(m_def, {{sp.borehole, sp.specimen}}, this)) return;
  if (!StoreResults()) return;
  ShowAverages(false);
  CPEDAFormView::RefreshGrid();
}

void CClassicTestForm::OnSummaryTable() {
  // The rows' averages with the summary, as the calculate button stores them.
  if (!StoreResults()) return;
  RunOnMainWindow(m_def.summaryCommand);
}

void CClassicTestForm::OnSwitchMode() {
  if (!m_def.modeOption) return;
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  FinishOnce();
  *m_def.modeOption = 1;
  physforms::ReopenUnderCommand(this, m_def.testCommand);
}

void CClassicTestForm::RefreshGrid() {
  const bool same = physforms::RefillSelector(ui->selector, m_def.flag, m_def.anyNonZeroFlag);
  if (!m_pGrid) return;
  if (same) {
    CPEDAFormView::RefreshGrid();
    ShowAverages(false);
  } else {
    // The shown specimen no longer takes the test: the first one (or none) is shown.
    if (m_pGrid->DataChanged()) m_pGrid->CancelUpdate();
    m_bChanged = false;
    FilterGridToSpecimen();
  }
}

void CClassicTestForm::OnGridAddNew(CTestGridCtrl* grid) {
  if (!grid || !HasSpecimen()) return;
  CTestGridCtrl& g = *grid;
  const physforms::Specimen sp = ShownSpecimen();
  int number = 1;
  if (g.RecordCount() == 0) {
    g.Column(m_def.partField).SetValue(-1);
  } else {
    CADORecordset rs(&formHost().ProjectDb());
    if (!rs.Open(QStringLiteral("select max(SYXH) as MAXSYXH from %1 where GCSY = ? and ZKBH = ? and SYBH = ?").arg(m_def.recordTable),
                 {formHost().Project().id, sp.borehole, sp.specimen})) {
      OutputMessage(m_def.newRowFailed);
      return;
    }
    number = rs.GetInt(QStringLiteral("MAXSYXH"), 0) + 1;
  }
  g.Column(QStringLiteral("ZKBH")).SetValue(sp.borehole);
  g.Column(QStringLiteral("SYBH")).SetValue(sp.specimen);
  g.Column(QStringLiteral("SNBH")).SetValue(sp.lab);
  g.Column(QStringLiteral("SYXH")).SetValue(number);
  CPEDAFormView::OnGridAddNew(grid);
}

bool CClassicTestForm::RefusesCell(CTestGridCtrl* grid, int row, int column) const {
  if (m_def.refuseResultEdit && grid &&
      grid->Column(column).DataField().compare(m_def.resultField, Qt::CaseInsensitive) == 0)
    return true;
  return CPEDAFormView::RefusesCell(grid, row, column);
}

void CClassicTestForm::OnColUpdatedGrid(CTestGridCtrl* grid, int column) {
  MarkChanged();
  RecalcRow(column);
}

void CClassicTestForm::FinishOnce() {
  if (m_bFinished) return;
  m_bFinished = true;
  if (!physforms::SettleForClosing(m_pGrid, m_nProjectId)) return;
  if (m_bChanged) StoreResults();
}

void CClassicTestForm::closeEvent(QCloseEvent* event) {
  FinishOnce();
  CPEDAFormView::closeEvent(event);
}

