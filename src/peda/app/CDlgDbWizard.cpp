/*
 * Lets the user pick the project and configuration database files and keeps the choice in the
 * program's ini file. The constructor loads both paths from the ini file, and the buttons change
 * only the members and the edit boxes. Browsing goes through CheckDatabase, which opens the file,
 * reads its version and leaves the verdict to VersionAccepted. Nothing chosen reaches the ini file
 * until accept has found both files on disk.
 */
#include "peda/app/CDlgDbWizard.h"

#include <QFileInfo>
#include <QPainter>
#include <cmath>

#include "peda/app/CPEDAApp.h"
#include "peda/core/PedaGlobals.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/text/Numbers.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgDbWizard.h"

namespace {
namespace msg {
const QString kNotConfig = QStringLiteral("这个数据库 【%1】\n不是土工试验配置数据库！");
const QString kNotProject = QStringLiteral("这个数据库 【%1】\n不是土工试验主数据库！");
// %1 and %4 take the program's version, %2 and %3 the database's: the project is backed up with
// the old version and restored with the present one. The order of the arguments in VersionAccepted
// depends on this.
const QString kProjectOlder = QStringLiteral(
    "您现在使用的土工试验版本号为%1,所选主数据库版本为%2 \n主数据库版本低于程序版本,不能连接到该数据库!\n"
    "如果要使用这个数据库中的工程,在土工试验%3中备份其中的工程，\n然后在土工试验%4中恢复工程数据即可实现数据升级!\n"
    "可以一次同时备份和恢复多个工程。");
const QString kProjectNewer = QStringLiteral("您现在使用的土工试验版本号为%1,所选主数据库版本为%2 \n主数据库版本高于程序版本,不能使用该数据库!");
const QString kConfigOther = QStringLiteral(
    "您现在使用的土工试验版本号为%1,所选配置数据库版本为%2 \n配置数据库版本与程序版本不一致,不能使用所选配置库!\n"
    "如果要使用这个配置数据库中的配置信息,在土工试验%3中备份配置数据，\n然后在土工试验%4中恢复配置数据即可使用低版本的配置信息!");
const QString kFileMissing = QStringLiteral("未找到文件【%1】");
}  // namespace msg

QPixmap wizardPicture() {
  QPixmap pm(120, 240);
  pm.fill(QColor(222, 232, 244));
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Two database cylinders.
  for (int i = 0; i < 2; ++i) {
    // The first cylinder starts at 40, the second at 140. For the first, the body runs from 48 to
    // 98 and the two ellipses are centred on those edges, which rounds both ends. The lid is drawn
    // last so that it covers the straight top edge.
    const int top = 40 + i * 100;
    p.setBrush(QColor(90, 130, 180));
    p.setPen(QColor(50, 80, 120));
    p.drawRect(30, top + 8, 60, 50);
    p.drawEllipse(30, top + 50, 60, 16);
    p.setBrush(QColor(140, 175, 215));
    p.drawEllipse(30, top, 60, 16);
  }
  return pm;
}
}  // namespace

CDlgDbWizard::CDlgDbWizard(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::CDlgDbWizard>()) {
  ui->setupUi(this);
  ui->picture->setPixmap(wizardPicture());
  connect(ui->button1248, &QPushButton::clicked, this, &CDlgDbWizard::OnDefaultConfig);
  connect(ui->button1247, &QPushButton::clicked, this, &CDlgDbWizard::OnBrowseConfig);
  connect(ui->button1249, &QPushButton::clicked, this, &CDlgDbWizard::OnDefaultProject);
  connect(ui->button1250, &QPushButton::clicked, this, &CDlgDbWizard::OnBrowseProject);
  connect(ui->buttonOK, &QPushButton::clicked, this, &CDlgDbWizard::accept);
  connect(ui->buttonCancel, &QPushButton::clicked, this, &CDlgDbWizard::reject);

  // OnInitDialog
  QString ini;
  const CPEDAApp& app = theApp();
  if (app.GetIniPath(ini)) {
    // Reads one path; if the ini file has none, the default under the program folder is used and
    // written back, so the entry exists from then on.
    auto read = [&](const char* key, const char* file) {
      QString v = profile::getString(QStringLiteral("dbinfo"), QString::fromLatin1(key), QString(), ini);
      if (v.isEmpty()) {
        v = app.GetAppDir() + QString::fromLatin1(file);
        profile::writeString(QStringLiteral("dbinfo"), QString::fromLatin1(key), v, ini);
      }
      return v;
    };
    m_strProjectDb = read("dbgcname", "/database/PEDA.db");
    m_strConfigDb = read("dbpzname", "/database/PEDC.db");
  }
  // Kept so that accept can tell whether either path has changed since the dialog opened.
  m_strOldProjectDb = m_strProjectDb;
  m_strOldConfigDb = m_strConfigDb;
  ui->edit1252->setText(m_strProjectDb);
  ui->edit1251->setText(m_strConfigDb);
}

