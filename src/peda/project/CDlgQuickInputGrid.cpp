/*
 * Shows a project's specimens with their routine test readings as one editable grid over the
 * temporary table temp.QuickInput. quickentry::Prepare fills these working rows from the test
 * summaries, and triggers carry an edited row back to the summaries by its specimen key. The form
 * therefore has to make the working rows again, or patch them, whenever specimens or summaries
 * change elsewhere, and it puts this off while a row is being typed. m_estimated, read after each
 * Prepare, says which gravities are marked as estimates. A button calculates plasticity and
 * gravity from the formulas of the project's configuration set.
 */
#include "peda/project/CDlgQuickInputGrid.h"

#include "peda/core/CFieldInfo.h"
#include "peda/core/FormHost.h"
#include "peda/core/OpenProject.h"
#include "peda/core/Commands.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/SpecimenWrites.h"
#include "peda/project/GravityFormula.h"
#include "peda/project/QuickEntry.h"
#include "platform/text/Numbers.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/ButtonImages.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgQuickInputGrid.h"

#include <QColor>
#include <QTimer>
#include <algorithm>

namespace {
namespace quickinputmsg {
const QString kInitFailed = QStringLiteral("常规物理指标快速录入表格初始化失败!");
const QString kNotChecked = QStringLiteral("比重经验公式表没有经过数据检查!请首先对经验公式表进行数检!");
const QString kOverwrite = QStringLiteral("计算出来的比重值会覆盖表格中原有数据。是否继续?");
const QString kNoFormulas = QStringLiteral("比重经验公式表中没有记录,无法根据经验公式进行计算!");
const QString kCommitQuestion = QStringLiteral("数据记录已被修改,是否提交?");
const QString kCommitCaption = QStringLiteral("数据检查");
const QString kCalcFailed = QStringLiteral("常规物理指标快速录入:塑性指数和比重没能保存!(%1)");
const QString kWhere = QStringLiteral("常规物理指标快速录入");
}  // namespace quickinputmsg

// These columns say which specimen a row belongs to. They are locked because ZKBH and SYBH are the
// key a row is written back by, and a changed key would point its readings at another specimen.
const QStringList kKeyColumns = {QStringLiteral("ZKBH"), QStringLiteral("SYBH"), QStringLiteral("SNBH"), QStringLiteral("SYSD")};
}  // namespace

CDlgQuickInputGrid::CDlgQuickInputGrid(QWidget* parent) : CPEDAFormView(parent), m_ui(std::make_unique<Ui::CDlgQuickInputGrid>()) {
  m_ui->setupUi(this);
  m_nMinWidth = 100;
  m_nMinHeight = 100;
  buttonimages::SetButtonImage(m_ui->btn1301, 223);
  buttonimages::SetButtonImage(m_ui->btn1174, 286);
  connect(m_ui->btn1301, &QPushButton::clicked, this, &CDlgQuickInputGrid::OnCalcPlasticityAndGravity);
  connect(m_ui->btn1174, &QPushButton::clicked, this, &CDlgQuickInputGrid::OnSetFormulas);
}

CDlgQuickInputGrid::~CDlgQuickInputGrid() {
  // The project database is reached through the form host, so the working rows are dropped only
  // while there is one.
  if (hasFormHost()) quickentry::Drop(formHost().ProjectDb());
}

QPushButton* CDlgQuickInputGrid::CalcButton() const { return m_ui->btn1301; }
QPushButton* CDlgQuickInputGrid::FormulaButton() const { return m_ui->btn1174; }

