#include "peda/app/CPEDAApp.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/FormRegistry.h"
#include "peda/formview/StoredResults.h"
#include <QWidget>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <utility>

#include "common/InstallFolder.h"
#include "common/Schema.h"
#include "common/SpecimenFlags.h"
#include "peda/core/FormInterface.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/Dxf.h"
#include "platform/profile/Profile.h"
#include "platform/text/Numbers.h"

#include <cmath>
#include "platform/ui/MessageBox.h"

namespace {
CPEDAApp* g_pApp = nullptr;
CPEDAApp* g_pPreviousApp = nullptr;  // a second object (a second start in tests) gives way on destruction

namespace msg {
const QString kUpgradeFailed = QStringLiteral("路径为【%1】旧版本数据库升级失败!");
const QString kProjectDbMissing = QStringLiteral("未找到主数据库文件 %1,\n已将主数据库连接到安装目录下的PEDA.db");
const QString kConfigDbMissing = QStringLiteral("未找到配置数据库文件 %1,\n已将配置数据库连接到安装目录下的PEDC.db");
// Another program renamed a specimen of the open project: %1-%2 the old key, %3-%4 the new one.
const QString kRenamedElsewhere = QStringLiteral("其它程序已把试样%1-%2改名为%3-%4,打开的窗口已随之改用新编号!");
// Another program deleted the open project: %1 its number (and name).
const QString kProjectGoneElsewhere =
    QStringLiteral("工程%1已被其它程序删除!本程序已关闭该工程,不再向它写入任何数据;各窗口中尚未保存的数据已放弃!");
// The table of the field dictionary that could not be read, its database and why.
const QString kDictionaryTableFailed = QStringLiteral("配置数据库【%2】中的数据表%1不能读取:%3");
const QString kSortKeysFailed = QStringLiteral("试样基本数据:没有排序字的试样未能补上排序字,这些试样在表格中可能排在前面!(%1)");
}  // namespace msg
}  // namespace

CPEDAApp& theApp() {
  Q_ASSERT(g_pApp);
  return *g_pApp;
}

bool hasTheApp() { return g_pApp != nullptr; }

CPEDAApp::CPEDAApp() {
  g_pPreviousApp = g_pApp;
  g_pApp = this;
  setFormHost(this);
  m_dbProject.SetChangeListener([this](const QString& table) {
    m_watch.NoteOwnWrite(table);
    noteStoredTable(table);
  });
  // Every result is worked out in the transaction that stores its inputs.
  RegisterAllResults();
  storedresults::Install(m_dbProject);
}

void CPEDAApp::noteStoredTable(const QString& table) {
  if (m_pTellingStored) {
    m_storedByFollower.insert(table.toLower());
    return;
  }
  const bool posted = !m_storedTables.isEmpty();
  m_storedTables.insert(table.toLower());
  if (!posted) QMetaObject::invokeMethod(this, [this] { dispatchStoredTables(); }, Qt::QueuedConnection);
}

void CPEDAApp::SetProject(const OpenProject& project) {
  const bool another = project.id != m_project.id;
  m_project = project;
  if (another) m_watch.Reset(project.id);
}

void CPEDAApp::NotifyProjectChanged(const ProjectChange& change) {
  if (!change.byOtherProgram) m_watch.NoteOwnChange(change);
  tellOpenForms(change);
}

void CPEDAApp::tellOpenForms(const ProjectChange& change) {
  // A window closed by an earlier one's answer is not told.
  QList<QPointer<QWidget>> forms;
  for (QWidget* w : OpenForms()) forms.append(w);
  for (const QPointer<QWidget>& w : forms)
    if (auto* form = w ? dynamic_cast<IFormView*>(w.data()) : nullptr) form->OnProjectChanged(change);
}

