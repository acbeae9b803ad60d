/*
 * Shows one sand specimen's minimum or maximum dry density determinations in a single grid, where
 * m_nPage picks the table and the field prefix. FilterGridToSpecimen is the path for showing a
 * specimen: it filters the grid, has LoadNaturalState read the specific gravity and natural dry
 * density, then has ShowAverages compute from the stored rows of both pages. Edits set m_bChanged,
 * and SaveSummary stores the date and staff and runs the stored-result rule. While m_bLoading is
 * set, changes made by the form itself neither count as edits nor switch the page.
 */
#include "peda/forms/physical/CDlgXDMSD.h"

#include <QCloseEvent>
#include <QDate>
#include <cmath>

#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CGridPageLeave.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/StoredResults.h"
#include "peda/formview/TestDateEdit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/ColorEdit.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgXDMSD.h"

namespace {
namespace xdmsdmsg {
const QString kNoGs = QStringLiteral("相对密度试验：目前数据库没有试样%1-%2的比重记录!");
const QString kNoDensity = QStringLiteral("相对密度试验：目前数据库没有试样%1-%2的密度记录!");
const QString kNoMoisture = QStringLiteral("相对密度试验：目前数据库没有试样%1-%2的含水率记录!");
const QString kZeroState = QStringLiteral("试样的密度或含水率不应为零，请校核相应数据是否正确!");
const QString kStaffFailed = QStringLiteral("无法打开相对密度试验成果汇总表!");
const QString kSummaryFailed = QStringLiteral("无法打开相对密度成果汇总表!");
const QString kRecordFailed = QStringLiteral("相对密度试验:无法打开相对密度试验记录表!");
const QString kPageMin = QStringLiteral("最小干密度");
const QString kPageMax = QStringLiteral("最大干密度");
const QString kTipCalc = QStringLiteral("计算干密度、孔隙比及相对密度");
const QString kTipSummary = QStringLiteral("打开本试验的汇总表");
const QString kTipGs = QStringLiteral("取自比重试验的成果，在比重试验中修改");
const QString kTipNaturalDry = QStringLiteral("由密度试验和含水率试验的成果算得，在那两个试验中修改");
const QString kTipResult = QStringLiteral("由测定记录算得，按“计算”更新");
// The rule that works the results out wherever their inputs are stored (PhysicalResults.cpp).
const QString kRule = QStringLiteral("相对密度");
}  // namespace xdmsdmsg

// A field the technician reads but does not type into: it looks read-only,
// takes the focus when clicked (so keys typed there go nowhere, least of all
// into the grid) and its tip says where its value comes from.
void showAsReadOnly(QLineEdit* edit, const QString& tip) {
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::ClickFocus);
  if (auto* colour = qobject_cast<CColorEdit*>(edit)) {
    const QColor face = edit->palette().color(QPalette::Button);
    colour->SetBackColor(face.red(), face.green(), face.blue());
  } else {
    QPalette p = edit->palette();
    // Qt keeps a separate Base colour for each group, so setting only the active one would let the
    // field change its look when the window loses focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      p.setColor(group, QPalette::Base, p.color(group, QPalette::Button));
    edit->setPalette(p);
  }
  edit->setToolTip(tip);
}

// An absent value becomes an empty text, which keeps it apart from a real 0.00.
QString fixed2(const physcalc::Cell& c) { return c ? text::formatFixed(*c, 2) : QString(); }
}  // namespace