void CDlgQuickInputGrid::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  CreateGrid(m_ui->static1075);
  // The triggers write a row's values by its specimen key: a row stored for
  // a specimen another program took away reached nothing, and is said so.
  connect(m_wndGrid.Model(), &CRecordsetModel::committed, this, [this](int row, bool) {
    CRecordsetModel* model = m_wndGrid.Model();
    const specimen::Key key{model->Value(row, model->FieldIndex(QStringLiteral("ZKBH"))).toString(),
                            model->Value(row, model->FieldIndex(QStringLiteral("SYBH"))).toString()};
    // A row with an incomplete key cannot be looked up and is treated like a normal commit.
    if (key.IsComplete() &&
        !specimenwrite::SpecimenExists(formHost().ProjectDb(), formHost().Project().id, key.borehole, key.specimen))
      QTimer::singleShot(0, this, [this, key] { refuseGoneSpecimen(key); });
    else
      QTimer::singleShot(0, this, [this] { showWhatFollowed(); });
  });
  QString error;
  if (!quickentry::Prepare(formHost().ProjectDb(), formHost().Project().id, &error)) {
    OutputMessage(error);
    AfxMessageBox(quickinputmsg::kInitFailed);
    return;
  }
  // Reads the estimates after Prepare and before the grid is built, so the cell marks match the
  // first rows shown.
  quickentry::EstimatedGravities(formHost().ProjectDb(), formHost().Project().id, &m_estimated);
  SetUseCustomSql(true);
  SetCustomSql(quickentry::GridSql());
  // The user may change rows but not add or delete them: which specimens appear is decided by the
  // working rows.
  if (!SetupColumns(quickentry::kTable, false, false, true, true)) AfxMessageBox(quickinputmsg::kInitFailed);
}

// Brings the values the triggers changed into view after a commit. By the time the timer fires the
// user may already be typing in the next row; then nothing is read again, so that the typing is
// not disturbed.
void CDlgQuickInputGrid::showWhatFollowed() {
  if (!m_pGrid || m_wndGrid.DataChanged() || m_wndGrid.IsEditActive()) return;
  remakeWorkingRows();
  RequeryKeepingRow();
}

bool CDlgQuickInputGrid::IsEstimatedGravity(int row) const {
  // The row may come from a bookmark lookup or a mouse position, so it is checked against the
  // record count before any cell is read.
  if (!m_pGrid || row < 0 || row >= m_pGrid->RecordCount()) return false;
  const specimen::Key key = {m_pGrid->Column(QStringLiteral("ZKBH")).CellValue(row).toString(),
                             m_pGrid->Column(QStringLiteral("SYBH")).CellValue(row).toString()};
  return m_estimated.contains(quickentry::EstimateKey(key.borehole, key.specimen));
}

void CDlgQuickInputGrid::OnFetchCellStyleGrid(CTestGridCtrl* grid, qint64 bookmark, int column, CGridStyle& style) {
  // compare returns 0 on a match, so a nonzero result means another column, which keeps its normal
  // style.
  if (!grid || grid != m_pGrid || grid->Column(column).DataField().compare(QLatin1String("BZ_BZV"), Qt::CaseInsensitive))
    return;
  if (!IsEstimatedGravity(grid->RowOfBookmark(bookmark))) return;
  style.foreground = QColor(0, 0, 192);
  style.background = QColor(226, 234, 248);
}

// The base sets its tip first; for an estimated gravity the text is then replaced by the one that
// explains the estimate.
void CDlgQuickInputGrid::OnFetchCellTipsGrid(CTestGridCtrl* grid, int pane, int column, int row, QString& tip) {
  CPEDAFormView::OnFetchCellTipsGrid(grid, pane, column, row, tip);
  if (!grid || grid != m_pGrid || column < 0 ||
      grid->Column(column).DataField().compare(QLatin1String("BZ_BZV"), Qt::CaseInsensitive) || !IsEstimatedGravity(row))
    return;
  tip = quickentry::EstimateTip(grid->Column(column).CellValue(row));
}