void CPEDAApp::FollowOtherPrograms() {
  if (m_bFollowing || m_bInCloseQuestion || !m_project.IsOpen() || !m_dbProject.IsOpen()) return;
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
  if (m_pMainFrame && m_pMainFrame->CommandsHeld()) return;
  m_bFollowing = true;
  const ProjectWatch::Look look = m_watch.LookAgain(m_project.id);
  if (look.projectGone) {
    followProjectGone();
  } else {
    if (look.renamed) {
      m_project.number = look.now.number;
      m_project.name = look.now.name;
      if (m_pMainFrame) m_pMainFrame->ShowOpenProject();
    }
    for (const ProjectChange& change : look.changes) {
      if (change.project != m_project.id) break;  // a window's answer closed the project meanwhile
      for (const auto& r : change.renamed)
        OutputMessage(
            msg::kRenamedElsewhere.arg(r.first.borehole, r.first.specimen, r.second.borehole, r.second.specimen));
      tellOpenForms(change);
    }
    // Which rows another program stored is not known: every window reads
    // what it shows again (a read of unchanged rows changes nothing).
    if (look.otherStored && m_project.IsOpen()) noteStoredTable(IFormView::AnyTable());
  }
  m_bFollowing = false;
}

void CPEDAApp::followProjectGone() {
  const OpenProject gone = m_project;
  const QString text = msg::kProjectGoneElsewhere.arg(
      gone.name.isEmpty() ? gone.number : QStringLiteral("%1(%2)").arg(gone.number, gone.name));
  OutputMessage(text);
  // Closed before the box is shown: nothing more is typed into it meanwhile.
  if (m_pMainFrame) {
    m_pMainFrame->CloseProjectDeletedElsewhere();
  } else {
    SetProject({-1, QString(), QString(), 0});
    ProjectChange change;
    change.kind = ProjectChange::Closed;
    change.project = gone.id;
    change.byOtherProgram = true;
    tellOpenForms(change);
  }
  AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

CPEDAApp::~CPEDAApp() {
  m_dbProject.Close();
  m_dbConfig.Close();
  if (g_pApp == this) g_pApp = g_pPreviousApp == this ? nullptr : g_pPreviousApp;
  if (g_pPreviousApp == this) g_pPreviousApp = nullptr;
  setFormHost(g_pApp);
}

// ---------------------------------------------------------------- paths

bool CPEDAApp::GetIniPath(QString& path) const {
  if (m_strIniPath.isEmpty() || !QFileInfo(m_strIniPath).isFile()) return false;
  path = m_strIniPath;
  return true;
}

QString CPEDAApp::GetIniFile() const {
  QString p;
  return GetIniPath(p) ? p : QString();
}

QString CPEDAApp::GetAppDir() const { return common::installDir(); }

// ---------------------------------------------------------------- databases

bool CPEDAApp::UpgradeDatabase() {
  const QString ini = m_strIniPath;
  const QString home = GetAppDir();
  const struct {
    const char* file;
    common::DbKind kind;
  } dbs[] = {{"/database/PEDA.db", common::DbKind::Project}, {"/database/PEDC.db", common::DbKind::Config}};

  for (const auto& d : dbs) {
    const QString path = home + QString::fromLatin1(d.file);
    if (!QFileInfo::exists(path)) {
      // A fresh installation: the database is made from the schema, nothing to keep.
      QString error;
      if (!common::applySchema(path, m_strSchemaDir, d.kind, &error)) {
        AfxMessageBox(msg::kUpgradeFailed.arg(QDir::toNativeSeparators(path)) + QLatin1Char('\n') + error);
        return false;
      }
      continue;
    }
    // The scripts the database has not taken, not the DBUPDATE flag, decide:
    // a later program brings further schema files that an upgraded
    // installation still needs. An older database is copied first.
    QString message;
    if (!common::upgradeExistingDatabase(path, m_strSchemaDir, d.kind, m_now(), &message, &m_upgradeNotes)) {
      AfxMessageBox(message);
      return false;
    }
  }
  profile::writeString(QStringLiteral("VERSIONDB"), QStringLiteral("DBUPDATE"), QStringLiteral("1"), ini);
  sayUpgradeNotes();
  return true;
}

void CPEDAApp::sayUpgradeNotes() {
  if (!m_pMainFrame) return;
  for (const QString& line : std::exchange(m_upgradeNotes, {})) OutputMessage(line);
}

bool CPEDAApp::ConnectDatabases() {
  QString ini;
  if (!GetIniPath(ini)) return false;
  const QString section = QStringLiteral("dbinfo");

  const QString type = profile::getString(section, QStringLiteral("dbtype"), QString(), ini).trimmed();
  if (type.isEmpty()) {
    g_nDbType = 0;
    profile::writeString(section, QStringLiteral("dbtype"), QStringLiteral("0"), ini);
  } else {
    g_nDbType = profile::getInt(section, QStringLiteral("dbtype"), 0, ini);
  }

  auto resolve = [&](const QString& key, const QString& fallback, const QString& missingMessage) {
    const QString path = profile::getString(section, key, QString(), ini);
    if (!path.isEmpty() && QFileInfo(path).isFile()) return path;
    if (!path.isEmpty()) AfxMessageBox(missingMessage.arg(QDir::toNativeSeparators(path)));
    profile::writeString(section, key, fallback, ini);
    return fallback;
  };
  const QString projectPath = resolve(QStringLiteral("dbgcname"), GetAppDir() + QStringLiteral("/database/PEDA.db"), msg::kProjectDbMissing);
  const QString configPath = resolve(QStringLiteral("dbpzname"), GetAppDir() + QStringLiteral("/database/PEDC.db"), msg::kConfigDbMissing);

  if (g_nDbType != 0 && g_nDbType != 1) return false;
  // Databases outside the installation (named here, or chosen in the
  // connection wizard) are brought to the schema as the installation's are:
  // the dictionary and every form need the tables and columns of this program.
  m_strConnectRefusal.clear();
  const struct {
    const QString& path;
    common::DbKind kind;
  } named[] = {{projectPath, common::DbKind::Project}, {configPath, common::DbKind::Config}};
  for (const auto& d : named) {
    QString message;
    if (!common::upgradeExistingDatabase(d.path, m_strSchemaDir, d.kind, m_now(), &message, &m_upgradeNotes,
                                         configPath)) {
      m_strConnectRefusal = message;
      return false;
    }
  }
  if (g_nDbType == 0) {
    m_strProjectConnect = CADODataBase::ConnectionString(projectPath);
    m_strConfigConnect = CADODataBase::ConnectionString(configPath);
  }
  if (!m_dbProject.Open(m_strProjectConnect)) return false;
  if (!m_dbConfig.Open(m_strConfigConnect)) return false;
  FillMissingSortKeys();
  sayUpgradeNotes();
  return true;
}

void CPEDAApp::FillMissingSortKeys() {
  // Specimens written without their sort keys (by older programs) would sort
  // first in every grid: they get them from the sort column in use.
  CADORecordset def(&m_dbConfig);
  QString sortField;
  if (def.Open(QStringLiteral("select FIELDS_BCF from DATATABLE where NAME = 'ShiYang' and PZBZ = ?"),
               {m_project.configSet}) &&
      !def.IsEOF())
    sortField = def.GetString(QStringLiteral("FIELDS_BCF"));
  def.Close();
  QString error;
  if (!specimen::FillMissingSortKeys(m_dbProject, sortField, &error)) OutputMessage(msg::kSortKeysFailed.arg(error));
}

bool CPEDAApp::GetConnectionString(int which, QString* out) const {
  const QString& s = which == 1 ? m_strProjectConnect : m_strConfigConnect;
  if (s.isEmpty()) return false;
  if (out) *out = s;
  return true;
}

// ---------------------------------------------------------------- dictionary and options

bool CPEDAApp::LoadFieldDictionary() {
  m_mapFields.clear();
  m_strDictionaryFailure.clear();
  // A table that cannot be read is named with its database and the reason.
  const auto unreadable = [this](const char* table, const CADORecordset& rs) {
    m_strDictionaryFailure = msg::kDictionaryTableFailed.arg(
        QString::fromLatin1(table), QDir::toNativeSeparators(m_dbConfig.GetPath()), rs.GetLastError());
    return false;
  };
  CADORecordset rs(&m_dbConfig);
  if (!rs.Open(QStringLiteral("select * from ZIDUAN where PZBZ = ?"), {m_project.configSet}))
    return unreadable("ZIDUAN", rs);
  CFieldInfo info;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    info.m_strField = rs.GetString(QStringLiteral("ZD_FIELD"));
    info.m_strCaption = rs.GetString(QStringLiteral("ZD_CAPTION"));
    info.m_strTable = rs.GetString(QStringLiteral("ZD_INTABLE"));
    info.m_strList = rs.GetString(QStringLiteral("ZD_DZRL"));
    info.m_nDispStyle = rs.GetInt(QStringLiteral("ZD_DISPXS"), 0);
    info.m_nSqlInConfig = rs.GetInt(QStringLiteral("ZD_SQLINDB"), 0);
    info.m_nHaveList = rs.GetInt(QStringLiteral("ZD_HAVEDZ"), 0);
    info.m_nListIsSql = rs.GetInt(QStringLiteral("ZD_DZISSQL"), 0);
    info.m_fWidth = static_cast<float>(rs.GetDouble(QStringLiteral("ZD_WIDTH"), 100.0));
    if (std::fabs(info.m_fWidth) < 0.001f) info.m_fWidth = 50.0f;
    info.m_strHeaderColor = rs.GetString(QStringLiteral("ZD_BTBJS"));
    info.m_strHelp = rs.GetString(QStringLiteral("ZD_HELP"));
    info.m_nDecimals = rs.GetInt(QStringLiteral("ZD_POINT"), -1);
    m_mapFields.insert(CFieldInfo::Key(info.m_strTable, info.m_strField), info);
  }
  // What each column is (the schema makes the table with the dictionary).
  CADORecordset roles(&m_dbConfig);
  if (!roles.Open(QStringLiteral("select ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY from ZIDUANROLE")))
    return unreadable("ZIDUANROLE", roles);
  for (; !roles.IsEOF(); roles.MoveNext()) {
    auto it = m_mapFields.find(
        CFieldInfo::Key(roles.GetString(QStringLiteral("ZD_INTABLE")), roles.GetString(QStringLiteral("ZD_FIELD"))));
    if (it != m_mapFields.end())
      it->SetRole(roles.GetString(QStringLiteral("ZD_ROLE")), roles.GetString(QStringLiteral("ZD_TYPING")),
                  roles.GetInt(QStringLiteral("ZD_PASSEMPTY"), 0));
  }
  // Which columns hold a density, a moisture content or a specific gravity.
  CADORecordset checks(&m_dbConfig);
  if (!checks.Open(QStringLiteral("select ZD_INTABLE, ZD_FIELD, ZD_CHECK, ZD_BYFORM from ZIDUANCHECK")))
    return unreadable("ZIDUANCHECK", checks);
  for (; !checks.IsEOF(); checks.MoveNext()) {
    auto it = m_mapFields.find(
        CFieldInfo::Key(checks.GetString(QStringLiteral("ZD_INTABLE")), checks.GetString(QStringLiteral("ZD_FIELD"))));
    if (it != m_mapFields.end())
      it->SetCheck(checks.GetString(QStringLiteral("ZD_CHECK")), checks.GetInt(QStringLiteral("ZD_BYFORM"), 0));
  }
  return true;
}