CDlgDbWizard::~CDlgDbWizard() = default;

void CDlgDbWizard::OnDefaultConfig() {
  m_strConfigDb = theApp().GetAppDir() + QStringLiteral("/database/PEDC.db");
  ui->edit1251->setText(m_strConfigDb);
}

void CDlgDbWizard::OnDefaultProject() {
  m_strProjectDb = theApp().GetAppDir() + QStringLiteral("/database/PEDA.db");
  ui->edit1252->setText(m_strProjectDb);
}

void CDlgDbWizard::OnBrowseConfig() {
  // The file dialog starts from the text in the box, which may have been typed by hand. An empty
  // result means cancelled or refused, and the earlier choice stays.
  const QString p = CheckDatabase(ui->edit1251->text(), 0);
  if (p.isEmpty()) return;
  m_strConfigDb = p;
  ui->edit1251->setText(p);
}

void CDlgDbWizard::OnBrowseProject() {
  const QString p = CheckDatabase(ui->edit1252->text(), 1);
  if (p.isEmpty()) return;
  m_strProjectDb = p;
  ui->edit1252->setText(p);
}

// An empty version is accepted. refusal is written only when the result is false, and must then
// point to a string.
bool CDlgDbWizard::VersionAccepted(const QString& version, int kind, QString* refusal) {
  if (version.isEmpty()) return true;
  const double program = static_cast<float>(text::parseLeadingNumber(g_strVersion));
  const double file = static_cast<float>(text::parseLeadingNumber(version));
  const double diff = file - program;
  // Versions count as equal within half a hundredth. With a program at 5.20, a file at 5.204
  // passes, while 5.21 differs by about 0.01 and is refused. The tiny addend absorbs rounding at
  // the limit.
  if (std::fabs(diff) <= 0.005 + 1e-9) return true;
  if (kind == 0)
    *refusal = msg::kConfigOther.arg(g_strVersion, version, version, g_strVersion);
  else if (diff < 0)
    *refusal = msg::kProjectOlder.arg(g_strVersion, version, version, g_strVersion);
  else
    *refusal = msg::kProjectNewer.arg(g_strVersion, version);
  return false;
}

QString CDlgDbWizard::CheckDatabase(const QString& initialPath, int kind) {
  const QString filter = kind == 0 ? QStringLiteral("土工试验配置数据库(*.db)") : QStringLiteral("土工试验主数据库(*.db)");
  const QString path = ui::getOpenFileName(this, windowTitle(), initialPath, filter);
  if (path.isEmpty()) return {};
  CADODataBase db;
  if (g_nDbType != 0 || !db.Open(CADODataBase::ConnectionString(path))) return {};
  CADORecordset rs(&db);
  // The query also serves as the test of the kind of database: if the version table for this kind
  // cannot be read, the file is reported as the wrong kind.
  const QString sql = kind == 0 ? QStringLiteral("select VERSION from pzversion") : QStringLiteral("select DB_VERSION from version");
  if (!rs.Open(sql)) {
    AfxMessageBox((kind == 0 ? msg::kNotConfig : msg::kNotProject).arg(path));
    return {};
  }
  // A version table without rows gives an empty version, which VersionAccepted lets through.
  const QString version = rs.IsEOF() ? QString() : rs.GetFieldValue(0).toString().trimmed();
  rs.Close();
  db.Close();
  QString refusal;
  if (!VersionAccepted(version, kind, &refusal)) {
    AfxMessageBox(refusal);
    return {};
  }
  return path;
}

void CDlgDbWizard::accept() {
  // Read again from the boxes, because a path typed by hand has not reached the members.
  m_strProjectDb = ui->edit1252->text().trimmed();
  m_strConfigDb = ui->edit1251->text().trimmed();
  // Both files are tested before the first write, so a missing one leaves the ini file as it was
  // and the dialog open.
  for (const QString& p : {m_strProjectDb, m_strConfigDb})
    if (!QFileInfo(p).isFile()) {
      AfxMessageBox(msg::kFileMissing.arg(p));
      return;
    }
  QString ini;
  if (theApp().GetIniPath(ini)) {
    profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbgcname"), m_strProjectDb, ini);
    profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbpzname"), m_strConfigDb, ini);
    // Compared as text, so another spelling of the same path also counts as a change. PROJECT0 to
    // PROJECT3 are then set to -1.
    if (m_strProjectDb != m_strOldProjectDb || m_strConfigDb != m_strOldConfigDb)
      for (int i = 0; i < 4; ++i) profile::writeString(QStringLiteral("OPEN"), QStringLiteral("PROJECT%1").arg(i), QStringLiteral("-1"), ini);
  }
  QDialog::accept();
}