bool CDlgQuickInputGrid::SetupColumns(const QString& table, bool allowAdd, bool allowDelete, bool allowUpdate, bool rebuild) {
  const bool built = InitGrid(table, allowAdd, allowDelete, allowUpdate, rebuild);
  if (built) lockKeyColumns();
  // Makes the grid ask OnFetchCellStyleGrid about this column, without which the estimate colours
  // would not appear. The column is looked up first because the built grid may not have it.
  if (built && m_wndGrid.ColumnIndex(QStringLiteral("BZ_BZV")) >= 0) m_wndGrid.Column(QStringLiteral("BZ_BZV")).SetFetchStyle(true);
  return built;
}

void CDlgQuickInputGrid::lockKeyColumns() {
  for (const QString& field : kKeyColumns) m_wndGrid.Column(field).SetLocked(true);
}

void CDlgQuickInputGrid::UnfixColumns() {
  CPEDAFormView::UnfixColumns();
  // Unfixing columns must not open the key to editing, so the locks are set again after the base
  // has done its work.
  lockKeyColumns();
}

void CDlgQuickInputGrid::RefreshGrid() {
  if (!m_pGrid) return;
  CTestGridCtrl& g = *m_pGrid;
  if (g.DataChanged()) {
    if (ui::messageBox(quickinputmsg::kCommitQuestion, quickinputmsg::kCommitCaption, MB_YESNO | MB_ICONQUESTION, this) == IDYES) {
      // When the row cannot be stored, the refresh stops here and the typed values stay in the
      // grid, since making the working rows again would lose them.
      if (!g.Update()) return;
    } else {
      CancelGridEdit();
    }
  }
  // The summaries may have changed in the test forms: the working rows are read from them again.
  remakeWorkingRows();
  CPEDAFormView::RefreshGrid();
}

namespace {
// The specimen of a row of the quick-entry grid.
specimen::Key quickRowKey(CTestGridCtrl* grid, int row) {
  return {grid->Column(QStringLiteral("ZKBH")).CellValue(row).toString(),
          grid->Column(QStringLiteral("SYBH")).CellValue(row).toString()};
}

// A test's column of a row that holds no value yet, for a specimen without that test.
bool quickCellWithoutTest(CTestGridCtrl* grid, int row, int column) {
  // A column without a flag belongs to no test, and a cell that already holds a value stays open
  // to correction. The database is asked only about an empty cell of a test column.
  const QString flag = quickentry::FlagOfColumn(grid->Column(column).DataField());
  if (flag.isEmpty() || !grid->Column(column).CellValue(row).toString().trimmed().isEmpty()) return false;
  return !quickentry::HasTest(formHost().ProjectDb(), formHost().Project().id, quickRowKey(grid, row), flag);
}
}  // namespace

bool CDlgQuickInputGrid::RefusesCell(CTestGridCtrl* grid, int row, int column) const {
  if (!grid || !hasFormHost()) return false;
  // This column is refused in every row, filled or empty, before the test flags are looked at.
  if (grid->Column(column).DataField().compare(QLatin1String("JXHS_SXZS"), Qt::CaseInsensitive) == 0) return true;
  return quickCellWithoutTest(grid, row, column) || CPEDAFormView::RefusesCell(grid, row, column);
}

void CDlgQuickInputGrid::OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) {
  CPEDAFormView::OnGridBeforeColEdit(grid, row, column, key, cancel);
  // Explains a refusal and does not make one: it goes on only when the base has cancelled the edit
  // and a missing test accounts for it.
  if (!cancel || !grid || !quickCellWithoutTest(grid, row, column)) return;
  const specimen::Key specimenKey = quickRowKey(grid, row);
  // The flag is not what is missing when the specimen itself is gone.
  if (!specimenwrite::SpecimenExists(formHost().ProjectDb(), formHost().Project().id, specimenKey.borehole,
                                     specimenKey.specimen)) {
    // Runs after the grid is done with this edit event, because it opens a box and reads the rows
    // again.
    QTimer::singleShot(0, this, [this, specimenKey] { refuseGoneSpecimen(specimenKey); });
    return;
  }
  OutputMessage(quickentry::RefusalMessage(grid->Column(column).DataField(), specimenKey));
}