bool CPEDAApp::LookupField(const QString& table, const QString& field, CFieldInfo& info) const {
  auto it = m_mapFields.constFind(CFieldInfo::Key(table, field));
  if (it == m_mapFields.constEnd()) return false;
  info = *it;
  return true;
}

void CPEDAApp::StoreField(const CFieldInfo& info) { m_mapFields.insert(CFieldInfo::Key(info.m_strTable, info.m_strField), info); }

bool CPEDAApp::LoadOptions() {
  QString ini;
  if (!GetIniPath(ini)) return false;
  const QString x = QStringLiteral("XUANXIANG");
  auto i = [&](const char* key, int def) { return profile::getInt(x, QString::fromLatin1(key), def, ini); };
  auto color = [&](const char* key, const char* def) {
    return ParseColorText(profile::getString(x, QString::fromLatin1(key), QString::fromLatin1(def), ini));
  };
  auto number = [&](const char* key, const char* def) {
    return static_cast<int>(text::parseLeadingNumber(profile::getString(x, QString::fromLatin1(key), QString::fromLatin1(def), ini)));
  };
  g_bFormulaTableChecked = profile::getInt(QStringLiteral("JINGYANGONGSHI"), QStringLiteral("CHECK_BZ"), 0, ini) != 0;
  g_nShowNewMode_BZ = i("ShowNewMode_BZ", 1);
  g_nShowNewMode_MD = i("ShowNewMode_MD", 1);
  g_nShowNewMode_HSL = i("ShowNewMode_HSL", 1);
  g_nShowNewMode_JXHSL_CT = i("ShowNewMode_JXHSL_CT", 1);
  g_nShowNewMode_JXHSL_ZJ = i("ShowNewMode_JXHSL_ZJ", 1);
  g_nMsgOfDeleteKind = i("MsgOfDeleteKind", 0);
  g_clrCurRow = color("CURROWCOLOR", "166,202,240");
  g_clrEvenRow = color("EVENROWCOLOR", "234, 234, 234");
  g_clrOddRow = color("ODDROWCOLOR", "255,255,255");
  g_bOddEvenColors = number("JOBT", "1") != 0;
  g_nEnterDirection = number("EnterDirection", "0");
  g_clrPxcBack = color("PXCBACKCOLOR", "200,200,200");
  g_clrPxcFore = color("PXCFORECOLOR", "255,0,0");
  g_clrTestItem = color("CYXMCOLOR", "192,220,192");
  g_nCellTipsStyle = i("ToolTipsStyle", 1);
  g_nCellTipsDelay = i("ToolTipsDelay", 200);
  return true;
}

