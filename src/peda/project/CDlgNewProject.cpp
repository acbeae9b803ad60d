#include "peda/project/CDlgNewProject.h"

#include <QCollator>
#include <QDate>

#include "peda/core/FormHost.h"
#include "peda/core/SharedRoutines.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/ui/ButtonImages.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgNewProject.h"

namespace {
namespace newprojectmsg {
const QString kCaption = QStringLiteral("新建工程");
const QString kNumberEmpty = QStringLiteral("工程编号不能为空!");
const QString kNumberExists = QStringLiteral("已经存在相同编号的工程!请更改工程编号。");
const QString kInsertFailed =
    QStringLiteral("可能工程编号或工程名称输入的字符太多,超出了规定的值!\n工程编号应<30字节,工程名称应<50字节");
// The database file refused the row (read-only, another program's lock …): its words name the file.
const QString kInsertRefused = QStringLiteral("工程%1没有建立:\n%2");
}  // namespace newprojectmsg

const char* const kSurveyStages[] = {"可行性研究勘察",   "初步勘察",     "详细勘察",      "施工勘察",
                                     "补充勘察",         "初步设计阶段勘察", "扩初阶段勘察", "施工图阶段勘察"};
}  // namespace

CDlgNewProject::CDlgNewProject(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CDlgNewProject>()) {
  m_ui->setupUi(this);
  buttonimages::SetButtonImage(m_ui->IDOK, 143);
  buttonimages::SetButtonImage(m_ui->IDCANCEL, 146);
  OnInitDialog();
}

CDlgNewProject::~CDlgNewProject() = default;

void CDlgNewProject::OnInitDialog() {
  // The survey stages in the order a sorted list shows them.
  QStringList stages;
  for (const char* s : kSurveyStages) stages << QString::fromUtf8(s);
  QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
  std::sort(stages.begin(), stages.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
  m_ui->combo1112->addItems(stages);
  m_ui->combo1112->setCurrentIndex(-1);
  m_ui->combo1113->setCurrentIndex(0);

  const QString ini = formHost().GetIniFile();
  if (!ini.isEmpty()) m_ui->edit1104->setText(profile::getString(QStringLiteral("Project"), QStringLiteral("SYDW"), QString(), ini));

  // The staff of every configuration set, in their order.
  CADORecordset rs(&formHost().ConfigDb());
  if (rs.Open(QStringLiteral("select PER_XM from PERSON order by PER_XH"))) {
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const QString name = rs.GetFieldValue(0).toString();
      m_ui->combo1110->addItem(name);
      m_ui->combo1111->addItem(name);
    }
  }
  m_ui->combo1110->setCurrentIndex(-1);
  m_ui->combo1111->setCurrentIndex(-1);
  m_ui->date1108->setDate(QDate::currentDate());
  m_ui->date1109->setDate(QDate::currentDate());
  m_ui->edit1107->setFocus();
}

void CDlgNewProject::accept() {
  if (OnOK()) QDialog::accept();
}

bool CDlgNewProject::OnOK() {
  const QString unit = m_ui->edit1104->text();
  // The testing unit is remembered even when the dialog stays open.
  const QString ini = formHost().GetIniFile();
  if (!ini.isEmpty()) profile::writeString(QStringLiteral("Project"), QStringLiteral("SYDW"), unit, ini);

  const QString number = m_ui->edit1107->text().trimmed();
  if (number.isEmpty()) {
    ui::messageBox(newprojectmsg::kNumberEmpty, newprojectmsg::kCaption, MB_OK, this);
    return false;
  }
  CADODataBase& db = formHost().ProjectDb();
  {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("select GCBH from GongCheng where GCBH = ?"), {number})) return false;
    if (!rs.IsEOF()) {
      ui::messageBox(newprojectmsg::kNumberExists, MB_OK, this);
      return false;
    }
  }
  const QString name = m_ui->edit1106->toPlainText();
  // The id is the database's: one above every id ever given, so that a new
  // project never meets rows left by a deleted one.
  if (!db.Execute(QStringLiteral("insert into GongCheng (GCBH,GC_GCMC,GC_KCJD,GC_SYFZR,GC_GCFZR,GC_GCKSSJ,GC_GCJSSJ,GC_GCBZ,"
                                 "GC_SYDW,GC_GCBEIZ) values (?,?,?,?,?,?,?,?,?,?)"),
                  {number, name, m_ui->combo1112->currentText(), m_ui->combo1110->currentText(), m_ui->combo1111->currentText(),
                   FormatDateText(m_ui->date1108->date()), FormatDateText(m_ui->date1109->date()),
                   std::max(0, m_ui->combo1113->currentIndex()), unit, m_ui->edit1114->text()})) {
    // Too long a text is the likely fault of a row the database refuses; a
    // file that cannot be written is said as such, naming it.
    if (CADODataBase::IsRefusalCode(db.GetLastErrorCode()))
      ui::messageBox(newprojectmsg::kInsertRefused.arg(number, db.GetLastError()), newprojectmsg::kCaption,
                     MB_OK | MB_ICONWARNING, this);
    else
      ui::messageBox(newprojectmsg::kInsertFailed, newprojectmsg::kCaption, MB_OK, this);
    return false;
  }
  m_nProjectId = static_cast<int>(db.GetLastInsertId());
  m_strProjectNo = number;
  m_strProjectName = name;
  return true;
}