CDlgXDMSD::CDlgXDMSD(QWidget* parent) : CPEDAFormView(parent), ui(new Ui::CDlgXDMSD) {
  ui->setupUi(this);
  UseSpecimenSelector(ui->selector);
  setObjectName(QStringLiteral("CDlgXDMSD"));
  m_nMinWidth = 600;
  m_nMinHeight = 467;
  // A written determination dates its specimen when it has no date yet (the program's date, no typing).
  UseTestDate(ui->date1098, &m_summaryRow, QStringLiteral("XDMD_SYDATE"));
  // The order of the tabs fixes the page numbers used by Table() and Field(): 0 minimum, 1
  // maximum. QTabBar emits currentChanged for the first tab added, so the tabs go in before that
  // signal is connected.
  ui->tab1048->addTab(xdmsdmsg::kPageMin);
  ui->tab1048->addTab(xdmsdmsg::kPageMax);
  ui->tab1048->setExpanding(false);
  physforms::ShapeSelector(ui->selector, CSpecimenSelector::StepTips(CSpecimenSelector::NoKeys));
  showAsReadOnly(ui->edit1114, xdmsdmsg::kTipGs);
  showAsReadOnly(ui->edit1151, xdmsdmsg::kTipNaturalDry);
  for (QLineEdit* e : {static_cast<QLineEdit*>(ui->edit1155), static_cast<QLineEdit*>(ui->edit1263),
                       static_cast<QLineEdit*>(ui->edit1157), static_cast<QLineEdit*>(ui->edit1264),
                       static_cast<QLineEdit*>(ui->edit1124), static_cast<QLineEdit*>(ui->edit1099),
                       static_cast<QLineEdit*>(ui->edit1126)})
    showAsReadOnly(e, xdmsdmsg::kTipResult);
  ui->button1094->setToolTip(xdmsdmsg::kTipCalc);
  ui->button1093->setToolTip(xdmsdmsg::kTipSummary);
  connect(ui->button1094, &QPushButton::clicked, this, [this] { OnCalculate(); });
  connect(ui->button1093, &QPushButton::clicked, this, [this] { OnSummaryTable(); });
  // Has to run while the selector still names the old specimen, because SaveSummary takes its key
  // from there.
  ui->selector->beforeMove = [this] { return LeaveSpecimen(); };
  connect(ui->selector, &CSpecimenSelector::specimenChanged, this, [this] {
    m_bChanged = false;
    FilterGridToSpecimen(false);
  });
  connect(ui->tab1048, &QTabBar::currentChanged, this, [this](int page) {
    if (!m_bLoading) SelectPage(page);
  });
  for (QComboBox* c : {ui->combo1146, ui->combo1147, ui->combo1149})
    connect(c, &QComboBox::editTextChanged, this, [this] {
      if (!m_bLoading) m_bChanged = true;
    });
  connect(ui->date1098, &QDateEdit::dateChanged, this, [this] {
    if (!m_bLoading) m_bChanged = true;
  });
  // The date and the staff are stored as they are left.
  StoreWhenLeft({ui->combo1146, ui->combo1147, ui->combo1149, ui->date1098},
                [this] { return m_bLoading || !m_bChanged || SaveSummary(); });
}

CDlgXDMSD::~CDlgXDMSD() {
  // Comes before the ui is deleted, since a last save still reads the date, the staff boxes and
  // the selector.
  FinishOnce();
  delete ui;
}

QString CDlgXDMSD::Table() const { return m_nPage == 0 ? QStringLiteral("XDMinMiDu") : QStringLiteral("XDMaxMiDu"); }

// Field("GMD") gives MINXDMD_GMD on page 0 and MAXXDMD_GMD on page 1, so a result depends on the
// page at the time of the call.
QString CDlgXDMSD::Field(const char* suffix) const {
  return (m_nPage == 0 ? QStringLiteral("MINXDMD_") : QStringLiteral("MAXXDMD_")) + QLatin1String(suffix);
}

bool CDlgXDMSD::HasSpecimen() const { return ui->selector->HasCurrent(); }
int CDlgXDMSD::CurrentIndex() const { return ui->selector->CurrentIndex(); }

void CDlgXDMSD::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  m_nProjectId = formHost().Project().id;
  physforms::FillSelector(ui->selector, QStringLiteral("SY_XDMSD"), false);
  // Filling the combos and setting the tab would otherwise raise the change signals and mark an
  // untouched specimen as edited.
  m_bLoading = true;
  FillStaffCombos({ui->combo1146, ui->combo1147, ui->combo1149});
  ui->tab1048->setCurrentIndex(0);
  m_bLoading = false;
  CreateGrid(ui->frame1075);
  connect(m_pGrid, &CDataGrid::afterDelete, this, [this] { m_bChanged = true; });
  FilterGridToSpecimen(true);
}