// ---------------------------------------------------------------- start-up and shutdown

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "common/DatabaseMessages.h"
#include "common/ProgramMessages.h"
#include "peda/app/CChildFrame.h"
#include "peda/app/CDlgTipOfDay.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/CSplashWnd.h"
#include "peda/app/FormRegistry.h"
#include "platform/ipc/ProgramServer.h"
#include "platform/registry/Registry.h"

namespace {
const QString kDictionaryFailed = QStringLiteral("读入数据表失败!");
const QString kOptionsFailed = QStringLiteral("读入配置信息失败!");
const QString kCommandLineRefused = QStringLiteral("PEDA 不打开文件,请直接启动程序!");
// A running instance the user cannot see come forward: %1 says where it runs.
const QString kInstanceUnreachable = QStringLiteral("PEDA 已经在运行%1,但它没有应答,请关闭它后再启动!");
const QString kInstanceElsewhere =
    QStringLiteral("PEDA 已经在运行%1,它的窗口不在本显示器上!请到那个显示器上使用它,或在那里关闭它后再从这里启动!");
const QString kInstanceNameFailed = QStringLiteral("无法确认 PEDA 是否已在运行(%1)。");

// "(显示器 :0,进程号 1234)", or nothing when the running one left no place.
QString instancePlace(const ipc::ProgramPlace& place) {
  if (place.pid <= 0) return {};
  const QString display =
      place.display.isEmpty() ? QStringLiteral("没有显示器的会话中") : QStringLiteral("显示器 %1").arg(place.display);
  return QStringLiteral("(%1,进程号 %2)").arg(display).arg(place.pid);
}
}  // namespace