void CDlgQuickInputGrid::OnErrorGrid(CTestGridCtrl* grid, int code, const QString& text, int& response) {
  // Only a failed update whose text carries the kReread marker is handled here; the base reports
  // the rest.
  if (code != kErrUpdate || !grid || !text.contains(quickentry::kReread)) {
    CPEDAFormView::OnErrorGrid(grid, code, text, response);
    return;
  }
  // The message starts at the kRowRefused marker, which cuts off what the database puts before it.
  // With the marker at position 12 the text is taken from 12; without it indexOf gives -1, which
  // max turns into 0, so the whole text is kept.
  const QString line = QStringLiteral("%1:试样%2-%3:")
                           .arg(quickinputmsg::kWhere, grid->Column(QStringLiteral("ZKBH")).Text(),
                                grid->Column(QStringLiteral("SYBH")).Text()) +
                       text.mid(std::max<qsizetype>(0, text.indexOf(quickentry::kRowRefused))).trimmed();
  OutputMessage(line);
  ui::messageBox(line, MB_OK | MB_ICONWARNING, this);
  m_nGridError = code;
  response = 0;
  QTimer::singleShot(0, this, [this] { rereadWorkingRows(); });
}

void CDlgQuickInputGrid::refuseGoneSpecimen(const specimen::Key& key) {
  const QString text = specimenwrite::GoneText(quickinputmsg::kWhere, key.borehole, key.specimen);
  OutputMessage(text);
  AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
  rereadWorkingRows();
}

void CDlgQuickInputGrid::rereadWorkingRows() {
  // The pending values are dropped first. They belong to a working row that is about to be
  // replaced, and storing them would meet the same refusal again.
  if (m_wndGrid.DataChanged()) CancelGridEdit();
  remakeWorkingRows();
  RequeryKeepingRow();
}