void CDlgXDMSD::FilterGridToSpecimen(bool rebuild) {
  if (!m_pGrid) return;
  QVariantList params{QVariant(), QVariant()};
  // Without a specimen both parameters stay null and adding rows is switched off in the call
  // below.
  if (HasSpecimen()) params = {ui->selector->Borehole(), ui->selector->Specimen()};
  if (!InitGrid(Table(), HasSpecimen(), true, true, rebuild, physforms::kSpecimenFilter, {}, {}, {}, params)) AfxMessageBox(kGridFailed.arg(Table()));
  // The two key columns are filled by OnGridAddNew; typing over them would move a determination to
  // another specimen.
  for (const QString& f : {QStringLiteral("ZKBH"), QStringLiteral("SYBH")})
    if (m_pGrid->ColumnIndex(f) >= 0) m_pGrid->Column(f).SetLocked(true);
  // Both values are loaded before the averages, because Compute takes m_gs and m_naturalDry from
  // the members.
  LoadNaturalState(0);
  LoadNaturalState(1);
  ShowAverages(true);
  m_pGrid->setFocus();
}

void CDlgXDMSD::SelectSpecimen(int index) { ui->selector->MoveTo(index); }

bool CDlgXDMSD::LeaveSpecimen() {
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  if (m_bChanged) SaveSummary();
  return true;
}

void CDlgXDMSD::SelectPage(int page) {
  if (page == m_nPage || page < 0 || page > 1) return;
  // A row the database refuses keeps the page where it is, with the reason.
  if (!CGridPageLeave::CommitPendingRow(this, m_pGrid)) {
    // On a click the tab bar has already moved, so a refusal must set it back. The flag keeps that
    // correction from calling SelectPage again.
    m_bLoading = true;
    ui->tab1048->setCurrentIndex(m_nPage);
    m_bLoading = false;
    return;
  }
  // A type mismatch noted by the grid holds the page as well. The error is reset here, so the next
  // attempt is judged afresh.
  if (m_nGridError == kErrTypeMismatch) {
    m_nGridError = -1;
    m_bLoading = true;
    ui->tab1048->setCurrentIndex(m_nPage);
    m_bLoading = false;
    return;
  }
  // Set before the grid is filtered, because Table() and Field() follow it; the columns are
  // rebuilt as the two tables use different field names.
  m_nPage = page;
  m_bLoading = true;
  ui->tab1048->setCurrentIndex(page);
  m_bLoading = false;
  FilterGridToSpecimen(true);
}


void CDlgXDMSD::LoadNaturalState(int kind) {
  if (!HasSpecimen()) {
    m_gs.reset();
    m_naturalDry.reset();
    ui->edit1114->clear();
    ui->edit1151->clear();
    return;
  }
  const physforms::Specimen sp = physforms::ShownSpecimen(ui->selector);
  const QVariantList key{formHost().Project().id, sp.borehole, sp.specimen};
  CADODataBase& db = formHost().ProjectDb();
  // Keeps three outcomes apart: false when the query cannot be opened, found false when the
  // specimen has no row, and found true with the value of its first column.
  auto read = [&](const QString& sql, bool* found, physcalc::Cell* value) {
    CADORecordset rs(&db);
    if (!rs.Open(sql, key)) return false;
    *found = !rs.IsEOF();
    if (*found) *value = physcalc::cellFromVariant(rs.GetFieldValue(0));
    return true;
  };
  if (kind == 0) {
    bool found = false;
    physcalc::Cell gs;
    if (!read(QStringLiteral("select BZ_BZV from BiZhong where GCSY = ? and ZKBH = ? and SYBH = ?"), &found, &gs)) return;
    if (!found) OutputMessage(xdmsdmsg::kNoGs.arg(sp.borehole, sp.specimen));
    // A value below kBlank counts as no specific gravity, just like a missing row. Others are
    // taken at two places, the same number the edit shows.
    m_gs = gs && *gs >= physcalc::kBlank ? physcalc::Cell(physcalc::asWritten(*gs, 2)) : std::nullopt;
    ui->edit1114->setText(fixed2(m_gs));
    return;
  }
  bool foundDensity = false, foundMoisture = false;
  physcalc::Cell density, moisture;
  if (!read(QStringLiteral("select MD_MDV from MiDu where GCSY = ? and ZKBH = ? and SYBH = ?"), &foundDensity, &density)) return;
  if (!foundDensity) OutputMessage(xdmsdmsg::kNoDensity.arg(sp.borehole, sp.specimen));
  if (!read(QStringLiteral("select HSL_HSLV from HanShuiLv where GCSY = ? and ZKBH = ? and SYBH = ?"), &foundMoisture, &moisture))
    return;
  if (!foundMoisture) OutputMessage(xdmsdmsg::kNoMoisture.arg(sp.borehole, sp.specimen));
  // An absent value is read as 0 here, so a specimen without a density record is compared with
  // kBlank in the same way as one whose stored density is zero.
  if (density.value_or(0) < physcalc::kBlank || moisture.value_or(0) < physcalc::kBlank) OutputMessage(xdmsdmsg::kZeroState);
  m_naturalDry = physcalc::naturalDryDensity(density, moisture);
  ui->edit1151->setText(fixed2(m_naturalDry));
}