bool CPEDAApp::ActivatePreviousInstance() {
  if (!m_pInstanceServer) m_pInstanceServer = new ipc::ProgramServer(this);
  const QString name = common::programServerName(g_strFrameClass);
  switch (m_pInstanceServer->listen(name, m_strDisplay)) {
    case ipc::ProgramServer::Listening:
      connect(m_pInstanceServer, &ipc::ProgramServer::messageReceived, this, [this](const ipc::Message& m, qint64*) {
        if (m.name == common::kMsgActivate) emit activationRequested();
      });
      return true;
    case ipc::ProgramServer::AlreadyRunning: {
      // Asked to come forward in any case: on its own display the user finds it in front.
      const ipc::ProgramPlace place = ipc::ProgramServer::placeOf(name);
      if (ipc::sendMessage(name, {common::kMsgActivate, 0, 0}, 5000) != ipc::SendResult::Handled)
        AfxMessageBox(kInstanceUnreachable.arg(instancePlace(place)));
      else if (place.pid > 0 && place.display != m_strDisplay)
        AfxMessageBox(kInstanceElsewhere.arg(instancePlace(place)));
      return false;
    }
    case ipc::ProgramServer::Failed:
      // No single-instance guard, but the program still works.
      AfxMessageBox(kInstanceNameFailed.arg(m_pInstanceServer->errorString()));
      return true;
  }
  return true;
}

