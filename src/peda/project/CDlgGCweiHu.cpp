/*
 * Lets the user correct, delete, back up and restore projects from a grid over the project table.
 * Edits pass two guards: the cell is refused before typing starts, and a typed project number is
 * checked before it enters the row. Delete and backup take their projects from SelectedProjects()
 * and hand them to m_maintenance. Deleting and restoring change the table without going through
 * the grid, so both end in ReloadRows(). The grid is set up in OnInitialUpdate(), not in the
 * constructor, hence the tests of m_pGrid.
 */
#include "peda/project/CDlgGCweiHu.h"

#include <QStyle>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/ButtonImages.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgGCweiHu.h"

namespace {
namespace gcweihumsg {
const QString kOpenProjectLocked = QStringLiteral("该工程已经打开,不能修改工程名称或工程编号!");
const QString kNothingSelected = QStringLiteral("未选中工程,请用行选择的方法选中要删除的工程!");
const QString kDeleteQuestion = QStringLiteral("本操作将删除选定的工程和与其关联的所有试验数据!\n确定要执行删除操作吗?");
const QString kCannotDeleteOpen = QStringLiteral("工程维护提示:不能删除当前已经打开的工程!");
// Which project stayed, and which went.
const QString kOpenKept = QStringLiteral("工程%1没有删除.");
const QString kDeleted = QStringLiteral("工程维护提示:已删除工程%1.");
const QString kNothingToBackUp = QStringLiteral(
    "工程信息提示:没有选中工程,请先点击表格最左侧的灰色列选择需备份的工程!同时按住shift键可选择多个工程.");
const QString kNumberEmpty = QStringLiteral("工程编号不能为空!");
const QString kNumberExists = QStringLiteral("已经存在相同编号的工程!请更改工程编号。");
const QString kCaption = QStringLiteral("提示");
}  // namespace gcweihumsg
const QString kTable = QStringLiteral("GongCheng");
}  // namespace

CDlgGCweiHu::CDlgGCweiHu(QWidget* parent)
    : CPEDAFormView(parent), m_maintenance(this), m_ui(std::make_unique<Ui::CDlgGCweiHu>()) {
  m_ui->setupUi(this);
  buttonimages::SetButtonImage(m_ui->button2, 187);
  buttonimages::SetButtonImage(m_ui->button3, 188);
  buttonimages::SetButtonImage(m_ui->button4, 189);
  connect(m_ui->button2, &QPushButton::clicked, this, [this] { DoGridCommand(OpDeleteRows); });
  connect(m_ui->button3, &QPushButton::clicked, this, [this] { BackupProjects(); });
  connect(m_ui->button4, &QPushButton::clicked, this, [this] { RestoreProjects(); });
}

// Defined here because the header only declares Ui::CDlgGCweiHu, and the unique_ptr needs the
// complete type to delete it.
CDlgGCweiHu::~CDlgGCweiHu() = default;

void CDlgGCweiHu::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  CreateGrid(m_ui->static1116);
  connect(&m_wndGrid, &CDataGrid::beforeColUpdate, this, &CDlgGCweiHu::OnBeforeColUpdate);
  m_wndGrid.raise();
  // Every project, editable and deletable; new projects come from the new-project dialog.
  if (!InitGrid(kTable, false, true, true, true)) ui::messageBox(kGridFailed.arg(kTable), MB_OK, this);
}

namespace {
// The open project's number and name are not changed while it is open.
bool gcOpenProjectName(CTestGridCtrl* grid, int row, int column) {
  if (!grid || !hasFormHost()) return false;
  const QString field = grid->Column(column).DataField();
  if (field != QLatin1String("GC_GCMC") && field != QLatin1String("GCBH")) return false;
  // A null id would become 0 in toInt() and could then match a project id, so it is tested first.
  const QVariant id = grid->Column(QStringLiteral("GCSY")).CellValue(row);
  return !id.isNull() && id.toInt() == formHost().Project().id;
}
}  // namespace

bool CDlgGCweiHu::RefusesCell(CTestGridCtrl* grid, int row, int column) const {
  return gcOpenProjectName(grid, row, column) || CPEDAFormView::RefusesCell(grid, row, column);
}

// Sets no cancel of its own: the base class decides, and this only tells the user why when the
// open project's lock is the reason.
void CDlgGCweiHu::OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) {
  CPEDAFormView::OnGridBeforeColEdit(grid, row, column, key, cancel);
  if (cancel && gcOpenProjectName(grid, row, column)) OutputMessage(gcweihumsg::kOpenProjectLocked);
}