void CDlgQuickInputGrid::OnProjectChanged(const ProjectChange& change) {
  CADODataBase& db = formHost().ProjectDb();
  // The working rows carry the specimen keys the triggers write by.
  // A rename moves the summary rows with their specimen, which raises their
  // versions: the working row takes them as they now stand.
  if (change.kind == ProjectChange::SpecimensRenamed)
    for (const auto& r : change.renamed) {
      // The key is changed first, because the version update that follows finds the row by its new
      // key.
      db.Execute(
          QStringLiteral("UPDATE temp.QuickInput SET ZKBH = ?, SYBH = ? WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
          {r.second.borehole, r.second.specimen, change.project, r.first.borehole, r.first.specimen});
      // arg puts the same key match into all four subselects. A specimen with no row in one of the
      // tables gets NULL as that version.
      db.Execute(QStringLiteral(
                     "UPDATE temp.QuickInput SET "
                     "HSL_V = (SELECT ROWVER FROM HanShuiLv t WHERE %1), MD_V = (SELECT ROWVER FROM MiDu t WHERE %1), "
                     "BZ_V = (SELECT ROWVER FROM BiZhong t WHERE %1), "
                     "JXHS_V = (SELECT ROWVER FROM JieXianHanShuiLv t WHERE %1) "
                     "WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?")
                     .arg(QStringLiteral(
                         "t.GCSY = QuickInput.GCSY AND t.ZKBH = QuickInput.ZKBH AND t.SYBH = QuickInput.SYBH")),
                 {change.project, r.second.borehole, r.second.specimen});
    }
  if (change.kind == ProjectChange::SpecimensDeleted)
    for (const specimen::Key& k : change.specimens)
      db.Execute(QStringLiteral("DELETE FROM temp.QuickInput WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"),
                 {change.project, k.borehole, k.specimen});
  // The base comes last, so that whatever it reads finds the working rows already renamed or
  // deleted.
  CPEDAFormView::OnProjectChanged(change);
}

void CDlgQuickInputGrid::OnTablesStored(const QSet<QString>& tables) {
  // Its own writes go through the working rows, which hold them already.
  bool summaries = tables.contains(AnyTable());
  // A summary table counts when quickinput is not in the same set. For example, {midu} makes the
  // working rows again, while {midu, quickinput} is this grid's own write and goes to the base.
  for (const char* t : {"hanshuilv", "midu", "bizhong", "jiexianhanshuilv"})
    summaries = summaries || (tables.contains(QLatin1String(t)) && !tables.contains(QStringLiteral("quickinput")));
  if (!summaries || !m_pGrid) {
    CPEDAFormView::OnTablesStored(tables);
    return;
  }
  if (m_wndGrid.DataChanged() || m_wndGrid.IsEditActive()) {
    // The reading being typed is written to its own row first.
    m_bRemakeDue = true;
    RequeryKeepingRow();
    return;
  }
  remakeWorkingRows();
  RequeryKeepingRow();
}

void CDlgQuickInputGrid::FollowProjectChange(const ProjectChange& change) {
  // New specimens and changed tests: the working rows are made from the
  // summaries again (after a row being typed), before the base looks at
  // how the rows under the cursor moved.
  const bool remake = change.kind == ProjectChange::SpecimensAdded || change.kind == ProjectChange::TestsTicked ||
                      change.kind == ProjectChange::TestsUnticked || change.kind == ProjectChange::Imported;
  // Renames and deletions are not in the list because OnProjectChanged has already patched the
  // working rows for them.
  if (!remake) return;
  if (m_wndGrid.DataChanged() || m_wndGrid.IsEditActive()) {
    // The reading being typed is written to its own row first; the grid
    // holds its rows until then (BeforeHeldRowsRead makes them again).
    m_bRemakeDue = true;
    RequeryKeepingRow();
    return;
  }
  remakeWorkingRows();
  RequeryKeepingRow();
}

void CDlgQuickInputGrid::BeforeHeldRowsRead() {
  // Held rows are also read when nothing in the summaries changed; the flag keeps the working rows
  // from being made again for nothing.
  if (m_bRemakeDue) remakeWorkingRows();
}

void CDlgQuickInputGrid::remakeWorkingRows() {
  // Cleared here and not by the callers, so that any path that makes the rows again also settles a
  // remake still due. If Prepare fails, the error goes to the output and the estimates are read
  // all the same.
  m_bRemakeDue = false;
  QString error;
  if (!quickentry::Prepare(formHost().ProjectDb(), formHost().Project().id, &error)) OutputMessage(error);
  quickentry::EstimatedGravities(formHost().ProjectDb(), formHost().Project().id, &m_estimated);
}

void CDlgQuickInputGrid::OnCalcPlasticityAndGravity() {
  if (!m_pGrid) return;
  // The formula table must have passed its data check in this run of the program before anything
  // is calculated from it.
  if (!g_bFormulaTableChecked) {
    AfxMessageBox(quickinputmsg::kNotChecked);
    return;
  }
  // No is the default button, as the calculation replaces gravities already in the table.
  if (AfxMessageBox(quickinputmsg::kOverwrite, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  // The row being typed is stored first, so the calculation works with its values; if it cannot be
  // stored, nothing is calculated.
  if (m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  QList<gravityformula::StoredRow> rows;
  if (!gravityformula::ReadRows(formHost().ConfigDb(), formHost().Project().configSet, &rows)) return;
  if (rows.isEmpty()) {
    AfxMessageBox(quickinputmsg::kNoFormulas);
    return;
  }
  QString error;
  if (!quickentry::Calculate(formHost().ProjectDb(), formHost().Project().id, gravityformula::ToFormulaRows(rows),
                             nullptr, &error))
    OutputMessage(quickinputmsg::kCalcFailed.arg(error));
  // Refreshes after a failure too, so the grid shows what the database holds. No commit question
  // comes up, because the pending row was stored above.
  RefreshGrid();
}

void CDlgQuickInputGrid::OnSetFormulas() {
  RunOnMainWindow(cmd::ConfigFormulas);
}