bool CPEDAApp::InitInstance(const QStringList& arguments, bool interactive) {
  // 1-3: a plain start only; the program has no documents to open or print.
  m_bShowSplash = true;
  for (const QString& a : arguments) {
    const QString lower = a.toLower();
    if (lower == QLatin1String("/nologo") || lower == QLatin1String("-nologo") || lower == QLatin1String("--nologo")) {
      m_bShowSplash = false;
      continue;
    }
    AfxMessageBox(kCommandLineRefused);
    return false;
  }
  g_strFrameClass = QStringLiteral("PEDACLASSNAME%1").arg(g_strVersion);
  g_strAppTitle = QStringLiteral("Orvane土工试验处理系统PEDA");
  g_strRegistryKey = QStringLiteral("Orvane\\PEDA\\PEDA%1\\ORVANEPEDA").arg(g_strVersion);
  g_strResultsClass = QStringLiteral("OVPEDAFormsClass%1").arg(g_strVersion);
  // 4: splash only on a plain interactive start.
  CSplashWnd::EnableSplashScreen(m_bShowSplash && interactive);
  // 5: a running instance is brought to the front instead.
  if (!ActivatePreviousInstance()) return false;
  // 8: the registry stand-in.
  registry::setRegistryKey(g_strRegistryKey + QStringLiteral("\\PEDA"));
  // 9: the settings file, created empty when missing.
  m_strIniPath = GetAppDir() + QStringLiteral("/PEDA.CFG");
  if (!QFileInfo::exists(m_strIniPath)) {
    QFile f(m_strIniPath);
    f.open(QIODevice::WriteOnly);
  }
  // 10-13.
  if (!UpgradeDatabase()) return false;
  if (!ConnectDatabases()) {
    AfxMessageBox(m_strConnectRefusal.isEmpty() ? common::connectionFailedText(m_dbProject, m_dbConfig)
                                                : m_strConnectRefusal);
    return false;
  }
  if (!LoadFieldDictionary()) {
    AfxMessageBox(kDictionaryFailed + QLatin1Char('\n') + m_strDictionaryFailure);
    return false;
  }
  if (!LoadOptions()) {
    AfxMessageBox(kOptionsFailed);
    return false;
  }
  // A database the account cannot write is said before anything is typed.
  if (const QString warning = common::cannotWriteWarning(m_dbProject, m_dbConfig); !warning.isEmpty())
    AfxMessageBox(warning, MB_OK | MB_ICONWARNING);
  // The program's name is g_strAppTitle: boxes carry it as their caption and
  // the frame as its title. No display name is set, since the desktop would
  // append it to every window title. Drawings print in their own colours.
  ui::setProgramTitle(g_strAppTitle);
  SetDXFPrintColor(1);
  RegisterAllForms();
  // 17-19: the main frame, maximised.
  m_pMainFrame = new CMainFrame;
  m_bOwnsFrame = true;
  connect(this, &CPEDAApp::activationRequested, m_pMainFrame, [frame = m_pMainFrame] {
    if (frame->isMinimized()) frame->showMaximized();
    frame->raise();
    frame->activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
      modal->raise();
      modal->activateWindow();
    }
  });
  if (QScreen* screen = QApplication::primaryScreen()) m_pMainFrame->setGeometry(screen->availableGeometry());
  m_pMainFrame->showMaximized();
  m_pMainFrame->repaint();
  CSplashWnd::ShowSplashScreen(m_pMainFrame);
  // 20-22.
  if (interactive) {
    ShowTipAtStartup();
    m_pMainFrame->OnProjectOpen();
  }
  OutputMessage(QStringLiteral("功能提示:通过表格编辑工具条的向下\\向右按钮,可以快速切换在表格中按回车键后光标的移动方向!"));
  sayUpgradeNotes();
  return true;
}