void CDlgXDMSD::OnColUpdatedGrid(CTestGridCtrl* grid, int column) {
  m_bChanged = true;
  RecalcRow(column);
}

// The column is ignored: the whole row is worked out again from its mass, volume and dry density
// cells, whichever of them changed.
void CDlgXDMSD::RecalcRow(int) {
  if (!m_pGrid || m_pGrid->CurrentRow() < 0) return;
  using physforms::CellOf;
  // The loosest state has the largest void ratio, hence MAXKXB on the minimum page. With e = Gs/ρd
  // - 1 and Gs 2.65, a dry density of 1.40 gives 0.893 and one of 1.70 gives 0.559.
  const physcalc::DryDensityRow in{CellOf(m_pGrid, Field("SYZL")), CellOf(m_pGrid, Field("SYTJ")), CellOf(m_pGrid, Field("GMD")),
                                   CellOf(m_pGrid, m_nPage == 0 ? Field("MAXKXB") : Field("MINKXB"))};
  const auto out = physcalc::recalcDryDensityRow(in, m_gs.value_or(0.0));
  for (const QString& m : out.messages) OutputMessage(m);
  physforms::SetCell(m_pGrid, Field("GMD"), out.row.dryDensity);
  physforms::SetCell(m_pGrid, m_nPage == 0 ? Field("MAXKXB") : Field("MINKXB"), out.row.voidRatio);
}

void CDlgXDMSD::OnGridAddNew(CTestGridCtrl* grid) {
  if (!grid || !HasSpecimen()) return;
  CTestGridCtrl& g = *grid;
  const physforms::Specimen sp = physforms::ShownSpecimen(ui->selector);
  // Determinations are numbered from 1, as in the other grids.
  int sequence = 1;
  // The first determination on a page gets SYCY = -1 and keeps number 1; later ones need the query
  // below.
  if (g.RecordCount() == 0) {
    g.Column(Field("SYCY")).SetValue(-1);
  } else {
    CADORecordset rs(&formHost().ProjectDb());
    if (!rs.Open(QStringLiteral("select max(%1) as MAXSYXH from %2 where GCSY = ? and ZKBH = ? and SYBH = ?").arg(Field("SYXH"), Table()),
                 {formHost().Project().id, sp.borehole, sp.specimen})) {
      OutputMessage(xdmsdmsg::kRecordFailed);
      return;
    }
    // Uses the highest number, not the row count: with 1, 2 and 3 entered and 2 deleted, a count
    // would give 3 again, while this gives 4. Where no maximum comes back, the default 0 leads to
    // 1.
    sequence = rs.GetInt(QStringLiteral("MAXSYXH"), 0) + 1;
  }
  g.Column(QStringLiteral("ZKBH")).SetValue(sp.borehole);
  g.Column(QStringLiteral("SYBH")).SetValue(sp.specimen);
  g.Column(Field("SYXH")).SetValue(sequence);
  CPEDAFormView::OnGridAddNew(grid);
}