void CDlgGCweiHu::OnBeforeColUpdate(int column, const QVariant& value, bool* cancel) {
  if (!m_pGrid || m_pGrid->Column(column).DataField().compare(QLatin1String("GCBH"), Qt::CaseInsensitive) != 0) return;
  const QString number = value.toString().trimmed();
  if (number.isEmpty()) {
    ui::messageBox(gcweihumsg::kNumberEmpty, MB_OK, this);
    *cancel = true;
    return;
  }
  CADORecordset rs(&formHost().ProjectDb());
  const QVariant id = m_pGrid->Column(QStringLiteral("GCSY")).Value();
  // The row's own id is left out, so project 4 may keep its number P4 while any other project is
  // refused it. IS NOT also works when the id is null, where <> would match no row at all.
  if (rs.Open(QStringLiteral("select GCSY from GongCheng where GCBH = ? and GCSY IS NOT ?"), {number, id}) && !rs.IsEOF()) {
    ui::messageBox(gcweihumsg::kNumberExists, MB_OK, this);
    *cancel = true;
  }
}

QList<ProjectRef> CDlgGCweiHu::SelectedProjects() const {
  QList<ProjectRef> out;
  if (!m_pGrid) return out;
  CTestGridCtrl& g = *m_pGrid;
  for (qint64 bookmark : g.SelectedBookmarks()) {
    const int row = g.RowOfBookmark(bookmark);
    // A selected row that the grid no longer holds has no position and is passed over.
    if (row < 0) continue;
    out << ProjectRef{g.Column(QStringLiteral("GCSY")).CellValue(row).toInt(), g.Column(QStringLiteral("GCBH")).CellValue(row).toString(),
                      g.Column(QStringLiteral("GC_GCMC")).CellValue(row).toString()};
  }
  return out;
}

namespace {
// "【工程4】(编号P4)": a project as the pane lines name it.
QString namedProject(const ProjectRef& p) {
  // Both texts go into one arg() call, so that a "%2" inside a project name is not replaced by the
  // number.
  return p.name.isEmpty() ? QStringLiteral("(编号%1)").arg(p.number)
                          : QStringLiteral("【%1】(编号%2)").arg(p.name, p.number);
}
}  // namespace

void CDlgGCweiHu::DeleteRows() {
  if (!m_pGrid) return;
  CTestGridCtrl& g = *m_pGrid;
  if (g.IsBeforeFirst() || g.IsAfterLast() || !g.AllowDelete()) return;
  QList<ProjectRef> projects = SelectedProjects();
  if (projects.isEmpty()) {
    g.setFocus();
    OutputMessage(gcweihumsg::kNothingSelected);
    return;
  }
  // The open project stays whatever the answer; the others go on.
  QList<ProjectRef> kept;
  for (auto it = projects.begin(); it != projects.end();) {
    if (it->number == formHost().Project().number) {
      kept << *it;
      // erase() already gives the next project, so the iterator is stepped only in the other
      // branch.
      it = projects.erase(it);
    } else {
      ++it;
    }
  }
  auto sayKept = [&] {
    for (const ProjectRef& p : kept)
      OutputMessage(gcweihumsg::kCannotDeleteOpen + gcweihumsg::kOpenKept.arg(namedProject(p)));
  };
  if (projects.isEmpty()) {
    // Nothing to ask about: the open project alone is refused at once.
    sayKept();
    g.setFocus();
    return;
  }
  if (ui::messageBox(gcweihumsg::kDeleteQuestion, gcweihumsg::kCaption, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, this) != IDOK) {
    g.setFocus();
    return;
  }
  // The rows go by the project's own statements, then the grid reads the table again.
  g.ReleaseRows();
  QStringList deleted;
  for (const ProjectRef& p : projects) {
    // The first failure ends the run: if P2 of P1, P2 and P3 fails, P1 is reported as deleted and
    // P3 is not tried.
    if (!m_maintenance.DeleteProject(p.id, p.number)) break;  // it has said why
    deleted << namedProject(p);
  }
  if (!deleted.isEmpty()) OutputMessage(gcweihumsg::kDeleted.arg(deleted.join(QStringLiteral("、"))));
  sayKept();
  // Needed after a failure too, since the grid let go of its rows before the first deletion.
  ReloadRows();
  g.ClearSelectedRows();
  g.setFocus();
}

bool CDlgGCweiHu::BackupProjects() {
  const QList<ProjectRef> projects = SelectedProjects();
  if (projects.isEmpty()) {
    OutputMessage(gcweihumsg::kNothingToBackUp);
    return false;
  }
  return m_maintenance.BackupProjects(projects);
}

bool CDlgGCweiHu::RestoreProjects() {
  // An edit still pending is written first, because the reload below reads the rows again. If it
  // cannot be written, the restore does not start.
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return false;
  const bool ok = m_maintenance.RestoreProjects();
  ReloadRows();
  return ok;
}

void CDlgGCweiHu::ReloadRows() {
  if (!m_pGrid) return;
  CTestGridCtrl& g = *m_pGrid;
  // The recordset is read again before the grid binds to it, so that the grid shows the new rows
  // and not the old ones.
  g.m_rs.Requery();
  g.Rebind();
}