int CPEDAApp::ExitInstance() {
  if (m_bOwnsFrame) {
    delete m_pMainFrame;
    m_pMainFrame = nullptr;
    m_bOwnsFrame = false;
  }
  m_dbProject.Close();
  m_dbConfig.Close();
  if (!m_strIniPath.isEmpty()) {
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("-1"), m_strIniPath);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QString(), m_strIniPath);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCMC"), QString(), m_strIniPath);
  }
  if (m_pInstanceServer) m_pInstanceServer->close();
  return 0;
}

bool CPEDAApp::ReconnectDatabases(QString* why) {
  const QString ini = GetIniFile();
  const QString oldProjectPath = m_dbProject.GetPath();
  const QString oldConfigPath = m_dbConfig.GetPath();
  const QString oldProjectConnect = m_strProjectConnect;
  const QString oldConfigConnect = m_strConfigConnect;
  // The new pair must also hold a readable field dictionary, or every grid would fail.
  const bool connected = ConnectDatabases();
  if (connected && LoadFieldDictionary()) return true;
  if (why) *why = !connected ? m_strConnectRefusal : kDictionaryFailed + QLatin1Char('\n') + m_strDictionaryFailure;
  // Back to what worked before, paths included, so the next start uses it too.
  m_strProjectConnect = oldProjectConnect;
  m_strConfigConnect = oldConfigConnect;
  if (!oldProjectPath.isEmpty()) {
    m_dbProject.Open(CADODataBase::ConnectionString(oldProjectPath));
    profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbgcname"), oldProjectPath, ini);
  }
  if (!oldConfigPath.isEmpty()) {
    m_dbConfig.Open(CADODataBase::ConnectionString(oldConfigPath));
    profile::writeString(QStringLiteral("dbinfo"), QStringLiteral("dbpzname"), oldConfigPath, ini);
  }
  LoadFieldDictionary();
  return false;
}

bool CPEDAApp::FindViewByTitle(const QString& title, QWidget** view, bool bringToFront) {
  if (!m_pMainFrame) return false;
  CChildFrame* frame = m_pMainFrame->FindFrameByTitle(title);
  if (!frame) return false;
  if (bringToFront) {
    if (frame->isMinimized()) frame->showMaximized();
    m_pMainFrame->mdiArea()->setActiveSubWindow(frame);
  }
  if (view) *view = frame->formWidget();
  return true;
}

QWidget* CPEDAApp::MainWindow() const { return m_pMainFrame; }

bool CPEDAApp::RunCommand(unsigned id) { return m_pMainFrame && m_pMainFrame->OnCommand(id); }