// Reads the determinations of both pages from the database, whichever is shown, so a row still
// being typed has no part in it until it is written. The result is reset first, which leaves all
// values empty without a specimen.
void CDlgXDMSD::Compute() {
  m_result = physcalc::RelativeDensityResult();
  if (!HasSpecimen()) return;
  const physforms::Specimen sp = physforms::ShownSpecimen(ui->selector);
  QList<physforms::SpecimenRows> mins, maxs;
  physforms::ReadDeterminations(QStringLiteral("XDMinMiDu"), QStringLiteral("MINXDMD_SYCY"), QStringLiteral("MINXDMD_GMD"), &mins,
                                sp.borehole, sp.specimen);
  physforms::ReadDeterminations(QStringLiteral("XDMaxMiDu"), QStringLiteral("MAXXDMD_SYCY"), QStringLiteral("MAXXDMD_GMD"), &maxs,
                                sp.borehole, sp.specimen);
  // The reads are limited to one specimen, so the first entry is the one wanted; an empty list
  // means no determinations on that side.
  m_result = physcalc::relativeDensity(mins.isEmpty() ? std::vector<physcalc::Determination>() : mins.front().determinations,
                                       maxs.isEmpty() ? std::vector<physcalc::Determination>() : maxs.front().determinations, m_gs,
                                       m_naturalDry);
}

void CDlgXDMSD::ShowAverages(bool loadStaff) {
  // Compute works from stored rows, so the pending one is written first. If the database refuses
  // it, the figures on screen stay as they were.
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  Compute();
  for (const QString& m : m_result.messages) OutputMessage(m);
  auto showDifference = [](CColorEdit* edit, const physcalc::ParallelResult& p) {
    if (!p.difference) {
      edit->clear();
      return;
    }
    // Black is set explicitly because the edit would otherwise keep the red of an earlier
    // specimen.
    if (physcalc::dryDensityOutOfTolerance(*p.difference))
      edit->SetTextColor(255, 0, 0);
    else
      edit->SetTextColor(0, 0, 0);
    edit->setText(text::formatFixed(*p.difference, 2));
  };
  ui->edit1155->setText(fixed2(m_result.minimum.average));
  showDifference(ui->edit1263, m_result.minimum);
  ui->edit1157->setText(fixed2(m_result.maximum.average));
  showDifference(ui->edit1264, m_result.maximum);
  ui->edit1099->setText(fixed2(m_result.eMax));
  ui->edit1124->setText(fixed2(m_result.eMin));
  ui->edit1126->setText(fixed2(m_result.dr));
  // OnCalculate passes false, so a date or staff name just typed is not overwritten by the stored
  // row before SaveSummary has written it.
  if (!loadStaff || !HasSpecimen()) return;
  const physforms::Specimen sp = physforms::ShownSpecimen(ui->selector);
  // The row as shown is what the next save rests on.
  CHeaderRow& rs = m_summaryRow;
  if (!rs.OpenOn(&formHost().ProjectDb(), QStringLiteral("XDMiDu"), formHost().Project().id, sp.borehole,
                 sp.specimen)) {
    AfxMessageBox(xdmsdmsg::kStaffFailed);
    return;
  }
  m_bLoading = true;
  // The date is the specimen's own: none shows as none, not another specimen's or today's.
  testdate::Show(ui->date1098, rs.IsEOF() ? QString() : rs.GetString(QStringLiteral("XDMD_SYDATE")));
  if (!rs.IsEOF()) {
    ui->combo1146->setEditText(rs.GetString(QStringLiteral("XDMD_SYFZR")));
    ui->combo1147->setEditText(rs.GetString(QStringLiteral("XDMD_JSFZR")));
    ui->combo1149->setEditText(rs.GetString(QStringLiteral("XDMD_XHFZR")));
  }
  m_bLoading = false;
  // Taken once the controls are filled: this is the baseline against which m_summaryRow later
  // tells typed values from merely shown ones.
  m_summaryRow.SetShown(StaffPairs());
}

// Serves both as the baseline and as the values to save, so the two are compared in the same form:
// names trimmed, and an absent date as null instead of an empty text.
QList<QPair<QString, QVariant>> CDlgXDMSD::StaffPairs() const {
  const QString date = testdate::Text(ui->date1098);
  return {{QStringLiteral("XDMD_SYDATE"), date.isEmpty() ? QVariant() : QVariant(date)},
          {QStringLiteral("XDMD_SYFZR"), ui->combo1146->currentText().trimmed()},
          {QStringLiteral("XDMD_JSFZR"), ui->combo1147->currentText().trimmed()},
          {QStringLiteral("XDMD_XHFZR"), ui->combo1149->currentText().trimmed()}};
}

