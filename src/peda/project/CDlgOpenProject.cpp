/*
 * Lets the user pick a project from one table widget that two tabs share. The recent projects are
 * looked up once while the dialog is built; the full list is read when its tab is first opened and
 * then kept. ShowTab refills the widget from the string lists of the chosen tab, and OnOK takes
 * the number and name from the widget's selected row and asks the database for the id.
 */
#include "peda/project/CDlgOpenProject.h"

#include <QEvent>
#include <QHeaderView>

#include "peda/core/FormHost.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/ui/ButtonImages.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgOpenProject.h"

namespace {
namespace openprojectmsg {
const QString kNoDatabase = QStringLiteral("打不开工程数据库");
const QString kNoSelection = QStringLiteral("没有选中工程");
}  // namespace openprojectmsg
const int kRecentTab = 0;
const int kAllTab = 1;
}  // namespace

CDlgOpenProject::CDlgOpenProject(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CDlgOpenProject>()) {
  m_ui->setupUi(this);
  buttonimages::SetButtonImage(m_ui->IDOK, 143);
  buttonimages::SetButtonImage(m_ui->IDCANCEL, 146);
  OnInitDialog();
}

CDlgOpenProject::~CDlgOpenProject() = default;

void CDlgOpenProject::OnInitDialog() {
  m_ui->tab1082->addTab(QStringLiteral("最近工程"));
  m_ui->tab1082->addTab(QStringLiteral("现存工程"));
  m_ui->tab1082->setExpanding(false);
  m_ui->list1117->setColumnWidth(0, 100);
  m_ui->list1117->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  // Mouse events of a table arrive at its viewport, so the filter is installed there and not on
  // the table itself.
  m_ui->list1117->viewport()->installEventFilter(this);
  // Connected after the tabs are added, because adding the first tab already emits currentChanged;
  // the first fill is the ShowTab call below.
  connect(m_ui->tab1082, &QTabBar::currentChanged, this, &CDlgOpenProject::OnTabChange);

  const QString ini = formHost().GetIniFile();
  if (ini.isEmpty()) return;
  QList<int> ids;
  for (int i = 0; i < 4; ++i) {
    const QString key = QStringLiteral("PROJECT%1").arg(i);
    // The text is tested first, since getInt alone could not tell a missing key from 0. The first
    // empty key ends the list: with PROJECT0 and PROJECT2 set, PROJECT2 is not reached.
    if (profile::getString(QStringLiteral("OPEN"), key, QString(), ini).isEmpty()) break;
    ids << profile::getInt(QStringLiteral("OPEN"), key, 0, ini);
  }
  for (int id : ids) {
    CADORecordset rs(&formHost().ProjectDb());
    if (!rs.Open(QStringLiteral("select GCBH,GC_GCMC from GongCheng where GCSY = ?"), {id})) {
      ui::messageBox(openprojectmsg::kNoDatabase, MB_OK, this);
      break;
    }
    if (rs.IsEOF()) continue;  // deleted, or "-1"
    m_recentNo << rs.GetString(QStringLiteral("GCBH"));
    m_recentName << rs.GetString(QStringLiteral("GC_GCMC"));
  }
  ShowTab(kRecentTab);
}

void CDlgOpenProject::OnTabChange(int index) {
  // An empty m_allNo means not read yet, so later visits to the tab use the kept lists.
  if (index == kAllTab && m_allNo.isEmpty()) {
    ++m_nAllReads;
    CADORecordset rs(&formHost().ProjectDb());
    if (!rs.Open(QStringLiteral("select GCSY,GCBH,GC_GCMC from GongCheng order by GCSY DESC"))) {
      ui::messageBox(openprojectmsg::kNoDatabase, MB_OK, this);
      return;  // the list stays as it is
    }
    if (rs.IsEOF()) return;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      m_allNo << rs.GetString(QStringLiteral("GCBH"));
      m_allName << rs.GetString(QStringLiteral("GC_GCMC"));
      m_allId << rs.GetInt(QStringLiteral("GCSY"));
    }
  }
  ShowTab(index);
}

void CDlgOpenProject::ShowTab(int index) {
  const QStringList& numbers = index == kAllTab ? m_allNo : m_recentNo;
  const QStringList& names = index == kAllTab ? m_allName : m_recentName;
  QTableWidget* list = m_ui->list1117;
  list->clearSelection();
  list->setRowCount(0);
  list->setRowCount(static_cast<int>(numbers.size()));
  for (int row = 0; row < numbers.size(); ++row) {
    list->setItem(row, 0, new QTableWidgetItem(numbers[row]));
    list->setItem(row, 1, new QTableWidgetItem(names[row]));
  }
  // No row is preselected, so OK is refused until the user picks one.
  list->setCurrentCell(-1, -1);
  list->clearSelection();
}

bool CDlgOpenProject::eventFilter(QObject* watched, QEvent* event) {
  // A double click anywhere in the list is OK, on a row or on empty space.
  if (watched == m_ui->list1117->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void CDlgOpenProject::accept() {
  if (OnOK()) QDialog::accept();
}

bool CDlgOpenProject::OnOK() {
  const QList<QTableWidgetItem*> selected = m_ui->list1117->selectedItems();
  if (selected.isEmpty()) {
    ui::messageBox(openprojectmsg::kNoSelection, MB_OK, this);
    return false;
  }
  // The row the list shows is the choice, whichever tab's lists filled it.
  const int row = selected.front()->row();
  m_strProjectNo = m_ui->list1117->item(row, 0)->text();
  m_strProjectName = m_ui->list1117->item(row, 1)->text();
  // Cleared before the lookup: a failed query, or a count other than 1, leaves -1 and the dialog
  // still ends with OK.
  m_nProjectId = -1;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select GCSY,GCBH from GongCheng where GCBH = ?"), {m_strProjectNo})) {
    ui::messageBox(openprojectmsg::kNoDatabase, MB_OK, this);
  } else if (rs.GetRecordCount() == 1) {
    m_nProjectId = rs.GetInt(QStringLiteral("GCSY"));
  }
  return true;
}