void CPEDAApp::SetStatusText(const QString& text) {
  if (m_pMainFrame) m_pMainFrame->SetStatusText(text);
}

QList<QWidget*> CPEDAApp::OpenForms() const {
  QList<QWidget*> forms;
  if (!m_pMainFrame) return forms;
  for (CChildFrame* child : m_pMainFrame->ChildFrames())
    if (QWidget* w = child->formWidget()) forms.append(w);
  return forms;
}

bool CPEDAApp::CloseAllForms() {
  if (!m_pMainFrame) return true;
  for (CChildFrame* child : m_pMainFrame->ChildFrames()) {
    if (!child->CanCloseFrame()) return false;
    child->CloseWithoutQuestion();
  }
  return true;
}

void CPEDAApp::CloseFormWithoutQuestion(QWidget* form) {
  CChildFrame* frame = nullptr;
  for (QWidget* w = form ? form->parentWidget() : nullptr; w && !frame; w = w->parentWidget())
    frame = qobject_cast<CChildFrame*>(w);
  if (frame) {
    frame->setWindowTitle(QString());
    frame->CloseWithoutQuestion();
  } else if (form) {
    form->close();
  }
}

void CPEDAApp::HoldCommands(bool hold) {
  if (m_pMainFrame) m_pMainFrame->HoldCommands(hold);
}

void CPEDAApp::OpenImportedProject(const QString& number, int id) {
  if (m_pMainFrame) m_pMainFrame->OpenImportedProject(number, id);
}

void CPEDAApp::ShowTipAtStartup() {
  if (!m_bShowSplash) return;
  CDlgTipOfDay dlg;
  if (dlg.m_bStartup) dlg.exec();
}

void CPEDAApp::OnAppAbout() {
  QDialog dlg(m_pMainFrame);
  dlg.setObjectName(QStringLiteral("CDlgAbout"));
  dlg.setWindowTitle(QStringLiteral("关于PEDA"));
  auto* lay = new QVBoxLayout(&dlg);
  auto* name = new QLabel(QStringLiteral("<b>Orvane土工试验处理系统 PEDA %1</b>").arg(g_strVersion), &dlg);
  lay->addWidget(name);
  auto* line = new QLabel(&dlg);
  line->setObjectName(QStringLiteral("text1266"));
  lay->addWidget(line);
  const QStringList lines = {QStringLiteral("土工试验数据录入、计算与成果整理"), QStringLiteral("按项目、按试样管理试验原始记录"),
                             QStringLiteral("成果曲线、成果表格与收费概算"), QStringLiteral("依据 GB/T 50123-2019 土工试验方法标准")};
  int counter = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, &dlg, [&] { line->setText(QStringLiteral("\n") + lines[counter++ % 4]); });
  timer.start(1600);
  auto* ok = new QPushButton(QStringLiteral("确定"), &dlg);
  QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  lay->addLayout(row);
  dlg.exec();
}

void CPEDAApp::dispatchStoredTables() { tellStored(std::exchange(m_storedTables, {}), nullptr); }

void CPEDAApp::tellStored(const QSet<QString>& tables, const QWidget* except) {
  if (tables.isEmpty()) return;
  // A window closed by an earlier one's answer is not told.
  QList<QPointer<QWidget>> forms;
  for (QWidget* w : OpenForms())
    if (w != except) forms.append(w);
  for (const QPointer<QWidget>& w : forms) {
    auto* form = w ? dynamic_cast<IFormView*>(w.data()) : nullptr;
    if (!form) continue;
    m_pTellingStored = w;
    form->OnTablesStored(tables);
    m_pTellingStored = nullptr;
    if (m_storedByFollower.isEmpty()) continue;
    // What it wrote while following reaches the others on the next turn.
    QMetaObject::invokeMethod(
        this, [this, written = std::exchange(m_storedByFollower, {}), writer = w] { tellStored(written, writer); },
        Qt::QueuedConnection);
  }
}