bool CDlgXDMSD::SaveSummary() {
  // Nothing to save counts as success, which lets OnSummaryTable open the table without a
  // specimen.
  if (!HasSpecimen()) return true;
  // The rule run below works from stored determinations, so a pending row has to be in the
  // database first.
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  const physforms::Specimen sp = physforms::ShownSpecimen(ui->selector);
  const QList<QPair<QString, QVariant>> staff = StaffPairs();
  // The row shown gets the staff; a row shown and gone since is told, never
  // made again, and one made since it showed none is refused. A specimen
  // without a row gets one for its determinations (either page's), or for a
  // date or staff typed for it. The results are the test's rule's, worked
  // out in the same transaction from the determinations and the other
  // tests' results as they are stored.
  const bool any = CountSpecimenRows(sp.borehole, sp.specimen, QStringLiteral("XDMinMiDu")) > 0 ||
                   CountSpecimenRows(sp.borehole, sp.specimen, QStringLiteral("XDMaxMiDu")) > 0;
  const auto results = [&](bool) {
    return physforms::WriteInTransaction(QStringLiteral("XDMiDu"), [&](physforms::ResultStore& store) {
      return storedresults::Run(store, xdmsdmsg::kRule, {formHost().Project().id, sp.borehole, sp.specimen});
    });
  };
  // The last list holds the values for a row yet to be made. One minimum determination is enough
  // to pass the staff even if nothing was typed; with no determinations and nothing typed it is
  // empty.
  if (!SaveShownRow(m_summaryRow, staff, {},
                    any || m_summaryRow.Typed(staff) ? staff : QList<QPair<QString, QVariant>>{}, results)) {
    // The pane has the reason; a table that cannot be read is said in a box too.
    QString unread;
    // A negative count means the table itself could not be read, so loading it again would be
    // pointless. In the other cases the stored row is shown again, and false tells the caller that
    // nothing was settled.
    if (!m_summaryRow.Refused() && m_summaryRow.StoredRows(&unread) < 0) {
      AfxMessageBox(xdmsdmsg::kSummaryFailed);
      return false;
    }
    ShowAverages(true);
    return false;
  }
  // Moves the baseline only after a successful save, so the next one compares with what is now
  // stored.
  m_summaryRow.SetShown(staff);
  m_bChanged = false;
  return true;
}

void CDlgXDMSD::OnCalculate() {
  // Shows the new figures first, writing a pending row on the way, then stores the date and staff
  // and lets the rule work out the stored results.
  ShowAverages(false);
  SaveSummary();
}

void CDlgXDMSD::OnSummaryTable() {
  // The summary table opens only once this specimen's own data is stored.
  if (!SaveSummary()) return;
  RunOnMainWindow(cmd::RelativeDensitySummary);
}

void CDlgXDMSD::RefreshGrid() {
  const bool same = physforms::RefillSelector(ui->selector, QStringLiteral("SY_XDMSD"), false);
  if (!m_pGrid) return;
  if (same) {
    CPEDAFormView::RefreshGrid();
  } else {
    // The selector now stands on another specimen, while the pending row and typed staff belong to
    // the former one. Both are dropped, since saving now would use the new specimen's key.
    if (m_pGrid->DataChanged()) m_pGrid->CancelUpdate();
    m_bChanged = false;
    FilterGridToSpecimen(false);
  }
}

void CDlgXDMSD::FinishOnce() {
  if (m_bFinished) return;
  // Set before the work starts: closing runs this from closeEvent and the destructor calls it
  // again, and the second call must do nothing.
  m_bFinished = true;
  // Receives the project the form was opened for, as the current project may have changed since.
  // When it returns false the summary is not saved either.
  if (!physforms::SettleForClosing(m_pGrid, m_nProjectId)) return;
  if (m_bChanged) SaveSummary();
}

void CDlgXDMSD::closeEvent(QCloseEvent* event) {
  FinishOnce();
  CPEDAFormView::closeEvent(event);
}

